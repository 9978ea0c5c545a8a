// The transition diagram's rules without a window: what each stripe shows, which conflicts are
// recorded, the optimum, and the mouse rules driven by pixel positions.
#include "transitions/StripesAdapter.h"
#include "transitions/StripesDiagram.h"

#include <QTest>

#include <functional>
#include <map>

namespace {

// One stripe of every class, by name.
std::unique_ptr<TGroupStripe2> makeStripe(const QString &kind)
{
    static const std::map<QString, std::function<std::unique_ptr<TGroupStripe2>()>> factory = {
        {"KStart", [] { return std::make_unique<TKStartingGroupStripe>(); }},
        {"KEnd", [] { return std::make_unique<TKEndingGroupStripe>(); }},
        {"PStart", [] { return std::make_unique<TPStartingGroup>(); }},
        {"PEnd", [] { return std::make_unique<TPEndingGroup>(); }},
        {"RStart", [] { return std::make_unique<TRStartingGroup>(); }},
        {"REnd", [] { return std::make_unique<TREndingGroup>(); }},
        {"TStart", [] { return std::make_unique<TTStartingGroup>(); }},
        {"TEnd", [] { return std::make_unique<TTEndingGroup>(); }},
        {"SStart", [] { return std::make_unique<TSStartingGroup>(); }},
        {"SEnd", [] { return std::make_unique<TSEndingGroup>(); }},
        {"GBStart", [] { return std::make_unique<TGBStartingGroup>(); }},
        {"GBEnd", [] { return std::make_unique<TGBEndingGroup>(); }},
        {"ZMStart", [] { return std::make_unique<TZMStartingGroup>(); }},
        {"ZMEnd", [] { return std::make_unique<TZMEndingGroup>(); }},
        {"K2Start", [] { return std::make_unique<TK2StartingGroup>(); }},
        {"K2End", [] { return std::make_unique<TK2EndingGroup>(); }},
        {"ZOStart", [] { return std::make_unique<TZOStartingGroup>(); }},
        {"ZOEnd", [] { return std::make_unique<TZOEndingGroup>(); }},
        {"AllGreen", [] { return std::make_unique<TAllGreenGroup>(SignalGreen); }},
        {"AllRed", [] { return std::make_unique<TAllRedGroup>(SignalRed); }},
    };
    return factory.at(kind)();
}

// Adds a stripe with its duration and hold time (the duration first, as the editor's
// stored times are raised to it).
TGroupStripe2 &addStripe(TStripesDiagram &d, const QString &kind, int hold, int evacuation,
                         int blink = 0)
{
    TGroupStripe2 &s = d.Add(makeStripe(kind));
    s.SetName(kind);
    s.SetEvacuationTime(evacuation);
    if (auto *k2 = dynamic_cast<TK2EndingGroup *>(&s))
        k2->SetGreenBlinkTime(blink);
    s.SetHoldTime(hold);
    return s;
}

const TStripesGeometry Geometry{40, 20, 8, 16, 5};

// Middle of stripe row i.
int rowY(int i)
{
    return Geometry.YZeroOffset + i * (Geometry.SignalHeight + Geometry.Gap) + 5;
}

} // namespace

class StripesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void signalAt_data();
    void signalAt();
    void interGreenTimes_data();
    void interGreenTimes();
    void addCollision_data();
    void addCollision();
    void optimum_data();
    void optimum();
    void wholeDiagram();
    void drags_data();
    void drags();
    void rounding_data();
    void rounding();
    void rowsFloor_data();
    void rowsFloor();
    void clearingForgetsStripes();
    void holdTimeReported();
};

