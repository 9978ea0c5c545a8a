// A program transition as a diagram: stripe classes by type and membership, durations from rc,
// conflicts from base plus correction in the right direction; and, on seeded random programs,
// that the whole-diagram operations leave nothing for the safety check to find.
#include "transitions/TransitionBuilder.h"
#include "model/Helpers.h"
#include "model/Tables.h"
#include "transitions/SafetyCheck.h"
#include "transitions/StripesDiagram.h"

#include <QRandomGenerator>
#include <QTest>

#include <typeinfo>

namespace {

void setGroups(const QList<quint8> &types)
{
    CzyscZmienne();
    rc.IloscGrup = quint8(types.size());
    for (int g = 1; g <= types.size(); ++g) {
        Grupy[g].Nr = quint8(g);
        Grupy[g].Typ = types[g - 1];
        Grupy[g].Nazwa = "G" + QByteArray::number(g);
    }
}

// Phase membership from a string of '1'/'0' per group.
void setMembers(TFazyFaza &phase, const QString &members)
{
    for (int g = 0; g < members.size(); ++g)
        SetBit(phase.Grupy, g, members[g] == QLatin1Char('1'));
}

QString className(const TGroupStripe2 &s)
{
    const QString raw = QString::fromLatin1(typeid(s).name());
    // Itanium mangling: length prefix, then the name.
    int i = 0;
    while (i < raw.size() && raw[i].isDigit())
        ++i;
    return raw.mid(i);
}

} // namespace

class TransitionBuilderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void classesAndDurations_data();
    void classesAndDurations();
    void collisions();
    void programUnchanged();
    void randomTransitionsPassTheCheck_data();
    void randomTransitionsPassTheCheck();
};

void TransitionBuilderTest::classesAndDurations_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("inC");
    QTest::addColumn<bool>("inD");
    QTest::addColumn<QString>("className");
    QTest::addColumn<int>("evacuation");
    QTest::addColumn<int>("signal"); // constant stripes: their signal

    // rc after the reset: TRYKolowa 1, TYKolowa 3, TGBPiesza 4, TGBTramwaj 3, TGBRower 4,
    // TYZoltaMig 3, TRYKolowa2 2, TGBKolowa2 4, TYKolowa2 3.
    QTest::newRow("vehicle starts")
        << int(tgrK) << false << true << "TKStartingGroupStripe" << 1 << -1;
    QTest::newRow("vehicle ends") << int(tgrK) << true << false << "TKEndingGroupStripe" << 3 << -1;
    QTest::newRow("pedestrian starts")
        << int(tgrP) << false << true << "TPStartingGroup" << 0 << -1;
    QTest::newRow("pedestrian ends") << int(tgrP) << true << false << "TPEndingGroup" << 4 << -1;
    QTest::newRow("tram ends") << int(tgrT) << true << false << "TTEndingGroup" << 3 << -1;
    QTest::newRow("tram starts") << int(tgrT) << false << true << "TTStartingGroup" << 0 << -1;
    QTest::newRow("arrow ends") << int(tgrS) << true << false << "TSEndingGroup" << 0 << -1;
    QTest::newRow("bicycle ends") << int(tgrR) << true << false << "TREndingGroup" << 4 << -1;
    QTest::newRow("flashing green starts")
        << int(tgrGB) << false << true << "TGBStartingGroup" << 0 << -1;
    QTest::newRow("flashing amber ends")
        << int(tgrYB) << true << false << "TZMEndingGroup" << 3 << -1;
    QTest::newRow("K2 starts") << int(tgrK2) << false << true << "TK2StartingGroup" << 2 << -1;
    QTest::newRow("K2 ends") << int(tgrK2) << true << false << "TK2EndingGroup" << 7 << -1;
    QTest::newRow("warning amber starts")
        << int(tgrZO) << false << true << "TZOStartingGroup" << 0 << -1;
    QTest::newRow("virtual ends as vehicle")
        << int(tgrW) << true << false << "TKEndingGroupStripe" << 3 << -1;
    QTest::newRow("virtual starts as vehicle")
        << int(tgrW) << false << true << "TKStartingGroupStripe" << 1 << -1;
    QTest::newRow("untyped ends as vehicle")
        << int(tgrNone) << true << false << "TKEndingGroupStripe" << 3 << -1;
    QTest::newRow("virtual in both is green")
        << int(tgrW) << true << true << "TAllGreenGroup" << 0 << 4;
    QTest::newRow("green in both") << int(tgrK) << true << true << "TAllGreenGroup" << 0 << 4;
    QTest::newRow("flashing green in both")
        << int(tgrGB) << true << true << "TAllGreenGroup" << 0 << 12;
    QTest::newRow("vehicle in neither") << int(tgrK) << false << false << "TAllRedGroup" << 0 << 1;
    QTest::newRow("arrow in neither is dark")
        << int(tgrS) << false << false << "TAllRedGroup" << 0 << 0;
}

