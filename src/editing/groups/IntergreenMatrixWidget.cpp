#include "editing/groups/IntergreenMatrixWidget.h"

#include "model/Tables.h"
#include "transitions/SafetyMarks.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QValidator>

namespace {

const QString Corner = QStringLiteral("GRUPY");
const QString Starting = QStringLiteral("=====> ROZPOCZYNAJĄCE");
const QString Ending = QStringLiteral("KOŃCZĄCE <=====");
constexpr int CellWidth = 30;

QFont sized(QFont font, int points)
{
    font.setPointSize(points);
    return font;
}

QColor fixedColour()
{
    return QApplication::palette().color(QPalette::Button);
}

// Lets through what can still become an accepted cell while typing.
class TCellValidator : public QValidator
{
public:
    TCellValidator(TIntergreenKind kind, QObject *parent) : QValidator(parent), fKind(kind) {}

    State validate(QString &input, int &) const override
    {
        if (ParseIntergreenCell(input, fKind))
            return Acceptable;
        const QString t = input.trimmed();
        if ((t == QLatin1String("-") && fKind == TIntergreenKind::Correction) ||
            t == QLatin1String("+"))
            return Intermediate;
        return Invalid;
    }

private:
    TIntergreenKind fKind;
};

class TCellDelegate : public QStyledItemDelegate
{
public:
    TCellDelegate(TIntergreenKind kind, QObject *parent) : QStyledItemDelegate(parent), fKind(kind)
    {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setValidator(new TCellValidator(fKind, editor));
        editor->setFrame(false);
        editor->setAlignment(Qt::AlignCenter);
        return editor;
    }

private:
    TIntergreenKind fKind;
};

// The labels of the starting groups: the band "=====> ROZPOCZYNAJĄCE" over all columns and each
// group's label written downwards in its column.
class TStartingHeader : public QHeaderView
{
public:
    explicit TStartingHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
    {
        setSectionResizeMode(QHeaderView::Fixed);
        setDefaultSectionSize(CellWidth);
        setHighlightSections(false);
    }

    int BandHeight() const { return QFontMetrics(sized(font(), 10)).height() + 6; }
    int LabelHeight() const { return fLabelHeight; }
    void SetLabelHeight(int h) { fLabelHeight = h; }

protected:
    QSize sizeHint() const override { return {length(), BandHeight() + fLabelHeight}; }
    void paintSection(QPainter *painter, const QRect &rect, int section) const override
    {
        const auto *m = static_cast<const TIntergreenModel *>(model());
        const QRect label = rect.adjusted(0, BandHeight(), 0, 0);
        painter->setClipRect(label);
        painter->fillRect(label, m->LabelColour(Qt::Horizontal, section));
        painter->setPen(palette().color(QPalette::Mid));
        painter->drawRect(label.adjusted(0, 0, -1, -1));
        painter->setPen(palette().color(QPalette::ButtonText));
        painter->translate(label.left() + (label.width() + painter->fontMetrics().ascent()) / 2 -
                               painter->fontMetrics().descent(),
                           label.top() + 4);
        painter->rotate(90);
        painter->drawText(0, 0, m->Groups().Label(section));
    }
    void paintEvent(QPaintEvent *event) override
    {
        QHeaderView::paintEvent(event);
        if (count() == 0)
            return;
        QPainter painter(viewport());
        const int left = sectionViewportPosition(0);
        const int right = sectionViewportPosition(count() - 1) + sectionSize(count() - 1);
        const QRect band(left, 0, right - left, BandHeight());
        painter.fillRect(band, palette().color(QPalette::Button));
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(band.adjusted(0, 0, -1, -1));
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.setFont(sized(font(), 10));
        painter.drawText(band.adjusted(6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, Starting);
    }

private:
    int fLabelHeight = 40;
};

// The labels of the ending groups: the band "KOŃCZĄCE <=====" written upwards along all rows
// and each group's label in its row.
class TEndingHeader : public QHeaderView
{
public:
    explicit TEndingHeader(QWidget *parent) : QHeaderView(Qt::Vertical, parent)
    {
        setSectionResizeMode(QHeaderView::Fixed);
        setHighlightSections(false);
    }

