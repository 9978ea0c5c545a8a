// The phase-group program editor inside "Kreator programów", offscreen, with questions, the
// condition editor and the detectors dialog answered by the test: phases, the grid and its
// colours, refused values, the diagram and its grips, detectors, conditions, and the host's
// rule that only OK stores and "Anuluj" leaves the project as it was.
#include "editing/EditingFixture.h"
#include "editing/programs/PhaseGroupEditing.h"
#include "editing/programs/PhaseGroupProgramFrame.h"
#include "editing/programs/PhaseTransitionGrid.h"
#include "editing/programs/StripesControlWidget.h"
#include "editing/usercode/ProgramEditorFrame.h"
#include "editing/usercode/ProgrammingWindow.h"
#include "files/ProjectJson.h"
#include "generation/CompilerSetup.h"
#include "generation/Headers.h"
#include "model/Helpers.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "settings/Settings.h"
#include "support/FakeEditorServices.h"
#include "support/ScriptedQuestions.h"
#include "widgets/TabListButton.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

using namespace PhaseGroupEditing;

namespace {

constexpr int EntryPage = 2;      // program position 1
constexpr int PhaseGroupPage = 4; // program position 3, "Dzienny"

TProgramFazowoGrupowy &dzienny()
{
    return *Programy.GetProgFazowy(3);
}

QPoint gripOf(TStripesControl &control, int row, int second)
{
    const TStripesGeometry g = control.View().Geometry();
    return QPoint(g.ColumnOf(second), g.YZeroOffset + row * (g.SignalHeight + g.Gap) + 6);
}

// A check box reacts to clicks on its mark and text only, not on the rest of its width.
void clickBox(QCheckBox *box)
{
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// The editor of a byte cell (it opens with its text selected).
QLineEdit *openCell(QAbstractItemView *view, const QModelIndex &index)
{
    view->setCurrentIndex(index); // opens the editor in a view that edits on every trigger
    auto *editor = view->viewport()->findChild<QLineEdit *>();
    if (!editor) {
        view->edit(index);
        editor = view->viewport()->findChild<QLineEdit *>();
    }
    return editor;
}

} // namespace

class PhaseGroupFrameTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void newProgramHasTwoPhases();
    void entryProgramShowsItsStartSequence();
    void gridColoursAtKnownPixels();
    void byteCellsRefuseAboveAByte_data();
    void byteCellsRefuseAboveAByte();
    void gripDragWritesTheTransition();
    void diagramSizeIsNoChange();
    void onePhaseProgramHasNoDiagram();
    void phasesAddedAndRemoved();
    void openCellEditorsStoreIntoTheirPhase_data();
    void openCellEditorsStoreIntoTheirPhase();
    void thirtyThirdPhaseRefused();
    void membershipRefusedByTheBaseMatrix();
    void detectorsLimit_data();
    void detectorsLimit();
    void conditionsGrid();
    void optionsSetTheirOwnBit_data();
    void optionsSetTheirOwnBit();
    void badInputOpensAndIsKept();
    void cancelLeavesTheProjectAsItWas();
    void okStoresTheCopy();
    void okStoresNoTargetBeyondThePhases();
    void everyPhaseTabReachable();
    void diagramFitsItsArea();

private:
    TfProgramowanie *open();
    TProgFazFrame *page(int index = PhaseGroupPage);

    QTemporaryDir fTemp;
    TScript fLog;
    std::unique_ptr<TQuestionsScope> fQuestions;
    std::unique_ptr<TfProgramowanie> fWindow;
    std::unique_ptr<TFakeEditorServicesScope> fServices;
    QStringList fChosenDetectors;
    TAnsiString fEditedCondition;
};

void PhaseGroupFrameTest::initTestCase()
{
    QVERIFY(fTemp.isValid());
    WriteCHeaders(fTemp.path());
    CompilerSetup().KatalogTemp = fTemp.path();
    // "Kreator programów" remembers its size in the settings file: the test's own.
    SetSettingsFilePath(fTemp.filePath(QStringLiteral("velmora.ini")));
}

