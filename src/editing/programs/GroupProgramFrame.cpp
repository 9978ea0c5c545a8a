#include "editing/programs/GroupProgramFrame.h"

#include "generation/Precompiler.h"
#include "model/AnsiText.h"
#include "model/Error.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Questions.h"
#include "model/Tables.h"
#include "transitions/SafetyMarks.h"
#include "widgets/EditorServices.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace GPE = GroupProgramEditing;

const QString TfrFazy::Caption = QStringLiteral("Kreator faz");
const QString TfrFazy::TooManyPhases = QStringLiteral("Maksymalna ilość faz to 32");

TfrFazy::TfrFazy(QWidget *parent, TProject *project, TProgramGrupowy *program, int position)
    : TProgramEditorFrame(parent, project, program), pr(program)
{
    Q_ASSERT(program);
    if (project)
        fChecker = std::make_unique<TSafetyChecker>(
            TSafetyInput{project->IntergreenMatrix(), project->IntergreenCorMatrix()});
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

bool TfrFazy::StoreAll()
{
    const bool phase = StorePhaseParts();
    StoreDetectors();
    StoreGroup();
    return phase;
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