void StripesTest::signalAt_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("hold");
    QTest::addColumn<int>("evacuation");
    QTest::addColumn<int>("blink");
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("color");
    QTest::addColumn<bool>("inside");

    // The diagram's interphase time is 20 (a second starting stripe, see signalAt()).
    QTest::newRow("K start: red before red-amber") << "KStart" << 5 << 2 << 0 << 2 << 1 << true;
    QTest::newRow("K start: red-amber first") << "KStart" << 5 << 2 << 0 << 3 << 3 << true;
    QTest::newRow("K start: red-amber last") << "KStart" << 5 << 2 << 0 << 4 << 3 << true;
    QTest::newRow("K start: green at hold") << "KStart" << 5 << 2 << 0 << 5 << 4 << true;
    QTest::newRow("K start: faded before 0") << "KStart" << 5 << 2 << 0 << -1 << 1 << false;
    QTest::newRow("K end: green before hold") << "KEnd" << 4 << 3 << 0 << 3 << 4 << true;
    QTest::newRow("K end: amber at hold") << "KEnd" << 4 << 3 << 0 << 4 << 2 << true;
    QTest::newRow("K end: amber last") << "KEnd" << 4 << 3 << 0 << 6 << 2 << true;
    QTest::newRow("K end: red after amber") << "KEnd" << 4 << 3 << 0 << 7 << 1 << true;
    QTest::newRow("P start: no transition") << "PStart" << 3 << 0 << 0 << 2 << 1 << true;
    QTest::newRow("P start: green at hold") << "PStart" << 3 << 0 << 0 << 3 << 4 << true;
    QTest::newRow("P end: flashing green") << "PEnd" << 4 << 5 << 0 << 8 << 12 << true;
    QTest::newRow("P end: red after flashing") << "PEnd" << 4 << 5 << 0 << 9 << 1 << true;
    QTest::newRow("R end: flashing green") << "REnd" << 4 << 4 << 0 << 4 << 12 << true;
    QTest::newRow("R start: green") << "RStart" << 4 << 0 << 0 << 4 << 4 << true;
    QTest::newRow("T end: flashing green") << "TEnd" << 3 << 3 << 0 << 5 << 12 << true;
    QTest::newRow("T end: red") << "TEnd" << 3 << 3 << 0 << 6 << 1 << true;
    QTest::newRow("T start: red") << "TStart" << 3 << 0 << 0 << 2 << 1 << true;
    QTest::newRow("S start: dark before") << "SStart" << 2 << 0 << 0 << 1 << 0 << true;
    QTest::newRow("S end: dark after") << "SEnd" << 2 << 0 << 0 << 2 << 0 << true;
    QTest::newRow("S end: green before") << "SEnd" << 2 << 0 << 0 << 1 << 4 << true;
    QTest::newRow("GB start: flashing green") << "GBStart" << 3 << 0 << 0 << 3 << 12 << true;
    QTest::newRow("GB end: red at hold") << "GBEnd" << 3 << 0 << 0 << 3 << 1 << true;
    QTest::newRow("ZM start: flashing amber") << "ZMStart" << 2 << 0 << 0 << 2 << 10 << true;
    QTest::newRow("ZM end: flashing amber before") << "ZMEnd" << 2 << 3 << 0 << 1 << 10 << true;
    QTest::newRow("ZM end: amber") << "ZMEnd" << 2 << 3 << 0 << 4 << 2 << true;
    QTest::newRow("ZO start: dark") << "ZOStart" << 2 << 0 << 0 << 1 << 0 << true;
    QTest::newRow("ZO start: amber") << "ZOStart" << 2 << 0 << 0 << 2 << 2 << true;
    QTest::newRow("ZO end: dark") << "ZOEnd" << 2 << 0 << 0 << 2 << 0 << true;
    QTest::newRow("K2 end: green at 9") << "K2End" << 10 << 6 << 3 << 9 << 4 << true;
    QTest::newRow("K2 end: flashing at 10") << "K2End" << 10 << 6 << 3 << 10 << 12 << true;
    QTest::newRow("K2 end: flashing at 12") << "K2End" << 10 << 6 << 3 << 12 << 12 << true;
    QTest::newRow("K2 end: amber at 13") << "K2End" << 10 << 6 << 3 << 13 << 2 << true;
    QTest::newRow("K2 end: amber at 15") << "K2End" << 10 << 6 << 3 << 15 << 2 << true;
    QTest::newRow("K2 end: red from 16") << "K2End" << 10 << 6 << 3 << 16 << 1 << true;
    QTest::newRow("K2 end: faded before 0") << "K2End" << 10 << 6 << 3 << -1 << 4 << false;
    QTest::newRow("K2 end: inside at 19") << "K2End" << 10 << 6 << 3 << 19 << 1 << true;
    QTest::newRow("K2 end: faded from interphase") << "K2End" << 10 << 6 << 3 << 20 << 1 << false;
    QTest::newRow("K2 start: red") << "K2Start" << 6 << 2 << 0 << 3 << 1 << true;
    QTest::newRow("K2 start: amber, not red-amber") << "K2Start" << 6 << 2 << 0 << 4 << 2 << true;
    QTest::newRow("K2 start: amber last") << "K2Start" << 6 << 2 << 0 << 5 << 2 << true;
    QTest::newRow("K2 start: green") << "K2Start" << 6 << 2 << 0 << 6 << 4 << true;
    QTest::newRow("all green everywhere") << "AllGreen" << 3 << 0 << 0 << -2 << 4 << false;
    QTest::newRow("all green at 3") << "AllGreen" << 3 << 0 << 0 << 3 << 4 << true;
    QTest::newRow("all red at 0") << "AllRed" << 3 << 0 << 0 << 0 << 1 << true;
}

