// The editing rules of phase-group programs without a window: phase removal and what follows
// the phase numbers, the membership rule, byte cells, conditions, detectors, the transition
// grid's model and the diagram written back into the program.
#include "editing/programs/PhaseGroupEditing.h"
#include "editing/programs/PhaseChoices.h"
#include "editing/programs/PhaseTransitionGrid.h"
#include "model/Helpers.h"
#include "model/Tables.h"
#include "transitions/StripesDiagram.h"
#include "transitions/TransitionBuilder.h"

#include <QBrush>
#include <QSignalSpy>
#include <QTest>

using namespace PhaseGroupEditing;

namespace {

// Resets the globals through CzyscZmienne first, then numbers groups 1 to n with the given types
// and names G<n>. The grid headers read these names.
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

// Character g of the string sets bit g of the membership bits, so group 1 is bit 0 and "110" makes
// groups 1 and 2 members.
void setMembers(TFazyFaza &phase, const QString &members)
{
    for (int g = 0; g < members.size(); ++g)
        SetBit(phase.Grupy, g, members[g] == QLatin1Char('1'));
}

QString members(const TFazyFaza &phase, int groups)
{
    QString s;
    for (int g = 0; g < groups; ++g)
        s += GetBit(phase.Grupy, g) ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}

// Three phases told apart by their description, transitions and conditions: phase f holds
// TPG[t][g] = 10 f + t and conditions leading to every other phase, in order.
TProgramFazowoGrupowy threePhases()
{
    TProgramFazowoGrupowy p;
    p.IleFaz = 3;
    for (int f = 1; f <= 3; ++f) {
        p.Fazy[f].Opis = "F" + QByteArray::number(f);
        for (int t = 1; t <= 3; ++t)
            for (int g = 1; g <= 4; ++g)
                p.Fazy[f].TPG[t][g] = quint8(10 * f + t);
        int row = 0;
        for (int t = 1; t <= 3; ++t)
            if (t != f) {
                ++row;
                p.Fazy[f].Wybor[row].Faza = quint8(t);
                p.Fazy[f].Wybor[row].Warunek = "w" + QByteArray::number(f) + QByteArray::number(t);
            }
    }
    return p;
}

// Lists rows only up to PhaseChoices::Count, so anything after the first empty condition is
// ignored; each row is written as "condition:target".
QString choices(const TWybory &w)
{
    QStringList list;
    for (int i = 1; i <= PhaseChoices::Count(w); ++i)
        list << QStringLiteral("%1:%2").arg(QString::fromLatin1(w[i].Warunek)).arg(w[i].Faza);
    return list.join(QLatin1Char(' '));
}

} // namespace

class PhaseGroupEditingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void optionMasks();
    void addingStopsAtTheLimit();
    void removal_data();
    void removal();
    void removalRefusedBelowThreePhases();
    void editorPhasesAfterRemoval_data();
    void editorPhasesAfterRemoval();
    void membership_data();
    void membership();
    void byteCells_data();
    void byteCells();
    void storedHoldTimes_data();
    void storedHoldTimes();
    void startDefaults_data();
    void startDefaults();
    void conditions_data();
    void conditions();
    void strayTargetsResetOnStore();
    void conditionRows_data();
    void conditionRows();
    void movingConditions_data();
    void movingConditions();
    void destinationBesideTheCurrentPhase_data();
    void destinationBesideTheCurrentPhase();
    void detectors_data();
    void detectors();
    void gridShowsAndStores();
    void diagrams_data();
    void diagrams();
    void diagramWritesEveryLaterMoveBack();
};

void PhaseGroupEditingTest::optionMasks()
{
    // The boxes in order own the bits from the most significant down, as SetBit counts them.
    const auto &options = PhaseOptions();
    const QStringList labels{"Zerowanie cyklu", "Zawsze do maksimum", "Zmiana programu",
                             "Tylko sekwencja startowa", "Faza początkowa"};
    for (int i = 0; i < int(options.size()); ++i) {
        QCOMPARE(options[size_t(i)].Label, labels[i]);
        std::array<quint8, 4> bytes{};
        SetBit(bytes, 24 + i, true); // the lowest byte of Opcje as stored, counted like SetBit
        QCOMPARE(options[size_t(i)].Mask, quint32(bytes[3]));
        // Only the fourth box, Tylko sekwencja startowa, is marked EntryOnly.
        QCOMPARE(options[size_t(i)].EntryOnly, i == 3);
    }
}

