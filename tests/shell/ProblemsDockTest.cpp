// "Problemy" in the main window: a program edited into a violation in "Kreator programów" is
// marked before OK and listed (with the status bar's count) after OK; activating the row opens
// the editor on the program's page, the phase's tab, the transition's destination and the
// group's row; fixing it there clears both the mark and the row.
#include "MainWindowFixture.h"

#include "editing/programs/PhaseGroupProgramFrame.h"
#include "editing/programs/PhaseTransitionGrid.h"
#include "editing/programs/ProgramFrames.h"
#include "editing/usercode/ProgrammingWindow.h"
#include "generation/CompilerSetup.h"
#include "generation/Headers.h"
#include "model/Helpers.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "shell/ProblemsDock.h"
#include "shell/SafetyFindingsModel.h"
#include "transitions/SafetyMarks.h"

#include <QAbstractButton>
#include <QBrush>
#include <QDockWidget>
#include <QLabel>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeView>

namespace {

// K1 in phase 1 and K2 in phase 2 of the entry program; K1 -> K2 needs 5 s and gets 6.
void twoPhaseEntry()
{
    rc.IloscGrup = 2;
    for (int g = 1; g <= 2; ++g) {
        Grupy[g].Nr = quint8(g);
        Grupy[g].Nazwa = g == 1 ? "K1" : "K2";
        Grupy[g].Typ = tgrK;
    }
    TProject &project = GetCurrentProject();
    project.IntergreenMatrix().Resize(2);
    project.IntergreenCorMatrix().Resize(2);
    project.IntergreenMatrix().SetValue(0, 1, 5);
    project.IntergreenMatrix().SetValue(1, 0, 5);
    TProgramWE *entry = Programy.GetProgWE(1);
    entry->IleFaz = 2;
    SetBit(entry->Fazy[1].Grupy, 0, true);
    SetBit(entry->Fazy[2].Grupy, 1, true);
    entry->Fazy[1].TPG[2][2] = 6;
    entry->Fazy[2].TPG[1][1] = 6;
    rc.IloscProg = quint8(Programy.Ilosc());
}

// Runs what opens "Kreator programów" modally; act sees the window and closes it.
bool withProgramming(const std::function<void()> &open,
                     const std::function<void(TfProgramowanie &)> &act)
{
    bool seen = false;
    QTimer::singleShot(0, [&] {
        auto *window = qobject_cast<TfProgramowanie *>(QApplication::activeModalWidget());
        if (!window) {
            if (QWidget *other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        seen = true;
        act(*window);
    });
    open();
    return seen;
}

QStringList rows(const QAbstractItemModel *model)
{
    QStringList out;
    for (int p = 0; p < model->rowCount(); ++p) {
        const QModelIndex program = model->index(p, 0);
        out << program.data().toString();
        for (int r = 0; r < model->rowCount(program); ++r)
            out << QStringLiteral("  ") + model->index(r, 0, program).data().toString();
    }
    return out;
}

} // namespace

class ProblemsDockTest : public QObject, public TMainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        StartTestProgram();
        InstallProgramFrames();
        // The pages check code against the headers in the working folder.
        QVERIFY(fWork.isValid());
        WriteCHeaders(fWork.path());
        CompilerSetup().KatalogTemp = fWork.path();
    }
    void init() { StartTest(); }
    void cleanup() { EndTest(); }

    // "Problemy" is a "Widok" command; the dock starts hidden and the status bar counts.
    void commandAndStatus()
    {
        Tm window;
        QAction *command = window.Command(QStringLiteral("Problemy"));
        QVERIFY(command);
        QCOMPARE(command->text().remove(u'&'), QStringLiteral("Problemy"));
        QVERIFY(window.Problems()->isHidden());
        command->trigger();
        QVERIFY(!window.Problems()->isHidden());
        QCOMPARE(window.Problems()->windowTitle(), QStringLiteral("Problemy"));
        QCOMPARE(window.SafetyStatus()->text(), QStringLiteral("Brak naruszeń"));
    }

