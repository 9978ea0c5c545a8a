/*
 * Builds the statistics page from two tables: channels over Data().Statistics and vehicle
 * categories over Data().Categories. Each table is driven by a TColumnTableModel whose column
 * lambdas read and write the data directly. A channel's loop cells store detector origins but are
 * edited as a position in NamedDetectors(true), through a list delegate offering those detectors'
 * names. Category rows can be dragged in the vertical header, which reorders Data().Categories
 * itself. All edits and row changes end in InvokeChanged, and Save commits the open editors of
 * both grids.
 */
#include "editing/detectors/DetectorsStatisticsFrame.h"

#include "editing/detectors/DetectorsData.h"
#include "model/CellRoles.h"
#include "model/Names.h"
#include "widgets/CheckedCellWidget.h"
#include "widgets/ColumnTableModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// Stores the value's text and reports whether it changed, so an unchanged edit is not counted as
// one.
bool Assign(QString &field, const QVariant &value)
{
    if (field == value.toString())
        return false;
    field = value.toString();
    return true;
}

} // namespace

TDetectorsStatisticsFrame::TDetectorsStatisticsFrame(TDetectorsData &data, QWidget *parent)
    : TDetectorsFrame(data, parent)
{
    auto &rows = Data().Statistics;
    // A loop cell edits the position in the list of loops it offers.
    auto loop = [this](int TStatisticsRow::*field) {
        return TColumnTableModel::TColumn{
            {},
            [this, field](int r, int role) -> QVariant {
                const int origin = Data().Statistics[r].*field;
                if (role == Qt::EditRole)
                    return int(Data().NamedDetectors(true).indexOf(origin));
                if (role != Qt::DisplayRole || origin == 0)
                    return {};
                const QString name = Data().DetectorName(origin);
                return name.isEmpty() ? QStringLiteral("?%1").arg(origin) : name;
            },
            [this, field](int r, const QVariant &v, int) {
                // The position comes from the list delegate: for NamedDetectors(true) = [5, 9,
                // 12], position 1 stores origin 9, while a position outside the list, or one
                // naming the origin already stored, is refused.
                const QList<int> loops = Data().NamedDetectors(true);
                const int position = v.toInt();
                if (position < 0 || position >= loops.size() ||
                    Data().Statistics[r].*field == loops[position])
                    return false;
                Data().Statistics[r].*field = loops[position];
                return true;
            }};
    };
    // Both loop columns come from one factory, which leaves the header empty, so each header is
    // set afterwards.
    TColumnTableModel::TColumn first = loop(&TStatisticsRow::First);
    first.Header = QStringLiteral("P. najazdowa");
    TColumnTableModel::TColumn second = loop(&TStatisticsRow::Second);
    second.Header = QStringLiteral("P. zjazdowa");
    fChannelModel = new TColumnTableModel(
        [&rows] { return int(rows.size()); },
        {{QStringLiteral("Nazwa"), [&rows](int r, int role) { return Shown(role, rows[r].Name); },
          [&rows](int r, const QVariant &v, int) { return Assign(rows[r].Name, v); }},
         first,
         second,
         {QStringLiteral("Odległość [cm]"),
          [&rows](int r, int role) { return Shown(role, rows[r].Distance); },
          [&rows](int r, const QVariant &v, int) { return Assign(rows[r].Distance, v); }}},
        this);
    fChannelModel->SetEdited([this] { InvokeChanged(); });

    auto &categories = Data().Categories;
    // Category numbers are the row indices themselves, not stored values, so they always read 0,
    // 1, 2 and so on in table order, even after a move.
    fCategoryModel = new TColumnTableModel(
        [&categories] { return int(categories.size()); },
        {{QStringLiteral("Numer"), [](int r, int role) { return Shown(role, r); }, {}},
         {QStringLiteral("Nazwa kategorii"),
          [&categories](int r, int role) { return Shown(role, categories[r].Name); },
          [&categories](int r, const QVariant &v, int) { return Assign(categories[r].Name, v); }},
         {QStringLiteral("Próg [cm]"),
          [&categories](int r, int role) { return Shown(role, categories[r].Threshold); },
          [&categories](int r, const QVariant &v, int) {
              return Assign(categories[r].Threshold, v);
          }}},
        this);
    fCategoryModel->SetEdited([this] { InvokeChanged(); });

    fChannels = new QTableView(this);
    fChannels->setModel(fChannelModel);
    fChannels->setSelectionMode(QAbstractItemView::SingleSelection);
    fChannels->setItemDelegateForColumn(
        NameColumn, new TCheckedCellDelegate(
                        [](const QModelIndex &, const QString &t) {
                            // Only an exactly empty name skips the CzyNazwa check; text made of
                            // spaces is still checked.
                            return t.isEmpty() || CzyNazwa(t)
                                       ? QString()
                                       : QStringLiteral("Podana nazwa jest nieprawidłowa");
                        },
                        fChannels));
    // One delegate serves both loop columns, and its names are rebuilt from NamedDetectors(true)
    // on each use, matching the positions the loop setter expects.
    auto *loops = new TListCellDelegate(
        [this](const QModelIndex &) {
            QStringList names;
            for (int origin : Data().NamedDetectors(true))
                names << Data().DetectorName(origin);
            return names;
        },
        fChannels);
    fChannels->setItemDelegateForColumn(FirstColumn, loops);
    fChannels->setItemDelegateForColumn(SecondColumn, loops);
    fChannels->setItemDelegateForColumn(
        DistanceColumn, new TCheckedCellDelegate(
                            [](const QModelIndex &, const QString &t) {
                                const std::optional<int> d =
                                    DetectorCells::ParseWhole(t, 999999999);
                                if (!d)
                                    return QStringLiteral("Nieprawidłowa wartość");
                                // A zero result is refused only when something was typed, so a
                                // blank cell still passes.
                                return *d == 0 && !t.trimmed().isEmpty()
                                           ? QStringLiteral("Odległość musi być większa od zera")
                                           : QString();
                            },
                            fChannels));
    fChannels->horizontalHeader()->setStretchLastSection(true);

    fCategories = new QTableView(this);
    fCategories->setModel(fCategoryModel);
    fCategories->setSelectionMode(QAbstractItemView::SingleSelection);
    fCategories->setItemDelegateForColumn(
        ThresholdColumn, new TCheckedCellDelegate(
                             [](const QModelIndex &, const QString &t) {
                                 // Thresholds are bounded at 2550 by ParseWhole; category names
                                 // have no check.
                                 return DetectorCells::ParseWhole(t, 2550)
                                            ? QString()
                                            : QStringLiteral("Próg nie może być większy od 2550");
                             },
                             fCategories));
    fCategories->horizontalHeader()->setStretchLastSection(true);
    fCategories->verticalHeader()->setSectionsMovable(true);
    connect(fCategories->verticalHeader(), &QHeaderView::sectionMoved, this,
            [this](int, int from, int to) {
                // The section is moved back with the header's signals blocked, so the visual order
                // stays equal to the model order and the restore does not run this handler again;
                // the move is then made on the data. For example, dragging row 0 below row 2 of
                // [A, B, C] leaves the header as it was and the data as [B, C, A].
                QHeaderView *header = fCategories->verticalHeader();
                const QSignalBlocker block(header);
                header->moveSection(to, from);
                MoveCategory(from, to);
            });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(AddRemoveRow(
        QStringLiteral("kanał statystyki"), [this] { AddChannel(); }, [this] { RemoveChannel(); }));
    layout->addWidget(fChannels, 2);
    layout->addWidget(new QLabel(QStringLiteral("Kategorie pojazdów"), this));
    layout->addLayout(AddRemoveRow(
        QStringLiteral("kategorię"), [this] { AddCategory(); }, [this] { RemoveCategory(); }));
    layout->addWidget(fCategories, 1);
}

