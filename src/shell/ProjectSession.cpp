#include "shell/ProjectSession.h"

#include "files/ProjectFile.h"
#include "generation/PackageProject.h"
#include "model/Error.h"
#include "model/ErrorMessage.h"
#include "model/Project.h"
#include "model/Questions.h"
#include "model/Tables.h"
#include "shell/StartUp.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

class TCancellingChooser final : public TFileChooser
{
public:
    QString openProjectFile(const QString &) override { return {}; }
    QString saveProjectFile(const QString &) override { return {}; }
};

std::unique_ptr<TFileChooser> &currentChooser()
{
    static std::unique_ptr<TFileChooser> chooser = std::make_unique<TCancellingChooser>();
    return chooser;
}

} // namespace

TFileChooser &FileChooser()
{
    return *currentChooser();
}

std::unique_ptr<TFileChooser> SetFileChooser(std::unique_ptr<TFileChooser> chooser)
{
    if (!chooser)
        chooser = std::make_unique<TCancellingChooser>();
    std::swap(chooser, currentChooser());
    return chooser;
}

TProjectSession::TProjectSession(QObject *parent) : QObject(parent)
{
    SetCaptionRefresh([this] { refreshCaption(); });
}

TProjectSession::~TProjectSession()
{
    SetCaptionRefresh({});
}

QString TProjectSession::Caption() const
{
    return QStringLiteral("Generator oprogramowania sterownika Velmor v%1.%2 - [%3%4]")
        .arg(ProgramVersion.Major)
        .arg(ProgramVersion.Minor)
        .arg(fFileName, GetZmiana() ? QStringLiteral("*") : QString());
}

void TProjectSession::refreshCaption()
{
    Q_EMIT captionChanged(Caption());
}

void TProjectSession::SetFileName(const QString &fileName)
{
    fFileName = fileName;
    fSuggestedName.clear();
    // The tables keep the 8-bit form for the code that reads them; the session keeps the real
    // name, which may hold characters the 8-bit form lacks.
    PlikProjektu = TextToAnsi(fileName);
    KatalogProjektu =
        fileName.isEmpty() ? TAnsiString() : TextToAnsi(QFileInfo(fileName).absolutePath() + u'/');
    GetCurrentProject().SetFilePath(fileName);
    refreshCaption();
}

void TProjectSession::resetToNewProject()
{
    ResetToNewProject();
    SetFileName({});
    fKreator.MenuStart(true);
    SetZmiana(false);
    Q_EMIT projectReplaced();
}

bool TProjectSession::NowyProjekt()
{
    // An unsaved project with changes is asked about as well: dropping an engineer's work
    // without a word is never what New should do.
    if (!fFileName.isEmpty() || GetZmiana()) {
        switch (Questions().ask(PytanieZapisz, TAskButtons::YesNoCancel)) {
        case TAnswer::Yes:
            // When the save fails or is cancelled the project stays open as it was.
            if (!ZapiszProjekt())
                return false;
            break;
        case TAnswer::No:
            break;
        default:
            return false;
        }
    }
    resetToNewProject();
    return true;
}

bool TProjectSession::OtworzProjekt()
{
    const QString fileName = FileChooser().openProjectFile(fFileName);
    if (fileName.isEmpty())
        return false;
    return OtworzPlik(fileName, true);
}

bool TProjectSession::OtworzPlik(const QString &fileName, bool interactive)
{
    if (interactive && !NowyProjekt())
        return false;
    if (!interactive)
        resetToNewProject();
    try {
        OdczytProjektu(fileName, GetCurrentProject());
    } catch (const std::exception &e) {
        // Also memory running out on a huge file: reported, never the end of the program.
        Questions().error(ErrorMessage(e));
        // A half-read project must not pass for a new one that the user could save over
        // another file: start again from a clean new project.
        resetToNewProject();
        return false;
    }
    SetFileName(QFileInfo(fileName).absoluteFilePath());
    SetZmiana(false);
    fKreator.MenuStart(false);
    Q_EMIT projectReplaced();

    // The reader leaves the version of the writing program in the identification.
    if (GetCurrentProject().Identification().GetProjVersion().Minor < ProgramVersion.Minor)
        Questions().warning(OstrzezenieStarszaWersja);
    if (interactive && ShowIdentification)
        ShowIdentification();
    return true;
}

