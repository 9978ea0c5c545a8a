// The three cabinet views offer exactly the slots and addresses of the real cabinets, every slot
// shows its address next to it, and no two cells overlap.
#include "editing/equipment/CasketLayout.h"

#include <QSet>
#include <QTest>

class TCasketLayoutTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void offeredSlots_data();
    void offeredSlots();
    void addressNextToEverySlot_data() { offeredSlots_data(); }
    void addressNextToEverySlot();
    void cellsDoNotOverlap_data() { offeredSlots_data(); }
    void cellsDoNotOverlap();
    void unknownTypeFallsBackToMidi();
};

static QList<int> range(int from, int downTo)
{
    QList<int> list;
    for (int a = from; a >= downTo; --a)
        list.append(a);
    return list;
}

void TCasketLayoutTest::offeredSlots_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QList<int>>("large");
    QTest::addColumn<QList<int>>("small");
    QTest::addColumn<QString>("cpu");

    QTest::newRow("mini") << 0 << range(4, 1) << range(39, 32) << "CPU";
    QTest::newRow("midi") << 1 << range(8, 1) << range(39, 32) << "CPU";
    QTest::newRow("maxi") << 2 << range(15, 1) << range(44, 32) << "QX-CPU";
}

void TCasketLayoutTest::offeredSlots()
{
    QFETCH(int, type);
    QFETCH(QList<int>, large);
    QFETCH(QList<int>, small);
    QFETCH(QString, cpu);

    const TCasketLayout layout = TCasketLayout::ForType(type);
    QCOMPARE(layout.slotAddresses(TCasketCellKind::LargeSlot), large);
    QCOMPARE(layout.slotAddresses(TCasketCellKind::SmallSlot), small);

    int cpuCells = 0, displayCells = 0;
    for (const TCasketCell &cell : layout.cells()) {
        if (cell.kind == TCasketCellKind::Cpu) {
            ++cpuCells;
            QCOMPARE(cell.text, cpu);
        }
        if (cell.kind == TCasketCellKind::Display) {
            ++displayCells;
            QCOMPARE(cell.text, QStringLiteral("Wyświetlacz"));
        }
    }
    QCOMPARE(cpuCells, 1);
    QCOMPARE(displayCells, 1);
    QVERIFY(!layout.slotOf(31));
    QVERIFY(!layout.slotOf(30));
    QCOMPARE(layout.slotOf(small.first())->kind, TCasketCellKind::SmallSlot);
}

void TCasketLayoutTest::addressNextToEverySlot()
{
    QFETCH(int, type);
    const TCasketLayout layout = TCasketLayout::ForType(type);
    for (const TCasketCell &cell : layout.cells()) {
        if (!cell.isSlot() && cell.kind != TCasketCellKind::Cpu)
            continue;
        const TCasketCell *below = layout.cellAt(cell.row + cell.rowSpan, cell.column);
        QVERIFY2(below, qPrintable(QStringLiteral("nothing under %1").arg(cell.address)));
        QCOMPARE(below->kind, TCasketCellKind::Address);
        const int expected = cell.kind == TCasketCellKind::Cpu ? 31 : cell.address;
        QCOMPARE(below->text, QString::number(expected));
    }
}

void TCasketLayoutTest::cellsDoNotOverlap()
{
    QFETCH(int, type);
    const TCasketLayout layout = TCasketLayout::ForType(type);
    QSet<QPair<int, int>> taken;
    for (const TCasketCell &cell : layout.cells()) {
        QVERIFY(cell.row >= 0 && cell.row + cell.rowSpan <= layout.rowCount());
        QVERIFY(cell.column >= 0 && cell.column + cell.columnSpan <= layout.columnCount());
        for (int r = cell.row; r < cell.row + cell.rowSpan; ++r) {
            for (int c = cell.column; c < cell.column + cell.columnSpan; ++c) {
                QVERIFY2(!taken.contains({r, c}),
                         qPrintable(QStringLiteral("%1,%2").arg(r).arg(c)));
                taken.insert({r, c});
                QCOMPARE(layout.cellAt(r, c), &cell);
            }
        }
    }
}

void TCasketLayoutTest::unknownTypeFallsBackToMidi()
{
    QCOMPARE(TCasketLayout::ForType(7).slotAddresses(TCasketCellKind::LargeSlot), range(8, 1));
}

QTEST_APPLESS_MAIN(TCasketLayoutTest)
#include "CasketLayoutTest.moc"
