// The project's life: the questions New, Open and Close ask and what each answer does, the
// caption, Save as with its ".user" companion, the command-line open, the older-version warning
// and the guided sequence.
#include "support/ScriptedChooser.h"

#include "files/ProjectContainer.h"
#include "files/ProjectFile.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "shell/ProjectSession.h"
#include "shell/StartUp.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// This is the caption with no file bound: the program version and empty brackets. Other expected
// captions chop its final ']' and append a file name, or '*]' when the flag is set.
const QString EmptyCaption =
    QStringLiteral("Generator oprogramowania sterownika Velmor v%1.%2 - []")
        .arg(ProgramVersion.Major)
        .arg(ProgramVersion.Minor);

// Writes a project whose city names it, with the container version given.
QString writeProject(const QString &path, const QString &city,
                     TContainerVersion version = RunningContainerVersion())
{
    // It starts from a new project, so the written files differ only in city and version.
    StartWithNewProject();
    GetCurrentProject().Identification().SetCity(city);
    // Unpacking and repacking keeps the body the running program wrote while letting the container
    // version be chosen.
    const TContainerContent content = UnpackProjectContainer(ProjectFileBytes(GetCurrentProject()));
    QFile file(path);
    // It returns an empty path when the file cannot be created.
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(PackProjectContainer(version, content.Body()));
    return path;
}

QString currentCity()
{
    return GetCurrentProject().Identification().City();
}

} // namespace

class LifecycleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        fScript = {};
        // The scope ties fScript to the questions and dialogs for this case, and cleanup drops it
        // after the session.
        fScope = std::make_unique<TScriptScope>(fScript);
        StartWithNewProject();
        fFirst =
            writeProject(fDir.filePath(QStringLiteral("pierwszy.prg")), QStringLiteral("Łódź"));
        fSecond =
            writeProject(fDir.filePath(QStringLiteral("drugi.prg")), QStringLiteral("Kraków"));
        // A second new project clears the city that the last writeProject left, so each case
        // starts empty and unbound.
        StartWithNewProject();
        fSession = std::make_unique<TProjectSession>();
    }
    void cleanup()
    {
        fSession.reset();
        fScope.reset();
    }

    void newProjectQuestion_data()
    {
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<TAnswer>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::addColumn<bool>("savedToFile");
        QTest::newRow("unchanged, Cancel keeps the project")
            << false << TAnswer::Cancel << false << false;
        QTest::newRow("unchanged, No gives a new project") << false << TAnswer::No << true << false;
        QTest::newRow("unchanged, Yes saves then new") << false << TAnswer::Yes << true << true;
        QTest::newRow("changed, Cancel keeps the changes")
            << true << TAnswer::Cancel << false << false;
        QTest::newRow("changed, No drops them") << true << TAnswer::No << true << false;
    }
    void newProjectQuestion()
    {
        QFETCH(bool, dirty);
        QFETCH(TAnswer, answer);
        QFETCH(bool, replaced);
        QFETCH(bool, savedToFile);
        // The command-line open asks nothing, so any question recorded later comes from
        // NowyProjekt.
        QVERIFY(fSession->OtworzPrzyStarcie(fFirst));
        QVERIFY(fScript.asked.isEmpty());
        const QDateTime before = QFileInfo(fFirst).lastModified();
        // Removing the backup first makes its presence afterwards show that Yes saved over the
        // file.
        QFile::remove(fFirst + QStringLiteral(".bak"));
        if (dirty)
            SetZmiana(true);
        fScript.answers = {answer};

        // Even an unchanged project bound to a file is asked about, and only Cancel keeps it.
        QCOMPARE(fSession->NowyProjekt(), replaced);

        QCOMPARE(fScript.asked, QStringList{PytanieZapisz});
        if (replaced) {
            QCOMPARE(fSession->Caption(), EmptyCaption);
            QCOMPARE(fSession->FileName(), QString());
            QCOMPARE(currentCity(), QString());
            // A replaced project is unbound: no file name, an empty PlikProjektu and the flag
            // clear.
            QVERIFY(PlikProjektu.isEmpty());
            QVERIFY(!GetZmiana());
        } else {
            QCOMPARE(fSession->FileName(), QFileInfo(fFirst).absoluteFilePath());
            QCOMPARE(currentCity(), QStringLiteral("Łódź"));
            QCOMPARE(GetZmiana(), dirty);
            // The caption ends in '*]' while the flag is set; otherwise it ends in the file name's
            // '.prg]'.
            QCOMPARE(fSession->Caption().endsWith(dirty ? QStringLiteral("*]")
                                                        : QStringLiteral(".prg]")),
                     true);
        }
        QCOMPARE(QFile::exists(fFirst + QStringLiteral(".bak")), savedToFile);
        Q_UNUSED(before);
    }

    void newUnsavedProject_data()
    {
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<int>("questions");
        QTest::newRow("nothing to lose asks nothing") << false << 0;
        // Changes in a never-saved project are not dropped without a question.
        QTest::newRow("unsaved changes are asked about") << true << 1;
    }
    void newUnsavedProject()
    {
        QFETCH(bool, dirty);
        QFETCH(int, questions);
        if (dirty)
            SetZmiana(true);
        fScript.answers = {TAnswer::Cancel};
        // A never-saved project is asked about only when it has changes, and Cancel then keeps it.
        // The call therefore returns false exactly when the flag was set.
        QCOMPARE(fSession->NowyProjekt(), !dirty);
        QCOMPARE(fScript.asked.size(), questions);
    }

    void yesWithFailedSaveKeepsProject()
    {
        QVERIFY(fSession->OtworzPrzyStarcie(fFirst));
        GetCurrentProject().Identification().SetCity(QStringLiteral("Zmienione"));
        SetZmiana(true);
        // Unsaved project with changes: Yes runs Save as, whose dialog the user cancels.
        fSession->SetFileName({});
        fScript.answers = {TAnswer::Yes};
        // Yes whose save does not happen keeps the project and its changes, and NowyProjekt
        // returns false.
        QVERIFY(!fSession->NowyProjekt());
        QCOMPARE(currentCity(), QStringLiteral("Zmienione"));
        QVERIFY(GetZmiana());
    }

    void openWhileOpenCancelled()
    {
        QVERIFY(fSession->OtworzPrzyStarcie(fFirst));
        fScript.openNames = {fSecond};
        fScript.answers = {TAnswer::Cancel};
        int identifications = 0;
        fSession->ShowIdentification = [&] { ++identifications; };
        // Cancel stops the open, so the first project stays bound and the identification callback
        // never runs.
        QVERIFY(!fSession->OtworzProjekt());
        QCOMPARE(fSession->FileName(), QFileInfo(fFirst).absoluteFilePath());
        QCOMPARE(currentCity(), QStringLiteral("Łódź"));
        QCOMPARE(identifications, 0);
    }

    void openShowsIdentification()
    {
        fScript.openNames = {fSecond};
        int identifications = 0;
        fSession->ShowIdentification = [&] { ++identifications; };
        // A successful open calls ShowIdentification once and rebinds both the caption and
        // KatalogProjektu to the new file.
        QVERIFY(fSession->OtworzProjekt());
        QCOMPARE(identifications, 1);
        QCOMPARE(currentCity(), QStringLiteral("Kraków"));
        QCOMPARE(fSession->Caption(),
                 EmptyCaption.chopped(1) + QFileInfo(fSecond).absoluteFilePath() + u']');
        // KatalogProjektu is kept as ANSI bytes and ends in '/'.
        QCOMPARE(AnsiToText(KatalogProjektu), QFileInfo(fSecond).absolutePath() + u'/');
        QVERIFY(fScript.warnings.isEmpty());
    }

    void commandLineOpen_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("opens");
        QTest::newRow("existing project") << QStringLiteral("pierwszy.prg") << true;
        QTest::newRow("missing file") << QStringLiteral("nie-ma.prg") << false;
        QTest::newRow("not a project") << QStringLiteral("tekst.prg") << false;
        QTest::newRow("truncated project") << QStringLiteral("obciety.prg") << false;
    }
    void commandLineOpen()
    {
        QFETCH(QString, path);
        QFETCH(bool, opens);
        {
            QFile text(fDir.filePath(QStringLiteral("tekst.prg")));
            QVERIFY(text.open(QIODevice::WriteOnly));
            text.write("to nie jest projekt");
            QFile whole(fFirst);
            QVERIFY(whole.open(QIODevice::ReadOnly));
            QFile cut(fDir.filePath(QStringLiteral("obciety.prg")));
            QVERIFY(cut.open(QIODevice::WriteOnly));
            // Cutting the last 10 bytes off a valid project gives a file that starts correctly but
            // ends early.
            cut.write(whole.readAll().chopped(10));
        }
        int identifications = 0;
        fSession->ShowIdentification = [&] { ++identifications; };
        // A city set before the open shows whether a failure resets the project: afterwards the
        // city is empty, not "przed".
        GetCurrentProject().Identification().SetCity(QStringLiteral("przed"));

        QCOMPARE(fSession->OtworzPrzyStarcie(fDir.filePath(path)), opens);

        // The command-line open never asks and never shows the identification, whether or not it
        // succeeds.
        QVERIFY(fScript.asked.isEmpty());
        QCOMPARE(identifications, 0);
        QVERIFY(!GetZmiana());
        if (opens) {
            QCOMPARE(currentCity(), QStringLiteral("Łódź"));
            QVERIFY(fScript.errors.isEmpty());
        } else {
            QCOMPARE(fScript.errors.size(), 1);
            QVERIFY(fScript.errors[0].contains(QStringLiteral("Błąd otwierania pliku projektu")));
            // A failed open leaves a new, unnamed project with rc.Menu at -1, so no guided step is
            // done.
            QCOMPARE(fSession->Caption(), EmptyCaption);
            QCOMPARE(currentCity(), QString());
            QCOMPARE(rc.Menu, qint8(-1));
        }
    }

    void olderVersionWarning_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<bool>("warned");
        QTest::newRow("same version")
            << int(ProgramVersion.Major) << int(ProgramVersion.Minor) << false;
        QTest::newRow("newer minor") << 1 << ProgramVersion.Minor + 1 << false;
        // Only the minor numbers count, whatever the major says.
        QTest::newRow("older minor") << 2 << ProgramVersion.Minor - 6 << true;
    }
    void olderVersionWarning()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(bool, warned);
        const QString path =
            writeProject(fDir.filePath(QStringLiteral("wersja.prg")), QStringLiteral("Gdańsk"),
                         TContainerVersion{quint8(major), quint8(minor), 0, 0});
        // The project written just before is replaced, so the open has a visible effect.
        StartWithNewProject();
        fScript.openNames = {path};
        // An empty callback is set so that opening does not show the identification.
        fSession->ShowIdentification = [] {};
        QVERIFY(fSession->OtworzProjekt());
        QCOMPARE(fScript.warnings, warned ? QStringList{OstrzezenieStarszaWersja} : QStringList());
    }

    void closing_data()
    {
        QTest::addColumn<bool>("dirty");
        QTest::addColumn<bool>("bound");
        QTest::addColumn<TAnswer>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<int>("questions");
        // With the flag clear, closing asks nothing and the scripted Cancel goes unused.
        QTest::newRow("flag clear asks nothing") << false << true << TAnswer::Cancel << true << 0;
        QTest::newRow("Cancel keeps the window") << true << true << TAnswer::Cancel << false << 1;
        QTest::newRow("No closes") << true << true << TAnswer::No << true << 1;
        QTest::newRow("Yes saves and closes") << true << true << TAnswer::Yes << true << 1;
        // Yes on a never-saved project runs Save as; its dialog cancelled keeps the window.
        QTest::newRow("Yes, Save as cancelled") << true << false << TAnswer::Yes << false << 1;
    }
    void closing()
    {
        QFETCH(bool, dirty);
        QFETCH(bool, bound);
        QFETCH(TAnswer, answer);
        QFETCH(bool, closes);
        QFETCH(int, questions);
        if (bound)
            QVERIFY(fSession->OtworzPrzyStarcie(fFirst));
        QFile::remove(fFirst + QStringLiteral(".bak"));
        if (dirty)
            SetZmiana(true);
        fScript.answers = {answer};
        QCOMPARE(fSession->MozeZamknac(), closes);
        QCOMPARE(fScript.asked.size(), questions);
        // A backup appears only when a bound, changed project was saved after Yes.
        QCOMPARE(QFile::exists(fFirst + QStringLiteral(".bak")),
                 bound && answer == TAnswer::Yes && dirty);
    }

    void saveAs()
    {
        const QString target = fDir.filePath(QStringLiteral("nowa nazwa ż.prg"));
        QFile::remove(target + QStringLiteral(".user"));
        {
            // An existing companion is replaced by an empty one.
            QFile old(target + QStringLiteral(".user"));
            QVERIFY(old.open(QIODevice::WriteOnly));
            // These five bytes make the old companion non-empty, so a size of 0 later can only
            // come from Save as.
            old.write("stare");
        }
        GetCurrentProject().Identification().SetCity(QStringLiteral("Żywiec"));
        SetZmiana(true);
        // With no file, the '*' for the set flag sits inside the empty brackets.
        QVERIFY(fSession->Caption().endsWith(QStringLiteral("[*]")));
        fScript.saveNames = {target};
        QVERIFY(fSession->ZapiszJako());
        // The caption shows the chosen path as given, and the save clears the flag.
        QCOMPARE(fSession->Caption(), EmptyCaption.chopped(1) + target + u']');
        QCOMPARE(QFileInfo(target + QStringLiteral(".user")).size(), 0);
        QVERIFY(!GetZmiana());

        StartWithNewProject();
        // Reading the file into a new project shows that the body was written, not only the
        // caption changed.
        OdczytProjektu(target, GetCurrentProject());
        QCOMPARE(currentCity(), QStringLiteral("Żywiec"));
    }

    void saveAsCancelledOrFailing_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::newRow("dialog cancelled") << QString();
        // A path in a missing folder fails with one error; a cancelled dialog fails with none.
        // Both keep the old file name and the flag.
        QTest::newRow("folder missing") << QStringLiteral("/nie/ma/takiego/katalogu/x.prg");
    }
    void saveAsCancelledOrFailing()
    {
        QFETCH(QString, chosen);
        QVERIFY(fSession->OtworzPrzyStarcie(fFirst));
        SetZmiana(true);
        fScript.saveNames = {chosen};
        QVERIFY(!fSession->ZapiszJako());
        QCOMPARE(fSession->FileName(), QFileInfo(fFirst).absoluteFilePath());
        QVERIFY(GetZmiana());
        QCOMPARE(fScript.errors.size(), chosen.isEmpty() ? 0 : 1);
    }

    void captionFollowsDirtyFlag()
    {
        QStringList captions;
        // Each caption the session emits is collected, so the order of changes can be compared.
        connect(fSession.get(), &TProjectSession::captionChanged, this,
                [&](const QString &caption) { captions << caption; });
        SetZmiana(true);
        SetZmiana(false);
        // Setting and then clearing the flag emits two captions, first with '*]' and then the
        // plain one.
        QCOMPARE(captions,
                 QStringList({EmptyCaption.chopped(1) + QStringLiteral("*]"), EmptyCaption}));
    }

private:
    // This is one folder for the whole object, so each init rewrites the same two project files in
    // it.
    QTemporaryDir fDir;
    QString fFirst;
    QString fSecond;
    // The script supplies answers and file names and records questions, warnings and errors, and
    // init replaces it before each case.
    TScript fScript;
    std::unique_ptr<TScriptScope> fScope;
    std::unique_ptr<TProjectSession> fSession;
};

QTEST_GUILESS_MAIN(LifecycleTest)
#include "LifecycleTest.moc"
