#include "editing/usercode/ProgrammingWindow.h"
#include "editing/EditingFixture.h"
#include "editing/usercode/GlobalVariablesFrame.h"
#include "editing/usercode/ProgramEditorFrame.h"
#include "generation/CompilerSetup.h"
#include "generation/Headers.h"
#include "model/Error.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "settings/Settings.h"
#include "shell/Kreator.h"
#include "support/FakeEditorServices.h"
#include "support/MaximalProject.h"
#include "support/ScriptedQuestions.h"
#include "widgets/TabListButton.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

namespace {

using G = TfrZmienneGlob;

// A program page standing in for the program editors: it renames its copy when its own checks
// run and reports the errors it is given.
class TStandInFrame : public TProgramEditorFrame
{
public:
    TStandInFrame(QWidget *parent, TProject &project, TProgram &copy)
        : TProgramEditorFrame(parent, &project, &copy)
    {}

    bool ApplyOwnChecks() override
    {
        Prog()->Nazwa = Prog()->Nazwa + "_zm";
        return ownChecksPass;
    }
    void GetValidationErrors(QStringList &errors) const override { errors.append(this->errors); }

    bool ownChecksPass = true;
    QStringList errors;
};

QString cellText(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text() : QString();
}

const QString ErrorHead =
    QStringLiteral("Nie można zapisać programu z powodu następujących błędów:\r\n");
const QString CancelQuestion =
    QStringLiteral("Okno zawiera niezapisane zmiany. Czy chcesz je anulować?");

} // namespace

class ProgrammingWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void onePagePerProgram();
    void checkHeaderWrittenOnOpening();
    void cancelWithoutChangesAsksNothing();
    void everyChangeOfThePageCounts_data();
    void everyChangeOfThePageCounts();
    void atMostSixteenExported();
    void removingTheOnlyRowLeavesAnEmptyRowNotStored();
    void nameCellsRefuseBadNames_data();
    void nameCellsRefuseBadNames();
    void functionEditorSeesThePagesVariables();
    void tablesRestoredWhenTheEditorThrows();
    void pageErrorsWriteNothing_data();
    void pageErrorsWriteNothing();
    void pageWithFailingOwnChecksStaysOpenWritingNothing();
    void importedWithoutControllerStaysWithout();
    void successfulOkStoresEverything();
    void opensAtTheSizeItWasLeftAt();
    void everyProgramTabReachable();

private:
    TfProgramowanie *open();
    void useStandIns();

    QTemporaryDir fTemp;
    TScript fLog;
    std::unique_ptr<TQuestionsScope> fQuestions;
    std::unique_ptr<TfProgramowanie> fWindow;
    TKreator *fKreator = nullptr;
    QList<TStandInFrame *> fStandIns;
    std::unique_ptr<TFakeEditorServicesScope> fServices;
};

void ProgrammingWindowTest::initTestCase()
{
    QVERIFY(fTemp.isValid());
    WriteCHeaders(fTemp.path());
    CompilerSetup().KatalogTemp = fTemp.path();
    // "Kreator programów" remembers its size in the settings file: the test's own.
    SetSettingsFilePath(fTemp.filePath(QStringLiteral("velmora.ini")));
}

void ProgrammingWindowTest::init()
{
    BuildEditingFixture();
    fLog = {};
    fQuestions = std::make_unique<TQuestionsScope>(fLog);
    fServices = std::make_unique<TFakeEditorServicesScope>();
    fKreator = new TKreator(this);
    fKreator->SetAktywneMenu(8);
    fStandIns.clear();
}

void ProgrammingWindowTest::cleanup()
{
    fWindow.reset();
    ProgramFrameFactory() = nullptr;
    fServices.reset();
    fQuestions.reset();
    delete fKreator;
}

TfProgramowanie *ProgrammingWindowTest::open()
{
    fWindow =
        std::make_unique<TfProgramowanie>(GetCurrentProject(), [this] { fKreator->SetMenu(true); });
    fWindow->show();
    return fWindow.get();
}