    void editedIntoAViolationAndBack()
    {
        Tm window;
        twoPhaseEntry();
        ReachStep(window, 8);
        QTRY_COMPARE(window.SafetyStatus()->text(), QStringLiteral("Brak naruszeń"));

        // The start of K2 moved one second too early: marked at once, listed after OK.
        bool markedBeforeOk = false;
        QVERIFY(withProgramming(
            [&] { window.Command(QStringLiteral("Programowanie"))->trigger(); },
            [&](TfProgramowanie &programming) {
                auto *page = qobject_cast<TProgFazFrame *>(programming.Page(2));
                QVERIFY(page);
                TPhaseTransitionGridModel *grid = page->GridModel();
                grid->setData(grid->index(1, 2), "4", Qt::EditRole);
                markedBeforeOk = grid->index(1, 2).data(Qt::BackgroundRole).value<QBrush>() ==
                                 QBrush(SafetyMarkColour);
                programming.OkButton()->click();
            }));
        QVERIFY(markedBeforeOk);
        QTRY_COMPARE(window.SafetyStatus()->text(), QStringLiteral("Naruszenia: 1"));
        QCOMPARE(rows(window.Problems()->View()->model()),
                 (QStringList{"[1] PrWE (1)",
                              "  [1] PrWE: przejście 1 -> 2: K1 [1] -> K2 [2]: wymagany 5 s, "
                              "jest 4 s"}));

        // The row opens the editor there; fixing the time clears mark and row.
        QTreeView *view = window.Problems()->View();
        const QModelIndex row = view->model()->index(0, 0, view->model()->index(0, 0));
        view->setCurrentIndex(row);
        int pageShown = -1, phase = -1, destination = -1;
        QModelIndex current;
        bool markedWhenOpened = false, clearedBeforeOk = false;
        QVERIFY(withProgramming([&] { QTest::keyClick(view, Qt::Key_Return); },
                                [&](TfProgramowanie &programming) {
                                    pageShown = programming.Pages()->currentIndex();
                                    auto *page = qobject_cast<TProgFazFrame *>(programming.Page(2));
                                    QVERIFY(page);
                                    phase = page->CurrentPhase();
                                    destination = page->DestPhase();
                                    current = page->Grid()->currentIndex();
                                    TPhaseTransitionGridModel *grid = page->GridModel();
                                    markedWhenOpened = !grid->Marks().Empty();
                                    grid->setData(grid->index(1, 2), "5", Qt::EditRole);
                                    clearedBeforeOk = grid->Marks().Empty();
                                    programming.OkButton()->click();
                                }));
        QCOMPARE(pageShown, 2);
        QCOMPARE(phase, 1);
        QCOMPARE(destination, 2);
        QCOMPARE(current.row(), 0); // K1, the group whose green ends
        QCOMPARE(current.column(), 2);
        QVERIFY(markedWhenOpened);
        QVERIFY(clearedBeforeOk);
        QTRY_COMPARE(window.SafetyStatus()->text(), QStringLiteral("Brak naruszeń"));
        QCOMPARE(window.Problems()->View()->model()->rowCount(), 0);
    }

    // A conflict in a phase opens the phase's tab with the first group's row; the panel follows
    // an opened project at once.
    void phaseConflictPlace()
    {
        Tm window;
        twoPhaseEntry();
        SetBit(Programy.GetProgWE(1)->Fazy[2].Grupy, 0, true);
        SetZmiana(true);
        QTRY_COMPARE(window.SafetyStatus()->text(), QStringLiteral("Naruszenia: 1"));
        const TSafetyViolation &v = window.Problems()->Model()->Findings().front();
        QCOMPARE(v.Kind, TSafetyViolation::PhaseConflict);
        const TProgramPlace place = TProblemsDock::PlaceOf(v);
        QCOMPARE(place.Phase, 2);
        QCOMPARE(place.Destination, 0);
        QCOMPARE(place.Group, 1);
    }

private:
    QTemporaryDir fWork;
};

QTEST_MAIN(ProblemsDockTest)
#include "ProblemsDockTest.moc"
