// The main window's commands "Grupy" and "Czasy międzyzielone": each opens its window, and what
// the window stored reaches the project, the dirty flag, the guided sequence and (for groups)
// the names of the user notation.
#include "MainWindowFixture.h"

#include "editing/groups/GroupsWindow.h"
#include "editing/groups/IntergreenMatrixWindow.h"
#include "editing/programs/GroupProgramFrame.h"
#include "editing/programs/ProgramFrames.h"
#include "editing/usercode/ProgrammingWindow.h"
#include "generation/Precompiler.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "settings/Settings.h"
#include "shell/MainWindow.h"
#include "shell/StartUp.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

// Four groups on one crossing, the guided sequence just before step: the window is created over
// the new project.
void FourGroups(Tm &main, int step)
{
    ReachStep(main, step);
    rc.IloscGrup = 4;
    for (int i = 1; i <= 4; ++i) {
        Grupy[i].Nr = quint8(i);
        Grupy[i].Kanal = quint8(i - 1);
        Grupy[i].Adr = 1;
        Grupy[i].Nazwa = TextToAnsi(QStringLiteral("G%1").arg(i));
    }
    GetCurrentProject().IntergreenMatrix().Resize(4);
    GetCurrentProject().IntergreenCorMatrix().Resize(4);
    SetZmiana(false);
}

} // namespace

class TEditingCommandsTest : public QObject, public TMainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { StartTestProgram(); }
    void init() { StartTest(); }
    void cleanup() { EndTest(); }

    void groupsCommand_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Anuluj") << false;
    }
    void groupsCommand()
    {
        QFETCH(bool, ok);
        Tm main;
        FourGroups(main, 5);
        QAction *command = main.Command(QStringLiteral("Grupy"));
        QVERIFY(command->isEnabled());
        fScript.answers = {TAnswer::Yes};
        const bool seen = RunWithWindow<TfGrupy>(command, [ok](TfGrupy &window) {
            window.Data().SetCell(2, gcNazwa, QStringLiteral("Prawoskret"));
            QTest::mouseClick(ok ? window.OkButton() : window.CancelButton(), Qt::LeftButton);
        });
        QVERIFY(seen);
        QCOMPARE(Grupy[2].Nazwa, ok ? QByteArray("Prawoskret") : QByteArray("G2"));
        QCOMPARE(GetZmiana(), ok);
        QCOMPARE(fScript.asked.size(), ok ? 0 : 1);
        QCOMPARE(main.Session().Kreator().FAktywneMenu(), 5);
        QCOMPARE(main.Session().Kreator().Steps()[5].Image,
                 ok ? TStepImage::Done : TStepImage::NotDone);
        // The names of the notation were rebuilt after the window closed.
        QCOMPARE(Nazwy.Contains(QStringLiteral("uchar Prawoskret")), ok);
        QVERIFY(Nazwy.Contains(QStringLiteral("uchar G1")));
        QVERIFY(main.windowTitle().endsWith(ok ? QStringLiteral("*]") : QStringLiteral("]")));
    }

    void intergreenCommand_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Anuluj") << false;
    }
    void intergreenCommand()
    {
        QFETCH(bool, ok);
        Tm main;
        FourGroups(main, 7);
        QAction *command = main.Command(QStringLiteral("TMZ"));
        QVERIFY(command->isEnabled());
        const bool seen =
            RunWithWindow<TIntergreenMatrixWindow>(command, [ok](TIntergreenMatrixWindow &window) {
                QAbstractItemModel *model = window.findChild<QAbstractItemModel *>();
                model->setData(model->index(0, 3), QStringLiteral("6"), Qt::EditRole);
                model->setData(model->index(3, 0), QStringLiteral("5"), Qt::EditRole);
                QTest::mouseClick(ok ? window.OkButton() : window.CancelButton(), Qt::LeftButton);
            });
        QVERIFY(seen);
        const TIntergreenMatrix &base = GetCurrentProject().IntergreenMatrix();
        QCOMPARE(base.GetValue(0, 3), ok ? TNullableInt(6) : TNullableInt());
        QCOMPARE(base.GetValue(3, 0), ok ? TNullableInt(5) : TNullableInt());
        QCOMPARE(GetZmiana(), ok);
        QVERIFY(fScript.asked.isEmpty());
        QCOMPARE(main.Session().Kreator().Steps()[7].Image,
                 ok ? TStepImage::Done : TStepImage::NotDone);
    }

    void programmingCommand_data()
    {
        QTest::addColumn<bool>("ok");
        QTest::newRow("OK") << true;
        QTest::newRow("Anuluj") << false;
    }
    void programmingCommand()
    {
        QFETCH(bool, ok);
        Tm main;
        FourGroups(main, 8);
        auto program = std::make_shared<TProgramGrupowy>();
        program->Nazwa = "Dzienny";
        program->IleFaz = 2;
        Programy.Add(program);
        rc.IloscProg = quint8(Programy.Ilosc());
        InstallProgramFrames();
        QAction *command = main.Command(QStringLiteral("Programowanie"));
        QVERIFY(command->isEnabled());
        fScript.answers = {TAnswer::Yes};
        const bool seen = RunWithWindow<TfProgramowanie>(command, [ok](TfProgramowanie &window) {
            auto *page = dynamic_cast<TfrFazy *>(window.Page(window.PageCount() - 1));
            QVERIFY(page);
            window.Pages()->setCurrentIndex(window.PageCount() - 1);
            QTest::keyClicks(page->Description(), QStringLiteral("Szczyt"));
            QTest::mouseClick(ok ? window.OkButton() : window.CancelButton(), Qt::LeftButton);
        });
        ProgramFrameFactory() = nullptr;
        QVERIFY(seen);
        QCOMPARE(program->Fazy[1].Opis, ok ? QByteArray("Szczyt") : QByteArray());
        QCOMPARE(GetZmiana(), ok);
        QCOMPARE(fScript.asked.size(), ok ? 0 : 1);
        QCOMPARE(main.Session().Kreator().Steps()[8].Image,
                 ok ? TStepImage::Done : TStepImage::NotDone);
        QVERIFY(main.windowTitle().endsWith(ok ? QStringLiteral("*]") : QStringLiteral("]")));
    }

    // A step's command can run once the sequence shows the step.
    void stepsReached()
    {
        Tm main;
        QVERIFY(!main.Command(QStringLiteral("Grupy"))->isEnabled());
        rc.Menu = 8;
        main.Session().Kreator().MenuStart(false);
        QVERIFY(main.Command(QStringLiteral("Grupy"))->isEnabled());
        QVERIFY(main.Command(QStringLiteral("TMZ"))->isEnabled());
        QVERIFY(main.Command(QStringLiteral("Programy"))->isEnabled());
        QVERIFY(main.Command(QStringLiteral("Programowanie"))->isEnabled());
    }
};

QTEST_MAIN(TEditingCommandsTest)
#include "EditingCommandsTest.moc"
