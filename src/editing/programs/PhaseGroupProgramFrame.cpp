#include "editing/programs/PhaseGroupProgramFrame.h"

#include "editing/programs/PhaseChoices.h"
#include "editing/programs/PhaseGroupEditing.h"
#include "editing/programs/PhaseTransitionGrid.h"
#include "editing/programs/StripesControlWidget.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Questions.h"
#include "model/Tables.h"
#include "transitions/TransitionBuilder.h"
#include "widgets/EditorServices.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QSpinBox>
#include <QSplitter>
#include <QStackedWidget>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace PhaseGroupEditing;

namespace {

const QString SurplusHint =
    QStringLiteral("Warunek poza liczbą faz programu: sterownik go nie sprawdza");

// Texts of the program are 8-bit: a character they cannot hold is not taken.
class TAnsiValidator : public QValidator
{
public:
    using QValidator::QValidator;
    State validate(QString &input, int &) const override
    {
        return IsAnsiRepresentable(input) ? Acceptable : Invalid;
    }
};

// A byte cell: up to three digits, stored while typed; a value above 255 is refused with the
// balloon and the last accepted text comes back.
class TByteCellDelegate : public QStyledItemDelegate
{
public:
    TByteCellDelegate(TProgFazFrame *frame, QAbstractItemView *view)
        : QStyledItemDelegate(view), fFrame(frame), fView(view)
    {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &index) const override
    {
        auto *editor = new QLineEdit(parent);
        editor->setFrame(false);
        editor->setMaxLength(3);
        editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        editor->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{0,3}")), editor));
        const QPersistentModelIndex cell(index);
        auto *accepted = new QString(index.data(Qt::EditRole).toString());
        connect(editor, &QObject::destroyed, editor, [accepted] { delete accepted; });
        connect(editor, &QLineEdit::textEdited, editor, [this, editor, cell, accepted] {
            if (!ParseByteCell(editor->text())) {
                fFrame->ShowRefusal(fView->visualRect(cell), fView->viewport());
                editor->setText(*accepted);
                return;
            }
            fFrame->HideRefusal();
            *accepted = editor->text();
            fView->model()->setData(cell, editor->text(), Qt::EditRole);
        });
        return editor;
    }

