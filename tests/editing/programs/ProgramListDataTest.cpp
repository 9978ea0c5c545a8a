// The program list's working copy without a window: names of new and cloned programs, the name
// check, removal and moves with everything that refers to a program by position, the schedule's
// rules, the limits and what Store writes or refuses.
#include "editing/programs/ProgramListData.h"

#include "editing/EditingFixture.h"
#include "model/AnsiText.h"
#include "model/Error.h"
#include "model/Programs.h"
#include "model/Tables.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The fixture's list: PR0 PZM, PR1 PWE, PR2 Poranny, PR3 Dzienny, PR4 Trendy.
class ProgramList : public testing::Test
{
protected:
    void SetUp() override { BuildEditingFixture(); }

    // Load reads the globals at the moment of the call, so each test changes Programy, rc, Terminy
    // or Detektory first and only then calls Loaded.
    TProgramListData Loaded()
    {
        TProgramListData data;
        data.Load();
        return data;
    }

    // Appends group programs named Dod0, Dod1, … and sets rc.IloscProg to the new total. With the
    // fixture's five programs, AddPrograms(2) gives seven, so the new ones are PR5 and PR6.
    static void AddPrograms(int count)
    {
        for (int i = 0; i < count; ++i) {
            auto p = std::make_shared<TProgramGrupowy>();
            p->Nazwa = "Dod" + QByteArray::number(i);
            Programy.Add(p);
        }
        rc.IloscProg = quint8(Programy.Ilosc());
    }

    // A schedule of rows, each running one program on every day, at the given minutes.
    static void SetSchedule(const std::vector<std::pair<int, int>> &rows)
    {
        // The row count is written as well as the rows. Terminy is indexed from 1 by day and by
        // row, so row r lands in Terminy[d][r + 1]. Minutes are stored as a fraction of a day: 360
        // becomes 0.25.
        rc.IloscTerminow = quint8(rows.size());
        for (size_t r = 0; r < rows.size(); ++r) {
            for (int d = 1; d <= MaxDni; ++d)
                Terminy[d][int(r) + 1] = {rows[r].first / 1440.0, quint8(rows[r].second)};
        }
    }

    // Reads the stored bytes back through AnsiToText so they compare with QString literals.
    static QString Name(int p) { return AnsiToText(Programy.GetProg(p)->Nazwa); }
};

int Minutes(double time)
{
    // Rounds rather than truncates, so a stored 0.25 gives exactly 360 even when the product lands
    // just below it.
    return qRound(time * 1440);
}

// Gives an empty string when Store succeeds, so a refusal can be compared as whole message text.
QString StoreError(TProgramListData &data)
{
    try {
        data.Store();
    } catch (const TError &e) {
        return e.message();
    }
    return QString();
}

struct TNewNameCase
{
    const char *label;
    std::vector<const char *> lastNames; // the list's last programs, the very last at the end
    const char *groupName;               // a group of the project, or nullptr
    const char *expected;
};

class NewProgramName : public ProgramList, public testing::WithParamInterface<TNewNameCase>
{
};

TEST_P(NewProgramName, IsDerivedFromTheLastAndFree)
{
    const TNewNameCase &c = GetParam();
    // Overwrites the names of the list's last programs. With five programs and two names, first is
    // 3: PR3 and PR4 are renamed, and PR4 is the one the new name is derived from.
    const int first = Programy.Ilosc() - int(c.lastNames.size());
    for (size_t i = 0; i < c.lastNames.size(); ++i)
        Programy.GetProg(first + int(i))->Nazwa = c.lastNames[i];
    // Gives a group a name, so a candidate taken by an object other than a program must be
    // skipped.
    if (c.groupName)
        Grupy[2].Nazwa = c.groupName;
    TProgramListData data = Loaded();
    EXPECT_EQ(data.NewProgramName(), QString::fromUtf8(c.expected));
    // Adding must use the same name that NewProgramName offered, on the row appended at the end.
    data.AddProgram(0);
    EXPECT_EQ(data.Row(data.ProgramCount() - 1).Nazwa, QString::fromUtf8(c.expected));
}

