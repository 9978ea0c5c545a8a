/*
 * Builds the queue-channel page as a four-column table over Data().Queues, edited through a
 * TColumnTableModel. The entry and exit loop cells are filled by the detector chooser on
 * double-click. Column getters and setters read and write Data() directly, and every change to the
 * rows ends in InvokeChanged. Changes to the row count go through Reload, while changes to content
 * only go through RefreshAll. Save commits any open cell editor via CommitView, and Validate
 * returns the errors TDetectorsData finds in the queues.
 */
#include "editing/detectors/DetectorsQueuesFrame.h"

#include "editing/detectors/DetectorsData.h"
#include "editing/detectors/DetectorsSelectorDialog.h"
#include "model/Names.h"
#include "widgets/CheckedCellWidget.h"
#include "widgets/ColumnTableModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TDetectorsQueuesFrame::TDetectorsQueuesFrame(TDetectorsData &data, QWidget *parent)
    : TDetectorsFrame(data, parent)
{
    // Wraps a row getter into a cell reader that answers only the display and edit roles, so every
    // other role, such as colour or alignment, gets an empty QVariant.
    auto text = [](auto get) {
        return [get](int row, int role) -> QVariant {
            return role == Qt::DisplayRole || role == Qt::EditRole ? QVariant(get(row))
                                                                   : QVariant();
        };
    };
    QList<TColumnTableModel::TColumn> columns = {
        {QStringLiteral("Nazwa"), text([this](int r) { return Data().Queues[r].Name; }),
         [this](int r, const QVariant &v, int) {
             // Returning false for an unchanged name lets the model tell a no-op edit from a real
             // one.
             if (Data().Queues[r].Name == v.toString())
                 return false;
             Data().Queues[r].Name = v.toString();
             return true;
         }},
        {QStringLiteral("Datektory najazdowe"),
         text([this](int r) { return Data().DetectorNames(Data().Queues[r].In); }),
         {}},
        {QStringLiteral("Detektory zjazdowe"),
         text([this](int r) { return Data().DetectorNames(Data().Queues[r].Out); }),
         {}},
        {QStringLiteral("Grupa kasująca"), [](int, int) { return QVariant(); }, {}},
    };
    fModel = new TColumnTableModel([this] { return int(Data().Queues.size()); }, columns, this);
    fModel->SetEdited([this] { InvokeChanged(); });

    fGrid = new QTableView(this);
    fGrid->setModel(fModel);
    fGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    fGrid->setItemDelegateForColumn(
        NameColumn, new TCheckedCellDelegate(
                        [](const QModelIndex &, const QString &t) {
                            // Blank names, including ones made only of spaces, pass; any other
                            // text must satisfy CzyNazwa or the delegate refuses it with this
                            // message.
                            return t.trimmed().isEmpty() || CzyNazwa(t)
                                       ? QString()
                                       : QStringLiteral("Nieprawidłowa nazwa zmiennej");
                        },
                        fGrid));
    fGrid->horizontalHeader()->setStretchLastSection(true);
    fGrid->setColumnWidth(NameColumn, 120);
    fGrid->setColumnWidth(InColumn, 180);
    fGrid->setColumnWidth(OutColumn, 180);
    // The loop columns have no setter in the model, so a double-click opening the chooser is their
    // only way to change.
    connect(fGrid, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.column() == InColumn || index.column() == OutColumn)
            ChooseLoops(index.row(), index.column());
    });

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(AddRemoveRow(
        QStringLiteral("kanał statystyki"), [this] { AddRow(); }, [this] { RemoveCurrentRow(); },
        true));
    layout->addWidget(fGrid, 1);
}

QString TDetectorsQueuesFrame::Save()
{
    return CommitView(fGrid);
}

QStringList TDetectorsQueuesFrame::Validate() const
{
    return Data().QueueErrors();
}

void TDetectorsQueuesFrame::Refresh()
{
    fModel->RefreshAll();
}

void TDetectorsQueuesFrame::AddRow()
{
    Data().Queues.append(TQueueRow{});
    fModel->Reload();
    InvokeChanged();
}

void TDetectorsQueuesFrame::RemoveCurrentRow()
{
    const int row = fGrid->currentIndex().row();
    if (row < 0 || row >= Data().Queues.size())
        return;
    // A lone row is cleared instead of removed, so the table always keeps one queue.
    if (Data().Queues.size() == 1)
        Data().Queues[0] = {};
    else
        Data().Queues.removeAt(row);
    fModel->Reload();
    InvokeChanged();
}

void TDetectorsQueuesFrame::ChooseLoops(int row, int column)
{
    // A reference into the row, so the new choice below is written straight into Data().
    QList<int> &loops = column == InColumn ? Data().Queues[row].In : Data().Queues[row].Out;
    QStringList available, chosen;
    // Only the names of NamedDetectors(false) are offered; current loops whose origin has no name
    // give empty strings, which are dropped next.
    for (int origin : Data().NamedDetectors(false))
        available << Data().DetectorName(origin);
    for (int origin : loops)
        chosen << Data().DetectorName(origin);
    chosen.removeAll(QString());
    TDetectorsSelector selector(available, chosen, this);
    if (selector.exec() != QDialog::Accepted)
        return;
    // Loops that name no detector (lost before the window opened) are dropped by a new choice.
    loops.clear();
    for (const QString &name : selector.GetSelectedDetectors())
        loops << Data().OriginOfName(name);
    // The row count is unchanged, so repainting the cells is enough.
    fModel->RefreshAll();
    InvokeChanged();
}
