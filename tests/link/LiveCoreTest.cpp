// The live windows' logic without windows: the diagram history, markers, status texts and cell
// looks, and the intersection map reader.
#include "link/CrossMap.h"
#include "link/PaskiModel.h"

#include <gtest/gtest.h>

namespace {

// Checks the live views' logic through plain values. TPaskiModel keeps a capped history of
// controller samples, places start and end markers on its columns and builds status texts from
// them. The look functions turn one state byte into a cell look. TCrossMap reads an SVG map into
// numbered elements and layers, drops anything that could run or fetch, and recolours elements
// from a state. Column 0 of the model is the name column, so column c shows sample c - 1, and most
// cases below rely on that offset.
TControllerState Sample(int tb, int programNo = 0, QByteArray groups = {},
                        QByteArray detectors = {})
{
    TControllerState s;
    s.fHasState = true;
    s.fState.TB = tb;
    s.fState.ProgramNo = programNo;
    s.Groups = std::move(groups);
    s.Detectors = std::move(detectors);
    return s;
}

// Builds a names table with programs named P1, P2 and so on. Group and detector entries stay
// default-constructed; the tests below use only how many there are.
TNamesInfo Names(int programs, int groups = 2, int detectors = 2)
{
    TNamesInfo n;
    for (int i = 0; i < programs; ++i)
        n.Programs.append(TNamesProgram());
    for (int i = 0; i < programs; ++i)
        n.Programs[i].Name = QStringLiteral("P%1").arg(i + 1);
    for (int i = 0; i < groups; ++i)
        n.Groups.append(TNamesGroup());
    for (int i = 0; i < detectors; ++i)
        n.Detectors.append(TNamesDetector());
    return n;
}

// One history scenario. Samples carry TB 0, 1, 2 and so on in sending order, so the first kept TB
// and the count together pin down which samples survived.
struct THistoryCase
{
    const char *name;
    int maxCountAtStart;
    int samples;
    int pausedAfter;   // samples after this many are sent while paused; -1: never
    int maxCountAfter; // 0: unchanged
    int expectedCount;
    int expectedFirstTB;
};

class HistoryTest : public testing::TestWithParam<THistoryCase>
{
};

// Sets the cap, feeds the samples with pausing set per sample, and may change the cap afterwards.
// It then checks the count, the extra column, and that the kept run is contiguous from the first
// kept TB to the newest.
TEST_P(HistoryTest, KeepsTheNewestSamples)
{
    const THistoryCase &c = GetParam();
    TPaskiModel model;
    model.SetMaxCount(c.maxCountAtStart);
    for (int i = 0; i < c.samples; ++i) {
        // Pausing is set again before every Add. With pausedAfter 10, samples 0..9 are added and
        // 10..29 arrive while paused and are dropped, which gives 10 samples starting at TB 0.
        model.SetPaused(c.pausedAfter >= 0 && i >= c.pausedAfter);
        model.Add(Sample(i));
    }
    if (c.maxCountAfter)
        model.SetMaxCount(c.maxCountAfter);
    EXPECT_EQ(model.Count(), c.expectedCount);
    // There is one column more than samples; the extra one is the name column at index 0.
    EXPECT_EQ(model.ColumnCount(), c.expectedCount + 1);
    // Stops here on an empty history, so Sample is never called on it.
    ASSERT_GT(model.Count(), 0);
    EXPECT_EQ(model.Sample(0).fState.TB, c.expectedFirstTB);
    EXPECT_EQ(model.Sample(model.Count() - 1).fState.TB, c.expectedFirstTB + c.expectedCount - 1);
}

// Traced cases: 25 samples under a cap of 20 keep TB 5..24. Lowering the cap from 300 to 50 after
// 120 samples keeps TB 70..119. A cap of 5 is raised to 20, so 30 samples keep TB 10..29. A cap of
// 900 is lowered to 500, so 600 samples keep TB 100..599.
INSTANTIATE_TEST_SUITE_P(Paski, HistoryTest,
                         testing::Values(THistoryCase{"twentyOfTwentyFive", 20, 25, -1, 0, 20, 5},
                                         THistoryCase{"lowered300to50", 300, 120, -1, 50, 50, 70},
                                         THistoryCase{"pausedDropped", 300, 30, 10, 0, 10, 0},
                                         THistoryCase{"belowMinimumClamped", 5, 30, -1, 0, 20, 10},
                                         THistoryCase{"aboveMaximumClamped", 900, 600, -1, 0, 500,
                                                      100}),
                         [](const auto &info) { return std::string(info.param.name); });

// Ten samples with TB 100..109 fill columns 1..10, so the newest column is 10 and column 3 holds
// TB 102. dT is the column distance between the markers, here 10 - 3 = 7, and it reads a bare "dT"
// while either marker is missing.
TEST(PaskiMarkers, PlaceRemoveAndMeasure)
{
    TPaskiModel model;
    model.SetNames(Names(1));
    for (int tb = 100; tb < 110; ++tb)
        model.Add(Sample(tb));
    const int newest = model.ColumnCount() - 1;

    model.SetMarker(TPaskiModel::LeftButton, newest);
    EXPECT_EQ(model.StatusText(TPaskiModel::spTp), "Tp: 109");
    EXPECT_EQ(model.StatusText(TPaskiModel::spDT), "dT");

    model.SetMarker(TPaskiModel::RightButton, 3);
    EXPECT_EQ(model.StatusText(TPaskiModel::spTk), "Tk: 102");
    EXPECT_EQ(model.StatusText(TPaskiModel::spDT), QStringLiteral("dT: %1").arg(newest - 3));

    model.SetMarker(TPaskiModel::LeftButton, newest); // again on its own column: removed
    EXPECT_FALSE(model.StartMarker());
    EXPECT_EQ(model.StatusText(TPaskiModel::spTp), "Tp");
    EXPECT_EQ(model.StatusText(TPaskiModel::spDT), "dT");

    model.SetMarker(TPaskiModel::LeftButton, 0); // the name column clears
    EXPECT_FALSE(model.StartMarker());
    model.SetMarker(TPaskiModel::LeftButton, 5);
    // The middle button leaves neither marker set, not even the start marker just placed on column
    // 5.
    model.SetMarker(TPaskiModel::MiddleButton, 7);
    EXPECT_FALSE(model.StartMarker());
    EXPECT_FALSE(model.EndMarker());
    EXPECT_EQ(model.StatusText(TPaskiModel::spTk), "Tk");

    model.SetMarker(TPaskiModel::LeftButton, 50); // a column past the samples holds no time
    EXPECT_EQ(model.StatusText(TPaskiModel::spTp), "Tp");
}

struct TProgramCase
{
    const char *name;
    int programNo;
    const char *expected;
};

class ProgramTextTest : public testing::TestWithParam<TProgramCase>
{
};

// Names(3) gives programs P1..P3. A program number in 0..2 shows its name in brackets; a number
// equal to the count, or a negative one, keeps only the number and a trailing space.
TEST_P(ProgramTextTest, NameOnlyForAProgramOfTheTable)
{
    TPaskiModel model;
    model.SetNames(Names(3));
    model.Add(Sample(42, GetParam().programNo));
    EXPECT_EQ(model.StatusText(TPaskiModel::spProgram), QString::fromUtf8(GetParam().expected));
    EXPECT_EQ(model.StatusText(TPaskiModel::spTB), "TB: 42");
}

INSTANTIATE_TEST_SUITE_P(Paski, ProgramTextTest,
                         testing::Values(TProgramCase{"first", 0, "Program: PR0 (P1)"},
                                         TProgramCase{"last", 2, "Program: PR2 (P3)"},
                                         TProgramCase{"equalToCount", 3, "Program: PR3 "},
                                         TProgramCase{"negative", -1, "Program: PR-1 "}),
                         [](const auto &info) { return std::string(info.param.name); });

// A default TControllerState has no status block. It is still appended as a column, but the status
// texts keep the previous sample's values.
TEST(PaskiStatus, SampleWithoutStatusBlockLeavesTexts)
{
    TPaskiModel model;
    model.SetNames(Names(1));
    model.Add(Sample(7));
    TControllerState bare;
    model.Add(bare);
    EXPECT_EQ(model.StatusText(TPaskiModel::spTB), "TB: 7");
    // Column 2 is the bare sample, so a start marker there has no time to show.
    model.SetMarker(TPaskiModel::LeftButton, 2);
    EXPECT_EQ(model.StatusText(TPaskiModel::spTp), "Tp");
}

// Arrays shorter than the names table: one group byte and one detector byte against three entries
// of each.
TEST(PaskiCells, ShortArraysHaveNoValue)
{
    TPaskiModel model;
    model.SetNames(Names(1, 3, 3));
    model.Add(Sample(1, 0, QByteArray("\x01", 1), QByteArray("\x09", 1)));
    // GroupAt and DetectorAt take a column and an entry. Column 1 is the only sample and entry 0
    // its first byte; entries past the array have no value.
    EXPECT_EQ(model.GroupAt(1, 0), quint8(1));
    EXPECT_FALSE(model.GroupAt(1, 2));
    EXPECT_EQ(model.DetectorAt(1, 0), quint8(9));
    EXPECT_FALSE(model.DetectorAt(1, 1));
    // Column 0 is the name column and column 2 lies past the only sample, so neither holds a
    // value.
    EXPECT_FALSE(model.GroupAt(0, 0));
    EXPECT_FALSE(model.GroupAt(2, 0));
}

struct TGroupLookCase
{
    const char *name;
    quint8 state;
    TGroupCellLook look;
};

class GroupLookTest : public testing::TestWithParam<TGroupLookCase>
{
};

// Each group state byte maps to an aspect plus two flags; the case names tell which flag is the
// foot band and which the stroke.
TEST_P(GroupLookTest, Look)
{
    EXPECT_EQ(GroupCellLook(GetParam().state), GetParam().look);
}

INSTANTIATE_TEST_SUITE_P(
    Paski, GroupLookTest,
    testing::Values(
        TGroupLookCase{"redAmberWithFootBand", 0x0E, {TGroupCellLook::RedAmber, true, false}},
        TGroupLookCase{"greenWithStroke", 0x11, {TGroupCellLook::Green, false, true}},
        TGroupLookCase{"amber", 0x02, {TGroupCellLook::Amber, false, false}},
        TGroupLookCase{"footBandOnly", 0x08, {TGroupCellLook::None, true, false}},
        TGroupLookCase{"red", 0x04, {TGroupCellLook::Red, false, false}},
        TGroupLookCase{"unknownAspectWhite", 0x07, {TGroupCellLook::None, false, false}}),
    [](const auto &info) { return std::string(info.param.name); });

struct TDetectorLookCase
{
    const char *name;
    quint8 state;
    TDetectorCellLook look;
};

class DetectorLookTest : public testing::TestWithParam<TDetectorLookCase>
{
};

TEST_P(DetectorLookTest, Look)
{
    EXPECT_EQ(DetectorCellLook(GetParam().state), GetParam().look);
}

// As the case names state, bit 3 wins over bit 0, bit 2 gives the lower-half look, and bit 1 alone
// leaves the cell uncoloured.
INSTANTIATE_TEST_SUITE_P(
    Paski, DetectorLookTest,
    testing::Values(TDetectorLookCase{"bit3Pink", 8, TDetectorCellLook::Pink},
                    TDetectorLookCase{"bit3WinsOverBit0", 9, TDetectorCellLook::Pink},
                    TDetectorLookCase{"bit0Blue", 1, TDetectorCellLook::Blue},
                    TDetectorLookCase{"bit2LowerHalf", 4, TDetectorCellLook::BlueLowerHalf},
                    TDetectorLookCase{"bit1White", 2, TDetectorCellLook::None}),
    [](const auto &info) { return std::string(info.param.name); });

// --- the map ---

const char *const MapText = R"svg(<?xml version="1.0"?>
<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="200" height="100">
  <script>alert(1)</script>
  <rect id="detector_3" x="0" y="0" width="10" height="10" onclick="evil()" style="fill:#ffffff"/>
  <rect id="button_4" x="20" y="0" width="10" height="10"/>
  <path id="group_2" d="M0 50 L100 50"/>
  <path id="arrow_2" d="M0 60 L100 60"/>
  <path id="stream_1" d="M0 70 L100 70"/>
  <rect id="detector_x" x="0" y="0" width="1" height="1"/>
  <rect id="detector_0" x="0" y="0" width="1" height="1"/>
  <rect id="lamp_5" x="0" y="0" width="1" height="1"/>
  <image id="outside" xlink:href="http://example.invalid/a.png" width="5" height="5"/>
  <use id="inside" xlink:href="#detector_3"/>
  <g id="detectorsName"><text>D3</text></g>
  <g id="groupsNumber"><text>2</text></g>
</svg>)svg";

