// The intergreen window marks, after an edit, the cells whose new value makes a program unsafe
// that the stored matrices leave safe, naming the programs in the cell's tool tip; a finding
// the stored matrices already have is not the edit's and stays unmarked.
#include "editing/groups/IntergreenMatrixWidget.h"
#include "editing/groups/IntergreenMatrixWindow.h"
#include "model/Helpers.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "support/ScriptedQuestions.h"
#include "transitions/SafetyMarks.h"

#include <QTest>

namespace {

// Three vehicle groups; Grupa1 <-> Grupa2 need 3 s. The entry program and "Dzienny" move from
// Grupa1 to Grupa2 with 4 s between end and start; "Poranny" holds Grupa1 and Grupa3 together.
void project()
{
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    rc.IloscGrup = 3;
    for (int g = 1; g <= 3; ++g) {
        Grupy[g].Nr = quint8(g);
        Grupy[g].Typ = tgrK;
        Grupy[g].Nazwa = TextToAnsi(QStringLiteral("Grupa%1").arg(g));
    }
    TProject &p = GetCurrentProject();
    p.IntergreenMatrix().Resize(3);
    p.IntergreenCorMatrix().Resize(3);
    p.IntergreenMatrix().SetValue(0, 1, 3);
    p.IntergreenMatrix().SetValue(1, 0, 3);
    const auto twoPhases = [](TProgramFazowoGrupowy &program) {
        program.IleFaz = 2;
        SetBit(program.Fazy[1].Grupy, 0, true);
        SetBit(program.Fazy[2].Grupy, 1, true);
        program.Fazy[1].TPG[2][2] = 4;
        program.Fazy[2].TPG[1][1] = 4;
    };
    twoPhases(*Programy.GetProgWE(1));
    auto daily = std::make_shared<TProgramFazowoGrupowy>();
    daily->Nazwa = "Dzienny";
    twoPhases(*daily);
    Programy.Add(daily);
    auto morning = std::make_shared<TProgramGrupowy>();
    morning->Nazwa = "Poranny";
    morning->IleFaz = 1;
    SetBit(morning->Fazy[1].Grupy, 0, true);
    SetBit(morning->Fazy[1].Grupy, 2, true);
    Programy.Add(morning);
    rc.IloscProg = quint8(Programy.Ilosc());
}

} // namespace

class IntergreenSafetyMarksTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        project();
        fLog = {};
        fQuestions = std::make_unique<TQuestionsScope>(fLog);
    }
    void cleanup() { fQuestions.reset(); }

    void editedCellsMarked_data()
    {
        QTest::addColumn<int>("ending");
        QTest::addColumn<int>("starting");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("toolTip"); // empty: nothing marked
        QTest::newRow("transition too short in two programs") << 0 << 1 << "5"
                                                              << "Narusza: [1] PrWE, [2] Dzienny";
        QTest::newRow("phase members now in conflict") << 0 << 2 << "4"
                                                       << "Narusza: [3] Poranny";
        QTest::newRow("a time the programs keep") << 0 << 1 << "4"
                                                  << "";
        QTest::newRow("conflict removed") << 0 << 1 << ""
                                          << "";
    }
    void editedCellsMarked()
    {
        QFETCH(int, ending);
        QFETCH(int, starting);
        QFETCH(QString, typed);
        QFETCH(QString, toolTip);
        TIntergreenMatrixWindow window(GetCurrentProject());
        TIntergreenModel *model = window.MatrixGrid()->Model();
        QVERIFY(model->Marks().isEmpty());

        const QModelIndex cell = model->index(ending, starting);
        QVERIFY(model->setData(cell, typed, Qt::EditRole));
        QCOMPARE(cell.data(Qt::ToolTipRole).toString(), toolTip);
        QCOMPARE(model->CellColour(ending, starting) == SafetyMarkColour, !toolTip.isEmpty());
        QCOMPARE(model->Marks().size(), toolTip.isEmpty() ? 0 : 1);

        // Back to the stored value: nothing is the edit's any more.
        const TNullableInt stored =
            GetCurrentProject().IntergreenMatrix().GetValue(ending, starting);
        QVERIFY(model->setData(cell, stored.HasValue() ? QString::number(stored.ValueOr(0)) : "",
                               Qt::EditRole));
        QVERIFY(model->Marks().isEmpty());
    }

    // The entry program already breaks Grupa2 -> Grupa1 with the stored matrices: editing
    // another cell marks only what that edit breaks.
    void storedFindingsStayUnmarked()
    {
        GetCurrentProject().IntergreenMatrix().SetValue(1, 0, 6);
        TIntergreenMatrixWindow window(GetCurrentProject());
        TIntergreenModel *model = window.MatrixGrid()->Model();
        QVERIFY(model->setData(model->index(0, 2), "4", Qt::EditRole));
        QCOMPARE(model->Marks().keys(), QList<int>{0 * MaxGrup + 2});
        QVERIFY(model->index(1, 0).data(Qt::ToolTipRole).toString().isEmpty());
    }

private:
    TScript fLog;
    std::unique_ptr<TQuestionsScope> fQuestions;
};

QTEST_MAIN(IntergreenSafetyMarksTest)
#include "IntergreenSafetyMarksTest.moc"
