/*
 * Checks the PhaseChoices helpers on the 1-based choice table TWybory: renumbering after a phase
 * is removed, removing a single row, counting rows up to the first empty condition, and how many
 * rows the editor offers. Make writes entries from row 1 in order, and Dump reads back every row
 * that has a target or a condition. A row left behind after a shift therefore shows up in the
 * comparison.
 */
#include "editing/programs/PhaseChoices.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using Entries = std::vector<std::pair<int, std::string>>;

TWybory Make(const Entries &entries)
{
    TWybory choices;
    int row = 1;
    for (const auto &[phase, condition] : entries) {
        choices[row].Faza = quint8(phase);
        choices[row].Warunek = QByteArray::fromStdString(condition);
        ++row;
    }
    return choices;
}

Entries Dump(const TWybory &choices)
{
    Entries out;
    for (int i = 1; i <= MaxWybor; ++i)
        if (choices[i].Faza != 0 || !choices[i].Warunek.isEmpty())
            out.emplace_back(choices[i].Faza, choices[i].Warunek.toStdString());
    return out;
}

struct RemovalCase
{
    const char *name;
    Entries before;
    int removedPhase;
    Entries after;
};

class PhaseRemoval : public testing::TestWithParam<RemovalCase>
{
};

TEST_P(PhaseRemoval, ChoicesFollowTheirPhases)
{
    const RemovalCase &c = GetParam();
    TWybory choices = Make(c.before);
    PhaseChoices::FollowPhaseRemoval(choices, c.removedPhase);
    EXPECT_EQ(Dump(choices), c.after) << c.name;
}

// Targets above the removed phase drop by one, choices to the removed phase are deleted with later
// rows moving up, and target 0 is never renumbered. For example, removing phase 1 turns targets 0
// and 5 into 0 and 4.
INSTANTIATE_TEST_SUITE_P(
    Table, PhaseRemoval,
    testing::Values(
        RemovalCase{"later targets move down",
                    {{1, "a"}, {3, "b"}, {4, "c"}},
                    2,
                    {{1, "a"}, {2, "b"}, {3, "c"}}},
        RemovalCase{"a choice of the removed phase goes, the next moves up",
                    {{2, "a"}, {3, "b"}, {1, "c"}},
                    2,
                    {{2, "b"}, {1, "c"}}},
        RemovalCase{"two neighbouring choices of the removed phase",
                    {{2, "a"}, {2, "b"}, {4, "c"}},
                    2,
                    {{3, "c"}}},
        RemovalCase{"earlier targets stay", {{1, "a"}, {2, "b"}}, 3, {{1, "a"}, {2, "b"}}},
        RemovalCase{"no target (0) stays", {{0, "a"}, {5, "b"}}, 1, {{0, "a"}, {4, "b"}}}),
    [](const auto &info) { return "case" + std::to_string(info.index); });

TEST(PhaseChoices, RemovingAMiddleConditionKeepsTheLaterOnes)
{
    TWybory choices = Make({{1, "a"}, {2, "b"}, {3, "c"}});
    PhaseChoices::Remove(choices, 2);
    EXPECT_EQ(Dump(choices), (Entries{{1, "a"}, {3, "c"}}));
    EXPECT_EQ(PhaseChoices::Count(choices), 2);
}

TEST(PhaseChoices, RemovingTheLastPlaceClearsIt)
{
    TWybory choices;
    for (int i = 1; i <= MaxWybor; ++i) {
        choices[i].Faza = 1;
        choices[i].Warunek = "x";
    }
    // The last row has no later row to move up, so removing it simply clears it.
    PhaseChoices::Remove(choices, MaxWybor);
    EXPECT_EQ(PhaseChoices::Count(choices), MaxWybor - 1);
    PhaseChoices::Remove(choices, 0);  // outside the table: nothing happens
    PhaseChoices::Remove(choices, 33); // ditto
    EXPECT_EQ(PhaseChoices::Count(choices), MaxWybor - 1);
}

TEST(PhaseChoices, CountStopsAtTheFirstEmptyCondition)
{
    EXPECT_EQ(PhaseChoices::Count(Make({})), 0);
    // The row after the empty condition is not counted, even though its target and condition are
    // set.
    EXPECT_EQ(PhaseChoices::Count(Make({{1, "a"}, {2, ""}, {3, "c"}})), 1);
}

TEST(PhaseChoices, EditableRowsNeverPassThePhaseCount)
{
    struct Row
    {
        Entries entries;
        int phases;
        int rows;
    };
    // Every case fits min(Count + 1, phases): one empty row is offered while there is room, and
    // stored rows beyond the phase count are not. For example, 5 entries with 2 phases give 2.
    const Row rows[] = {
        {{}, 0, 0},
        {{}, 4, 1},
        {{{1, "a"}}, 4, 2},
        {{{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}}, 4, 4}, // surplus not offered
        {{{1, "a"}, {2, "b"}, {3, "c"}, {4, "d"}, {1, "e"}}, 2, 2},
        {{}, 40, 1},
    };
    for (const Row &r : rows)
        EXPECT_EQ(PhaseChoices::EditableRows(Make(r.entries), r.phases), r.rows)
            << r.phases << " phases, " << r.entries.size() << " entries";
}

} // namespace