    int BandWidth() const { return QFontMetrics(sized(font(), 10)).height() + 6; }
    void SetLabelWidth(int w) { fLabelWidth = w; }

protected:
    QSize sizeHint() const override { return {BandWidth() + fLabelWidth, length()}; }
    void paintSection(QPainter *painter, const QRect &rect, int section) const override
    {
        const auto *m = static_cast<const TIntergreenModel *>(model());
        const QRect label = rect.adjusted(BandWidth(), 0, 0, 0);
        painter->setClipRect(label);
        painter->fillRect(label, m->LabelColour(Qt::Vertical, section));
        painter->setPen(palette().color(QPalette::Mid));
        painter->drawRect(label.adjusted(0, 0, -1, -1));
        painter->setPen(palette().color(QPalette::ButtonText));
        painter->drawText(label.adjusted(4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                          m->Groups().Label(section));
    }
    void paintEvent(QPaintEvent *event) override
    {
        QHeaderView::paintEvent(event);
        if (count() == 0)
            return;
        QPainter painter(viewport());
        const int top = sectionViewportPosition(0);
        const int bottom = sectionViewportPosition(count() - 1) + sectionSize(count() - 1);
        const QRect band(0, top, BandWidth(), bottom - top);
        painter.fillRect(band, palette().color(QPalette::Button));
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(band.adjusted(0, 0, -1, -1));
        painter.setPen(palette().color(QPalette::ButtonText));
        painter.setFont(sized(font(), 10));
        // Upwards, starting at the bottom of the band.
        painter.translate(band.left(), band.bottom());
        painter.rotate(-90);
        painter.drawText(QRect(6, 0, band.height() - 6, band.width()),
                         Qt::AlignLeft | Qt::AlignVCenter, Ending);
    }

private:
    int fLabelWidth = 40;
};

} // namespace

QColor Darkened(const QColor &colour)
{
    return QColor(qMax(0, colour.red() - 15), qMax(0, colour.green() - 15),
                  qMax(0, colour.blue() - 15));
}

TIntergreenModel::TIntergreenModel(TIntergreenMatrix &matrix, const TIntergreenGroups &groups,
                                   TIntergreenKind kind, QObject *parent)
    : QAbstractTableModel(parent), fMatrix(matrix), fGroups(groups), fKind(kind)
{}

int TIntergreenModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : fMatrix.Size();
}

int TIntergreenModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : fMatrix.Size();
}

QColor TIntergreenModel::CellColour(int ending, int starting) const
{
    if (!fGroups.CanEdit(ending, starting))
        return fixedColour();
    const QColor base = fMarks.contains(ending * MaxGrup + starting) ? SafetyMarkColour
                        : SameCheckerShade(ending, starting)         ? IntergreenShadeA
                                                                     : IntergreenShadeB;
    const bool hovered = fHoverRow >= 0 && (ending == fHoverRow || starting == fHoverColumn ||
                                            (ending == fHoverColumn && starting == fHoverRow));
    return hovered ? Darkened(base) : base;
}

QColor TIntergreenModel::LabelColour(Qt::Orientation orientation, int section) const
{
    const QColor base = fixedColour();
    const int hovered = orientation == Qt::Horizontal ? fHoverColumn : fHoverRow;
    return section == hovered ? Darkened(base) : base;
}

QVariant TIntergreenModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return IntergreenCellText(fMatrix.GetValue(index.row(), index.column()));
    case Qt::BackgroundRole:
        return CellColour(index.row(), index.column());
    case Qt::TextAlignmentRole:
        return int(Qt::AlignCenter);
    case Qt::ToolTipRole:
        return fMarks.value(index.row() * MaxGrup + index.column());
    default:
        return {};
    }
}

void TIntergreenModel::SetMarks(TIntergreenMarks marks)
{
    if (marks == fMarks)
        return;
    fMarks = std::move(marks);
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1),
                           {Qt::BackgroundRole, Qt::ToolTipRole});
}

bool TIntergreenModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || !fGroups.CanEdit(index.row(), index.column()))
        return false;
    const std::optional<TNullableInt> cell = ParseIntergreenCell(value.toString(), fKind);
    if (!cell)
        return false;
    fMatrix.SetValue(index.row(), index.column(), *cell);
    Q_EMIT dataChanged(index, index, {Qt::DisplayRole, Qt::EditRole});
    return true;
}

Qt::ItemFlags TIntergreenModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || index.row() == index.column())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (fGroups.CanEdit(index.row(), index.column()))
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant TIntergreenModel::headerData(int section, Qt::Orientation, int role) const
{
    if (role == Qt::DisplayRole && section >= 0 && section < fGroups.Count())
        return fGroups.Label(section);
    return {};
}

void TIntergreenModel::Reset()
{
    beginResetModel();
    fHoverRow = fHoverColumn = -1;
    endResetModel();
}

void TIntergreenModel::SetHover(int row, int column)
{
    fHoverRow = row;
    fHoverColumn = column;
}

