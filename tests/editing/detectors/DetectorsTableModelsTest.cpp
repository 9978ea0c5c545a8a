// The detector grids' table models without a window: what each cell shows for each role, which
// cells are editable, what an edit writes or refuses, and the messages of refused texts.
#include "editing/detectors/DetectorsTableModels.h"
#include "editing/detectors/DetectorsFixture.h"

#include "model/AnsiText.h"
#include "model/Project.h"

#include <QColor>
#include <QSignalSpy>
#include <QTest>

namespace {

// Alias for the first of the fifteen time columns, which follow the eight fixed columns as five
// periods of O, P and N; cell Own + 3k + j is column j of period k, so Own + 14 is the N cell of
// the fifth period.
constexpr int Own = TOwnDetectorsModel::FirstTimeColumn;
// The fixture sets each TO1 to 10*p+i, so under this program D1's first time shows 31 tenths and
// D2's (row 1) shows 32.
constexpr int DailyProgram = 2; // "[P2] Dzienny" in the fixture; its O1 of D1 is 3,1 s

// Builds the expected check-state value, converted to int before wrapping, so the expected data
// holds a plain int rather than the enum type.
QVariant Checked(bool on)
{
    return int(on ? Qt::Checked : Qt::Unchecked);
}

} // namespace

// Drives the own and foreign detector table models straight against a loaded TDetectorsData,
// checking data, flags, setData, signals and the static Refusal texts without any view.
class TDetectorsTableModelsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before every test function and every data row, so edits and emptied counts from one
    // case never reach the next.
    void init()
    {
        BuildProject();
        // Replaced with a fresh object before Load so no rows or names from the previous case
        // remain.
        fData = TDetectorsData();
        fData.Load(GetCurrentProject());
    }

    void headers();
    void ownCells_data();
    void ownCells();
    void ownFlags_data();
    void ownFlags();
    void ownEdits_data();
    void ownEdits();
    void ownRefusals_data();
    void ownRefusals();
    void ownChoices();
    void emptyListShowsOneDeadRow();
    void timesNeedAProgram();
    void foreignCells_data();
    void foreignCells();
    void foreignEdits_data();
    void foreignEdits();
    void foreignRefusals_data();
    void foreignRefusals();
    void foreignReloadShowsAddedRows();

private:
    // Shared by both models in each test; the models are built on it and read or write its rows.
    TDetectorsData fData;
};

// Both models must report their headers in this exact order, since the other tests address cells
// by these column positions.
void TDetectorsTableModelsTest::headers()
{
    TOwnDetectorsModel own(fData);
    QStringList shown;
    for (int c = 0; c < own.columnCount(); ++c)
        shown << own.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    // Eight fixed columns; the fifteen time headers are appended after them.
    QStringList expected = {"Poz",  "Nazwa",  "Typ",    "Liczy",
                            "Neg.", "Awaria", "Nr ext", "Dług. [dm]"};
    // One O, P, N triple per period, five periods, matching the range Own..Own+14.
    for (int period = 0; period < 5; ++period)
        expected << "O"
                 << "P"
                 << "N";
    QCOMPARE(shown, expected);

    // The foreign model's first column has an empty header and, per the later tests, no data and
    // no editing.
    TForeignDetectorsModel foreign(fData);
    shown.clear();
    for (int c = 0; c < foreign.columnCount(); ++c)
        shown << foreign.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    QCOMPARE(shown,
             (QStringList{"", "Sterownik", "Opis sterownika", "Nr det.", "Nazwa detektora"}));
}

