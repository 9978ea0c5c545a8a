// The intersection map window against the loopback console double, offscreen, with shortened
// delays: recolouring, detector clicks, manual mode and its repetition, the link going away.
#include "ConsoleDouble.h"

#include "link/CrossMapPanelWidget.h"
#include "link/MapWindow.h"
#include "support/ScriptedQuestions.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTest>

namespace {

// Five elements in a row; detector_0 and detector_300 are outside the controller's table.
const char *const Map =
    "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='100'\n"
    "viewBox='0 0 400 100'>\n"
    "<rect id='detector_1' x='0' y='0' width='60' height='60' style='fill:#cccccc'/>\n"
    "<rect id='button_2' x='80' y='0' width='60' height='60' style='fill:#cccccc'/>\n"
    "<rect id='group_1' x='160' y='0' width='60' height='60' style='fill:#cccccc'/>\n"
    "<rect id='detector_0' x='240' y='0' width='60' height='60' style='fill:#cccccc'/>\n"
    "<rect id='detector_300' x='320' y='0' width='60' height='60' style='fill:#cccccc'/>\n"
    "<script>alert(1)</script>\n"
    "<g id='detectorsName'><rect x='0' y='70' width='60' height='20' style='fill:#000000'/></g>\n"
    "</svg>\n";

// Drives TMapWindow against the console double serving the five-element Map drawing. It covers
// recolouring from states, detector clicks that send sdet requests, manual mode requested with str
// and repeated at a set period, refusals, a lost link, closing mid-request, map load failures and
// the example map. StateJson builds a state whose status block sets tr to 4 for manual and 0
// otherwise. ModeRequests lists the str values the double received, in order. init gives each test
// a fresh double, a connected console, and a questions scope that records errors into fLog.
QJsonObject StateJson(const QString &detectors, const QString &groups, bool manual)
{
    return {{"s", QJsonObject{{"ds", detectors},
                              {"g", groups},
                              {"s", QJsonObject{{"tb", 7}, {"tf", 3}, {"tr", manual ? 4 : 0}}}}}};
}

QList<int> ModeRequests(const TConsoleDouble &d)
{
    QList<int> modes;
    for (const QJsonObject &m : d.MessagesWith(QStringLiteral("str")))
        modes << m.value("str").toInt();
    return modes;
}

} // namespace

class LiveMapTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        fDouble = std::make_unique<TConsoleDouble>();
        QVERIFY(fDouble->Listen());
        fDouble->MapText = Map;
        fConsole = ConnectedConsole(*fDouble);
        QVERIFY(fConsole);
        // fLog is cleared before the scope is opened on it, so each test starts with no recorded
        // errors.
        fLog = {};
        fQuestions = std::make_unique<TQuestionsScope>(fLog);
    }

    void cleanup()
    {
        // The scope is closed first, then the console and the double, in reverse order of
        // creation.
        fQuestions.reset();
        fConsole.reset();
        fDouble.reset();
    }

    void statesRecolourAndClicksForce()
    {
        TMapWindow w(fConsole.get(), nullptr);
        w.resize(600, 400);
        w.show();
        QTRY_VERIFY(w.MapLoaded());
        QVERIFY(w.DetectorNamesCheckBox()->isEnabled());
        QVERIFY(!w.ManualDetectorsCheckBox()->isEnabled());
        QTRY_VERIFY(!fDouble->MessagesWith(QStringLiteral("rs")).isEmpty());
        TCrossMapPanel *panel = w.MapPanel();
        QCOMPARE(panel->Elements().size(), size_t(4)); // detector_0 is not listed

        const auto element = [&](TCMElement::TKind kind, int id) {
            const TCMElement *e = panel->Map().Find(kind, id);
            Q_ASSERT(e);
            return e;
        };
        const auto colourOf = [&](const TCMElement *e) {
            // Reads the panel's pixel at the centre of the element's on-screen rectangle.
            return panel->grab().toImage().pixelColor(panel->ElementRect(*e).center().toPoint());
        };
        const TCMElement *d1 = element(TCMElement::Detector, 1);
        const TCMElement *d2 = element(TCMElement::Detector, 2);
        const TCMElement *g1 = element(TCMElement::Group, 1);
        // Each element shows its own #cccccc until a state arrives, and the manual checkbox stays
        // disabled until then.
        QCOMPARE(colourOf(d1), QColor(0xcc, 0xcc, 0xcc));

        // Detector digits 1 and 8 light detector 1 blue and detector 2 pink, and group byte 0x01
        // turns group 1 green.
        fDouble->SendMessage(StateJson(QStringLiteral("1800"), QStringLiteral("01"), false));
        QTRY_COMPARE(colourOf(d1), QColor(0, 0, 255));
        QCOMPARE(colourOf(d2), QColor(0xe9, 0x89, 0xc7));
        QCOMPARE(colourOf(g1), QColor(0x8a, 0xe3, 0x5c));
        // Status panel 1 shows TB and panel 2 TF from the status block.
        QCOMPARE(w.StatusPanel(1)->text(), QStringLiteral("TB: 7"));
        QCOMPARE(w.StatusPanel(2)->text(), QStringLiteral("TF: 3"));
        QVERIFY(w.ManualDetectorsCheckBox()->isEnabled());

        // Clicking toggles the forcing: lit detector 1 goes off, unlit detector 2 on. The other
        // elements, and detectors outside 1..255, send nothing.
        for (const TCMElement *e : {d1, d2, g1, element(TCMElement::Detector, 300)})
            QTest::mouseClick(panel, Qt::LeftButton, {}, panel->ElementRect(*e).center().toPoint());
        // detector_0 is not listed, so its point is derived. Element centres are 80 drawing units
        // apart and d1 is 60 wide, so four widths (240) from d1's centre at x 30 reach
        // detector_0's centre at x 270.
        const QRectF first = panel->ElementRect(*d1);
        const QPointF zero = first.center() + QPointF(first.width() * 4, 0); // detector_0
        QTest::mouseClick(panel, Qt::LeftButton, {}, zero.toPoint());
        QTRY_COMPARE(fDouble->MessagesWith(QStringLiteral("sdet")).size(), 2);
        // Gives any extra request time to arrive before the count is checked again.
        QTest::qWait(50);
        const QList<QJsonObject> sent = fDouble->MessagesWith(QStringLiteral("sdet"));
        QCOMPARE(sent.size(), 2);
        // The d field is the detector number minus one: d1 goes out as 0 with state 0, and d2 as 1
        // with state 7.
        QCOMPARE(sent[0]["sdet"]["d"].toInt(), 0);
        QCOMPARE(sent[0]["sdet"]["s"].toInt(), 0);
        QCOMPARE(sent[1]["sdet"]["d"].toInt(), 1);
        QCOMPARE(sent[1]["sdet"]["s"].toInt(), 7);

        // All detectors at 0 restore d1's own colour, and group byte 0x04 turns group 1 red.
        fDouble->SendMessage(StateJson(QStringLiteral("0000"), QStringLiteral("04"), false));
        QTRY_COMPARE(colourOf(d1), QColor(0xcc, 0xcc, 0xcc));
        QCOMPARE(colourOf(g1), QColor(0xff, 0x47, 0x32));

        // The name layer follows its box.
        const QRectF d1Rect = panel->ElementRect(*d1);
        // A point 50 units below d1's centre, at y 80, lies inside the black detectorsName
        // rectangle (y 70..90), which starts visible. Clicking the checkbox hides it.
        const QPoint label = (d1Rect.center() + QPointF(0, d1Rect.height() * 50 / 60)).toPoint();
        QCOMPARE(panel->grab().toImage().pixelColor(label), QColor(Qt::black));
        w.DetectorNamesCheckBox()->click();
        QTRY_COMPARE(panel->grab().toImage().pixelColor(label), QColor(Qt::white));
    }

    void manualModeRepeatsAndStops()
    {
        TMapWindow w(fConsole.get(), nullptr);
        // A 120 ms repeat period keeps the repeated requests quick enough to count within QTRY's
        // wait.
        w.SetRepeatPeriod(120);
        w.show();
        QTRY_VERIFY(w.MapLoaded());
        fDouble->SendMessage(StateJson(QStringLiteral("00"), QStringLiteral("01"), false));
        QTRY_VERIFY(w.ManualDetectorsCheckBox()->isEnabled());

        w.ManualDetectorsCheckBox()->click();
        // Checking manual disables the box until the controller answers. The answer enables the
        // all-on button, and mode 1 is repeated at least three times, never 0.
        QVERIFY(!w.ManualDetectorsCheckBox()->isEnabled());
        QTRY_VERIFY(w.TurnOnAllDetectorsButton()->isEnabled());
        QVERIFY(w.ManualDetectorsCheckBox()->isEnabled());
        QTRY_VERIFY(ModeRequests(*fDouble).size() >= 3);
        QVERIFY(!ModeRequests(*fDouble).contains(0));

        w.TurnOnAllDetectorsButton()->click();
        QTRY_VERIFY(!fDouble->MessagesWith(QStringLiteral("sdet")).isEmpty());
        // The all-on button's request carries d -1.
        QCOMPARE(fDouble->MessagesWith(QStringLiteral("sdet"))
                     .last()
                     .value("sdet")
                     .toObject()
                     .value("d")
                     .toInt(),
                 -1);

        QTRY_VERIFY(w.ManualDetectorsCheckBox()->isEnabled());
        w.ManualDetectorsCheckBox()->click();
        // Unchecking sends mode 0 and disarms the repeat; the 300 ms wait, over two periods, shows
        // nothing further follows.
        QTRY_COMPARE(ModeRequests(*fDouble).last(), 0);
        QVERIFY(!w.RepeatArmed());
        const qsizetype count = ModeRequests(*fDouble).size();
        QTest::qWait(300);
        QCOMPARE(ModeRequests(*fDouble).size(), count);
        QTRY_VERIFY(!w.TurnOnAllDetectorsButton()->isEnabled());
    }

    void statesLeaveAPendingRequestAlone()
    {
        TMapWindow w(fConsole.get(), nullptr);
        w.show();
        QTRY_VERIFY(w.MapLoaded());
        fDouble->SendMessage(StateJson(QStringLiteral("00"), QStringLiteral("01"), false));
        QTRY_VERIFY(w.ManualDetectorsCheckBox()->isEnabled());

        w.ManualDetectorsCheckBox()->click();
        // A state the controller sent before it applied the request.
        TControllerState before;
        QVERIFY(before
                    .FromJson(StateJson(QStringLiteral("00"), QStringLiteral("01"), false)
                                  .value("s")
                                  .toObject())
                    .isEmpty());
        // Raised straight on the console event while the manual request is pending. The box stays
        // checked and disabled, only the reply enables it, and just one mode request goes out.
        fConsole->OnControllerState().Raise(before);
        QVERIFY(w.ManualDetectorsCheckBox()->isChecked());
        QVERIFY(!w.ManualDetectorsCheckBox()->isEnabled());
        QTRY_VERIFY(w.ManualDetectorsCheckBox()->isEnabled());
        QVERIFY(w.ManualDetectorsCheckBox()->isChecked());
        QCOMPARE(ModeRequests(*fDouble), QList<int>{1});

        // A mode change the controller reports is answered with the same mode.
        fDouble->SendMessage(StateJson(QStringLiteral("00"), QStringLiteral("01"), false));
        QTRY_COMPARE(ModeRequests(*fDouble), (QList<int>{1, 0}));
        QTRY_VERIFY(!w.ManualDetectorsCheckBox()->isChecked());
    }

    void refusedModeIsShown()
    {
        // The double refuses manual mode with this text. The window passes it to the error
        // questions, which fLog records, and enables the box again.
        fDouble->RefuseManual = QStringLiteral("Tryb niedostępny");
        TMapWindow w(fConsole.get(), nullptr);
        w.show();
        QTRY_VERIFY(w.MapLoaded());
        fDouble->SendMessage(StateJson(QStringLiteral("00"), QStringLiteral("01"), false));
        QTRY_VERIFY(w.ManualDetectorsCheckBox()->isEnabled());
        w.ManualDetectorsCheckBox()->click();
        QTRY_COMPARE(fLog.errors, QStringList{QStringLiteral("Tryb niedostępny")});
        QVERIFY(w.ManualDetectorsCheckBox()->isEnabled());
    }

    void disconnectionUnchecksAndDisables()
    {
        TMapWindow w(fConsole.get(), nullptr);
        w.SetRepeatPeriod(100);
        w.show();
        QTRY_VERIFY(w.MapLoaded());
        fDouble->SendMessage(StateJson(QStringLiteral("00"), QStringLiteral("01"), false));
        QTRY_VERIFY(w.ManualDetectorsCheckBox()->isEnabled());
        w.ManualDetectorsCheckBox()->click();
        QTRY_VERIFY(w.TurnOffAllDetectorsButton()->isEnabled());

        // With the double no longer listening, no reconnection can follow the dropped client.
        fDouble->StopListening();
        fDouble->CloseClient();
        QTRY_VERIFY(w.LinkStatusLabel()->isVisibleTo(&w));
        QVERIFY(!w.ManualDetectorsCheckBox()->isChecked());
        QVERIFY(!w.ManualDetectorsCheckBox()->isEnabled());
        QVERIFY(!w.TurnOnAllDetectorsButton()->isEnabled());
        QVERIFY(!w.TurnOffAllDetectorsButton()->isEnabled());
        QVERIFY(!w.RepeatArmed());
        // The loaded map survives the lost link.
        QVERIFY(w.MapLoaded());
    }

    void closingInManualModeSendsNormal()
    {
        auto *w = new TMapWindow(fConsole.get(), nullptr);
        QPointer<TMapWindow> guard(w);
        w->SetRepeatPeriod(80);
        w->show();
        QTRY_VERIFY(w->MapLoaded());
        fDouble->SendMessage(StateJson(QStringLiteral("00"), QStringLiteral("01"), false));
        QTRY_VERIFY(w->ManualDetectorsCheckBox()->isEnabled());
        w->ManualDetectorsCheckBox()->click();
        // Closed while the reply is on its way and the repeat is armed.
        w->close();
        QTRY_VERIFY(guard.isNull());
        QTRY_COMPARE(ModeRequests(*fDouble), (QList<int>{1, 0}));
        QTest::qWait(250);
        QCOMPARE(ModeRequests(*fDouble), (QList<int>{1, 0}));
        // No handler is left on the console's state event after the window is gone.
        QCOMPARE(fConsole->OnControllerState().Count(), 0);
    }

    void mapFailures_data()
    {
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("message");
        const QString prefix = QStringLiteral("Nie udało się pobrać mapy ze sterownika: ");
        QTest::newRow("refused") << QByteArray(Map) << "Brak pliku" << false
                                 << prefix + "Brak pliku";
        QTest::newRow("silent") << QByteArray(Map) << QString() << true
                                << prefix + "Przekroczono czas oczekiwania na mapę";
        QTest::newRow("not a drawing") << QByteArray("<html/>") << QString() << false
                                       << prefix + "Mapa nie jest rysunkiem SVG";
    }

    // Each failure shows the prefix plus the refusal text, the time-out text or the not-SVG text.
    // The map stays unloaded and the names checkbox disabled.
    void mapFailures()
    {
        QFETCH(QByteArray, map);
        QFETCH(QString, refusal);
        QFETCH(bool, silent);
        QFETCH(QString, message);
        fDouble->MapText = map;
        fDouble->RefuseMap = refusal;
        fDouble->Silent = silent;
        TMapWindow w(fConsole.get(), nullptr);
        w.show();
        QTRY_COMPARE(w.MessageLabel()->text(), message);
        QVERIFY(!w.MapLoaded());
        QVERIFY(!w.DetectorNamesCheckBox()->isEnabled());
    }

    // Waits for the rmap request and closes the window before any answer. It then waits past
    // MapTimeout to check that no reply is left pending.
    void closedBeforeTheMap()
    {
        fDouble->Silent = true;
        auto *w = new TMapWindow(fConsole.get(), nullptr);
        QPointer<TMapWindow> guard(w);
        w->show();
        QTRY_VERIFY(!fDouble->MessagesWith(QStringLiteral("rmap")).isEmpty());
        w->close();
        QTRY_VERIFY(guard.isNull());
        QTest::qWait(LiveWindowTimings().MapTimeout + 100);
        QCOMPARE(fConsole->PendingReplies(), 0);
    }

    // Loads the example drawing straight into a panel, without a console. Detectors 1..16 must be
    // present, groups 1..12 each as a group or an arrow with a non-empty rectangle, and every
    // layer.
    void exampleMapMatchesTheExampleProject()
    {
        QFile file(QStringLiteral(VELMORA_SOURCE_DIR "/examples/skrzyzowanie.svg"));
        QVERIFY(file.open(QIODevice::ReadOnly));
        TCrossMapPanel panel;
        panel.resize(600, 600);
        QCOMPARE(panel.LoadFromString(file.readAll()), QString());
        for (int d = 1; d <= 16; ++d)
            QVERIFY2(panel.Map().Find(TCMElement::Detector, d), qPrintable(QString::number(d)));
        for (int g = 1; g <= 12; ++g) {
            const TCMElement *e = panel.Map().Find(TCMElement::Group, g);
            if (!e)
                e = panel.Map().Find(TCMElement::Arrow, g);
            QVERIFY2(e, qPrintable(QString::number(g)));
            QVERIFY(!panel.ElementRect(*e).isEmpty());
        }
        for (int l = 0; l < TCrossMap::LayerCount; ++l)
            QVERIFY(panel.Map().HasLayer(TCrossMap::TLayer(l)));
    }

private:
    std::unique_ptr<TConsoleDouble> fDouble;
    std::unique_ptr<TNetConsole2> fConsole;
    // Errors recorded by the questions scope, read by refusedModeIsShown.
    TScript fLog;
    // Routes questions and errors into fLog while the test runs.
    std::unique_ptr<TQuestionsScope> fQuestions;
};

QTEST_MAIN(LiveMapTest)
#include "LiveMapTest.moc"
