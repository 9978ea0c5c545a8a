// The main window's communication, detectors and 24 V outputs commands: each opens its window
// modally, what the window stores reaches the project, the guided step is marked, and a detector
// name given in the window reaches the name lists of the user notation.
#include "MainWindowFixture.h"

#include "editing/detectors/DetectorsWindow.h"
#include "editing/equipment/CommunicationDialog.h"
#include "editing/equipment/Outs24VWindow.h"
#include "generation/Precompiler.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "shell/MainWindow.h"
#include "shell/StartUp.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTableView>
#include <QTest>
#include <QTimer>

#include <functional>

// Each case builds a Tm, fills the detector and output tables and sets the guided step with
// ReachStepWithTables, then calls RunWithWindow. RunWithWindow acts on the modal window through a
// zero-delay timer that fires after the command's trigger opens it. The checks then read the
// global tables Detektory, Wy24V and rc, the dirty flag through GetZmiana, the name lists in Nazwy
// and the step marks held by the session's Kreator. The fixture's init gives each case a fresh
// script and a new project, so fScript.answers and fScript.asked start empty.
class IoEditorCommandsTest : public QObject, public TMainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { StartTestProgram(); }
    void init() { StartTest(); }
    void cleanup() { EndTest(); }

    // Two detectors and an output, in a project whose guided steps were done up to the one
    // before step, so that step shows, not done yet. The main window resets the tables when it
    // is created.
    static void ReachStepWithTables(Tm &window, int step)
    {
        // Rows 1 and 2 are filled to match IloscDet of 2, and the single output sits in Wy24V[1],
        // so these tables are used from index 1.
        rc.IloscDet = 2;
        Detektory[1].Nr = 1;
        Detektory[2].Nr = 2;
        rc.IloscWy24V = 1;
        Wy24V[1].Nazwa = "W1";
        // The flag is cleared after filling the tables, so a later check can tell that a stored
        // window set it again and a cancelled one did not.
        SetZmiana(false);
        // This comes last because ReachStep rebuilds the marks from rc.Menu. For step 4 it stores
        // 3, so steps 0 to 3 show done and step 4 shows not done.
        ReachStep(window, step);
    }

    void detectorsNameReachesNameLists();
    void detectorsCancelledChangesNothing();
    void communicationMarksStepEvenWhenCancelled();
    void outputsStoredMarkStep();
};

void IoEditorCommandsTest::detectorsNameReachesNameLists()
{
    Tm window;
    ReachStepWithTables(window, 4);
    // The detectors command has to be enabled at step 4 before the window is run.
    QVERIFY(window.Command(QStringLiteral("Detektory"))->isEnabled());
    TfDetektory *seen =
        RunWithWindow<TfDetektory>(window, QStringLiteral("Detektory"), [](TfDetektory &w) {
            QCOMPARE(w.windowTitle(), QStringLiteral("Detektory"));
            // Row 1 of the window's data is the second detector, so OK stores this name into
            // Detektory[2].
            w.Data().Row(1).Detector.Nazwa = "Nowy";
            w.OkButton()->click();
        });
    QVERIFY(seen);
    QVERIFY(fScript.errors.isEmpty());
    QCOMPARE(Detektory[2].Nazwa, QByteArray("Nowy"));
    QVERIFY(GetZmiana());
    // The stored name appears as the declaration "uchar Nowy", which is how it reaches the user
    // notation's name lists.
    QVERIFY(Nazwy.Contains(QStringLiteral("uchar Nowy")));
    // The active step stays 4 and is marked done only after the OK.
    QCOMPARE(window.Session().Kreator().FAktywneMenu(), 4);
    QCOMPARE(window.Session().Kreator().Steps()[4].Image, TStepImage::Done);
}

void IoEditorCommandsTest::detectorsCancelledChangesNothing()
{
    Tm window;
    ReachStepWithTables(window, 4);
    // The single scripted Yes confirms the drop question that Cancel asks, so the window closes
    // without storing anything.
    fScript.answers = {TAnswer::Yes};
    RunWithWindow<TfDetektory>(window, QStringLiteral("Detektory"), [](TfDetektory &w) {
        // Moving row 0 to row 1 makes the data differ from the tables, so Cancel has changes to
        // ask about.
        w.MoveRow(0, 1);
        w.CancelButton()->click();
    });
    QCOMPARE(fScript.asked, QStringList{QStringLiteral("Anulować wprowadzone zmiany?")});
    QVERIFY(!GetZmiana());
    QCOMPARE(window.Session().Kreator().Steps()[4].Image, TStepImage::NotDone);
}

void IoEditorCommandsTest::communicationMarksStepEvenWhenCancelled()
{
    Tm window;
    ReachStepWithTables(window, 3);
    // The first run only cancels, yet unlike the detectors window the step is already marked done.
    QVERIFY(RunWithWindow<TfKomunikacja>(window, QStringLiteral("Komunikacja"),
                                         [](TfKomunikacja &d) { d.CancelButton()->click(); }));
    QCOMPARE(window.Session().Kreator().Steps()[3].Image, TStepImage::Done);
    QVERIFY(!GetZmiana());
    // The second run stores a controller name, which reaches the project's network configuration
    // and sets the flag.
    RunWithWindow<TfKomunikacja>(window, QStringLiteral("Komunikacja"), [](TfKomunikacja &d) {
        d.ControllerName()->setText(QStringLiteral("Rondo"));
        d.OkButton()->click();
    });
    QCOMPARE(GetCurrentProject().NetworkConfiguration().Name, QStringLiteral("Rondo"));
    QVERIFY(GetZmiana());
}

void IoEditorCommandsTest::outputsStoredMarkStep()
{
    Tm window;
    ReachStepWithTables(window, 6);
    // Here Cancel leaves step 6 not done, unlike the communication window.
    RunWithWindow<TOuts24VWindow>(window, QStringLiteral("Wyjscia24V"),
                                  [](TOuts24VWindow &w) { w.CancelButton()->click(); });
    QCOMPARE(window.Session().Kreator().Steps()[6].Image, TStepImage::NotDone);
    RunWithWindow<TOuts24VWindow>(window, QStringLiteral("Wyjscia24V"), [](TOuts24VWindow &w) {
        QCOMPARE(w.windowTitle(), QStringLiteral("Wyjścia 24V"));
        // Row 0 of the grid is Wy24V[1], the only output set up, so type 2 lands in
        // Wy24V[1].TypWyjscia after OK.
        w.Grid()->model()->setData(w.Grid()->model()->index(0, TOuts24VWindow::TypeColumn), 2);
        w.OkButton()->click();
    });
    QCOMPARE(int(Wy24V[1].TypWyjscia), 2);
    QVERIFY(GetZmiana());
    QCOMPARE(window.Session().Kreator().Steps()[6].Image, TStepImage::Done);
}

QTEST_MAIN(IoEditorCommandsTest)
#include "IoEditorCommandsTest.moc"
