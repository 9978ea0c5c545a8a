// Auto-save: what is written where, that the project file itself is never touched, that a clean
// project writes nothing, that two running instances keep their copies apart, and that a copy
// left by a crashed run is offered, restored and kept until the restored work is saved.
#include "support/ScriptedChooser.h"

#include "files/ProjectFile.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "shell/AutoSave.h"
#include "shell/ProjectSession.h"
#include "shell/StartUp.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <climits>

namespace {

QString cityIn(const QString &file)
{
    StartWithNewProject();
    OdczytProjektu(file, GetCurrentProject());
    return GetCurrentProject().Identification().City();
}

void editCity(const QString &city)
{
    GetCurrentProject().Identification().SetCity(city);
    SetZmiana(true);
}

} // namespace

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
        const QString projectFile = bound ? fProject : QString();
        QFile original(fProject);
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray before = original.readAll();
        original.close();

        QString recovery;
        {
            TAutoSave autoSave(fData->path());
            GetCurrentProject().Identification().SetCity(QStringLiteral("Zmienione"));
            SetZmiana(dirty);
            QCOMPARE(autoSave.SaveNow(projectFile), dirty);
            recovery = autoSave.RecoveryFileFor(projectFile);
            QCOMPARE(QFile::exists(recovery), dirty);
            if (bound)
                QVERIFY(recovery.startsWith(fProject + u'.') && recovery.endsWith(".autosave"));
            else
                QVERIFY(recovery.startsWith(fData->path()));
            // Its own copy is not offered to the instance that wrote it.
            QCOMPARE(autoSave.PendingRecovery().RecoveryFile, QString());
        }
        QVERIFY(original.open(QIODevice::ReadOnly));
        QCOMPARE(original.readAll(), before);
        TAutoSave next(fData->path());
        QCOMPARE(next.PendingRecovery().RecoveryFile, dirty ? recovery : QString());
        if (dirty) // a complete project holding the change
            QCOMPARE(cityIn(recovery), QStringLiteral("Zmienione"));
    }

    void discardForgetsOnlyItsOwnCopy()
    {
        TAutoSave autoSave(fData->path());
        SetZmiana(true);
        QVERIFY(autoSave.SaveNow(fProject));
        const QString recovery = autoSave.RecoveryFileFor(fProject);
        QVERIFY(QFile::exists(recovery));
        autoSave.Discard();
        QVERIFY(!QFile::exists(recovery));
        TAutoSave next(fData->path());
        QCOMPARE(next.PendingRecovery().RecoveryFile, QString());
    }

    void recoveryMissingOnDiskIsIgnored()
    {
        QString recovery;
        {
            TAutoSave autoSave(fData->path());
            SetZmiana(true);
            QVERIFY(autoSave.SaveNow(fProject));
            recovery = autoSave.RecoveryFileFor(fProject);
        }
        QFile::remove(recovery);
        TAutoSave next(fData->path());
        QCOMPARE(next.PendingRecovery().RecoveryFile, QString());
    }

    // What a second running instance does must never cost the first one its copy.
    void secondInstanceLeavesTheFirstOnesCopy_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("firstBound");
        QTest::newRow("new, open or save (unsaved projects)") << "discard" << false;
        QTest::newRow("new, open or save (bound project)") << "discard" << true;
        QTest::newRow("clean exit") << "exit" << false;
        QTest::newRow("auto-save of its own unsaved project") << "save unsaved" << false;
        QTest::newRow("auto-save of the same project file") << "save bound" << true;
        QTest::newRow("looking for copies to restore") << "look" << false;
    }
    void secondInstanceLeavesTheFirstOnesCopy()
    {
        QFETCH(QString, operation);
        QFETCH(bool, firstBound);
        const QString firstProject = firstBound ? fProject : QString();
        auto first = std::make_unique<TAutoSave>(fData->path());
        editCity(QStringLiteral("Pierwsza"));
        QVERIFY(first->SaveNow(firstProject));
        const QString firstCopy = first->RecoveryFileFor(firstProject);

        {
            TAutoSave second(fData->path());
            editCity(QStringLiteral("Druga"));
            if (operation == "discard") {
                second.Discard();
            } else if (operation == "exit") {
                second.Discard();
                second.ReleaseAdopted();
            } else if (operation == "save unsaved") {
                QVERIFY(second.SaveNow(QString()));
                QVERIFY(second.RecoveryFileFor(QString()) != firstCopy);
            } else if (operation == "save bound") {
                QVERIFY(second.SaveNow(fProject));
                QVERIFY(second.RecoveryFileFor(fProject) != firstCopy);
            }
            // The first instance still runs: its copy is not offered.
            for (const TRecoveryInfo &info : second.PendingRecoveries())
                QVERIFY(info.RecoveryFile != firstCopy);
            QVERIFY(QFile::exists(firstCopy));
            QCOMPARE(cityIn(firstCopy), QStringLiteral("Pierwsza"));
            second.Discard();
        }

        first.reset(); // the first instance ends without a clean exit
        TAutoSave next(fData->path());
        const QList<TRecoveryInfo> pending = next.PendingRecoveries();
        QCOMPARE(pending.size(), 1);
        QCOMPARE(pending.first().RecoveryFile, firstCopy);
    }

    void everyCrashedInstanceIsOfferedNewestFirst()
    {
        QStringList copies;
        for (const char *city : {"Starsza", "Nowsza"}) {
            TAutoSave crashed(fData->path());
            editCity(QString::fromUtf8(city));
            QVERIFY(crashed.SaveNow(QString()));
            copies.prepend(crashed.RecoveryFileFor(QString()));
            QTest::qWait(5); // distinct save times
        }
        TAutoSave next(fData->path());
        const QList<TRecoveryInfo> pending = next.PendingRecoveries();
        QCOMPARE(pending.size(), 2);
        QCOMPARE(pending[0].RecoveryFile, copies[0]);
        QCOMPARE(pending[1].RecoveryFile, copies[1]);
        // While this instance holds them, a third one is not offered the same copies.
        TAutoSave third(fData->path());
        QVERIFY(third.PendingRecoveries().isEmpty());
        next.ReleaseCandidates();
        QCOMPARE(third.PendingRecoveries().size(), 2);
    }

    void restoredCopyStaysUntilSavedOrLetGo_data()
    {
        QTest::addColumn<QString>("then");
        QTest::addColumn<bool>("kept");
        QTest::newRow("own copies discarded (New, Open, restore)") << "discard" << true;
        QTest::newRow("restored project saved") << "release" << false;
        QTest::newRow("declined") << "drop" << false;
    }
    void restoredCopyStaysUntilSavedOrLetGo()
    {
        QFETCH(QString, then);
        QFETCH(bool, kept);
        QString copy;
        {
            TAutoSave crashed(fData->path());
            editCity(QStringLiteral("Po zmianie"));
            QVERIFY(crashed.SaveNow(fProject));
            copy = crashed.RecoveryFileFor(fProject);
        }
        StartWithNewProject();
        TAutoSave next(fData->path());
        const TRecoveryInfo info = next.PendingRecovery();
        QCOMPARE(info.RecoveryFile, copy);
        QCOMPARE(info.ProjectFile, fProject);
        if (then == "drop") {
            next.Drop(info);
        } else {
            TProjectSession session;
            QVERIFY(session.Przywroc(info.RecoveryFile, info.ProjectFile));
            next.Adopt(info);
            QCOMPARE(GetCurrentProject().Identification().City(), QStringLiteral("Po zmianie"));
            QCOMPARE(session.FileName(), fProject);
            QVERIFY(GetZmiana()); // restored work is unsaved work
            next.Discard();
            if (then == "release")
                next.ReleaseAdopted();
        }
        QCOMPARE(QFile::exists(copy), kept);
        TAutoSave later(fData->path());
        // A copy still held by a running instance is not offered twice.
        QCOMPARE(later.PendingRecovery().RecoveryFile, QString());
    }

    // The copy holds the whole project: no wider access than the project file has.
    void copyKeepsTheProjectsPermissions_data()
    {
        QTest::addColumn<bool>("bound");
        QTest::addColumn<int>("projectMode");
        QTest::addColumn<int>("copyMode");
        QTest::newRow("private project") << true << 0600 << 0600;
        QTest::newRow("group-readable project") << true << 0640 << 0640;
        QTest::newRow("world-readable project") << true << 0644 << 0644;
        QTest::newRow("unsaved project") << false << 0644 << 0600;
    }
    void copyKeepsTheProjectsPermissions()
    {
        QFETCH(bool, bound);
        QFETCH(int, projectMode);
        QFETCH(int, copyMode);
        QVERIFY(QFile::setPermissions(fProject, unixToQt(projectMode)));
        TAutoSave autoSave(fData->path());
        SetZmiana(true);
        const QString projectFile = bound ? fProject : QString();
        QVERIFY(autoSave.SaveNow(projectFile));
        const QFile::Permissions mask = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                        QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                                        QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
        QCOMPARE(QFile::permissions(autoSave.RecoveryFileFor(projectFile)) & mask,
                 unixToQt(copyMode));
        autoSave.Discard();
    }

    void timerFollowsSettings_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<bool>("active");
        QTest::addColumn<int>("intervalMs");
        QTest::newRow("on") << true << 5 << true << 5 * 60000;
        QTest::newRow("off") << false << 5 << false << 0;
        QTest::newRow("zero period") << true << 0 << false << 0;
        QTest::newRow("negative period") << true << -3 << false << 0;
        QTest::newRow("longest the dialog offers") << true << 1440 << true << 1440 * 60000;
        QTest::newRow("period whose milliseconds overflow")
            << true << 35792 << true << 1440 * 60000;
        QTest::newRow("int limit") << true << INT_MAX << true << 1440 * 60000;
    }
    void timerFollowsSettings()
    {
        QFETCH(bool, enabled);
        QFETCH(int, minutes);
        QFETCH(bool, active);
        QFETCH(int, intervalMs);
        TAutoSave autoSave(fData->path());
        autoSave.Configure(enabled, minutes);
        QCOMPARE(autoSave.IsActive(), active);
        if (active)
            QCOMPARE(autoSave.IntervalMs(), intervalMs);
    }

private:
    static QFile::Permissions unixToQt(int mode)
    {
        QFile::Permissions p;
        const std::pair<int, QFile::Permission> bits[] = {
            {0400, QFile::ReadOwner}, {0200, QFile::WriteOwner}, {0100, QFile::ExeOwner},
            {0040, QFile::ReadGroup}, {0020, QFile::WriteGroup}, {0010, QFile::ExeGroup},
            {0004, QFile::ReadOther}, {0002, QFile::WriteOther}, {0001, QFile::ExeOther}};
        for (const auto &[bit, permission] : bits) {
            if (mode & bit)
                p |= permission;
        }
        return p;
    }

    TScript fScript;
    std::unique_ptr<TScriptScope> fScope;
    std::unique_ptr<QTemporaryDir> fData;
    std::unique_ptr<QTemporaryDir> fProjects;
    QString fProject;
};

QTEST_GUILESS_MAIN(AutoSaveTest)
#include "AutoSaveTest.moc"
