// The main window's live commands against the loopback console double: enabled exactly while
// connected, toggling their windows, and closing the main window with them open.
#include "ConsoleDouble.h"
#include "MainWindowFixture.h"

#include "link/NetConsole2.h"
#include "settings/Settings.h"
#include "shell/MainWindow.h"
#include "shell/StartUp.h"

#include <QAction>
#include <QPointer>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class MainWindowLiveTest : public QObject, public TMainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { StartTestProgram(); }
    void init()
    {
        StartTest();
        fDouble = std::make_unique<TConsoleDouble>();
        QVERIFY(fDouble->Listen());
    }
    void cleanup()
    {
        fDouble.reset();
        EndTest();
    }

    void commandsFollowTheLinkAndToggle()
    {
        auto window = std::make_unique<Tm>();
        const QStringList built = LiveCommandNames();
        for (const QString &name : LiveCommandNames())
            QVERIFY2(!window->Command(name)->isEnabled(), qPrintable(name));

        window->Console().SetIpAddress(QStringLiteral("127.0.0.1"));
        window->Console().SetPort(fDouble->Port());
        window->Console().Connect();
        QTRY_COMPARE(window->Console().ConnectionState(), csConnected);
        for (const QString &name : LiveCommandNames())
            QCOMPARE(window->Command(name)->isEnabled(), built.contains(name));

        QAction *debug = window->Command(QStringLiteral("debugZmiennych"));
        debug->trigger();
        QVERIFY(debug->isChecked());
        QPointer<QWidget> open = window->findChild<QWidget *>(QStringLiteral("LiveWindow"));
        QVERIFY(open);
        QVERIFY(open->isVisible());
        debug->trigger();
        QVERIFY(!debug->isChecked());
        QTRY_VERIFY(open.isNull());

        // Closing the window itself unchecks the command once it is gone.
        debug->trigger();
        open = window->findChild<QWidget *>(QStringLiteral("LiveWindow"));
        QVERIFY(open);
        open->close();
        QTRY_VERIFY(open.isNull());
        QVERIFY(!debug->isChecked());

        for (const QString &name : built)
            window->Command(name)->trigger();
        QCOMPARE(window->findChildren<QWidget *>(QStringLiteral("LiveWindow")).size(),
                 built.size());

        fDouble->CloseClient();
        fDouble->StopListening();
        QTRY_VERIFY(!window->Console().Connected());
        for (const QString &name : built) {
            QVERIFY(!window->Command(name)->isEnabled());
            QVERIFY2(window->Command(name)->isChecked(), "open windows stay open");
        }

        window.reset(); // with every window open: no crash
    }

private:
    std::unique_ptr<TConsoleDouble> fDouble;
};

QTEST_MAIN(MainWindowLiveTest)
#include "MainWindowLiveTest.moc"