// MapText mixes five readable elements with three that are skipped: detector_0, detector_x and
// lamp_5. A button_ id counts as a detector, and the two g ids become layers.
TEST(CrossMap, ReadsElementsOfEachType)
{
    TCrossMap map;
    // An empty error string means the load succeeded.
    ASSERT_EQ(map.LoadFromString(MapText), QString());
    ASSERT_EQ(map.Elements().size(), 5u);
    EXPECT_TRUE(map.Find(TCMElement::Detector, 3));
    EXPECT_TRUE(map.Find(TCMElement::Detector, 4)) << "a button is a detector";
    EXPECT_TRUE(map.Find(TCMElement::Group, 2));
    EXPECT_TRUE(map.Find(TCMElement::Arrow, 2));
    EXPECT_TRUE(map.Find(TCMElement::Stream, 1));
    EXPECT_FALSE(map.Find(TCMElement::Detector, 0));
    EXPECT_TRUE(map.HasLayer(TCrossMap::DetectorsName));
    EXPECT_TRUE(map.HasLayer(TCrossMap::GroupsNumber));
    EXPECT_FALSE(map.HasLayer(TCrossMap::GroupsName));
}

// The rewritten SVG loses the script element, the onclick attribute and the outside image
// reference. It keeps the use element's reference into the same drawing.
TEST(CrossMap, DropsWhatCouldRunOrFetch)
{
    TCrossMap map;
    ASSERT_EQ(map.LoadFromString(MapText), QString());
    const QByteArray svg = map.Svg();
    EXPECT_FALSE(svg.contains("script"));
    EXPECT_FALSE(svg.contains("alert"));
    EXPECT_FALSE(svg.contains("onclick"));
    EXPECT_FALSE(svg.contains("example.invalid"));
    EXPECT_TRUE(svg.contains("#detector_3")) << "references inside the drawing stay";
}