    // A grid of 64 x 32 numbers is repainted on every phase change: a plain background and
    // text instead of the style's full item drawing.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        const bool selected = option.state & QStyle::State_Selected;
        const QVariant background = index.data(Qt::BackgroundRole);
        if (selected)
            painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
        else if (background.canConvert<QBrush>())
            painter->fillRect(option.rect, background.value<QBrush>());
        const QVariant alignment = index.data(Qt::TextAlignmentRole);
        painter->setPen(
            option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        painter->setFont(option.font);
        painter->drawText(option.rect.adjusted(3, 0, -3, 0),
                          alignment.isValid() ? alignment.toInt()
                                              : int(Qt::AlignRight | Qt::AlignVCenter),
                          index.data(Qt::DisplayRole).toString());
        if (option.state & QStyle::State_HasFocus) {
            painter->setPen(QPen(option.palette.color(QPalette::Highlight), 1, Qt::DotLine));
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        auto *line = static_cast<QLineEdit *>(editor);
        const QString value = index.data(Qt::EditRole).toString();
        // The view hands every stored keystroke back here: what is being typed stays.
        const bool opening = !line->property("filled").toBool();
        const std::optional<quint8> typed = ParseByteCell(line->text());
        if (!opening && typed && QString::number(*typed) == value)
            return;
        line->setText(value);
        if (opening) {
            line->setProperty("filled", true);
            line->selectAll(); // typing into a cell replaces its value
        }
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        const QString text = static_cast<QLineEdit *>(editor)->text();
        if (ParseByteCell(text))
            model->setData(index, text, Qt::EditRole);
    }

private:
    TProgFazFrame *fFrame;
    QAbstractItemView *fView;
};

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

// Phase tabs are at least 30 pixels wide, so that "[1]" is easy to hit.
class TPhaseTabBar : public QTabBar
{
public:
    using QTabBar::QTabBar;

protected:
    QSize tabSizeHint(int index) const override
    {
        QSize size = QTabBar::tabSizeHint(index);
        size.setWidth(std::max(size.width(), 30));
        return size;
    }
    QSize minimumTabSizeHint(int index) const override
    {
        QSize size = QTabBar::minimumTabSizeHint(index);
        size.setWidth(std::max(size.width(), 30));
        return size;
    }
};

// Space in the membership column toggles the membership, as a click does.
class TMembershipKeys : public QObject
{
public:
    TMembershipKeys(QTableView *grid, TPhaseTransitionGridModel *model)
        : QObject(grid), fGrid(grid), fModel(model)
    {}
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress ||
            static_cast<QKeyEvent *>(event)->key() != Qt::Key_Space)
            return false;
        const QModelIndex current = fGrid->currentIndex();
        if (!current.isValid() || current.column() != TPhaseTransitionGridModel::MembershipColumn)
            return false;
        fModel->setData(current, true, Qt::EditRole);
        return true;
    }

private:
    QTableView *fGrid;
    TPhaseTransitionGridModel *fModel;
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

TProgFazFrame::TProgFazFrame(QWidget *parent, TProject &project, TProgram &program)
    : TProgramEditorFrame(parent, &project, &program),
      fProgram(&dynamic_cast<TProgramFazowoGrupowy &>(program)),
      fBuilder(std::make_unique<TTransitionBuilder>(project.IntergreenMatrix(),
                                                    project.IntergreenCorMatrix()))
{
    fUpdatingView = true;
    if (fProgram->IleFaz == 0)
        fProgram->IleFaz = 2;
    fProgram->IleFaz = quint8(std::min<int>(fProgram->IleFaz, MaxFaz));
    fDestPhase = DestinationBeside(fCurrentPhase, 2, fProgram->IleFaz);

    fTabs = new TPhaseTabBar(this);
    fTabs->setExpanding(false);
    fTabs->setUsesScrollButtons(true);
    fAdd = new QPushButton(QStringLiteral("Dodaj fazę"), this);
    fRemove = new QPushButton(QStringLiteral("Usuń fazę"), this);
    for (QPushButton *b : {fAdd, fRemove})
        b->setAutoDefault(false);
    connect(fAdd, &QPushButton::clicked, this, &TProgFazFrame::AddPhase);
    connect(fRemove, &QPushButton::clicked, this, &TProgFazFrame::RemovePhase);
    connect(fTabs, &QTabBar::currentChanged, this, [this](int index) {
        if (!fChangingTabIndex && index >= 0)
            SelectPhase(index + 1);
    });

    auto *top = new QHBoxLayout;
    top->addWidget(fTabs, 1);
    top->addWidget(fAdd);
    top->addWidget(fRemove);

    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->addWidget(buildPhasePage());
    splitter->addWidget(buildTransitionPage());
    splitter->setStretchFactor(1, 1);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(splitter, 1);

    fRefusal = new TRefusalNote(this, ByteRangeText);

    fUpdatingView = false;
    UpdateView();
}

TProgFazFrame::~TProgFazFrame() = default;

QWidget *TProgFazFrame::buildPhasePage()
{
    auto *page = new QWidget(this);
    auto *ansi = new TAnsiValidator(page);

    fDescription = new QLineEdit(page);
    fDescription->setValidator(ansi);
    connect(fDescription, &QLineEdit::textEdited, this, [this](const QString &text) {
        fProgram->Fazy[fCurrentPhase].Opis = TextToAnsi(text);
        rebuildTabs();
        SetHasChange(true);
    });

    const QStringList conditionLabels{QStringLiteral("Przed wybraniem fazy:"),
                                      QStringLiteral("Warunek podtrzymania fazy:"),
                                      QStringLiteral("Po wybraniu fazy:")};
    auto fieldOf = [this](int i) -> TAnsiString & {
        TFazyFaza &phase = fProgram->Fazy[fCurrentPhase];
        return i == 0 ? phase.PrzedWyborem : i == 1 ? phase.WarPodtrzymania : phase.PoWyborze;
    };
    auto *texts = new QFormLayout;
    texts->addRow(QStringLiteral("Opis fazy:"), fDescription);
    for (int i = 0; i < 3; ++i) {
        auto *field = new QLineEdit(page);
        field->setValidator(ansi);
        fConditionFields[size_t(i)] = field;
        connect(field, &QLineEdit::textEdited, this, [this, i, fieldOf](const QString &text) {
            fieldOf(i) = TextToAnsi(text);
            SetHasChange(true);
        });
        auto *more = new QPushButton(QStringLiteral("..."), page);
        more->setAutoDefault(false);
        more->setFixedWidth(28);
        connect(more, &QPushButton::clicked, this, [this, i, field, fieldOf] {
            TAnsiString text = fieldOf(i);
            if (!EditorServices().EditAnsiUserCode(this, TUserCodeKind::Condition, text) ||
                text == fieldOf(i))
                return;
            fieldOf(i) = text;
            field->setText(AnsiToText(text));
            SetHasChange(true);
        });
        auto *row = new QHBoxLayout;
        row->addWidget(field, 1);
        row->addWidget(more);
        texts->addRow(conditionLabels[i], row);
    }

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
            conditionTargetChosen(item->row() + 1, item->text().toInt());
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
    fPeriods->setHorizontalHeaderLabels({QStringLiteral("MIN"), QStringLiteral("1"),
                                         QStringLiteral("2"), QStringLiteral("3"),
                                         QStringLiteral("4"), QStringLiteral("5")});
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
            quint32 &bits = fProgram->Fazy[fCurrentPhase].Opcje;
            bits = checked ? bits | mask : bits & ~mask;
            SetHasChange(true);
        });
        options->addWidget(box);
    }
    options->addStretch(1);

    fStartBox = new QGroupBox(QStringLiteral("Faza startowa"), page);
    auto *start = new QFormLayout(fStartBox);
    const QStringList startLabels{QStringLiteral("Czerwone [s]:"), QStringLiteral("Żółte [s]:"),
                                  QStringLiteral("Żółte migające [s]:")};
    for (int i = 0; i < 3; ++i) {
        auto *spin = new QSpinBox(fStartBox);
        spin->setRange(0, 255);
        fStartFields[size_t(i)] = spin;
        connect(spin, &QSpinBox::valueChanged, this, [this, i](int value) {
            auto *entry = dynamic_cast<TProgramWE *>(fProgram);
            if (fUpdatingView || !entry)
                return;
            (i == 0 ? entry->SR : i == 1 ? entry->SY : entry->SYB) = quint8(value);
            SetHasChange(true);
        });
        start->addRow(startLabels[i], spin);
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

QWidget *TProgFazFrame::buildTransitionPage()
{
    auto *page = new QWidget(this);
    fGraphic = new QCheckBox(QStringLiteral("Użyj edytora graficznego"), page);
    connect(fGraphic, &QCheckBox::clicked, this,
            [this](bool checked) { SetEditorType(checked ? etStripes : etGrid); });

    fGridModel = new TPhaseTransitionGridModel(*fProgram, Project()->IntergreenMatrix(), this);
    connect(fGridModel, &TPhaseTransitionGridModel::edited, this, [this] { SetHasChange(true); });
    fGrid = new QTableView(page);
    fGrid->setModel(fGridModel);
    fGrid->setItemDelegate(new TByteCellDelegate(this, fGrid));
    fGrid->setEditTriggers(QAbstractItemView::AllEditTriggers);
    // Up to three digits a cell: laying them out for wrapping or eliding only costs time.
    fGrid->setWordWrap(false);
    fGrid->setTextElideMode(Qt::ElideNone);
    fGrid->horizontalHeader()->setDefaultSectionSize(30);
    fGrid->horizontalHeader()->setMinimumSectionSize(0);
    fGrid->verticalHeader()->setDefaultSectionSize(fGrid->fontMetrics().height() + 4);
    fGrid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    fGrid->installEventFilter(new TMembershipKeys(fGrid, fGridModel));
    connect(fGrid, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (index.column() == TPhaseTransitionGridModel::MembershipColumn)
            fGridModel->setData(index, true, Qt::EditRole);
    });
    // Entering a transition cell, by mouse or keyboard, chooses the diagram's destination.
    connect(fGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex &index) {
                if (!fUpdatingView && index.isValid() &&
                    index.column() != TPhaseTransitionGridModel::MembershipColumn)
                    SetDestPhase(index.column());
            });

    fDestination = new QComboBox(page);
    connect(fDestination, &QComboBox::activated, this,
            [this](int index) { SetDestPhase(fDestination->itemData(index).toInt()); });
    fOptimum = new QPushButton(QStringLiteral("Optymalnie"), page);
    fLeft = new QPushButton(QStringLiteral("Do lewej"), page);
    for (QPushButton *b : {fOptimum, fLeft})
        b->setAutoDefault(false);
    connect(fOptimum, &QPushButton::clicked, this, &TProgFazFrame::Optimum);
    connect(fLeft, &QPushButton::clicked, this, &TProgFazFrame::MoveLeft);

    // The size of the diagram is how it is shown, not part of the program: no change mark.
    auto spin = [page](int min, int max, int value) {
        auto *s = new QSpinBox(page);
        s->setRange(min, max);
        s->setValue(value);
        return s;
    };
    fHeight = spin(5, 150, 16);
    fWidth = spin(3, 150, 8);
    fGap = spin(0, 50, 5);
    fShowGrid = new QCheckBox(page);
    for (QSpinBox *s : {fHeight, fWidth, fGap})
        connect(s, &QSpinBox::valueChanged, this, [this] { updateEditorStripes(); });
    connect(fShowGrid, &QCheckBox::toggled, this, [this] { updateEditorStripes(); });

    fStripes = new TStripesControl(page);
    connect(fStripes, &TStripesControl::afterMove, this, &TProgFazFrame::holdTimeMoved);
    fStripesArea = new QScrollArea(page);
    fStripesArea->setWidget(fStripes);
    fStripesArea->setWidgetResizable(false);
    fStripesArea->setBackgroundRole(QPalette::Base);
    fNoDiagram =
        new QLabel(QStringLiteral("Program ma jedną fazę: nie ma przejść między fazami."), page);
    fNoDiagram->setAlignment(Qt::AlignCenter);

    auto *stripesPage = new QWidget(page);
    auto *tools = new QHBoxLayout;
    tools->addWidget(new QLabel(QStringLiteral("Przejście do fazy:"), stripesPage));
    tools->addWidget(fDestination);
    tools->addWidget(fOptimum);
    tools->addWidget(fLeft);
    tools->addSpacing(12);
    tools->addWidget(new QLabel(QStringLiteral("Wysokość:"), stripesPage));
    tools->addWidget(fHeight);
    tools->addWidget(new QLabel(QStringLiteral("Szerokość:"), stripesPage));
    tools->addWidget(fWidth);
    tools->addWidget(new QLabel(QStringLiteral("Odstęp:"), stripesPage));
    tools->addWidget(fGap);
    tools->addWidget(new QLabel(QStringLiteral("Siatka:"), stripesPage));
    tools->addWidget(fShowGrid);
    tools->addStretch(1);
    auto *stripesLayout = new QVBoxLayout(stripesPage);
    stripesLayout->setContentsMargins(0, 0, 0, 0);
    stripesLayout->addLayout(tools);
    stripesLayout->addWidget(fStripesArea, 1);
    stripesLayout->addWidget(fNoDiagram, 1);

    fEditors = new QStackedWidget(page);
    fEditors->addWidget(fGrid);
    fEditors->addWidget(stripesPage);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fGraphic);
    layout->addWidget(fEditors, 1);
    return page;
}