// Trace "NameInUseIsSkipped": the last name Pr7 gives Pr8, which PR3 already holds, so Pr9. In
// "Pr1TakenGivesPr2" the last name "9" is all digits, so counting starts at Pr1; PR3 holds that,
// so the result is Pr2.
const TNewNameCase NewNameCases[] = {
    {"TrailingNumberRaised", {"Pr12"}, nullptr, "Pr13"},
    {"NoNumberGetsOne", {"PrWE"}, nullptr, "PrWE1"},
    {"LeadingZeroCarries", {"Noc09"}, nullptr, "Noc10"},
    {"NameInUseIsSkipped", {"Pr8", "Pr7"}, nullptr, "Pr9"},
    {"ProgramsCompareIgnoringCase", {"pr8", "Pr7"}, nullptr, "Pr9"},
    {"OtherObjectsNameIsSkipped", {"Pr7"}, "Pr8", "Pr9"},
    {"EmptyNameStartsAtPr1", {""}, nullptr, "Pr1"},
    {"AllDigitsStartsAtPr1", {"123"}, nullptr, "Pr1"},
    {"SpaceInNameStartsAtPr1", {"Noc x"}, nullptr, "Pr1"},
    {"Pr1TakenGivesPr2", {"Pr1", "9"}, nullptr, "Pr2"},
};

INSTANTIATE_TEST_SUITE_P(Cases, NewProgramName, testing::ValuesIn(NewNameCases),
                         [](const auto &info) { return std::string(info.param.label); });

TEST_F(ProgramList, CloneIsAnIdentifierMadeUnique)
{
    TProgramListData data = Loaded();
    // Cloning PR2 (Poranny) appends the copy at PR5. The copy has its own program object, checked
    // by comparing pointers.
    data.CloneProgram(2);
    EXPECT_EQ(data.Row(5).Nazwa, QStringLiteral("Kopia_Poranny"));
    EXPECT_EQ(data.TypeText(5), QStringLiteral("Grupowy"));
    EXPECT_NE(data.Row(5).Program.get(), data.Row(2).Program.get());
    // The prefixed name is now taken, so a numeric suffix makes the second copy unique.
    data.CloneProgram(2);
    EXPECT_EQ(data.Row(6).Nazwa, QStringLiteral("Kopia_Poranny_2"));
    // The flashing-yellow and entry programs are not copied.
    for (int p : {0, 1}) {
        EXPECT_FALSE(data.CanClone(p));
        EXPECT_THROW(data.CloneProgram(p), TError);
    }
    // Two clones of five programs give seven. Validate accepts them, so the generated names pass
    // the name check.
    EXPECT_EQ(data.ProgramCount(), 7);
    EXPECT_TRUE(data.Validate().isEmpty());
}

TEST_F(ProgramList, NewKindsAndUnknownKind)
{
    TProgramListData data = Loaded();
    // Kinds 0, 1 and 2 append a group, a phase-group and a trends program, in that order, at PR5
    // to PR7.
    data.AddProgram(0);
    data.AddProgram(1);
    data.AddProgram(2);
    EXPECT_TRUE(IsGrupowy(data.Row(5).Program.get()));
    EXPECT_TRUE(IsFazowoGrupowy(data.Row(6).Program.get()));
    EXPECT_TRUE(IsTrends(data.Row(7).Program.get()));
    try {
        data.AddProgram(3);
        FAIL() << "kind 3 accepted";
    } catch (const TError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Nieprawidłowy typ programu"));
    }
    // The refused kind 3 appended nothing, so the count stays at eight.
    EXPECT_EQ(data.ProgramCount(), 8);
}

struct TNameCase
{
    const char *label;
    int row;
    const char *name;
    const char *error; // empty when accepted
};

class NameCheck : public ProgramList, public testing::WithParamInterface<TNameCase>
{
};