void ProgrammingWindowTest::useStandIns()
{
    ProgramFrameFactory() = [this](QWidget *parent, TProject &project, TProgram &copy,
                                   int) -> TProgramEditorFrame * {
        if (!IsGrupowy(&copy) && !IsFazowoGrupowy(&copy))
            return nullptr;
        auto *frame = new TStandInFrame(parent, project, copy);
        fStandIns.append(frame);
        return frame;
    };
}

void ProgrammingWindowTest::onePagePerProgram()
{
    TfProgramowanie *w = open();
    QCOMPARE(w->windowTitle(), QStringLiteral("Kreator programów"));
    const QStringList captions = {
        QStringLiteral("[Zmienne globalne]"), QStringLiteral("[PR0 - 0] PZM"),
        QStringLiteral("[PR1 - 1] PWE"),      QStringLiteral("[PR2 - 2] Poranny"),
        QStringLiteral("[PR3 - 3] Dzienny"),  QStringLiteral("[PR4 - 4] Trendy")};
    QCOMPARE(w->PageCount(), int(captions.size()));
    for (int k = 0; k < captions.size(); ++k)
        QCOMPARE(w->Pages()->tabText(k), captions.at(k));
    QVERIFY(w->VariablesPage() == w->Page(0));
    auto *trends = dynamic_cast<TProgramNotEditedFrame *>(w->Page(5));
    QVERIFY(trends);
    QVERIFY(trends->Message().contains(QStringLiteral("TRENDS")));
    // Programs without an editor here are left as they are.
    for (int k = 1; k < 5; ++k)
        QVERIFY(dynamic_cast<TProgramNotEditedFrame *>(w->Page(k)));
    QCOMPARE(cellText(w->VariablesPage()->Grid(G::GridGlobalne), 0, 0), QStringLiteral("licznik"));
    QVERIFY(!w->HasChange());
}

void ProgrammingWindowTest::checkHeaderWrittenOnOpening()
{
    const QString header = QDir(fTemp.path()).filePath(QStringLiteral("WA001.h"));
    QFile::remove(header);
    open();
    QVERIFY(QFile::exists(header));
    QFile f(header);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().contains("#define Grupa1_K"));
}

void ProgrammingWindowTest::cancelWithoutChangesAsksNothing()
{
    TfProgramowanie *w = open();
    QTest::mouseClick(w->CancelButton(), Qt::LeftButton);
    QVERIFY(fLog.asked.isEmpty());
    QCOMPARE(w->result(), int(QDialog::Rejected));
    QVERIFY(!w->isVisible());
}

void ProgrammingWindowTest::everyChangeOfThePageCounts_data()
{
    QTest::addColumn<int>("change");
    QTest::newRow("user variable's comment only") << 0;
    QTest::newRow("read-only box only") << 1;
    QTest::newRow("remove only") << 2;
    QTest::newRow("add an exported row") << 3;
    QTest::newRow("function field") << 4;
    QTest::newRow("global variable's comment") << 5;
    QTest::newRow("imported variable's controller") << 6;
}

void ProgrammingWindowTest::everyChangeOfThePageCounts()
{
    QFETCH(int, change);
    TfProgramowanie *w = open();
    G *page = w->VariablesPage();
    switch (change) {
    case 0:
        page->Grid(G::GridUzytkownika)->item(0, 2)->setText(QStringLiteral("inny opis"));
        break;
    case 1:
        page->Grid(G::GridUzytkownika)->item(0, 3)->setCheckState(Qt::Unchecked);
        break;
    case 2:
        page->Grid(G::GridUzytkownika)->setCurrentCell(0, 0);
        QTest::mouseClick(page->RemoveButton(G::GridUzytkownika), Qt::LeftButton);
        break;
    case 3:
        QTest::mouseClick(page->AddButton(G::GridEksport), Qt::LeftButton);
        break;
    case 4:
        page->FunctionField(G::FunRazNaSek)->setPlainText(QStringLiteral("licznik++;"));
        break;
    case 5:
        page->Grid(G::GridGlobalne)->item(0, 3)->setText(QStringLiteral("x"));
        break;
    case 6:
        page->Grid(G::GridImport)->item(0, 1)->setText(QStringLiteral("S1"));
        break;
    }
    QVERIFY(w->HasChange());
    QCOMPARE(w->windowTitle(), QStringLiteral("Kreator programów *"));

    fLog.answers = {TAnswer::No};
    QTest::mouseClick(w->CancelButton(), Qt::LeftButton);
    QCOMPARE(fLog.asked, QStringList{CancelQuestion});
    QVERIFY(w->isVisible());

    fLog.answers = {TAnswer::Yes};
    QTest::mouseClick(w->CancelButton(), Qt::LeftButton);
    QVERIFY(!w->isVisible());
    QCOMPARE(w->result(), int(QDialog::Rejected));
    QCOMPARE(UserVars.size(), 1);
    QCOMPARE(UserVars[0].Description, QStringLiteral("tryb pracy"));
    QCOMPARE(ZmExport.Count(), 1);
    QVERIFY(FRazNaSek.isEmpty());
    QCOMPARE(ZmImport.GetTyp(0), QByteArray("1"));
    QVERIFY(!GetZmiana());
}