void PhaseGroupEditingTest::addingStopsAtTheLimit()
{
    TProgramFazowoGrupowy p;
    // Starting one below MaxFaz, the first addition reaches the limit and the second is refused
    // with the count unchanged.
    p.IleFaz = MaxFaz - 1;
    QVERIFY(AddPhase(p));
    QCOMPARE(int(p.IleFaz), MaxFaz);
    QVERIFY(!AddPhase(p));
    QCOMPARE(int(p.IleFaz), MaxFaz);
    QCOMPARE(TooManyPhases, QStringLiteral("Maksymalna ilość faz to 32"));
}

void PhaseGroupEditingTest::removal_data()
{
    QTest::addColumn<int>("removed");
    QTest::addColumn<QStringList>("descriptions");
    QTest::addColumn<QStringList>("conditions"); // per remaining phase
    QTest::addColumn<QList<int>>("tpg");         // TPG[2][1] of each remaining phase

    // Trace for phase 2 of 3: phase 1 had w12:2 and w13:3, so w12 goes and w13 now targets 2.
    // Transition tables move with their phases, so the new TPG[2][1] values are the old TPG[3][1]
    // values, 13 and 33.
    QTest::newRow("phase 2 of 3") << 2 << QStringList{"F1", "F3"} << QStringList{"w13:2", "w31:1"}
                                  << QList<int>{13, 33};
    QTest::newRow("phase 1 of 3") << 1 << QStringList{"F2", "F3"} << QStringList{"w23:2", "w32:1"}
                                  << QList<int>{23, 33};
    QTest::newRow("last phase") << 3 << QStringList{"F1", "F2"} << QStringList{"w12:2", "w21:1"}
                                << QList<int>{12, 22};
}

void PhaseGroupEditingTest::removal()
{
    QFETCH(int, removed);
    QFETCH(QStringList, descriptions);
    QFETCH(QStringList, conditions);
    QFETCH(QList<int>, tpg);

    TProgramFazowoGrupowy p = threePhases();
    QVERIFY(RemovePhase(p, removed));
    QCOMPARE(int(p.IleFaz), 2);
    for (int f = 1; f <= 2; ++f) {
        QCOMPARE(QString::fromLatin1(p.Fazy[f].Opis), descriptions[f - 1]);
        QCOMPARE(choices(p.Fazy[f].Wybor), conditions[f - 1]);
        QCOMPARE(int(p.Fazy[f].TPG[2][1]), tpg[f - 1]);
        QCOMPARE(int(p.Fazy[f].TPG[3][1]), 0); // the last transition table is cleared
    }
    // The place the last phase left is empty.
    QVERIFY(p.Fazy[3].Opis.isEmpty());
    QCOMPARE(int(p.Fazy[3].TPG[1][1]), 0);
}

void PhaseGroupEditingTest::removalRefusedBelowThreePhases()
{
    TProgramFazowoGrupowy p = threePhases();
    p.IleFaz = 2;
    // With two phases, removal is refused and phase 2 stays as it was. Phase numbers 0 and 4 lie
    // outside a three-phase program and are refused too.
    QVERIFY(!RemovePhase(p, 2));
    QCOMPARE(int(p.IleFaz), 2);
    QCOMPARE(QString::fromLatin1(p.Fazy[2].Opis), QStringLiteral("F2"));
    p.IleFaz = 3;
    QVERIFY(!RemovePhase(p, 4));
    QVERIFY(!RemovePhase(p, 0));
    QCOMPARE(int(p.IleFaz), 3);
}

void PhaseGroupEditingTest::editorPhasesAfterRemoval_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("destination");
    QTest::addColumn<int>("count"); // after the removal
    QTest::addColumn<int>("newCurrent");
    QTest::addColumn<int>("newDestination");

    // The current phase is the one removed (the editor removes the selected tab's phase).
    QTest::newRow("middle, destination after it") << 2 << 3 << 3 << 2 << 1;
    QTest::newRow("middle, destination before it") << 2 << 1 << 3 << 2 << 1;
    QTest::newRow("first, destination last") << 1 << 4 << 3 << 1 << 3;
    QTest::newRow("last becomes the one before") << 4 << 2 << 3 << 3 << 2;
    QTest::newRow("last, destination falls on current") << 3 << 2 << 2 << 2 << 1;
    QTest::newRow("first, destination falls on current") << 1 << 2 << 2 << 1 << 2;
}