QString TDetectorsStatisticsFrame::Save()
{
    const QString error = CommitView(fChannels);
    // Categories are committed only when the channels gave no error, so the first error found is
    // the one returned.
    return error.isEmpty() ? CommitView(fCategories) : error;
}

QStringList TDetectorsStatisticsFrame::Validate() const
{
    return Data().StatisticsErrors();
}

void TDetectorsStatisticsFrame::Refresh()
{
    // Only the channel table shows detector names, so only it is repainted.
    fChannelModel->RefreshAll();
}

void TDetectorsStatisticsFrame::AddChannel()
{
    Data().Statistics.append(TStatisticsRow{});
    fChannelModel->Reload();
    InvokeChanged();
}

void TDetectorsStatisticsFrame::RemoveChannel()
{
    const int row = fChannels->currentIndex().row();
    // The last remaining channel is never removed, and nothing happens without a current row;
    // RemoveCategory applies the same rule.
    if (row < 0 || Data().Statistics.size() <= 1)
        return;
    Data().Statistics.removeAt(row);
    fChannelModel->Reload();
    InvokeChanged();
}

void TDetectorsStatisticsFrame::AddCategory()
{
    auto &categories = Data().Categories;
    // A trailing row with a blank name and a blank threshold blocks adding another, so at most one
    // empty row waits at the end.
    if (!categories.isEmpty() && categories.last().Name.trimmed().isEmpty() &&
        categories.last().Threshold.trimmed().isEmpty())
        return;
    categories.append(TCategoryRow{});
    fCategoryModel->Reload();
    InvokeChanged();
}

void TDetectorsStatisticsFrame::RemoveCategory()
{
    const int row = fCategories->currentIndex().row();
    if (row < 0 || Data().Categories.size() <= 1)
        return;
    Data().Categories.removeAt(row);
    fCategoryModel->Reload();
    InvokeChanged();
}

void TDetectorsStatisticsFrame::MoveCategory(int from, int to)
{
    auto &categories = Data().Categories;
    // Equal or out-of-range positions are ignored, since QList::move needs both positions to be
    // valid.
    if (from == to || from < 0 || to < 0 || from >= categories.size() || to >= categories.size())
        return;
    categories.move(from, to);
    fCategoryModel->Reload();
    InvokeChanged();
}
