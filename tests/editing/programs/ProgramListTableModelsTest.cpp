// The grids of "Programy" as table models without a window: what each cell of the programs
// table and the schedule shows for each role, which cells take edits in which rows, what an
// edit writes or refuses, and the messages of refused texts.
#include "editing/programs/ProgramListTableModels.h"

#include "editing/EditingFixture.h"
#include "model/Tables.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The fixture's list: PR0 PZM, PR1 PWE, PR2 Poranny, PR3 Dzienny, PR4 Trendy.
constexpr int Poranny = 2;
// Row numbers in the programs table that double as the program numbers stored in schedule entries.
// In the fixture, a program's position equals its row, so Poranny is both row 2 and "PR2".
constexpr int Dzienny = 3;

// Wraps a check state as an int-typed QVariant, which is the form the CheckStateRole answers are
// compared against here. true gives Qt::Checked and false gives Qt::Unchecked.
QVariant Checked(bool on)
{
    return int(on ? Qt::Checked : Qt::Unchecked);
}

} // namespace

// Each slot builds its own model over fData. init rebuilds fData before every slot, so one slot's
// edits never reach the next.
class TProgramListTableModelsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init before each test function. Every case therefore starts from the shared
    // fixture plus the changes made below.
    void init()
    {
        // The fixture is rebuilt first because the lines after it overwrite the global rc and
        // Terminy that it sets up.
        BuildEditingFixture();
        // Two schedule rows: 00:00 Poranny, 06:00 Dzienny on every day.
        rc.IloscTerminow = 2;
        // Terminy is indexed from 1 for both the day and the row, so entries [d][1] and [d][2] are
        // the first and second schedule rows of day d.
        for (int d = 1; d <= MaxDni; ++d) {
            Terminy[d][1] = {0, quint8(Poranny)};
            // Times are fractions of a day: 0.25 × 24 h = 6 h, which the schedule cells show as
            // "06:00".
            Terminy[d][2] = {0.25, quint8(Dzienny)};
        }
        // A freshly constructed TProgramListData drops anything the previous slot left behind
        // before Load reads the globals again.
        fData = TProgramListData();
        // Load comes after the schedule writes, so the data sees the two rows set above.
        fData.Load();
        // Cycle 90 and offset 5 are the values that programCells expects and that programEdits
        // expects back after a refused edit.
        fData.Row(Poranny).Cykl = 90;
        fData.Row(Poranny).Offset = 5;
        fData.Row(Poranny).Koordynacja = 1;
        // 9 has no entry in the coordination list, so the display falls back to the bare number
        // "9".
        fData.Row(Dzienny).Koordynacja = 9;
        // Both marks start on Poranny. marksMoveAndRefreshEveryRow relies on this: when an edit is
        // refused, Poranny must be the only checked row.
        QVERIFY(fData.SetFail(Poranny));
        QVERIFY(fData.SetSOTU(Poranny));
    }

    void programHeaders();
    void programCells_data();
    void programCells();
    void programFlags_data();
    void programFlags();
    void programEdits_data();
    void programEdits();
    void marksMoveAndRefreshEveryRow_data();
    void marksMoveAndRefreshEveryRow();
    void programRefusals_data();
    void programRefusals();
    void scheduleHeaders();
    void scheduleCells_data();
    void scheduleCells();
    void scheduleEdits_data();
    void scheduleEdits();
    void lastRowProgramStartsTheNextDay();
    void scheduleRefusals_data();
    void scheduleRefusals();

private:
    // The editable copy of the program list and schedule that every model here wraps.
    TProgramListData fData;
};

void TProgramListTableModelsTest::programHeaders()
{
    TProgramsTableModel model(fData);
    QStringList shown;
    for (int c = 0; c < model.columnCount(); ++c)
        shown << model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    // Nine columns, in the same order as the model's column constants used below.
    QCOMPARE(shown, (QStringList{"Nr", "ID", "Nazwa", "Typ", "Cykl", "Offset", "Koordynacja",
                                 "Awaryjny", "SOTU"}));
    // The row headers are blank handles: the position column numbers the rows.
    QCOMPARE(model.headerData(0, Qt::Vertical, Qt::DisplayRole), QVariant(QString()));
    // One row per program in the fixture.
    QCOMPARE(model.rowCount(), 5);
}

