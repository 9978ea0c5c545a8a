#include "editing/equipment/CasketFrame.h"

#include "editing/equipment/EquipmentData.h"
#include "model/Error.h"
#include "model/Questions.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>
#include <QSet>

namespace {

// Light fills so the module types can be told apart at a glance; text stays black on them.
QColor ModuleColour(quint8 id)
{
    switch (id) {
    case ModuleId_SG4:
        return QColor(0xc8, 0xe6, 0xc9);
    case ModuleId_LD8:
        return QColor(0xbb, 0xde, 0xfb);
    case ModuleId_IO16:
        return QColor(0xff, 0xec, 0xb3);
    case ModuleId_VI32:
        return QColor(0xe1, 0xbe, 0xe7);
    default:
        return QColor(0xe0, 0xe0, 0xe0);
    }
}

QStringList MenuCaptions(TCasketCellKind kind)
{
    if (kind == TCasketCellKind::LargeSlot)
        return {QStringLiteral(" "), QStringLiteral("QX-SG4")};
    return {QStringLiteral(" "), QStringLiteral("QX-LD8"), QStringLiteral("QX-IO16"),
            QStringLiteral("QX-VI32")};
}

} // namespace

TCasketFrame::TCasketFrame(TEquipmentData &data, QWidget *parent)
    : QTableWidget(parent), fData(data)
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setTabKeyNavigation(false);
    setWordWrap(false);
    setAccessibleName(QStringLiteral("Szafa sterownika"));
    // As tall as the cabinet drawing, never stretched into empty rows.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Rebuild();
}

void TCasketFrame::Rebuild()
{
    clearSelection();
    clear();
    clearSpans();
    fLayout = TCasketLayout::ForType(fData.CasketType());
    setRowCount(fLayout.rowCount());
    setColumnCount(fLayout.columnCount());
    for (const TCasketCell &cell : fLayout.cells())
        ShowCell(cell);
    const int minimumWidth = fontMetrics().horizontalAdvance(QStringLiteral("QX-VI32")) + 10;
    horizontalHeader()->setMinimumSectionSize(minimumWidth);
    ApplyRowHeights();
    // Keyboard users start at the leftmost output slot.
    const QList<int> large = fLayout.slotAddresses(TCasketCellKind::LargeSlot);
    if (!large.isEmpty())
        setCurrentIndex(IndexOfAddress(large.first()));
    clearSelection();
    updateGeometry();
}

void TCasketFrame::ApplyRowHeights()
{
    // Heights follow the font so the drawing scales with the screen; an output module is
    // twice as tall as a small one, as in the cabinet.
    const int unit = fontMetrics().height();
    const int address = unit + unit / 2;
    for (int row = 0; row < rowCount(); ++row) {
        int height = address;
        for (const TCasketCell &cell : fLayout.cells()) {
            if (cell.row != row || cell.kind == TCasketCellKind::Address)
                continue;
            if (cell.kind == TCasketCellKind::SmallSlot)
                height = 3 * unit;
            else if (cell.kind == TCasketCellKind::LargeSlot && cell.rowSpan == 1)
                height = 6 * unit;
            else if (cell.kind == TCasketCellKind::Display && cell.rowSpan == 1)
                height = 3 * unit;
        }
        setRowHeight(row, height);
    }
}

void TCasketFrame::ShowCell(const TCasketCell &cell)
{
    if (cell.rowSpan > 1 || cell.columnSpan > 1)
        setSpan(cell.row, cell.column, cell.rowSpan, cell.columnSpan);
    auto *item = new QTableWidgetItem;
    item->setTextAlignment(Qt::AlignCenter);
    setItem(cell.row, cell.column, item);
    if (cell.isSlot()) {
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        ShowModule(cell);
        return;
    }
    // Fixed cells: bold, never selectable.
    item->setFlags(Qt::ItemIsEnabled);
    item->setText(cell.text);
    QFont bold = font();
    bold.setBold(true);
    item->setFont(bold);
    switch (cell.kind) {
    case TCasketCellKind::Cpu:
        item->setBackground(QColor(0xb0, 0xbe, 0xc5));
        item->setForeground(Qt::black);
        item->setToolTip(TModuleDescription::GetFromId(ModuleId_CPU).Description);
        break;
    case TCasketCellKind::Display:
        item->setBackground(QColor(0x37, 0x47, 0x4f));
        item->setForeground(Qt::white);
        break;
    default:
        break;
    }
}