bool TProjectSession::OtworzPrzyStarcie(const QString &fileName)
{
    QFile file(fileName);
    if (file.open(QIODevice::ReadOnly) && IsPackageData(file.read(4)))
        return OtworzPaczke(fileName, false);
    return OtworzPlik(fileName, false);
}

bool TProjectSession::OtworzZPaczki()
{
    const QString fileName = FileChooser().openPackageFile(fFileName);
    if (fileName.isEmpty())
        return false;
    return OtworzPaczke(fileName, true);
}

bool TProjectSession::OtworzPaczke(const QString &packageFile, bool interactive)
{
    // Checked before anything is asked or replaced: a damaged package changes nothing.
    TPackageProject package;
    try {
        QFile file(packageFile);
        if (!file.open(QIODevice::ReadOnly))
            throw TError(QStringLiteral("Nie można otworzyć pliku %1: %2")
                             .arg(QDir::toNativeSeparators(packageFile), file.errorString()));
        package = ReadPackageProject(file.readAll());
    } catch (const std::exception &e) {
        Questions().error(ErrorMessage(e));
        return false;
    }
    if (interactive && !NowyProjekt())
        return false;
    const TPackageDescription &d = package.fDescription;
    Questions().information(QStringLiteral("Paczka programu: %1\r\nMiasto: %2\r\nObiekt: %3\r\n"
                                           "Wersja programu: %4\r\nData programu: %5")
                                .arg(QDir::toNativeSeparators(packageFile), d.fMiasto, d.fObiekt,
                                     d.fWersjaProgramu, d.fDataProgramu));
    resetToNewProject();
    try {
        OdczytProjektuZDanych(package.fProjectFile, GetCurrentProject());
    } catch (const std::exception &e) {
        Questions().error(ErrorMessage(e));
        resetToNewProject();
        return false;
    }
    // Unsaved: the package is no project file to save over, but its name is the natural one.
    const QFileInfo info(packageFile);
    fSuggestedName = info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral(".prg"));
    fKreator.MenuStart(false);
    SetZmiana(true);
    Q_EMIT projectReplaced();
    return true;
}

bool TProjectSession::Przywroc(const QString &recoveryFile, const QString &projectFile)
{
    resetToNewProject();
    try {
        OdczytProjektu(recoveryFile, GetCurrentProject());
    } catch (const std::exception &e) {
        Questions().error(ErrorMessage(e));
        resetToNewProject();
        return false;
    }
    SetFileName(projectFile);
    fKreator.MenuStart(false);
    SetZmiana(true);
    Q_EMIT projectReplaced();
    return true;
}

bool TProjectSession::writeTo(const QString &fileName)
{
    try {
        ZapisProjektu(fileName, GetCurrentProject());
    } catch (const std::exception &e) {
        Questions().error(ErrorMessage(e));
        return false;
    }
    SetZmiana(false);
    Q_EMIT projectSaved();
    return true;
}

bool TProjectSession::ZapiszProjekt()
{
    if (fFileName.isEmpty())
        return ZapiszJako();
    return writeTo(fFileName);
}

bool TProjectSession::ZapiszJako()
{
    QString fileName =
        FileChooser().saveProjectFile(fFileName.isEmpty() ? fSuggestedName : fFileName);
    if (fileName.isEmpty())
        return false;
    fileName = QFileInfo(fileName).absoluteFilePath();
    const QString previous = fFileName;
    SetFileName(fileName);
    if (!writeTo(fileName)) {
        // The project is still bound to the file it came from, not to one that was not written.
        SetFileName(previous);
        return false;
    }
    QFile user(fileName + QStringLiteral(".user"));
    if (!user.open(QIODevice::WriteOnly | QIODevice::Truncate))
        Questions().warning(QStringLiteral("Nie można utworzyć pliku %1: %2")
                                .arg(user.fileName(), user.errorString()));
    refreshCaption();
    return true;
}

bool TProjectSession::MozeZamknac()
{
    if (!GetZmiana())
        return true;
    switch (Questions().ask(PytanieZapisz, TAskButtons::YesNoCancel)) {
    case TAnswer::Yes:
        return ZapiszProjekt();
    case TAnswer::No:
        return true;
    default:
        return false;
    }
}
