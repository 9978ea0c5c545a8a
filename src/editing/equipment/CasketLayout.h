// The grid of one cabinet view: which cell is a slot for which bus address, and which cells are
// fixed decoration (labels, address numbers, the CPU, the display panel). The window draws it;
// the placement logic and the tests use it without any widget.
#pragma once

#include <QList>
#include <QString>

#include <optional>

enum class TCasketCellKind {
    LargeSlot, // takes the 4-group output module
    SmallSlot, // takes the 3-unit detector and I/O modules
    Address,   // the base address printed next to a slot
    Cpu,       // the fixed CPU cell
    Display,   // the display panel
};

struct TCasketCell
{
    int row = 0;
    int column = 0;
    int rowSpan = 1;
    int columnSpan = 1;
    TCasketCellKind kind = TCasketCellKind::Address;
    int address = -1; // bus address of a slot; -1 for fixed cells
    QString text;     // the fixed text of a fixed cell

    bool isSlot() const
    {
        return kind == TCasketCellKind::LargeSlot || kind == TCasketCellKind::SmallSlot;
    }
};

class TCasketLayout
{
public:
    // The view of cabinet type 0 (mini), 1 (midi) or 2 (maxi); any other value gives midi, the
    // default cabinet, so a damaged file still opens in a usable view.
    static TCasketLayout ForType(int casketType);

    int rowCount() const { return fRows; }
    int columnCount() const { return fColumns; }
    const QList<TCasketCell> &cells() const { return fCells; }

    // The cell whose area covers the grid position, if any.
    const TCasketCell *cellAt(int row, int column) const;
    // The slot cell of a base address, if the view has one.
    const TCasketCell *slotOf(int address) const;
    // Slot addresses of one kind, left to right.
    QList<int> slotAddresses(TCasketCellKind kind) const;

private:
    void add(TCasketCell cell);

    int fRows = 0;
    int fColumns = 0;
    QList<TCasketCell> fCells;
};
