#include "editing/programs/ProgramFrames.h"
#include "editing/EditingFixture.h"
#include "editing/programs/FlashingYellowFrame.h"
#include "editing/programs/GroupProgramFrame.h"
#include "editing/usercode/ProgrammingWindow.h"
#include "files/ProjectJson.h"
#include "generation/CompilerSetup.h"
#include "generation/Headers.h"
#include "model/Helpers.h"
#include "model/Names.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "settings/Settings.h"
#include "shell/Kreator.h"
#include "support/FakeEditorServices.h"
#include "support/ScriptedQuestions.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Pages of the fixture: variables, flashing yellow, entry, group, phase-group, TRENDS.
constexpr int ZMPage = 1;
constexpr int GroupPage = 3;
constexpr int GroupPosition = 2;

struct TShownErrors
{
    int count = 0;
    QString caption;
    QString message;
};

TProgramGrupowy &groupProgram()
{
    return *Programy.GetProgGrupowy(GroupPosition);
}

// Three groups (vehicle, pedestrian, flashing amber), three phases that lead to each other,
// detectors D1..D40 and an intergreen matrix whose largest value is 7.
void buildProject()
{
    BuildEditingFixture();
    rc.IloscGrup = 3;
    Grupy[1].Typ = tgrK;
    Grupy[2].Typ = tgrP;
    Grupy[3].Typ = tgrYB;
    Grupy[3].Nazwa = "G3";
    Grupy[1].ZM = true;
    rc.TRYKolowa = 2;
    rc.TYKolowa = 3;
    rc.TGBPiesza = 4;
    rc.TYZoltaMig = 5;
    rc.TExitSeqR = 6;
    rc.TExitSeqYB = 30;
    rc.IloscDet = 40;
    for (int d = 1; d <= 40; ++d)
        Detektory[d].Nazwa = "D" + QByteArray::number(d);
    GetCurrentProject().IntergreenMatrix().Resize(3);
    GetCurrentProject().IntergreenMatrix().SetValue(0, 1, 7);

    TProgramGrupowy &p = groupProgram();
    p.IleFaz = 3;
    for (int f = 1; f <= 3; ++f) {
        p.Fazy[f].Opis = "F" + QByteArray::number(f);
        SetBit(p.Fazy[f].Grupy, f - 1, true);
        p.Fazy[f].Wybor[1].Warunek = "return Grupa1_K == 1;";
        p.Fazy[f].Wybor[1].Faza = quint8(f % 3 + 1);
        p.Fazy[f].Wybor[2].Warunek = "return G2_K == 1;";
        p.Fazy[f].Wybor[2].Faza = quint8((f + 1) % 3 + 1);
    }
    p.Grupy[1].Okres[4].T = 9;
    SetZmiana(false);
}

QString cell(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

int target(const QTableWidget *grid, int row)
{
    return static_cast<QComboBox *>(grid->cellWidget(row, TfrFazy::ColFaza))->currentIndex();
}

} // namespace

class ProgramFramesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void pagesByProgramKind();
    void cancelLeavesTheProjectAsItWas_data();
    void cancelLeavesTheProjectAsItWas();
    void okStoresEveryPageAndMarksTheStep();
    void groupPageSetsPeriodsUpByType();
    void periodTimeCell_data();
    void periodTimeCell();
    void labelCellsPainted_data();
    void labelCellsPainted();
    void thirtyThirdPhaseRefused();
    void removingAPhaseFollowsTheChoices();
    void choiceRowsNeverPassThePhaseCount();
    void coupledDetectorsLimit_data();
    void coupledDetectorsLimit();
    void syntaxChecksOnPhaseSwitch_data();
    void syntaxChecksOnPhaseSwitch();
    void failingChecksKeepTheWindowOpen();
    void flashingYellowDefaults();
    void programWithoutPhasesOrGroups();
    void editButtonsOpenTheConditionEditor_data();
    void editButtonsOpenTheConditionEditor();

private:
    TfProgramowanie *open();
    TfrFazy *groupFrame() const;
    TfrZM *zmFrame() const;

    QTemporaryDir fTemp;
    TScript fLog;
    TShownErrors fShown;
    std::unique_ptr<TQuestionsScope> fQuestions;
    std::unique_ptr<TFakeEditorServicesScope> fServices;
    std::unique_ptr<TfProgramowanie> fWindow;
    TKreator *fKreator = nullptr;
    QStringList fChosen; // what the scripted detector chooser answers
};