void PhaseGroupFrameTest::init()
{
    BuildEditingFixture();
    rc.IloscGrup = 3;
    Grupy[1].Typ = tgrK;
    Grupy[2].Typ = tgrK;
    Grupy[3].Typ = tgrP;
    Grupy[3].Nazwa = "P3";
    TIntergreenMatrix base(3);
    base.SetValue(0, 1, 6); // Grupa1 ends, G2 starts
    base.SetValue(1, 0, 5);
    GetCurrentProject().IntergreenMatrix() = base;
    GetCurrentProject().IntergreenCorMatrix() = TIntergreenMatrix(3);

    fLog = {};
    fQuestions = std::make_unique<TQuestionsScope>(fLog);
    ProgramFrameFactory() = CreatePhaseGroupFrame;
    fChosenDetectors.clear();
    fServices = std::make_unique<TFakeEditorServicesScope>();
    fServices->Fake().chooseDetectors = [this](QWidget *, const QStringList &,
                                               QStringList &result) {
        result = fChosenDetectors;
        return true;
    };
    fServices->Fake().editUserCode = [this](QWidget *, TUserCodeKind, QString &text) {
        text = AnsiToText(fEditedCondition);
        return true;
    };
}

void PhaseGroupFrameTest::cleanup()
{
    fWindow.reset();
    ProgramFrameFactory() = nullptr;
    fServices.reset();
    fQuestions.reset();
}

TfProgramowanie *PhaseGroupFrameTest::open()
{
    fWindow = std::make_unique<TfProgramowanie>(GetCurrentProject(), [] {});
    fWindow->resize(1100, 760);
    fWindow->show();
    fWindow->Pages()->setCurrentIndex(PhaseGroupPage);
    if (!QTest::qWaitForWindowExposed(fWindow.get()))
        return nullptr;
    return fWindow.get();
}

TProgFazFrame *PhaseGroupFrameTest::page(int index)
{
    return qobject_cast<TProgFazFrame *>(fWindow->Page(index));
}

void PhaseGroupFrameTest::newProgramHasTwoPhases()
{
    QVERIFY(open());
    TProgFazFrame *f = page();
    QVERIFY(f);
    QCOMPARE(int(f->Program().IleFaz), 2);
    QCOMPARE(f->CurrentPhase(), 1);
    QCOMPARE(f->DestPhase(), 2);
    QCOMPARE(f->EditorType(), etGrid);
    QCOMPARE(f->Tabs()->count(), 2);
    QCOMPARE(f->Tabs()->tabText(0), QStringLiteral("[1]"));
    QVERIFY(!f->HasChange());
    QVERIFY(!f->RemoveButton()->isEnabled()); // two phases stay
    QVERIFY(!f->StartBox()->isVisibleTo(f));
    QVERIFY(!f->Option(3)->isVisibleTo(f)); // "Tylko sekwencja startowa": entry program only
    // The project's program itself is untouched until OK.
    QCOMPARE(int(dzienny().IleFaz), 0);
    // Other kinds are not this editor's.
    QVERIFY(!qobject_cast<TProgFazFrame *>(fWindow->Page(3)));
}

void PhaseGroupFrameTest::entryProgramShowsItsStartSequence()
{
    TIntergreenMatrix base = GetCurrentProject().IntergreenMatrix();
    base.SetValue(2, 0, 300); // the defaults take the largest time, as a byte
    GetCurrentProject().IntergreenMatrix() = base;
    QVERIFY(open());
    TProgFazFrame *f = page(EntryPage);
    QVERIFY(f);
    QVERIFY(f->StartBox()->isVisibleTo(f));
    QVERIFY(f->Option(3)->isVisibleTo(f));
    f->StartField(1)->setValue(7);
    QCOMPARE(int(static_cast<TProgramWE &>(f->Program()).SY), 7);
    QVERIFY(f->HasChange());
    f->SetStartDefaults();
    const auto &entry = static_cast<TProgramWE &>(f->Program());
    QCOMPARE(int(entry.SR), 255);
    QCOMPARE(int(entry.SY), 5);
    QCOMPARE(int(entry.SYB), 180);
    QCOMPARE(f->StartField(0)->value(), 255);
}

