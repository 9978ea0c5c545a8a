#include "editing/equipment/CommunicationDialog.h"

#include "model/Names.h"
#include "model/Project.h"
#include "model/Questions.h"
#include "model/ReservedNames.h"
#include "model/Tables.h"
#include "widgets/CheckedCellWidget.h"

#include <QAbstractTableModel>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTableView>
#include <QVBoxLayout>

class TCooperatingModel : public QAbstractTableModel
{
public:
    TCooperatingModel(TCommunicationData &data, std::function<void()> changed, QObject *parent)
        : QAbstractTableModel(parent), fData(data), fChanged(std::move(changed))
    {}

    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(fData.Rows.size());
    }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : 3;
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
            return QAbstractTableModel::headerData(section, orientation, role);
        static const char *const headers[] = {"IP", "Nazwa", "Opis sterownika"};
        return QString::fromUtf8(headers[section]);
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        return QAbstractTableModel::flags(index) | Qt::ItemIsEditable;
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        const TCooperatingRow &row = fData.Rows[index.row()];
        switch (index.column()) {
        case TfKomunikacja::IpColumn:
            return row.Ip;
        case TfKomunikacja::NameColumn:
            return row.Name;
        default:
            return row.Description;
        }
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole)
            return false;
        TCooperatingRow &row = fData.Rows[index.row()];
        QString &field = index.column() == TfKomunikacja::IpColumn     ? row.Ip
                         : index.column() == TfKomunikacja::NameColumn ? row.Name
                                                                       : row.Description;
        if (field == value.toString())
            return true;
        field = value.toString();
        Q_EMIT dataChanged(index, index);
        fChanged();
        return true;
    }
    void Reload()
    {
        beginResetModel();
        endResetModel();
    }

private:
    TCommunicationData &fData;
    std::function<void()> fChanged;
};

namespace {

// Four groups of at most three digits; blanks, as a typed mask leaves them, are allowed.
bool IsAddressText(const QString &text)
{
    static const QRegularExpression form(
        QStringLiteral("^\\s*(\\d[\\d ]{0,2}\\s*\\.\\s*){0,3}(\\d[\\d ]{0,2})?\\s*$"));
    return text.trimmed().isEmpty() || form.match(text).hasMatch();
}

} // namespace