void ProgramFramesTest::initTestCase()
{
    QVERIFY(fTemp.isValid());
    WriteCHeaders(fTemp.path());
    CompilerSetup().KatalogTemp = fTemp.path();
    // "Kreator programów" remembers its size in the settings file: the test's own.
    SetSettingsFilePath(fTemp.filePath(QStringLiteral("velmora.ini")));
    CompilerSetup().KatGCC = QStringLiteral(VELMORA_BINARY_DIR "/src/app/compiler/bin");
}

void ProgramFramesTest::init()
{
    buildProject();
    CompilerSetup().ZawszeKompiluj = false;
    fLog = {};
    fShown = TShownErrors{};
    fQuestions = std::make_unique<TQuestionsScope>(fLog);
    fServices = std::make_unique<TFakeEditorServicesScope>();
    fServices->Fake().showCompilerErrors = [this](QWidget *, const QString &caption,
                                                  const TAnsiString &, const QString &message) {
        ++fShown.count;
        fShown.caption = caption;
        fShown.message = message;
    };
    fServices->Fake().chooseDetectors = [this](QWidget *, const QStringList &,
                                               QStringList &chosen) {
        chosen = fChosen;
        return true;
    };
    fKreator = new TKreator(this);
    fKreator->SetAktywneMenu(8);
    InstallProgramFrames();
}

void ProgramFramesTest::cleanup()
{
    fWindow.reset();
    ProgramFrameFactory() = nullptr;
    fServices.reset();
    fQuestions.reset();
    delete fKreator;
}

TfProgramowanie *ProgramFramesTest::open()
{
    fWindow =
        std::make_unique<TfProgramowanie>(GetCurrentProject(), [this] { fKreator->SetMenu(true); });
    fWindow->show();
    return fWindow.get();
}

TfrFazy *ProgramFramesTest::groupFrame() const
{
    return dynamic_cast<TfrFazy *>(fWindow->Page(GroupPage));
}

TfrZM *ProgramFramesTest::zmFrame() const
{
    return dynamic_cast<TfrZM *>(fWindow->Page(ZMPage));
}

void ProgramFramesTest::pagesByProgramKind()
{
    TfProgramowanie *w = open();
    QVERIFY(zmFrame());
    QVERIFY(groupFrame());
    QVERIFY(dynamic_cast<TProgramNotEditedFrame *>(w->Page(5))); // TRENDS
    QVERIFY(!w->HasChange());
    TfrFazy *g = groupFrame();
    w->Pages()->setCurrentIndex(GroupPage);
    // The phase tabs are laid out with their height, not the empty bar's.
    QVERIFY(g->PhaseTabs()->height() >= g->PhaseTabs()->sizeHint().height());
    QCOMPARE(g->PhaseTabs()->count(), 3);
    QCOMPARE(g->PhaseTabs()->tabText(0), QStringLiteral("[1]"));
    QCOMPARE(g->GroupTabs()->tabText(0), QStringLiteral("Grupa1 [1]"));
    QCOMPARE(g->GroupTabs()->tabText(2), QStringLiteral("G3 [3]"));
    QCOMPARE(g->Description()->text(), QStringLiteral("F1"));
    QCOMPARE(g->PhaseGroups()->item(0)->text(), QStringLiteral("[ 1] Grupa1"));
    QCOMPARE(g->PhaseGroups()->item(0)->checkState(), Qt::Checked);
    QCOMPARE(g->PhaseGroups()->item(1)->checkState(), Qt::Unchecked);
    QCOMPARE(cell(g->Choices(), 0, TfrFazy::ColWarunek), QStringLiteral("return Grupa1_K == 1;"));
    QCOMPARE(target(g->Choices(), 0), 2);
    QCOMPARE(target(g->Choices(), 1), 3);
    QCOMPARE(g->GroupType()->text(), NazwyTG[tgrK]);
    TfrZM *z = zmFrame();
    QCOMPARE(z->GroupList()->count(), 3);
    QCOMPARE(z->GroupList()->item(0)->checkState(), Qt::Checked);
    QVERIFY(!(z->GroupList()->item(1)->flags() & Qt::ItemIsEnabled)); // pedestrian
    QCOMPARE(z->RedTime()->value(), 6);
    QCOMPARE(z->FlashingTime()->value(), 30);
}