void StripesTest::signalAt()
{
    QFETCH(QString, kind);
    QFETCH(int, hold);
    QFETCH(int, evacuation);
    QFETCH(int, blink);
    QFETCH(int, second);
    QFETCH(int, color);
    QFETCH(bool, inside);

    TStripesDiagram d;
    addStripe(d, kind, hold, evacuation, blink);
    addStripe(d, "PStart", 20, 0); // sets the interphase time
    d.UpdateGroups();
    QCOMPARE(d.InterphaseTime(), 20);

    TStripesAdapter adapter(d);
    adapter.SetStartIdx(-2);
    adapter.SetEndIdx(d.EndIdx());
    const TSignal s = adapter.GetStripe(0).SignalAt(second);
    QCOMPARE(int(s.Color), color);
    QCOMPARE(s.State, inside ? ssInside : ssOutside);
    QCOMPARE(TSignal::FromWord(s.ToWord()), s);
    QCOMPARE(adapter.GetStripe(0).Name(), kind);
}

void StripesTest::interGreenTimes_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("hold");
    QTest::addColumn<int>("evacuation");
    QTest::addColumn<int>("interGreen");
    QTest::addColumn<int>("redTime");
    QTest::addColumn<int>("minHold");

    QTest::newRow("vehicle start") << "KStart" << 5 << 2 << 5 << 3 << 2;
    QTest::newRow("vehicle end") << "KEnd" << 5 << 3 << 5 << 8 << 0;
    QTest::newRow("pedestrian end counts the flashing") << "PEnd" << 4 << 5 << 9 << 9 << 0;
    QTest::newRow("bicycle end counts the flashing") << "REnd" << 4 << 4 << 8 << 8 << 0;
    QTest::newRow("tram end does not") << "TEnd" << 4 << 3 << 4 << 7 << 0;
    QTest::newRow("K2 end does not") << "K2End" << 10 << 6 << 10 << 16 << 0;
    QTest::newRow("all red keeps 0 whatever is set")
        << "AllRed" << 7 << 0 << 0 << 0 << std::numeric_limits<int>::min();
    QTest::newRow("all green keeps its hold")
        << "AllGreen" << 7 << 0 << 7 << 7 << std::numeric_limits<int>::min();
    QTest::newRow("start raised to its duration") << "KStart" << 1 << 2 << 2 << 0 << 2;
    QTest::newRow("hold stored at most 255") << "KEnd" << 300 << 3 << 255 << 258 << 0;
}

void StripesTest::interGreenTimes()
{
    QFETCH(QString, kind);
    QFETCH(int, hold);
    QFETCH(int, evacuation);
    QFETCH(int, interGreen);
    QFETCH(int, redTime);
    QFETCH(int, minHold);

    TStripesDiagram d;
    const TGroupStripe2 &s = addStripe(d, kind, hold, evacuation);
    QCOMPARE(s.InterGreenTime(), interGreen);
    QCOMPARE(s.RedTime(), redTime);
    QCOMPARE(s.MinHoldTime(), minHold);
}