QString TProgFazFrame::RefusalTitle() const
{
    return fRefusal->Title();
}

QString TProgFazFrame::RefusalText() const
{
    return fRefusal->Text();
}

void TProgFazFrame::ShowRefusal(const QRect &cell, QWidget *view)
{
    fRefusal->ShowUnder(cell, view);
}

void TProgFazFrame::HideRefusal()
{
    fRefusal->hide();
}

void TProgFazFrame::UpdateView()
{
    const bool wasUpdating = fUpdatingView;
    fUpdatingView = true;
    const TFazyFaza &phase = fProgram->Fazy[fCurrentPhase];
    fDescription->setText(AnsiToText(phase.Opis));
    fConditionFields[0]->setText(AnsiToText(phase.PrzedWyborem));
    fConditionFields[1]->setText(AnsiToText(phase.WarPodtrzymania));
    fConditionFields[2]->setText(AnsiToText(phase.PoWyborze));
    for (int i = 0; i < int(PhaseOptions().size()); ++i) {
        const TPhaseOption &option = PhaseOptions()[size_t(i)];
        fOptions[size_t(i)]->setChecked(phase.Opcje & option.Mask);
        fOptions[size_t(i)]->setVisible(!option.EntryOnly || IsWE(fProgram));
    }
    if (const auto *entry = dynamic_cast<const TProgramWE *>(fProgram)) {
        fStartFields[0]->setValue(entry->SR);
        fStartFields[1]->setValue(entry->SY);
        fStartFields[2]->setValue(entry->SYB);
    }
    fillPeriods();
    fillDetectors();
    rebuildTabs();
    fillConditions();
    fRemove->setEnabled(fProgram->IleFaz > 2);
    fGridModel->SetCurrentPhase(fCurrentPhase);
    showEditor();
    fUpdatingView = wasUpdating;
}