void ProgramFramesTest::cancelLeavesTheProjectAsItWas_data()
{
    QTest::addColumn<int>("edit");
    QTest::newRow("phase description") << 0;
    QTest::newRow("add a phase") << 1;
    QTest::newRow("remove a phase") << 2;
    QTest::newRow("period time") << 3;
    QTest::newRow("group condition") << 4;
    QTest::newRow("coupled detectors") << 5;
    QTest::newRow("phase option") << 6;
    QTest::newRow("flashing-yellow group") << 7;
    QTest::newRow("exit red time") << 8;
    QTest::newRow("exit flashing time") << 9;
    QTest::newRow("flashing-yellow defaults") << 10;
}

void ProgramFramesTest::cancelLeavesTheProjectAsItWas()
{
    QFETCH(int, edit);
    const QByteArray before = SerializeProject(GetCurrentProject());
    TfProgramowanie *w = open();
    TfrFazy *g = groupFrame();
    TfrZM *z = zmFrame();
    switch (edit) {
    case 0:
        QTest::keyClicks(g->Description(), QStringLiteral("x"));
        break;
    case 1:
        QTest::mouseClick(g->AddPhaseButton(), Qt::LeftButton);
        break;
    case 2:
        QTest::mouseClick(g->RemovePhaseButton(), Qt::LeftButton);
        break;
    case 3:
        g->Periods()->item(3, TfrFazy::ColT)->setText(QStringLiteral("11"));
        break;
    case 4:
        g->GroupText(TfrFazy::TextWarZatrzymania)
            ->setPlainText(QStringLiteral("return Grupa1_K == 0;"));
        break;
    case 5:
        fChosen = {QStringLiteral("D3")};
        g->ChooseDetectors();
        break;
    case 6:
        g->PhaseOptionsList()->item(1)->setCheckState(Qt::Checked);
        break;
    case 7:
        z->GroupList()->item(0)->setCheckState(Qt::Unchecked);
        break;
    case 8:
        z->RedTime()->setValue(12);
        break;
    case 9:
        z->FlashingTime()->setValue(12);
        break;
    case 10:
        QTest::mouseClick(z->DefaultsButton(), Qt::LeftButton);
        break;
    }
    QVERIFY(w->HasChange());
    QCOMPARE(w->windowTitle(), QStringLiteral("Kreator programów *"));
    fLog.answers = {TAnswer::Yes};
    QTest::mouseClick(w->CancelButton(), Qt::LeftButton);
    QCOMPARE(fLog.asked.size(), 1);
    QCOMPARE(w->result(), int(QDialog::Rejected));
    QCOMPARE(SerializeProject(GetCurrentProject()), before);
    QVERIFY(!GetZmiana());
}

void ProgramFramesTest::okStoresEveryPageAndMarksTheStep()
{
    TfProgramowanie *w = open();
    TfrFazy *g = groupFrame();
    TfrZM *z = zmFrame();
    g->Description()->setText(QStringLiteral("Główna"));
    g->PhaseOptionsList()->item(0)->setCheckState(Qt::Checked);
    g->PhaseOptionsList()->item(2)->setCheckState(Qt::Checked);
    groupProgram().Fazy[1].Opcje = 0x57; // other bits do not survive the editor's store
    g->Periods()->item(3, TfrFazy::ColT)->setText(QString()); // an empty time is 0
    g->Periods()->item(4, TfrFazy::ColT)->setText(QStringLiteral("14"));
    g->Multiple()->setChecked(true);
    fChosen = {QStringLiteral("D7"), QStringLiteral("D2")};
    g->ChooseDetectors();
    z->GroupList()->item(0)->setCheckState(Qt::Unchecked);
    z->GroupList()->item(2)->setCheckState(Qt::Checked);
    z->RedTime()->setValue(11);
    // Nothing reaches the project while the window is open.
    QCOMPARE(groupProgram().Fazy[1].Opis, QByteArray("F1"));
    QVERIFY(Grupy[1].ZM);

    QTest::mouseClick(w->OkButton(), Qt::LeftButton);
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QVERIFY(fLog.errors.isEmpty());
    const TProgramGrupowy &p = groupProgram();
    QCOMPARE(p.Fazy[1].Opis, TextToAnsi(QStringLiteral("Główna")));
    QCOMPARE(int(p.Fazy[1].Opcje), 0x80 + 0x08);
    QCOMPARE(int(p.Grupy[1].Okres[4].T), 0);
    QCOMPARE(int(p.Grupy[1].Okres[5].T), 14);
    QCOMPARE(int(p.Grupy[1].Okres[3].T), 2); // filled from the default on showing
    QCOMPARE(int(p.Grupy[1].Okres[11].T), 3);
    QCOMPARE(int(p.Grupy[1].Okres[11].K), 2);
    QCOMPARE(int(p.Grupy[1].Opcje), 1);
    QCOMPARE(int(p.Grupy[1].IleDet), 2);
    QCOMPARE(int(p.Grupy[1].Detektory[1]), 7);
    QCOMPARE(int(p.Grupy[1].Detektory[2]), 2);
    QVERIFY(!Grupy[1].ZM);
    QVERIFY(Grupy[3].ZM);
    QCOMPARE(int(rc.TExitSeqR), 11);
    QCOMPARE(int(rc.TExitSeqYB), 30);
    QVERIFY(GetZmiana());
    QCOMPARE(fKreator->Steps()[8].Image, TStepImage::Done);
}