void StripesTest::addCollision_data()
{
    QTest::addColumn<QStringList>("kinds");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("time");
    QTest::addColumn<int>("recorded"); // on each of the two stripes

    const QStringList pair{"KEnd", "KStart"};
    QTest::newRow("ending and starting") << pair << 0 << 1 << 5 << 1;
    QTest::newRow("either order") << pair << 1 << 0 << 5 << 1;
    QTest::newRow("254 is a time") << pair << 0 << 1 << 254 << 1;
    QTest::newRow("255 means none") << pair << 0 << 1 << 255 << 0;
    QTest::newRow("above 255") << pair << 0 << 1 << 300 << 0;
    QTest::newRow("same index") << pair << 1 << 1 << 5 << 0;
    QTest::newRow("both starting") << QStringList{"KStart", "PStart"} << 0 << 1 << 5 << 0;
    QTest::newRow("both ending") << QStringList{"KEnd", "PEnd"} << 0 << 1 << 5 << 0;
    QTest::newRow("all red never conflicts") << QStringList{"KEnd", "AllRed"} << 0 << 1 << 5 << 0;
    QTest::newRow("all green counts as ending")
        << QStringList{"AllGreen", "KStart"} << 0 << 1 << 5 << 1;
    QTest::newRow("index past the end") << pair << 0 << 2 << 5 << 0;
    QTest::newRow("negative index") << pair << -1 << 1 << 5 << 0;
}

void StripesTest::addCollision()
{
    QFETCH(QStringList, kinds);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, time);
    QFETCH(int, recorded);

    TStripesDiagram d;
    for (const QString &kind : kinds)
        addStripe(d, kind, 0, 0);
    d.AddCollision(a, b, time);
    QCOMPARE(int(d.Stripe(0).Collisions().size()), recorded);
    QCOMPARE(int(d.Stripe(1).Collisions().size()), recorded);
    if (recorded) {
        QCOMPARE(d.Stripe(0).Collisions().front().Group, &d.Stripe(1));
        QCOMPARE(d.Stripe(1).Collisions().front().Group, &d.Stripe(0));
        QCOMPARE(d.Stripe(0).Collisions().front().MinTime, time);
    }
    d.ClearCollisions();
    QVERIFY(d.Stripe(0).Collisions().empty());
    QVERIFY(d.Stripe(1).Collisions().empty());
}

void StripesTest::optimum_data()
{
    QTest::addColumn<QString>("ending");
    QTest::addColumn<int>("endingHold");
    QTest::addColumn<int>("endingEvacuation");
    QTest::addColumn<int>("startHold");
    QTest::addColumn<int>("startEvacuation");
    QTest::addColumn<int>("minTime"); // -1: no conflict
    QTest::addColumn<int>("availableBefore");
    QTest::addColumn<int>("optimumHold");
    QTest::addColumn<int>("availableAfter");

    QTest::newRow("vehicle start alone goes to its duration")
        << "KEnd" << 0 << 3 << 0 << 2 << -1 << 0 << 2 << 0;
    QTest::newRow("violated start by 2 goes to 8")
        << "KEnd" << 3 << 3 << 6 << 0 << 5 << -2 << 8 << 0;
    QTest::newRow("late start comes back to 8") << "KEnd" << 3 << 3 << 11 << 0 << 5 << 3 << 8 << 0;
    QTest::newRow("after pedestrian flashing: 12")
        << "PEnd" << 4 << 5 << 4 << 0 << 3 << -8 << 12 << 0;
    QTest::newRow("never before its own duration")
        << "KEnd" << 0 << 3 << 0 << 4 << 1 << 3 << 4 << 3;
}

void StripesTest::optimum()
{
    QFETCH(QString, ending);
    QFETCH(int, endingHold);
    QFETCH(int, endingEvacuation);
    QFETCH(int, startHold);
    QFETCH(int, startEvacuation);
    QFETCH(int, minTime);
    QFETCH(int, availableBefore);
    QFETCH(int, optimumHold);
    QFETCH(int, availableAfter);

    TStripesDiagram d;
    addStripe(d, ending, endingHold, endingEvacuation);
    TGroupStripe2 &start = addStripe(d, "KStart", startHold, startEvacuation);
    if (minTime >= 0)
        d.AddCollision(0, 1, minTime);
    d.UpdateGroups();
    QCOMPARE(start.AvailableTime(), availableBefore);
    start.SetToOptimum();
    d.UpdateGroups();
    QCOMPARE(start.HoldTime(), optimumHold);
    QCOMPARE(start.AvailableTime(), availableAfter);
}