// Each row names a cell of the fixture's four detectors, a role, and the exact variant expected;
// an invalid QVariant means the model gives no answer for that role.
void TDetectorsTableModelsTest::ownCells_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");

    // An invalid variant, used where the model must return nothing.
    const QVariant none;
    // The background shared by attribute cells, text and check-box cells alike, while the position
    // cell has none.
    const QColor attribute(237, 247, 247);
    using M = TOwnDetectorsModel;
    // Row 2 is D3, with address 34 and number 3; the text keeps its bracket padding and trailing
    // space.
    QTest::newRow("position") << 2 << M::PositionColumn << int(Qt::DisplayRole)
                              << QVariant(QStringLiteral("34.19 [ 3] "));
    QTest::newRow("position has no colour")
        << 0 << M::PositionColumn << int(Qt::BackgroundRole) << none;
    QTest::newRow("name") << 1 << M::NameColumn << int(Qt::DisplayRole)
                          << QVariant(QStringLiteral("D2"));
    QTest::newRow("name edits as text")
        << 1 << M::NameColumn << int(Qt::EditRole) << QVariant(QStringLiteral("D2"));
    QTest::newRow("attribute colour")
        << 0 << M::NameColumn << int(Qt::BackgroundRole) << QVariant(attribute);
    QTest::newRow("check box colour")
        << 0 << M::CountsColumn << int(Qt::BackgroundRole) << QVariant(attribute);
    QTest::newRow("type by name") << 0 << M::TypeColumn << int(Qt::DisplayRole)
                                  << QVariant(QStringLiteral("DI"));
    // The edit role gives the type's position in the type list, 2, while display gives its name.
    QTest::newRow("type edits as position")
        << 0 << M::TypeColumn << int(Qt::EditRole) << QVariant(2);
    QTest::newRow("counts unchecked")
        << 0 << M::CountsColumn << int(Qt::CheckStateRole) << Checked(false);
    QTest::newRow("check box shows no text")
        << 0 << M::NegationColumn << int(Qt::DisplayRole) << none;
    QTest::newRow("text cell has no check box")
        << 0 << M::NameColumn << int(Qt::CheckStateRole) << none;
    QTest::newRow("whole number") << 0 << M::ExtColumn << int(Qt::DisplayRole) << QVariant(0);
    // D1 under the daily program: the fixture's 31 is shown through the shared TimeText formatter.
    QTest::newRow("time") << 0 << Own << int(Qt::DisplayRole)
                          << QVariant(DetectorCells::TimeText(31));
    QTest::newRow("time of the next detector")
        << 1 << Own << int(Qt::EditRole) << QVariant(DetectorCells::TimeText(32));
    // O1 is the only time the fixture fills, so the next column holds zero and shows as an empty
    // string.
    QTest::newRow("unset time is empty")
        << 0 << Own + 1 << int(Qt::DisplayRole) << QVariant(QString());
    QTest::newRow("time centred") << 0 << Own << int(Qt::TextAlignmentRole)
                                  << QVariant(int(Qt::AlignCenter));
    // Background follows the period, not the column: Own+2 still belongs to the first period,
    // Own+3 starts the second, and the first and fifth periods share the lighter green.
    QTest::newRow("first period") << 0 << Own + 2 << int(Qt::BackgroundRole)
                                  << QVariant(QColor(128, 255, 128));
    QTest::newRow("second period")
        << 0 << Own + 3 << int(Qt::BackgroundRole) << QVariant(QColor(0, 255, 0));
    QTest::newRow("fifth period") << 0 << Own + 14 << int(Qt::BackgroundRole)
                                  << QVariant(QColor(128, 255, 128));
    QTest::newRow("tool tips are not answered")
        << 0 << M::NameColumn << int(Qt::ToolTipRole) << none;
}

// Every row must see all four fixture detectors before the single cell is compared.
void TDetectorsTableModelsTest::ownCells()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(QVariant, expected);
    TOwnDetectorsModel model(fData);
    // Time cells read only the selected program, so without this the time rows would not match.
    model.SetProgram(DailyProgram);
    QCOMPARE(model.rowCount(), 4);
    QCOMPARE(model.data(model.index(row, column), role), expected);
}

