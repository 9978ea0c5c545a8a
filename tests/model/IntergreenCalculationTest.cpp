// Intergreen times from the geometry: hand-computed cases of the formula and its rounding, the
// comparison with the matrix, raising the matrix, and the checks of a geometry.
#include "model/IntergreenCalculation.h"
#include "model/Tables.h"

#include <gtest/gtest.h>

namespace {

// Values in the units the engineer types them in.
TGeometryStream stream(const char *name, int group, double clearing, double entering, double length,
                       double clearance)
{
    auto centi = [](double v) { return qint32(std::lround(v * 100)); };
    return TGeometryStream{QString::fromLatin1(name), group,         centi(clearing),
                           centi(entering),           centi(length), centi(clearance)};
}

TConflictPoint point(const char *a, const char *b, double sa, double sb)
{
    return TConflictPoint{QString::fromLatin1(a), QString::fromLatin1(b),
                          qint32(std::lround(sa * 100)), qint32(std::lround(sb * 100))};
}

// A vehicle stream of group 1 against a pedestrian stream of group 2.
TIntergreenGeometry vehicleAndPedestrian(std::initializer_list<TConflictPoint> points)
{
    TIntergreenGeometry g;
    g.Streams = {stream("K1a", 1, 10.0, 14.0, 10.0, 3.0), stream("P1a", 2, 1.4, 1.0, 0.0, 0.0)};
    g.Points = points;
    return g;
}

// ending -> starting -> seconds
std::map<std::pair<int, int>, int> times(const TIntergreenGeometry &g)
{
    std::map<std::pair<int, int>, int> result;
    for (const TComputedIntergreen &c : ComputeIntergreen(g))
        result[{c.Ending, c.Starting}] = c.Seconds;
    return result;
}

} // namespace

