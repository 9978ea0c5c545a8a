// "Ze sterownika" and a package named on the command line: the package is checked first, its
// description shown, and its project opened as an unsaved project whose save proposes the
// package's name; a damaged package changes nothing.
#include "support/ScriptedChooser.h"

#include "files/ProjectFile.h"
#include "generation/Package.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "shell/ProjectSession.h"
#include "shell/StartUp.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class ReadBackTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir fDir;
    QString fPackage;
    TScript fScript;
    std::unique_ptr<TScriptScope> fScope;
    std::unique_ptr<TProjectSession> fSession;

    static QString city() { return GetCurrentProject().Identification().City(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(fDir.isValid());
        StartWithNewProject();
        GetCurrentProject().Identification().SetCity(QStringLiteral("Łódź"));
        const QString project = fDir.filePath(QStringLiteral("projekt.prg"));
        ZapisProjektu(project, GetCurrentProject());
        TPackageSource source;
        source.fDescription = {QStringLiteral("Łódź"), QStringLiteral("Rondo"),
                               QStringLiteral("1.2"), QStringLiteral("2026-04-15"),
                               QStringLiteral("S1")};
        source.fProjectFile = project;
        source.fNetworkConf = QStringLiteral("STR_01");
        fPackage = fDir.filePath(QStringLiteral("ze-sterownika.vlp"));
        PlikDanych(source, fPackage);
    }
    void init()
    {
        fScript = {};
        fScope = std::make_unique<TScriptScope>(fScript);
        StartWithNewProject();
        fSession = std::make_unique<TProjectSession>();
        GetCurrentProject().Identification().SetCity(QStringLiteral("przed"));
    }
    void cleanup()
    {
        fSession.reset();
        fScope.reset();
    }

    void packageOpensAsUnsavedProject_data()
    {
        QTest::addColumn<bool>("fromCommandLine");
        QTest::newRow("Ze sterownika") << false;
        QTest::newRow("command line") << true;
    }
    void packageOpensAsUnsavedProject()
    {
        QFETCH(bool, fromCommandLine);
        fScript.answers = {TAnswer::No};
        fScript.openNames = {fPackage};
        QVERIFY(fromCommandLine ? fSession->OtworzPrzyStarcie(fPackage)
                                : fSession->OtworzZPaczki());

        QCOMPARE(city(), QStringLiteral("Łódź"));
        QCOMPARE(fScript.infos,
                 QStringList{QStringLiteral("Paczka programu: %1\r\nMiasto: Łódź\r\nObiekt: Rondo"
                                            "\r\nWersja programu: 1.2\r\nData programu: 2026-04-15")
                                 .arg(fPackage)});
        QVERIFY(fScript.errors.isEmpty());
        // Unsaved and changed: closing asks, and the package is never saved over.
        QCOMPARE(fSession->FileName(), QString());
        QVERIFY(GetZmiana());
        QVERIFY(fSession->Caption().endsWith(QStringLiteral(" - [*]")));

        // "Zapisz" proposes the package's name as a project file.
        QVERIFY(!fSession->ZapiszProjekt());
        QCOMPARE(fScript.saveProposals,
                 QStringList{fDir.filePath(QStringLiteral("ze-sterownika.prg"))});
        const QString saved = fDir.filePath(QStringLiteral("zapisany.prg"));
        fScript.saveNames = {saved};
        QVERIFY(fSession->ZapiszProjekt());
        QCOMPARE(fSession->FileName(), saved);
        QVERIFY(!GetZmiana());
    }

    // Checked before anything is asked or replaced.
    void damagedPackageChangesNothing()
    {
        QFile in(fPackage);
        QVERIFY(in.open(QIODevice::ReadOnly));
        QByteArray bytes = in.readAll();
        const qsizetype md5 =
            bytes.indexOf("\"md5\":\"", bytes.lastIndexOf('{', bytes.indexOf("program.prg"))) + 7;
        bytes[md5] = bytes[md5] == 'a' ? 'b' : 'a';
        const QString damaged = fDir.filePath(QStringLiteral("uszkodzona.vlp"));
        QFile out(damaged);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        SetZmiana(true);
        fScript.openNames = {damaged};

        QVERIFY(!fSession->OtworzZPaczki());
        QVERIFY(!fSession->OtworzPrzyStarcie(damaged));

        QCOMPARE(
            fScript.errors,
            QStringList(2, QStringLiteral("Uszkodzona paczka programu: suma MD5 składnika "
                                          "\"program.prg\" nie zgadza się z jego zawartością")));
        QVERIFY(fScript.asked.isEmpty());
        QVERIFY(fScript.infos.isEmpty());
        QCOMPARE(city(), QStringLiteral("przed"));
        QVERIFY(GetZmiana());
    }

    void cancelledQuestionKeepsTheProject()
    {
        SetZmiana(true);
        fScript.answers = {TAnswer::Cancel};
        fScript.openNames = {fPackage};
        QVERIFY(!fSession->OtworzZPaczki());
        QCOMPARE(fScript.asked.size(), 1);
        QCOMPARE(city(), QStringLiteral("przed"));
        QVERIFY(fScript.infos.isEmpty());
    }
};

QTEST_GUILESS_MAIN(ReadBackTest)
#include "ReadBackTest.moc"