void TransitionBuilderTest::classesAndDurations()
{
    QFETCH(int, type);
    QFETCH(bool, inC);
    QFETCH(bool, inD);
    QFETCH(QString, className);
    QFETCH(int, evacuation);
    QFETCH(int, signal);

    setGroups({quint8(type)});
    TProgramFazowoGrupowy program;
    program.IleFaz = 2;
    setMembers(program.Fazy[1], inC ? "1" : "0");
    setMembers(program.Fazy[2], inD ? "1" : "0");
    program.Fazy[1].TPG[2][1] = 0; // below every duration: kept as stored

    TStripesDiagram d;
    TTransitionBuilder(TIntergreenMatrix(1), TIntergreenMatrix(1)).Build(d, program, 1, 2);
    QCOMPARE(d.Count(), 1);
    const TGroupStripe2 &s = d.Stripe(0);
    QCOMPARE(::className(s), className);
    QCOMPARE(s.EvacuationTime(), evacuation);
    QCOMPARE(s.HoldTime(), 0);
    QCOMPARE(s.Name(), QStringLiteral("G1"));
    if (signal >= 0) {
        QCOMPARE(int(s.LeftSignal()), signal);
        QCOMPARE(int(s.RightSignal()), signal);
    }
    if (const auto *k2 = dynamic_cast<const TK2EndingGroup *>(&s))
        QCOMPARE(k2->GreenBlinkTime(), 4);
}

void TransitionBuilderTest::collisions()
{
    // 1 vehicle ends, 2 vehicle starts, 3 pedestrian starts, 4 tram green in both,
    // 5 vehicle in neither.
    setGroups({tgrK, tgrK, tgrP, tgrT, tgrK});
    TProgramFazowoGrupowy program;
    program.IleFaz = 2;
    setMembers(program.Fazy[1], "10010");
    setMembers(program.Fazy[2], "01110");
    program.Fazy[1].TPG[2] = {};
    program.Fazy[1].TPG[2][1] = 4;
    program.Fazy[1].TPG[2][2] = 9;
    program.Fazy[1].TPG[2][3] = 11;

    TIntergreenMatrix base(5), correction(5);
    base.SetValue(0, 1, 5);        // 1 ends, 2 starts: 5
    correction.SetValue(0, 1, -1); // ... corrected to 4
    base.SetValue(1, 0, 7);        // the other direction: not this transition's
    correction.SetValue(0, 2, 6);  // 1 ends, 3 starts: correction only
    base.SetValue(3, 1, 3);        // 4 (green in both) ends, 2 starts
    base.SetValue(0, 4, 2);        // 1 ends, 5 (red in both) starts: no conflict
    base.SetValue(1, 2, 2);        // two starts: no conflict

    TStripesDiagram d;
    TTransitionBuilder(base, correction).Build(d, program, 1, 2);
    QCOMPARE(d.Count(), 5);
    const auto times = [&](int i) {
        QList<QPair<int, int>> list;
        for (const TGroupCollision &c : d.Stripe(i).Collisions())
            list.append({d.IndexOf(c.Group), c.MinTime});
        return list;
    };
    QCOMPARE(times(0), (QList<QPair<int, int>>{{1, 4}, {2, 6}}));
    QCOMPARE(times(1), (QList<QPair<int, int>>{{0, 4}, {3, 3}}));
    QCOMPARE(times(2), (QList<QPair<int, int>>{{0, 6}}));
    QCOMPARE(times(3), (QList<QPair<int, int>>{{1, 3}}));
    QVERIFY(times(4).isEmpty());

    // Available times after UpdateGroups: start 2 at 9 after end 1 at 4 with 4 s: 1 left.
    QCOMPARE(d.Stripe(1).AvailableTime(), 1);
    QCOMPARE(d.Stripe(2).AvailableTime(), 11 - 4 - 6);
    QCOMPARE(d.InterphaseTime(), 11);
}