// Each data row names a cell, a role and the exact QVariant that data() must return. A null
// QVariant means the model does not answer that role.
void TProgramListTableModelsTest::programCells_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");

    using M = TProgramsTableModel;
    const int display = Qt::DisplayRole;
    // The alignment is stored as an int because that is the form the TextAlignmentRole answer
    // takes.
    const QVariant centred = int(Qt::AlignCenter);
    // The position column is a label built from the row: row 2 shows "PR2".
    QTest::newRow("position") << Poranny << int(M::NrColumn) << display << QVariant("PR2");
    QTest::newRow("number") << Dzienny << int(M::NumerColumn) << display << QVariant(3);
    QTest::newRow("name") << Poranny << int(M::NazwaColumn) << display
                          << QVariant(QStringLiteral("Poranny"));
    QTest::newRow("name edits as text") << Dzienny << int(M::NazwaColumn) << int(Qt::EditRole)
                                        << QVariant(QStringLiteral("Dzienny"));
    // The expected kind text comes from fData itself, so this row checks only that the cell shows
    // it.
    QTest::newRow("kind") << Poranny << int(M::TypColumn) << display
                          << QVariant(fData.TypeText(Poranny));
    QTest::newRow("cycle") << Poranny << int(M::CyklColumn) << display << QVariant(90);
    QTest::newRow("offset") << Poranny << int(M::OffsetColumn) << int(Qt::EditRole) << QVariant(5);
    // Koordynacja 1 displays as the name at list position 1. The edit role returns the position
    // itself, as a combo box editor needs.
    QTest::newRow("coordination by name") << Poranny << int(M::KoordynacjaColumn) << display
                                          << QVariant(QStringLiteral("Przez porty komunikacyjne"));
    QTest::newRow("coordination edits as position")
        << Poranny << int(M::KoordynacjaColumn) << int(Qt::EditRole) << QVariant(1);
    QTest::newRow("unknown coordination by its number")
        << Dzienny << int(M::KoordynacjaColumn) << display << QVariant(QStringLiteral("9"));
    QTest::newRow("failure mark") << Poranny << int(M::AwaryjnyColumn) << int(Qt::CheckStateRole)
                                  << Checked(true);
    QTest::newRow("no failure mark")
        << Dzienny << int(M::AwaryjnyColumn) << int(Qt::CheckStateRole) << Checked(false);
    QTest::newRow("SOTU mark") << Poranny << int(M::SOTUColumn) << int(Qt::CheckStateRole)
                               << Checked(true);
    QTest::newRow("mark centred") << Poranny << int(M::SOTUColumn) << int(Qt::TextAlignmentRole)
                                  << centred;
    // Mark columns show only the check box, never any text.
    QTest::newRow("mark shows no text") << Poranny << int(M::SOTUColumn) << display << QVariant();
    QTest::newRow("text not centred")
        << Poranny << int(M::NazwaColumn) << int(Qt::TextAlignmentRole) << QVariant();
    QTest::newRow("tool tips are not answered")
        << Poranny << int(M::NazwaColumn) << int(Qt::ToolTipRole) << QVariant();
}

// A fresh model per data row; only data() is checked here.
void TProgramListTableModelsTest::programCells()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(QVariant, expected);
    TProgramsTableModel model(fData);
    QCOMPARE(model.data(model.index(row, column), role), expected);
}

// By fixture order, row 0 is the flashing-yellow program and row 1 is the entry program. Both
// follow special mark rules. The mark columns are never editable as text; they can only be
// checkable.
void TProgramListTableModelsTest::programFlags_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("checkable");

    using M = TProgramsTableModel;
    QTest::newRow("position is read-only") << Poranny << int(M::NrColumn) << false << false;
    QTest::newRow("kind is read-only") << Poranny << int(M::TypColumn) << false << false;
    QTest::newRow("number") << Poranny << int(M::NumerColumn) << true << false;
    QTest::newRow("name") << 0 << int(M::NazwaColumn) << true << false;
    QTest::newRow("cycle") << 1 << int(M::CyklColumn) << true << false;
    QTest::newRow("coordination") << Poranny << int(M::KoordynacjaColumn) << true << false;
    // Row 0 may take the failure mark but not SOTU, row 1 may take neither, and an ordinary row
    // such as Dzienny may take SOTU.
    QTest::newRow("flashing yellow may be the failure program")
        << 0 << int(M::AwaryjnyColumn) << false << true;
    QTest::newRow("entry program may not") << 1 << int(M::AwaryjnyColumn) << false << false;
    QTest::newRow("flashing yellow is no SOTU program")
        << 0 << int(M::SOTUColumn) << false << false;
    QTest::newRow("entry program neither") << 1 << int(M::SOTUColumn) << false << false;
    QTest::newRow("SOTU") << Dzienny << int(M::SOTUColumn) << false << true;
}