// Check boxes are toggled through the check role, not edited, so their columns are checkable but
// not editable; the position column is neither.
void TDetectorsTableModelsTest::ownFlags_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<bool>("editable");
    QTest::addColumn<bool>("checkable");

    using M = TOwnDetectorsModel;
    QTest::newRow("position is read-only") << M::PositionColumn << false << false;
    QTest::newRow("name") << M::NameColumn << true << false;
    QTest::newRow("type") << M::TypeColumn << true << false;
    QTest::newRow("counts") << M::CountsColumn << false << true;
    QTest::newRow("negation") << M::NegationColumn << false << true;
    QTest::newRow("fault") << M::FaultColumn << true << false;
    QTest::newRow("ext") << M::ExtColumn << true << false;
    QTest::newRow("length") << M::LengthColumn << true << false;
    QTest::newRow("first time") << Own << true << false;
    QTest::newRow("last time") << Own + 14 << true << false;
}

// Row 0 is enough, since the flags depend on the column for a loaded row.
void TDetectorsTableModelsTest::ownFlags()
{
    QFETCH(int, column);
    QFETCH(bool, editable);
    QFETCH(bool, checkable);
    TOwnDetectorsModel model(fData);
    const Qt::ItemFlags flags = model.flags(model.index(0, column));
    // Every column, even the read-only position, stays enabled so it can be selected.
    QVERIFY(flags.testFlag(Qt::ItemIsEnabled));
    QCOMPARE(flags.testFlag(Qt::ItemIsEditable), editable);
    QCOMPARE(flags.testFlag(Qt::ItemIsUserCheckable), checkable);
}

// Each row edits row 0 (D1) and then reads one role back; on refusal the cell must still show the
// fixture value.
void TDetectorsTableModelsTest::ownEdits_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<int>("shownRole");
    QTest::addColumn<QVariant>("shown"); // afterwards, either way

    using M = TOwnDetectorsModel;
    const int edit = Qt::EditRole;
    const int display = Qt::DisplayRole;
    const int check = Qt::CheckStateRole;
    QTest::newRow("name") << M::NameColumn << edit << QVariant("Wlot") << true << display
                          << QVariant(QStringLiteral("Wlot"));
    // Writing the value already held returns false, so no edit or change signal fires for a no-op.
    QTest::newRow("same name changes nothing") << M::NameColumn << edit << QVariant("D1") << false
                                               << display << QVariant(QStringLiteral("D1"));
    QTest::newRow("name with a Polish letter")
        << M::NameColumn << edit << QVariant(QStringLiteral("Łuk")) << true << display
        << QVariant(QStringLiteral("Łuk"));
    QTest::newRow("type from the list") << M::TypeColumn << edit << QVariant(3) << true << display
                                        << QVariant(QStringLiteral("DP"));
    QTest::newRow("same type") << M::TypeColumn << edit << QVariant(2) << false << edit
                               << QVariant(2);
    QTest::newRow("counts checked")
        << M::CountsColumn << check << Checked(true) << true << check << Checked(true);
    QTest::newRow("unchecked stays")
        << M::NegationColumn << check << Checked(false) << false << check << Checked(false);
    // A check state sent through the edit role is refused and the box stays unchecked.
    QTest::newRow("check box takes only its role")
        << M::CountsColumn << edit << Checked(true) << false << check << Checked(false);
    QTest::newRow("ext number") << M::ExtColumn << edit << QVariant("12") << true << display
                                << QVariant(12);
    // 254 is the top of the accepted whole-number range, and 255 is refused, leaving the fixture's
    // 0.
    QTest::newRow("length at its maximum")
        << M::LengthColumn << edit << QVariant("254") << true << display << QVariant(254);
    QTest::newRow("length too long")
        << M::LengthColumn << edit << QVariant("255") << false << display << QVariant(0);
    QTest::newRow("ext fraction") << M::ExtColumn << edit << QVariant("1,5") << false << display
                                  << QVariant(0);
    QTest::newRow("ext sign") << M::ExtColumn << edit << QVariant("-1") << false << display
                              << QVariant(0);
    QTest::newRow("time") << Own << edit << QVariant("2,5") << true << display
                          << QVariant(DetectorCells::TimeText(25));
    // Both comma and point decimals are read; 0.35 s is 3.5 tenths and is shown as 4.
    QTest::newRow("time with a point") << Own + 4 << edit << QVariant("0.35") << true << display
                                       << QVariant(DetectorCells::TimeText(4));
    // 100 s is over the 25,5 s limit, so D1 keeps its 31 tenths.
    QTest::newRow("time that does not fit") << Own << edit << QVariant("100") << false << display
                                            << QVariant(DetectorCells::TimeText(31));
    QTest::newRow("time as letters") << Own << edit << QVariant("abc") << false << display
                                     << QVariant(DetectorCells::TimeText(31));
    // The position is derived from the address, so any write is refused and row 0 still shows D1's
    // text.
    QTest::newRow("position is not written") << M::PositionColumn << edit << QVariant("x") << false
                                             << display << QVariant(QStringLiteral("33.1 [ 1] "));
}