void PhaseGroupEditingTest::editorPhasesAfterRemoval()
{
    QFETCH(int, current);
    QFETCH(int, destination);
    QFETCH(int, count);
    QFETCH(int, newCurrent);
    QFETCH(int, newDestination);
    const TPhasePair after = AfterRemoval({current, destination}, current, count);
    QCOMPARE(after.Current, newCurrent);
    QCOMPARE(after.Destination, newDestination);
    // In every case the pair ends on two different phases.
    QVERIFY(after.Destination != after.Current);
}

void PhaseGroupEditingTest::membership_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("inBase"); // the time (3 ends, 1 starts) is in the base matrix
    QTest::addColumn<int>("result");
    QTest::addColumn<QString>("after");

    // The matrices hold a single time, at (2, 0), meaning group 3 ends before group 1 starts. It
    // sits in the base matrix or in the correction, depending on the row.
    const int added = int(TMembership::Added), removed = int(TMembership::Removed),
              refused = int(TMembership::Refused);
    // Adding group 3 beside member 1 is refused only when that time is in the base matrix. The
    // correction alone, the opposite direction and group 4 past the matrix size all join, and the
    // one leaving row is accepted.
    QTest::newRow("ending before a member: refused") << "1000" << 3 << true << refused << "1000";
    QTest::newRow("correction only: joins") << "1000" << 3 << false << added << "1010";
    QTest::newRow("other direction: joins") << "0010" << 1 << true << added << "1010";
    QTest::newRow("no member to conflict with") << "0000" << 3 << true << added << "0010";
    QTest::newRow("a member leaves") << "1010" << 3 << true << removed << "1000";
    QTest::newRow("outside the matrix: no conflict") << "1000" << 4 << true << added << "1001";
}

void PhaseGroupEditingTest::membership()
{
    QFETCH(QString, before);
    QFETCH(int, group);
    QFETCH(bool, inBase);
    QFETCH(int, result);
    QFETCH(QString, after);

    TIntergreenMatrix base(3), correction(3);
    (inBase ? base : correction).SetValue(2, 0, 4);
    TFazyFaza phase;
    setMembers(phase, before);
    QCOMPARE(int(ToggleMember(phase, group, base)), result);
    QCOMPARE(members(phase, 4), after);
}

void PhaseGroupEditingTest::byteCells_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value"); // -1 refused

    // Accepted are one to three ASCII digits worth at most 255, and empty text means 0. Four
    // digits are refused even when worth 12, as are signs, spaces, letters and non-ASCII digits.
    QTest::newRow("empty is 0") << "" << 0;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("255") << "255" << 255;
    QTest::newRow("256") << "256" << -1;
    QTest::newRow("999") << "999" << -1;
    QTest::newRow("four digits") << "0012" << -1;
    QTest::newRow("minus") << "-1" << -1;
    QTest::newRow("letter") << "1a" << -1;
    QTest::newRow("space") << " 5" << -1;
    QTest::newRow("other digits") << QString::fromUtf8("١٢") << -1;
}

void PhaseGroupEditingTest::byteCells()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    const std::optional<quint8> parsed = ParseByteCell(text);
    QCOMPARE(parsed.has_value(), value >= 0);
    if (parsed)
        QCOMPARE(int(*parsed), value);
}

void PhaseGroupEditingTest::storedHoldTimes_data()
{
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("stored");
    // Seconds are clamped into a byte: below 0 to 0, above 255 to 255.
    QTest::newRow("negative") << -7 << 0;
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("inside") << 42 << 42;
    QTest::newRow("255") << 255 << 255;
    QTest::newRow("beyond a byte") << 300 << 255;
}

void PhaseGroupEditingTest::storedHoldTimes()
{
    QFETCH(int, seconds);
    QFETCH(int, stored);
    QCOMPARE(int(StoredHoldTime(seconds)), stored);
}

