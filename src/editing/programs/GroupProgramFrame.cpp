#include "editing/programs/GroupProgramFrame.h"

#include "editing/programs/PhaseChoices.h"
#include "generation/Precompiler.h"
#include "model/AnsiText.h"
#include "model/Error.h"
#include "model/Helpers.h"
#include "model/Names.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Questions.h"
#include "model/Tables.h"
#include "widgets/EditorServices.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSpinBox>
#include <QStyledItemDelegate>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace GPE = GroupProgramEditing;

const QString TfrFazy::Caption = QStringLiteral("Kreator faz");
const QString TfrFazy::TooManyPhases = QStringLiteral("Maksymalna ilość faz to 32");

namespace {

const QString SurplusHint = QStringLiteral("Program ma mniej faz niż warunków: sterownik nie "
                                           "sprawdza tego warunku.");

// The label column paints each period by the look of the group shown.
class TPeriodLabelDelegate : public QStyledItemDelegate
{
public:
    TPeriodLabelDelegate(const TfrFazy *frame, QObject *parent)
        : QStyledItemDelegate(parent), fFrame(frame)
    {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override
    {
        PaintPeriodLabel(*painter, option.rect, fFrame->PeriodLook(index.row() + 1));
    }

private:
    const TfrFazy *fFrame;
};

// Period times: digits only, at most three; a value above 255 is refused when the cell is left
// and the cell keeps what it had.
class TPeriodTimeDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &,
                          const QModelIndex &) const override
    {
        auto *edit = new QLineEdit(parent);
        edit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9]{0,3}")), edit));
        return edit;
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override
    {
        const QString text = static_cast<QLineEdit *>(editor)->text().trimmed();
        if (!text.isEmpty() && text.toInt() > 255) {
            Questions().error(QStringLiteral("Wartość powinna być z przedziału od 0 do 255"));
            return;
        }
        model->setData(index, text);
    }
};

QToolButton *editButton(QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setText(QStringLiteral("..."));
    b->setAutoRaise(true);
    return b;
}

QPlainTextEdit *codeField(QWidget *parent, int lines)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setTabChangesFocus(true);
    const int line = edit->fontMetrics().lineSpacing();
    edit->setFixedHeight(line * lines + 12);
    return edit;
}

// A text field with its "..." button beside it.
QWidget *withButton(QWidget *field, QToolButton *button)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(field, 1);
    row->addWidget(button, 0, Qt::AlignTop);
    return box;
}

} // namespace

