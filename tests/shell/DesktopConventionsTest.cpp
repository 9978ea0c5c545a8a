// What a desktop program is expected to do: recent projects in "Plik", a project file dropped
// on the main window opens, Qt's own texts in the system's language.
#include "MainWindowFixture.h"

#include "model/Project.h"
#include "settings/IniFile.h"
#include "shell/ProjectDrop.h"
#include "shell/RecentProjects.h"
#include "shell/StartUp.h"

#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUrl>

class DesktopConventionsTest : public QObject, public TMainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { StartTestProgram(); }
    void init() { StartTest(); }
    void cleanup() { EndTest(); }

    void recentList_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("added");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("into an empty list")
            << QStringList{} << "/p/a.prg" << QStringList{"/p/a.prg"};
        QTest::newRow("newest first")
            << QStringList{"/p/a.prg"} << "/p/b.prg" << QStringList{"/p/b.prg", "/p/a.prg"};
        QTest::newRow("again moves to the top")
            << QStringList{"/p/a.prg", "/p/b.prg", "/p/c.prg"} << "/p/c.prg"
            << QStringList{"/p/c.prg", "/p/a.prg", "/p/b.prg"};
        QTest::newRow("another spelling of the same file")
            << QStringList{"/p/a.prg", "/p/b.prg"} << "/p/x/../b.prg"
            << QStringList{"/p/b.prg", "/p/a.prg"};
        QStringList full;
        for (int i = 1; i <= RecentProjectsMax; ++i)
            full << QStringLiteral("/p/%1.prg").arg(i);
        QStringList cut = full.mid(0, RecentProjectsMax - 1);
        cut.prepend(QStringLiteral("/p/new.prg"));
        QTest::newRow("the oldest drops off") << full << "/p/new.prg" << cut;
    }
    void recentList()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, added);
        QFETCH(QStringList, after);
        QCOMPARE(WithRecentProject(before, added), after);

        // Kept in the settings file and read back alike.
        TIniFile ini(fDir.filePath(QStringLiteral("recent.ini")));
        WriteRecentProjects(ini, WithRecentProject(before, added));
        TIniFile reread(ini.path());
        reread.parse(ini.toBytes());
        QCOMPARE(ReadRecentProjects(reread), after);
    }

    void recentMenuOpensAProject()
    {
        const QString file = fDir.filePath(QStringLiteral("ostatni.prg"));
        QFile::remove(file);
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_BINARY_DIR "/examples/skrzyzowanie.prg"), file));
        Tm window;
        // The identification an interactive open shows is not what is tested here.
        window.Session().ShowIdentification = nullptr;
        fScript.otherwise = TAnswer::No;
        QVERIFY(window.Session().OtworzPrzyStarcie(file));
        QCOMPARE(RecentProjects().value(0), file);

        window.Session().NowyProjekt();
        QVERIFY(window.Session().FileName().isEmpty());
        QMenu *recent = window.menuBar()->findChild<QMenu *>(QStringLiteral("OstatnioOtwierane"));
        QVERIFY(recent);
        QMetaObject::invokeMethod(recent, "aboutToShow");
        QVERIFY(!recent->actions().isEmpty());
        QVERIFY(recent->actions().first()->text().endsWith(file));
        recent->actions().first()->trigger();
        QCOMPARE(window.Session().FileName(), file);
    }

    void droppedFile_data()
    {
        QTest::addColumn<QList<QUrl>>("urls");
        QTest::addColumn<QString>("file");
        QTest::newRow("a project") << QList<QUrl>{QUrl::fromLocalFile("/p/a.prg")} << "/p/a.prg";
        QTest::newRow("upper-case extension")
            << QList<QUrl>{QUrl::fromLocalFile("/p/A.PRG")} << "/p/A.PRG";
        QTest::newRow("a program package")
            << QList<QUrl>{QUrl::fromLocalFile("/p/a.vlp")} << "/p/a.vlp";
        QTest::newRow("not a project") << QList<QUrl>{QUrl::fromLocalFile("/p/a.txt")} << "";
        QTest::newRow("two files")
            << QList<QUrl>{QUrl::fromLocalFile("/p/a.prg"), QUrl::fromLocalFile("/p/b.prg")} << "";
        QTest::newRow("not local") << QList<QUrl>{QUrl("https://velmora.pl/a.prg")} << "";
        QTest::newRow("no files") << QList<QUrl>{} << "";
    }
    void droppedFile()
    {
        QFETCH(QList<QUrl>, urls);
        QFETCH(QString, file);
        QMimeData data;
        data.setUrls(urls);
        QCOMPARE(DroppedProjectFile(&data), file);
    }

    void dropOpensTheProject()
    {
        const QString file = fDir.filePath(QStringLiteral("upuszczony.prg"));
        QFile::remove(file);
        QVERIFY(QFile::copy(QStringLiteral(VELMORA_BINARY_DIR "/examples/skrzyzowanie.prg"), file));
        Tm window;
        window.Session().ShowIdentification = nullptr;
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        const QPoint at = window.rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&window, &drop);
        QVERIFY(drop.isAccepted());
        QTRY_COMPARE(window.Session().FileName(), file);
    }

    void qtSpeaksTheSystemLanguage()
    {
        // The test runs under a Polish locale (CMakeLists.txt).
        QVERIFY(LoadQtTranslations());
        QDialogButtonBox box(QDialogButtonBox::Cancel | QDialogButtonBox::Open);
        QCOMPARE(box.button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Anuluj"));
        QCOMPARE(box.button(QDialogButtonBox::Open)->text(), QStringLiteral("Otwórz"));
    }
};

QTEST_MAIN(DesktopConventionsTest)
#include "DesktopConventionsTest.moc"