void ProgramFramesTest::groupPageSetsPeriodsUpByType()
{
    open();
    TfrFazy *g = groupFrame();
    g->Pages()->setCurrentIndex(1);
    // Vehicle group: all twelve periods, the red-amber and amber times from the defaults, a
    // stored time kept.
    QCOMPARE(cell(g->Periods(), 2, TfrFazy::ColT), QStringLiteral("2"));
    QCOMPARE(cell(g->Periods(), 10, TfrFazy::ColT), QStringLiteral("3"));
    QCOMPARE(cell(g->Periods(), 3, TfrFazy::ColT), QStringLiteral("9"));
    QCOMPARE(cell(g->Periods(), 0, TfrFazy::ColLetter), QStringLiteral("A"));
    QCOMPARE(cell(g->Periods(), 11, TfrFazy::ColLetter), QStringLiteral("L"));
    QVERIFY(!g->Periods()->isRowHidden(2));
    QVERIFY(!(g->Periods()->item(0, TfrFazy::ColT)->flags() & Qt::ItemIsEditable));
    QVERIFY(g->Periods()->item(1, TfrFazy::ColT)->flags() & Qt::ItemIsEditable);
    QVERIFY(!(g->Periods()->item(1, TfrFazy::ColLabel)->flags() & Qt::ItemIsEditable));

    g->GroupTabs()->setCurrentIndex(1);
    QCOMPARE(g->Grupa(), 2);
    QVERIFY(g->Periods()->isRowHidden(2));
    QCOMPARE(cell(g->Periods(), 10, TfrFazy::ColT), QStringLiteral("4"));
    QCOMPARE(g->GroupNumber()->text(), QStringLiteral("2"));
    QCOMPARE(g->GroupName()->text(), QStringLiteral("G2"));
    const TGrupaPG &copy = static_cast<TProgramGrupowy *>(g->Prog())->Grupy[2];
    QCOMPARE(int(copy.Okres[3].K), 0);
    QCOMPARE(int(copy.Okres[3].T), 0);
    QCOMPARE(int(copy.Okres[11].K), 17);
    // Showing a group is no edit.
    QVERIFY(!g->HasChange());
}

void ProgramFramesTest::periodTimeCell_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("refused");
    QTest::newRow("above 255 refused, the cell keeps its value") << "300"
                                                                 << "9" << true;
    QTest::newRow("at most three digits") << "1234"
                                          << "123" << false;
    QTest::newRow("digits only") << "1x2"
                                 << "12" << false;
    QTest::newRow("the largest") << "255"
                                 << "255" << false;
    QTest::newRow("empty taken, stored as 0") << ""
                                              << "" << false;
}

void ProgramFramesTest::periodTimeCell()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(bool, refused);
    TfProgramowanie *w = open();
    TfrFazy *g = groupFrame();
    w->Pages()->setCurrentIndex(GroupPage);
    g->Pages()->setCurrentIndex(1);
    QTableWidget *grid = g->Periods();
    QTableWidgetItem *item = grid->item(3, TfrFazy::ColT);
    grid->setCurrentItem(item);
    grid->editItem(item);
    auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(grid->currentIndex()));
    QVERIFY(editor);
    editor->selectAll();
    QTest::keyClick(editor, Qt::Key_Delete);
    QTest::keyClicks(editor, typed);
    // Leaving the cell takes the value.
    grid->setCurrentCell(4, TfrFazy::ColT);
    QVERIFY(!grid->indexWidget(grid->model()->index(3, TfrFazy::ColT)));
    QCOMPARE(item->text(), shown);
    QCOMPARE(fLog.errors,
             refused ? QStringList{QStringLiteral("Wartość powinna być z przedziału od 0 do 255")}
                     : QStringList());
    QTest::mouseClick(w->OkButton(), Qt::LeftButton);
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QCOMPARE(int(groupProgram().Grupy[1].Okres[4].T), shown.toInt());
}

