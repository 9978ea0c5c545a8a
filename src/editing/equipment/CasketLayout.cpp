#include "editing/equipment/CasketLayout.h"

namespace {

constexpr int CpuAddress = 31;
constexpr int FirstSmallAddress = 32;

} // namespace

TCasketLayout TCasketLayout::ForType(int casketType)
{
    TCasketLayout layout;
    auto fixed = [&layout](int row, int column, TCasketCellKind kind, const QString &text,
                           int rowSpan = 1, int columnSpan = 1) {
        layout.add({row, column, rowSpan, columnSpan, kind, -1, text});
    };
    auto slot = [&layout](int row, int column, TCasketCellKind kind, int address, int rowSpan = 1) {
        layout.add({row, column, rowSpan, 1, kind, address, QString()});
    };
    auto number = [&fixed](int row, int column, int address) {
        fixed(row, column, TCasketCellKind::Address, QString::number(address));
    };

    if (casketType == 2) {
        // Maxi: small modules in the upper row beside the display, output modules and the CPU
        // in the lower row.
        constexpr int smallSlots = 13;
        constexpr int largeSlots = 15;
        for (int i = 0; i < smallSlots; ++i) {
            const int address = FirstSmallAddress + smallSlots - 1 - i;
            slot(0, i, TCasketCellKind::SmallSlot, address);
            number(1, i, address);
        }
        fixed(0, smallSlots, TCasketCellKind::Display, QStringLiteral("Wyświetlacz"), 2,
              largeSlots + 1 - smallSlots);
        for (int i = 0; i < largeSlots; ++i) {
            const int address = largeSlots - i;
            slot(2, i, TCasketCellKind::LargeSlot, address);
            number(3, i, address);
        }
        fixed(2, largeSlots, TCasketCellKind::Cpu, QStringLiteral("QX-CPU"));
        number(3, largeSlots, CpuAddress);
        layout.fRows = 4;
        layout.fColumns = largeSlots + 1;
        return layout;
    }

    // Mini and midi: output modules left of the CPU, small modules right of it under the
    // display; an output slot is as tall as the display and a small slot together.
    const int largeSlots = casketType == 0 ? 4 : 8;
    constexpr int smallSlots = 8;
    for (int i = 0; i < largeSlots; ++i) {
        const int address = largeSlots - i;
        slot(0, i, TCasketCellKind::LargeSlot, address, 2);
        number(2, i, address);
    }
    fixed(0, largeSlots, TCasketCellKind::Cpu, QStringLiteral("CPU"), 2);
    number(2, largeSlots, CpuAddress);
    fixed(0, largeSlots + 1, TCasketCellKind::Display, QStringLiteral("Wyświetlacz"), 1,
          smallSlots);
    for (int i = 0; i < smallSlots; ++i) {
        const int address = FirstSmallAddress + smallSlots - 1 - i;
        slot(1, largeSlots + 1 + i, TCasketCellKind::SmallSlot, address);
        number(2, largeSlots + 1 + i, address);
    }
    layout.fRows = 3;
    layout.fColumns = largeSlots + 1 + smallSlots;
    return layout;
}

void TCasketLayout::add(TCasketCell cell)
{
    fCells.append(std::move(cell));
}

const TCasketCell *TCasketLayout::cellAt(int row, int column) const
{
    for (const TCasketCell &cell : fCells) {
        if (row >= cell.row && row < cell.row + cell.rowSpan && column >= cell.column &&
            column < cell.column + cell.columnSpan)
            return &cell;
    }
    return nullptr;
}

const TCasketCell *TCasketLayout::slotOf(int address) const
{
    for (const TCasketCell &cell : fCells) {
        if (cell.isSlot() && cell.address == address)
            return &cell;
    }
    return nullptr;
}

QList<int> TCasketLayout::slotAddresses(TCasketCellKind kind) const
{
    QList<int> addresses;
    for (const TCasketCell &cell : fCells) {
        if (cell.kind == kind)
            addresses.append(cell.address);
    }
    return addresses;
}