void PhaseGroupEditingTest::startDefaults_data()
{
    QTest::addColumn<int>("largest");
    QTest::addColumn<int>("red");
    QTest::newRow("usual") << 9 << 9;
    QTest::newRow("above a byte") << 300 << 255;
}

void PhaseGroupEditingTest::startDefaults()
{
    QFETCH(int, largest);
    QFETCH(int, red);
    TIntergreenMatrix base(2);
    base.SetValue(0, 1, largest);
    TProgramWE p;
    // SR takes the largest base-matrix time clamped to a byte, so 300 becomes 255, while SY and
    // SYB are fixed at 5 and 180.
    SetStartDefaults(p, base);
    QCOMPARE(int(p.SR), red);
    QCOMPARE(int(p.SY), 5);
    QCOMPARE(int(p.SYB), 180);
}

void PhaseGroupEditingTest::conditions_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("target");   // -1: set the text instead
    QTest::addColumn<QString>("text"); // for target -1
    QTest::addColumn<QString>("after");

    // The list starts as a:1 b:2 c:3 d:4. Emptying a row's target or text removes that row and
    // moves later rows up, and a non-empty value replaces the field in place. Writing text to row
    // 5, just past the list, appends it with target 0.
    QTest::newRow("empty target in the middle removes only it") << 2 << 0 << ""
                                                                << "a:1 c:3 d:4";
    QTest::newRow("empty text in the middle removes only it") << 2 << -1 << ""
                                                              << "a:1 c:3 d:4";
    QTest::newRow("empty target of the first") << 1 << 0 << ""
                                               << "b:2 c:3 d:4";
    QTest::newRow("new target") << 3 << 1 << ""
                                << "a:1 b:2 c:1 d:4";
    QTest::newRow("new text") << 4 << -1 << "x"
                              << "a:1 b:2 c:3 x:4";
    QTest::newRow("appended after the list") << 5 << -1 << "e"
                                             << "a:1 b:2 c:3 d:4 e:0";
}

void PhaseGroupEditingTest::conditions()
{
    QFETCH(int, row);
    QFETCH(int, target);
    QFETCH(QString, text);
    QFETCH(QString, after);

    TWybory w;
    const QByteArray names = "abcd";
    for (int i = 1; i <= 4; ++i) {
        w[i].Warunek = names.mid(i - 1, 1);
        w[i].Faza = quint8(i);
    }
    if (target >= 0)
        SetConditionTarget(w, row, target);
    else
        SetConditionText(w, row, text.toLatin1());
    QCOMPARE(choices(w), after);
}

void PhaseGroupEditingTest::strayTargetsResetOnStore()
{
    // The grid shows a target beyond the phases as an empty cell; the store keeps it so.
    TProgramFazowoGrupowy program;
    program.IleFaz = 3;
    program.Fazy[1].Wybor[1] = {9, "a"};
    program.Fazy[1].Wybor[2] = {3, "b"};
    program.Fazy[3].Wybor[1] = {4, "c"};
    program.Fazy[3].Wybor[2] = {1, "d"};
    // Targets 9 and 4 lie beyond the three phases and become 0; conditions and in-range targets
    // stay.
    ResetStrayTargets(program);
    QCOMPARE(choices(program.Fazy[1].Wybor), QStringLiteral("a:0 b:3"));
    QCOMPARE(choices(program.Fazy[3].Wybor), QStringLiteral("c:0 d:1"));
    // A condition without a target still keeps the program from the controller until the
    // engineer chooses one.
    QCOMPARE(StrayChoices(program), (std::vector<TStrayChoice>{{1, 1, 0}, {3, 1, 0}}));
}

void PhaseGroupEditingTest::conditionRows_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("phases");
    QTest::addColumn<int>("rows");
    // Rows shown are the stored count plus one, capped at the phase count unless the stored rows
    // already exceed it. For example, 1 stored with 4 phases gives 2, 5 stored with 2 phases gives
    // 5, and an empty list gives 1.
    QTest::newRow("room for one more") << 1 << 4 << 2;
    QTest::newRow("no row beyond the phases") << 2 << 2 << 2;
    QTest::newRow("surplus from a file shown") << 5 << 2 << 5;
    QTest::newRow("empty list") << 0 << 2 << 1;
    QTest::newRow("full list") << MaxWybor << MaxFaz << MaxWybor;
}

