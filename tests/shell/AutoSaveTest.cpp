// Auto-save: what is written where, that the project file itself is never touched, that a clean
// project writes nothing, and that a recovery left by a crashed run can be found and restored.
#include "ScriptedAnswers.h"

#include "files/ProjectFile.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "shell/AutoSave.h"
#include "shell/ProjectSession.h"
#include "shell/StartUp.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class AutoSaveTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        fScript = {};
        fScope = std::make_unique<TScriptScope>(fScript);
        fData = std::make_unique<QTemporaryDir>();
        fProjects = std::make_unique<QTemporaryDir>();
        StartWithNewProject();
        fProject = fProjects->filePath(QStringLiteral("skrzyżowanie.prg"));
        GetCurrentProject().Identification().SetCity(QStringLiteral("Opole"));
        ZapisProjektu(fProject, GetCurrentProject());
    }
    void cleanup() { fScope.reset(); }

    void savesOnlyChangedProjects_data()
    {
        QTest::addColumn<bool>("bound");
        QTest::addColumn<bool>("dirty");
        QTest::newRow("bound, changed") << true << true;
        QTest::newRow("bound, unchanged") << true << false;
        QTest::newRow("unsaved, changed") << false << true;
        QTest::newRow("unsaved, unchanged") << false << false;
    }
    void savesOnlyChangedProjects()
    {
        QFETCH(bool, bound);
        QFETCH(bool, dirty);
        TAutoSave autoSave(fData->path());
        const QString projectFile = bound ? fProject : QString();
        QFile original(fProject);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray before = original.readAll();
        original.close();

        GetCurrentProject().Identification().SetCity(QStringLiteral("Zmienione"));
        SetZmiana(dirty);
        QCOMPARE(autoSave.SaveNow(projectFile), dirty);

        const QString recovery = autoSave.RecoveryFileFor(projectFile);
        QCOMPARE(QFile::exists(recovery), dirty);
        if (bound)
            QCOMPARE(recovery, fProject + QStringLiteral(".autosave"));
        else
            QVERIFY(recovery.startsWith(fData->path()));
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(original.readAll(), before);
        QCOMPARE(autoSave.PendingRecovery().RecoveryFile, dirty ? recovery : QString());
        if (dirty) {
            // The recovery file is a complete project holding the change.
            StartWithNewProject();
            OdczytProjektu(recovery, GetCurrentProject());
            QCOMPARE(GetCurrentProject().Identification().City(), QStringLiteral("Zmienione"));
        }
    }

    void discardForgetsTheRecovery()
    {
        TAutoSave autoSave(fData->path());
        SetZmiana(true);
        QVERIFY(autoSave.SaveNow(fProject));
        autoSave.Discard();
        QVERIFY(!QFile::exists(fProject + QStringLiteral(".autosave")));
        QCOMPARE(autoSave.PendingRecovery().RecoveryFile, QString());
    }

    void recoveryMissingOnDiskIsIgnored()
    {
        TAutoSave autoSave(fData->path());
        SetZmiana(true);
        QVERIFY(autoSave.SaveNow(fProject));
        QFile::remove(fProject + QStringLiteral(".autosave"));
        QCOMPARE(autoSave.PendingRecovery().RecoveryFile, QString());
    }

    void restoreAfterCrash()
    {
        {
            TAutoSave crashed(fData->path());
            GetCurrentProject().Identification().SetCity(QStringLiteral("Po zmianie"));
            SetZmiana(true);
            QVERIFY(crashed.SaveNow(fProject));
        }
        StartWithNewProject();
        TAutoSave next(fData->path());
        const TRecoveryInfo info = next.PendingRecovery();
        QCOMPARE(info.ProjectFile, fProject);
        TProjectSession session;
        QVERIFY(session.Przywroc(info.RecoveryFile, info.ProjectFile));
        QCOMPARE(GetCurrentProject().Identification().City(), QStringLiteral("Po zmianie"));
        QCOMPARE(session.FileName(), fProject);
        // Restored work is unsaved work: the user saves it deliberately.
        QVERIFY(GetZmiana());
    }

    void timerFollowsSettings_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("active");
        QTest::newRow("on") << true << 5 << true;
        QTest::newRow("off") << false << 5 << false;
        QTest::newRow("zero period") << true << 0 << false;
    }
    void timerFollowsSettings()
    {
        QFETCH(bool, enabled);
        QFETCH(int, minutes);
        QFETCH(bool, active);
        TAutoSave autoSave(fData->path());
        autoSave.Configure(enabled, minutes);
        QCOMPARE(autoSave.IsActive(), active);
    }

private:
    TScript fScript;
    std::unique_ptr<TScriptScope> fScope;
    std::unique_ptr<QTemporaryDir> fData;
    std::unique_ptr<QTemporaryDir> fProjects;
    QString fProject;
};

QTEST_GUILESS_MAIN(AutoSaveTest)
#include "AutoSaveTest.moc"
