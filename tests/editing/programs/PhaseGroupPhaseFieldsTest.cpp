// The phase fields of the phase-group editor without a window: which program field each text and
// start-sequence box edits, option bits, period times, the phase tabs' texts and the conditions'
// target cells.
#include "editing/programs/PhaseGroupPhaseFields.h"

#include <gtest/gtest.h>

#include <string>

using namespace PhaseGroupEditing;

namespace {

TEST(PhaseFields, TextsEditTheirOwnFieldInTheOrderShown)
{
    TFazyFaza phase;
    phase.PrzedWyborem = "przed";
    phase.WarPodtrzymania = "podtrzymanie";
    phase.PoWyborze = "po";
    const char *const expected[][2] = {{"Przed wybraniem fazy:", "przed"},
                                       {"Warunek podtrzymania fazy:", "podtrzymanie"},
                                       {"Po wybraniu fazy:", "po"}};
    for (size_t i = 0; i < PhaseTexts().size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(PhaseTexts()[i].Label.toStdString(), expected[i][0]);
        EXPECT_EQ((phase.*PhaseTexts()[i].Field).toStdString(), expected[i][1]);
    }
    phase.*PhaseTexts()[1].Field = "nowy";
    EXPECT_EQ(phase.WarPodtrzymania, "nowy");
    EXPECT_EQ(phase.PrzedWyborem, "przed");
}

TEST(PhaseFields, StartTimesEditRedAmberAndFlashingAmber)
{
    TProgramWE entry;
    entry.SR = 1;
    entry.SY = 2;
    entry.SYB = 3;
    const char *const labels[] = {"Czerwone [s]:", "Żółte [s]:", "Żółte migające [s]:"};
    for (size_t i = 0; i < StartTimes().size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(StartTimes()[i].Label.toStdString(), labels[i]);
        EXPECT_EQ(entry.*StartTimes()[i].Field, quint8(i + 1));
    }
}

struct TOptionCase
{
    const char *label;
    quint32 before;
    quint32 mask;
    bool on;
    quint32 after;
};

class PhaseOption : public testing::TestWithParam<TOptionCase>
{
};

TEST_P(PhaseOption, ChangesItsBitsOnly)
{
    TFazyFaza phase;
    phase.Opcje = GetParam().before;
    SetPhaseOption(phase, GetParam().mask, GetParam().on);
    EXPECT_EQ(phase.Opcje, GetParam().after);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PhaseOption,
    testing::Values(TOptionCase{"set", 0x01, 0x80, true, 0x81},
                    TOptionCase{"set again", 0x80, 0x80, true, 0x80},
                    TOptionCase{"clear", 0x81, 0x80, false, 0x01},
                    TOptionCase{"clear what is clear", 0x01, 0x40, false, 0x01},
                    TOptionCase{"high bits kept", 0xFF000000u, 0x08, true, 0xFF000008u}),
    [](const auto &info) {
        std::string name = info.param.label;
        for (char &c : name)
            if (c == ' ')
                c = '_';
        return name;
    });

TEST(PhaseFields, PeriodsAreTheMinimumThenOneToFive)
{
    EXPECT_EQ(PeriodHeaders(), (QStringList{"MIN", "1", "2", "3", "4", "5"}));
    EXPECT_EQ(PeriodHeaders().size(), MaxOkresyFG);
}

TEST(PhaseFields, PeriodColumnsStoreFromTheMinimumOn)
{
    TFazyFaza phase;
    EXPECT_TRUE(SetPeriod(phase, 0, 7));
    EXPECT_EQ(phase.Okresy[1], 7);
    EXPECT_TRUE(SetPeriod(phase, 5, 255));
    EXPECT_EQ(phase.Okresy[6], 255);
    // The same value again is no change.
    EXPECT_FALSE(SetPeriod(phase, 0, 7));
    EXPECT_EQ(phase.Okresy[2], 0);
}

TEST(PhaseFields, TabsShowTheNumberAndTheDescription)
{
    TProgramFazowoGrupowy program;
    program.IleFaz = 2;
    program.Fazy[2].Opis = TextToAnsi(QStringLiteral("Tramwaj ł"));
    EXPECT_EQ(PhaseTabText(program, 1), QStringLiteral("[1]"));
    EXPECT_EQ(PhaseTabText(program, 2), QStringLiteral("[2] Tramwaj ł"));
}

struct TTargetCase
{
    const char *label;
    int stored;
    int phases;
    const char *shown;
};

class ConditionTargetCell : public testing::TestWithParam<TTargetCase>
{
};

TEST_P(ConditionTargetCell, ShowsOnlyPhasesOfTheProgram)
{
    TWybory choices;
    choices[2].Faza = quint8(GetParam().stored);
    EXPECT_EQ(ConditionTargetText(choices, 2, GetParam().phases).toStdString(), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, ConditionTargetCell,
                         testing::Values(TTargetCase{"none", 0, 4, ""},
                                         TTargetCase{"first", 1, 4, "1"},
                                         TTargetCase{"last", 4, 4, "4"},
                                         TTargetCase{"beyond", 5, 4, ""}),
                         [](const auto &info) { return std::string(info.param.label); });

TEST(PhaseFields, TargetCellTextChoosesThePhase)
{
    EXPECT_EQ(ConditionTarget(QStringLiteral("3")), 3);
    EXPECT_EQ(ConditionTarget(QString()), 0);
}

} // namespace