void PhaseGroupEditingTest::conditionRows()
{
    QFETCH(int, stored);
    QFETCH(int, phases);
    QFETCH(int, rows);
    TWybory w;
    for (int i = 1; i <= stored; ++i)
        w[i] = {1, "x"};
    QCOMPARE(ConditionRows(w, phases), rows);
    // A row numbered as the phase count runs on the controller; the row after it does not.
    QVERIFY(ConditionRuns(phases, phases));
    QVERIFY(!ConditionRuns(phases + 1, phases));
}

void PhaseGroupEditingTest::movingConditions_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("phases");
    QTest::addColumn<bool>("moved");
    QTest::addColumn<QString>("after");

    // Moving takes the row out and reinserts it at the target row: moving a from 1 to 3 lets b and
    // c move up. The move is refused onto the empty row after the list, from row 4 when only 3
    // phases run, and onto itself.
    QTest::newRow("down") << 1 << 3 << 8 << true << "b:2 c:3 a:1 d:4";
    QTest::newRow("up") << 4 << 2 << 8 << true << "a:1 d:4 b:2 c:3";
    QTest::newRow("onto the new row") << 2 << 5 << 8 << false << "a:1 b:2 c:3 d:4";
    QTest::newRow("a row the controller does not run") << 4 << 1 << 3 << false << "a:1 b:2 c:3 d:4";
    QTest::newRow("in place") << 2 << 2 << 8 << false << "a:1 b:2 c:3 d:4";
}

void PhaseGroupEditingTest::movingConditions()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, phases);
    QFETCH(bool, moved);
    QFETCH(QString, after);
    TWybory w;
    const QByteArray names = "abcd";
    for (int i = 1; i <= 4; ++i)
        w[i] = {quint8(i), names.mid(i - 1, 1)};
    QCOMPARE(MoveCondition(w, from, to, phases), moved);
    QCOMPARE(choices(w), after);
}

void PhaseGroupEditingTest::destinationBesideTheCurrentPhase_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("destination");
    QTest::addColumn<int>("phases");
    QTest::addColumn<int>("result");
    // A valid destination is kept. One on the current phase moves to the phase before, or to 2
    // when the current phase is 1. One past the phase count becomes 1, and with a single phase
    // there is none, so 0.
    QTest::newRow("kept") << 2 << 3 << 3 << 3;
    QTest::newRow("on the current: the one before") << 3 << 3 << 3 << 2;
    QTest::newRow("on the first: phase 2") << 1 << 1 << 3 << 2;
    QTest::newRow("beyond the phases") << 2 << 5 << 3 << 1;
    QTest::newRow("one phase: none") << 1 << 2 << 1 << 0;
}

void PhaseGroupEditingTest::destinationBesideTheCurrentPhase()
{
    QFETCH(int, current);
    QFETCH(int, destination);
    QFETCH(int, phases);
    QFETCH(int, result);
    QCOMPARE(DestinationBeside(current, destination, phases), result);
}

void PhaseGroupEditingTest::detectors_data()
{
    QTest::addColumn<int>("chosen");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("none") << 0 << true;
    QTest::newRow("32") << 32 << true;
    QTest::newRow("33") << 33 << false;
}

void PhaseGroupEditingTest::detectors()
{
    QFETCH(int, chosen);
    QFETCH(bool, accepted);
    CzyscZmienne();
    rc.IloscDet = 40;
    // Detector 2 is left unnamed, so NamedDetectors offers 39 of the 40.
    for (int i = 1; i <= 40; ++i)
        Detektory[i].Nazwa = i == 2 ? TAnsiString() : "D" + QByteArray::number(i);
    QCOMPARE(NamedDetectors().size(), 39);

    TFazyFaza phase;
    phase.Detektory[1] = 5;
    phase.IleDet = 1;
    QStringList names;
    // Names are taken from D40 downward, skipping the unnamed D2, until chosen of them are listed;
    // 32 fits and 33 does not.
    for (int i = 40; names.size() < chosen; --i)
        if (i != 2)
            names << QStringLiteral("D%1").arg(i);
    // A refused list leaves the phase as it was, with its single detector D5.
    QCOMPARE(SetPhaseDetectors(phase, names), accepted);
    if (accepted) {
        QCOMPARE(int(phase.IleDet), chosen);
        QCOMPARE(PhaseDetectors(phase), names); // in the chosen order
        // The first name given, D40, is stored in the first slot.
        if (chosen > 0)
            QCOMPARE(int(phase.Detektory[1]), 40);
    } else {
        QCOMPARE(int(phase.IleDet), 1);
        QCOMPARE(PhaseDetectors(phase), QStringList{"D5"});
    }
}

