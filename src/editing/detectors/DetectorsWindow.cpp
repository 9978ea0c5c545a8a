#include "editing/detectors/DetectorsWindow.h"

#include "editing/detectors/DetectorsQueuesFrame.h"
#include "editing/detectors/DetectorsReportingPointsFrame.h"
#include "editing/detectors/DetectorsStatisticsFrame.h"
#include "editing/detectors/DetectorsTableModels.h"
#include "guide/HelpWindow.h"
#include "model/AnsiText.h"
#include "model/Error.h"
#include "model/Names.h"
#include "model/Project.h"
#include "model/Questions.h"
#include "widgets/CheckedCellWidget.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

constexpr int TimeColumnWidth = 30;
// Two header rows: the attribute columns span both (four of them written upwards), each period's
// title spans its three time columns over "O", "P", "N".
class TDetectorsHeader : public QHeaderView
{
public:
    explicit TDetectorsHeader(QWidget *parent) : QHeaderView(Qt::Horizontal, parent)
    {
        setSectionsClickable(false);
        setHighlightSections(false);
    }

    QSize sizeHint() const override
    {
        QSize size = QHeaderView::sizeHint();
        const int upright = fontMetrics().horizontalAdvance(QStringLiteral("Dług. [dm]")) + 8;
        size.setHeight(qMax(40 + fontMetrics().height() + 6, upright));
        return size;
    }

protected:
    void paintSection(QPainter *painter, const QRect &rect, int logical) const override
    {
        painter->save();
        const QColor line = palette().color(QPalette::Mid);
        if (logical < TfDetektory::FirstTimeColumn) {
            painter->fillRect(rect, palette().button());
            const QString text = model()->headerData(logical, Qt::Horizontal).toString();
            const bool upright =
                logical >= TfDetektory::NegationColumn && logical <= TfDetektory::LengthColumn;
            if (upright) {
                painter->translate(rect.left(), rect.bottom());
                painter->rotate(-90);
                painter->drawText(QRect(4, 0, rect.height() - 8, rect.width()),
                                  Qt::AlignLeft | Qt::AlignVCenter, text);
                painter->resetTransform();
            } else {
                painter->drawText(rect, Qt::AlignCenter, text);
            }
        } else {
            const int period = TOwnDetectorsModel::PeriodOf(logical);
            const int first = TfDetektory::FirstTimeColumn + 3 * period;
            const int top = rect.height() - fontMetrics().height() - 6;
            const int left = sectionViewportPosition(first);
            const int right = sectionViewportPosition(first + 2) + sectionSize(first + 2);
            const QRect span(left, rect.top(), right - left, top);
            const QColor colour = TfDetektory::PeriodHeaderColour(period);
            painter->fillRect(rect, colour);
            painter->setPen(palette().color(QPalette::WindowText));
            painter->drawText(span, Qt::AlignCenter, QStringLiteral("Okres %1").arg(period + 1));
            const QRect lower(rect.left(), rect.top() + top, rect.width(), rect.height() - top);
            painter->drawText(lower, Qt::AlignCenter,
                              model()->headerData(logical, Qt::Horizontal).toString());
            painter->setPen(line);
            painter->drawLine(lower.topLeft(), lower.topRight());
        }
        painter->setPen(line);
        // Inside a period the separators stop under its title.
        const bool insidePeriod = logical >= TfDetektory::FirstTimeColumn &&
                                  (logical - TfDetektory::FirstTimeColumn) % 3 != 2;
        const int lineTop =
            insidePeriod ? rect.top() + rect.height() - fontMetrics().height() - 6 : rect.top();
        painter->drawLine(QPoint(rect.right(), lineTop), rect.bottomRight());
        painter->drawLine(rect.bottomLeft(), rect.bottomRight());
        painter->restore();
    }
};

// A dragged row header moves the row's content; the header order itself stays, so the row
// numbers keep naming the slots.
template <typename Move>
void MoveRowsByHeader(QTableView *view, QObject *context, Move move)
{
    QHeaderView *header = view->verticalHeader();
    header->setSectionsMovable(true);
    QObject::connect(header, &QHeaderView::sectionMoved, context,
                     [header, move](int, int from, int to) {
                         const QSignalBlocker block(header);
                         header->moveSection(to, from);
                         move(from, to);
                     });
}

} // namespace