void ProgrammingWindowTest::atMostSixteenExported()
{
    TfProgramowanie *w = open();
    G *page = w->VariablesPage();
    QTableWidget *grid = page->Grid(G::GridEksport);
    while (grid->rowCount() < 16)
        QTest::mouseClick(page->AddButton(G::GridEksport), Qt::LeftButton);
    QCOMPARE(cellText(grid, 15, 0), QStringLiteral("16"));
    QTest::mouseClick(page->AddButton(G::GridEksport), Qt::LeftButton);
    QCOMPARE(grid->rowCount(), 16);
    // Removing renumbers.
    grid->setCurrentCell(0, 1);
    QTest::mouseClick(page->RemoveButton(G::GridEksport), Qt::LeftButton);
    QCOMPARE(grid->rowCount(), 15);
    QCOMPARE(cellText(grid, 0, 0), QStringLiteral("1"));
    QCOMPARE(cellText(grid, 14, 0), QStringLiteral("15"));
}

void ProgrammingWindowTest::removingTheOnlyRowLeavesAnEmptyRowNotStored()
{
    TfProgramowanie *w = open();
    G *page = w->VariablesPage();
    for (G::TGrid g : {G::GridGlobalne, G::GridEksport, G::GridImport, G::GridUzytkownika}) {
        QTableWidget *grid = page->Grid(g);
        QCOMPARE(grid->rowCount(), 1);
        grid->setCurrentCell(0, G::NameColumn(g));
        QTest::mouseClick(page->RemoveButton(g), Qt::LeftButton);
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(cellText(grid, 0, G::NameColumn(g)), QString());
    }
    QTest::mouseClick(w->OkButton(), Qt::LeftButton);
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QCOMPARE(ZmGlobalne.Count() + ZmExport.Count() + ZmImport.Count(), 0);
    QVERIFY(UserVars.isEmpty());
}

void ProgrammingWindowTest::nameCellsRefuseBadNames_data()
{
    QTest::addColumn<int>("grid");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("refusal");
    QTest::newRow("global named like a group") << int(G::GridGlobalne) << QStringLiteral("Grupa1")
                                               << QStringLiteral("Nazwa: \"Grupa1\" już istnieje");
    QTest::newRow("global empty") << int(G::GridGlobalne) << QString()
                                  << QStringLiteral("Nazwa zmiennej nie może być pusta");
    QTest::newRow("global no identifier") << int(G::GridGlobalne) << QStringLiteral("2x")
                                          << QStringLiteral("Nazwa \"2x\" jest nieprawidłowa");
    QTest::newRow("global accepted") << int(G::GridGlobalne) << QStringLiteral("nowa") << QString();
    QTest::newRow("user reserved word") << int(G::GridUzytkownika) << QStringLiteral("return")
                                        << QStringLiteral("Nazwa \"return\" jest nieprawidłowa");
    QTest::newRow("exported Polish letter") << int(G::GridEksport) << QStringLiteral("źle")
                                            << QStringLiteral("Nazwa \"źle\" jest nieprawidłowa");
    QTest::newRow("imported empty accepted") << int(G::GridImport) << QString() << QString();
}

