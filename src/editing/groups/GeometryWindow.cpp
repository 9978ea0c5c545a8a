#include "editing/groups/GeometryWindow.h"

#include "model/Error.h"
#include "widgets/ColumnTableModel.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace {

const QString Caption = QStringLiteral("Geometria skrzyżowania");

// The marks of the times grids and their legend.
const QColor TooShortColour(255, 160, 160);
const QColor MissingColour(255, 205, 110);

// Columns of the streams grid.
enum { scName, scGroup, scClearing, scEntering, scLength, scClearance, scCount };
// Columns of the points grid.
enum { pcFirst, pcSecond, pcFirstDistance, pcSecondDistance, pcCount };

// A cell edited by choosing from a list; the other columns are edited as text.
class TPickListDelegate : public QStyledItemDelegate
{
public:
    TPickListDelegate(QList<int> columns, std::function<QStringList()> items, QObject *parent)
        : QStyledItemDelegate(parent), fColumns(std::move(columns)), fItems(std::move(items))
    {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override
    {
        if (!fColumns.contains(index.column()))
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto *combo = new QComboBox(parent);
        combo->addItems(fItems());
        return combo;
    }
    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            combo->setCurrentIndex(combo->findText(index.data(Qt::EditRole).toString()));
        else
            QStyledItemDelegate::setEditorData(editor, index);
    }
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            model->setData(index, combo->currentText(), Qt::EditRole);
        else
            QStyledItemDelegate::setModelData(editor, model, index);
    }

private:
    QList<int> fColumns;
    std::function<QStringList()> fItems;
};

QTableView *newGrid(QAbstractItemModel *model, QWidget *parent)
{
    auto *view = new QTableView(parent);
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked);
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    return view;
}

int selectedRow(const QTableView *view)
{
    const QModelIndex current = view->currentIndex();
    return current.isValid() ? current.row() : -1;
}

QLabel *swatch(const QColor &colour, QWidget *parent)
{
    auto *label = new QLabel(parent);
    label->setFixedSize(16, 16);
    label->setAutoFillBackground(true);
    label->setStyleSheet(
        QStringLiteral("background-color: %1; border: 1px solid gray;").arg(colour.name()));
    return label;
}

} // namespace

// One of the two times grids: ending groups down, starting groups across, either the computed
// times or the matrix's, with the pairs the matrix does not meet marked in both.
class TGeometryMatrixModel : public QAbstractTableModel
{
public:
    enum class TKind { Computed, Matrix };

    TGeometryMatrixModel(const TGeometryData &data, TKind kind, QObject *parent)
        : QAbstractTableModel(parent), fData(data), fKind(kind)
    {}

    void Reload()
    {
        beginResetModel();
        endResetModel();
    }
    int rowCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : fData.GroupCount();
    }
    int columnCount(const QModelIndex &parent = {}) const override { return rowCount(parent); }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role == Qt::DisplayRole)
            return orientation == Qt::Vertical ? fData.GroupLabel(section + 1)
                                               : QVariant(section + 1);
        if (role == Qt::ToolTipRole)
            return fData.GroupLabel(section + 1);
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid())
            return {};
        const int e = index.row() + 1;
        const int s = index.column() + 1;
        switch (role) {
        case Qt::DisplayRole: {
            const TNullableInt v =
                fKind == TKind::Computed ? fData.ComputedTime(e, s) : fData.MatrixTime(e, s);
            return v.HasValue() ? QVariant(v.ValueOr(0)) : QVariant();
        }
        case Qt::TextAlignmentRole:
            return int(Qt::AlignCenter);
        case Qt::BackgroundRole:
            if (e == s)
                return QColor(Qt::lightGray);
            switch (verdict(e, s)) {
            case Verdict::TooShort:
                return TooShortColour;
            case Verdict::Missing:
                return MissingColour;
            default:
                return {};
            }
        case Qt::ToolTipRole:
            switch (verdict(e, s)) {
            case Verdict::TooShort:
                return QStringLiteral("%1 -> %2: obliczony %3 s, w macierzy %4 s: za krótki")
                    .arg(fData.GroupLabel(e), fData.GroupLabel(s))
                    .arg(fData.ComputedTime(e, s).ValueOr(0))
                    .arg(fData.MatrixTime(e, s).ValueOr(0));
            case Verdict::Missing:
                return QStringLiteral("%1 -> %2: obliczony %3 s, brak w macierzy")
                    .arg(fData.GroupLabel(e), fData.GroupLabel(s))
                    .arg(fData.ComputedTime(e, s).ValueOr(0));
            default:
                return {};
            }
        default:
            return {};
        }
    }

