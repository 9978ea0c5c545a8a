// The upper page of the phase-group editor: the current phase's next-phase conditions, coupled
// detectors, period times, options and, for the entry program, the start sequence.
#include "editing/programs/PhaseGroupProgramFrame.h"

#include "editing/programs/ByteCellDelegate.h"
#include "editing/programs/PhaseChoices.h"
#include "editing/programs/PhaseGroupEditing.h"
#include "editing/programs/PhaseGroupPhaseFields.h"
#include "model/Programs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace PhaseGroupEditing;

namespace {

const QString SurplusHint =
    QStringLiteral("Warunek poza liczbą faz programu: sterownik go nie sprawdza");

// The "Faza" cell of a condition: a drop-down of the empty choice and the phase numbers, made
// only while the cell is edited (a grid of 32 drop-downs would be rebuilt on every tab).
class TTargetDelegate : public QStyledItemDelegate
{
public:
    TTargetDelegate(QObject *parent, std::function<int()> phaseCount)
        : QStyledItemDelegate(parent), fPhaseCount(std::move(phaseCount))
    {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        auto *editor = new QComboBox(parent);
        editor->addItem(QString());
        for (int f = 1; f <= fPhaseCount(); ++f)
            editor->addItem(QString::number(f));
        connect(editor, &QComboBox::activated, editor, [this, editor] {
            auto *self = const_cast<TTargetDelegate *>(this);
            Q_EMIT self->commitData(editor);
            Q_EMIT self->closeEditor(editor);
        });
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *combo = static_cast<QComboBox *>(editor);
        combo->setCurrentIndex(std::max(0, combo->findText(index.data().toString())));
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        model->setData(index, static_cast<QComboBox *>(editor)->currentText(), Qt::EditRole);
    }

private:
    std::function<int()> fPhaseCount;
};

// Opens the detectors dialog on a click anywhere in the list, also when it is empty, and on
// Enter or Space.
class TClickFilter : public QObject
{
public:
    TClickFilter(QObject *parent, std::function<void()> onClick)
        : QObject(parent), fOnClick(std::move(onClick))
    {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
            fOnClick();
            return true;
        }
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent *>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
                fOnClick();
                return true;
            }
        }
        return false;
    }

private:
    std::function<void()> fOnClick;
};

} // namespace