void StripesTest::wholeDiagram()
{
    // Ending vehicle (hold 7), its conflicting start (MinTime 5) and a free pedestrian end.
    TStripesDiagram d;
    TGroupStripe2 &end = addStripe(d, "KEnd", 7, 3);
    TGroupStripe2 &start = addStripe(d, "KStart", 20, 1);
    TGroupStripe2 &free = addStripe(d, "PEnd", 2, 4);
    TGroupStripe2 &green = addStripe(d, "AllGreen", 9, 0);
    d.AddCollision(0, 1, 5);
    d.UpdateGroups();

    d.MoveToLeft();
    d.UpdateGroups();
    QCOMPARE(end.HoldTime(), 0);
    QCOMPARE(free.HoldTime(), 0);
    QCOMPARE(green.HoldTime(), 0);
    QCOMPARE(start.HoldTime(), 5);
    QCOMPARE(d.InterphaseTime(), 5);

    d.SetToOptimum2();
    QCOMPARE(end.HoldTime(), 0); // its start allows no later end
    QCOMPARE(start.HoldTime(), 5);
    QCOMPARE(free.HoldTime(), 1); // red at the end of the diagram: 5 - 4
    QCOMPARE(d.MinInterphaseTime(), 5);
    QCOMPARE(d.InterphaseTime(), 5);
}

// A script of mouse actions: "m x y" move, "p x y B" press, "r x y B" release, "f" focus
// lost; B is L, M or R. Rows of the standard diagram: 0 vehicle end (hold 3, amber 3),
// 1 vehicle start (hold 9, red-amber 2, MinTime 5 after row 0), 2 pedestrian start (hold 12).
// With second 0 at x = 40 and 8 pixels a second, the limit line (12) lies at x = 136 and the
// grip of row 1 at x = 112.
void StripesTest::drags_data()
{
    QTest::addColumn<bool>("lockMinimum"); // RecalculateMinInterphaseTime first
    QTest::addColumn<QString>("script");
    QTest::addColumn<QList<int>>("holds");
    QTest::addColumn<int>("interphase");
    QTest::addColumn<QList<int>>("moved"); // OnAfterMove indexes
    QTest::addColumn<QList<int>>("marked");

    const QList<int> unchanged{3, 9, 12};
    const int y1 = rowY(1);
    const auto at = [](int x, int y) { return QStringLiteral("%1 %2").arg(x).arg(y); };

    QTest::newRow("limit line left of its minimum")
        << true << QStringLiteral("m %1;p %1 L;m %2;r %2 L").arg(at(136, y1), at(120, y1))
        << unchanged << 12 << QList<int>{} << QList<int>{};
    QTest::newRow("limit line blocked by one stripe")
        << false << QStringLiteral("m %1;p %1 L;m %2;r %2 L").arg(at(136, y1), at(104, y1))
        << unchanged << 12 << QList<int>{} << QList<int>{};
    QTest::newRow("limit line right by 3 shifts all")
        << false << QStringLiteral("m %1;p %1 L;m %2;r %2 L").arg(at(137, y1), at(160, y1))
        << QList<int>{6, 12, 15} << 15 << QList<int>{0, 1, 2, 3} << QList<int>{};
    QTest::newRow("limit line past 255 does nothing")
        << false << QStringLiteral("m %1;p %1 L;m %2;r %2 L").arg(at(136, y1), at(40 + 8 * 256, y1))
        << unchanged << 12 << QList<int>{} << QList<int>{};
    QTest::newRow("grip below its duration")
        << false << QStringLiteral("m %1;p %1 L;m %2;r %2 L").arg(at(112, y1), at(48, y1))
        << unchanged << 12 << QList<int>{1} << QList<int>{};
    QTest::newRow("grip past 255")
        << false << QStringLiteral("m %1;p %1 L;m %2;r %2 L").arg(at(112, y1), at(40 + 8 * 256, y1))
        << unchanged << 12 << QList<int>{1} << QList<int>{};
    QTest::newRow("grip to 10")
        << false << QStringLiteral("m %1;p %1 L;m %2;r %2 L").arg(at(114, y1), at(120, y1))
        << QList<int>{3, 10, 12} << 12 << QList<int>{1, 1} << QList<int>{};
    QTest::newRow("left release corrects a violation")
        << false << QStringLiteral("m %1;p %1 L;m %2;r %2 L").arg(at(112, y1), at(88, y1))
        << unchanged.mid(0, 1) + QList<int>{8, 12} << 12 << QList<int>{1, 1, 1} << QList<int>{};
    QTest::newRow("middle release corrects a violation")
        << false << QStringLiteral("m %1;p %1 M;m %2;r %2 M").arg(at(112, y1), at(88, y1))
        << QList<int>{3, 8, 12} << 12 << QList<int>{1, 1, 1} << QList<int>{};
    QTest::newRow("lost focus corrects a violation")
        << false << QStringLiteral("m %1;p %1 L;m %2;f").arg(at(112, y1), at(88, y1))
        << QList<int>{3, 8, 12} << 12 << QList<int>{1, 1, 1} << QList<int>{};
    QTest::newRow("right press is no drag")
        << false << QStringLiteral("m %1;p %1 R;m %2;r %2 R").arg(at(112, y1), at(120, y1))
        << unchanged << 12 << QList<int>{} << QList<int>{10};
    QTest::newRow("right click twice unmarks")
        << false << QStringLiteral("p %1 R;r %1 R;p %1 R;r %1 R").arg(at(80, y1)) << unchanged << 12
        << QList<int>{} << QList<int>{};
    QTest::newRow("right clicks mark seconds")
        << false << QStringLiteral("p %1 R;r %1 R;p %2 R;r %2 R").arg(at(80, y1), at(36, y1))
        << unchanged << 12 << QList<int>{} << QList<int>{5, 0};
    QTest::newRow("all red row has no grip")
        << false << QStringLiteral("m %1;p %1 L;m %2;r %2 L").arg(at(40, rowY(3)), at(80, rowY(3)))
        << unchanged << 12 << QList<int>{} << QList<int>{};
}