void PhaseGroupEditingTest::gridShowsAndStores()
{
    setGroups({tgrK, tgrK, tgrP});
    TProgramFazowoGrupowy p;
    p.IleFaz = 3;
    setMembers(p.Fazy[1], "110");
    setMembers(p.Fazy[2], "011");
    setMembers(p.Fazy[3], "100");
    p.Fazy[1].TPG[2][3] = 7;
    TIntergreenMatrix base(3);
    base.SetValue(2, 0, 4); // 3 ends before 1 starts: 3 cannot join phase 1

    // Rows are groups, and columns are the current phase's membership followed by one transition
    // column per phase. The current phase starts as 1, as the Y/N checks below show.
    TPhaseTransitionGridModel model(p, base);
    QSignalSpy edited(&model, &TPhaseTransitionGridModel::edited);
    QSignalSpy refused(&model, &TPhaseTransitionGridModel::membershipRefused);
    // 3 groups give 3 rows, and 3 phases give 4 columns, with column 0 for membership.
    QCOMPARE(model.rowCount(), 3);
    QCOMPARE(model.columnCount(), 4);
    QCOMPARE(model.headerData(0, Qt::Vertical, Qt::DisplayRole).toString(), "G1 [ 1]");
    QCOMPARE(model.headerData(2, Qt::Horizontal, Qt::DisplayRole).toString(), "Do\n[ 2]");
    QCOMPARE(model.data(model.index(2, 0), Qt::DisplayRole).toString(), "N");
    QCOMPARE(model.data(model.index(0, 0), Qt::DisplayRole).toString(), "Y");
    // Cell (g - 1, t) shows TPG[t][g] of the current phase, so cell (2, 2) reads phase 1's
    // TPG[2][3] = 7.
    QCOMPARE(model.data(model.index(2, 2), Qt::DisplayRole).toString(), "7");

    const auto colour = [&](int row, int column) {
        return model.data(model.index(row, column), Qt::BackgroundRole).value<QBrush>().color();
    };
    QCOMPARE(colour(0, 2), GreenEndsColour);   // 1 in phase 1, not in 2
    QCOMPARE(colour(2, 2), GreenBeginsColour); // 3 not in 1, in 2
    QCOMPARE(colour(1, 2), QColor(Qt::white)); // 2 in both
    // Group 2 is in phase 1 but not in phase 3 ("100"), so its cell towards phase 3 shows it
    // ending.
    QCOMPARE(colour(1, 3), GreenEndsColour);

    // Text over 255 or not a number is refused without changing the stored time or emitting
    // edited. Empty text stores 0 and emits edited once.
    QVERIFY(!model.setData(model.index(2, 2), "256", Qt::EditRole));
    QVERIFY(!model.setData(model.index(2, 2), "x", Qt::EditRole));
    QCOMPARE(int(p.Fazy[1].TPG[2][3]), 7);
    QVERIFY(model.setData(model.index(2, 2), "", Qt::EditRole));
    QCOMPARE(int(p.Fazy[1].TPG[2][3]), 0);
    QCOMPARE(edited.count(), 1);

    // Group 3 cannot join phase 1 because of the base time. The refusal is signalled with the
    // group number 3, and membership stays "110".
    QVERIFY(!model.setData(model.index(2, 0), true, Qt::EditRole));
    QCOMPARE(refused.count(), 1);
    QCOMPARE(refused.first().first().toInt(), 3);
    QCOMPARE(members(p.Fazy[1], 3), QStringLiteral("110"));
    // Although the value passed is true, group 2, already a member, leaves, so a membership edit
    // toggles. Group 2 now begins in phase 2, so its colour changes and edited counts a second
    // time.
    QVERIFY(model.setData(model.index(1, 0), true, Qt::EditRole));
    QCOMPARE(members(p.Fazy[1], 3), QStringLiteral("100"));
    QCOMPARE(colour(1, 2), GreenBeginsColour);
    QCOMPARE(edited.count(), 2);

    // Switching the current phase re-reads column 0 from phase 2, where group 3 is a member.
    model.SetCurrentPhase(2);
    QCOMPARE(model.data(model.index(2, 0), Qt::DisplayRole).toString(), "Y");
}