void PhaseGroupFrameTest::gridColoursAtKnownPixels()
{
    TProgramFazowoGrupowy &p = dzienny();
    p.IleFaz = 3;
    SetBit(p.Fazy[1].Grupy, 0, true); // Grupa1 in phase 1
    SetBit(p.Fazy[2].Grupy, 1, true); // G2 in phase 2
    SetBit(p.Fazy[3].Grupy, 0, true);
    p.Fazy[1].TPG[2][2] = 6; // G2 begins in time: no safety mark over its colour
    QVERIFY(open());
    TProgFazFrame *f = page();
    QTableView *grid = f->Grid();
    TPhaseTransitionGridModel *model = f->GridModel();
    QVERIFY(grid->isColumnHidden(1)); // the current phase's own column
    QCOMPARE(model->data(model->index(0, 0), Qt::DisplayRole).toString(), QStringLiteral("Y"));

    const QImage image = grid->viewport()->grab().toImage();
    const auto pixel = [&](int row, int column) {
        const QRect cell = grid->visualRect(model->index(row, column));
        return image.pixelColor(cell.topLeft() + QPoint(3, 3));
    };
    QCOMPARE(pixel(0, 2), QColor(170, 255, 170)); // Grupa1 ends towards phase 2
    QCOMPARE(pixel(1, 2), QColor(255, 212, 212)); // G2 begins
    QCOMPARE(pixel(2, 2), QColor(Qt::white));     // P3 red in both
    QCOMPARE(pixel(0, 3), QColor(Qt::white));     // Grupa1 green in 1 and 3

    // Clicking a transition cell makes its phase the diagram's destination.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                      grid->visualRect(model->index(1, 3)).center());
    QCOMPARE(f->DestPhase(), 3);
}

void PhaseGroupFrameTest::byteCellsRefuseAboveAByte_data()
{
    QTest::addColumn<bool>("periods"); // else the transition grid
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored");
    QTest::addColumn<bool>("refused");

    QTest::newRow("transition 255") << false << "255" << 255 << false;
    QTest::newRow("transition 256 keeps 25") << false << "256" << 25 << true;
    QTest::newRow("transition 999 keeps 99") << false << "999" << 99 << true;
    QTest::newRow("transition emptied is 0") << false << "" << 0 << false;
    QTest::newRow("period 200") << true << "200" << 200 << false;
    QTest::newRow("period 300 keeps 30") << true << "300" << 30 << true;
    QTest::newRow("period emptied is 0") << true << "" << 0 << false;
}

void PhaseGroupFrameTest::byteCellsRefuseAboveAByte()
{
    QFETCH(bool, periods);
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QFETCH(bool, refused);

    TProgramFazowoGrupowy &p = dzienny();
    p.IleFaz = 2;
    p.Fazy[1].TPG[2][1] = 17;
    p.Fazy[1].Okresy[3] = 17;
    QVERIFY(open());
    TProgFazFrame *f = page();
    QAbstractItemView *view = periods ? static_cast<QAbstractItemView *>(f->Periods())
                                      : static_cast<QAbstractItemView *>(f->Grid());
    const QModelIndex cell =
        periods ? f->Periods()->model()->index(0, 2) : f->GridModel()->index(0, 2);
    QLineEdit *editor = openCell(view, cell);
    QVERIFY(editor);
    QCOMPARE(editor->text(), QStringLiteral("17"));
    QCOMPARE(editor->selectedText(), QStringLiteral("17"));
    QTest::keyClick(editor, Qt::Key_Backspace);
    QTest::keyClicks(editor, typed);
    const int value = periods ? f->Program().Fazy[1].Okresy[3] : f->Program().Fazy[1].TPG[2][1];
    QCOMPARE(value, stored); // stored while typed
    QCOMPARE(f->RefusalNote()->isVisible(), refused);
    if (refused) {
        QCOMPARE(f->RefusalTitle(), QStringLiteral("Nieprawidłowa wartość"));
        QCOMPARE(f->RefusalText(), QStringLiteral("Wartość powinna być z przedziału od 0 do 255"));
    }
    QVERIFY(f->HasChange());
    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(periods ? int(f->Program().Fazy[1].Okresy[3]) : int(f->Program().Fazy[1].TPG[2][1]),
             stored);
    QCOMPARE(cell.data(Qt::DisplayRole).toString(), QString::number(stored));
}