void ProgrammingWindowTest::nameCellsRefuseBadNames()
{
    QFETCH(int, grid);
    QFETCH(QString, typed);
    QFETCH(QString, refusal);
    TfProgramowanie *w = open();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    G *page = w->VariablesPage();
    page->Tabs()->setCurrentIndex(grid);
    QTableWidget *g = page->Grid(G::TGrid(grid));
    const int column = G::NameColumn(G::TGrid(grid));
    const QString before = cellText(g, 0, column);
    const QModelIndex index = g->model()->index(0, column);
    g->setCurrentIndex(index);
    g->edit(index);
    auto *editor = qobject_cast<QLineEdit *>(g->indexWidget(index));
    QVERIFY(editor);
    editor->setText(typed);
    QTest::keyClick(editor, Qt::Key_Return);
    // The delegate takes an entry once the event loop runs.
    if (refusal.isEmpty()) {
        QTRY_COMPARE(cellText(g, 0, column), typed);
        QVERIFY(!page->RefusalNote()->isVisible());
        return;
    }
    QTRY_VERIFY(page->RefusalNote()->isVisible());
    QCOMPARE(cellText(g, 0, column), before);
    QCOMPARE(page->RefusalTitle(), QStringLiteral("Nieprawidłowa wartość"));
    QCOMPARE(page->RefusalText(), refusal);
    // The cell is in edit again with what was typed.
    QTRY_VERIFY(qobject_cast<QLineEdit *>(g->indexWidget(index)));
    QCOMPARE(qobject_cast<QLineEdit *>(g->indexWidget(index))->text(), typed);
}

void ProgrammingWindowTest::functionEditorSeesThePagesVariables()
{
    TfProgramowanie *w = open();
    G *page = w->VariablesPage();
    page->Grid(G::GridGlobalne)->item(0, 0)->setText(QStringLiteral("inna"));
    page->Grid(G::GridImport)->item(0, 1)->setText(QStringLiteral("S1"));
    QString seenText;
    QByteArray seenGlobal;
    QByteArray seenImportTyp;
    bool answer = false;
    fServices->Fake().editUserCode = [&](QWidget *, TUserCodeKind kind, QString &text) {
        [&] { QCOMPARE(kind, TUserCodeKind::Function); }();
        seenText = text;
        seenGlobal = ZmGlobalne.GetNazwa(0);
        seenImportTyp = ZmImport.GetTyp(0);
        text = QStringLiteral("inna = 1;\r\nreturn;");
        return answer;
    };
    // Closed with "Anuluj": the field stays, the page still counts as changed.
    page->SetHasChange(false);
    QTest::mouseClick(page->FunctionButton(G::FunPrzedOblicz), Qt::LeftButton);
    QCOMPARE(seenText, QStringLiteral("licznik = 0;"));
    QCOMPARE(seenGlobal, QByteArray("inna"));
    QCOMPARE(seenImportTyp, QByteArray("0"));
    QCOMPARE(page->FunctionField(G::FunPrzedOblicz)->toPlainText(), QStringLiteral("licznik = 0;"));
    QVERIFY(page->HasChange());
    QCOMPARE(ZmGlobalne.GetNazwa(0), QByteArray("licznik"));
    QCOMPARE(ZmImport.GetTyp(0), QByteArray("1"));

    answer = true;
    QTest::mouseClick(page->FunctionButton(G::FunPoOblicz), Qt::LeftButton);
    QCOMPARE(page->FunctionField(G::FunPoOblicz)->toPlainText(),
             QStringLiteral("inna = 1;\nreturn;"));
    QCOMPARE(page->CurrentPage().FPoOblicz, QStringLiteral("inna = 1;\r\nreturn;"));
    QCOMPARE(ZmGlobalne.GetNazwa(0), QByteArray("licznik"));
}