void TProgFazFrame::rebuildTabs()
{
    fChangingTabIndex = true;
    while (fTabs->count() > fProgram->IleFaz)
        fTabs->removeTab(fTabs->count() - 1);
    for (int f = 1; f <= fProgram->IleFaz; ++f) {
        const QString description = AnsiToText(fProgram->Fazy[f].Opis);
        const QString text = description.isEmpty()
                                 ? QStringLiteral("[%1]").arg(f)
                                 : QStringLiteral("[%1] %2").arg(f).arg(description);
        if (f > fTabs->count())
            fTabs->addTab(text);
        else if (fTabs->tabText(f - 1) != text)
            fTabs->setTabText(f - 1, text);
    }
    fTabs->setCurrentIndex(fCurrentPhase - 1);
    fChangingTabIndex = false;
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
        const int stored = choices[row].Faza;
        auto *text = new QTableWidgetItem(AnsiToText(choices[row].Warunek));
        auto *target = new QTableWidgetItem(
            stored >= 1 && stored <= phases ? QString::number(stored) : QString());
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

void TProgFazFrame::EditCondition(int row)
{
    if (row < 1 || row > MaxWybor || !ConditionRuns(row, fProgram->IleFaz))
        return;
    TWybory &choices = fProgram->Fazy[fCurrentPhase].Wybor;
    TAnsiString text = choices[row].Warunek;
    if (!EditorServices().EditAnsiUserCode(this, TUserCodeKind::Condition, text) ||
        text == choices[row].Warunek)
        return;
    SetConditionText(choices, row, text);
    SetHasChange(true);
    fillConditions();
}

void TProgFazFrame::fillDetectors()
{
    fDetectors->clear();
    TFazyFaza &phase = fProgram->Fazy[fCurrentPhase];
    const QStringList names = PhaseDetectors(phase);
    fDetectors->addItems(names);
    phase.IleDet = quint8(names.size());
}

void TProgFazFrame::ChooseDetectors()
{
    TFazyFaza &phase = fProgram->Fazy[fCurrentPhase];
    const QStringList chosen = PhaseDetectors(phase);
    QStringList result = chosen;
    if (!EditorServices().ChooseDetectors(this, NamedDetectors(), result))
        return;
    if (!SetPhaseDetectors(phase, result)) {
        Questions().warning(TooManyDetectors);
        return;
    }
    fillDetectors();
    if (result != chosen)
        SetHasChange(true);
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
    quint8 &stored = fProgram->Fazy[fCurrentPhase].Okresy[column + 1];
    if (stored != *value) {
        stored = *value;
        SetHasChange(true);
    }
}

void TProgFazFrame::AddPhase()
{
    closeEditors();
    if (!PhaseGroupEditing::AddPhase(*fProgram)) {
        Questions().warning(TooManyPhases);
        return;
    }
    fCurrentPhase = fProgram->IleFaz;
    fDestPhase = DestinationBeside(fCurrentPhase, fDestPhase, fProgram->IleFaz);
    UpdateView();
    SetHasChange(true);
}

void TProgFazFrame::RemovePhase()
{
    closeEditors();
    const int removed = fCurrentPhase;
    if (!PhaseGroupEditing::RemovePhase(*fProgram, removed))
        return;
    const TPhasePair after = AfterRemoval({fCurrentPhase, fDestPhase}, removed, fProgram->IleFaz);
    fCurrentPhase = after.Current;
    fDestPhase = after.Destination;
    UpdateView();
    SetHasChange(true);
}

void TProgFazFrame::closeEditors()
{
    // An open cell editor stores into the phase it was opened on, before another one shows.
    for (QAbstractItemView *view :
         std::initializer_list<QAbstractItemView *>{fConditions, fPeriods, fGrid})
        view->setCurrentIndex(QModelIndex());
    HideRefusal();
}

void TProgFazFrame::SelectPhase(int phase)
{
    if (phase < 1 || phase > fProgram->IleFaz)
        return;
    closeEditors();
    fCurrentPhase = phase;
    fDestPhase = DestinationBeside(fCurrentPhase, fDestPhase, fProgram->IleFaz);
    UpdateView();
}

void TProgFazFrame::SetDestPhase(int phase)
{
    if (phase < 1 || phase > fProgram->IleFaz || phase == fCurrentPhase)
        return;
    fDestPhase = phase;
    if (fEditorType == etStripes)
        updateEditorStripes();
}

void TProgFazFrame::SetEditorType(TEditorType type)
{
    closeEditors();
    if (type == etGrid && fEditorType != etGrid)
        fGridModel->Reload(); // the diagram may have moved times since the grid was filled
    fEditorType = type;
    showEditor();
}

void TProgFazFrame::showEditor()
{
    {
        const QSignalBlocker blocker(fGraphic);
        fGraphic->setChecked(fEditorType == etStripes);
    }
    fEditors->setCurrentIndex(fEditorType == etStripes ? 1 : 0);
    if (fEditorType == etStripes) {
        updateEditorStripes();
    } else {
        layoutGrid();
    }
}

void TProgFazFrame::layoutGrid()
{
    // A reset model gives every column the default width again.
    fGrid->setColumnWidth(TPhaseTransitionGridModel::MembershipColumn,
                          fGrid->fontMetrics().horizontalAdvance(QStringLiteral("Należy do")) + 12);
    for (int column = 1; column < fGridModel->columnCount(); ++column)
        fGrid->setColumnHidden(column, column == fCurrentPhase);
}

void TProgFazFrame::updateEditorStripes()
{
    if (fEditorType != etStripes)
        return;
    const bool wasUpdating = fUpdatingView;
    fUpdatingView = true;
    const int phases = fProgram->IleFaz;
    fDestPhase = DestinationBeside(fCurrentPhase, fDestPhase, phases);
    const bool hasDiagram = fDestPhase != 0;
    fStripesArea->setVisible(hasDiagram);
    fNoDiagram->setVisible(!hasDiagram);
    for (QWidget *w : std::initializer_list<QWidget *>{fDestination, fOptimum, fLeft})
        w->setEnabled(hasDiagram);

    fDestination->clear();
    for (int f = 1; f <= phases; ++f)
        if (f != fCurrentPhase)
            fDestination->addItem(QString::number(f), f);
    fDestination->setCurrentIndex(fDestination->findData(fDestPhase));

    fStripes->BeginUpdate();
    fStripes->SetSignalWidth(fWidth->value());
    fStripes->SetSignalHeight(fHeight->value());
    fStripes->SetGap(fGap->value());
    fStripes->SetShowGrid(fShowGrid->isChecked());
    if (hasDiagram)
        OpenTransition(fStripes->Diagram(), *fBuilder, *fProgram, fCurrentPhase, fDestPhase);
    else
        fStripes->Diagram().Clear();
    fStripes->EndUpdate();
    fStripes->adjustSize();
    fUpdatingView = wasUpdating;
}

void TProgFazFrame::holdTimeMoved(int index)
{
    if (fEditorType != etStripes || fDestPhase == 0)
        return;
    if (StoreHoldTime(fStripes->Diagram(), *fProgram, fCurrentPhase, fDestPhase, index))
        SetHasChange(true);
}

void TProgFazFrame::Optimum()
{
    if (fEditorType != etStripes || fDestPhase == 0)
        return;
    TStripesDiagram &diagram = fStripes->Diagram();
    fStripes->BeginUpdate();
    diagram.SetToOptimumStripes();
    diagram.UpdateGroups();
    fStripes->EndUpdate();
}

void TProgFazFrame::MoveLeft()
{
    if (fEditorType != etStripes || fDestPhase == 0)
        return;
    TStripesDiagram &diagram = fStripes->Diagram();
    fStripes->BeginUpdate();
    diagram.MoveToLeft();
    diagram.UpdateGroups();
    fStripes->EndUpdate();
}

void TProgFazFrame::SetStartDefaults()
{
    auto *entry = dynamic_cast<TProgramWE *>(fProgram);
    if (!entry)
        return;
    const quint8 before[3] = {entry->SR, entry->SY, entry->SYB};
    PhaseGroupEditing::SetStartDefaults(*entry, Project()->IntergreenMatrix());
    UpdateView();
    if (before[0] != entry->SR || before[1] != entry->SY || before[2] != entry->SYB)
        SetHasChange(true);
}

TProgramEditorFrame *CreatePhaseGroupFrame(QWidget *parent, TProject &project, TProgram &copy, int)
{
    if (!IsFazowoGrupowy(&copy))
        return nullptr;
    return new TProgFazFrame(parent, project, copy);
}