void TCasketFrame::ShowModule(const TCasketCell &cell)
{
    QTableWidgetItem *slotItem = item(cell.row, cell.column);
    const auto &modules = fData.Modules();
    const auto it = modules.find(cell.address);
    if (it == modules.end()) {
        slotItem->setText(QString());
        slotItem->setData(Qt::BackgroundRole, QVariant());
        slotItem->setData(Qt::ForegroundRole, QVariant());
        slotItem->setToolTip(QStringLiteral("Adres %1: wolne gniazdo").arg(cell.address));
        return;
    }
    const TModuleDescription &description = it->second.Description;
    slotItem->setText(description.Name);
    slotItem->setBackground(ModuleColour(description.Id));
    slotItem->setForeground(Qt::black);
    slotItem->setToolTip(
        QStringLiteral("Adres %1: %2").arg(cell.address).arg(description.Description));
}

QModelIndex TCasketFrame::IndexOfAddress(int address) const
{
    const TCasketCell *cell = fLayout.slotOf(address);
    return cell ? model()->index(cell->row, cell->column) : QModelIndex();
}

const TCasketCell *TCasketFrame::SlotAt(const QModelIndex &index) const
{
    if (!index.isValid())
        return nullptr;
    const TCasketCell *cell = fLayout.cellAt(index.row(), index.column());
    return cell && cell->isSlot() ? cell : nullptr;
}

std::unique_ptr<QMenu> TCasketFrame::CreateMenu(const QModelIndex &at)
{
    const TCasketCell *under = SlotAt(at);
    QSet<TCasketCellKind> selectedKinds;
    for (const QModelIndex &index : selectedIndexes()) {
        if (const TCasketCell *cell = SlotAt(index))
            selectedKinds.insert(cell->kind);
    }
    TCasketCellKind kind;
    if (under)
        kind = under->kind;
    else if (selectedKinds.size() == 1)
        kind = *selectedKinds.begin();
    else
        return nullptr;
    if (!selectedKinds.contains(kind))
        return nullptr;

    auto menu = std::make_unique<QMenu>(this);
    for (const QString &caption : MenuCaptions(kind)) {
        QAction *action = menu->addAction(caption);
        if (caption.trimmed().isEmpty())
            action->setToolTip(QStringLiteral("Usuń moduł z gniazda"));
        connect(action, &QAction::triggered, this, [this, caption, kind] {
            try {
                PlaceOnSelection(caption, kind);
            } catch (const TError &error) {
                Questions().error(error.message());
            }
        });
    }
    menu->setToolTipsVisible(true);
    return menu;
}

void TCasketFrame::PlaceOnSelection(const QString &caption, TCasketCellKind kind)
{
    QSet<int> done;
    bool changed = false;
    for (const QModelIndex &index : selectedIndexes()) {
        const TCasketCell *cell = SlotAt(index);
        if (!cell || cell->kind != kind || done.contains(cell->address))
            continue;
        done.insert(cell->address);
        changed |= fData.Place(caption, cell->address);
        ShowModule(*cell);
    }
    if (changed)
        Q_EMIT ModulesChanged();
}

void TCasketFrame::contextMenuEvent(QContextMenuEvent *event)
{
    if (event->reason() == QContextMenuEvent::Mouse) {
        const QModelIndex at = indexAt(viewport()->mapFromGlobal(event->globalPos()));
        if (std::unique_ptr<QMenu> menu = CreateMenu(at))
            menu->exec(event->globalPos());
    } else {
        MenuFromKeyboard();
    }
    event->accept();
}

void TCasketFrame::MenuFromKeyboard()
{
    const QModelIndex at = currentIndex();
    // The current slot is what the keyboard points at, also when nothing is selected yet.
    if (SlotAt(at) && !selectionModel()->isSelected(at))
        selectionModel()->select(at, QItemSelectionModel::Select);
    if (std::unique_ptr<QMenu> menu = CreateMenu(at))
        menu->exec(viewport()->mapToGlobal(visualRect(at).center()));
}

void TCasketFrame::keyPressEvent(QKeyEvent *event)
{
    // The platform sends the Menu key as a context menu event; Shift+F10, offered beside it,
    // is ours to handle.
    if (event->key() == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier) {
        MenuFromKeyboard();
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace) {
        PlaceOnSelection(QString(), TCasketCellKind::LargeSlot);
        PlaceOnSelection(QString(), TCasketCellKind::SmallSlot);
        event->accept();
        return;
    }
    QTableWidget::keyPressEvent(event);
}

QSize TCasketFrame::sizeHint() const
{
    int height = 2 * frameWidth();
    for (int row = 0; row < rowCount(); ++row)
        height += rowHeight(row);
    // Wide enough for the widest cabinet, so switching the type does not need a wider window.
    int columns = 0;
    for (int type : {CasketType_Mini, CasketType_Midi, CasketType_Maxi})
        columns = qMax(columns, TCasketLayout::ForType(type).columnCount());
    const int width = 2 * frameWidth() + columns * horizontalHeader()->minimumSectionSize();
    return {width, height};
}
