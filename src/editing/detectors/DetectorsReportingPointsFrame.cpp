/*
 * Builds the reporting-points page as a three-column table (number, name, description) over
 * Data().Points. Every column is a plain text cell, read and written through a member pointer.
 * Edits in the grid, and rows added or removed with the buttons, change Data().Points directly and
 * end in InvokeChanged. Save commits an open editor via CommitView, and Validate defers to
 * PointsErrors.
 */
#include "editing/detectors/DetectorsReportingPointsFrame.h"

#include "editing/detectors/DetectorsData.h"
#include "widgets/CheckedCellWidget.h"
#include "widgets/ColumnTableModel.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

TReportingPointsFrame::TReportingPointsFrame(TDetectorsData &data, QWidget *parent)
    : TDetectorsFrame(data, parent)
{
    // The lambdas keep a reference to the list itself, not to a row, so they also see rows that
    // are appended or removed later.
    auto &points = Data().Points;
    // Makes one column from a header and a pointer to a QString member of TReportingPointRow, so
    // the three columns share one getter and setter; the setter returns false when the text is
    // unchanged.
    auto column = [&points](const QString &header, QString TReportingPointRow::*field) {
        return TColumnTableModel::TColumn{header,
                                          [&points, field](int r, int role) -> QVariant {
                                              return role == Qt::DisplayRole || role == Qt::EditRole
                                                         ? QVariant(points[r].*field)
                                                         : QVariant();
                                          },
                                          [&points, field](int r, const QVariant &v, int) {
                                              if (points[r].*field == v.toString())
                                                  return false;
                                              points[r].*field = v.toString();
                                              return true;
                                          }};
    };
    fModel =
        new TColumnTableModel([&points] { return int(points.size()); },
                              {column(QStringLiteral("Numer"), &TReportingPointRow::Number),
                               column(QStringLiteral("Nazwa"), &TReportingPointRow::Name),
                               column(QStringLiteral("Opis"), &TReportingPointRow::Description)},
                              this);
    fModel->SetEdited([this] { InvokeChanged(); });

    fGrid = new QTableView(this);
    fGrid->setModel(fModel);
    fGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    fGrid->setItemDelegateForColumn(NumberColumn,
                                    new TCheckedCellDelegate(
                                        [](const QModelIndex &, const QString &t) {
                                            // Numbers must pass ParseWhole with an upper bound of
                                            // 999999999; name and description cells have no check.
                                            return DetectorCells::ParseWhole(t, 999999999)
                                                       ? QString()
                                                       : QStringLiteral("Nieprawidłowa wartość");
                                        },
                                        fGrid));
    fGrid->horizontalHeader()->setStretchLastSection(true);
    fGrid->setColumnWidth(NameColumn, 160);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(AddRemoveRow(
        QStringLiteral("punkt meldunkowy"), [this] { AddRow(); }, [this] { RemoveCurrentRow(); }));
    layout->addWidget(fGrid, 1);
}

QString TReportingPointsFrame::Save()
{
    return CommitView(fGrid);
}

QStringList TReportingPointsFrame::Validate() const
{
    return Data().PointsErrors();
}

void TReportingPointsFrame::AddRow()
{
    Data().Points.append(TReportingPointRow{});
    fModel->Reload();
    InvokeChanged();
}

void TReportingPointsFrame::RemoveCurrentRow()
{
    const int row = fGrid->currentIndex().row();
    auto &points = Data().Points;
    // With one row left, that row is emptied instead of removed, whatever cell is current, so the
    // table always keeps one point; with more rows, a valid current row is needed.
    if (points.size() == 1) {
        points[0] = {};
    } else {
        if (row < 0 || row >= points.size())
            return;
        points.removeAt(row);
    }
    fModel->Reload();
    InvokeChanged();
}