// Every cell must be enabled. Editability and checkability are tested independently of each other.
void TProgramListTableModelsTest::programFlags()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(bool, editable);
    QFETCH(bool, checkable);
    TProgramsTableModel model(fData);
    const Qt::ItemFlags flags = model.flags(model.index(row, column));
    QVERIFY(flags.testFlag(Qt::ItemIsEnabled));
    QCOMPARE(flags.testFlag(Qt::ItemIsEditable), editable);
    QCOMPARE(flags.testFlag(Qt::ItemIsUserCheckable), checkable);
}

// Every edit goes to Poranny's row. "shown" is the EditRole value after setData, so a refused edit
// must leave the old value: cycle 90, offset 5, coordination 1, number 2.
void TProgramListTableModelsTest::programEdits_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QVariant>("shown"); // the cell's edit value afterwards, either way

    using M = TProgramsTableModel;
    QTest::newRow("number") << int(M::NumerColumn) << QVariant("12") << true << QVariant(12);
    QTest::newRow("number with spaces")
        << int(M::NumerColumn) << QVariant(" 7 ") << true << QVariant(7);
    // Writing the value a cell already has counts as no edit: setData returns false and nothing is
    // emitted.
    QTest::newRow("same number") << int(M::NumerColumn) << QVariant("2") << false << QVariant(2);
    QTest::newRow("number as letters")
        << int(M::NumerColumn) << QVariant("x") << false << QVariant(2);
    QTest::newRow("name") << int(M::NazwaColumn) << QVariant("Wieczorny") << true
                          << QVariant(QStringLiteral("Wieczorny"));
    // Names are compared ignoring case, so "dzienny" clashes with Dzienny.
    QTest::newRow("another program's name") << int(M::NazwaColumn) << QVariant("dzienny") << false
                                            << QVariant(QStringLiteral("Poranny"));
    QTest::newRow("a group's name") << int(M::NazwaColumn) << QVariant(EditingFixture::GroupName)
                                    << false << QVariant(QStringLiteral("Poranny"));
    QTest::newRow("cycle") << int(M::CyklColumn) << QVariant(120) << true << QVariant(120);
    // The cycle's upper bound is inclusive: 250 is accepted and 251 is refused.
    QTest::newRow("cycle at its maximum")
        << int(M::CyklColumn) << QVariant(250) << true << QVariant(250);
    QTest::newRow("cycle too long") << int(M::CyklColumn) << QVariant(251) << false << QVariant(90);
    QTest::newRow("negative offset")
        << int(M::OffsetColumn) << QVariant(-1) << false << QVariant(5);
    QTest::newRow("coordination") << int(M::KoordynacjaColumn) << QVariant(3) << true
                                  << QVariant(3);
    // Positions up to 3 are accepted; 4 lies past the end of the coordination list.
    QTest::newRow("coordination off the list")
        << int(M::KoordynacjaColumn) << QVariant(4) << false << QVariant(1);
    // The position label is derived from the row and is never written.
    QTest::newRow("position is not written")
        << int(M::NrColumn) << QVariant("PR9") << false << QVariant("PR2");
}

// An accepted edit must emit edited exactly once, and a refused one must not emit it at all.
void TProgramListTableModelsTest::programEdits()
{
    QFETCH(int, column);
    QFETCH(QVariant, value);
    QFETCH(bool, accepted);
    QFETCH(QVariant, shown);
    TProgramsTableModel model(fData);
    QSignalSpy edited(&model, &TProgramsTableModel::edited);
    const QModelIndex cell = model.index(Poranny, column);
    // setData is called with its default role, EditRole.
    QCOMPARE(model.setData(cell, value), accepted);
    QCOMPARE(edited.size(), accepted ? 1 : 0);
    QCOMPARE(model.data(cell, Qt::EditRole), shown);
}

// A mark can only be moved to another row. Unchecking the marked row, re-checking it, marking the
// entry program, or writing through any role other than CheckStateRole is refused.
void TProgramListTableModelsTest::marksMoveAndRefreshEveryRow_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<int>("state");
    QTest::addColumn<bool>("accepted");

    using M = TProgramsTableModel;
    const int check = Qt::CheckStateRole;
    QTest::newRow("failure mark moves")
        << Dzienny << int(M::AwaryjnyColumn) << check << int(Qt::Checked) << true;
    QTest::newRow("SOTU mark moves")
        << Dzienny << int(M::SOTUColumn) << check << int(Qt::Checked) << true;
    QTest::newRow("marked row stays marked")
        << Poranny << int(M::AwaryjnyColumn) << check << int(Qt::Unchecked) << false;
    QTest::newRow("clicking the marked row keeps it")
        << Poranny << int(M::SOTUColumn) << check << int(Qt::Checked) << false;
    QTest::newRow("entry program takes no mark")
        << 1 << int(M::AwaryjnyColumn) << check << int(Qt::Checked) << false;
    QTest::newRow("a mark is set by its check box only")
        << Dzienny << int(M::AwaryjnyColumn) << int(Qt::EditRole) << int(Qt::Checked) << false;
}

