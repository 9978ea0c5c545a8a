// The drawing of one cabinet: its slots with the modules placed in them, the address printed
// next to every slot, the CPU and the display panel. Slots are selected with the mouse or the
// keyboard; the pop-up menu (right button, Menu key or Shift+F10) places a module type in every
// selected slot of the kind under the cursor, Delete empties them.
#pragma once

#include "editing/equipment/CasketLayout.h"

#include <QTableWidget>

class TEquipmentData;
class QMenu;

class TCasketFrame : public QTableWidget
{
    Q_OBJECT

public:
    TCasketFrame(TEquipmentData &data, QWidget *parent = nullptr);

    // Shows the view of the data's cabinet type over the data's modules.
    void Rebuild();
    const TCasketLayout &Layout() const { return fLayout; }

    // The grid cell of a slot address, or an invalid index when the view has no such slot.
    QModelIndex IndexOfAddress(int address) const;

    // The pop-up menu for the current selection: module types for the kind of slot at the
    // given cell (or, when that is no slot, of the selected slots), nullptr when there is
    // nothing to place into. Triggering an entry places it.
    std::unique_ptr<QMenu> CreateMenu(const QModelIndex &at);

    // Places the module type named by a menu caption into the selected slots of one kind.
    // Throws TError for an unknown name.
    void PlaceOnSelection(const QString &caption, TCasketCellKind kind);

    QSize sizeHint() const override;

Q_SIGNALS:
    // The module map changed through this view.
    void ModulesChanged();

protected:
    void contextMenuEvent(QContextMenuEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    // The pop-up menu at the current cell (Menu key, Shift+F10).
    void MenuFromKeyboard();
    void ShowCell(const TCasketCell &cell);
    void ShowModule(const TCasketCell &cell);
    const TCasketCell *SlotAt(const QModelIndex &index) const;
    void ApplyRowHeights();

    TEquipmentData &fData;
    TCasketLayout fLayout;
};