TIntergreenMatrixView::TIntergreenMatrixView(TIntergreenMatrix &matrix,
                                             const TIntergreenGroups &groups, TIntergreenKind kind,
                                             QWidget *parent)
    : QTableView(parent), fModel(new TIntergreenModel(matrix, groups, kind, this))
{
    setHorizontalHeader(new TStartingHeader(this));
    setVerticalHeader(new TEndingHeader(this));
    setModel(fModel);
    setItemDelegate(new TCellDelegate(kind, this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                    QAbstractItemView::EditKeyPressed);
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setWordWrap(false);
    // The corner holds "GRUPY" written across it. Only the corner: the scroll bars report to
    // the view through the same filter and must go on painting themselves.
    fCorner = findChild<QAbstractButton *>(QString(), Qt::FindDirectChildrenOnly);
    if (fCorner)
        fCorner->installEventFilter(this);
    Rebuild();
}

void TIntergreenMatrixView::Rebuild()
{
    fModel->Reset();
    auto *starting = static_cast<TStartingHeader *>(horizontalHeader());
    auto *ending = static_cast<TEndingHeader *>(verticalHeader());
    const QFontMetrics metrics(font());
    int widest = 0;
    for (int g = 0; g < fModel->Groups().Count(); ++g)
        widest = qMax(widest, metrics.horizontalAdvance(fModel->Groups().Label(g)));
    // The corner must also hold "GRUPY" at 45°.
    const int corner = QFontMetrics(sized(font(), 16)).horizontalAdvance(Corner) * 3 / 4;
    const int labels = qMax(widest + 10, corner);
    starting->SetLabelHeight(labels);
    ending->SetLabelWidth(labels);
    verticalHeader()->setDefaultSectionSize(metrics.height() + 6);
    horizontalHeader()->setDefaultSectionSize(CellWidth);
    starting->updateGeometry();
    ending->updateGeometry();
    updateGeometries();
}

void TIntergreenMatrixView::CommitEdit()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

QSize TIntergreenMatrixView::FullSize() const
{
    const int w =
        verticalHeader()->sizeHint().width() + horizontalHeader()->length() + 2 * frameWidth() + 2;
    const int h =
        horizontalHeader()->sizeHint().height() + verticalHeader()->length() + 2 * frameWidth() + 2;
    return {w, h};
}

void TIntergreenMatrixView::MoveHover(int row, int column)
{
    const int oldRow = fModel->HoverRow();
    const int oldColumn = fModel->HoverColumn();
    if (oldRow == row && oldColumn == column)
        return;
    fModel->SetHover(row, column);
    const THoverRepaint repaint = HoverRepaint(oldRow, oldColumn, row, column);
    QRegion cells, rowLabels, columnLabels;
    for (int r : repaint.Rows) {
        cells += QRect(0, rowViewportPosition(r), viewport()->width(), rowHeight(r));
        rowLabels += QRect(0, rowViewportPosition(r), verticalHeader()->width(), rowHeight(r));
    }
    for (int c : repaint.Columns) {
        cells += QRect(columnViewportPosition(c), 0, columnWidth(c), viewport()->height());
        columnLabels +=
            QRect(columnViewportPosition(c), 0, columnWidth(c), horizontalHeader()->height());
    }
    viewport()->update(cells);
    verticalHeader()->viewport()->update(rowLabels);
    horizontalHeader()->viewport()->update(columnLabels);
}

bool TIntergreenMatrixView::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseMove: {
        const QModelIndex index = indexAt(static_cast<QMouseEvent *>(event)->position().toPoint());
        if (index.isValid())
            MoveHover(index.row(), index.column());
        else
            MoveHover(-1, -1);
        break;
    }
    case QEvent::Leave:
        MoveHover(-1, -1);
        break;
    default:
        break;
    }
    return QTableView::viewportEvent(event);
}

bool TIntergreenMatrixView::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint && fCorner && watched == fCorner) {
        QWidget *corner = fCorner;
        QPainter painter(corner);
        const QRect r = corner->rect();
        painter.fillRect(r, palette().color(QPalette::Button));
        painter.setPen(palette().color(QPalette::Mid));
        painter.drawRect(r.adjusted(0, 0, -1, -1));
        painter.setPen(palette().color(QPalette::ButtonText));
        const QFont font = sized(this->font(), 16);
        painter.setFont(font);
        const QFontMetrics metrics(font);
        painter.setClipRect(r);
        painter.translate(r.center());
        painter.rotate(-45);
        painter.drawText(-metrics.horizontalAdvance(Corner) / 2,
                         (metrics.ascent() - metrics.descent()) / 2, Corner);
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

QModelIndex TIntergreenMatrixView::FirstCell() const
{
    const int n = fModel->rowCount();
    for (int r = 0; r < n; ++r) {
        for (int c = 0; c < n; ++c) {
            const QModelIndex index = fModel->index(r, c);
            if (fModel->flags(index) & Qt::ItemIsEnabled)
                return index;
        }
    }
    return {};
}

void TIntergreenMatrixView::focusInEvent(QFocusEvent *event)
{
    // The top-left cell is a group with itself, which cannot be entered; without a current cell
    // the arrows, F2 and typing would do nothing until a click.
    if (!currentIndex().isValid()) {
        const QModelIndex first = FirstCell();
        if (first.isValid())
            selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect);
    }
    QTableView::focusInEvent(event);
}

void TIntergreenMatrixView::keyPressEvent(QKeyEvent *event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (enter && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        // Enter belongs to the grid, never to the window's OK. While editing the delegate
        // stores the cell and closeEditor moves on.
        if (state() != QAbstractItemView::EditingState)
            MoveOn();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void TIntergreenMatrixView::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    // The delegate ends an edit confirmed with Enter with this hint.
    const bool confirmed = hint == QAbstractItemDelegate::SubmitModelCache;
    QTableView::closeEditor(editor, hint);
    if (confirmed)
        MoveOn();
}

void TIntergreenMatrixView::MoveOn()
{
    const QModelIndex next = moveCursor(QAbstractItemView::MoveNext, Qt::NoModifier);
    if (next.isValid() && next != currentIndex())
        selectionModel()->setCurrentIndex(next, QItemSelectionModel::ClearAndSelect);
    scrollTo(currentIndex());
}