void StripesTest::drags()
{
    QFETCH(bool, lockMinimum);
    QFETCH(QString, script);
    QFETCH(QList<int>, holds);
    QFETCH(int, interphase);
    QFETCH(QList<int>, moved);
    QFETCH(QList<int>, marked);

    TStripesDiagram d;
    addStripe(d, "KEnd", 3, 3);
    addStripe(d, "KStart", 9, 2);
    addStripe(d, "PStart", 12, 0);
    addStripe(d, "AllRed", 0, 0);
    d.AddCollision(0, 1, 5);
    d.UpdateGroups();
    QCOMPARE(d.InterphaseTime(), 12);
    if (lockMinimum)
        d.RecalculateMinInterphaseTime();

    QList<int> reported;
    d.OnAfterMove = [&](int i) { reported.append(i); };
    const auto button = [](const QString &b) {
        return b == "L" ? Qt::LeftButton : b == "M" ? Qt::MiddleButton : Qt::RightButton;
    };
    for (const QString &step : script.split(';')) {
        const QStringList w = step.split(' ');
        if (w[0] == "m")
            d.MouseMove(w[1].toInt(), w[2].toInt(), Geometry);
        else if (w[0] == "p")
            d.MousePress(w[1].toInt(), w[2].toInt(), button(w[3]), Geometry);
        else if (w[0] == "r")
            d.MouseRelease(w[1].toInt(), w[2].toInt(), button(w[3]), Geometry);
        else if (w[0] == "f")
            d.CancelDrag();
    }

    QList<int> actual;
    for (int i = 0; i < 3; ++i)
        actual.append(d.Stripe(i).HoldTime());
    QCOMPARE(actual, holds);
    QCOMPARE(d.InterphaseTime(), interphase);
    QCOMPARE(reported, moved);
    QCOMPARE(QList<int>(d.SelectedSeconds().begin(), d.SelectedSeconds().end()), marked);
    QCOMPARE(d.MoveState(), msFree);
    QCOMPARE(d.ResizedGroup(), nullptr);
    for (int i = 0; i < 3; ++i)
        QVERIFY2(d.Stripe(i).AvailableTime() >= 0, "a drag left a violation behind");
}