void PhaseGroupFrameTest::gripDragWritesTheTransition()
{
    TProgramFazowoGrupowy &p = dzienny();
    p.IleFaz = 2;
    SetBit(p.Fazy[1].Grupy, 0, true);
    SetBit(p.Fazy[2].Grupy, 1, true);
    p.Fazy[1].TPG[2][1] = 4;
    p.Fazy[1].TPG[2][2] = 3; // violates 4 + 6: corrected to 10 on opening
    QVERIFY(open());
    TProgFazFrame *f = page();
    clickBox(f->GraphicEditor());
    QCOMPARE(f->EditorType(), etStripes);
    QCOMPARE(int(f->Program().Fazy[1].TPG[2][2]), 10);
    QVERIFY(!f->HasChange()); // correcting on opening is no edit of the user
    QCOMPARE(f->Destination()->count(), 1);
    QCOMPARE(f->Destination()->currentText(), QStringLiteral("2"));

    TStripesControl *control = f->EditorStripes();
    QVERIFY(QTest::qWaitForWindowExposed(control));
    QTest::mouseMove(control, gripOf(*control, 1, 10));
    QTest::mousePress(control, Qt::LeftButton, {}, gripOf(*control, 1, 10));
    QTest::mouseMove(control, gripOf(*control, 1, 14));
    QTest::mouseRelease(control, Qt::LeftButton, {}, gripOf(*control, 1, 14));
    QCOMPARE(int(f->Program().Fazy[1].TPG[2][2]), 14);
    QVERIFY(f->HasChange());
    QVERIFY(fWindow->windowTitle().endsWith(QStringLiteral(" *")));

    // "Do lewej" and "Optymalnie" store what they move.
    f->MoveLeft();
    QCOMPARE(int(f->Program().Fazy[1].TPG[2][1]), 0);
    QCOMPARE(int(f->Program().Fazy[1].TPG[2][2]), 6);
    // The grid shows what the diagram stored.
    clickBox(f->GraphicEditor());
    QCOMPARE(f->GridModel()->data(f->GridModel()->index(1, 2), Qt::DisplayRole).toString(),
             QStringLiteral("6"));
    QCOMPARE(int(dzienny().Fazy[1].TPG[2][2]), 3); // the project waits for OK
}

void PhaseGroupFrameTest::diagramSizeIsNoChange()
{
    QVERIFY(open());
    TProgFazFrame *f = page();
    f->SetEditorType(etStripes);
    const int before = f->EditorStripes()->sizeHint().height();
    f->StripeHeight()->setValue(30);
    f->StripeWidth()->setValue(12);
    f->StripeGap()->setValue(8);
    f->StripeGrid()->setChecked(true);
    QCOMPARE(f->EditorStripes()->SignalHeight(), 30);
    QCOMPARE(f->EditorStripes()->SignalWidth(), 12);
    QVERIFY(f->EditorStripes()->sizeHint().height() > before);
    QVERIFY(!f->HasChange());
}

void PhaseGroupFrameTest::onePhaseProgramHasNoDiagram()
{
    dzienny().IleFaz = 1;
    QVERIFY(open());
    TProgFazFrame *f = page();
    QCOMPARE(int(f->Program().IleFaz), 1); // kept as the file has it
    f->SetEditorType(etStripes);
    QCOMPARE(f->DestPhase(), 0);
    QVERIFY(f->NoDiagram()->isVisible());
    QCOMPARE(f->EditorStripes()->Diagram().Count(), 0);
    QCOMPARE(f->Destination()->count(), 0);
    QVERIFY(!f->RemoveButton()->isEnabled());
    f->AddPhase();
    QCOMPARE(f->CurrentPhase(), 2);
    QCOMPARE(f->DestPhase(), 1);
    QVERIFY(!f->NoDiagram()->isVisible());
    QCOMPARE(f->EditorStripes()->Diagram().Count(), 3);
}

void PhaseGroupFrameTest::phasesAddedAndRemoved()
{
    QVERIFY(open());
    TProgFazFrame *f = page();
    QTest::mouseClick(f->AddButton(), Qt::LeftButton);
    QCOMPARE(int(f->Program().IleFaz), 3);
    QCOMPARE(f->CurrentPhase(), 3);
    QCOMPARE(f->Tabs()->currentIndex(), 2);
    QVERIFY(f->HasChange());
    QVERIFY(f->RemoveButton()->isEnabled());

    // The description names its tab.
    f->Tabs()->setCurrentIndex(1);
    QCOMPARE(f->CurrentPhase(), 2);
    QTest::keyClicks(f->Description(), QStringLiteral("Wschod"));
    QCOMPARE(f->Tabs()->tabText(1), QStringLiteral("[2] Wschod"));
    f->SetDestPhase(3);

    // Removing the current phase 2: the destination stays with its phase, now 2, which is the
    // current one: it moves beside it.
    QTest::mouseClick(f->RemoveButton(), Qt::LeftButton);
    QCOMPARE(int(f->Program().IleFaz), 2);
    QCOMPARE(f->Tabs()->count(), 2);
    QCOMPARE(f->CurrentPhase(), 2);
    QCOMPARE(f->DestPhase(), 1);
    QVERIFY(!f->RemoveButton()->isEnabled());
    QTest::mouseClick(f->RemoveButton(), Qt::LeftButton);
    QCOMPARE(int(f->Program().IleFaz), 2);

    // Selecting the destination's tab moves the destination beside it.
    f->Tabs()->setCurrentIndex(0);
    QCOMPARE(f->CurrentPhase(), 1);
    QCOMPARE(f->DestPhase(), 2);
}