struct TBadMapCase
{
    const char *name;
    const char *text;
};

class BadMapTest : public testing::TestWithParam<TBadMapCase>
{
};

// A good map is loaded first, so the test shows that a refused load also clears the earlier map.
TEST_P(BadMapTest, RefusedAndEmpty)
{
    TCrossMap map;
    ASSERT_EQ(map.LoadFromString(MapText), QString());
    EXPECT_NE(map.LoadFromString(GetParam().text), QString());
    EXPECT_FALSE(map.Loaded());
    EXPECT_TRUE(map.Elements().empty());
    EXPECT_TRUE(map.Svg().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(CrossMap, BadMapTest,
                         testing::Values(TBadMapCase{"empty", ""}, TBadMapCase{"notXml", "<svg"},
                                         TBadMapCase{"notSvg", "<html><body/></html>"}),
                         [](const auto &info) { return std::string(info.param.name); });

// State bytes are indexed by element number minus one. Groups byte 1 (0x01) colours group_2 and
// arrow_2. Inductions byte 2 (0x01) colours detector_3, and byte 3 (0x08) colours detector 4 from
// button_4.
TEST(CrossMap, StateColoursAndLayers)
{
    TCrossMap map;
    ASSERT_EQ(map.LoadFromString(MapText), QString());
    TCrossMapState state;
    state.groups = QByteArray("\x04\x01", 2);
    state.inductions = QByteArray("\x00\x00\x01\x08", 4);
    map.SetState(state);
    const QByteArray svg = map.Svg();
    // The state colour is appended after the drawing's own fill, so the later declaration applies.
    EXPECT_TRUE(svg.contains("fill:#ffffff;fill:#0000ff")) << svg.constData();
    EXPECT_TRUE(svg.contains("fill:#e989c7"));
    EXPECT_TRUE(svg.contains("fill:#8ae35c"));
    // Layers start hidden and show display:none until SetLayerVisible turns them on.
    EXPECT_TRUE(svg.contains("display:none"));

    // Bit 0 makes a detector read as on, while 0x08 colours detector 4 but leaves it off. These
    // element pointers stay usable after the SetState call below.
    const auto *d3 = static_cast<const TCMDetector *>(map.Find(TCMElement::Detector, 3));
    const auto *d4 = static_cast<const TCMDetector *>(map.Find(TCMElement::Detector, 4));
    EXPECT_TRUE(d3->IsOn());
    EXPECT_FALSE(d4->IsOn());

    map.SetLayerVisible(TCrossMap::DetectorsName, true);
    map.SetLayerVisible(TCrossMap::GroupsNumber, true);
    // An empty state removes every state colour and leaves the drawing's own styles.
    map.SetState({});
    const QByteArray plain = map.Svg();
    EXPECT_FALSE(plain.contains("display:none"));
    EXPECT_FALSE(plain.contains("#0000ff"));
    EXPECT_TRUE(plain.contains("fill:#ffffff")) << "the drawing's own style comes back";
    EXPECT_FALSE(d3->IsOn()) << "no entry reads as off";
}

} // namespace