// After each call exactly one row in the column is checked: the target row if the edit was
// accepted, Poranny otherwise.
void TProgramListTableModelsTest::marksMoveAndRefreshEveryRow()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(int, state);
    QFETCH(bool, accepted);
    TProgramsTableModel model(fData);
    QSignalSpy edited(&model, &TProgramsTableModel::edited);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QCOMPARE(model.setData(model.index(row, column), state, role), accepted);
    QCOMPARE(edited.size(), accepted ? 1 : 0);
    // The row expected to hold the mark.
    const int marked = accepted ? row : Poranny;
    for (int r = 0; r < model.rowCount(); ++r)
        QCOMPARE(model.index(r, column).data(Qt::CheckStateRole), Checked(r == marked));
    if (accepted) {
        // The row that lost its mark is repainted too.
        QVERIFY(!changed.isEmpty());
        // Only the first dataChanged is checked. It must span from (0,0) to the last row's last
        // column, so the row that lost the mark falls inside it.
        QCOMPARE(changed.first().at(0).toModelIndex(), model.index(0, 0));
        QCOMPARE(changed.first().at(1).toModelIndex(),
                 model.index(model.rowCount() - 1, TProgramsTableModel::ColumnCount - 1));
    }
}

// Refusal checks typed text before it is written. An empty string means the text passes.
void TProgramListTableModelsTest::programRefusals_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    using M = TProgramsTableModel;
    QTest::newRow("number") << int(M::NumerColumn) << "12" << QString();
    QTest::newRow("number as letters")
        << int(M::NumerColumn) << "1a" << QStringLiteral("Nieprawidłowa wartość: liczba całkowita");
    QTest::newRow("own name") << int(M::NazwaColumn) << "Poranny" << QString();
    // The message quotes the name as typed.
    QTest::newRow("taken name") << int(M::NazwaColumn) << "Trendy"
                                << QStringLiteral("Wpisana nazwa już istnieje (Trendy).");
    QTest::newRow("unusable name")
        << int(M::NazwaColumn) << "1abc" << QStringLiteral("Podana nazwa jest niepoprawna.");
    // Columns without a text check return an empty message for any text.
    QTest::newRow("other columns refuse nothing") << int(M::CyklColumn) << "x" << QString();
}

// Refusal takes the row, so a program's own name does not count as taken: "Poranny" passes on
// Poranny's row.
void TProgramListTableModelsTest::programRefusals()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, message);
    TProgramsTableModel model(fData);
    QCOMPARE(model.Refusal(Poranny, column, text), message);
}

// The 14 columns are seven days of (time, program) pairs. DayOf halves the column, so column 13 is
// day 6, Sunday. Row headers count from 1, so row 1 shows "2". Choices lists programs for program
// columns and nothing for time columns.
void TProgramListTableModelsTest::scheduleHeaders()
{
    TScheduleTableModel model(fData);
    QCOMPARE(model.columnCount(), 14);
    QCOMPARE(model.rowCount(), 2);
    QCOMPARE(model.headerData(0, Qt::Horizontal, Qt::DisplayRole), QVariant("GG:MM"));
    QCOMPARE(model.headerData(13, Qt::Horizontal, Qt::DisplayRole), QVariant("Program"));
    QCOMPARE(model.headerData(1, Qt::Vertical, Qt::DisplayRole), QVariant("2"));
    QCOMPARE(TScheduleTableModel::DayName(0), QStringLiteral("Poniedziałek"));
    QCOMPARE(TScheduleTableModel::DayName(6), QStringLiteral("Niedziela"));
    QCOMPARE(TScheduleTableModel::DayOf(13), 6);
    QCOMPARE(model.Choices(1), fData.AvailablePrograms());
    QVERIFY(model.Choices(0).isEmpty());
}