void PhaseGroupFrameTest::openCellEditorsStoreIntoTheirPhase_data()
{
    QTest::addColumn<int>("view"); // 0 conditions, 1 periods, 2 transitions
    QTest::newRow("condition") << 0;
    QTest::newRow("period") << 1;
    QTest::newRow("transition") << 2;
}

void PhaseGroupFrameTest::openCellEditorsStoreIntoTheirPhase()
{
    QFETCH(int, view);
    dzienny().IleFaz = 3;
    QVERIFY(open());
    TProgFazFrame *f = page();
    QAbstractItemView *views[] = {f->Conditions(), f->Periods(), f->Grid()};
    QAbstractItemView *v = views[view];
    const QModelIndex cell = v->model()->index(0, view == 0 ? 0 : 2);
    v->setCurrentIndex(cell);
    v->edit(cell);
    auto *editor = v->viewport()->findChild<QLineEdit *>();
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClicks(editor, QStringLiteral("42"));
    f->Tabs()->setCurrentIndex(1); // the editor is still open

    const TFazyFaza &first = f->Program().Fazy[1];
    const TFazyFaza &second = f->Program().Fazy[2];
    switch (view) {
    case 0:
        QCOMPARE(QString::fromLatin1(first.Wybor[1].Warunek), QStringLiteral("42"));
        QVERIFY(second.Wybor[1].Warunek.isEmpty());
        QCOMPARE(f->Conditions()->item(0, 0)->text(), QString());
        break;
    case 1:
        QCOMPARE(int(first.Okresy[3]), 42);
        QCOMPARE(int(second.Okresy[3]), 0);
        break;
    default:
        QCOMPARE(int(first.TPG[2][1]), 42);
        QCOMPARE(int(second.TPG[2][1]), 0);
        break;
    }
    QTest::qWait(0);
    QVERIFY(v->viewport()->findChildren<QLineEdit *>().isEmpty() ||
            !v->viewport()->findChild<QLineEdit *>()->isVisible());
}

void PhaseGroupFrameTest::thirtyThirdPhaseRefused()
{
    dzienny().IleFaz = MaxFaz;
    QVERIFY(open());
    TProgFazFrame *f = page();
    QTest::mouseClick(f->AddButton(), Qt::LeftButton);
    QCOMPARE(fLog.warnings, QStringList{QStringLiteral("Maksymalna ilość faz to 32")});
    QVERIFY(fLog.infos.isEmpty());
    QCOMPARE(int(f->Program().IleFaz), MaxFaz);
    QCOMPARE(f->Tabs()->count(), MaxFaz);
    QVERIFY(!f->HasChange());
}

void PhaseGroupFrameTest::membershipRefusedByTheBaseMatrix()
{
    dzienny().IleFaz = 2;
    SetBit(dzienny().Fazy[1].Grupy, 0, true); // Grupa1; G2 ending before it starts: 5 s
    QVERIFY(open());
    TProgFazFrame *f = page();
    QTableView *grid = f->Grid();
    const auto click = [&](int row) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                          grid->visualRect(f->GridModel()->index(row, 0)).center());
    };
    click(1);
    QVERIFY(!GetBit(f->Program().Fazy[1].Grupy, 1));
    QVERIFY(!f->HasChange());
    click(2); // P3 has no conflict
    QVERIFY(GetBit(f->Program().Fazy[1].Grupy, 2));
    QVERIFY(f->HasChange());
    click(0); // a member leaves
    QVERIFY(!GetBit(f->Program().Fazy[1].Grupy, 0));
    grid->setCurrentIndex(f->GridModel()->index(1, 0));
    QTest::keyClick(grid, Qt::Key_Space); // now G2 may join; the keyboard toggles too
    QVERIFY(GetBit(f->Program().Fazy[1].Grupy, 1));
    QCOMPARE(f->GridModel()->data(f->GridModel()->index(1, 0), Qt::DisplayRole).toString(),
             QStringLiteral("Y"));
}

void PhaseGroupFrameTest::detectorsLimit_data()
{
    QTest::addColumn<int>("chosen");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("32 accepted") << 32 << true;
    QTest::newRow("33 refused") << 33 << false;
}

