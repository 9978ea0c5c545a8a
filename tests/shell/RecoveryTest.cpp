// Crash recovery through the real main window: a run auto-saves an edit and dies, the next run
// offers the copy, restores it and removes it only once the restored work is saved (or the user
// declined it); a project named on the command line replaces restored work only after the save
// question.
#include "support/ScriptedChooser.h"

#include "files/ProjectFile.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "settings/Settings.h"
#include "shell/MainWindow.h"
#include "shell/StartUp.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

class RecoveryTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { SetSettingsFilePath(fSettings.filePath(QStringLiteral("velmora.ini"))); }
    void init()
    {
        fScript = {};
        fScope = std::make_unique<TScriptScope>(fScript);
        fProjects = std::make_unique<QTemporaryDir>();
        StartWithNewProject();
        fProject = fProjects->filePath(QStringLiteral("p.prg"));
        fOther = fProjects->filePath(QStringLiteral("inny.prg"));
        GetCurrentProject().Identification().SetCity(QStringLiteral("Inne"));
        ZapisProjektu(fOther, GetCurrentProject());
        GetCurrentProject().Identification().SetCity(QStringLiteral("Opole"));
        ZapisProjektu(fProject, GetCurrentProject());
    }
    void cleanup()
    {
        fScope.reset();
        // Nothing of one case may be offered to the next.
        QDir data(QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/velmora"));
        data.removeRecursively();
    }

    void restoreAfterCrash_data()
    {
        QTest::addColumn<bool>("restore");
        QTest::addColumn<QString>("then");
        QTest::addColumn<TAnswer>("saveAnswer");
        QTest::addColumn<QString>("currentCity");
        QTest::addColumn<QString>("cityOnDisk");
        QTest::addColumn<bool>("copyKept");
        QTest::newRow("restored, then saved") << true << "save" << TAnswer::Cancel << "Po awarii"
                                              << "Po awarii" << false;
        QTest::newRow("restored, not yet saved") << true << "" << TAnswer::Cancel << "Po awarii"
                                                 << "Opole" << true;
        QTest::newRow("declined") << false << "" << TAnswer::Cancel << ""
                                  << "Opole" << false;
        QTest::newRow("command line, save question cancelled")
            << true << "command line" << TAnswer::Cancel << "Po awarii"
            << "Opole" << true;
        QTest::newRow("command line, restored work saved first")
            << true << "command line" << TAnswer::Yes << "Inne"
            << "Po awarii" << false;
        QTest::newRow("command line, restored work dropped")
            << true << "command line" << TAnswer::No << "Inne"
            << "Opole" << true;
    }
    void restoreAfterCrash()
    {
        QFETCH(bool, restore);
        QFETCH(QString, then);
        QFETCH(TAnswer, saveAnswer);
        QFETCH(QString, currentCity);
        QFETCH(QString, cityOnDisk);
        QFETCH(bool, copyKept);

        const QDir projects(fProjects->path());
        const auto copies = [&] {
            return projects.entryList({QStringLiteral("p.prg.*.autosave")}, QDir::Files);
        };
        {
            Tm crashing;
            crashing.OpenAtStart(fProject);
            crashing.AutoSave().ConfigureInterval(true, 20ms);
            GetCurrentProject().Identification().SetCity(QStringLiteral("Po awarii"));
            SetZmiana(true);
            QTRY_COMPARE(copies().size(), 1);
            // The window goes without closing: what a killed process leaves behind.
        }
        const QString copy = projects.filePath(copies().value(0));

        StartWithNewProject();
        Tm next;
        next.AutoSave().ConfigureInterval(true, 20ms);
        fScript.answers = {restore ? TAnswer::Yes : TAnswer::No};
        QCOMPARE(next.OfferRecovery(), restore);
        QCOMPARE(fScript.asked.size(), 1);
        QVERIFY(fScript.asked.first().startsWith("Program nie został poprawnie zamknięty."));
        QCOMPARE(fScript.errors, QStringList());
        if (restore) {
            QCOMPARE(next.Session().FileName(), fProject);
            QVERIFY(GetZmiana());
            // Further periods write this run's own copy; the restored one stays.
            QTRY_COMPARE(copies().size(), 2);
            QVERIFY(QFile::exists(copy));
        }
        if (then == "save") {
            next.Command(QStringLiteral("ZapiszProjekt"))->trigger();
        } else if (then == "command line") {
            fScript.answers = {saveAnswer};
            next.OpenAtStart(fOther);
            QCOMPARE(fScript.asked.size(), 2);
            QCOMPARE(fScript.asked.last(), PytanieZapisz);
        }
        QCOMPARE(fScript.errors, QStringList());
        QCOMPARE(GetCurrentProject().Identification().City(), currentCity);
        QCOMPARE(QFile::exists(copy), copyKept);
        QCOMPARE(cityIn(fProject), cityOnDisk);
    }

private:
    static QString cityIn(const QString &file)
    {
        TProject project;
        const TRC saved = rc;
        CzyscZmienne();
        OdczytProjektu(file, project);
        rc = saved;
        return project.Identification().City();
    }

    QTemporaryDir fSettings;
    TScript fScript;
    std::unique_ptr<TScriptScope> fScope;
    std::unique_ptr<QTemporaryDir> fProjects;
    QString fProject;
    QString fOther;
};

int main(int argc, char *argv[])
{
    // The recovery entries live in the user's data folder: a private one for this run.
    QTemporaryDir data;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    QApplication app(argc, argv);
    RecoveryTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "RecoveryTest.moc"