TfrFazy::TfrFazy(QWidget *parent, TProject *project, TProgramGrupowy *program, int position)
    : TProgramEditorFrame(parent, project, program), pr(program)
{
    Q_ASSERT(program);
    fPages = new QTabWidget(this);
    fPages->addTab(buildPhasePage(), QStringLiteral("Fazy ruchu"));
    fPages->addTab(buildGroupPage(), QStringLiteral("Funkcje sterowania grupami"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fPages);

    Execute(position);

    connect(fPages, &QTabWidget::currentChanged, this, &TfrFazy::pageChanged);
    connect(fPhaseTabs, &QTabBar::currentChanged, this, &TfrFazy::phaseTabChanged);
    connect(fGroupTabs, &QTabBar::currentChanged, this, &TfrFazy::groupTabChanged);
}

QWidget *TfrFazy::buildPhasePage()
{
    auto *page = new QWidget;
    fAdd = new QPushButton(QStringLiteral("Dodaj fazę"), page);
    fRemove = new QPushButton(QStringLiteral("Usuń fazę"), page);
    fPhaseTabs = new QTabBar(page);
    fPhaseTabs->setExpanding(false);
    fPhaseTabs->setUsesScrollButtons(true);
    auto *top = new QHBoxLayout;
    top->addWidget(fAdd);
    top->addWidget(fRemove);
    top->addWidget(fPhaseTabs, 1);

    fPhaseDetails = new QWidget(page);
    fOpis = new QLineEdit(fPhaseDetails);
    fGroupsBox = new QGroupBox(QStringLiteral(" Grupy sygnalizacyjne "), fPhaseDetails);
    fPhaseGroups = new QListWidget(fGroupsBox);
    auto *groupsLayout = new QVBoxLayout(fGroupsBox);
    groupsLayout->addWidget(fPhaseGroups);

    fChoices = new QTableWidget(0, ChoiceColumns, fPhaseDetails);
    fChoices->setHorizontalHeaderLabels(
        {QStringLiteral("Warunek"), QStringLiteral("Faza"), QString()});
    fChoices->horizontalHeader()->setSectionResizeMode(ColWarunek, QHeaderView::Stretch);
    fChoices->horizontalHeader()->setSectionResizeMode(ColFaza, QHeaderView::Fixed);
    fChoices->setColumnWidth(ColFaza, 70);
    fChoices->horizontalHeader()->setSectionResizeMode(ColWarunekEdit, QHeaderView::Fixed);
    fChoices->setColumnWidth(ColWarunekEdit, 28);
    fChoices->verticalHeader()->setDefaultSectionSize(24);

    auto *optionsBox = new QGroupBox(QStringLiteral("Opcje dla fazy "), fPhaseDetails);
    fOptions = new QListWidget(optionsBox);
    for (const GPE::TOptionItem &option : GPE::PhaseOptionItems) {
        auto *item = new QListWidgetItem(option.Label, fOptions);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    fOptions->setFixedHeight(fOptions->sizeHintForRow(0) * 3 + 8);
    auto *optionsLayout = new QVBoxLayout(optionsBox);
    optionsLayout->addWidget(fOptions);

    auto *holdBox = new QGroupBox(QStringLiteral(" Podtrzymanie fazy "), fPhaseDetails);
    fWarPodtrzymania = codeField(holdBox, 2);
    QToolButton *holdEdit = editButton(holdBox);
    fTmin = new QSpinBox(holdBox);
    fTmax = new QSpinBox(holdBox);
    fTmin->setRange(0, 255);
    fTmax->setRange(0, 255);
    fTminMax = new QPushButton(QStringLiteral("0"), holdBox);
    fTminMax->setToolTip(QStringLiteral("max TMZ"));
    fTmaxMax = new QPushButton(QStringLiteral("255"), holdBox);
    for (QPushButton *b : {fTminMax, fTmaxMax})
        b->setMaximumWidth(48);
    auto *holdLayout = new QGridLayout(holdBox);
    holdLayout->addWidget(withButton(fWarPodtrzymania, holdEdit), 0, 0, 1, 6);
    holdLayout->addWidget(new QLabel(QStringLiteral("Tmin:"), holdBox), 1, 0);
    holdLayout->addWidget(fTmin, 1, 1);
    holdLayout->addWidget(fTminMax, 1, 2);
    holdLayout->addWidget(new QLabel(QStringLiteral("Tmax:"), holdBox), 1, 3);
    holdLayout->addWidget(fTmax, 1, 4);
    holdLayout->addWidget(fTmaxMax, 1, 5);

    fPrzed = codeField(fPhaseDetails, 3);
    fPo = codeField(fPhaseDetails, 3);
    QToolButton *przedEdit = editButton(fPhaseDetails);
    QToolButton *poEdit = editButton(fPhaseDetails);

    auto *left = new QVBoxLayout;
    auto *opisRow = new QFormLayout;
    opisRow->addRow(QStringLiteral("Opis fazy"), fOpis);
    left->addLayout(opisRow);
    left->addWidget(fGroupsBox, 1);
    auto *right = new QVBoxLayout;
    right->addWidget(fChoices, 1);
    auto *rightBottom = new QHBoxLayout;
    rightBottom->addWidget(optionsBox);
    rightBottom->addWidget(holdBox, 1);
    right->addLayout(rightBottom);
    right->addWidget(new QLabel(QStringLiteral("Przed wybraniem fazy:"), fPhaseDetails));
    right->addWidget(withButton(fPrzed, przedEdit));
    right->addWidget(new QLabel(QStringLiteral("Po wybraniu fazy:"), fPhaseDetails));
    right->addWidget(withButton(fPo, poEdit));
    auto *details = new QHBoxLayout(fPhaseDetails);
    details->setContentsMargins(0, 0, 0, 0);
    details->addLayout(left, 2);
    details->addLayout(right, 3);

    auto *layout = new QVBoxLayout(page);
    layout->addLayout(top);
    layout->addWidget(fPhaseDetails, 1);

    connect(fAdd, &QPushButton::clicked, this, &TfrFazy::AddPhase);
    connect(fRemove, &QPushButton::clicked, this, &TfrFazy::RemovePhase);
    connect(fOpis, &QLineEdit::textEdited, this, &TfrFazy::markChanged);
    connect(fPhaseGroups, &QListWidget::itemChanged, this, &TfrFazy::markChanged);
    connect(fOptions, &QListWidget::itemChanged, this, &TfrFazy::markChanged);
    connect(fChoices, &QTableWidget::itemChanged, this, &TfrFazy::markChanged);
    for (QPlainTextEdit *edit : {fWarPodtrzymania, fPrzed, fPo})
        connect(edit, &QPlainTextEdit::textChanged, this, &TfrFazy::markChanged);
    for (QSpinBox *spin : {fTmin, fTmax})
        connect(spin, &QSpinBox::valueChanged, this, &TfrFazy::markChanged);
    connect(fTminMax, &QPushButton::clicked, this,
            [this] { fTmin->setValue(GPE::ClampedMaxValue(Project()->IntergreenMatrix())); });
    connect(fTmaxMax, &QPushButton::clicked, this, [this] { fTmax->setValue(255); });
    connect(holdEdit, &QToolButton::clicked, this,
            [this] { EditText(fWarPodtrzymania, ekWarunek); });
    connect(przedEdit, &QToolButton::clicked, this, [this] { EditText(fPrzed, ekKod); });
    connect(poEdit, &QToolButton::clicked, this, [this] { EditText(fPo, ekKod); });
    return page;
}

QWidget *TfrFazy::buildGroupPage()
{
    auto *page = new QWidget;
    fGroupTabs = new QTabBar(page);
    fGroupTabs->setExpanding(false);
    fGroupTabs->setUsesScrollButtons(true);

    fGroupDetails = new QWidget(page);
    fGroupNumber = new QLabel(fGroupDetails);
    fGroupType = new QLabel(fGroupDetails);
    fGroupName = new QLabel(fGroupDetails);
    auto *heading = new QHBoxLayout;
    heading->addWidget(new QLabel(QStringLiteral("Grupa:"), fGroupDetails));
    heading->addWidget(fGroupNumber);
    heading->addSpacing(16);
    heading->addWidget(new QLabel(QStringLiteral("Typ grupy :"), fGroupDetails));
    heading->addWidget(fGroupType);
    heading->addSpacing(16);
    heading->addWidget(new QLabel(QStringLiteral("Nazwa grupy :"), fGroupDetails));
    heading->addWidget(fGroupName);
    heading->addStretch();

    fPeriods = new QTableWidget(MaxOkresow, PeriodColumns, fGroupDetails);
    fPeriods->setHorizontalHeaderLabels({QStringLiteral("Okres"), QStringLiteral("Okres"),
                                         QStringLiteral("T [s]"),
                                         QStringLiteral("Funkcje detektorów"), QString(),
                                         QStringLiteral("Po zakończeniu okresu"), QString()});
    fPeriods->verticalHeader()->hide();
    fPeriods->verticalHeader()->setDefaultSectionSize(24);
    QHeaderView *header = fPeriods->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(ColFDet, QHeaderView::Stretch);
    header->setSectionResizeMode(ColFZak, QHeaderView::Stretch);
    fPeriods->setColumnWidth(ColLetter, 44);
    fPeriods->setColumnWidth(ColLabel, 44);
    fPeriods->setColumnWidth(ColT, 48);
    fPeriods->setColumnWidth(ColFDetEdit, 28);
    fPeriods->setColumnWidth(ColFZakEdit, 28);
    fPeriods->setItemDelegateForColumn(ColLabel, new TPeriodLabelDelegate(this, fPeriods));
    fPeriods->setItemDelegateForColumn(ColT, new TPeriodTimeDelegate(fPeriods));
    for (int row = 0; row < MaxOkresow; ++row) {
        for (int column : {ColFDetEdit, ColFZakEdit}) {
            QToolButton *b = editButton(fPeriods);
            fPeriods->setCellWidget(row, column, b);
            const int textColumn = column == ColFDetEdit ? ColFDet : ColFZak;
            connect(b, &QToolButton::clicked, this,
                    [this, row, textColumn] { EditPeriodText(row, textColumn); });
        }
    }

    const QStringList captions = {
        QStringLiteral("Funkcje detektorów:"), QStringLiteral("Warunek przedłużenia okresu \"G\":"),
        QStringLiteral("Warunek zatrzymania grupy:"), QStringLiteral("Blokada startu grupy:")};
    auto *texts = new QVBoxLayout;
    for (int k = 0; k < GroupTexts; ++k) {
        fGroupTexts[size_t(k)] = codeField(fGroupDetails, 2);
        QToolButton *b = editButton(fGroupDetails);
        texts->addWidget(new QLabel(captions.at(k), fGroupDetails));
        texts->addWidget(withButton(fGroupTexts[size_t(k)], b));
        connect(b, &QToolButton::clicked, this,
                [this, k] { EditText(fGroupTexts[size_t(k)], ekWarunek); });
        connect(fGroupTexts[size_t(k)], &QPlainTextEdit::textChanged, this, &TfrFazy::markChanged);
    }
    auto *detectorsBox = new QGroupBox(QStringLiteral("Detektory sprzężone "), fGroupDetails);
    fDetectors = new QListWidget(detectorsBox);
    fDetectors->setToolTip(QStringLiteral("Kliknij, aby wybrać detektory"));
    fDetectors->viewport()->installEventFilter(this);
    auto *detectorsLayout = new QVBoxLayout(detectorsBox);
    detectorsLayout->addWidget(fDetectors);
    fMultiple = new QCheckBox(QStringLiteral("Wielokrotna w fazie"), fGroupDetails);
    texts->addWidget(detectorsBox, 1);
    texts->addWidget(fMultiple);

    auto *body = new QHBoxLayout;
    body->addWidget(fPeriods, 3);
    body->addLayout(texts, 2);
    auto *details = new QVBoxLayout(fGroupDetails);
    details->setContentsMargins(0, 0, 0, 0);
    details->addLayout(heading);
    details->addLayout(body, 1);

    auto *layout = new QVBoxLayout(page);
    layout->addWidget(fGroupTabs);
    layout->addWidget(fGroupDetails, 1);

    connect(fPeriods, &QTableWidget::itemChanged, this, &TfrFazy::markChanged);
    connect(fMultiple, &QCheckBox::toggled, this, &TfrFazy::markChanged);
    return page;
}

void TfrFazy::Execute(int position)
{
    fOnPocz = true;
    fUpdatingView = true;
    fProg = position;
    fFaza = 1;
    fGrupa = 1;
    BuildPhaseTabs();
    LoadPhase();
    fGroupTabs->blockSignals(true);
    while (fGroupTabs->count() > 0)
        fGroupTabs->removeTab(0);
    const int groups = std::min<int>(rc.IloscGrup, MaxGrupPG);
    for (int g = 1; g <= groups; ++g)
        fGroupTabs->addTab(QStringLiteral("%1 [%2]").arg(AnsiToText(Grupy[g].Nazwa)).arg(g));
    fGroupTabs->setCurrentIndex(0);
    fGroupTabs->setMinimumHeight(fGroupTabs->sizeHint().height());
    fGroupTabs->blockSignals(false);
    fGroupDetails->setEnabled(groups > 0);
    LoadGroup();
    fUpdatingView = false;
    fOnPocz = false;
    SetHasChange(false);
}

void TfrFazy::BuildPhaseTabs()
{
    fChangingTab = true;
    while (fPhaseTabs->count() > 0)
        fPhaseTabs->removeTab(0);
    for (int f = 1; f <= std::min<int>(pr->IleFaz, MaxFaz); ++f)
        fPhaseTabs->addTab(QStringLiteral("[%1]").arg(f));
    if (pr->IleFaz > 0)
        fPhaseTabs->setCurrentIndex(fFaza - 1);
    // The bar was laid out empty; it keeps the height of its tabs from now on.
    fPhaseTabs->setMinimumHeight(
        std::max(fPhaseTabs->minimumHeight(), fPhaseTabs->sizeHint().height()));
    fChangingTab = false;
}

void TfrFazy::LoadPhase()
{
    const bool wasUpdating = fUpdatingView;
    fUpdatingView = true;
    const bool hasPhase = pr->IleFaz > 0;
    fPhaseDetails->setEnabled(hasPhase);
    fGroupsBox->setVisible(hasPhase);
    fChoices->setVisible(hasPhase);
    fRemove->setEnabled(hasPhase);
    const TFazaPG empty;
    const TFazaPG &phase = hasPhase ? pr->Fazy[fFaza] : empty;
    fOpis->setText(AnsiToText(phase.Opis));
    fPhaseGroups->clear();
    const int groups = std::min<int>(rc.IloscGrup, MaxGrup);
    for (int g = 1; g <= groups; ++g) {
        auto *item = new QListWidgetItem(
            QStringLiteral("[%1] %2").arg(g, 2).arg(AnsiToText(Grupy[g].Nazwa)), fPhaseGroups);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
        item->setCheckState(GetBit(phase.Grupy, g - 1) ? Qt::Checked : Qt::Unchecked);
    }
    const std::array<bool, 3> checks = GPE::PhaseOptionChecks(phase.Opcje);
    for (int i = 0; i < fOptions->count(); ++i)
        fOptions->item(i)->setCheckState(checks[size_t(i)] ? Qt::Checked : Qt::Unchecked);
    fWarPodtrzymania->setPlainText(AnsiToText(phase.WarPodtrzymania));
    fTmin->setValue(phase.Tmin);
    fTmax->setValue(phase.TMax);
    fPrzed->setPlainText(AnsiToText(phase.PrzedWyborem));
    fPo->setPlainText(AnsiToText(phase.PoWyborze));
    LoadChoices();
    fUpdatingView = wasUpdating;
}

void TfrFazy::LoadChoices()
{
    const bool wasUpdating = fUpdatingView;
    fUpdatingView = true;
    fChoices->setRowCount(0);
    if (pr->IleFaz > 0) {
        TWybory &choices = pr->Fazy[fFaza].Wybor;
        GPE::ResetStrayTargets(choices, pr->IleFaz);
        const int rows = GPE::ShownChoiceRows(choices, pr->IleFaz);
        fChoices->setRowCount(rows);
        for (int row = 1; row <= rows; ++row)
            AddChoiceRow(row - 1, choices[row], GPE::SurplusChoice(row, pr->IleFaz));
    }
    fUpdatingView = wasUpdating;
}

void TfrFazy::AddChoiceRow(int row, const TWybor &choice, bool surplus)
{
    const QString text = AnsiToText(choice.Warunek);
    auto *item = new QTableWidgetItem(text);
    item->setToolTip(surplus ? SurplusHint : text);
    auto *combo = new QComboBox(fChoices);
    combo->addItem(QString());
    for (int f = 1; f <= pr->IleFaz; ++f)
        combo->addItem(QStringLiteral("[%1]").arg(f));
    combo->setCurrentIndex(choice.Faza <= pr->IleFaz ? choice.Faza : 0);
    QToolButton *edit = editButton(fChoices);
    if (surplus) {
        item->setFlags(Qt::ItemIsEnabled);
        item->setForeground(Qt::gray);
        item->setBackground(QColor(236, 236, 236));
        combo->setEnabled(false);
        combo->setToolTip(SurplusHint);
        edit->setEnabled(false);
    }
    fChoices->setItem(row, ColWarunek, item);
    fChoices->setCellWidget(row, ColFaza, combo);
    fChoices->setCellWidget(row, ColWarunekEdit, edit);
    connect(combo, &QComboBox::currentIndexChanged, this, [this, combo] {
        for (int r = 0; r < fChoices->rowCount(); ++r)
            if (fChoices->cellWidget(r, ColFaza) == combo)
                choiceTargetChosen(r);
    });
    connect(edit, &QToolButton::clicked, this, [this, edit] {
        for (int r = 0; r < fChoices->rowCount(); ++r)
            if (fChoices->cellWidget(r, ColWarunekEdit) == edit)
                EditChoice(r);
    });
}

void TfrFazy::choiceTargetChosen(int row)
{
    markChanged();
    // A target in the last row opens the next one, as long as the controller would run it.
    const auto *combo = static_cast<QComboBox *>(fChoices->cellWidget(row, ColFaza));
    const int rows = fChoices->rowCount();
    if (row == rows - 1 && combo->currentIndex() > 0 &&
        rows < std::min<int>(pr->IleFaz, MaxWybor)) {
        const bool wasUpdating = fUpdatingView;
        fUpdatingView = true;
        fChoices->setRowCount(rows + 1);
        AddChoiceRow(rows, TWybor{}, false);
        fUpdatingView = wasUpdating;
    }
}

void TfrFazy::EditChoice(int row)
{
    QTableWidgetItem *item = fChoices->item(row, ColWarunek);
    if (!item)
        return;
    QString text = item->text();
    if (EditorServices().EditUserCode(this, TUserCodeKind::Condition, text)) {
        item->setText(text);
        item->setToolTip(text);
    }
    // Whatever the editor did, the user was in it: the page counts as edited.
    markChanged();
}

void TfrFazy::EditText(QPlainTextEdit *field, TEditorKind kind)
{
    QString text = field->toPlainText();
    if (EditorServices().EditUserCode(this, UserCodeKind(kind), text))
        field->setPlainText(text);
    markChanged();
}

void TfrFazy::EditPeriodText(int row, int column)
{
    QTableWidgetItem *item = fPeriods->item(row, column);
    if (!item)
        return;
    QString text = item->text();
    if (EditorServices().EditUserCode(this, TUserCodeKind::Condition, text))
        item->setText(text);
    markChanged();
}

bool TfrFazy::CheckText(const QString &name, TEditorKind kind, const TAnsiString &text,
                        const QString &message)
{
    TAnsiString output;
    try {
        SyntaxCheck(name, kind, text, output, true);
    } catch (const TError &e) {
        Questions().error(e.message());
        return false;
    }
    if (output.isEmpty())
        return true;
    EditorServices().ShowCompilerErrors(this, Caption, output, message);
    return false;
}

bool TfrFazy::StorePhase()
{
    if (pr->IleFaz == 0)
        return true;
    TFazaPG &phase = pr->Fazy[fFaza];
    phase.Opis = TextToAnsi(fOpis->text());
    phase.Tmin = quint8(fTmin->value());
    phase.TMax = quint8(fTmax->value());
    for (int g = 1; g <= fPhaseGroups->count() && g <= MaxGrup; ++g)
        SetBit(phase.Grupy, g - 1, fPhaseGroups->item(g - 1)->checkState() == Qt::Checked);
    // Each text is stored only once it passed, so a failing one leaves the later ones as they
    // were.
    const TAnsiString po = TextToAnsi(fPo->toPlainText());
    if (!CheckText(QStringLiteral("PoWyborze"), ekKod, po,
                   QStringLiteral("Błąd w funkcji \"PoWyborze\"")))
        return false;
    phase.PoWyborze = po;
    const TAnsiString przed = TextToAnsi(fPrzed->toPlainText());
    if (!CheckText(QStringLiteral("PrzedWyborem"), ekKod, przed,
                   QStringLiteral("Błąd w funkcji \"PrzedWyborem\"")))
        return false;
    phase.PrzedWyborem = przed;
    const TAnsiString hold = TextToAnsi(fWarPodtrzymania->toPlainText());
    if (!CheckText(QStringLiteral("WarunekPodtrzymania"), ekWarunek, hold,
                   QStringLiteral("Błąd w \"Warunku podtrzymania\"")))
        return false;
    phase.WarPodtrzymania = hold;
    return true;
}

bool TfrFazy::StoreChoices()
{
    if (pr->IleFaz == 0)
        return true;
    QList<GPE::TChoiceRow> rows;
    for (int r = 0; r < fChoices->rowCount(); ++r) {
        const QTableWidgetItem *item = fChoices->item(r, ColWarunek);
        const auto *combo = static_cast<QComboBox *>(fChoices->cellWidget(r, ColFaza));
        rows.append({item ? item->text().trimmed() : QString(), combo ? combo->currentIndex() : 0});
    }
    TWybory &choices = pr->Fazy[fFaza].Wybor;
    GPE::StoreChoices(choices, rows);
    const int count = PhaseChoices::Count(choices);
    for (int i = 1; i <= count; ++i) {
        const QString message = QStringLiteral("Program: %1  Faza: %2\nBłąd w warunku: %3")
                                    .arg(fProg)
                                    .arg(fFaza)
                                    .arg(i);
        if (!CheckText(QStringLiteral("Warunek"), ekWarunek, choices[i].Warunek, message))
            return false;
    }
    return true;
}

void TfrFazy::StoreOptions()
{
    if (pr->IleFaz == 0)
        return;
    std::array<bool, 3> checks{};
    for (int i = 0; i < fOptions->count() && i < 3; ++i)
        checks[size_t(i)] = fOptions->item(i)->checkState() == Qt::Checked;
    pr->Fazy[fFaza].Opcje = GPE::PhaseOptions(checks);
}

bool TfrFazy::StorePhaseParts()
{
    closeCellEditors();
    const bool phase = StorePhase();
    const bool choices = StoreChoices();
    StoreOptions();
    return phase && choices;
}

bool TfrFazy::StoreAll()
{
    const bool phase = StorePhaseParts();
    StoreDetectors();
    StoreGroup();
    return phase;
}

void TfrFazy::LoadGroup()
{
    const bool wasUpdating = fUpdatingView;
    fUpdatingView = true;
    fLooks = TPeriodStructure{};
    const int groups = std::min<int>(rc.IloscGrup, MaxGrupPG);
    const bool hasGroup = fGrupa >= 1 && fGrupa <= groups;
    for (int row = 0; row < MaxOkresow; ++row)
        fPeriods->setRowHidden(row, false);
    if (!hasGroup) {
        fGroupNumber->clear();
        fGroupType->clear();
        fGroupName->clear();
        fUpdatingView = wasUpdating;
        return;
    }
    const TRGrup &signalGroup = Grupy[fGrupa];
    TGrupaPG &group = pr->Grupy[fGrupa];
    fGroupNumber->setText(QString::number(fGrupa));
    fGroupType->setText(signalGroup.Typ < NazwyTG.size() ? NazwyTG[signalGroup.Typ] : QString());
    fGroupName->setText(AnsiToText(signalGroup.Nazwa));

    // Showing a group sets its periods up for its type: this changes the copy.
    ApplyPeriodStructure(group, signalGroup.Typ, rc);
    fLooks = PeriodStructure(signalGroup.Typ);
    for (int n = 1; n <= MaxOkresow; ++n) {
        const int row = n - 1;
        const TOkresPG &period = group.Okres[n];
        auto *letter = new QTableWidgetItem(QString(QChar(u'A' + row)));
        letter->setFlags(Qt::ItemIsEnabled);
        auto *label = new QTableWidgetItem(fLooks[size_t(row)].Label);
        label->setFlags(Qt::ItemIsEnabled);
        auto *time = new QTableWidgetItem(QString::number(period.T));
        if (n == 1)
            time->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        fPeriods->setItem(row, ColLetter, letter);
        fPeriods->setItem(row, ColLabel, label);
        fPeriods->setItem(row, ColT, time);
        fPeriods->setItem(row, ColFDet, new QTableWidgetItem(AnsiToText(period.FDet)));
        fPeriods->setItem(row, ColFZak, new QTableWidgetItem(AnsiToText(period.FZak)));
        fPeriods->setRowHidden(row, fLooks[size_t(row)].Hidden);
    }
    fGroupTexts[TextFDetGlobalne]->setPlainText(AnsiToText(group.FDetGlobalne));
    fGroupTexts[TextWarPrzedl]->setPlainText(AnsiToText(group.WarPrzedlGlobalny));
    fGroupTexts[TextWarZatrzymania]->setPlainText(AnsiToText(group.WarZatrzymaniaGrupy));
    fGroupTexts[TextBlokadaStartu]->setPlainText(AnsiToText(group.BlokadaStartu));
    fDetectors->clear();
    fDetectors->addItems(GPE::CoupledDetectorNames(group));
    fMultiple->setChecked(group.Opcje & GPE::OpcjaWielokrotnaWFazie);
    fPeriods->setCurrentCell(1, ColT);
    fUpdatingView = wasUpdating;
}

void TfrFazy::StoreGroup()
{
    const int groups = std::min<int>(rc.IloscGrup, MaxGrupPG);
    if (fGrupa < 1 || fGrupa > groups)
        return;
    TGrupaPG &group = pr->Grupy[fGrupa];
    for (int n = 1; n <= MaxOkresow; ++n) {
        const int row = n - 1;
        TOkresPG &period = group.Okres[n];
        if (const QTableWidgetItem *t = fPeriods->item(row, ColT))
            period.T = PeriodTimeFromText(t->text());
        if (const QTableWidgetItem *f = fPeriods->item(row, ColFDet))
            period.FDet = TextToAnsi(f->text());
        if (const QTableWidgetItem *f = fPeriods->item(row, ColFZak))
            period.FZak = TextToAnsi(f->text());
    }
    group.FDetGlobalne = TextToAnsi(fGroupTexts[TextFDetGlobalne]->toPlainText());
    group.WarPrzedlGlobalny = TextToAnsi(fGroupTexts[TextWarPrzedl]->toPlainText());
    group.WarZatrzymaniaGrupy = TextToAnsi(fGroupTexts[TextWarZatrzymania]->toPlainText());
    group.BlokadaStartu = TextToAnsi(fGroupTexts[TextBlokadaStartu]->toPlainText());
}

void TfrFazy::StoreDetectors()
{
    const int groups = std::min<int>(rc.IloscGrup, MaxGrupPG);
    if (fGrupa < 1 || fGrupa > groups)
        return;
    TGrupaPG &group = pr->Grupy[fGrupa];
    QStringList names;
    for (int i = 0; i < fDetectors->count(); ++i)
        names << fDetectors->item(i)->text();
    GPE::StoreCoupledDetectors(group, names);
    group.Opcje = GPE::GroupOptions(group.Opcje, fMultiple->isChecked());
}

void TfrFazy::ChooseDetectors()
{
    if (!fGroupDetails->isEnabled())
        return;
    QStringList chosen;
    for (int i = 0; i < fDetectors->count(); ++i)
        chosen << fDetectors->item(i)->text();
    const QStringList available = GPE::AvailableDetectors(chosen);
    if (!EditorServices().ChooseDetectors(this, available, chosen))
        return;
    if (chosen.size() > GPE::MaxCoupledDetectors) {
        Questions().error(GPE::TooManyDetectors);
        return;
    }
    fDetectors->clear();
    fDetectors->addItems(chosen);
    markChanged();
}

bool TfrFazy::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == fDetectors->viewport() && event->type() == QEvent::MouseButtonRelease) {
        ChooseDetectors();
        return true;
    }
    return TProgramEditorFrame::eventFilter(watched, event);
}

