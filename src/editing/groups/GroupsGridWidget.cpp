#include "editing/groups/GroupsGridWidget.h"

#include "model/Tables.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyledItemDelegate>

#include <array>

namespace {

const std::array<const char *, GroupColumnCount> SubCaptions = {
    "Poz/Nr", "SK",    "Typ grupy", "Nazwa grupy", "Sygnalizatory", "RG", "U z W",
    "Akcja",  "U z W", "Akcja",     "U z W",       "Akcja",         "Ext"};

// The caption over a pair of columns, or nothing for a column whose caption spans both rows.
QString TopCaption(int column)
{
    switch (column) {
    case gcR2regula:
    case gcR2akcja:
        return QStringLiteral("RP");
    case gcYregula:
    case gcYakcja:
        return QStringLiteral("Y - żółty");
    case gcGregula:
    case gcGakcja:
        return QStringLiteral("G- zielony");
    default:
        return {};
    }
}

bool isDropDown(int column)
{
    return column == gcSk || column == gcTyp || column == gcR1akcja || column == gcR2akcja ||
           column == gcYakcja || column == gcGakcja;
}

QStringList dropDownItems(int column)
{
    const auto list = [](const auto &array) { return QStringList(array.begin(), array.end()); };
    switch (column) {
    case gcSk:
        return list(SkrzyzowaniaGrup);
    case gcTyp:
        return list(TypyGrupOkna);
    default:
        return list(AkcjeGrup);
    }
}

// Two header rows: the lamp columns share a caption over their "U z W" and "Akcja" columns;
// every other caption takes both rows.
class TTwoRowHeader : public QHeaderView
{
public:
    explicit TTwoRowHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent) {}

protected:
    QSize sizeHint() const override
    {
        const QSize hint = QHeaderView::sizeHint();
        return {hint.width(), 2 * (fontMetrics().height() + 8)};
    }
    void paintSection(QPainter *painter, const QRect &rect, int section) const override
    {
        const bool paired = !TopCaption(section).isEmpty();
        const QRect caption = paired ? rect.adjusted(0, rect.height() / 2, 0, 0) : rect;
        paintCell(painter, caption,
                  model()->headerData(section, Qt::Horizontal, Qt::DisplayRole).toString());
    }
    void paintEvent(QPaintEvent *event) override
    {
        QHeaderView::paintEvent(event);
        QPainter painter(viewport());
        for (int first = 0; first < count();) {
            const QString top = TopCaption(first);
            int last = first;
            while (last + 1 < count() && !top.isEmpty() && TopCaption(last + 1) == top)
                ++last;
            if (!top.isEmpty()) {
                const int left = sectionViewportPosition(first);
                const int right = sectionViewportPosition(last) + sectionSize(last);
                paintCell(&painter, QRect(left, 0, right - left, height() / 2), top);
            }
            first = last + 1;
        }
    }

private:
    void paintCell(QPainter *painter, const QRect &rect, const QString &text) const
    {
        painter->fillRect(rect, palette().color(QPalette::Button));
        painter->setPen(palette().color(QPalette::Mid));
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
        painter->setPen(palette().color(QPalette::ButtonText));
        painter->drawText(rect.adjusted(2, 0, -2, 0), Qt::AlignCenter, text);
    }
};

class TGroupsDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        const int column = index.column();
        if (isDropDown(column)) {
            auto *combo = new QComboBox(parent);
            combo->addItems(dropDownItems(column));
            return combo;
        }
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        if (column == gcR2regula || column == gcYregula || column == gcGregula) {
            edit->setInputMask(QStringLiteral("9 z 9"));
        } else if (column == gcNrExt) {
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9]{0,3}")), edit));
        } else if (column == gcPozNr) {
            delete edit;
            return QStyledItemDelegate::createEditor(parent, option, index);
        }
        return edit;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QString text = index.data(Qt::EditRole).toString();
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // A code no entry has is offered as it is, so that leaving the cell keeps it.
            if (combo->findText(text) < 0)
                combo->insertItem(0, text);
            combo->setCurrentIndex(combo->findText(text));
        } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            edit->setText(text);
        }
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            model->setData(index, combo->currentText(), Qt::EditRole);
        else if (auto *edit = qobject_cast<QLineEdit *>(editor))
            model->setData(index, edit->text(), Qt::EditRole);
    }
};

class TForeignDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        if (index.column() == TForeignGroupsModel::ColSterownik) {
            auto *combo = new QComboBox(parent);
            for (int i = 1; i <= qMin<int>(rc.IloscSter, MaxSter); ++i)
                combo->addItem(AnsiToText(Sterowniki[i].Nazwa));
            return combo;
        }
        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        if (index.column() == TForeignGroupsModel::ColGrupa)
            edit->setValidator(new QRegularExpressionValidator(
                QRegularExpression(QStringLiteral("[0-9]{0,2}")), edit));
        return edit;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            // A controller no longer in the list shows no choice, and stays until one is made.
            const int i = index.data(Qt::EditRole).toInt();
            combo->setCurrentIndex(i >= 0 && i < combo->count() ? i : -1);
        } else if (auto *edit = qobject_cast<QLineEdit *>(editor))
            edit->setText(index.data(Qt::EditRole).toString());
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            if (combo->currentIndex() >= 0)
                model->setData(index, combo->currentIndex(), Qt::EditRole);
        } else if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
            model->setData(index, edit->text(), Qt::EditRole);
        }
    }
};

} // namespace

QColor GroupCellColour(int row, int column)
{
    const bool first = (row / 4) % 2 == 0;
    if (column >= gcR1akcja && column <= gcR2akcja)
        return first ? QColor(250, 193, 193) : QColor(255, 167, 167);
    if (column == gcYregula || column == gcYakcja)
        return first ? QColor(255, 250, 180) : QColor(252, 240, 77);
    if (column == gcGregula || column == gcGakcja)
        return first ? QColor(183, 247, 188) : QColor(80, 255, 90);
    return first ? QColor(211, 237, 242) : QColor(237, 247, 247);
}

TGroupsModel::TGroupsModel(TGroupsData &data, QObject *parent)
    : QAbstractTableModel(parent), fData(data)
{}

int TGroupsModel::rowCount(const QModelIndex &parent) const
{
    // With no groups the grid still shows one (empty) row.
    return parent.isValid() ? 0 : qMax(1, fData.GroupCount());
}

int TGroupsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : GroupColumnCount;
}

QVariant TGroupsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int r = index.row() + 1;
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return r <= fData.GroupCount() ? fData.CellText(r, index.column()) : QString();
    case Qt::BackgroundRole:
        return GroupCellColour(index.row(), index.column());
    default:
        return {};
    }
}

bool TGroupsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    const int r = index.row() + 1;
    if (!index.isValid() || role != Qt::EditRole || r > fData.GroupCount())
        return false;
    const QString before = fData.CellText(r, index.column());
    const bool accepted = fData.SetCell(r, index.column(), value.toString());
    if (!accepted)
        Q_EMIT refused();
    if (fData.CellText(r, index.column()) != before)
        Q_EMIT dataChanged(index, index);
    return accepted;
}

Qt::ItemFlags TGroupsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() != gcPozNr && index.row() < fData.GroupCount())
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant TGroupsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    return section >= 0 && section < GroupColumnCount
               ? QString::fromUtf8(SubCaptions[size_t(section)])
               : QVariant();
}

void TGroupsModel::Reload()
{
    beginResetModel();
    endResetModel();
}

void TGroupsModel::MoveRow(int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= fData.GroupCount() || to >= fData.GroupCount())
        return;
    fData.MoveGroup(from + 1, to + 1);
    // Every row between the two changed its description; column 0 stays with the position.
    Q_EMIT dataChanged(index(qMin(from, to), 0), index(qMax(from, to), GroupColumnCount - 1));
}

TForeignGroupsModel::TForeignGroupsModel(TGroupsData &data, QObject *parent)
    : QAbstractTableModel(parent), fData(data)
{}

int TForeignGroupsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : qMax<int>(1, int(fData.Foreign().size()));
}

int TForeignGroupsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TForeignGroupsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= fData.Foreign().size())
        return {};
    const TForeignGroupRow &row = fData.Foreign()[index.row()];
    const bool known = row.Sterownik >= 0 && row.Sterownik < qMin<int>(rc.IloscSter, MaxSter);
    if (role == Qt::EditRole && index.column() == ColSterownik)
        return row.Sterownik;
    if (role != Qt::DisplayRole && role != Qt::EditRole)
        return {};
    switch (index.column()) {
    case ColSterownik:
        return known ? AnsiToText(Sterowniki[row.Sterownik + 1].Nazwa) : QString();
    case ColOpis:
        return known ? AnsiToText(Sterowniki[row.Sterownik + 1].Opis) : QString();
    case ColGrupa:
        return row.Grupa > 0 ? QString::number(row.Grupa) : QString();
    default:
        return row.Nazwa;
    }
}