void ProgrammingWindowTest::tablesRestoredWhenTheEditorThrows()
{
    TfProgramowanie *w = open();
    G *page = w->VariablesPage();
    page->Grid(G::GridEksport)->item(0, 1)->setText(QStringLiteral("inny_eksport"));
    page->SetHasChange(false);
    fServices->Fake().editUserCode = [](QWidget *, TUserCodeKind, QString &) -> bool {
        [] { QCOMPARE(ZmExport.GetNazwa(0), QByteArray("inny_eksport")); }();
        throw TError(QStringLiteral("Nie można zapisać pliku WA001.h"));
    };
    QTest::mouseClick(page->FunctionButton(G::FunRazNaSek), Qt::LeftButton);
    QCOMPARE(fLog.errors, QStringList{QStringLiteral("Nie można zapisać pliku WA001.h")});
    QCOMPARE(ZmGlobalne.GetNazwa(0), QByteArray("licznik"));
    QCOMPARE(ZmExport.GetNazwa(0), QByteArray("wyslij"));
    QCOMPARE(ZmImport.GetNazwa(0), QByteArray("odbior"));
    QVERIFY(page->HasChange());
}

void ProgrammingWindowTest::pageErrorsWriteNothing_data()
{
    QTest::addColumn<int>("change");
    QTest::addColumn<QString>("error");
    QTest::newRow("initial value not an integer")
        << 0 << QStringLiteral("Wartość początkowa zmiennej \"tryb\" musi być liczbą całkowitą");
    QTest::newRow("two globals named x")
        << 1 << QStringLiteral("Powtarzające się nazwy zmiennych: x, x");
    QTest::newRow("user variable named like a detector")
        << 2 << QStringLiteral("Nazwa: \"D1\" już istnieje");
    QTest::newRow("a later program page's error") << 3 << QStringLiteral("Faza 1 bez grup");
}

void ProgrammingWindowTest::pageErrorsWriteNothing()
{
    QFETCH(int, change);
    QFETCH(QString, error);
    useStandIns();
    TfProgramowanie *w = open();
    G *page = w->VariablesPage();
    // Something on the first page that would be written.
    page->Grid(G::GridGlobalne)->item(0, 3)->setText(QStringLiteral("zmieniony"));
    int expectedPage = 0;
    switch (change) {
    case 0:
        page->Grid(G::GridUzytkownika)->item(0, 1)->setText(QStringLiteral("abc"));
        break;
    case 1:
        page->Grid(G::GridGlobalne)->item(0, 0)->setText(QStringLiteral("x"));
        page->AddRow(G::GridGlobalne);
        page->Grid(G::GridGlobalne)->item(1, 0)->setText(QStringLiteral("x"));
        break;
    case 2:
        page->Grid(G::GridUzytkownika)->item(0, 0)->setText(QStringLiteral("D1"));
        break;
    case 3:
        QCOMPARE(fStandIns.size(), 3); // entry, group and phase-group programs
        fStandIns[2]->errors = {error};
        expectedPage = 4;
        break;
    }
    w->Pages()->setCurrentIndex(1);
    QTest::mouseClick(w->OkButton(), Qt::LeftButton);
    QVERIFY(w->isVisible());
    QCOMPARE(w->Pages()->currentIndex(), expectedPage);
    QCOMPARE(fLog.errors,
             QStringList{ErrorHead + QStringLiteral(" - ") + error + QStringLiteral("\r\n")});
    QVERIFY(!GetZmiana());
    QCOMPARE(ZmGlobalne.GetKomentarz(0), TextToAnsi(QStringLiteral("liczy żądania")));
    QCOMPARE(UserVars[0].InitialValue, 2);
    // The group page's copy ran its checks; the project's program is untouched.
    QCOMPARE(Programy.GetProg(2)->Nazwa, QByteArray("Poranny"));
    QCOMPARE(fKreator->Steps()[8].Image, TStepImage::NotDone);
}

void ProgrammingWindowTest::pageWithFailingOwnChecksStaysOpenWritingNothing()
{
    useStandIns();
    TfProgramowanie *w = open();
    w->VariablesPage()->Grid(G::GridGlobalne)->item(0, 3)->setText(QStringLiteral("zmieniony"));
    fStandIns[1]->ownChecksPass = false; // the group program's page
    QTest::mouseClick(w->OkButton(), Qt::LeftButton);
    QVERIFY(w->isVisible());
    QCOMPARE(w->Pages()->currentIndex(), 3);
    QVERIFY(fLog.errors.isEmpty()); // the page says itself what is wrong
    QCOMPARE(Programy.GetProg(2)->Nazwa, QByteArray("Poranny"));
    QCOMPARE(ZmGlobalne.GetKomentarz(0), TextToAnsi(QStringLiteral("liczy żądania")));
    QVERIFY(!GetZmiana());
}