QWidget *TProgFazFrame::buildPhasePage()
{
    auto *page = new QWidget(this);
    QFormLayout *texts = buildPhaseTexts(page);

    fConditions = new QTableWidget(0, 3, page);
    fConditions->setHorizontalHeaderLabels(
        {QStringLiteral("Warunek"), QStringLiteral("Faza"), QString()});
    fConditions->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
    fConditions->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Fixed);
    fConditions->setColumnWidth(
        1, fConditions->fontMetrics().horizontalAdvance(QStringLiteral("Faza")) + 36);
    fConditions->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Fixed);
    fConditions->setColumnWidth(2, 28);
    fConditions->setMinimumHeight(100);
    fConditions->setItemDelegateForColumn(
        1, new TTargetDelegate(fConditions, [this] { return int(fProgram->IleFaz); }));
    connect(fConditions, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (fUpdatingView)
            return;
        if (item->column() == 0)
            conditionTextEdited(item->row() + 1);
        else if (item->column() == 1)
            conditionTargetChosen(item->row() + 1, ConditionTarget(item->text()));
    });
    // Rows are moved by their numbers; the grid is rebuilt in the stored order afterwards.
    fConditions->verticalHeader()->setSectionsMovable(true);
    connect(fConditions->verticalHeader(), &QHeaderView::sectionMoved, this,
            [this](int, int from, int to) { conditionMoved(from + 1, to + 1); });
    connect(fConditions, &QTableWidget::cellClicked, this, [this](int row, int column) {
        if (column == 2)
            EditCondition(row + 1);
    });

    fDetectors = new QListWidget(page);
    fDetectors->setToolTip(QStringLiteral("Kliknij, aby wybrać detektory"));
    auto *opener = new TClickFilter(fDetectors, [this] { ChooseDetectors(); });
    fDetectors->viewport()->installEventFilter(opener);
    fDetectors->installEventFilter(opener);

    fPeriods = new QTableWidget(1, MaxOkresyFG, page);
    fPeriods->setHorizontalHeaderLabels(PeriodHeaders());
    fPeriods->verticalHeader()->hide();
    fPeriods->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    fPeriods->setItemDelegate(new TByteCellDelegate(this, fPeriods));
    fPeriods->setFixedHeight(fPeriods->horizontalHeader()->sizeHint().height() +
                             fPeriods->verticalHeader()->defaultSectionSize() + 4);
    fPeriods->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    fPeriods->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(fPeriods, &QTableWidget::itemChanged, this, [this](QTableWidgetItem *item) {
        if (!fUpdatingView)
            periodEdited(item->column());
    });

    auto *options = new QVBoxLayout;
    for (int i = 0; i < int(PhaseOptions().size()); ++i) {
        const TPhaseOption &option = PhaseOptions()[size_t(i)];
        auto *box = new QCheckBox(option.Label, page);
        fOptions[size_t(i)] = box;
        connect(box, &QCheckBox::clicked, this, [this, mask = option.Mask](bool checked) {
            SetPhaseOption(fProgram->Fazy[fCurrentPhase], mask, checked);
            SetHasChange(true);
        });
        options->addWidget(box);
    }
    options->addStretch(1);

    fStartBox = new QGroupBox(QStringLiteral("Faza startowa"), page);
    auto *start = new QFormLayout(fStartBox);
    for (int i = 0; i < 3; ++i) {
        auto *spin = new QSpinBox(fStartBox);
        spin->setRange(0, 255);
        fStartFields[size_t(i)] = spin;
        connect(spin, &QSpinBox::valueChanged, this, [this, i](int value) {
            auto *entry = dynamic_cast<TProgramWE *>(fProgram);
            if (fUpdatingView || !entry)
                return;
            entry->*StartTimes()[size_t(i)].Field = quint8(value);
            SetHasChange(true);
        });
        start->addRow(StartTimes()[size_t(i)].Label, spin);
    }
    auto *defaults = new QPushButton(QStringLiteral("Ustaw wartości domyślne"), fStartBox);
    defaults->setAutoDefault(false);
    connect(defaults, &QPushButton::clicked, this, &TProgFazFrame::SetStartDefaults);
    start->addRow(defaults);
    fStartBox->setVisible(IsWE(fProgram));

    auto *left = new QVBoxLayout;
    left->addLayout(texts);
    left->addWidget(fConditions, 1);

    auto *middle = new QVBoxLayout;
    middle->addWidget(new QLabel(QStringLiteral("Detektory sprzężone:"), page));
    middle->addWidget(fDetectors, 1);
    middle->addWidget(new QLabel(QStringLiteral("Okres trwania fazy:"), page));
    middle->addWidget(fPeriods);

    auto *right = new QVBoxLayout;
    right->addLayout(options);
    right->addWidget(fStartBox);

    auto *layout = new QHBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(left, 3);
    layout->addLayout(middle, 2);
    layout->addLayout(right, 1);
    return page;
}

void TProgFazFrame::fillConditions()
{
    const bool wasUpdating = fUpdatingView;
    fUpdatingView = true;
    fConditionsPending = false;
    const TWybory &choices = fProgram->Fazy[fCurrentPhase].Wybor;
    const int phases = fProgram->IleFaz;
    const int rows = ConditionRows(choices, phases);
    fConditions->clearContents();
    fConditions->setRowCount(rows);
    QHeaderView *numbers = fConditions->verticalHeader();
    for (int visual = 0; visual < rows; ++visual)
        if (numbers->logicalIndex(visual) != visual)
            numbers->moveSection(numbers->visualIndex(visual), visual);
    const QColor greyed = palette().color(QPalette::Disabled, QPalette::Text);
    for (int row = 1; row <= rows; ++row) {
        auto *text = new QTableWidgetItem(AnsiToText(choices[row].Warunek));
        auto *target = new QTableWidgetItem(ConditionTargetText(choices, row, phases));
        target->setTextAlignment(Qt::AlignCenter);
        auto *more = new QTableWidgetItem(QStringLiteral("..."));
        more->setTextAlignment(Qt::AlignCenter);
        more->setFlags(Qt::ItemIsEnabled);
        more->setToolTip(QStringLiteral("Edytor warunków"));
        if (!ConditionRuns(row, phases)) {
            for (QTableWidgetItem *item : {text, target, more}) {
                item->setFlags(Qt::NoItemFlags);
                item->setForeground(greyed);
                item->setToolTip(SurplusHint);
            }
        }
        fConditions->setItem(row - 1, 0, text);
        fConditions->setItem(row - 1, 1, target);
        fConditions->setItem(row - 1, 2, more);
    }
    fUpdatingView = wasUpdating;
}