void ProgramFramesTest::labelCellsPainted_data()
{
    QTest::addColumn<int>("group");
    QTest::addColumn<int>("row");
    QTest::addColumn<QPoint>("at"); // inside the cell, clear of the label text
    QTest::addColumn<QColor>("colour");
    QTest::newRow("red-amber upper half yellow") << 1 << 2 << QPoint(40, 2) << QColor(Qt::yellow);
    QTest::newRow("red-amber lower half red") << 1 << 2 << QPoint(40, 20) << QColor(Qt::red);
    QTest::newRow("vehicle green") << 1 << 4 << QPoint(40, 12) << QColor(0, 192, 0);
    QTest::newRow("vehicle amber") << 1 << 10 << QPoint(40, 12) << QColor(Qt::yellow);
    QTest::newRow("flashing green's grey bar")
        << 2 << 10 << QPoint(40, 12) << QColor(128, 128, 128);
    QTest::newRow("flashing green between bars") << 2 << 10 << QPoint(38, 12) << QColor(0, 192, 0);
    QTest::newRow("flashing amber's silver line")
        << 3 << 4 << QPoint(35, 20) << QColor(192, 192, 192);
    QTest::newRow("flashing amber yellow") << 3 << 4 << QPoint(37, 20) << QColor(Qt::yellow);
}

void ProgramFramesTest::labelCellsPainted()
{
    QFETCH(int, group);
    QFETCH(int, row);
    QFETCH(QPoint, at);
    QFETCH(QColor, colour);
    open();
    TfrFazy *g = groupFrame();
    fWindow->Pages()->setCurrentIndex(GroupPage);
    g->Pages()->setCurrentIndex(1);
    g->GroupTabs()->setCurrentIndex(group - 1);
    QTableWidget *grid = g->Periods();
    const QRect rect = grid->visualItemRect(grid->item(row, TfrFazy::ColLabel));
    QVERIFY(rect.width() > 42);
    const QImage image = grid->viewport()->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    const QPoint pixel = (rect.topLeft() + at) * ratio;
    QCOMPARE(image.pixelColor(pixel), colour);
}

void ProgramFramesTest::thirtyThirdPhaseRefused()
{
    groupProgram().IleFaz = 32;
    TfProgramowanie *w = open();
    TfrFazy *g = groupFrame();
    QCOMPARE(g->PhaseTabs()->count(), 32);
    QTest::mouseClick(g->AddPhaseButton(), Qt::LeftButton);
    QCOMPARE(fLog.errors, QStringList{QStringLiteral("Maksymalna ilość faz to 32")});
    QCOMPARE(g->PhaseTabs()->count(), 32);
    QCOMPARE(int(g->Prog()->IleFaz), 32);
    QVERIFY(!w->HasChange());

    // Below the limit the new phase is empty and current.
    groupProgram().IleFaz = 3;
    fWindow.reset();
    open();
    g = groupFrame();
    QTest::mouseClick(g->AddPhaseButton(), Qt::LeftButton);
    QCOMPARE(g->PhaseTabs()->count(), 4);
    QCOMPARE(g->Faza(), 4);
    QCOMPARE(g->PhaseTabs()->currentIndex(), 3);
    QVERIFY(g->Description()->text().isEmpty());
}

void ProgramFramesTest::removingAPhaseFollowsTheChoices()
{
    TfProgramowanie *w = open();
    TfrFazy *g = groupFrame();
    g->PhaseTabs()->setCurrentIndex(1);
    QCOMPARE(g->Faza(), 2);
    QTest::mouseClick(g->RemovePhaseButton(), Qt::LeftButton);
    QCOMPARE(g->Faza(), 1);
    QCOMPARE(g->PhaseTabs()->count(), 2);
    // Phase 1 went to 2 (removed) and 3 (now 2).
    QCOMPARE(g->Choices()->rowCount(), 2);
    QCOMPARE(cell(g->Choices(), 0, TfrFazy::ColWarunek), QStringLiteral("return G2_K == 1;"));
    QCOMPARE(target(g->Choices(), 0), 2);
    QTest::mouseClick(w->OkButton(), Qt::LeftButton);
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QCOMPARE(int(groupProgram().IleFaz), 2);
    QCOMPARE(groupProgram().Fazy[2].Opis, QByteArray("F3"));
    QCOMPARE(int(groupProgram().Fazy[2].Wybor[1].Faza), 1);
}