// Accepted edits must emit exactly one edited and one dataChanged; refused ones emit neither.
void TDetectorsTableModelsTest::ownEdits()
{
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(QVariant, value);
    QFETCH(bool, accepted);
    QFETCH(int, shownRole);
    QFETCH(QVariant, shown);
    TOwnDetectorsModel model(fData);
    model.SetProgram(DailyProgram);
    QSignalSpy edited(&model, &TOwnDetectorsModel::edited);
    // Watched alongside edited so a view would repaint the same single change.
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const QModelIndex cell = model.index(0, column);
    // setData's return value is the accept flag, compared with the row's expectation.
    QCOMPARE(model.setData(cell, value, role), accepted);
    QCOMPARE(edited.size(), accepted ? 1 : 0);
    QCOMPARE(changed.size(), accepted ? 1 : 0);
    // Read back through the chosen role to see both the written value and an unchanged one.
    QCOMPARE(model.data(cell, shownRole), shown);
    // Only the program shown is written.
    QCOMPARE(int(fData.Row(0).Times[1].TO1), 21);
}

// Refusal is static and works on raw text per column; an empty message means the text would be
// accepted.
void TDetectorsTableModelsTest::ownRefusals_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    using M = TOwnDetectorsModel;
    // One message covers both the ext and length columns, each limited to whole numbers 0..254.
    const QString whole = QStringLiteral("Nieprawidłowa wartość: liczba całkowita 0..254");
    const QString time = QStringLiteral("Nieprawidłowa wartość: czas 0..25,5 s");
    QTest::newRow("name") << M::NameColumn << "Wlot" << QString();
    // An empty name draws no message, while a name starting with a digit does.
    QTest::newRow("empty name") << M::NameColumn << "" << QString();
    QTest::newRow("name with a digit first")
        << M::NameColumn << "1abc" << QStringLiteral("Nazwa zmiennej \"1abc\" nie jest poprawna");
    QTest::newRow("ext") << M::ExtColumn << "254" << QString();
    QTest::newRow("ext too big") << M::ExtColumn << "255" << whole;
    QTest::newRow("length fraction") << M::LengthColumn << "2,5" << whole;
    QTest::newRow("time") << Own << "25,5" << QString();
    QTest::newRow("time too long") << Own + 14 << "25,6" << time;
    QTest::newRow("time as letters") << Own + 7 << "abc" << time;
    // Columns filled from a list give no message for any text.
    QTest::newRow("lists refuse nothing") << M::TypeColumn << "abc" << QString();
}

void TDetectorsTableModelsTest::ownRefusals()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QCOMPARE(TOwnDetectorsModel::Refusal(column, text), message);
}

// Type and fault cells offer their name lists as choices; plain text columns offer none.
void TDetectorsTableModelsTest::ownChoices()
{
    TOwnDetectorsModel model(fData);
    QCOMPARE(model.Choices(TOwnDetectorsModel::TypeColumn), TDetectorsData::TypeNames());
    QCOMPARE(model.Choices(TOwnDetectorsModel::FaultColumn), fData.FaultNames());
    QVERIFY(model.Choices(TOwnDetectorsModel::NameColumn).isEmpty());
}