void PhaseGroupFrameTest::detectorsLimit()
{
    QFETCH(int, chosen);
    QFETCH(bool, accepted);
    rc.IloscDet = 40;
    for (int i = 1; i <= 40; ++i)
        Detektory[i].Nazwa = "D" + QByteArray::number(i);
    dzienny().IleFaz = 2;
    dzienny().Fazy[1].Detektory[1] = 7;
    QVERIFY(open());
    TProgFazFrame *f = page();
    QCOMPARE(f->Detectors()->count(), 1);
    for (int i = 1; i <= chosen; ++i)
        fChosenDetectors << QStringLiteral("D%1").arg(i);
    if (accepted)
        QTest::mouseClick(f->Detectors()->viewport(), Qt::LeftButton);
    else
        QTest::keyClick(f->Detectors(), Qt::Key_Return);
    const TFazyFaza &phase = f->Program().Fazy[1];
    if (accepted) {
        QVERIFY(fLog.warnings.isEmpty());
        QVERIFY(fLog.infos.isEmpty());
        QCOMPARE(f->Detectors()->count(), 32);
        QCOMPARE(int(phase.IleDet), 32);
        QCOMPARE(int(phase.Detektory[32]), 32);
        QVERIFY(f->HasChange());
    } else {
        QCOMPARE(fLog.warnings,
                 QStringList{QStringLiteral("Można wybrać maksymalnie 32 detektory")});
        QVERIFY(fLog.infos.isEmpty());
        QCOMPARE(f->Detectors()->count(), 1);
        QCOMPARE(int(phase.Detektory[1]), 7);
        QCOMPARE(int(phase.Detektory[2]), 0);
        QVERIFY(!f->HasChange());
    }
}

void PhaseGroupFrameTest::conditionsGrid()
{
    TProgramFazowoGrupowy &p = dzienny();
    p.IleFaz = 3;
    TWybory &w = p.Fazy[1].Wybor;
    w[1] = {2, "a"};
    w[2] = {3, "b"};
    w[3] = {2, "c"};
    w[4] = {3, "d"}; // beyond the phase count: shown greyed, never run
    QVERIFY(open());
    TProgFazFrame *f = page();
    QTableWidget *grid = f->Conditions();
    QCOMPARE(grid->rowCount(), 4);
    QVERIFY(grid->item(2, 1)->flags() & Qt::ItemIsEditable);
    QVERIFY(!(grid->item(3, 1)->flags() & Qt::ItemIsEnabled));
    QVERIFY(!(grid->item(3, 0)->flags() & Qt::ItemIsEditable));
    QVERIFY(!grid->item(3, 0)->toolTip().isEmpty());
    QCOMPARE(grid->item(1, 1)->text(), QStringLiteral("3"));

    // The empty target of the middle condition removes only that one, chosen in the cell's
    // drop-down.
    grid->setCurrentCell(1, 1);
    grid->editItem(grid->item(1, 1));
    auto *target = grid->viewport()->findChild<QComboBox *>();
    QVERIFY(target);
    QCOMPARE(target->count(), 4); // the empty choice and phases 1..3
    QCOMPARE(target->currentText(), QStringLiteral("3"));
    target->setCurrentIndex(0);
    Q_EMIT target->activated(0);
    QTest::qWait(0);
    QCOMPARE(QString::fromLatin1(f->Program().Fazy[1].Wybor[2].Warunek), QStringLiteral("c"));
    QCOMPARE(QString::fromLatin1(f->Program().Fazy[1].Wybor[3].Warunek), QStringLiteral("d"));
    QCOMPARE(grid->rowCount(), 3);
    QCOMPARE(grid->item(1, 0)->text(), QStringLiteral("c"));
    QVERIFY(f->HasChange());

    // "..." edits the stored condition of its row.
    fEditedCondition = "det(D1)";
    f->EditCondition(1);
    QCOMPARE(QString::fromLatin1(f->Program().Fazy[1].Wybor[1].Warunek), QStringLiteral("det(D1)"));
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("det(D1)"));

    // Emptying a text in the middle keeps the later ones too.
    grid->item(0, 0)->setText(QString());
    QTest::qWait(0);
    QCOMPARE(QString::fromLatin1(f->Program().Fazy[1].Wybor[1].Warunek), QStringLiteral("c"));
    QCOMPARE(grid->rowCount(), 3); // "c", "d" and the row for a new one

    // Dragging a row number moves its condition; the grid shows the stored order again.
    grid->verticalHeader()->moveSection(0, 1);
    QTest::qWait(0);
    QCOMPARE(QString::fromLatin1(f->Program().Fazy[1].Wybor[1].Warunek), QStringLiteral("d"));
    QCOMPARE(QString::fromLatin1(f->Program().Fazy[1].Wybor[2].Warunek), QStringLiteral("c"));
    QCOMPARE(grid->verticalHeader()->logicalIndex(0), 0);
    QCOMPARE(grid->item(0, 0)->text(), QStringLiteral("d"));
}