void ProgramFramesTest::choiceRowsNeverPassThePhaseCount()
{
    TProgramGrupowy &p = groupProgram();
    // Phase 1 holds four choices from a file, one more than the three phases the controller
    // runs choices for.
    p.Fazy[1].Wybor[3].Warunek = "return G3_K == 1;";
    p.Fazy[1].Wybor[3].Faza = 1;
    p.Fazy[1].Wybor[4].Warunek = "return licznik > 3;";
    p.Fazy[1].Wybor[4].Faza = 7; // a phase the program does not have
    TfProgramowanie *w = open();
    TfrFazy *g = groupFrame();
    QTableWidget *grid = g->Choices();
    QCOMPARE(grid->rowCount(), 4);
    QTableWidgetItem *surplus = grid->item(3, TfrFazy::ColWarunek);
    QVERIFY(!(surplus->flags() & Qt::ItemIsEditable));
    QVERIFY(surplus->toolTip().contains(QStringLiteral("nie sprawdza")));
    QVERIFY(!grid->cellWidget(3, TfrFazy::ColFaza)->isEnabled());
    QCOMPARE(target(grid, 3), 0);
    QCOMPARE(grid->item(0, TfrFazy::ColWarunek)->toolTip(),
             QStringLiteral("return Grupa1_K == 1;"));

    // Phase 2 has two choices: one empty row is offered, and a target there opens no fourth.
    g->PhaseTabs()->setCurrentIndex(1);
    QCOMPARE(grid->rowCount(), 3);
    QVERIFY(grid->item(2, TfrFazy::ColWarunek)->text().isEmpty());
    grid->item(2, TfrFazy::ColWarunek)->setText(QStringLiteral("return licznik == 1;"));
    static_cast<QComboBox *>(grid->cellWidget(2, TfrFazy::ColFaza))->setCurrentIndex(1);
    QCOMPARE(grid->rowCount(), 3);

    // Emptying the middle condition removes only it.
    grid->item(1, TfrFazy::ColWarunek)->setText(QString());
    QTest::mouseClick(w->OkButton(), Qt::LeftButton);
    QCOMPARE(w->result(), int(QDialog::Accepted));
    const TWybory &stored = groupProgram().Fazy[2].Wybor;
    QCOMPARE(stored[1].Warunek, QByteArray("return Grupa1_K == 1;"));
    QCOMPARE(stored[2].Warunek, QByteArray("return licznik == 1;"));
    QCOMPARE(int(stored[2].Faza), 1);
    QVERIFY(stored[3].Warunek.isEmpty());
    // The surplus choice of phase 1 is kept, its stray target reset.
    QCOMPARE(groupProgram().Fazy[1].Wybor[4].Warunek, QByteArray("return licznik > 3;"));
    QCOMPARE(int(groupProgram().Fazy[1].Wybor[4].Faza), 0);
}

void ProgramFramesTest::coupledDetectorsLimit_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("32 accepted") << 32 << true;
    QTest::newRow("33 refused") << 33 << false;
}

void ProgramFramesTest::coupledDetectorsLimit()
{
    QFETCH(int, count);
    QFETCH(bool, accepted);
    groupProgram().Grupy[1].IleDet = 1;
    groupProgram().Grupy[1].Detektory[1] = 40;
    fChosen.clear();
    for (int d = 1; d <= count; ++d)
        fChosen << QStringLiteral("D%1").arg(d);
    TfProgramowanie *w = open();
    TfrFazy *g = groupFrame();
    g->Pages()->setCurrentIndex(1);
    QCOMPARE(g->CoupledDetectors()->count(), 1);
    // A click on the list opens the chooser.
    QTest::mouseClick(g->CoupledDetectors()->viewport(), Qt::LeftButton);
    QCOMPARE(g->CoupledDetectors()->count(), accepted ? count : 1);
    QCOMPARE(fLog.errors,
             accepted ? QStringList()
                      : QStringList{QStringLiteral("Można wybrać maksymalnie 32 detektory !    ")});
    QCOMPARE(w->HasChange(), accepted);
    QTest::mouseClick(w->OkButton(), Qt::LeftButton);
    QCOMPARE(int(groupProgram().Grupy[1].IleDet), accepted ? count : 1);
}