// With no detectors each model still shows one row, but its cells give no text or colour, take no
// edits and refuse every write.
void TDetectorsTableModelsTest::emptyListShowsOneDeadRow()
{
    // Clearing the counts after init leaves the project with no own or foreign detectors to load.
    rc.IloscDet = 0;
    rc.IloscDetObcych = 0;
    fData = TDetectorsData();
    fData.Load(GetCurrentProject());
    TOwnDetectorsModel own(fData);
    TForeignDetectorsModel foreign(fData);
    QCOMPARE(own.rowCount(), 1);
    QCOMPARE(foreign.rowCount(), 1);
    for (const QModelIndex &cell : {own.index(0, TOwnDetectorsModel::NameColumn), own.index(0, Own),
                                    foreign.index(0, TForeignDetectorsModel::NameColumn)}) {
        QVERIFY(!cell.data(Qt::DisplayRole).isValid());
        QVERIFY(!cell.data(Qt::BackgroundRole).isValid());
        QVERIFY(!cell.flags().testFlag(Qt::ItemIsEditable));
        // setData is non-const, so the model is reached through the index's const pointer.
        QVERIFY(!const_cast<QAbstractItemModel *>(cell.model())->setData(cell, "1"));
    }
}

// With no program loaded the time cells stay blank and refuse writes, yet keep their period
// colour.
void TDetectorsTableModelsTest::timesNeedAProgram()
{
    Programy.Clear();
    rc.IloscProg = 0;
    fData = TDetectorsData();
    fData.Load(GetCurrentProject());
    // Confirms the emptied program list reached the loaded data before the model is built.
    QCOMPARE(fData.ProgramCount(), 0);
    TOwnDetectorsModel model(fData);
    const QModelIndex time = model.index(0, Own);
    QVERIFY(!time.data().isValid());
    // The colour does not depend on a program, so the first period keeps its light green.
    QCOMPARE(time.data(Qt::BackgroundRole), QVariant(QColor(128, 255, 128)));
    QVERIFY(!model.setData(time, "1"));
}

// The fixture's single foreign detector names controller 0 and number 5.
void TDetectorsTableModelsTest::foreignCells_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("role");
    QTest::addColumn<QVariant>("expected");

    using M = TForeignDetectorsModel;
    QTest::newRow("blank first column") << 0 << int(Qt::DisplayRole) << QVariant();
    // Position 0 shows SB, the first stored controller, although SA sorts before it, so positions
    // follow the stored order.
    QTest::newRow("controller by name")
        << M::ControllerColumn << int(Qt::DisplayRole) << QVariant(QStringLiteral("SB"));
    QTest::newRow("controller edits as position")
        << M::ControllerColumn << int(Qt::EditRole) << QVariant(0);
    QTest::newRow("description") << M::DescriptionColumn << int(Qt::DisplayRole)
                                 << QVariant(QStringLiteral("drugi"));
    QTest::newRow("number") << M::NumberColumn << int(Qt::DisplayRole)
                            << QVariant(QStringLiteral("5"));
    QTest::newRow("name") << M::NameColumn << int(Qt::EditRole) << QVariant(QStringLiteral("DO1"));
    QTest::newRow("no colour") << M::NameColumn << int(Qt::BackgroundRole) << QVariant();
}

// Only row 0 exists, since the fixture holds one foreign detector.
void TDetectorsTableModelsTest::foreignCells()
{
    QFETCH(int, column);
    QFETCH(int, role);
    QFETCH(QVariant, expected);
    TForeignDetectorsModel model(fData);
    QCOMPARE(model.rowCount(), 1);
    QCOMPARE(model.data(model.index(0, column), role), expected);
}