// The first row's time is the start of the day and is read-only; its program stays editable.
// Column 12 is Sunday's time.
void TProgramListTableModelsTest::scheduleCells_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");
    QTest::addColumn<bool>("editable");

    const int display = Qt::DisplayRole;
    QTest::newRow("first row's time") << 0 << 0 << display << QVariant("00:00") << false;
    QTest::newRow("second row's time") << 1 << 0 << display << QVariant("06:00") << true;
    QTest::newRow("Sunday's time") << 1 << 12 << int(Qt::EditRole) << QVariant("06:00") << true;
    QTest::newRow("program by label") << 1 << 1 << display << QVariant("PR3") << true;
    // The program cell's edit value is the program's position (3), while its display is the label
    // "PR3".
    QTest::newRow("program edits as position")
        << 1 << 1 << int(Qt::EditRole) << QVariant(3) << true;
    QTest::newRow("first row's program") << 0 << 13 << display << QVariant("PR2") << true;
    QTest::newRow("time centred") << 0 << 0 << int(Qt::TextAlignmentRole)
                                  << QVariant(int(Qt::AlignCenter)) << false;
    QTest::newRow("program centred")
        << 1 << 3 << int(Qt::TextAlignmentRole) << QVariant(int(Qt::AlignCenter)) << true;
    QTest::newRow("no check box") << 1 << 1 << int(Qt::CheckStateRole) << QVariant() << true;
}

// Each data row checks both the answer for the role and whether the cell takes edits.
void TProgramListTableModelsTest::scheduleCells()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(QVariant, expected);
    QFETCH(bool, editable);
    TScheduleTableModel model(fData);
    const QModelIndex cell = model.index(row, column);
    QCOMPARE(model.data(cell, role), expected);
    QCOMPARE(model.flags(cell).testFlag(Qt::ItemIsEditable), editable);
}

// "shown" is the display text after setData. A refused edit leaves the old text: "06:00" in row 1,
// "00:00" in the read-only first row, "PR2" for the unchanged program.
void TProgramListTableModelsTest::scheduleEdits_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("shown");

    QTest::newRow("time") << 1 << 0 << QVariant("07:30") << true << "07:30";
    QTest::newRow("same time") << 1 << 2 << QVariant("06:00") << false << "06:00";
    QTest::newRow("no such time") << 1 << 0 << QVariant("25:00") << false << "06:00";
    QTest::newRow("first row starts the day") << 0 << 0 << QVariant("01:00") << false << "00:00";
    QTest::newRow("program") << 0 << 1 << QVariant(4) << true << "PR4";
    QTest::newRow("same program") << 0 << 1 << QVariant(Poranny) << false << "PR2";
}

// Time cells take text such as "07:30"; program cells take a program position.
void TProgramListTableModelsTest::scheduleEdits()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QVariant, value);
    QFETCH(bool, accepted);
    QFETCH(QString, shown);
    TScheduleTableModel model(fData);
    QSignalSpy edited(&model, &TScheduleTableModel::edited);
    const QModelIndex cell = model.index(row, column);
    QCOMPARE(model.setData(cell, value), accepted);
    QCOMPARE(edited.size(), accepted ? 1 : 0);
    QCOMPARE(cell.data().toString(), shown);
}

// Giving Monday's last row (1,1) program 4 makes Tuesday's first row (0,3) show PR4, because the
// last program of a day carries past midnight. The first dataChanged spans (0,0) to (1,13), the
// whole 2 × 14 grid, which covers both cells.
void TProgramListTableModelsTest::lastRowProgramStartsTheNextDay()
{
    TScheduleTableModel model(fData);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QVERIFY(model.setData(model.index(1, 1), 4));
    QCOMPARE(model.index(0, 3).data().toString(), QStringLiteral("PR4"));
    // The next day's first row is repainted along with the edited one.
    QCOMPARE(changed.size(), 2);
    QCOMPARE(changed.first().at(0).toModelIndex(), model.index(0, 0));
    QCOMPARE(changed.first().at(1).toModelIndex(), model.index(1, 13));
}

// Refusal is static and depends only on the column and the text. Even columns are times, accepted
// from 00:00 to 23:59, so "24:00" and "12:" are refused. Program columns accept any text.
void TProgramListTableModelsTest::scheduleRefusals_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    const QString bad = QStringLiteral("Nieprawidłowy czas: GG:MM, 00:00..23:59");
    QTest::newRow("last minute") << 0 << "23:59" << QString();
    QTest::newRow("midnight again") << 2 << "24:00" << bad;
    QTest::newRow("no minutes") << 4 << "12:" << bad;
    QTest::newRow("programs are chosen from a list") << 1 << "x" << QString();
}

void TProgramListTableModelsTest::scheduleRefusals()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, message);
    // No model is needed because the check is static.
    QCOMPARE(TScheduleTableModel::Refusal(column, text), message);
}

// Runs without a GUI application, since the models are used without any window.
QTEST_GUILESS_MAIN(TProgramListTableModelsTest)
#include "ProgramListTableModelsTest.moc"