TfKomunikacja::TfKomunikacja(TProject &project, QWidget *parent)
    : TSaveableForm(project, QStringLiteral("Komunikacja"), parent)
{
    fData.Load(project);
    auto changed = [this] { SetAsModified(); };

    fName = new QLineEdit(fData.ControllerName, this);
    auto *top = new QFormLayout;
    top->addRow(QStringLiteral("Nazwa sterownika:"), fName);

    auto *network = new QGroupBox(QStringLiteral("Sieć"), this);
    auto *networkForm = new QFormLayout(network);
    const QString values[4] = {fData.IpAddress, fData.NetMask, fData.GatewayAddress,
                               fData.TimeServerAddress};
    const char *const labels[4] = {
        "Adres IP:", "Maska podsieci:", "Brama domyślna:", "Serwer czasu:"};
    for (int i = 0; i < 4; ++i) {
        fAddresses[i] = new QLineEdit(values[i], network);
        networkForm->addRow(QString::fromUtf8(labels[i]), fAddresses[i]);
        connect(fAddresses[i], &QLineEdit::textEdited, this, changed);
    }
    fVpn = new QRadioButton(QStringLiteral("CorvexVPN"), network);
    fInternet = new QRadioButton(QStringLiteral("Internet"), network);
    (fData.InCorvexVpn ? fVpn : fInternet)->setChecked(true);
    auto *radios = new QHBoxLayout;
    radios->addWidget(fVpn);
    radios->addWidget(fInternet);
    radios->addStretch(1);
    networkForm->addRow(radios);
    connect(fName, &QLineEdit::textEdited, this, changed);
    connect(fVpn, &QRadioButton::toggled, this, changed);

    fModel = new TCooperatingModel(fData, changed, this);
    fGrid = new QTableView(this);
    fGrid->setModel(fModel);
    fGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    fGrid->setItemDelegateForColumn(
        IpColumn, new TCheckedCellDelegate(
                      [](const QModelIndex &, const QString &text) {
                          return IsAddressText(text)
                                     ? QString()
                                     : QStringLiteral("Adres IP: cztery liczby rozdzielone "
                                                      "kropkami");
                      },
                      this));
    fGrid->setItemDelegateForColumn(
        NameColumn,
        new TCheckedCellDelegate(
            [this](const QModelIndex &index, const QString &text) -> QString {
                if (text.isEmpty())
                    return QString();
                if (!CzyNazwa(text) || IsReservedName(text))
                    return QStringLiteral("Nazwa \"%1\" jest nieprawidłowa").arg(text);
                if (text.size() > TCommunicationData::MaxNameLength)
                    return QStringLiteral("Nazwa sterownika \"%1\" jest dłuższa niż %2 znaków")
                        .arg(text)
                        .arg(TCommunicationData::MaxNameLength);
                for (int r = 0; r < fData.Rows.size(); ++r) {
                    if (r != index.row() && fData.Rows[r].Name == text)
                        return QStringLiteral("Nazwa: \"%1\" już istnieje").arg(text);
                }
                return QString();
            },
            this));
    fGrid->horizontalHeader()->setStretchLastSection(true);
    fGrid->setColumnWidth(IpColumn, 130);
    fGrid->setColumnWidth(NameColumn, 100);

    fAdd = new QPushButton(QStringLiteral("Dodaj"), this);
    fAdd->setToolTip(QStringLiteral("Dodaj sterownik współpracujący"));
    fRemove = new QPushButton(QStringLiteral("Usuń"), this);
    fRemove->setToolTip(QStringLiteral("Usuń sterownik współpracujący"));
    connect(fAdd, &QPushButton::clicked, this, &TfKomunikacja::AddRow);
    connect(fRemove, &QPushButton::clicked, this, &TfKomunikacja::RemoveCurrentRow);
    auto *rowButtons = new QHBoxLayout;
    rowButtons->addWidget(new QLabel(QStringLiteral("Sterowniki współpracujące:"), this), 1);
    rowButtons->addWidget(fAdd);
    rowButtons->addWidget(fRemove);

    ContentLayout()->addLayout(top);
    ContentLayout()->addWidget(network);
    ContentLayout()->addLayout(rowButtons);
    ContentLayout()->addWidget(fGrid, 1);
    resize(560, 520);
}

TfKomunikacja::~TfKomunikacja()
{
    // The grid reads the working copy until it is gone, so it goes first.
    delete fGrid;
}

void TfKomunikacja::AddRow()
{
    if (!fData.AddRow()) {
        Questions().error(QStringLiteral("Nie można dodać więcej niż %1 sterowników "
                                         "współpracujących")
                              .arg(MaxSter));
        return;
    }
    fModel->Reload();
    fGrid->setCurrentIndex(fModel->index(int(fData.Rows.size()) - 1, IpColumn));
    SetAsModified();
}

void TfKomunikacja::RemoveCurrentRow()
{
    const int row = fGrid->currentIndex().row();
    if (row < 0 || fData.Rows.size() <= 1)
        return;
    const QString refusal = fData.RemoveRow(row);
    if (!refusal.isEmpty()) {
        Questions().error(refusal);
        return;
    }
    fModel->Reload();
    fGrid->setCurrentIndex(fModel->index(qMin(row, int(fData.Rows.size()) - 1), IpColumn));
    SetAsModified();
}

void TfKomunikacja::Store()
{
    fData.ControllerName = fName->text();
    fData.IpAddress = fAddresses[0]->text();
    fData.NetMask = fAddresses[1]->text();
    fData.GatewayAddress = fAddresses[2]->text();
    fData.TimeServerAddress = fAddresses[3]->text();
    fData.InCorvexVpn = fVpn->isChecked();
    fData.Store(Project());
    // What is stored now is what the next store compares with.
    fData.Load(Project());
    fModel->Reload();
}

void ShowCommunicationDialog(QWidget *parent)
{
    TfKomunikacja dialog(GetCurrentProject(), parent);
    dialog.exec();
}