// Controller takes a list position; number and name take text; description and the blank column
// cannot be edited.
void TDetectorsTableModelsTest::foreignEdits_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<bool>("editable");

    using M = TForeignDetectorsModel;
    QTest::newRow("another controller") << M::ControllerColumn << QVariant(1) << true << true;
    // Choosing the controller already set is refused as a no-op.
    QTest::newRow("same controller") << M::ControllerColumn << QVariant(0) << false << true;
    QTest::newRow("number") << M::NumberColumn << QVariant("7") << true << true;
    QTest::newRow("same number") << M::NumberColumn << QVariant("5") << false << true;
    QTest::newRow("name") << M::NameColumn << QVariant("Obcy") << true << true;
    QTest::newRow("description is read-only")
        << M::DescriptionColumn << QVariant("x") << false << false;
    QTest::newRow("blank column is read-only") << 0 << QVariant("x") << false << false;
}

// Checks the editable flag first, then that an accepted write emits one edited signal and reads
// back the same edit-role value.
void TDetectorsTableModelsTest::foreignEdits()
{
    QFETCH(int, column);
    QFETCH(QVariant, value);
    QFETCH(bool, accepted);
    QFETCH(bool, editable);
    TForeignDetectorsModel model(fData);
    QSignalSpy edited(&model, &TForeignDetectorsModel::edited);
    const QModelIndex cell = model.index(0, column);
    QCOMPARE(model.flags(cell).testFlag(Qt::ItemIsEditable), editable);
    QCOMPARE(model.setData(cell, value, Qt::EditRole), accepted);
    QCOMPARE(edited.size(), accepted ? 1 : 0);
    // Only accepted writes are read back; refused ones keep the fixture value.
    if (accepted)
        QCOMPARE(model.data(cell, Qt::EditRole), value);
}

// Foreign numbers allow 0..99 and at most two characters, and names follow the same rule as own
// detector names.
void TDetectorsTableModelsTest::foreignRefusals_data()
{
    QTest::addColumn<int>("column");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("message");

    using M = TForeignDetectorsModel;
    const QString number = QStringLiteral("Nieprawidłowa wartość: numer 0..99");
    QTest::newRow("number") << M::NumberColumn << "99" << QString();
    QTest::newRow("number too big") << M::NumberColumn << "100" << number;
    // Refused despite equalling 7, because the text itself is too long.
    QTest::newRow("number with a leading zero too long") << M::NumberColumn << "007" << number;
    QTest::newRow("name") << M::NameColumn << "Obcy" << QString();
    QTest::newRow("bad name") << M::NameColumn << "a b"
                              << QStringLiteral("Nazwa zmiennej \"a b\" nie jest poprawna");
    QTest::newRow("controller refuses nothing") << M::ControllerColumn << "x" << QString();
}

void TDetectorsTableModelsTest::foreignRefusals()
{
    QFETCH(int, column);
    QFETCH(QString, text);
    QFETCH(QString, message);
    QCOMPARE(TForeignDetectorsModel::Refusal(column, text), message);
}

// Rows added to the data stay hidden until Reload, which resets the model once and then shows the
// new editable row.
void TDetectorsTableModelsTest::foreignReloadShowsAddedRows()
{
    TForeignDetectorsModel model(fData);
    QCOMPARE(model.Choices(TForeignDetectorsModel::ControllerColumn), fData.ControllerNames);
    // Adds a second foreign detector directly to the data, bypassing the model.
    QVERIFY(fData.AddForeign());
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Must be called after changing the data so the row count is read again.
    model.Reload();
    QCOMPARE(reset.size(), 1);
    QCOMPARE(model.rowCount(), 2);
    QVERIFY(model.flags(model.index(1, TForeignDetectorsModel::NameColumn))
                .testFlag(Qt::ItemIsEditable));
}

// No GUI application is needed, since the models are tested without widgets.
QTEST_GUILESS_MAIN(TDetectorsTableModelsTest)
#include "DetectorsTableModelsTest.moc"