TfDetektory::TfDetektory(TProject &project, QWidget *parent)
    : TSaveableForm(project, QStringLiteral("Detektory"), parent)
{
    fData.Load(project);
    fQueues = new TDetectorsQueuesFrame(fData);
    fStatistics = new TDetectorsStatisticsFrame(fData);
    fPoints = new TReportingPointsFrame(fData);

    fPages = new QTabWidget(this);
    fPages->addTab(BuildOwnPage(), QStringLiteral("Detektory własne"));
    fPages->addTab(BuildForeignPage(), QStringLiteral("Detektory obce"));
    fPages->addTab(fQueues, QStringLiteral("Kolejki"));
    fPages->addTab(fStatistics, QStringLiteral("Statystyka"));
    fPages->addTab(fPoints, QStringLiteral("Punkty meldunkowe"));
    for (TDetectorsFrame *frame :
         {static_cast<TDetectorsFrame *>(fQueues), static_cast<TDetectorsFrame *>(fStatistics),
          static_cast<TDetectorsFrame *>(fPoints)})
        connect(frame, &TDetectorsFrame::fChanged, this, [this] { SetAsModified(); });
    // Names edited on the first page show on the channel pages.
    connect(fPages, &QTabWidget::currentChanged, this, [this] {
        fQueues->Refresh();
        fStatistics->Refresh();
    });
    ContentLayout()->addWidget(fPages);

    QPushButton *help = Buttons()->addButton(QStringLiteral("Pomoc"), QDialogButtonBox::HelpRole);
    connect(help, &QPushButton::clicked, this, [this] { ShowHelpFor(this); });
    resize(1100, 640);
}

TfDetektory::~TfDetektory()
{
    // The grids read the working copy until they are gone, so they go first.
    delete fPages;
}

QWidget *TfDetektory::BuildOwnPage()
{
    fOwnModel = new TOwnDetectorsModel(fData, this);
    connect(fOwnModel, &TOwnDetectorsModel::edited, this, [this] { SetAsModified(); });
    auto refusal = [](const QModelIndex &index, const QString &text) {
        return TOwnDetectorsModel::Refusal(index.column(), text);
    };
    auto choices = [this](const QModelIndex &index) { return fOwnModel->Choices(index.column()); };

    fOwn = new QTableView(this);
    fOwn->setModel(fOwnModel);
    fOwn->setHorizontalHeader(new TDetectorsHeader(fOwn));
    fOwn->setSelectionMode(QAbstractItemView::SingleSelection);
    fOwn->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                          QAbstractItemView::AnyKeyPressed);
    fOwn->setItemDelegateForColumn(NameColumn, new TCheckedCellDelegate(refusal, fOwn));
    auto *lists = new TListCellDelegate(choices, fOwn);
    fOwn->setItemDelegateForColumn(TypeColumn, lists);
    fOwn->setItemDelegateForColumn(FaultColumn, lists);
    auto *wholeCell = new TCheckedCellDelegate(refusal, fOwn);
    fOwn->setItemDelegateForColumn(ExtColumn, wholeCell);
    fOwn->setItemDelegateForColumn(LengthColumn, wholeCell);
    fTimeDelegate = new TCheckedCellDelegate(refusal, fOwn);
    for (int c = 0; c < TDetectorsData::TimeColumns; ++c)
        fOwn->setItemDelegateForColumn(FirstTimeColumn + c, fTimeDelegate);

    QHeaderView *header = fOwn->horizontalHeader();
    header->setMinimumSectionSize(TimeColumnWidth);
    fOwn->setColumnWidth(PositionColumn,
                         fontMetrics().horizontalAdvance(QStringLiteral("00.00 [000] ")) + 8);
    fOwn->setColumnWidth(NameColumn, 110);
    fOwn->setColumnWidth(TypeColumn, 48);
    fOwn->setColumnWidth(FaultColumn, 110);
    for (int c : {CountsColumn, NegationColumn, ExtColumn, LengthColumn})
        fOwn->setColumnWidth(c, 40);
    for (int c = 0; c < TDetectorsData::TimeColumns; ++c)
        fOwn->setColumnWidth(FirstTimeColumn + c, TimeColumnWidth);
    fOwn->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    fOwn->setEnabled(fData.RowCount() > 0);
    MoveRowsByHeader(fOwn, this, [this](int from, int to) { MoveRow(from, to); });

    fPrograms = new QTabBar(this);
    fPrograms->setShape(QTabBar::RoundedSouth);
    fPrograms->setExpanding(false);
    for (int k = 0; k < fData.ProgramCount(); ++k)
        fPrograms->addTab(fData.ProgramCaption(k));
    fPrograms->setCurrentIndex(0);
    ShowProgram(0);
    connect(fPrograms, &QTabBar::currentChanged, this, &TfDetektory::ProgramChosen);

    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(fOwn, 1);
    layout->addWidget(fPrograms);
    return page;
}

