// "Fazy ruchu" of the group program editor: the phases as tabs, each with its description,
// groups, next-phase choices, options, hold times and code.
#include "editing/programs/GroupProgramFrame.h"

#include "editing/programs/GroupProgramWidgets.h"
#include "editing/programs/PhaseChoices.h"
#include "model/AnsiText.h"
#include "model/Helpers.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Questions.h"
#include "model/Tables.h"
#include "transitions/SafetyMarks.h"

#include "widgets/TabListButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace GPE = GroupProgramEditing;
using namespace GroupProgramWidgets;

namespace {

const QString SurplusHint = QStringLiteral("Program ma mniej faz niż warunków: sterownik nie "
                                           "sprawdza tego warunku.");

} // namespace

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
    // Many phases: the bar scrolls, and the button beside it lists them all.
    top->addWidget(new TTabListButton(fPhaseTabs, page));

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
    connect(fPhaseGroups, &QListWidget::itemChanged, this, &TfrFazy::updateSafetyMarks);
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
    updateSafetyMarks();
    fUpdatingView = wasUpdating;
}

void TfrFazy::LoadChoices()
{
    const bool wasUpdating = fUpdatingView;
    fUpdatingView = true;
    fChoices->setRowCount(0);
    if (pr->IleFaz > 0) {
        TWybory &choices = pr->Fazy[fFaza].Wybor;
        PhaseChoices::ResetStrayTargets(choices, pr->IleFaz);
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

void TfrFazy::ShowPlace(const TProgramPlace &place)
{
    // Through the tabs, so that the phase shown is stored first as a click would store it.
    fPages->setCurrentIndex(0);
    if (place.Phase >= 1 && place.Phase <= fPhaseTabs->count())
        fPhaseTabs->setCurrentIndex(place.Phase - 1);
    if (place.Group >= 1 && place.Group <= fPhaseGroups->count()) {
        fPhaseGroups->setCurrentRow(place.Group - 1);
        fPhaseGroups->scrollToItem(fPhaseGroups->currentItem());
    }
}

void TfrFazy::updateSafetyMarks()
{
    if (!fChecker)
        return;
    TGroupBits shown{};
    for (int g = 1; g <= fPhaseGroups->count() && g <= MaxGrup; ++g)
        SetBit(shown, g - 1, fPhaseGroups->item(g - 1)->checkState() == Qt::Checked);
    for (int f = 1; f <= fPhaseTabs->count(); ++f) {
        const TPhaseSafetyMarks marks(*fChecker, f, f == fFaza ? shown : pr->Fazy[f].Grupy);
        fPhaseTabs->setTabIcon(f - 1, marks.PhaseMarked() ? SafetyMarkIcon() : QIcon());
        fPhaseTabs->setTabToolTip(f - 1, marks.PhaseToolTip());
    }
    const TPhaseSafetyMarks current(*fChecker, fFaza, shown);
    // Colouring an item reports it changed: not a change of the phase.
    const QSignalBlocker quiet(fPhaseGroups);
    for (int g = 1; g <= fPhaseGroups->count(); ++g) {
        QListWidgetItem *item = fPhaseGroups->item(g - 1);
        const bool marked = current.MemberMarked(g);
        item->setBackground(marked ? QBrush(SafetyMarkColour) : QBrush());
        item->setToolTip(marked ? current.MemberToolTip(g) : QString());
    }
}