void TProgFazFrame::reloadConditionsLater()
{
    // The grid's own widgets are sending the signal that led here: rebuild it after they
    // returned.
    if (fConditionsPending)
        return;
    fConditionsPending = true;
    QTimer::singleShot(0, this, [this] {
        if (fConditionsPending)
            fillConditions();
    });
}

void TProgFazFrame::conditionTargetChosen(int row, int target)
{
    if (!ConditionRuns(row, fProgram->IleFaz))
        return;
    TWybory &choices = fProgram->Fazy[fCurrentPhase].Wybor;
    if (choices[row].Faza == target && target != 0)
        return;
    if (target == 0 && row > PhaseChoices::Count(choices)) {
        // The row for a new condition: nothing stored to remove.
        choices[row].Faza = 0;
        reloadConditionsLater();
        return;
    }
    SetConditionTarget(choices, row, target);
    SetHasChange(true);
    reloadConditionsLater();
}

void TProgFazFrame::conditionMoved(int from, int to)
{
    if (fUpdatingView)
        return;
    if (MoveCondition(fProgram->Fazy[fCurrentPhase].Wybor, from, to, fProgram->IleFaz))
        SetHasChange(true);
    reloadConditionsLater();
}

void TProgFazFrame::conditionTextEdited(int row)
{
    const QTableWidgetItem *item = fConditions->item(row - 1, 0);
    if (!item || !ConditionRuns(row, fProgram->IleFaz))
        return;
    TWybory &choices = fProgram->Fazy[fCurrentPhase].Wybor;
    if (!IsAnsiRepresentable(item->text())) {
        // The program keeps 8-bit texts: the stored condition comes back.
        reloadConditionsLater();
        return;
    }
    const TAnsiString text = TextToAnsi(item->text().trimmed());
    if (text == choices[row].Warunek)
        return;
    SetConditionText(choices, row, text);
    SetHasChange(true);
    reloadConditionsLater();
}

void TProgFazFrame::fillDetectors()
{
    fDetectors->clear();
    TFazyFaza &phase = fProgram->Fazy[fCurrentPhase];
    const QStringList names = PhaseDetectors(phase);
    fDetectors->addItems(names);
    phase.IleDet = quint8(names.size());
}

void TProgFazFrame::fillPeriods()
{
    const bool wasUpdating = fUpdatingView;
    fUpdatingView = true;
    const TFazyFaza &phase = fProgram->Fazy[fCurrentPhase];
    for (int column = 0; column < MaxOkresyFG; ++column) {
        auto *item = new QTableWidgetItem(QString::number(phase.Okresy[column + 1]));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        fPeriods->setItem(0, column, item);
    }
    fUpdatingView = wasUpdating;
}

void TProgFazFrame::periodEdited(int column)
{
    QTableWidgetItem *item = fPeriods->item(0, column);
    const std::optional<quint8> value = ParseByteCell(item->text());
    if (!value)
        return;
    if (item->text() != QString::number(*value)) {
        // An emptied cell shows the 0 it stores.
        const bool wasUpdating = std::exchange(fUpdatingView, true);
        item->setText(QString::number(*value));
        fUpdatingView = wasUpdating;
    }
    if (SetPeriod(fProgram->Fazy[fCurrentPhase], column, *value))
        SetHasChange(true);
}