TEST_P(NameCheck, RefusesWithTheMessage)
{
    // PR3 takes the name Faza_2, so cases can clash with another program or re-enter a row's own
    // name.
    Programy.GetProg(3)->Nazwa = "Faza_2";
    const TNameCase &c = GetParam();
    const TProgramListData data = Loaded();
    EXPECT_EQ(data.NameError(c.row, QString::fromUtf8(c.name)), QString::fromUtf8(c.error));
}

// A row may keep its own name in any letter case, but a case-only match with another program is
// refused. The message repeats the text as entered, not as stored.
const TNameCase NameCases[] = {
    {"Identifier", 2, "Faza_3", ""},
    {"OwnNameKept", 3, "Faza_2", ""},
    {"OwnNameOtherCase", 3, "FAZA_2", ""},
    {"DigitFirst", 2, "2faza", "Podana nazwa jest niepoprawna."},
    {"Space", 2, "Faza 2", "Podana nazwa jest niepoprawna."},
    {"Empty", 2, "", "Podana nazwa jest niepoprawna."},
    {"PolishLetter", 2, "Źródło", "Podana nazwa jest niepoprawna."},
    {"Reserved", 2, "int", "Podana nazwa jest niepoprawna."},
    {"OtherProgramIgnoringCase", 2, "faza_2", "Wpisana nazwa już istnieje (faza_2)."},
    {"GroupsName", 2, "Grupa1", "Wpisana nazwa już istnieje (Grupa1)."},
    {"VariablesName", 2, "licznik", "Wpisana nazwa już istnieje (licznik)."},
};

INSTANTIATE_TEST_SUITE_P(Cases, NameCheck, testing::ValuesIn(NameCases),
                         [](const auto &info) { return std::string(info.param.label); });

struct TRemovalCase
{
    const char *label;
    std::vector<std::pair<int, int>> schedule; // minutes, program
    int removed;
    std::vector<std::pair<int, int>> expected; // the same rows after the removal
};

class Removal : public ProgramList, public testing::WithParamInterface<TRemovalCase>
{
};

TEST_P(Removal, ScheduleFollows)
{
    const TRemovalCase &c = GetParam();
    // Seven programs, so that programs after the removed one can be shown moving down by one.
    AddPrograms(2); // PR5, PR6
    SetSchedule(c.schedule);
    TProgramListData data = Loaded();
    ASSERT_TRUE(data.RemoveProgram(c.removed));
    EXPECT_EQ(data.ProgramCount(), 6);
    ASSERT_EQ(data.ScheduleRowCount(), int(c.expected.size()));
    for (int r = 0; r < data.ScheduleRowCount(); ++r) {
        // Every day's item in a row is checked against the same expected minutes and program,
        // since SetSchedule fills all days alike.
        for (const TScheduleItemViewModel &item : data.Schedule(r).fItems) {
            EXPECT_EQ(Minutes(item.fTime), c.expected[size_t(r)].first) << "row " << r;
            EXPECT_EQ(item.fProg, c.expected[size_t(r)].second) << "row " << r;
        }
    }
    // Six programs remain, so the last one offered is PR5.
    EXPECT_EQ(data.AvailablePrograms().last(), QStringLiteral("PR5"));
}