QWidget *TfDetektory::BuildForeignPage()
{
    fForeignModel = new TForeignDetectorsModel(fData, this);
    connect(fForeignModel, &TForeignDetectorsModel::edited, this, [this] { SetAsModified(); });
    auto refusal = [](const QModelIndex &index, const QString &text) {
        return TForeignDetectorsModel::Refusal(index.column(), text);
    };

    fForeign = new QTableView(this);
    fForeign->setModel(fForeignModel);
    fForeign->setSelectionMode(QAbstractItemView::SingleSelection);
    fForeign->setItemDelegateForColumn(
        ControllerColumn,
        new TListCellDelegate(
            [this](const QModelIndex &index) { return fForeignModel->Choices(index.column()); },
            fForeign));
    fForeign->setItemDelegateForColumn(NumberColumn, new TCheckedCellDelegate(refusal, fForeign));
    fForeign->setItemDelegateForColumn(ForeignNameColumn,
                                       new TCheckedCellDelegate(refusal, fForeign));
    fForeign->setColumnWidth(0, 16);
    fForeign->setColumnWidth(ControllerColumn, 120);
    fForeign->setColumnWidth(DescriptionColumn, 200);
    fForeign->horizontalHeader()->setStretchLastSection(true);

    fAddForeign = new QPushButton(QStringLiteral("Dodaj detektor obcy"), this);
    fRemoveForeign = new QPushButton(QStringLiteral("Usuń detektor obcy"), this);
    connect(fAddForeign, &QPushButton::clicked, this, &TfDetektory::AddForeign);
    connect(fRemoveForeign, &QPushButton::clicked, this, &TfDetektory::RemoveForeign);
    auto *tools = new QHBoxLayout;
    tools->addWidget(fAddForeign);
    tools->addWidget(fRemoveForeign);
    tools->addStretch(1);
    auto *page = new QWidget(this);
    auto *layout = new QVBoxLayout(page);
    layout->addLayout(tools);
    layout->addWidget(fForeign, 1);
    ForeignChanged();
    return page;
}

void TfDetektory::ForeignChanged()
{
    fForeignModel->Reload();
    fForeign->setEnabled(!fData.Foreign.isEmpty());
}

void TfDetektory::AddForeign()
{
    if (!fData.AddForeign()) {
        Questions().error(
            QStringLiteral("Nie można dodać więcej niż %1 detektorów obcych").arg(MaxDetObcych));
        return;
    }
    ForeignChanged();
    fForeign->setCurrentIndex(
        fForeignModel->index(int(fData.Foreign.size()) - 1, ControllerColumn));
    SetAsModified();
}

void TfDetektory::RemoveForeign()
{
    if (fData.Foreign.isEmpty())
        return;
    const int row = fData.Foreign.size() == 1 ? 0 : fForeign->currentIndex().row();
    if (row < 0)
        return;
    fData.RemoveForeign(row);
    ForeignChanged();
    SetAsModified();
}

void TfDetektory::MoveRow(int from, int to)
{
    if (from == to || from >= fData.RowCount() || to >= fData.RowCount())
        return;
    fData.MoveRow(from, to);
    fOwnModel->RefreshAll();
    fOwn->setCurrentIndex(fOwnModel->index(to, NameColumn));
    SetAsModified();
}

void TfDetektory::ShowProgram(int k)
{
    const bool hidden = fData.ProgramCount() == 0 || fData.ProgramHidesTimes(k);
    // Hiding or showing a column lays the grid out again; most switches keep them as they are.
    if (fOwn->isColumnHidden(FirstTimeColumn) != hidden) {
        for (int c = 0; c < TDetectorsData::TimeColumns; ++c)
            fOwn->setColumnHidden(FirstTimeColumn + c, hidden);
    }
    fOwnModel->SetProgram(k);
}

void TfDetektory::ProgramChosen(int k)
{
    if (k == Program() || k < 0)
        return;
    // The shown times must be complete before another program's replace them.
    if (!fTimeDelegate->CommitOpenEditor(fOwn).isEmpty()) {
        const QSignalBlocker block(fPrograms);
        fPrograms->setCurrentIndex(Program());
        Questions().error(
            QStringLiteral("Błąd w czasach - Progr: %1").arg(fData.ProgramName(Program())));
        return;
    }
    ShowProgram(k);
}

void TfDetektory::Store()
{
    if (fData.ProgramCount() > 0 && !fTimeDelegate->CommitOpenEditor(fOwn).isEmpty())
        throw TError(
            QStringLiteral("Błąd w czasach - Progr: %1").arg(fData.ProgramName(Program())));
    for (QTableView *view : {fOwn, fForeign}) {
        for (TCheckedCellDelegate *delegate : view->findChildren<TCheckedCellDelegate *>()) {
            const QString error = delegate->CommitOpenEditor(view);
            if (!error.isEmpty())
                throw TError(error);
        }
    }
    for (TDetectorsFrame *frame :
         {static_cast<TDetectorsFrame *>(fStatistics), static_cast<TDetectorsFrame *>(fQueues),
          static_cast<TDetectorsFrame *>(fPoints)}) {
        const QString error = frame->Save();
        if (!error.isEmpty())
            throw TError(error);
    }
    fData.Store(Project());
    fStored = true;
}

QString TfDetektory::CancelQuestion() const
{
    return QStringLiteral("Anulować wprowadzone zmiany?");
}

bool ShowDetectorsWindow(QWidget *parent)
{
    TfDetektory window(GetCurrentProject(), parent);
    window.exec();
    return window.WasStored();
}