void TransitionBuilderTest::programUnchanged()
{
    setGroups({tgrK, tgrK});
    TProgramFazowoGrupowy program;
    program.IleFaz = 2;
    setMembers(program.Fazy[1], "10");
    setMembers(program.Fazy[2], "01");
    program.Fazy[1].TPG[2][2] = 1; // violates: the builder must not correct it
    TIntergreenMatrix base(2);
    base.SetValue(0, 1, 5);
    const TProgramFazowoGrupowy before(program);

    TStripesDiagram d;
    int moves = 0;
    d.OnAfterMove = [&](int) { ++moves; };
    TTransitionBuilder(base, TIntergreenMatrix(2)).Build(d, program, 1, 2);
    QCOMPARE(d.Stripe(1).HoldTime(), 1);
    QCOMPARE(d.Stripe(1).AvailableTime(), -4);
    for (int f = 1; f <= 2; ++f) {
        QCOMPARE(program.Fazy[f].Grupy, before.Fazy[f].Grupy);
        for (int t = 1; t <= MaxFaz; ++t)
            for (int g = 1; g <= MaxGrupPG; ++g)
                QCOMPARE(program.Fazy[f].TPG[t][g], before.Fazy[f].TPG[t][g]);
    }
    QCOMPARE(moves, 2); // every hold time set is reported, for an editor to store

    d.CorrectViolatedStarts();
    QCOMPARE(d.Stripe(1).HoldTime(), 5);
}

void TransitionBuilderTest::randomTransitionsPassTheCheck_data()
{
    QTest::addColumn<quint32>("seed");
    QTest::addColumn<bool>("optimum"); // "Optymalnie", else "Do lewej"
    for (quint32 seed = 1; seed <= 12; ++seed)
        QTest::addRow("seed %u %s", seed, seed % 2 ? "optimum" : "to the left")
            << seed << bool(seed % 2);
}

void TransitionBuilderTest::randomTransitionsPassTheCheck()
{
    QFETCH(quint32, seed);
    QFETCH(bool, optimum);

    QRandomGenerator random(seed);
    const int groups = random.bounded(2, 17);
    QList<quint8> types;
    for (int g = 0; g < groups; ++g)
        types.append(quint8(random.bounded(1, 11)));
    setGroups(types);
    rc.TRYKolowa = quint8(random.bounded(0, 3));
    rc.TYKolowa = quint8(random.bounded(2, 5));
    rc.TGBPiesza = quint8(random.bounded(0, 8));

    TIntergreenMatrix base(groups), correction(groups);
    for (int e = 0; e < groups; ++e)
        for (int s = 0; s < groups; ++s)
            if (e != s && random.bounded(3) == 0) {
                base.SetValue(e, s, random.bounded(1, 13));
                if (random.bounded(4) == 0)
                    correction.SetValue(e, s, random.bounded(-1, 3));
            }

    auto program = std::make_shared<TProgramFazowoGrupowy>();
    program->Nazwa = "Losowy";
    program->IleFaz = quint8(random.bounded(2, 5));
    for (int f = 1; f <= program->IleFaz; ++f)
        for (int g = 0; g < groups; ++g) {
            SetBit(program->Fazy[f].Grupy, g, random.bounded(2) == 0);
            for (int t = 1; t <= program->IleFaz; ++t)
                program->Fazy[f].TPG[t][g + 1] = quint8(random.bounded(0, 30));
        }

    const TTransitionBuilder builder(base, correction);
    for (int c = 1; c <= program->IleFaz; ++c)
        for (int dest = 1; dest <= program->IleFaz; ++dest) {
            if (c == dest)
                continue;
            TStripesDiagram d;
            builder.Build(d, *program, c, dest);
            d.OnAfterMove = [&](int i) {
                program->Fazy[c].TPG[dest][i + 1] = quint8(d.Stripe(i).HoldTime());
            };
            if (optimum)
                d.SetToOptimumStripes();
            else
                d.MoveToLeft();
            d.UpdateGroups();
        }

    TProgramy programs;
    programs.Add(program);
    for (const TSafetyViolation &v : CheckSignalSafety(programs, base, correction))
        QVERIFY2(v.Kind == TSafetyViolation::PhaseConflict, qPrintable(ViolationText(v, programs)));
}

QTEST_GUILESS_MAIN(TransitionBuilderTest)
#include "TransitionBuilderTest.moc"