void PhaseGroupFrameTest::optionsSetTheirOwnBit_data()
{
    QTest::addColumn<int>("box");
    QTest::addColumn<quint32>("mask");
    QTest::newRow("Zerowanie cyklu") << 0 << quint32(0x80);
    QTest::newRow("Zawsze do maksimum") << 1 << quint32(0x40);
    QTest::newRow("Zmiana programu") << 2 << quint32(0x20);
    QTest::newRow("Faza początkowa") << 4 << quint32(0x08);
}

void PhaseGroupFrameTest::optionsSetTheirOwnBit()
{
    QFETCH(int, box);
    QFETCH(quint32, mask);
    dzienny().IleFaz = 2;
    dzienny().Fazy[1].Opcje = 0x101; // bits no box owns stay
    QVERIFY(open());
    TProgFazFrame *f = page();
    clickBox(f->Option(box));
    QCOMPARE(f->Program().Fazy[1].Opcje, 0x101 | mask);
    clickBox(f->Option(box));
    QCOMPARE(f->Program().Fazy[1].Opcje, quint32(0x101));
    QVERIFY(f->HasChange());
}

void PhaseGroupFrameTest::badInputOpensAndIsKept()
{
    TProgramFazowoGrupowy &p = dzienny();
    p.IleFaz = 1;
    p.Fazy[1].Wybor[1] = {9, "a"};     // a phase the program does not have
    p.Fazy[1].Wybor[2] = {1, "b"};     // beyond the phase count
    p.Fazy[1].Detektory[1] = 200;      // beyond the used detectors
    p.Fazy[1].TPG[2][1] = 255;         // a transition to a phase it does not have
    p.Fazy[1].Opcje = 0xFFFFFFFF;      // bits no box owns
    SetBit(p.Fazy[1].Grupy, 63, true); // a group beyond rc.IloscGrup
    const QByteArray before = SerializeProject(GetCurrentProject());
    QVERIFY(open());
    TProgFazFrame *f = page();
    QCOMPARE(f->Conditions()->rowCount(), 2);
    QCOMPARE(f->Conditions()->item(0, 1)->text(), QString()); // shown empty
    QVERIFY(!(f->Conditions()->item(1, 0)->flags() & Qt::ItemIsEnabled));
    QCOMPARE(f->GridModel()->rowCount(), 3);
    QCOMPARE(f->GridModel()->columnCount(), 2);
    for (int i = 0; i < 5; ++i)
        QCOMPARE(f->Option(i)->isChecked(), true);
    f->SetEditorType(etStripes);
    f->SelectPhase(1);
    QVERIFY(!f->HasChange());

    fLog.answers = {TAnswer::Yes};
    fWindow->reject();
    QVERIFY(fLog.asked.isEmpty()); // nothing changed: nothing to ask
    QCOMPARE(SerializeProject(GetCurrentProject()), before);
}

void PhaseGroupFrameTest::cancelLeavesTheProjectAsItWas()
{
    TProgramFazowoGrupowy &p = dzienny();
    p.IleFaz = 2;
    SetBit(p.Fazy[1].Grupy, 0, true);
    SetBit(p.Fazy[2].Grupy, 1, true);
    p.Fazy[1].TPG[2][2] = 3; // corrected in the copy when the diagram opens
    const QByteArray before = SerializeProject(GetCurrentProject());
    QVERIFY(open());
    TProgFazFrame *f = page();
    f->SetEditorType(etStripes);
    f->AddPhase();
    clickBox(f->Option(0));
    rc.IloscDet = 2;
    Detektory[2].Nazwa = "D2";
    fChosenDetectors = QStringList{"D2", "D1"};
    f->ChooseDetectors();
    Detektory[2].Nazwa.clear();
    rc.IloscDet = 1;
    QVERIFY(f->HasChange());

    fLog.answers = {TAnswer::Yes};
    QTest::mouseClick(fWindow->CancelButton(), Qt::LeftButton);
    QCOMPARE(fLog.asked, QStringList{QStringLiteral(
                             "Okno zawiera niezapisane zmiany. Czy chcesz je anulować?")});
    QVERIFY(!fWindow->isVisible());
    QCOMPARE(SerializeProject(GetCurrentProject()), before);
    QVERIFY(!GetZmiana());
}