void PhaseGroupEditingTest::diagrams_data()
{
    QTest::addColumn<QList<int>>("types");
    QTest::addColumn<QString>("inC");
    QTest::addColumn<QString>("inD");
    QTest::addColumn<QList<int>>("stored"); // TPG[2][g] of phase 1 before
    QTest::addColumn<QList<int>>("base");   // ending, starting, time triples
    QTest::addColumn<QList<int>>("correction");
    QTest::addColumn<QList<int>>("expected"); // TPG[2][g] after opening
    QTest::addColumn<QStringList>("classes");
    QTest::addColumn<bool>("settled"); // no start left violated

    QTest::newRow("all green") << QList<int>{tgrK, tgrP} << "11"
                               << "11" << QList<int>{6, 9} << QList<int>{} << QList<int>{}
                               << QList<int>{6, 9} << QStringList{"green", "green"} << true;
    QTest::newRow("all red keeps its stored time")
        << QList<int>{tgrK, tgrP} << "00"
        << "00" << QList<int>{6, 9} << QList<int>{} << QList<int>{} << QList<int>{6, 9}
        << QStringList{"red", "red"} << true;
    // Group 1 ends at 4 and the base needs 6 before group 2 starts, so the start of 5 moves up to
    // 4 + 6 = 10 and is written into TPG. A start of 20 already clears 10 and stays.
    QTest::newRow("violated start corrected and written back")
        << QList<int>{tgrK, tgrK} << "10"
        << "01" << QList<int>{4, 5} << QList<int>{0, 1, 6} << QList<int>{} << QList<int>{4, 10}
        << QStringList{"ending", "starting"} << true;
    QTest::newRow("kept start is not moved")
        << QList<int>{tgrK, tgrK} << "10"
        << "01" << QList<int>{4, 20} << QList<int>{0, 1, 6} << QList<int>{} << QList<int>{4, 20}
        << QStringList{"ending", "starting"} << true;
    // Base 2 plus correction 1 make 3, so a start stored as 1 after an end at 0 becomes 3.
    QTest::newRow("correction counts in the diagram")
        << QList<int>{tgrK, tgrP} << "10"
        << "01" << QList<int>{0, 1} << QList<int>{0, 1, 2} << QList<int>{0, 1, 1}
        << QList<int>{0, 3} << QStringList{"ending", "starting"} << true;
    // Virtual and untyped groups end like a vehicle: 10 + 2 gives the start 12.
    QTest::newRow("virtual group ends as a vehicle")
        << QList<int>{tgrW, tgrK} << "10"
        << "01" << QList<int>{10, 3} << QList<int>{0, 1, 2} << QList<int>{} << QList<int>{10, 12}
        << QStringList{"ending", "starting"} << true;
    QTest::newRow("untyped group ends as a vehicle")
        << QList<int>{tgrNone, tgrK} << "10"
        << "01" << QList<int>{10, 3} << QList<int>{0, 1, 2} << QList<int>{} << QList<int>{10, 12}
        << QStringList{"ending", "starting"} << true;
    // 250 + 40 would need 290, which a byte cannot hold. The start is clamped to 255, so the
    // stripe stays short of its time and settled is false.
    QTest::newRow("start beyond a byte is clamped")
        << QList<int>{tgrK, tgrK} << "10"
        << "01" << QList<int>{250, 0} << QList<int>{0, 1, 40} << QList<int>{}
        << QList<int>{250, 255} << QStringList{"ending", "starting"} << false;
}

