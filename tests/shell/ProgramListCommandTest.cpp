// The main window's "Programy" command: the window opens modally on the project, every store
// ("Zastosuj" too) marks the guided step, the project and the notation's names at once, and a
// cancelled window leaves all three as they were.
#include "MainWindowFixture.h"

#include "editing/programs/ProgramListWindow.h"
#include "files/ProjectJson.h"
#include "generation/Precompiler.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "shell/MainWindow.h"
#include "shell/StartUp.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

class TNewGroupProgram final : public TProgramListQuestions
{
public:
    std::optional<int> NewProgramType(QWidget *) override { return 0; }
    bool RemoveScheduleRows(QWidget *) override { return false; }
};

} // namespace

class ProgramListCommandTest : public QObject, public TMainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { StartTestProgram(); }
    void init()
    {
        StartTest();
        fDialogs = SetProgramListQuestions(std::make_unique<TNewGroupProgram>());
    }
    void cleanup()
    {
        SetProgramListQuestions(std::move(fDialogs));
        EndTest();
    }

    // The main window resets the tables when it is created; the steps up to the one before
    // "Programy" are done.
    static void ReachPrograms(Tm &window)
    {
        SetZmiana(false);
        ReachStep(window, 2);
    }

    void applyMarksStepAndNamesAtOnce();
    void cancelledChangesNothing();

private:
    std::unique_ptr<TProgramListQuestions> fDialogs;
};

void ProgramListCommandTest::applyMarksStepAndNamesAtOnce()
{
    Tm window;
    ReachPrograms(window);
    QVERIFY(window.Command(QStringLiteral("Programy"))->isEnabled());
    bool doneWhileOpen = false;
    bool namedWhileOpen = false;
    TfProgramy *seen =
        RunWithWindow<TfProgramy>(window, QStringLiteral("Programy"), [&](TfProgramy &w) {
            QCOMPARE(w.windowTitle(), QStringLiteral("Programy"));
            w.AddButton()->click();
            w.ApplyButton()->click();
            doneWhileOpen = window.Session().Kreator().Steps()[2].Image == TStepImage::Done;
            namedWhileOpen = Nazwy.Contains(QStringLiteral("uchar ") + w.Data().Row(2).Nazwa);
            // Nothing changed since "Zastosuj": closing asks nothing.
            w.CancelButton()->click();
        });
    QVERIFY(seen);
    QVERIFY(fScript.errors.isEmpty());
    QVERIFY(fScript.asked.isEmpty());
    QVERIFY(doneWhileOpen);
    QVERIFY(namedWhileOpen);
    QCOMPARE(Programy.Ilosc(), 3);
    QCOMPARE(rc.IloscProg, 3);
    QVERIFY(GetZmiana());
    QCOMPARE(window.Session().Kreator().FAktywneMenu(), 2);
}

void ProgramListCommandTest::cancelledChangesNothing()
{
    Tm window;
    ReachPrograms(window);
    const QByteArray before = SerializeProject(GetCurrentProject());
    fScript.answers = {TAnswer::Yes};
    RunWithWindow<TfProgramy>(window, QStringLiteral("Programy"), [](TfProgramy &w) {
        w.AddButton()->click();
        w.AddScheduleButton()->click();
        w.CancelButton()->click();
    });
    QCOMPARE(fScript.asked, QStringList{QStringLiteral(
                                "Okno zawiera niezapisane zmiany. Czy chcesz je anulować?")});
    QCOMPARE(SerializeProject(GetCurrentProject()), before);
    QVERIFY(!GetZmiana());
    QCOMPARE(window.Session().Kreator().Steps()[2].Image, TStepImage::NotDone);
}

QTEST_MAIN(ProgramListCommandTest)
#include "ProgramListCommandTest.moc"
