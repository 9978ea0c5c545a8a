// Shows the upload of the example project to the controller double as a person sees it, up to
// the confirmation window: a package of the example was kept at an earlier upload, and the
// project has changed since (a group renamed, an intergreen time), so the confirmation counts
// the changes and lists them on request:
//     upload_confirm_demo
// Not a test: it runs on a real display.
#include "ControllerDouble.h"

#include "files/ProjectFile.h"
#include "generation/Package.h"
#include "generation/SendingWindow.h"
#include "generation/SentPackage.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QApplication>
#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("skrzyzowanie.prg"));
    QFile::copy(QStringLiteral(VELMORA_EXAMPLES_DIR "/skrzyzowanie.prg"), project);

    TPackageSource source;
    source.fDescription = {QStringLiteral("Łódź"), QStringLiteral("Zielona / Włókniarzy"),
                           QStringLiteral("1.3"), QStringLiteral("2026-05-04"),
                           QStringLiteral("LODZ_ZIEL_WLOK")};
    source.fProjectFile = project;
    source.fNetworkConf = QStringLiteral("LODZ_ZIEL_WLOK\n10.12.4.21");
    QBuffer earlier;
    earlier.open(QIODevice::WriteOnly);
    TVLMPackage::WriteToStream(earlier, source);
    KeepSentPackage(project, earlier.data());

    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    OdczytProjektu(project, GetCurrentProject());
    Grupy[1].Nazwa = "K1a";
    GetCurrentProject().IntergreenMatrix().SetValue(0, 1, 6);
    ZapisProjektu(project, GetCurrentProject());

    TControllerDouble controller;
    controller.fRemoteDesc = {{QStringLiteral("Miasto"), QStringLiteral("Łódź")},
                              {QStringLiteral("Obiekt"), QStringLiteral("Zielona / Włókniarzy")},
                              {QStringLiteral("Wersja_programu"), QStringLiteral("1.2")},
                              {QStringLiteral("Data_programu"), QStringLiteral("2026-04-15")},
                              {QStringLiteral("Id_projektu"), QStringLiteral("LODZ_ZIEL_WLOK")}};
    TUploadParameters parameters;
    parameters.fIp = controller.address();
    parameters.fUserName = controller.fLogin;
    parameters.fPassword = controller.fPassword;
    const auto sent = std::make_shared<QByteArray>();
    TSendingWindow window(
        parameters, [] { return QString(); },
        CopyingPackageWriter([&](QIODevice &out) { TVLMPackage::WriteToStream(out, source); },
                             sent));
    window.fChanges = [&] { return ChangesSinceSent(project, *sent); };
    window.show();
    return app.exec();
}