private:
    enum class Verdict { None, Enough, TooShort, Missing };
    Verdict verdict(int e, int s) const
    {
        const TNullableInt computed = fData.ComputedTime(e, s);
        if (!computed.HasValue())
            return Verdict::None;
        switch (CompareIntergreen(computed.ValueOr(0), fData.MatrixTime(e, s))) {
        case TIntergreenVerdict::TooShort:
            return Verdict::TooShort;
        case TIntergreenVerdict::Missing:
            return Verdict::Missing;
        default:
            return Verdict::Enough;
        }
    }

    const TGeometryData &fData;
    TKind fKind;
};

namespace {

TColumnTableModel::TColumn decimalColumn(TGeometryData &data, const QString &header,
                                         qint32 TGeometryStream::*field)
{
    return {header,
            [&data, field](int row, int role) -> QVariant {
                if (role != Qt::DisplayRole && role != Qt::EditRole)
                    return role == Qt::TextAlignmentRole
                               ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                               : QVariant();
                return CentiToText(data.Geometry().Streams[row].*field);
            },
            [&data, field](int row, const QVariant &value, int) {
                qint32 v = 0;
                if (!CentiFromText(value.toString(), &v) || v < 0)
                    return false;
                data.Geometry().Streams[row].*field = v;
                data.Recompute();
                return true;
            }};
}

TColumnTableModel::TColumn distanceColumn(TGeometryData &data, const QString &header,
                                          qint32 TConflictPoint::*field)
{
    return {header,
            [&data, field](int row, int role) -> QVariant {
                if (role != Qt::DisplayRole && role != Qt::EditRole)
                    return role == Qt::TextAlignmentRole
                               ? QVariant(int(Qt::AlignRight | Qt::AlignVCenter))
                               : QVariant();
                return CentiToText(data.Geometry().Points[row].*field);
            },
            [&data, field](int row, const QVariant &value, int) {
                qint32 v = 0;
                if (!CentiFromText(value.toString(), &v) || v < 0)
                    return false;
                data.Geometry().Points[row].*field = v;
                data.Recompute();
                return true;
            }};
}

TColumnTableModel::TColumn streamColumn(TGeometryData &data, const QString &header,
                                        QString TConflictPoint::*field)
{
    return {header,
            [&data, field](int row, int role) -> QVariant {
                if (role != Qt::DisplayRole && role != Qt::EditRole)
                    return {};
                return data.Geometry().Points[row].*field;
            },
            [&data, field](int row, const QVariant &value, int) {
                const QString name = value.toString();
                if (data.Geometry().IndexOfStream(name) < 0)
                    return false;
                data.Geometry().Points[row].*field = name;
                data.Recompute();
                return true;
            }};
}

} // namespace

