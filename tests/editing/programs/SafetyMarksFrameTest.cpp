// The safety marks of the program editors inside "Kreator programów", live before OK: a
// transition cell that starts a group too early, a phase whose members conflict (its tab and the
// membership cells), the violating pair of the diagram; and in the group program editor the
// conflicting members of a phase. Each mark goes away when the edit is undone, and the project
// is untouched until OK.
#include "editing/EditingFixture.h"
#include "editing/programs/GroupProgramFrame.h"
#include "editing/programs/PhaseGroupProgramFrame.h"
#include "editing/programs/PhaseTransitionGrid.h"
#include "editing/programs/ProgramFrames.h"
#include "editing/programs/StripesControlWidget.h"
#include "editing/usercode/ProgrammingWindow.h"
#include "generation/CompilerSetup.h"
#include "generation/Headers.h"
#include "model/Helpers.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "support/ScriptedQuestions.h"
#include "transitions/SafetyMarks.h"
#include "transitions/StripesView.h"

#include <QBrush>
#include <QListWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

namespace {

constexpr int GroupPage = 3;      // program position 2, "Poranny"
constexpr int PhaseGroupPage = 4; // program position 3, "Dzienny"

TProgramFazowoGrupowy &dzienny()
{
    return *Programy.GetProgFazowy(3);
}

// Grupa1 in phase 1, G2 in phase 2 (both vehicles, Grupa1 -> G2 needs 6 s, G2 -> Grupa1 5 s);
// the moves hold their green ends and starts at 0 and 6 s: safe.
void twoPhases()
{
    TProgramFazowoGrupowy &p = dzienny();
    p.IleFaz = 2;
    SetBit(p.Fazy[1].Grupy, 0, true);
    SetBit(p.Fazy[2].Grupy, 1, true);
    p.Fazy[1].TPG[2][1] = 0;
    p.Fazy[1].TPG[2][2] = 6;
    p.Fazy[2].TPG[1][2] = 0;
    p.Fazy[2].TPG[1][1] = 5;
}

bool marked(const QModelIndex &cell)
{
    return cell.data(Qt::BackgroundRole).value<QBrush>().color() == SafetyMarkColour;
}

} // namespace

class SafetyMarksFrameTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(fTemp.isValid());
        WriteCHeaders(fTemp.path());
        CompilerSetup().KatalogTemp = fTemp.path();
    }
    void init()
    {
        BuildEditingFixture();
        rc.IloscGrup = 2;
        Grupy[1].Typ = tgrK;
        Grupy[2].Typ = tgrK;
        TIntergreenMatrix base(2);
        base.SetValue(0, 1, 6);
        base.SetValue(1, 0, 5);
        GetCurrentProject().IntergreenMatrix() = base;
        GetCurrentProject().IntergreenCorMatrix() = TIntergreenMatrix(2);
        fLog = {};
        fQuestions = std::make_unique<TQuestionsScope>(fLog);
        InstallProgramFrames();
    }
    void cleanup()
    {
        fWindow.reset();
        ProgramFrameFactory() = nullptr;
        fQuestions.reset();
    }

    // A hold time below the required one marks its cell, with the two times as tool tip, and
    // in the colour the grid shows; putting it back clears the mark.
    void gridCellMarkedWhileEdited_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("toolTip");
        QTest::newRow("start too early") << 1 << "3"
                                         << "wymagany 6 s, jest 3 s";
        QTest::newRow("end too late") << 0 << "4"
                                      << "wymagany 6 s, jest 2 s";
        QTest::newRow("start in time") << 1 << "9"
                                       << "";
    }
    void gridCellMarkedWhileEdited()
    {
        QFETCH(int, row);
        QFETCH(QString, typed);
        QFETCH(QString, toolTip);
        twoPhases();
        TProgFazFrame *f = open(PhaseGroupPage);
        QVERIFY(f);
        TPhaseTransitionGridModel *model = f->GridModel();
        const QModelIndex starting = model->index(1, 2); // G2 begins on the move to phase 2
        QVERIFY(!marked(starting));

        QVERIFY(model->setData(model->index(row, 2), typed, Qt::EditRole));
        QCOMPARE(marked(starting), !toolTip.isEmpty());
        QCOMPARE(starting.data(Qt::ToolTipRole).toString(), toolTip);
        QVERIFY(!marked(model->index(0, 0)));
        if (!toolTip.isEmpty()) {
            const QImage image = f->Grid()->viewport()->grab().toImage();
            const QRect cell = f->Grid()->visualRect(starting);
            QCOMPARE(image.pixelColor(cell.topLeft() + QPoint(3, 3)), SafetyMarkColour);
        }
        // Before OK the project's program is as it was.
        QCOMPARE(int(dzienny().Fazy[1].TPG[2][2]), 6);

        model->setData(model->index(row, 2), row == 1 ? "6" : "0", Qt::EditRole);
        QVERIFY(!marked(starting));
        QCOMPARE(starting.data(Qt::ToolTipRole).toString(), QString());
    }

    // Conflicting groups both green in a phase (as a file may hold them): the phase's tab and
    // both membership cells are marked; taking one out clears every mark.
    void conflictingPhaseMarked()
    {
        twoPhases();
        SetBit(dzienny().Fazy[1].Grupy, 1, true);
        TProgFazFrame *f = open(PhaseGroupPage);
        QVERIFY(f);
        QVERIFY(!f->Tabs()->tabIcon(0).isNull());
        QCOMPARE(f->Tabs()->tabToolTip(0), QStringLiteral("Grupy kolizyjne zielone jednocześnie:\n"
                                                          "Grupa1 [1] + G2 [2], wymagany 6 s"));
        QVERIFY(f->Tabs()->tabIcon(1).isNull());
        TPhaseTransitionGridModel *model = f->GridModel();
        QVERIFY(marked(model->index(0, 0)));
        QVERIFY(marked(model->index(1, 0)));
        QCOMPARE(model->index(0, 0).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("koliduje z G2 [2], wymagany 6 s"));

        QVERIFY(model->setData(model->index(1, 0), true, Qt::EditRole)); // G2 leaves phase 1
        QVERIFY(!marked(model->index(0, 0)));
        QVERIFY(!marked(model->index(1, 0)));
        QVERIFY(f->Tabs()->tabIcon(0).isNull());
        QCOMPARE(f->Tabs()->tabToolTip(0), QString());
    }

    // A start that no hold time can put far enough after the end (it would need more than 255)
    // stays violated in the diagram: the pair is marked and named in the diagram's tool tip.
    void diagramMarksTheViolatingPair()
    {
        twoPhases();
        TIntergreenMatrix base = GetCurrentProject().IntergreenMatrix();
        base.SetValue(0, 1, 10);
        GetCurrentProject().IntergreenMatrix() = base;
        dzienny().Fazy[1].TPG[2][1] = 250;
        dzienny().Fazy[1].TPG[2][2] = 255;
        TProgFazFrame *f = open(PhaseGroupPage);
        QVERIFY(f);
        f->SetEditorType(etStripes);
        TStripesControl *stripes = f->EditorStripes();
        QCOMPARE(stripes->View().MarkedPairs(), (std::vector<std::pair<int, int>>{{0, 1}}));
        QVERIFY2(stripes->toolTip().contains(
                     QStringLiteral("Grupa1 [1] -> G2 [2]: wymagany 10 s, jest 5 s")),
                 qPrintable(stripes->toolTip()));
        const QImage image = stripes->grab().toImage();
        int orange = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                orange += image.pixelColor(x, y) == SafetyMarkColour;
        QVERIFY(orange > 20);

        f->SetEditorType(etGrid);
        QVERIFY(f->GridModel()->setData(f->GridModel()->index(0, 2), "0", Qt::EditRole));
        f->SetEditorType(etStripes);
        QVERIFY(stripes->View().MarkedPairs().empty());
        QCOMPARE(stripes->toolTip(), QString());
    }

    // The group program editor: checking a conflicting group into the phase marks both members
    // and the phase's tab at once; unchecking clears them.
    void groupProgramMembersMarked()
    {
        auto *group = static_cast<TProgramGrupowy *>(Programy.GetProg(2));
        group->IleFaz = 2;
        SetBit(group->Fazy[1].Grupy, 0, true);
        SetBit(group->Fazy[2].Grupy, 1, true);
        QVERIFY(show(GroupPage));
        auto *f = qobject_cast<TfrFazy *>(fWindow->Page(GroupPage));
        QVERIFY(f);
        QListWidget *members = f->PhaseGroups();
        QCOMPARE(members->count(), 2);
        QVERIFY(f->PhaseTabs()->tabIcon(0).isNull());

        members->item(1)->setCheckState(Qt::Checked);
        for (int g = 0; g < 2; ++g)
            QCOMPARE(members->item(g)->background().color(), SafetyMarkColour);
        QCOMPARE(members->item(1)->toolTip(),
                 QStringLiteral("koliduje z Grupa1 [1], wymagany 6 s"));
        QVERIFY(!f->PhaseTabs()->tabIcon(0).isNull());
        QVERIFY(f->PhaseTabs()->tabIcon(1).isNull());
        QVERIFY(!GetBit(group->Fazy[1].Grupy, 1)); // the project waits for OK

        members->item(1)->setCheckState(Qt::Unchecked);
        QCOMPARE(members->item(0)->background(), QBrush());
        QCOMPARE(members->item(0)->toolTip(), QString());
        QVERIFY(f->PhaseTabs()->tabIcon(0).isNull());
    }

private:
    // Opens the window on a page; false when it could not be shown.
    bool show(int page)
    {
        fWindow = std::make_unique<TfProgramowanie>(GetCurrentProject(), [] {});
        fWindow->resize(1100, 760);
        fWindow->show();
        fWindow->Pages()->setCurrentIndex(page);
        return QTest::qWaitForWindowExposed(fWindow.get());
    }
    // The window on the phase-group program's page, and its editor.
    TProgFazFrame *open(int page)
    {
        return show(page) ? qobject_cast<TProgFazFrame *>(fWindow->Page(page)) : nullptr;
    }

    QTemporaryDir fTemp;
    TScript fLog;
    std::unique_ptr<TQuestionsScope> fQuestions;
    std::unique_ptr<TfProgramowanie> fWindow;
};

QTEST_MAIN(SafetyMarksFrameTest)
#include "SafetyMarksFrameTest.moc"