// Trace "TwoOfThreeRowsGo": the rows running PR2 are dropped, and the row at 360 moves to first
// place. The first row starts at midnight, and its PR3 shifts down to PR2, giving {0, 2}. When
// every row runs the removed program, one row is kept with PR0 at midnight.
const TRemovalCase RemovalCases[] = {
    {"TwoOfThreeRowsGo", {{0, 2}, {360, 3}, {600, 2}}, 2, {{0, 2}}},
    {"OnlyRowTurnsToPR0", {{0, 3}}, 3, {{0, 0}}},
    {"EveryRowLeavesTheFirst", {{0, 3}, {300, 3}}, 3, {{0, 0}}},
    {"LaterProgramsMoveDown", {{0, 5}, {360, 2}}, 3, {{0, 4}, {360, 2}}},
    {"FirstRowGoneNextStartsAtMidnight", {{0, 4}, {360, 2}, {600, 3}}, 4, {{0, 2}, {600, 3}}},
    {"UnusedLeavesTheSchedule", {{0, 2}, {360, 6}}, 4, {{0, 2}, {360, 5}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, Removal, testing::ValuesIn(RemovalCases),
                         [](const auto &info) { return std::string(info.param.label); });

TEST_F(ProgramList, FlashingYellowAndEntryStay)
{
    // Each day's first row runs the entry program, so a refused removal or move can be shown to
    // leave it alone.
    SetSchedule({{0, 1}});
    TProgramListData data = Loaded();
    EXPECT_FALSE(data.RemoveProgram(0));
    EXPECT_FALSE(data.RemoveProgram(1));
    // Neither fixed row may be moved, nor may another program be moved onto position 0.
    EXPECT_FALSE(data.MoveProgram(0, 2));
    EXPECT_FALSE(data.MoveProgram(3, 0));
    EXPECT_EQ(data.ProgramCount(), 5);
    EXPECT_EQ(data.Schedule(0).fItems[0].fProg, 1);
}

// Detector D1 with distinct times in every program, and three more detectors whose failure
// reactions name programs: 3 is PZM, 4 Poranny, 5 Dzienny, 6 Trendy (the entry program is not
// offered).
class PositionKeyed : public ProgramList
{
protected:
    void SetUp() override
    {
        ProgramList::SetUp();
        rc.IloscDet = 5;
        for (int d = 2; d <= 5; ++d)
            Detektory[d].Nazwa = "D" + QByteArray::number(d);
        Detektory[1].Awaria = 2;
        Detektory[2].Awaria = 4;
        Detektory[3].Awaria = 5;
        Detektory[4].Awaria = 6;
        Detektory[5].Awaria = 3;
        // DetektoryCzasy is indexed from 1 by program, so PR0's D1 time is 10 and PR4's is 50.
        // After a move or removal, each time still shows which program it came from.
        for (int p = 1; p <= 5; ++p)
            DetektoryCzasy[p][1].TO1 = quint8(10 * p);
        rc.NumerProgAw = 3;   // Dzienny
        rc.NumerProgSOTU = 4; // Trendy
    }

    static std::vector<int> TimesOfD1()
    {
        std::vector<int> t;
        // Reads only up to rc.IloscProg, so slots past a shortened list do not appear here.
        for (int p = 1; p <= rc.IloscProg; ++p)
            t.push_back(DetektoryCzasy[p][1].TO1);
        return t;
    }
    static std::vector<int> Faults()
    {
        std::vector<int> f;
        for (int d = 1; d <= 5; ++d)
            f.push_back(Detektory[d].Awaria);
        return f;
    }
};

TEST_F(PositionKeyed, RemovalTakesItsOwnAndMovesTheRest)
{
    TProgramListData data = Loaded();
    ASSERT_TRUE(data.RemoveProgram(3)); // Dzienny: the failure program
    ASSERT_TRUE(data.RemoveProgram(2)); // Poranny
    // The Idx values are one more than the program's position, and 0 means none. The failure
    // program was removed, so 0. Trendy at PR2 gives 3, and Store writes 2, with 255 for none.
    EXPECT_EQ(data.FailProgramIdx(), 0);
    EXPECT_EQ(data.SOTUProgramIdx(), 3); // Trendy is PR2 now
    data.Store();
    EXPECT_EQ(rc.IloscProg, 3);
    EXPECT_EQ(Name(2), QStringLiteral("Trendy"));
    EXPECT_EQ(rc.NumerProgAw, 255);
    EXPECT_EQ(rc.NumerProgSOTU, 2);
    // The times follow their programs: PZM 10, PWE 20, Trendy 50.
    EXPECT_EQ(TimesOfD1(), (std::vector<int>{10, 20, 50}));
    EXPECT_EQ(DetektoryCzasy[4][1].TO1, 0); // past the list: cleared
    // Removed programs' detectors fall back to "wzb"; Trendy is the third offered program now.
    EXPECT_EQ(Faults(), (std::vector<int>{2, 1, 1, 4, 3}));
}

TEST_F(PositionKeyed, MovedMarksTimesAndFaultsFollow)
{
    TProgramListData data = Loaded();
    // After the first move the order is PZM, PWE, Trendy, Poranny, Dzienny. The second move gives
    // PZM, Trendy, Poranny, Dzienny, PWE.
    ASSERT_TRUE(data.MoveProgram(4, 2)); // Trendy before Poranny
    ASSERT_TRUE(data.MoveProgram(1, 4)); // the entry program last
    // Moves change only the order, so the offered positions stay PR0 to PR4.
    EXPECT_EQ(data.AvailablePrograms(), (QStringList{"PR0", "PR1", "PR2", "PR3", "PR4"}));
    data.Store();
    QStringList names;
    for (int p = 0; p < Programy.Ilosc(); ++p)
        names << Name(p);
    EXPECT_EQ(names, (QStringList{"PZM", "Trendy", "Poranny", "Dzienny", "PWE"}));
    // The entry, failure and SOTU marks follow their programs: PWE to 4, Dzienny stays at 3,
    // Trendy goes to 1.
    EXPECT_EQ(rc.NrPWE, 4);
    EXPECT_EQ(rc.NumerProgAw, 3);
    EXPECT_EQ(rc.NumerProgSOTU, 1);
    EXPECT_EQ(TimesOfD1(), (std::vector<int>{10, 50, 30, 40, 20}));
    // Offered now: PZM 3, Trendy 4, Poranny 5, Dzienny 6.
    EXPECT_EQ(Faults(), (std::vector<int>{2, 5, 6, 4, 3}));
}

TEST_F(PositionKeyed, NewProgramsStartEmptyClonesCarryTimes)
{
    TProgramListData data = Loaded();
    // The added program sits at PR5 with D1 time 0. The clone of Dzienny sits at PR6 and carries
    // Dzienny's 40.
    data.AddProgram(1);
    data.CloneProgram(3);
    EXPECT_EQ(data.Row(6).Fail, false); // the copy of the failure program is not one
    data.Store();
    EXPECT_EQ(TimesOfD1(), (std::vector<int>{10, 20, 30, 40, 50, 0, 40}));
    EXPECT_EQ(rc.NumerProgAw, 3);
    // The new programs come after all the offered ones, so the existing detector reactions keep
    // their values.
    EXPECT_EQ(Faults(), (std::vector<int>{2, 4, 5, 6, 3}));
}

TEST_F(PositionKeyed, MarksMoveButStayOffTheFixedRows)
{
    TProgramListData data = Loaded();
    // A refused or unchanged mark returns false. PZM may be the failure program, but neither fixed
    // row may be the SOTU program.
    EXPECT_FALSE(data.SetFail(1)); // entry program
    EXPECT_FALSE(data.SetSOTU(0)); // flashing yellow
    EXPECT_FALSE(data.SetSOTU(1));
    EXPECT_TRUE(data.SetFail(0));
    EXPECT_TRUE(data.SetSOTU(2));
    EXPECT_FALSE(data.SetSOTU(2)); // already there: no change
    EXPECT_EQ(data.FailProgramIdx(), 1);
    EXPECT_EQ(data.SOTUProgramIdx(), 3);
    data.Store();
    EXPECT_EQ(rc.NumerProgAw, 0);
    EXPECT_EQ(rc.NumerProgSOTU, 2);
}

TEST_F(ProgramList, ScheduleRules)
{
    // Two rows: PR2 from midnight and PR3 from 06:00. Day arguments here count from 0, while
    // Terminy counts from 1.
    SetSchedule({{0, 2}, {360, 3}});
    TProgramListData data = Loaded();
    // The first row's times are the start of the day.
    EXPECT_FALSE(data.SetScheduleTime(0, 1, 0.5));
    EXPECT_TRUE(data.SetScheduleTime(1, 1, 0.5));
    // A program of the last row goes on after midnight: Sunday's becomes Monday's first.
    EXPECT_TRUE(data.SetScheduleProgram(1, 6, 4));
    EXPECT_EQ(data.Schedule(0).fItems[0].fProg, 4);
    EXPECT_TRUE(data.SetScheduleProgram(1, 2, 3));
    EXPECT_EQ(data.Schedule(0).fItems[3].fProg, 3);
    EXPECT_TRUE(data.SetScheduleProgram(0, 2, 4)); // not the last row: nothing else
    EXPECT_EQ(data.Schedule(0).fItems[3].fProg, 3);
    // A day copied onto another in every row.
    EXPECT_TRUE(data.CopyDay(1, 5));
    EXPECT_EQ(Minutes(data.Schedule(1).fItems[5].fTime), 720);
    EXPECT_EQ(data.Schedule(0).fItems[5].fProg, 2);
    // Copying a day onto itself is refused.
    EXPECT_FALSE(data.CopyDay(2, 2));
    // Removing a row keeps at least one; removing the first restarts the day at midnight.
    EXPECT_TRUE(data.RemoveScheduleRow(0));
    EXPECT_EQ(data.ScheduleRowCount(), 1);
    EXPECT_EQ(Minutes(data.Schedule(0).fItems[1].fTime), 0);
    EXPECT_EQ(data.Schedule(0).fItems[1].fProg, 3);
    EXPECT_FALSE(data.RemoveScheduleRow(0));
    // The appended row starts at midnight with PR0.
    data.AddScheduleRow();
    EXPECT_EQ(data.Schedule(1).fItems[4].fProg, 0);
    EXPECT_EQ(Minutes(data.Schedule(1).fItems[4].fTime), 0);
}

struct TTimeCase
{
    const char *text;
    int minutes; // -1 refused
};

class TimeText : public testing::TestWithParam<TTimeCase>
{
};

TEST_P(TimeText, Parses)
{
    const std::optional<double> t =
        TProgramListData::ParseTime(QString::fromLatin1(GetParam().text));
    EXPECT_EQ(t ? Minutes(*t) : -1, GetParam().minutes);
    if (t) {
        // Text made by TimeText must parse back to the same value.
        EXPECT_EQ(TProgramListData::ParseTime(TProgramListData::TimeText(*t)), t);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, TimeText,
                         testing::Values(TTimeCase{"06:00", 360}, TTimeCase{"23:59", 1439},
                                         TTimeCase{"00:00", 0}, TTimeCase{"7:05", 425},
                                         TTimeCase{"24:00", -1}, TTimeCase{"12:60", -1},
                                         TTimeCase{"  :  ", -1}, TTimeCase{"12:3", -1},
                                         TTimeCase{"ab:cd", -1}, TTimeCase{"", -1}));

TEST_F(ProgramList, UnorderedScheduleNamesTheDay)
{
    // Tuesday runs 06:00 and then 05:30; the other days repeat 06:00, which is allowed.
    SetSchedule({{0, 2}, {360, 2}, {360, 2}});
    // Day 2's third row is moved to 05:30, before its second row's 06:00. Equal times on the other
    // days pass.
    Terminy[2][3].czas = 330 / 1440.0;
    TProgramListData data = Loaded();
    // The rename shows that a refused Store writes nothing: PR2 keeps its stored name, and
    // GetZmiana stays false.
    data.Row(2).Nazwa = QStringLiteral("Inna");
    EXPECT_EQ(StoreError(data),
              QStringLiteral("Nie można zapisać zmian z powodu następujących błędów:\n"
                             "Niechronologiczne ułożenie zmian programu (dzień: 2)"));
    EXPECT_FALSE(GetZmiana());
    EXPECT_EQ(Name(2), QStringLiteral("Poranny"));
}

TEST_F(ProgramList, StoreWritesEverything)
{
    SetSchedule({{0, 2}, {360, 3}});
    TProgramListData data = Loaded();
    data.Row(2).Nazwa = QStringLiteral("Nowa");
    data.Row(2).Cykl = 90;
    data.Row(2).Offset = 12;
    data.Row(2).Koordynacja = 3;
    data.Row(2).Numer = 7;
    data.AddScheduleRow();
    // Every day of the new third row gets 0.75, which is 1080 minutes. The day-0 program then goes
    // to PR4.
    for (int d = 0; d < MaxDni; ++d)
        data.SetScheduleTime(2, d, 0.75);
    data.SetScheduleProgram(2, 0, 4);
    data.Function = QStringLiteral("// żółte");
    data.Row(0).Fail = false; // no failure program
    data.Store();
    EXPECT_TRUE(GetZmiana());
    const TProgram *p = Programy.GetProg(2);
    EXPECT_EQ(p->Nazwa, QByteArray("Nowa"));
    EXPECT_EQ(p->Cykl, 90);
    EXPECT_EQ(p->Offset, 12);
    EXPECT_EQ(p->Koordynacja, 3);
    EXPECT_EQ(p->Numer, 7);
    // Stored with indices from 1: day 1, row 3 holds 1080 minutes and PR4.
    EXPECT_EQ(rc.IloscTerminow, 3);
    EXPECT_EQ(Minutes(Terminy[1][3].czas), 1080);
    EXPECT_EQ(Terminy[1][3].progr, 4);
    EXPECT_EQ(Terminy[2][1].progr, 4); // the last row's Monday carried to Tuesday's first
    EXPECT_EQ(FSetProgram, TextToAnsi(QStringLiteral("// żółte")));
    // Clearing the mark on row 0 leaves no failure program, which is stored as 255.
    EXPECT_EQ(rc.NumerProgAw, 255); // no failure program marked
    EXPECT_EQ(rc.NumerProgSOTU, 255);
    EXPECT_EQ(rc.NrPWE, 1);
}

TEST_F(ProgramList, NamelessProgramIsStoredAsItCame)
{
    // Two programs without names: an empty name counts neither as invalid nor as a duplicate of
    // another empty one. Store keeps both empty rather than inventing names.
    Programy.GetProg(4)->Nazwa.clear();
    auto second = std::make_shared<TProgramTrends>();
    Programy.Add(second);
    rc.IloscProg = 6;
    TProgramListData data = Loaded();
    EXPECT_TRUE(data.Validate().isEmpty());
    data.Store();
    EXPECT_TRUE(Programy.GetProg(4)->Nazwa.isEmpty());
    EXPECT_TRUE(Programy.GetProg(5)->Nazwa.isEmpty());
}

TEST_F(ProgramList, ValuesNoControlShowsAreKept)
{
    // Values left unedited are written back exactly as loaded.
    Programy.GetProg(2)->Cykl = 255;
    Programy.GetProg(3)->Koordynacja = 4;
    TProgramListData data = Loaded();
    data.Store();
    EXPECT_EQ(Programy.GetProg(2)->Cykl, 255);
    EXPECT_EQ(Programy.GetProg(3)->Koordynacja, 4);
}

struct TRefusalCase
{
    const char *label;
    int wednesdayProgram; // of the second schedule row, as a file may hold it
    void (*change)(TProgramListData &);
    const char *message;
};

class Refusal : public ProgramList, public testing::WithParamInterface<TRefusalCase>
{
};

TEST_P(Refusal, NothingIsWritten)
{
    SetSchedule({{0, 2}, {360, 3}});
    // Terminy[3][2] is day 3, row 2. Each case puts its own program number there.
    Terminy[3][2].progr = quint8(GetParam().wednesdayProgram);
    TProgramListData data = Loaded();
    GetParam().change(data);
    EXPECT_EQ(StoreError(data),
              QStringLiteral("Nie można zapisać zmian z powodu następujących błędów:\n") +
                  QString::fromUtf8(GetParam().message));
    // After a refusal, the program count, the names and the change flag are all as loaded.
    EXPECT_EQ(rc.IloscProg, 5);
    EXPECT_EQ(Programy.Ilosc(), 5);
    EXPECT_EQ(Name(4), QStringLiteral("Trendy"));
    EXPECT_FALSE(GetZmiana());
}

// In "CloneOfInvalidName" the clone of "a b" is appended at PR5 as "Kopia_a b". Removing PR4 then
// moves it to PR4, so the prefix does not make a bad name valid. With a case-only clash, both rows
// are reported, each with its own name.
const TRefusalCase RefusalCases[] = {
    {"MissingProgram", 40, [](TProgramListData &) {},
     "Harmonogram (dzień: 3, wiersz: 2) wskazuje nieistniejący program PR40"},
    {"InvalidName", 3, [](TProgramListData &d) { d.Row(4).Nazwa = QStringLiteral("Kopia Pr7"); },
     "PR4 \"Kopia Pr7\": Podana nazwa jest niepoprawna."},
    {"CloneOfInvalidName", 3,
     [](TProgramListData &d) {
         d.Row(4).Nazwa = QStringLiteral("a b");
         d.CloneProgram(4);
         d.RemoveProgram(4);
     },
     "PR4 \"Kopia_a b\": Podana nazwa jest niepoprawna."},
    {"SameNameOtherCase", 3,
     [](TProgramListData &d) { d.Row(4).Nazwa = QStringLiteral("poranny"); },
     "PR2 \"Poranny\": Wpisana nazwa już istnieje (Poranny).\n"
     "PR4 \"poranny\": Wpisana nazwa już istnieje (poranny)."},
};

INSTANTIATE_TEST_SUITE_P(Cases, Refusal, testing::ValuesIn(RefusalCases),
                         [](const auto &info) { return std::string(info.param.label); });

TEST_F(ProgramList, LimitsRefuseAndChangeNothing)
{
    // Fifteen are added to the fixture's five, filling the list to the limit. The schedule is
    // filled to its row limit too.
    AddPrograms(TProgramListData::MaxPrograms - 5);
    SetSchedule(std::vector<std::pair<int, int>>(TProgramListData::MaxScheduleRows, {0, 2}));
    TProgramListData data = Loaded();
    const QString full = QStringLiteral("Maksymalna ilość programów to 20");
    // The unary plus turns both lambdas into plain function pointers, so they fit in one
    // initializer list.
    for (auto add : {+[](TProgramListData &d) { d.AddProgram(0); },
                     +[](TProgramListData &d) { d.CloneProgram(2); }}) {
        try {
            add(data);
            ADD_FAILURE() << "a 21st program was accepted";
        } catch (const TError &e) {
            EXPECT_EQ(e.message(), full);
        }
    }
    EXPECT_EQ(data.ProgramCount(), 20);
    try {
        data.AddScheduleRow();
        ADD_FAILURE() << "a 21st schedule row was accepted";
    } catch (const TError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Maksymalna ilość wpisów w harmonogramie to 20"));
    }
    EXPECT_EQ(data.ScheduleRowCount(), 20);
    // Lists exactly at both limits are still accepted by Store.
    EXPECT_NO_THROW(data.Store());
}

TEST_F(ProgramList, FileWithTooManyProgramsOpensAndCanBeReduced)
{
    // The loaded file holds 30 programs, ten over the limit. The only schedule row runs the last
    // one, PR29.
    AddPrograms(25); // 30 programs
    SetSchedule({{0, 29}});
    TProgramListData data = Loaded();
    EXPECT_EQ(data.ProgramCount(), 30);
    EXPECT_EQ(data.Row(29).Nazwa, QStringLiteral("Dod24"));
    // A program past the limit is still loaded in full, including its one row of times.
    EXPECT_TRUE(data.Row(29).Times.size() == 1u);
    EXPECT_EQ(StoreError(data),
              QStringLiteral("Nie można zapisać zmian z powodu następujących błędów:\n"
                             "Maksymalna ilość programów to 20"));
    // The refusal left the globals holding all 30 programs.
    EXPECT_EQ(Programy.Ilosc(), 30);
    while (data.ProgramCount() > 20)
        data.RemoveProgram(data.ProgramCount() - 1);
    // Removing PR29 left the only row without its program, so it turned to PR0.
    EXPECT_EQ(data.Schedule(0).fItems[0].fProg, 0); // its only row ran a removed program
    data.Store();
    EXPECT_EQ(rc.IloscProg, 20);
    EXPECT_EQ(Programy.Ilosc(), 20);
}

} // namespace