bool TForeignGroupsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole || index.row() >= fData.Foreign().size())
        return false;
    TForeignGroupRow &row = fData.Foreign()[index.row()];
    switch (index.column()) {
    case ColSterownik:
        row.Sterownik = value.toInt();
        // The description follows the controller.
        Q_EMIT dataChanged(index, this->index(index.row(), ColOpis));
        return true;
    case ColGrupa: {
        const QString text = value.toString().trimmed();
        bool ok = false;
        const int number = text.toInt(&ok);
        row.Grupa = ok && number > 0 && number <= 99 ? number : 0;
        break;
    }
    case ColNazwa:
        row.Nazwa = value.toString().trimmed();
        break;
    default:
        return false;
    }
    Q_EMIT dataChanged(index, index);
    return true;
}

Qt::ItemFlags TForeignGroupsModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (index.column() != ColOpis && index.row() < fData.Foreign().size())
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant TForeignGroupsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical)
        return section + 1;
    static const char *const captions[] = {"Sterownik", "Opis sterownika", "Grupa", "Nazwa"};
    return section >= 0 && section < ColumnCount ? QString::fromUtf8(captions[section])
                                                 : QVariant();
}

void TForeignGroupsModel::Reload()
{
    beginResetModel();
    endResetModel();
}

TGroupsGrid::TGroupsGrid(TGroupsData &data, QWidget *parent)
    : QTableView(parent), fModel(new TGroupsModel(data, this))
{
    setHorizontalHeader(new TTwoRowHeader(this));
    setModel(fModel);
    setItemDelegate(new TGroupsDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    setWordWrap(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setMinimumSectionSize(30);
    const QFontMetrics metrics(font());
    const int widths[GroupColumnCount] = {
        metrics.horizontalAdvance(QStringLiteral("30.10 [64]")) + 12,
        40,
        metrics.horizontalAdvance(QStringLiteral("Żółta ostrzegawcza")) + 30,
        metrics.horizontalAdvance(QStringLiteral("Nazwa grupy")) + 40,
        metrics.horizontalAdvance(QStringLiteral("Sygnalizatory")) + 40,
        metrics.horizontalAdvance(QStringLiteral("Sygnalizacja")) + 30,
        metrics.horizontalAdvance(QStringLiteral("U z W")) + 14,
        metrics.horizontalAdvance(QStringLiteral("Sygnalizacja")) + 30,
        metrics.horizontalAdvance(QStringLiteral("U z W")) + 14,
        metrics.horizontalAdvance(QStringLiteral("Sygnalizacja")) + 30,
        metrics.horizontalAdvance(QStringLiteral("U z W")) + 14,
        metrics.horizontalAdvance(QStringLiteral("Sygnalizacja")) + 30,
        metrics.horizontalAdvance(QStringLiteral("Ext")) + 24,
    };
    for (int c = 0; c < GroupColumnCount; ++c)
        setColumnWidth(c, widths[c]);

    // Dragging a row header moves the description; the header itself keeps its order.
    verticalHeader()->setSectionsMovable(true);
    connect(verticalHeader(), &QHeaderView::sectionMoved, this,
            [this](int, int oldVisual, int newVisual) {
                QHeaderView *header = verticalHeader();
                const QSignalBlocker blocker(header);
                header->moveSection(newVisual, oldVisual);
                fModel->MoveRow(oldVisual, newVisual);
                selectRow(newVisual);
            });
}

void TGroupsGrid::CommitEdit()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

TForeignGroupsGrid::TForeignGroupsGrid(TGroupsData &data, QWidget *parent)
    : QTableView(parent), fModel(new TForeignGroupsModel(data, this))
{
    setModel(fModel);
    setItemDelegate(new TForeignDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::AnyKeyPressed |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    setColumnWidth(TForeignGroupsModel::ColSterownik, 140);
    setColumnWidth(TForeignGroupsModel::ColOpis, 260);
    setColumnWidth(TForeignGroupsModel::ColGrupa, 60);
    horizontalHeader()->setStretchLastSection(true);
}

void TForeignGroupsGrid::CommitEdit()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}