void PhaseGroupEditingTest::diagrams()
{
    QFETCH(QList<int>, types);
    QFETCH(QString, inC);
    QFETCH(QString, inD);
    QFETCH(QList<int>, stored);
    QFETCH(QList<int>, base);
    QFETCH(QList<int>, correction);
    QFETCH(QList<int>, expected);
    QFETCH(QStringList, classes);
    QFETCH(bool, settled);

    QList<quint8> bytes;
    for (int t : types)
        bytes << quint8(t);
    setGroups(bytes);
    TProgramFazowoGrupowy p;
    p.IleFaz = 2;
    setMembers(p.Fazy[1], inC);
    setMembers(p.Fazy[2], inD);
    for (int g = 1; g <= stored.size(); ++g)
        p.Fazy[1].TPG[2][g] = quint8(stored[g - 1]);
    TIntergreenMatrix baseMatrix(types.size()), correctionMatrix(types.size());
    // Triples are read three at a time, and an empty list leaves the matrix empty.
    for (int i = 0; i + 2 < base.size(); i += 3)
        baseMatrix.SetValue(base[i], base[i + 1], base[i + 2]);
    for (int i = 0; i + 2 < correction.size(); i += 3)
        correctionMatrix.SetValue(correction[i], correction[i + 1], correction[i + 2]);

    TStripesDiagram diagram;
    int listened = 0;
    // Counts every call of the handler, so the check after opening can see whether OpenTransition
    // fired it.
    diagram.OnAfterMove = [&](int) { ++listened; };
    OpenTransition(diagram, TTransitionBuilder(baseMatrix, correctionMatrix), p, 1, 2);
    QCOMPARE(listened, 0); // opening tells the editor nothing, whatever it corrects
    // The handler set before opening is still in place afterwards.
    QVERIFY(diagram.OnAfterMove);
    for (int g = 1; g <= types.size(); ++g) {
        QCOMPARE(int(p.Fazy[1].TPG[2][g]), expected[g - 1]);
        const TGroupStripe2 &s = diagram.Stripe(g - 1);
        // Constant stripes are green when they keep a hold time and red otherwise; changing
        // stripes either start or end.
        const QString kind = s.IsConstant()   ? (s.KeepsHoldTime() ? "green" : "red")
                             : s.IsStarting() ? "starting"
                                              : "ending";
        QCOMPARE(kind, classes[g - 1]);
    }
    // Opening leaves no start violated, unless a byte cannot hold the start it needs.
    for (int i = 0; i < diagram.Count(); ++i)
        QCOMPARE(diagram.Stripe(i).AvailableTime() >= 0, settled);
}

void PhaseGroupEditingTest::diagramWritesEveryLaterMoveBack()
{
    setGroups({tgrK, tgrK});
    TProgramFazowoGrupowy p;
    p.IleFaz = 3;
    setMembers(p.Fazy[1], "10");
    setMembers(p.Fazy[3], "01");
    p.Fazy[1].TPG[3][1] = 5;
    p.Fazy[1].TPG[3][2] = 9;
    const TTransitionBuilder builder(TIntergreenMatrix(2), TIntergreenMatrix(2));
    TStripesDiagram diagram;
    int changes = 0;
    // The handler writes the moved stripe back into phase 1's table towards phase 3 and adds up
    // the changes StoreHoldTime reports.
    diagram.OnAfterMove = [&](int i) { changes += StoreHoldTime(diagram, p, 1, 3, i); };
    OpenTransition(diagram, builder, p, 1, 3);
    // Setting 12 writes TPG[3][1] = 12 and counts one change; setting 12 again writes nothing new.
    diagram.Stripe(0).SetHoldTime(12);
    QCOMPARE(int(p.Fazy[1].TPG[3][1]), 12);
    QCOMPARE(changes, 1);
    diagram.Stripe(0).SetHoldTime(12); // no change, no mark
    QCOMPARE(changes, 1);
    // After moving left and updating, group 1's hold drops to 0 and group 2's start becomes 1,
    // each a write-back counted by the handler.
    diagram.MoveToLeft();
    diagram.UpdateGroups();
    QCOMPARE(int(p.Fazy[1].TPG[3][1]), 0);
    QCOMPARE(int(p.Fazy[1].TPG[3][2]), 1); // the vehicle start's red with amber
    QVERIFY(changes >= 2);
    QCOMPARE(int(p.Fazy[1].TPG[2][1]), 0); // another transition is not touched
}

QTEST_GUILESS_MAIN(PhaseGroupEditingTest)
#include "PhaseGroupEditingTest.moc"
