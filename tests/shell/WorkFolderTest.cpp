// The per-run working folder: private to the user, made so that nobody can create it first, and
// gone with the run.
#include "shell/WorkFolder.h"
#include "generation/CompilerSetup.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

class WorkFolderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void privateAndFresh_data()
    {
        QTest::addColumn<QString>("planted");
        QTest::newRow("nothing planted") << "";
        // What another user could prepare for a name made from the start time.
        QTest::newRow("folders named from the clock") << "folders";
        QTest::newRow("symlinks named from the clock") << "symlinks";
    }
    void privateAndFresh()
    {
        QFETCH(QString, planted);
        QTemporaryDir parent;
        QTemporaryDir elsewhere;
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        for (qint64 ms = now - 50; ms < now + 2000 && !planted.isEmpty(); ++ms) {
            const QString name = parent.filePath(QStringLiteral("vlm_%1").arg(ms));
            if (planted == "folders")
                QVERIFY(QDir().mkpath(name));
            else
                QVERIFY(QFile::link(elsewhere.path(), name));
        }
        QString path;
        {
            TWorkFolder folder(parent.path());
            path = folder.path();
            QCOMPARE(KatalogTemp(), path);
            QCOMPARE(CompilerSetup().KatalogTemp, path);
            struct stat st
            {
            };
            QVERIFY(::lstat(QFile::encodeName(path).constData(), &st) == 0);
            QVERIFY(S_ISDIR(st.st_mode));
            QCOMPARE(int(st.st_mode & 0777), 0700);
            QCOMPARE(int(st.st_uid), int(::getuid()));
            QVERIFY(QFile::exists(path + QStringLiteral("Typy.h")));
            // Nothing was written through a planted link.
            QVERIFY(QDir(elsewhere.path()).isEmpty());
            TWorkFolder second(parent.path());
            QVERIFY(second.path() != path);
        }
        QVERIFY(!QFileInfo::exists(path));
    }
};

QTEST_GUILESS_MAIN(WorkFolderTest)
#include "WorkFolderTest.moc"
