#include "editing/programs/PhaseGroupProgramFrame.h"

#include "editing/programs/PhaseGroupEditing.h"
#include "editing/programs/PhaseGroupPhaseFields.h"
#include "editing/programs/PhaseTransitionGrid.h"
#include "editing/programs/StripesControlWidget.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Questions.h"
#include "model/Tables.h"
#include "transitions/SafetyMarks.h"
#include "transitions/StripesView.h"
#include "transitions/TransitionBuilder.h"
#include "widgets/EditorServices.h"
#include "widgets/TabListButton.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

using namespace PhaseGroupEditing;

namespace {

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

} // namespace

TProgFazFrame::TProgFazFrame(QWidget *parent, TProject &project, TProgram &program)
    : TProgramEditorFrame(parent, &project, &program),
      fProgram(&dynamic_cast<TProgramFazowoGrupowy &>(program)),
      fBuilder(std::make_unique<TTransitionBuilder>(project.IntergreenMatrix(),
                                                    project.IntergreenCorMatrix())),
      fChecker(std::make_unique<TSafetyChecker>(
          TSafetyInput{project.IntergreenMatrix(), project.IntergreenCorMatrix()}))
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

    // Up to 32 phases: the bar scrolls, and the button beside it lists them all.
    fPhaseList = new TTabListButton(fTabs, this);
    auto *top = new QHBoxLayout;
    top->addWidget(fTabs, 1);
    top->addWidget(fPhaseList);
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

void TProgFazFrame::Save(TProgram *dest)
{
    ResetStrayTargets(*fProgram);
    TProgramEditorFrame::Save(dest);
}

// The phase's texts open the condition editor, so they are built beside its seam.
QFormLayout *TProgFazFrame::buildPhaseTexts(QWidget *page)
{
    auto *ansi = new TAnsiValidator(page);

    fDescription = new QLineEdit(page);
    fDescription->setValidator(ansi);
    connect(fDescription, &QLineEdit::textEdited, this, [this](const QString &text) {
        fProgram->Fazy[fCurrentPhase].Opis = TextToAnsi(text);
        rebuildTabs();
        SetHasChange(true);
    });

    auto fieldOf = [this](int i) -> TAnsiString & {
        return fProgram->Fazy[fCurrentPhase].*PhaseTexts()[size_t(i)].Field;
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
        texts->addRow(PhaseTexts()[size_t(i)].Label, row);
    }
    return texts;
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
    for (int i = 0; i < int(PhaseTexts().size()); ++i)
        fConditionFields[size_t(i)]->setText(AnsiToText(phase.*PhaseTexts()[size_t(i)].Field));
    for (int i = 0; i < int(PhaseOptions().size()); ++i) {
        const TPhaseOption &option = PhaseOptions()[size_t(i)];
        fOptions[size_t(i)]->setChecked(phase.Opcje & option.Mask);
        fOptions[size_t(i)]->setVisible(!option.EntryOnly || IsWE(fProgram));
    }
    if (const auto *entry = dynamic_cast<const TProgramWE *>(fProgram)) {
        for (int i = 0; i < int(StartTimes().size()); ++i)
            fStartFields[size_t(i)]->setValue(entry->*StartTimes()[size_t(i)].Field);
    }
    fillPeriods();
    fillDetectors();
    rebuildTabs();
    fillConditions();
    fRemove->setEnabled(fProgram->IleFaz > 2);
    fGridModel->SetCurrentPhase(fCurrentPhase);
    showEditor();
    updateSafetyMarks();
    fUpdatingView = wasUpdating;
}

void TProgFazFrame::updateSafetyMarks()
{
    for (int f = 1; f <= fProgram->IleFaz && f <= fTabs->count(); ++f) {
        const TPhaseSafetyMarks phase(*fChecker, f, fProgram->Fazy[f].Grupy);
        fTabs->setTabIcon(f - 1, phase.PhaseMarked() ? SafetyMarkIcon() : QIcon());
        fTabs->setTabToolTip(f - 1, phase.PhaseToolTip());
    }
    std::vector<TSafetyViolation> shown;
    if (fEditorType == etStripes && fDestPhase != 0)
        shown = fChecker->CheckTransition(0, *fProgram, fCurrentPhase, fDestPhase);
    fStripes->View().SetMarkedPairs(MarkedPairs(shown));
    QStringList lines;
    for (const TSafetyViolation &v : shown)
        lines << QStringLiteral("%1 -> %2: wymagany %3 s, jest %4 s")
                     .arg(GroupLabel(v.First), GroupLabel(v.Second))
                     .arg(v.Required)
                     .arg(v.Actual);
    if (!lines.isEmpty())
        lines.prepend(QStringLiteral("Pomarańczowe linie: czas międzyzielony krótszy niż "
                                     "wymagany"));
    fStripes->setToolTip(lines.join(QLatin1Char('\n')));
    fStripes->update();
}

void TProgFazFrame::rebuildTabs()
{
    fChangingTabIndex = true;
    while (fTabs->count() > fProgram->IleFaz)
        fTabs->removeTab(fTabs->count() - 1);
    for (int f = 1; f <= fProgram->IleFaz; ++f) {
        const QString text = PhaseTabText(*fProgram, f);
        if (f > fTabs->count())
            fTabs->addTab(text);
        else if (fTabs->tabText(f - 1) != text)
            fTabs->setTabText(f - 1, text);
    }
    fTabs->setCurrentIndex(fCurrentPhase - 1);
    fChangingTabIndex = false;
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