void StripesTest::rounding_data()
{
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("second");

    // Second 0 at x = 40, 8 pixels a second: halves go to the even second.
    QTest::newRow("exact") << 56 << 2;
    QTest::newRow("0.5 to 0") << 44 << 0;
    QTest::newRow("1.5 to 2") << 52 << 2;
    QTest::newRow("2.5 to 2") << 60 << 2;
    QTest::newRow("0.625 to 1") << 45 << 1;
    QTest::newRow("-0.5 to 0") << 36 << 0;
    QTest::newRow("-1.5 to -2") << 28 << -2;
    QTest::newRow("-2.5 to -2") << 20 << -2;
    QTest::newRow("-0.625 to -1") << 35 << -1;
}

void StripesTest::rounding()
{
    QFETCH(int, x);
    QFETCH(int, second);
    QCOMPARE(Geometry.SecondAt(x), second);
}

void StripesTest::rowsFloor_data()
{
    QTest::addColumn<int>("y");
    QTest::addColumn<int>("stripe"); // -1: none

    QTest::newRow("row above the first") << 19 << -1;
    QTest::newRow("far above") << 0 << -1;
    QTest::newRow("first pixel") << 20 << 0;
    QTest::newRow("gap below the first") << 40 << 0;
    QTest::newRow("second row") << 41 << 1;
    QTest::newRow("last row") << 62 << 2;
    QTest::newRow("below the last") << 83 << -1;
}

void StripesTest::rowsFloor()
{
    QFETCH(int, y);
    QFETCH(int, stripe);

    TStripesDiagram d;
    for (int i = 0; i < 3; ++i)
        addStripe(d, "KStart", 0, 0);
    const TGroupStripe2 *found = d.GroupAtPos(50, y, Geometry);
    QCOMPARE(found ? d.IndexOf(found) : -1, stripe);
}

void StripesTest::clearingForgetsStripes()
{
    TStripesDiagram d;
    addStripe(d, "KEnd", 3, 3);
    addStripe(d, "KStart", 9, 2);
    addStripe(d, "PStart", 12, 0);
    d.AddCollision(0, 1, 5);
    d.UpdateGroups();
    int moves = 0;
    d.OnAfterMove = [&](int) { ++moves; };

    // Hovered and dragged, then cleared: nothing may point at the freed stripes.
    d.MouseMove(112, rowY(1), Geometry);
    QVERIFY(d.GroupUnderMouse());
    d.MousePress(112, rowY(1), Qt::LeftButton, Geometry);
    QVERIFY(d.ResizedGroup());
    d.Clear();
    QCOMPARE(d.Count(), 0);
    QCOMPARE(d.GroupUnderMouse(), nullptr);
    QCOMPARE(d.ResizedGroup(), nullptr);
    QCOMPARE(d.MoveState(), msFree);

    d.MouseMove(112, rowY(1), Geometry);
    d.MouseMove(112, rowY(0), Geometry);
    d.MouseRelease(112, rowY(0), Qt::LeftButton, Geometry);
    QCOMPARE(moves, 0);

    // The diagram works again with new stripes.
    addStripe(d, "KStart", 4, 1);
    d.UpdateGroups();
    d.MouseMove(80, rowY(0), Geometry);
    QCOMPARE(d.GroupUnderMouse(), &d.Stripe(0));
    QCOMPARE(d.Cursor(), Qt::ArrowCursor);
    d.MouseMove(73, rowY(0), Geometry); // the limit line lies on its grip
    QCOMPARE(d.Cursor(), Qt::SizeHorCursor);
}

void StripesTest::holdTimeReported()
{
    TStripesDiagram d;
    addStripe(d, "KEnd", 3, 3);
    TGroupStripe2 &s = addStripe(d, "KStart", 9, 2);
    QList<int> reported;
    d.OnAfterMove = [&](int i) { reported.append(i); };
    s.SetHoldTime(11);
    s.SetInterGreenTime(6);
    QCOMPARE(s.HoldTime(), 6);
    QCOMPARE(reported, (QList<int>{1, 1}));
}

QTEST_GUILESS_MAIN(StripesTest)
#include "StripesTest.moc"