TEST(IntergreenCalculation, HandComputedCases)
{
    using TTimes = std::map<std::pair<int, int>, int>;
    struct TCase
    {
        const char *name;
        TIntergreenGeometry geometry;
        TTimes expected;
    };
    TIntergreenGeometry severalPerGroup = vehicleAndPedestrian({point("K1a", "P1a", 2, 0)});
    // A turning stream of group 1 that clears later than the straight one.
    severalPerGroup.Streams.append(stream("K1b", 1, 7.0, 10.0, 10.0, 3.0));
    severalPerGroup.Points.append(point("K1b", "P1a", 20, 0));
    TIntergreenGeometry exact; // 3 + (10 + 10) / 10 - 14 / 14 = 4.000
    exact.Streams = {stream("A", 1, 10, 14, 10, 3), stream("B", 2, 10, 14, 10, 3)};
    exact.Points = {point("A", "B", 10, 14)};
    TIntergreenGeometry justAbove = exact; // 3 + 2.0 - 13.98 / 14 = 4.00143 -> 4.001 -> 5
    justAbove.Points = {point("A", "B", 10, 13.98)};
    // 3 + (50.01 + 10) / 30 - 20 / 20 = 4.00033, rounded to 4.000 before going up: 4;
    // back 3 + (20 + 10) / 30 - 50.01 / 20 = 1.4995.
    TIntergreenGeometry roundedFirst;
    roundedFirst.Streams = {stream("A", 1, 30, 20, 10, 3), stream("B", 2, 30, 20, 10, 3)};
    roundedFirst.Points = {point("A", "B", 50.01, 20)};
    // 3 + 0 / 10 - 100 / 14 < 0; back 3 + 100 / 10 - 0 = 13.000.
    TIntergreenGeometry negative = exact;
    negative.Points = {point("A", "B", 0, 100)};
    negative.Streams[0].Length = 0;
    negative.Streams[1].Length = 0;
    const TCase cases[] = {
        {"four points, 5 s both ways",
         vehicleAndPedestrian({point("K1a", "P1a", 2, 0), point("K1a", "P1a", 2, 6),
                               point("K1a", "P1a", 8, 0), point("K1a", "P1a", 8, 6)}),
         TTimes{{{1, 2}, 5}, {{2, 1}, 5}}},
        // 3 + (85 + 10) / 10 - 1.4 / 14 = 3 + 9.5 - 0.1 = 12.4
        {"3 + 9.5 - 0.1 gives 13",
         [] {
             TIntergreenGeometry g;
             g.Streams = {stream("A", 1, 10, 14, 10, 3), stream("B", 2, 10, 14, 10, 3)};
             g.Points = {point("A", "B", 85, 1.4)};
             return g;
         }(),
         TTimes{{{1, 2}, 13}, {{2, 1}, 0}}},
        {"exactly 4.000 gives 4", exact, TTimes{{{1, 2}, 4}, {{2, 1}, 5}}},
        {"4.001 gives 5", justAbove, TTimes{{{1, 2}, 5}, {{2, 1}, 5}}},
        {"4.00033 rounded to 4.000 gives 4", roundedFirst, TTimes{{{1, 2}, 4}, {{2, 1}, 2}}},
        {"negative gives 0, 13.000 gives 13", negative, TTimes{{{1, 2}, 0}, {{2, 1}, 13}}},
        // K1a: 3 + 1.2 = 4.2; K1b: 3 + 30 / 7 = 7.29 -> 8; back: 0 - 2 / 14 and 0 - 20 / 10.
        {"several streams per group take the largest", severalPerGroup,
         TTimes{{{1, 2}, 8}, {{2, 1}, 0}}},
        {"no point, no time", vehicleAndPedestrian({}), TTimes{}},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(times(c.geometry), c.expected) << c.name;
}

TEST(IntergreenCalculation, DecidingPointKeepsEveryTerm)
{
    const TIntergreenGeometry g = vehicleAndPedestrian(
        {point("K1a", "P1a", 2, 0), point("K1a", "P1a", 8, 6), point("K1a", "P1a", 8, 0)});
    const std::vector<TComputedIntergreen> computed = ComputeIntergreen(g);
    ASSERT_EQ(computed.size(), 2u);
    const TPointTime &forward = computed[0].Deciding; // 1 -> 2: point 3, 3 + 18 / 10 - 0
    EXPECT_EQ(forward.Point, 2);
    EXPECT_EQ(forward.ClearingStream, 0);
    EXPECT_EQ(forward.EnteringStream, 1);
    EXPECT_DOUBLE_EQ(forward.ClearanceTime, 3.0);
    EXPECT_DOUBLE_EQ(forward.ClearingTime, 1.8);
    EXPECT_DOUBLE_EQ(forward.EnteringTime, 0.0);
    EXPECT_EQ(forward.Milliseconds, 4800);
    const TPointTime &back = computed[1].Deciding; // 2 -> 1: point 2 reversed, 6 / 1.4 - 8 / 14
    EXPECT_EQ(back.Point, 1);
    EXPECT_EQ(back.ClearingStream, 1);
    EXPECT_EQ(back.ClearingDistance, 600);
    EXPECT_EQ(back.EnteringDistance, 800);
    EXPECT_EQ(back.Milliseconds, 3714);
    EXPECT_EQ(computed[1].Seconds, 4);
}

TEST(IntergreenCalculation, ComparedWithBasePlusCorrection)
{
    TIntergreenMatrix base(3), correction(3);
    base.SetValue(0, 1, 4);
    correction.SetValue(0, 1, 1); // 5: enough for 5
    base.SetValue(1, 0, 6);
    correction.SetValue(1, 0, -2); // 4: short of 5
    base.SetValue(0, 2, 255);      // read as no conflict
    const std::vector<TComputedIntergreen> computed = {
        {1, 2, 5, {}}, {1, 3, 2, {}}, {2, 1, 5, {}}, {3, 2, 1, {}}};
    const std::vector<TIntergreenComparison> pairs = CompareWithMatrix(computed, base, correction);
    ASSERT_EQ(pairs.size(), 4u);
    EXPECT_EQ(pairs[0].Verdict, TIntergreenVerdict::Enough);
    EXPECT_EQ(pairs[0].Matrix, TNullableInt(5));
    EXPECT_EQ(pairs[1].Verdict, TIntergreenVerdict::Missing);
    EXPECT_EQ(pairs[2].Verdict, TIntergreenVerdict::TooShort);
    EXPECT_EQ(pairs[2].Matrix, TNullableInt(4));
    EXPECT_EQ(pairs[3].Verdict, TIntergreenVerdict::Missing);
}

TEST(IntergreenCalculation, RaisingNeverLowers)
{
    TIntergreenMatrix base(2), correction(2);
    base.SetValue(0, 1, 9);        // above the computed 5: stays
    base.SetValue(1, 0, 3);        // with correction -1: 2, raised to 5 - (-1) = 6
    correction.SetValue(1, 0, -1); //
    const std::vector<TComputedIntergreen> computed = {
        {1, 2, 5, {}}, {2, 1, 5, {}}, {2, 3, 4, {}}, {3, 2, 4, {}}};
    EXPECT_EQ(RaiseToComputed(base, correction, computed, 3), 3);
    EXPECT_EQ(base.Size(), 3);
    EXPECT_EQ(correction.Size(), 3);
    EXPECT_EQ(base.GetValue(0, 1), TNullableInt(9));
    EXPECT_EQ(base.GetValue(1, 0), TNullableInt(6));
    EXPECT_EQ(base.GetValue(1, 2), TNullableInt(4));
    EXPECT_EQ(base.GetValue(2, 1), TNullableInt(4));
    EXPECT_FALSE(base.GetValue(0, 2).HasValue());
    for (const TIntergreenComparison &p : CompareWithMatrix(computed, base, correction))
        EXPECT_EQ(p.Verdict, TIntergreenVerdict::Enough);
    // Again: nothing left to raise.
    EXPECT_EQ(RaiseToComputed(base, correction, computed, 3), 0);
}

TEST(IntergreenGeometry, Validation)
{
    struct TCase
    {
        const char *name;
        std::function<void(TIntergreenGeometry &)> change;
        const char *error; // a part of the first error, nullptr when valid
    };
    const TCase cases[] = {
        {"valid", [](TIntergreenGeometry &) {}, nullptr},
        {"name not an identifier", [](TIntergreenGeometry &g) { g.Streams[0].Name = "1K"; },
         "Strumień 1 (1K): nazwa"},
        {"name too long", [](TIntergreenGeometry &g) { g.Streams[0].Name = "K12345678901234567"; },
         "nazwa"},
        {"name repeated", [](TIntergreenGeometry &g) { g.Streams[1].Name = "K1a"; },
         "nazwa powtórzona"},
        {"group above the count", [](TIntergreenGeometry &g) { g.Streams[1].Group = 5; },
         "grupa 5 poza zakresem 1..4"},
        {"speed too low", [](TIntergreenGeometry &g) { g.Streams[0].ClearingSpeed = 9; },
         "prędkość ewakuacji 0.09 poza zakresem 0.1..50.0"},
        {"length too long", [](TIntergreenGeometry &g) { g.Streams[0].Length = 5001; },
         "długość pojazdu"},
        {"yellow too long", [](TIntergreenGeometry &g) { g.Streams[0].ClearanceTime = 3001; },
         "czas żółtego"},
        {"unknown stream", [](TIntergreenGeometry &g) { g.Points[0].Second = "X"; },
         "nieznany strumień \"X\""},
        {"same group", [](TIntergreenGeometry &g) { g.Streams[1].Group = 1; },
         "strumienie tej samej grupy"},
        {"distance too far", [](TIntergreenGeometry &g) { g.Points[0].FirstDistance = 50001; },
         "odległość"},
    };
    for (const TCase &c : cases) {
        TIntergreenGeometry g = vehicleAndPedestrian({point("K1a", "P1a", 2, 0)});
        c.change(g);
        const QStringList errors = ValidateGeometry(g, 4);
        if (!c.error) {
            EXPECT_TRUE(errors.isEmpty()) << c.name;
            continue;
        }
        ASSERT_FALSE(errors.isEmpty()) << c.name;
        EXPECT_TRUE(errors.first().contains(QString::fromUtf8(c.error)))
            << c.name << ": " << errors.first().toStdString();
    }
}

TEST(IntergreenGeometry, DefaultsByGroupType)
{
    const TGeometryStream vehicle = DefaultGeometryStream(tgrK, QStringLiteral("K1"), 1);
    EXPECT_EQ(vehicle, stream("K1", 1, 10.0, 14.0, 10.0, 3.0));
    const TGeometryStream pedestrian = DefaultGeometryStream(tgrP, QStringLiteral("P1"), 2);
    EXPECT_EQ(pedestrian, stream("P1", 2, 1.4, 1.0, 0.0, 0.0));
    // Every type gives a stream the checks accept.
    for (quint8 type = 0; type < TypGrupyCount; ++type) {
        TIntergreenGeometry g;
        g.Streams = {DefaultGeometryStream(type, QStringLiteral("S"), 1)};
        EXPECT_TRUE(ValidateGeometry(g, 1).isEmpty()) << int(type);
    }
}

TEST(IntergreenGeometry, DroppingGroupsTakesTheirPoints)
{
    TIntergreenGeometry g = vehicleAndPedestrian({point("K1a", "P1a", 2, 0)});
    g.Streams.append(stream("K3", 3, 10, 14, 10, 3));
    g.Points.append(point("K3", "K1a", 1, 1));
    g.DropGroupsAbove(2);
    EXPECT_EQ(g.Streams.size(), 2);
    EXPECT_EQ(g.Points.size(), 1);
    g.DropGroupsAbove(1);
    EXPECT_EQ(g.Streams.size(), 1);
    EXPECT_TRUE(g.Points.isEmpty());
}

TEST(IntergreenGeometry, DecimalText)
{
    const std::tuple<const char *, bool, qint32> cases[] = {
        {"10", true, 1000},  {"10.0", true, 1000}, {"8.25", true, 825}, {"8,5", true, 850},
        {" 0.1 ", true, 10}, {"-1.5", true, -150}, {"8.255", false, 0}, {"", false, 0},
        {"1e2", false, 0},   {"8.", false, 0},     {".5", false, 0},    {"a", false, 0},
    };
    for (const auto &[text, ok, value] : cases) {
        qint32 v = 0;
        EXPECT_EQ(CentiFromText(QString::fromLatin1(text), &v), ok) << text;
        if (ok) {
            EXPECT_EQ(v, value) << text;
        }
    }
    EXPECT_EQ(CentiToText(1000), QStringLiteral("10.0"));
    EXPECT_EQ(CentiToText(825), QStringLiteral("8.25"));
    EXPECT_EQ(CentiToText(805), QStringLiteral("8.05"));
    EXPECT_EQ(CentiToText(0), QStringLiteral("0.0"));
    EXPECT_EQ(CentiToText(-150), QStringLiteral("-1.5"));
}
