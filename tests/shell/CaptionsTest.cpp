// Window captions read exactly as the tool's own texts, also where a window system shows them:
// the application's identity must not make the platform append anything to a caption. Run once
// offscreen and once on an X server (xcb), where the title is read back with xdotool.
#include "MainWindowFixture.h"

#include "editing/equipment/EquipmentWindow.h"
#include "model/Project.h"
#include "settings/Settings.h"
#include "shell/IdProjektuDialog.h"
#include "shell/KonfiguracjaDialog.h"
#include "shell/MainWindow.h"
#include "shell/StartUp.h"
#include "support/ProcessRun.h"

#include <QGuiApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace {

// The title the window system holds for the window, or a null string when it cannot be read.
QString shownTitle(QWidget &window)
{
    TRunOptions options;
    options.timeoutMs = 10000;
    const TProcessRun xdotool =
        RunProcess(QStringLiteral("xdotool"),
                   {QStringLiteral("getwindowname"), QString::number(window.winId())}, options);
    if (xdotool.exitCode != 0)
        return {};
    return xdotool.outText().chopped(1);
}

// Builds one window under test.
using TMake = std::function<std::unique_ptr<QWidget>(TKreator &)>;

} // namespace

Q_DECLARE_METATYPE(TMake)

class CaptionsTest : public QObject, public TMainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        SetApplicationIdentity();
        StartTestProgram();
        fOnX = QGuiApplication::platformName() == QLatin1String("xcb");
        if (fOnX && QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
            QSKIP("xdotool is needed to read the titles the X server holds");
    }
    void init() { StartTest(); }
    void cleanup() { EndTest(); }

    void captions_data()
    {
        QTest::addColumn<TMake>("make");
        QTest::addColumn<QString>("caption");
        QTest::newRow("main window")
            << TMake([](TKreator &) { return std::make_unique<Tm>(); })
            << QStringLiteral("Generator oprogramowania sterownika Velmor v1.11 - []");
        QTest::newRow("identification") << TMake([](TKreator &kreator) {
            return std::make_unique<TIdProjektu>(GetCurrentProject(), kreator);
        }) << QStringLiteral("Identyfikacja projektu");
        QTest::newRow("settings") << TMake([](TKreator &) { return std::make_unique<TfKonfig>(); })
                                  << QStringLiteral("Konfiguracja programu");
        QTest::newRow("equipment") << TMake([](TKreator &) {
            return std::make_unique<TEquipmentWindow>(GetCurrentProject());
        }) << QStringLiteral("Wyposażenie sprzętowe");
    }
    void captions()
    {
        QFETCH(TMake, make);
        QFETCH(QString, caption);
        TKreator kreator;
        std::unique_ptr<QWidget> window = make(kreator);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QCOMPARE(window->windowTitle(), caption);
        if (fOnX)
            QTRY_COMPARE(shownTitle(*window), caption);
    }

private:
    bool fOnX = false;
};

QTEST_MAIN(CaptionsTest)
#include "CaptionsTest.moc"