void ProgramFramesTest::syntaxChecksOnPhaseSwitch_data()
{
    QTest::addColumn<bool>("always");
    QTest::addColumn<int>("where"); // 0: "Po wybraniu fazy:", 1: the second condition
    QTest::addColumn<QString>("message");
    QTest::newRow("after-choice code, checked")
        << true << 0 << QStringLiteral("Błąd w funkcji \"PoWyborze\"");
    QTest::newRow("condition, checked")
        << true << 1 << QStringLiteral("Program: 2  Faza: 1\nBłąd w warunku: 2");
    QTest::newRow("after-choice code, not checked") << false << 0 << QString();
    QTest::newRow("condition, not checked") << false << 1 << QString();
}

void ProgramFramesTest::syntaxChecksOnPhaseSwitch()
{
    QFETCH(bool, always);
    QFETCH(int, where);
    QFETCH(QString, message);
    CompilerSetup().ZawszeKompiluj = always;
    open();
    TfrFazy *g = groupFrame();
    const QString broken = QStringLiteral("return Grupa1_K +;");
    if (where == 0)
        g->AfterChoice()->setPlainText(broken);
    else
        g->Choices()->item(1, TfrFazy::ColWarunek)->setText(broken);
    g->PhaseTabs()->setCurrentIndex(2);
    if (always) {
        QCOMPARE(fShown.count, 1);
        QCOMPARE(fShown.caption, QStringLiteral("Kreator faz"));
        QCOMPARE(fShown.message, message);
        QCOMPARE(g->Faza(), 1);
        QCOMPARE(g->PhaseTabs()->currentIndex(), 0);
        // The page cannot be left either.
        g->Pages()->setCurrentIndex(1);
        QCOMPARE(g->Pages()->currentIndex(), 0);
        QCOMPARE(fShown.count, 2);
        // Nor is a phase added over it: the broken text stays where it can be mended.
        QTest::mouseClick(g->AddPhaseButton(), Qt::LeftButton);
        QCOMPARE(fShown.count, 3);
        QCOMPARE(g->PhaseTabs()->count(), 3);
        QCOMPARE(where == 0 ? g->AfterChoice()->toPlainText()
                            : cell(g->Choices(), 1, TfrFazy::ColWarunek),
                 broken);
    } else {
        QCOMPARE(fShown.count, 0);
        QCOMPARE(g->Faza(), 3);
        const TFazaPG &phase = static_cast<TProgramGrupowy *>(g->Prog())->Fazy[1];
        if (where == 0)
            QCOMPARE(AnsiToText(phase.PoWyborze), broken);
        else
            QCOMPARE(AnsiToText(phase.Wybor[2].Warunek), broken);
    }
}

void ProgramFramesTest::failingChecksKeepTheWindowOpen()
{
    CompilerSetup().ZawszeKompiluj = true;
    const QByteArray before = SerializeProject(GetCurrentProject());
    TfProgramowanie *w = open();
    TfrFazy *g = groupFrame();
    zmFrame()->RedTime()->setValue(40);
    g->HoldCondition()->setPlainText(QStringLiteral("(((("));
    w->Pages()->setCurrentIndex(0);
    QTest::mouseClick(w->OkButton(), Qt::LeftButton);
    QVERIFY(w->isVisible());
    QCOMPARE(w->Pages()->currentIndex(), GroupPage);
    QCOMPARE(fShown.message, QStringLiteral("Błąd w \"Warunku podtrzymania\""));
    QCOMPARE(SerializeProject(GetCurrentProject()), before);
    QVERIFY(!GetZmiana());

    // Mended, the window stores everything.
    g->HoldCondition()->setPlainText(QStringLiteral("return Grupa1_K == 1;"));
    QTest::mouseClick(w->OkButton(), Qt::LeftButton);
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QCOMPARE(groupProgram().Fazy[1].WarPodtrzymania, QByteArray("return Grupa1_K == 1;"));
    QCOMPARE(int(rc.TExitSeqR), 40);
}