void PhaseGroupFrameTest::okStoresTheCopy()
{
    QVERIFY(open());
    TProgFazFrame *f = page();
    f->AddPhase();
    QTest::keyClicks(f->Description(), QStringLiteral("Noc"));
    QTest::mouseClick(fWindow->OkButton(), Qt::LeftButton);
    QVERIFY(fLog.errors.isEmpty());
    QVERIFY(!fWindow->isVisible());
    QCOMPARE(int(dzienny().IleFaz), 3);
    QCOMPARE(QString::fromLatin1(dzienny().Fazy[3].Opis), QStringLiteral("Noc"));
    QVERIFY(GetZmiana());
}

void PhaseGroupFrameTest::okStoresNoTargetBeyondThePhases()
{
    TProgramFazowoGrupowy &p = dzienny();
    p.IleFaz = 3;
    p.Fazy[1].Wybor[1] = {9, "return 1;"}; // from a file: no such phase
    p.Fazy[1].Wybor[2] = {2, "return 0;"};
    p.Fazy[3].Wybor[1] = {4, "return 1;"}; // a phase the page never shows
    QVERIFY(open());
    TProgFazFrame *f = page();
    QCOMPARE(f->Conditions()->item(0, 1)->text(), QString());
    QCOMPARE(f->Conditions()->item(1, 1)->text(), QStringLiteral("2"));
    QTest::mouseClick(fWindow->OkButton(), Qt::LeftButton);
    QVERIFY2(fLog.errors.isEmpty(), qPrintable(fLog.errors.join(QLatin1Char('\n'))));
    QVERIFY(!fWindow->isVisible());
    QCOMPARE(int(dzienny().Fazy[1].Wybor[1].Faza), 0);
    QCOMPARE(int(dzienny().Fazy[1].Wybor[2].Faza), 2);
    QCOMPARE(int(dzienny().Fazy[3].Wybor[1].Faza), 0);
    QCOMPARE(QString::fromLatin1(dzienny().Fazy[1].Wybor[1].Warunek), QStringLiteral("return 1;"));
}

// 32 phases do not fit in the bar: it scrolls, and the list beside it reaches every phase.
void PhaseGroupFrameTest::everyPhaseTabReachable()
{
    dzienny().IleFaz = MaxFaz;
    QVERIFY(open());
    TProgFazFrame *f = page();
    QCOMPARE(f->Tabs()->count(), int(MaxFaz));
    QVERIFY(f->Tabs()->usesScrollButtons());
    QVERIFY(f->PhaseList()->isVisible());
    const QList<QAction *> entries = f->PhaseList()->FilledMenu()->actions();
    QCOMPARE(entries.size(), int(MaxFaz));
    QCOMPARE(entries.first()->text(), f->Tabs()->tabText(0));
    QVERIFY(entries.first()->isChecked());
    entries.last()->trigger();
    QCOMPARE(f->CurrentPhase(), int(MaxFaz));
    QCOMPARE(f->Tabs()->currentIndex(), int(MaxFaz) - 1);
    QVERIFY(!f->HasChange());
}

// The diagram is scaled to the area it is shown in and keeps a size set by hand until fitting is
// chosen again; the legend is shown under it.
void PhaseGroupFrameTest::diagramFitsItsArea()
{
    QVERIFY(open());
    TProgFazFrame *f = page();
    f->SetEditorType(etStripes);
    QApplication::processEvents();
    QVERIFY(f->StripeFit()->isChecked());
    QVERIFY(f->StripeLegend()->isVisible());
    const auto fits = [f] {
        const QSize area = f->StripesArea()->maximumViewportSize();
        const QSize picture = f->EditorStripes()->sizeHint();
        return picture.width() <= area.width() && picture.height() <= area.height();
    };
    QVERIFY(fits());
    const QSize fitted(f->StripeWidth()->value(), f->StripeHeight()->value());
    QVERIFY(!f->HasChange());

    // A size set by hand stays.
    f->StripeWidth()->setValue(4);
    QVERIFY(!f->StripeFit()->isChecked());
    fWindow->resize(fWindow->width() + 100, fWindow->height() - 100);
    QApplication::processEvents();
    QCOMPARE(f->StripeWidth()->value(), 4);
    QCOMPARE(f->EditorStripes()->SignalWidth(), 4);
    // Fitting again gives the fitted size back.
    clickBox(f->StripeFit());
    QCOMPARE(QSize(f->StripeWidth()->value(), f->StripeHeight()->value()), fitted);
    QVERIFY(fits());
}

QTEST_MAIN(PhaseGroupFrameTest)
#include "PhaseGroupFrameTest.moc"