TGeometryWindow::TGeometryWindow(TProject &project, QWidget *owner, const TIntergreenMatrix &base,
                                 const TIntergreenMatrix &correction)
    : TSaveableForm(project, Caption, owner, TButtons::OkCancel)
{
    SetFirstFocusInContent();
    fData.Load(project, base, correction);
    TGeometryData &data = fData;

    fStreamsModel = new TColumnTableModel(
        [&data] { return int(data.Geometry().Streams.size()); },
        {
            {QStringLiteral("Nazwa"),
             [&data](int row, int role) -> QVariant {
                 if (role != Qt::DisplayRole && role != Qt::EditRole)
                     return {};
                 return data.Geometry().Streams[row].Name;
             },
             [&data](int row, const QVariant &value, int) {
                 return data.RenameStream(row, value.toString().trimmed());
             }},
            {QStringLiteral("Grupa"),
             [&data](int row, int role) -> QVariant {
                 if (role != Qt::DisplayRole && role != Qt::EditRole)
                     return {};
                 return data.GroupLabel(data.Geometry().Streams[row].Group);
             },
             [&data](int row, const QVariant &value, int) {
                 const int group = int(data.GroupLabels().indexOf(value.toString())) + 1;
                 if (group < 1)
                     return false;
                 data.Geometry().Streams[row].Group = group;
                 data.Recompute();
                 return true;
             }},
            decimalColumn(data, QStringLiteral("Ewakuacja [m/s]"), &TGeometryStream::ClearingSpeed),
            decimalColumn(data, QStringLiteral("Dojazd [m/s]"), &TGeometryStream::EnteringSpeed),
            decimalColumn(data, QStringLiteral("Długość [m]"), &TGeometryStream::Length),
            decimalColumn(data, QStringLiteral("Żółte [s]"), &TGeometryStream::ClearanceTime),
        },
        this);
    fPointsModel = new TColumnTableModel(
        [&data] { return int(data.Geometry().Points.size()); },
        {
            streamColumn(data, QStringLiteral("Strumień 1"), &TConflictPoint::First),
            streamColumn(data, QStringLiteral("Strumień 2"), &TConflictPoint::Second),
            distanceColumn(data, QStringLiteral("Odległość 1 [m]"), &TConflictPoint::FirstDistance),
            distanceColumn(data, QStringLiteral("Odległość 2 [m]"),
                           &TConflictPoint::SecondDistance),
        },
        this);
    fStreamsModel->SetEdited([this] { Edited(); });
    fPointsModel->SetEdited([this] { Edited(); });
    fComputedModel = new TGeometryMatrixModel(fData, TGeometryMatrixModel::TKind::Computed, this);
    fMatrixModel = new TGeometryMatrixModel(fData, TGeometryMatrixModel::TKind::Matrix, this);

    auto *columns = new QHBoxLayout;
    ContentLayout()->addLayout(columns, 1);
    auto *left = new QVBoxLayout;
    columns->addLayout(left, 3);

    auto *streamsBox = new QGroupBox(QStringLiteral("Strumienie"), this);
    auto *streamsLayout = new QVBoxLayout(streamsBox);
    fStreams = newGrid(fStreamsModel, streamsBox);
    fStreams->setItemDelegate(new TPickListDelegate(
        {scGroup}, [&data] { return data.GroupLabels(); }, fStreams));
    fStreams->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    streamsLayout->addWidget(fStreams);
    auto *streamButtons = new QHBoxLayout;
    fAddStream = new QPushButton(QStringLiteral("Dodaj strumień"), streamsBox);
    fRemoveStream = new QPushButton(QStringLiteral("Usuń strumień"), streamsBox);
    streamButtons->addWidget(fAddStream);
    streamButtons->addWidget(fRemoveStream);
    streamButtons->addStretch();
    streamsLayout->addLayout(streamButtons);
    left->addWidget(streamsBox, 1);

    auto *pointsBox = new QGroupBox(QStringLiteral("Punkty kolizji"), this);
    auto *pointsLayout = new QVBoxLayout(pointsBox);
    fPoints = newGrid(fPointsModel, pointsBox);
    fPoints->setItemDelegate(new TPickListDelegate(
        {pcFirst, pcSecond},
        [&data] {
            QStringList names;
            for (const TGeometryStream &s : data.Geometry().Streams)
                names.append(s.Name);
            return names;
        },
        fPoints));
    fPoints->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    pointsLayout->addWidget(fPoints);
    auto *pointButtons = new QHBoxLayout;
    fAddPoint = new QPushButton(QStringLiteral("Dodaj punkt"), pointsBox);
    fRemovePoint = new QPushButton(QStringLiteral("Usuń punkt"), pointsBox);
    pointButtons->addWidget(fAddPoint);
    pointButtons->addWidget(fRemovePoint);
    pointButtons->addStretch();
    pointsLayout->addLayout(pointButtons);
    left->addWidget(pointsBox, 1);

    auto *timesBox = new QGroupBox(QStringLiteral("Czasy międzyzielone"), this);
    auto *timesLayout = new QGridLayout(timesBox);
    timesLayout->addWidget(new QLabel(QStringLiteral("Obliczone z geometrii"), timesBox), 0, 0);
    timesLayout->addWidget(new QLabel(QStringLiteral("W macierzy (z korektą)"), timesBox), 0, 1);
    fComputed = newGrid(fComputedModel, timesBox);
    fMatrix = newGrid(fMatrixModel, timesBox);
    for (QTableView *grid : {fComputed, fMatrix}) {
        grid->setSelectionMode(QAbstractItemView::NoSelection);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->horizontalHeader()->setDefaultSectionSize(
            grid->fontMetrics().horizontalAdvance(QStringLiteral("00")) + 8);
        grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    }
    timesLayout->addWidget(fComputed, 1, 0);
    timesLayout->addWidget(fMatrix, 1, 1);
    auto *legend = new QHBoxLayout;
    legend->addWidget(swatch(TooShortColour, timesBox));
    legend->addWidget(
        new QLabel(QStringLiteral("czas w macierzy krótszy niż obliczony"), timesBox));
    legend->addSpacing(12);
    legend->addWidget(swatch(MissingColour, timesBox));
    legend->addWidget(
        new QLabel(QStringLiteral("brak czasu w macierzy (grupy nie są tam kolizyjne)"), timesBox));
    legend->addStretch();
    timesLayout->addLayout(legend, 2, 0, 1, 2);
    fSummary = new QLabel(timesBox);
    timesLayout->addWidget(fSummary, 3, 0, 1, 2);
    fTransfer = new QPushButton(QStringLiteral("Przenieś do macierzy"), timesBox);
    auto *transferRow = new QHBoxLayout;
    transferRow->addWidget(fTransfer);
    transferRow->addStretch();
    timesLayout->addLayout(transferRow, 4, 0, 1, 2);
    timesLayout->setRowStretch(1, 1);
    columns->addWidget(timesBox, 4);

    connect(fAddStream, &QPushButton::clicked, this, &TGeometryWindow::AddStream);
    connect(fRemoveStream, &QPushButton::clicked, this, &TGeometryWindow::RemoveStream);
    connect(fAddPoint, &QPushButton::clicked, this, &TGeometryWindow::AddPoint);
    connect(fRemovePoint, &QPushButton::clicked, this, &TGeometryWindow::RemovePoint);
    connect(fTransfer, &QPushButton::clicked, this, &TGeometryWindow::TransferToMatrix);
    RefreshTimes();

    QSize size(1400, 800);
    if (const QScreen *screen = this->screen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(size);
}

TGeometryWindow::~TGeometryWindow()
{
    // The grids read the working copy, a member destroyed before QWidget deletes the children.
    delete fStreams;
    delete fPoints;
    delete fComputed;
    delete fMatrix;
}

QString TGeometryWindow::Summary() const
{
    int tooShort = 0;
    int missing = 0;
    for (const TComputedIntergreen &c : fData.Computed()) {
        const TIntergreenVerdict v =
            CompareIntergreen(c.Seconds, fData.MatrixTime(c.Ending, c.Starting));
        tooShort += v == TIntergreenVerdict::TooShort;
        missing += v == TIntergreenVerdict::Missing;
    }
    return QStringLiteral("Par: %1, za krótkich: %2, brakujących: %3")
        .arg(fData.Computed().size())
        .arg(tooShort)
        .arg(missing);
}

void TGeometryWindow::Edited()
{
    SetAsModified();
    RefreshTimes();
}

void TGeometryWindow::RefreshTimes()
{
    fComputedModel->Reload();
    fMatrixModel->Reload();
    fSummary->setText(Summary());
    fRemoveStream->setEnabled(!fData.Geometry().Streams.isEmpty());
    fRemovePoint->setEnabled(!fData.Geometry().Points.isEmpty());
    fAddStream->setEnabled(fData.GroupCount() > 0);
    fTransfer->setEnabled(!fData.Computed().empty());
}

void TGeometryWindow::AddStream()
{
    const int row = selectedRow(fStreams);
    const int group =
        row >= 0 && row < fData.Geometry().Streams.size() ? fData.Geometry().Streams[row].Group : 1;
    fData.AddStream(group);
    fStreamsModel->Reload();
    fStreams->setCurrentIndex(fStreamsModel->index(fStreamsModel->rowCount() - 1, scName));
    Edited();
}

void TGeometryWindow::RemoveStream()
{
    const int row = selectedRow(fStreams);
    if (row < 0)
        return;
    fData.RemoveStream(row);
    fStreamsModel->Reload();
    fPointsModel->Reload();
    Edited();
}

void TGeometryWindow::AddPoint()
{
    if (!fData.AddPoint())
        return;
    fPointsModel->Reload();
    fPoints->setCurrentIndex(fPointsModel->index(fPointsModel->rowCount() - 1, pcFirst));
    Edited();
}

void TGeometryWindow::RemovePoint()
{
    const int row = selectedRow(fPoints);
    if (row < 0)
        return;
    fData.RemovePoint(row);
    fPointsModel->Reload();
    Edited();
}

void TGeometryWindow::TransferToMatrix()
{
    if (fData.TransferToMatrix() > 0)
        Edited();
}

void TGeometryWindow::Store()
{
    fData.Store(Project());
}

bool ShowGeometryWindow(TProject &project, QWidget *owner, TIntergreenMatrix &base,
                        TIntergreenMatrix &correction)
{
    TGeometryWindow window(project, owner, base, correction);
    if (window.exec() != QDialog::Accepted)
        return false;
    base = window.Data().Base();
    correction = window.Data().Correction();
    return true;
}