void ProgramFramesTest::flashingYellowDefaults()
{
    GetCurrentProject().IntergreenMatrix().SetValue(1, 0, 300);
    open();
    TfrZM *z = zmFrame();
    QTest::mouseClick(z->DefaultsButton(), Qt::LeftButton);
    QCOMPARE(z->RedTime()->value(), 255);
    QCOMPARE(z->FlashingTime()->value(), 20);
    z->RedTime()->setValue(3);
    QTest::mouseClick(z->IntergreenButton(), Qt::LeftButton);
    QCOMPARE(z->RedTime()->value(), 255);
    // The hold time's "0" button uses the same clamped value.
    TfrFazy *g = groupFrame();
    QTest::mouseClick(g->TminFromIntergreen(), Qt::LeftButton);
    QCOMPARE(g->Tmin()->value(), 255);
    QTest::mouseClick(g->TmaxLargest(), Qt::LeftButton);
    QCOMPARE(g->Tmax()->value(), 255);
}

void ProgramFramesTest::programWithoutPhasesOrGroups()
{
    TProgramGrupowy &p = groupProgram();
    p.IleFaz = 0;
    p.Fazy[1].Opis = "left beyond the count";
    rc.IloscGrup = 0;
    TfProgramowanie *w = open();
    TfrFazy *g = groupFrame();
    w->Pages()->setCurrentIndex(GroupPage);
    QCOMPARE(g->PhaseTabs()->count(), 0);
    QVERIFY(!g->PhaseGroupsBox()->isVisible());
    QVERIFY(!g->Choices()->isVisible());
    QVERIFY(!g->RemovePhaseButton()->isEnabled());
    QCOMPARE(g->GroupTabs()->count(), 0);
    g->Pages()->setCurrentIndex(1);
    QCOMPARE(g->Pages()->currentIndex(), 1);
    QVERIFY(!g->Periods()->isEnabled());
    g->Pages()->setCurrentIndex(0);

    QTest::mouseClick(g->AddPhaseButton(), Qt::LeftButton);
    QCOMPARE(g->PhaseTabs()->count(), 1);
    QVERIFY(g->PhaseGroupsBox()->isVisible());
    QVERIFY(g->Choices()->isVisible());
    QCOMPARE(g->Choices()->rowCount(), 1);
    QVERIFY(g->Description()->text().isEmpty());
    g->Description()->setText(QStringLiteral("Jedyna"));
    QTest::mouseClick(w->OkButton(), Qt::LeftButton);
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QCOMPARE(int(groupProgram().IleFaz), 1);
    QCOMPARE(groupProgram().Fazy[1].Opis, QByteArray("Jedyna"));
}

void ProgramFramesTest::editButtonsOpenTheConditionEditor_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::newRow("OK puts the text back") << true;
    QTest::newRow("Anuluj keeps the text") << false;
}

void ProgramFramesTest::editButtonsOpenTheConditionEditor()
{
    QFETCH(bool, accepted);
    QList<TUserCodeKind> kinds;
    QStringList given;
    fServices->Fake().editUserCode = [&](QWidget *, TUserCodeKind kind, QString &text) {
        kinds << kind;
        given << text;
        if (accepted)
            text = QStringLiteral("return 1;");
        return accepted;
    };
    TfProgramowanie *w = open();
    TfrFazy *g = groupFrame();
    w->Pages()->setCurrentIndex(GroupPage);
    auto *rowButton =
        qobject_cast<QAbstractButton *>(g->Choices()->cellWidget(0, TfrFazy::ColWarunekEdit));
    QVERIFY(rowButton);
    QTest::mouseClick(rowButton, Qt::LeftButton);
    // "Po wybraniu fazy:" is code: its button sits beside the field.
    auto *codeButton = g->AfterChoice()->parentWidget()->findChild<QAbstractButton *>();
    QVERIFY(codeButton);
    QTest::mouseClick(codeButton, Qt::LeftButton);
    fServices->Fake().editUserCode = nullptr;
    QCOMPARE(kinds, (QList<TUserCodeKind>{TUserCodeKind::Condition, TUserCodeKind::Function}));
    QCOMPARE(given, (QStringList{QStringLiteral("return Grupa1_K == 1;"), QString()}));
    QCOMPARE(cell(g->Choices(), 0, TfrFazy::ColWarunek),
             accepted ? QStringLiteral("return 1;") : QStringLiteral("return Grupa1_K == 1;"));
    QCOMPARE(g->AfterChoice()->toPlainText(), accepted ? QStringLiteral("return 1;") : QString());
    QVERIFY(g->HasChange());
}

QTEST_MAIN(ProgramFramesTest)
#include "ProgramFramesTest.moc"