void TfrFazy::closeCellEditors()
{
    // A cell still being typed in is taken before anything is stored. The text columns are the
    // only ones whose index widget is an editor; the others hold the lists and buttons.
    for (QTableWidget *grid : {fChoices, fPeriods}) {
        const QModelIndex index = grid->currentIndex();
        const bool textColumn = grid == fChoices
                                    ? index.column() == ColWarunek
                                    : (index.column() == ColT || index.column() == ColFDet ||
                                       index.column() == ColFZak);
        QWidget *editor = index.isValid() && textColumn ? grid->indexWidget(index) : nullptr;
        if (!editor)
            continue;
        QAbstractItemDelegate *delegate = grid->itemDelegateForIndex(index);
        Q_EMIT delegate->commitData(editor);
        Q_EMIT delegate->closeEditor(editor);
    }
}

void TfrFazy::AddPhase()
{
    if (pr->IleFaz >= MaxFaz) {
        Questions().error(TooManyPhases);
        return;
    }
    // The page shows the new phase next: a text that failed its check would be lost with the
    // fields, so the phase stays until it is mended.
    if (!StorePhaseParts())
        return;
    GPE::AddPhase(*pr);
    fFaza = pr->IleFaz;
    BuildPhaseTabs();
    LoadPhase();
    markChanged();
}

void TfrFazy::RemovePhase()
{
    if (pr->IleFaz == 0)
        return;
    closeCellEditors();
    GPE::RemovePhase(*pr, fFaza);
    fFaza = 1;
    BuildPhaseTabs();
    LoadPhase();
    markChanged();
}

void TfrFazy::phaseTabChanged(int index)
{
    if (fChangingTab || fOnPocz || index < 0)
        return;
    if (!StorePhaseParts()) {
        fChangingTab = true;
        fPhaseTabs->setCurrentIndex(fFaza - 1);
        fChangingTab = false;
        return;
    }
    fFaza = index + 1;
    LoadPhase();
}

void TfrFazy::pageChanged(int index)
{
    if (fChangingTab || index == fShownPage)
        return;
    if (!StoreAll()) {
        fChangingTab = true;
        fPages->setCurrentIndex(fShownPage);
        fChangingTab = false;
        return;
    }
    fShownPage = index;
}

void TfrFazy::groupTabChanged(int index)
{
    if (fOnPocz || index < 0)
        return;
    // The group is stored whatever the phase's checks say: they concern the other page.
    StoreAll();
    fGrupa = index + 1;
    LoadGroup();
}
