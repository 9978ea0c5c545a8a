#include "editing/equipment/Outs24VWindow.h"

#include "editing/equipment/Outs24VLampDialog.h"
#include "model/AnsiText.h"
#include "model/Names.h"
#include "model/Project.h"
#include "widgets/CheckedCellWidget.h"
#include "widgets/EditorServices.h"

#include <QAbstractTableModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

class TOuts24VModel : public QAbstractTableModel
{
public:
    TOuts24VModel(TOuts24VData &data, std::function<void()> changed, QObject *parent)
        : QAbstractTableModel(parent), fData(data), fChanged(std::move(changed))
    {}

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : qMax(1, fData.Count());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : 4;
    }

    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        static const char *const headers[] = {"Nr", "Nazwa", "Typ", "Opis"};
        return QString::fromUtf8(headers[section]);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags f = QAbstractTableModel::flags(index);
        if (index.row() < fData.Count() && (index.column() == TOuts24VWindow::NameColumn ||
                                            index.column() == TOuts24VWindow::TypeColumn))
            f |= Qt::ItemIsEditable;
        return f;
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        const int row = index.row();
        if (row >= fData.Count())
            return {};
        if (role == Qt::EditRole && index.column() == TOuts24VWindow::TypeColumn)
            return int(fData.Output(row).TypWyjscia);
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        switch (index.column()) {
        case TOuts24VWindow::NumberColumn:
            return fData.NumberText(row);
        case TOuts24VWindow::NameColumn:
            return fData.Name(row);
        case TOuts24VWindow::TypeColumn:
            return NameOf(cTypWy24, fData.Output(row).TypWyjscia);
        default:
            return fData.Description(row);
        }
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || index.row() >= fData.Count())
            return false;
        if (index.column() == TOuts24VWindow::NameColumn) {
            if (value.toString() == fData.Name(index.row()))
                return true;
            if (!fData.SetName(index.row(), value.toString()).isEmpty())
                return false;
        } else if (index.column() == TOuts24VWindow::TypeColumn) {
            if (value.toInt() == fData.Output(index.row()).TypWyjscia)
                return true;
            fData.SetType(index.row(), value.toInt());
        } else {
            return false;
        }
        Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), 3));
        fChanged();
        return true;
    }

    void Reload()
    {
        beginResetModel();
        endResetModel();
    }

private:
    TOuts24VData &fData;
    std::function<void()> fChanged;
};

TOuts24VWindow::TOuts24VWindow(TProject &project, QWidget *parent)
    : TSaveableForm(project, QStringLiteral("Wyjścia 24V"), parent)
{
    fData.Load();
    fModel = new TOuts24VModel(
        fData, [this] { SetAsModified(); }, this);
    fGrid = new QTableView(this);
    fGrid->setModel(fModel);
    fGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    fGrid->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                           QAbstractItemView::AnyKeyPressed);
    fGrid->setItemDelegateForColumn(NameColumn,
                                    new TCheckedCellDelegate(
                                        [this](const QModelIndex &index, const QString &text) {
                                            // Checked on a scratch copy: the cell stores only what
                                            // is accepted.
                                            TOuts24VData probe = fData;
                                            return probe.SetName(index.row(), text);
                                        },
                                        this));
    fGrid->setItemDelegateForColumn(
        TypeColumn,
        new TListCellDelegate(
            [](const QModelIndex &) { return QStringList(cTypWy24.begin(), cTypWy24.end()); },
            this));
    fGrid->horizontalHeader()->setStretchLastSection(true);
    fGrid->verticalHeader()->setSectionsMovable(true);
    fGrid->verticalHeader()->setToolTip(QStringLiteral("Przeciągnij, aby przenieść wyjście"));
    // A dragged row header moves what drives the output; the header order itself stays, so
    // row numbers keep naming the physical channels.
    connect(fGrid->verticalHeader(), &QHeaderView::sectionMoved, this,
            [this](int, int from, int to) {
                QHeaderView *header = fGrid->verticalHeader();
                const QSignalBlocker block(header);
                header->moveSection(to, from);
                MoveRow(from, to);
            });
    connect(fGrid, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
        if (index.column() == DescriptionColumn)
            EditDriver(index.row());
    });

    fDriver = new QPushButton(QStringLiteral("..."), this);
    fDriver->setToolTip(QStringLiteral("Lampka przycisku lub funkcja wyjścia"));
    connect(fDriver, &QPushButton::clicked, this,
            [this] { EditDriver(fGrid->currentIndex().row()); });
    connect(fGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            &TOuts24VWindow::UpdateDriverButton);
    connect(fModel, &QAbstractItemModel::dataChanged, this, &TOuts24VWindow::UpdateDriverButton);

    auto *tools = new QHBoxLayout;
    tools->addStretch(1);
    tools->addWidget(fDriver);
    ContentLayout()->addWidget(fGrid, 1);
    ContentLayout()->addLayout(tools);
    fGrid->resizeColumnsToContents();
    fGrid->setColumnWidth(NameColumn, qMax(fGrid->columnWidth(NameColumn), 120));
    resize(760, 520);
    UpdateDriverButton();
}

TOuts24VWindow::~TOuts24VWindow()
{
    // The grid reads the working copy until it is gone, so it goes first.
    delete fGrid;
}

void TOuts24VWindow::UpdateDriverButton()
{
    const int row = fGrid->currentIndex().row();
    bool enabled = false;
    if (row >= 0 && row < fData.Count()) {
        const int type = fData.Output(row).TypWyjscia;
        enabled = type == 1 || ((type == 2 || type == 3) && EditorServices().CanEditUserCode());
    }
    fDriver->setEnabled(enabled);
}

void TOuts24VWindow::EditDriver(int row)
{
    if (row < 0 || row >= fData.Count())
        return;
    const TWy24V &output = fData.Output(row);
    if (output.TypWyjscia == 1) {
        TfTypLampki dialog(output.TypLampki, output.grupa, output.Detektor, this);
        if (dialog.exec() != QDialog::Accepted)
            return;
        fData.SetLamp(row, dialog.Typ(), dialog.Grupa(), dialog.Detektor());
    } else if ((output.TypWyjscia == 2 || output.TypWyjscia == 3) &&
               EditorServices().CanEditUserCode()) {
        QString text = AnsiToText(output.Funkcja);
        if (!EditorServices().EditUserCode(this, TUserCodeKind::Function, text))
            return;
        fData.SetFunction(row, text);
    } else {
        return;
    }
    SetAsModified();
    fModel->Reload();
    fGrid->setCurrentIndex(fModel->index(row, DescriptionColumn));
}

void TOuts24VWindow::MoveRow(int from, int to)
{
    if (from == to || from >= fData.Count() || to >= fData.Count())
        return;
    fData.Move(from, to);
    SetAsModified();
    fModel->Reload();
    fGrid->setCurrentIndex(fModel->index(to, NameColumn));
}

void TOuts24VWindow::Store()
{
    fData.Store();
    fStored = true;
}

bool ShowOuts24VWindow(QWidget *parent)
{
    TOuts24VWindow window(GetCurrentProject(), parent);
    window.exec();
    return window.WasStored();
}