void ProgrammingWindowTest::importedWithoutControllerStaysWithout()
{
    ZmImport[0].Typ = "7"; // a controller removed since
    TfProgramowanie *w = open();
    QCOMPARE(cellText(w->VariablesPage()->Grid(G::GridImport), 0, 1), QString());
    w->VariablesPage()->SetHasChange(true);
    QTest::mouseClick(w->OkButton(), Qt::LeftButton);
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QCOMPARE(ZmImport.GetTyp(0), QByteArray("-1"));
}

void ProgrammingWindowTest::successfulOkStoresEverything()
{
    useStandIns();
    TfProgramowanie *w = open();
    G *page = w->VariablesPage();
    page->AddRow(G::GridGlobalne);
    page->Grid(G::GridGlobalne)->item(1, 0)->setText(QStringLiteral("druga"));
    page->Grid(G::GridUzytkownika)->item(0, 1)->setText(QStringLiteral("-7"));
    page->FunctionField(G::FunPoOblicz)->setPlainText(QStringLiteral("druga = 1;"));
    QTest::mouseClick(w->OkButton(), Qt::LeftButton);
    QCOMPARE(w->result(), int(QDialog::Accepted));
    QVERIFY(fLog.errors.isEmpty());
    QCOMPARE(ZmGlobalne.Count(), 2);
    QCOMPARE(ZmGlobalne.GetNazwa(1), QByteArray("druga"));
    QCOMPARE(ZmGlobalne.GetTyp(1), QByteArray("uchar"));
    QCOMPARE(ZmGlobalne.GetInitial(1), QByteArray("0"));
    QCOMPARE(UserVars[0].InitialValue, -7);
    QCOMPARE(FPoOblicz, QByteArray("druga = 1;"));
    // Program pages saved into their positions; pages without an editor left them alone.
    QCOMPARE(Programy.GetProg(0)->Nazwa, QByteArray("PZM"));
    QCOMPARE(Programy.GetProg(1)->Nazwa, QByteArray("PWE_zm"));
    QCOMPARE(Programy.GetProg(2)->Nazwa, QByteArray("Poranny_zm"));
    QCOMPARE(Programy.GetProg(3)->Nazwa, QByteArray("Dzienny_zm"));
    QCOMPARE(Programy.GetProg(4)->Nazwa, QByteArray("Trendy"));
    QVERIFY(GetZmiana());
    QCOMPARE(fKreator->Steps()[8].Image, TStepImage::Done);
}

// The first time the window takes most of the screen; afterwards the size it was left at.
void ProgrammingWindowTest::opensAtTheSizeItWasLeftAt()
{
    QFile::remove(SettingsFilePath());
    TfProgramowanie *window = open();
    const QSize available = window->screen()->availableGeometry().size();
    QVERIFY(window->width() <= available.width() && window->height() <= available.height());
    QVERIFY(window->width() >= available.width() * 8 / 10);
    QVERIFY(window->height() >= available.height() * 8 / 10);
    window->resize(700, 520);
    window->reject();
    QVERIFY(!window->isVisible());

    window = open();
    QCOMPARE(window->size(), QSize(700, 520));
    window->reject();
}

// Twenty programs: the tabs scroll, and the list beside them reaches every page.
void ProgrammingWindowTest::everyProgramTabReachable()
{
    BuildMaximalProject();
    TfProgramowanie *window = open();
    QCOMPARE(window->PageCount(), MaximalProject::Programs + 1);
    QVERIFY(window->Pages()->usesScrollButtons());
    QVERIFY(window->TabList()->isVisible());
    const QList<QAction *> entries = window->TabList()->FilledMenu()->actions();
    QCOMPARE(entries.size(), window->PageCount());
    QCOMPARE(entries.at(5)->text(), window->Pages()->tabText(5));
    entries.last()->trigger();
    QCOMPARE(window->Pages()->currentIndex(), window->PageCount() - 1);
}

QTEST_MAIN(ProgrammingWindowTest)
#include "ProgrammingWindowTest.moc"
