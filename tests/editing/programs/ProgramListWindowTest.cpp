// "Programy" driven offscreen with scripted answers: the commands and their limits, row drags,
// the name and schedule cells, the day copy, what OK, "Zastosuj" and "Anuluj" do to the project,
// and the window on the largest project.
#include "editing/programs/ProgramListWindow.h"
#include "editing/EditingFixture.h"
#include "editing/programs/NewProgramDialog.h"
#include "editing/usercode/CodeEditorFrame.h"
#include "files/ProjectJson.h"
#include "model/AnsiText.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "support/MaximalProject.h"
#include "support/ScriptedQuestions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// The exact question "Anuluj" asks when the window holds unsaved edits. cancelling compares the
// logged questions with it.
const QString CancelQuestion =
    QStringLiteral("Okno zawiera niezapisane zmiany. Czy chcesz je anulować?");

// Answers the window's own dialogs from a script and counts what was asked.
struct TDialogScript
{
    // Answers to the new-program kind dialog, used front to back. nullopt stands for a cancelled
    // dialog.
    QList<std::optional<int>> types;
    // Answers to the question about removing the schedule rows that use a program.
    QList<bool> removals;
    // Both counters go up on every question, including those asked after the script has run out.
    int askedType = 0;
    int askedRemoval = 0;
};

// Takes the place of the window's own dialogs, answering from a TDialogScript. It holds the script
// by reference, so the slot can read the counters after the clicks.
class TScriptedDialogs final : public TProgramListQuestions
{
public:
    explicit TScriptedDialogs(TDialogScript &script) : fScript(script) {}
    // An empty script answers nullopt, the same as a cancelled dialog.
    std::optional<int> NewProgramType(QWidget *) override
    {
        ++fScript.askedType;
        return fScript.types.isEmpty() ? std::nullopt : fScript.types.takeFirst();
    }
    // An empty script answers false, so the program and its schedule rows are kept.
    bool RemoveScheduleRows(QWidget *) override
    {
        ++fScript.askedRemoval;
        return !fScript.removals.isEmpty() && fScript.removals.takeFirst();
    }

private:
    // The script must outlive this object. fDialogs is a member of the test object, so it does.
    TDialogScript &fScript;
};

// The cell's DisplayRole text.
QString Cell(QTableView *view, int row, int column)
{
    return view->model()->index(row, column).data().toString();
}

// Pending deferred deletes are flushed first, so an editor closed by an earlier edit is gone
// before the new one is looked up. If the view has no index widget, the editor is taken to be the
// focused widget.
QWidget *OpenEditor(QTableView *view, int row, int column)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QModelIndex index = view->model()->index(row, column);
    view->setCurrentIndex(index);
    view->edit(index);
    return view->indexWidget(index) ? view->indexWidget(index) : QApplication::focusWidget();
}

// Types into a text cell as a user would; Return ends the edit.
void Type(QTableView *view, int row, int column, const QString &text)
{
    // The cell's editor must be a line edit, or the slot fails here.
    auto *editor = qobject_cast<QLineEdit *>(OpenEditor(view, row, column));
    QVERIFY(editor);
    // Clearing the old text first makes the typed text replace it rather than join it.
    editor->selectAll();
    editor->del();
    QTest::keyClicks(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    // Lets the commit triggered by Return, and whatever follows it, run before the caller reads
    // any cell.
    QCoreApplication::processEvents();
}

// A visible line edit in the viewport means an edit is still open, such as a refused entry kept in
// its cell. Returns nullptr when no edit is open.
QLineEdit *OpenLineEditor(QTableView *view)
{
    for (QLineEdit *editor : view->viewport()->findChildren<QLineEdit *>()) {
        if (editor->isVisible())
            return editor;
    }
    return nullptr;
}

// setCurrentIndex alone does not emit activated, since that signal comes only from user
// interaction, so it is emitted here by hand.
void Choose(QTableView *view, int row, int column, int item)
{
    auto *box = qobject_cast<QComboBox *>(OpenEditor(view, row, column));
    QVERIFY(box);
    box->setCurrentIndex(item);
    Q_EMIT box->activated(item);
    QCoreApplication::processEvents();
}

// The name column, top to bottom.
QStringList Names(const TfProgramy &window)
{
    QStringList names;
    QTableView *grid = window.ProgramsGrid();
    for (int r = 0; r < grid->model()->rowCount(); ++r)
        names << Cell(grid, r, TfProgramy::NazwaColumn);
    return names;
}

// Makes the row current through its Nr cell. Clone and Remove act on the current row.
void Select(TfProgramy &window, int row)
{
    window.ProgramsGrid()->setCurrentIndex(
        window.ProgramsGrid()->model()->index(row, TfProgramy::NrColumn));
}

// Two schedule rows: 00:00 Poranny, 06:00 Dzienny on every day.
void FixtureSchedule()
{
    // The same two rows as in the table-model slots: 06:00 is 0.25 of a day. Clearing the change
    // flag lets each slot see whether the window set it.
    rc.IloscTerminow = 2;
    for (int d = 1; d <= MaxDni; ++d) {
        Terminy[d][1] = {0, 2};
        Terminy[d][2] = {0.25, 3};
    }
    SetZmiana(false);
}

} // namespace

// Drives the real window, with message questions logged through fLog and the program dialogs
// answered by fDialogs.
class TProgramListWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Each slot starts from a fresh fixture and schedule, an empty log and an empty dialog script.
    void init()
    {
        BuildEditingFixture();
        FixtureSchedule();
        fLog = {};
        fDialogs = {};
        fQuestions = std::make_unique<TQuestionsScope>(fLog);
        // SetProgramListQuestions returns the implementation it replaces. That implementation is
        // kept in fPreviousDialogs and put back in cleanup.
        fPreviousDialogs = SetProgramListQuestions(std::make_unique<TScriptedDialogs>(fDialogs));
    }
    void cleanup()
    {
        fQuestions.reset();
        SetProgramListQuestions(std::move(fPreviousDialogs));
    }

    void opensOnTheTables();
    void dialogsTexts();
    void realDialogsAnswer();
    void addAndClone();
    void removeBothWays();
    void dragRules_data();
    void dragRules();
    void marksMoveOnClick();
    void nameCell_data();
    void nameCell();
    void scheduleEdits();
    void dayHeaderDragCopiesDay();
    void limits_data();
    void limits();
    void cancelling_data();
    void cancelling();
    void okStoresAndRefusedOkStays();
    void badInputOpensAndKeepsData();
    void maximalProjectShowsEverything();

private:
    // The window is shown because several checks need it visible: isVisible, open editors and the
    // focused widget.
    std::unique_ptr<TfProgramy> Open()
    {
        auto window = std::make_unique<TfProgramy>(GetCurrentProject());
        window->show();
        return window;
    }

    TScript fLog;
    TDialogScript fDialogs;
    std::unique_ptr<TQuestionsScope> fQuestions;
    std::unique_ptr<TProgramListQuestions> fPreviousDialogs;
};

// Unlike the table-model slots, nothing here changes the fixture's programs. Poranny's
// coordination is therefore the first list entry, "Brak".
void TProgramListWindowTest::opensOnTheTables()
{
    auto window = Open();
    QCOMPARE(window->windowTitle(), QStringLiteral("Programy"));
    QTableView *grid = window->ProgramsGrid();
    const QStringList headers = {"Nr",     "ID",          "Nazwa",    "Typ", "Cykl",
                                 "Offset", "Koordynacja", "Awaryjny", "SOTU"};
    for (int c = 0; c < headers.size(); ++c)
        QCOMPARE(grid->model()->headerData(c, Qt::Horizontal).toString(), headers[c]);
    QCOMPARE(grid->model()->rowCount(), 5);
    QCOMPARE(Cell(grid, 3, TfProgramy::NrColumn), QStringLiteral("PR3"));
    QCOMPARE(Cell(grid, 3, TfProgramy::NazwaColumn), QStringLiteral("Dzienny"));
    QCOMPARE(Cell(grid, 3, TfProgramy::TypColumn), QStringLiteral("Fazowo-grupowy"));
    QCOMPARE(Cell(grid, 1, TfProgramy::TypColumn), QStringLiteral("PrWE"));
    QCOMPARE(Cell(grid, 2, TfProgramy::KoordynacjaColumn), QStringLiteral("Brak"));
    // The fixture's failure program is PZM (0); there is no SOTU program.
    QCOMPARE(grid->model()->index(0, TfProgramy::AwaryjnyColumn).data(Qt::CheckStateRole).toInt(),
             int(Qt::Checked));
    QCOMPARE(grid->model()->index(2, TfProgramy::SOTUColumn).data(Qt::CheckStateRole).toInt(),
             int(Qt::Unchecked));
    QTableView *schedule = window->ScheduleGrid();
    QCOMPARE(schedule->model()->columnCount(), 14);
    QCOMPARE(schedule->model()->rowCount(), 2);
    QCOMPARE(Cell(schedule, 1, 2), QStringLiteral("06:00"));
    QCOMPARE(Cell(schedule, 1, 3), QStringLiteral("PR3"));
    QCOMPARE(window->SchedulePages()->tabText(1), QStringLiteral("Funkcja przełączająca"));
    // No help button: it would have nothing to show.
    for (QPushButton *b : window->findChildren<QPushButton *>())
        QVERIFY(b->text() != QLatin1String("Pomoc"));
    // Each command button needs a tool tip. A failure names the button by its text.
    for (QPushButton *b : {window->AddButton(), window->RemoveButton(), window->CloneButton(),
                           window->AddScheduleButton(), window->RemoveScheduleButton()})
        QVERIFY2(!b->toolTip().isEmpty(), qPrintable(b->text()));
    // The flashing-yellow and entry programs are neither cloned nor removed.
    for (int r : {0, 1}) {
        Select(*window, r);
        QVERIFY(!window->CloneButton()->isEnabled());
        QVERIFY(!window->RemoveButton()->isEnabled());
    }
    // An ordinary program such as Trendy in row 4 can be both cloned and removed.
    Select(*window, 4);
    QVERIFY(window->CloneButton()->isEnabled());
    QVERIFY(window->RemoveButton()->isEnabled());
}

void TProgramListWindowTest::dialogsTexts()
{
    // The kind box has three items, and ProgramType follows its index, starting at 0.
    TNowyProg add;
    QCOMPARE(add.windowTitle(), QStringLiteral("Nowy program"));
    QCOMPARE(add.TypeBox()->count(), 3);
    QCOMPARE(add.TypeBox()->itemText(1), QStringLiteral("Fazowo-grupowy"));
    QCOMPARE(add.ProgramType(), 0);
    add.TypeBox()->setCurrentIndex(2);
    QCOMPARE(add.ProgramType(), 2);

    // The remove button accepts the confirmation and the cancel button rejects it. Each click sets
    // the result checked right after it.
    TRemoveProgramConfirmForm remove;
    QCOMPARE(remove.windowTitle(), QStringLiteral("Usuwanie programu"));
    QCOMPARE(remove.CancelButton()->text(), QStringLiteral("Anuluj usuwanie programu"));
    QCOMPARE(remove.RemoveButton()->text(),
             QStringLiteral("Usuń wpisy z harmonogramu zawierające program"));
    remove.show();
    remove.RemoveButton()->click();
    QCOMPARE(remove.result(), int(QDialog::Accepted));
    remove.show();
    remove.CancelButton()->click();
    QCOMPARE(remove.result(), int(QDialog::Rejected));
}

// Without the script the window asks through its own modal dialogs.
void TProgramListWindowTest::realDialogsAnswer()
{
    // Passing nullptr puts back the window's real modal dialogs.
    SetProgramListQuestions(nullptr);
    auto window = Open();
    // The click blocks inside the modal dialog's event loop. The answer is therefore queued on a
    // zero timer before the click, and it fires while that loop runs.
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TNowyProg *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->TypeBox()->setCurrentIndex(2);
        dialog->accept();
    });
    window->AddButton()->click();
    // Kind 2 shows as "TRENDS" on the new row 5.
    QCOMPARE(Cell(window->ProgramsGrid(), 5, TfProgramy::TypColumn), QStringLiteral("TRENDS"));
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TRemoveProgramConfirmForm *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->RemoveButton()->click();
    });
    Select(*window, 2);
    window->RemoveButton()->click();
    // Answering with the remove button drops Poranny together with the schedule row that ran it.
    QCOMPARE(Names(*window), (QStringList{"PZM", "PWE", "Dzienny", "Trendy", "Trendy1"}));
    QCOMPARE(window->ScheduleGrid()->model()->rowCount(), 1);
}

// The script answers nullopt first, which cancels the first Add, and kind 1 second.
void TProgramListWindowTest::addAndClone()
{
    auto window = Open();
    fDialogs.types = {std::nullopt, 1};
    // The cancelled Add adds no row and leaves no change mark in the title.
    window->AddButton()->click(); // cancelled
    QCOMPARE(window->ProgramsGrid()->model()->rowCount(), 5);
    QVERIFY(!window->windowTitle().endsWith(QLatin1Char('*')));
    window->AddButton()->click();
    // Both clicks asked for the kind, including the cancelled one.
    QCOMPARE(fDialogs.askedType, 2);
    QTableView *grid = window->ProgramsGrid();
    QCOMPARE(grid->model()->rowCount(), 6);
    QCOMPARE(Cell(grid, 5, TfProgramy::NrColumn), QStringLiteral("PR5"));
    QCOMPARE(Cell(grid, 5, TfProgramy::NazwaColumn), QStringLiteral("Trendy1"));
    QCOMPARE(Cell(grid, 5, TfProgramy::TypColumn), QStringLiteral("Fazowo-grupowy"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Programy *"));
    // The schedule offers the new program at once.
    auto *box = qobject_cast<QComboBox *>(OpenEditor(window->ScheduleGrid(), 0, 1));
    QVERIFY(box);
    QCOMPARE(box->count(), 6);
    QCOMPARE(box->itemText(5), QStringLiteral("PR5"));

    Select(*window, 3);
    // The clone of Dzienny (row 3) is appended as row 6, keeping its kind.
    window->CloneButton()->click();
    QCOMPARE(Cell(grid, 6, TfProgramy::NazwaColumn), QStringLiteral("Kopia_Dzienny"));
    // Its name is longer than a typed one may be, and an edit left unchanged keeps it whole.
    auto *name = qobject_cast<QLineEdit *>(OpenEditor(grid, 6, TfProgramy::NazwaColumn));
    QVERIFY(name);
    QCOMPARE(name->text(), QStringLiteral("Kopia_Dzienny"));
    QTest::keyClick(name, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(Cell(grid, 6, TfProgramy::NazwaColumn), QStringLiteral("Kopia_Dzienny"));
    QCOMPARE(Cell(grid, 6, TfProgramy::TypColumn), QStringLiteral("Fazowo-grupowy"));
    QVERIFY(fLog.errors.isEmpty());
    // The edits live only in the window's copy until OK or "Zastosuj".
    QCOMPARE(Programy.Ilosc(), 5); // nothing stored yet
}

void TProgramListWindowTest::removeBothWays()
{
    auto window = Open();
    const QStringList before = Names(*window);
    // Poranny runs in the schedule: the question is asked and "Anuluj usuwanie" keeps it.
    fDialogs.removals = {false, true};
    Select(*window, 2);
    window->RemoveButton()->click();
    QCOMPARE(fDialogs.askedRemoval, 1);
    QCOMPARE(Names(*window), before);
    QVERIFY(!window->windowTitle().endsWith(QLatin1Char('*')));
    // The second click on the same row asks again and, answered true, removes Poranny.
    window->RemoveButton()->click();
    QCOMPARE(Names(*window), (QStringList{"PZM", "PWE", "Dzienny", "Trendy"}));
    // Its row, the first, went; Dzienny's row starts the day now and is PR2.
    QTableView *schedule = window->ScheduleGrid();
    QCOMPARE(schedule->model()->rowCount(), 1);
    QCOMPARE(Cell(schedule, 0, 0), QStringLiteral("00:00"));
    QCOMPARE(Cell(schedule, 0, 1), QStringLiteral("PR2"));
    // Trendy is not in the schedule: removed without a question.
    Select(*window, 3);
    window->RemoveButton()->click();
    // The count stays at 2: removing Trendy asked no question.
    QCOMPARE(fDialogs.askedRemoval, 2);
    QCOMPARE(Names(*window), (QStringList{"PZM", "PWE", "Dzienny"}));
    // Every program after a removed one moves up a position, so Dzienny is now labelled PR2.
    QCOMPARE(Cell(window->ProgramsGrid(), 2, TfProgramy::NrColumn), QStringLiteral("PR2"));
}

// Row 0 is fixed in place: dragging it, or dropping onto position 0, leaves the order unchanged.
// Every other row can move, including above row 1, as "up" shows.
void TProgramListWindowTest::dragRules_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QStringList>("names");
    const QStringList unchanged = {"PZM", "PWE", "Poranny", "Dzienny", "Trendy"};
    QTest::newRow("first row stays") << 0 << 3 << unchanged;
    QTest::newRow("nothing above the first") << 3 << 0 << unchanged;
    QTest::newRow("down") << 2 << 4 << QStringList{"PZM", "PWE", "Dzienny", "Trendy", "Poranny"};
    QTest::newRow("up") << 4 << 1 << QStringList{"PZM", "Trendy", "PWE", "Poranny", "Dzienny"};
}

void TProgramListWindowTest::dragRules()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QStringList, names);
    // Putting the SOTU mark on Trendy checks that the mark follows its program when the program
    // moves.
    rc.NumerProgSOTU = 4; // Trendy
    auto window = Open();
    QHeaderView *rows = window->ProgramsGrid()->verticalHeader();
    // Moving the vertical header section is how a row drag is simulated.
    rows->moveSection(from, to);
    QCOMPARE(Names(*window), names);
    // The header order stays; the labels number the new order.
    QCOMPARE(rows->logicalIndex(to), to);
    QTableView *grid = window->ProgramsGrid();
    for (int r = 0; r < names.size(); ++r) {
        QCOMPARE(Cell(grid, r, TfProgramy::NrColumn), QStringLiteral("PR%1").arg(r));
        const bool sotu = names[r] == QLatin1String("Trendy");
        QCOMPARE(grid->model()->index(r, TfProgramy::SOTUColumn).data(Qt::CheckStateRole).toInt(),
                 int(sotu ? Qt::Checked : Qt::Unchecked));
    }
    // The change mark appears only when the order actually changed.
    QCOMPARE(window->windowTitle().endsWith(QLatin1Char('*')),
             names != QStringList({"PZM", "PWE", "Poranny", "Dzienny", "Trendy"}));
    // The schedule keeps its indexes.
    QCOMPARE(Cell(window->ScheduleGrid(), 0, 1), QStringLiteral("PR2"));
}

void TProgramListWindowTest::marksMoveOnClick()
{
    auto window = Open();
    QAbstractItemModel *m = window->ProgramsGrid()->model();
    // The entry program takes no mark; flashing yellow takes no SOTU mark.
    QVERIFY(!(m->flags(m->index(1, TfProgramy::AwaryjnyColumn)) & Qt::ItemIsUserCheckable));
    QVERIFY(!(m->flags(m->index(0, TfProgramy::SOTUColumn)) & Qt::ItemIsUserCheckable));
    QVERIFY(!(m->flags(m->index(1, TfProgramy::SOTUColumn)) & Qt::ItemIsUserCheckable));
    QVERIFY(m->flags(m->index(3, TfProgramy::AwaryjnyColumn)) & Qt::ItemIsUserCheckable);
    // Checking row 3 takes the failure mark away from row 0.
    QVERIFY(m->setData(m->index(3, TfProgramy::AwaryjnyColumn), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(m->index(0, TfProgramy::AwaryjnyColumn).data(Qt::CheckStateRole).toInt(),
             int(Qt::Unchecked));
    // Unchecking the marked row does not clear the mark.
    QVERIFY(
        !m->setData(m->index(3, TfProgramy::AwaryjnyColumn), Qt::Unchecked, Qt::CheckStateRole));
    QCOMPARE(m->index(3, TfProgramy::AwaryjnyColumn).data(Qt::CheckStateRole).toInt(),
             int(Qt::Checked));
    QVERIFY(m->setData(m->index(2, TfProgramy::SOTUColumn), Qt::Checked, Qt::CheckStateRole));
    QCOMPARE(window->windowTitle(), QStringLiteral("Programy *"));
    // OK stores the marks as program positions: failure on 3 (Dzienny) and SOTU on 2 (Poranny).
    window->OkButton()->click();
    QCOMPARE(rc.NumerProgAw, 3);
    QCOMPARE(rc.NumerProgSOTU, 2);
}

// "stored" is the name cell after Return. An empty "hint" means the text was accepted. A refused
// text leaves "Poranny" in place.
void TProgramListWindowTest::nameCell_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("hint");
    QTest::newRow("valid") << "Faza_2"
                           << "Faza_2" << QString();
    QTest::newRow("digit first") << "2faza"
                                 << "Poranny"
                                 << "Podana nazwa jest niepoprawna.";
    QTest::newRow("space") << "Faza 2"
                           << "Poranny"
                           << "Podana nazwa jest niepoprawna.";
    QTest::newRow("reserved") << "int"
                              << "Poranny"
                              << "Podana nazwa jest niepoprawna.";
    QTest::newRow("program ignoring case") << "dzienny"
                                           << "Poranny"
                                           << "Wpisana nazwa już istnieje (dzienny).";
    QTest::newRow("group") << "G2"
                           << "Poranny"
                           << "Wpisana nazwa już istnieje (G2).";
    // Only the first ten of the twelve typed characters are kept.
    QTest::newRow("ten characters at most") << "Abcdefghijkl"
                                            << "Abcdefghij" << QString();
}

// Every case types into Poranny's name cell, row 2.
void TProgramListWindowTest::nameCell()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(QString, hint);
    auto window = Open();
    QTableView *grid = window->ProgramsGrid();
    Type(grid, 2, TfProgramy::NazwaColumn, typed);
    QCOMPARE(Cell(grid, 2, TfProgramy::NazwaColumn), stored);
    QLineEdit *open = OpenLineEditor(grid);
    if (hint.isEmpty()) {
        QVERIFY(!open);
        QCOMPARE(window->windowTitle(), QStringLiteral("Programy *"));
    } else {
        // The refused entry stays in the cell with the reason.
        QVERIFY(open);
        QCOMPARE(open->toolTip(), hint);
        QVERIFY(!window->windowTitle().endsWith(QLatin1Char('*')));
        // OK with the refused entry open stores nothing and keeps the window.
        window->OkButton()->click();
        // The refusal is reported once, as the same text as the hint.
        QCOMPARE(fLog.errors, QStringList{hint});
        QVERIFY(window->isVisible());
        // Nothing was stored, so the project's change flag stays clear.
        QVERIFY(!GetZmiana());
    }
}

// Schedule columns come in pairs per day: 0 and 1 are Monday, 2 and 3 Tuesday, 4 and 5 Wednesday,
// and so on up to 12 and 13 for Sunday.
void TProgramListWindowTest::scheduleEdits()
{
    auto window = Open();
    QTableView *schedule = window->ScheduleGrid();
    QAbstractItemModel *m = schedule->model();
    // The first row's times are the start of the day.
    QVERIFY(!(m->flags(m->index(0, 0)) & Qt::ItemIsEditable));
    QVERIFY(m->flags(m->index(0, 1)) & Qt::ItemIsEditable);
    QVERIFY(m->flags(m->index(1, 4)) & Qt::ItemIsEditable);
    // Typed without a colon, "0715" still shows as "07:15".
    Type(schedule, 1, 4, QStringLiteral("0715"));
    QCOMPARE(Cell(schedule, 1, 4), QStringLiteral("07:15"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Programy *"));
    // An invalid time is refused and emptied; the row keeps its time.
    Type(schedule, 1, 6, QStringLiteral("2561"));
    QLineEdit *open = OpenLineEditor(schedule);
    QVERIFY(open);
    // The refused text is emptied down to the bare ":" separator.
    QCOMPARE(open->text(), QStringLiteral(":"));
    QCOMPARE(Cell(schedule, 1, 6), QStringLiteral("06:00"));
    QTest::keyClick(open, Qt::Key_Escape);
    // Sunday's program in the last row carries to Monday's first row.
    Choose(schedule, 1, 13, 4);
    QCOMPARE(Cell(schedule, 1, 13), QStringLiteral("PR4"));
    QCOMPARE(Cell(schedule, 0, 1), QStringLiteral("PR4"));
    // A row added runs PR0 from 00:00; removing the first row restarts the day at midnight.
    window->AddScheduleButton()->click();
    QCOMPARE(m->rowCount(), 3);
    QCOMPARE(Cell(schedule, 2, 0), QStringLiteral("00:00"));
    QCOMPARE(Cell(schedule, 2, 1), QStringLiteral("PR0"));
    // Any cell in row 0 makes that row current for removal.
    schedule->setCurrentIndex(m->index(0, 3));
    window->RemoveScheduleButton()->click();
    QCOMPARE(m->rowCount(), 2);
    // The old second row (Dzienny) is now first, so its Wednesday time becomes 00:00.
    QCOMPARE(Cell(schedule, 0, 4), QStringLiteral("00:00"));
    QCOMPARE(Cell(schedule, 0, 5), QStringLiteral("PR3"));
    // The switching function counts as a change and is stored.
    window->SchedulePages()->setCurrentIndex(1);
    window->FunctionEditor()->SetText(QStringLiteral("return 2;"));
    // "Zastosuj" stores without closing the window.
    QTest::mouseClick(window->ApplyButton(), Qt::LeftButton);
    QVERIFY(fLog.errors.isEmpty());
    QCOMPARE(FSetProgram, QByteArray("return 2;"));
    QCOMPARE(rc.IloscTerminow, 2);
    // Terminy counts from 1, so [7][1] is Sunday's first row: the old second row, which took PR4.
    QCOMPARE(Terminy[7][1].progr, 4);
    // [3][1] is Wednesday's first row, restarted at midnight.
    QCOMPARE(Terminy[3][1].czas, 0.0);
    QCOMPARE(window->windowTitle(), QStringLiteral("Programy"));
    QVERIFY(GetZmiana());
}

// The horizontal header has two rows, day names above and "GG:MM"/"Program" below. Only a drag
// across the day names copies a day.
void TProgramListWindowTest::dayHeaderDragCopiesDay()
{
    auto window = Open();
    QTableView *schedule = window->ScheduleGrid();
    Type(schedule, 1, 2, QStringLiteral("0930")); // Tuesday
    QHeaderView *header = schedule->horizontalHeader();
    // A quarter of the height falls in the upper row; three quarters, used further down, falls in
    // the lower one.
    const int y = header->height() / 4; // the day names' row
    // Section 3 is Tuesday's program column and section 8 is Friday's time column. The 4-pixel
    // offset keeps each point inside its section rather than on its edge.
    const QPoint tuesday(header->sectionViewportPosition(3) + 4, y);
    const QPoint friday(header->sectionViewportPosition(8) + 4, y);
    QTest::mousePress(header->viewport(), Qt::LeftButton, {}, tuesday);
    QTest::mouseMove(header->viewport(), friday);
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {}, friday);
    // Friday (columns 8 and 9) now holds Tuesday's 09:30 and PR3.
    QCOMPARE(Cell(schedule, 1, 8), QStringLiteral("09:30"));
    QCOMPARE(Cell(schedule, 1, 9), QStringLiteral("PR3"));
    // A drag in the lower header row copies nothing.
    const int low = header->height() * 3 / 4;
    QTest::mousePress(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 4, low));
    QTest::mouseRelease(header->viewport(), Qt::LeftButton, {},
                        QPoint(header->sectionViewportPosition(12) + 4, low));
    // Column 12, Sunday's time, keeps 06:00.
    QCOMPARE(Cell(schedule, 1, 12), QStringLiteral("06:00"));
}

// "command" indexes the buttons array in the limits slot.
void TProgramListWindowTest::limits_data()
{
    QTest::addColumn<int>("command"); // 0 add, 1 clone, 2 schedule row
    QTest::addColumn<QString>("message");
    QTest::newRow("add") << 0 << "Maksymalna ilość programów to 20";
    QTest::newRow("clone") << 1 << "Maksymalna ilość programów to 20";
    QTest::newRow("schedule row") << 2 << "Maksymalna ilość wpisów w harmonogramie to 20";
}

// Fifteen added programs bring the fixture's five to 20, and rows 3 to 20 fill the schedule to 20
// entries. Both lists start at their limit.
void TProgramListWindowTest::limits()
{
    QFETCH(int, command);
    QFETCH(QString, message);
    for (int i = 0; i < 15; ++i) {
        auto p = std::make_shared<TProgramGrupowy>();
        p->Nazwa = "Dod" + QByteArray::number(i);
        Programy.Add(p);
    }
    rc.IloscProg = 20;
    rc.IloscTerminow = 20;
    for (int r = 3; r <= 20; ++r) {
        for (int d = 1; d <= MaxDni; ++d)
            Terminy[d][r] = {0.5, 2};
    }
    // A kind is scripted even though it must never be asked for.
    fDialogs.types = {0};
    auto window = Open();
    // Row 3 is an ordinary program, so Clone is enabled.
    Select(*window, 3);
    QPushButton *buttons[] = {window->AddButton(), window->CloneButton(),
                              window->AddScheduleButton()};
    buttons[command]->click();
    QCOMPARE(fLog.errors, QStringList{message});
    QCOMPARE(fDialogs.askedType, 0); // the limit is told before the kind is asked
    QCOMPARE(window->ProgramsGrid()->model()->rowCount(), 20);
    QCOMPARE(window->ScheduleGrid()->model()->rowCount(), 20);
    QVERIFY(!window->windowTitle().endsWith(QLatin1Char('*')));
}

// "edit" picks the change made in cancelling: 0 name, 1 removed program, 2 schedule row, 3
// function, 4 cycle. "applyFirst" applies a rename before it.
void TProgramListWindowTest::cancelling_data()
{
    QTest::addColumn<int>("edit"); // -1 none
    QTest::addColumn<bool>("applyFirst");
    QTest::newRow("untouched") << -1 << false;
    QTest::newRow("name") << 0 << false;
    QTest::newRow("removed program") << 1 << false;
    QTest::newRow("schedule row") << 2 << false;
    QTest::newRow("function") << 3 << false;
    QTest::newRow("cycle") << 4 << false;
    QTest::newRow("after apply") << 0 << true;
}

// "before" is taken after any apply. Cancelling must return to the applied state, not to the state
// the window opened with.
void TProgramListWindowTest::cancelling()
{
    QFETCH(int, edit);
    QFETCH(bool, applyFirst);
    auto window = Open();
    if (applyFirst) {
        Type(window->ProgramsGrid(), 4, TfProgramy::NazwaColumn, QStringLiteral("Wieczor"));
        window->ApplyButton()->click();
        QVERIFY(GetZmiana());
        SetZmiana(false);
    }
    const QByteArray before = SerializeProject(GetCurrentProject());
    // Dzienny (row 3) runs in the schedule, so removing it asks the question, which is answered
    // true.
    fDialogs.removals = {true};
    switch (edit) {
    case 0:
        Type(window->ProgramsGrid(), 2, TfProgramy::NazwaColumn, QStringLiteral("Inny"));
        break;
    case 1:
        Select(*window, 3);
        window->RemoveButton()->click();
        break;
    case 2:
        window->AddScheduleButton()->click();
        break;
    case 3:
        window->FunctionEditor()->SetText(QStringLiteral("return 1;"));
        break;
    case 4: {
        auto *spin =
            qobject_cast<QSpinBox *>(OpenEditor(window->ProgramsGrid(), 2, TfProgramy::CyklColumn));
        QVERIFY(spin);
        spin->setValue(120);
        // Making another row current closes the spin box and commits its 120.
        window->ProgramsGrid()->setCurrentIndex(
            window->ProgramsGrid()->model()->index(3, TfProgramy::NrColumn));
        QCOMPARE(Cell(window->ProgramsGrid(), 2, TfProgramy::CyklColumn), QStringLiteral("120"));
        break;
    }
    default:
        break;
    }
    if (edit >= 0) {
        // "Nie" keeps the window open with the edits.
        fLog.answers = {TAnswer::No, TAnswer::Yes};
        window->CancelButton()->click();
        QCOMPARE(fLog.asked, QStringList{CancelQuestion});
        QVERIFY(window->isVisible());
    }
    window->CancelButton()->click();
    // An untouched window closes without asking.
    QCOMPARE(fLog.asked.size(), edit >= 0 ? 2 : 0);
    QVERIFY(!window->isVisible());
    QCOMPARE(SerializeProject(GetCurrentProject()), before);
    QVERIFY(!GetZmiana());
    // WasStored reports true once "Zastosuj" has stored, even if the window is later cancelled.
    QCOMPARE(window->WasStored(), applyFirst);
}

void TProgramListWindowTest::okStoresAndRefusedOkStays()
{
    auto window = Open();
    int stored = 0;
    // The callback counts successful stores, and it must run once per store.
    window->SetOnStored([&stored] { ++stored; });
    Type(window->ProgramsGrid(), 2, TfProgramy::NazwaColumn, QStringLiteral("Ranny"));
    // Column 2 is Tuesday's time. "0030" sets the second row to 00:30.
    Type(window->ScheduleGrid(), 1, 2, QStringLiteral("0030"));
    QTest::mouseClick(window->OkButton(), Qt::LeftButton);
    QVERIFY(fLog.errors.isEmpty());
    QVERIFY(!window->isVisible());
    QVERIFY(GetZmiana());
    QCOMPARE(stored, 1);
    QCOMPARE(Programy.GetProg(2)->Nazwa, QByteArray("Ranny"));
    // czas is a fraction of a day, so multiplying by 1440 gives minutes: 00:30 is 30.
    QCOMPARE(qRound(Terminy[2][2].czas * 1440), 30);

    SetZmiana(false);
    // A new window on the stored project, with the change flag cleared again.
    window = Open();
    window->SetOnStored([&stored] { ++stored; });
    // A third row at 18:00, but on Tuesday at 00:10, before the second row's 00:30.
    window->AddScheduleButton()->click();
    for (int d = 0; d < MaxDni; ++d)
        window->Data().SetScheduleTime(2, d, 0.75);
    Type(window->ScheduleGrid(), 2, 2, QStringLiteral("0010"));
    QTest::mouseClick(window->OkButton(), Qt::LeftButton);
    QVERIFY(window->isVisible());
    QCOMPARE(fLog.errors,
             QStringList{QStringLiteral("Nie można zapisać zmian z powodu następujących błędów:\n"
                                        "Niechronologiczne ułożenie zmian programu (dzień: 2)")});
    QVERIFY(!GetZmiana());
    // The refused OK leaves the store count at 1.
    QCOMPARE(stored, 1);
}

void TProgramListWindowTest::badInputOpensAndKeepsData()
{
    // Twenty-five added programs make 30, over the limit of 20. Cycle 255, coordination 4 and
    // program 40 are all outside what the cells accept when edited.
    for (int i = 0; i < 25; ++i) {
        auto p = std::make_shared<TProgramGrupowy>();
        p->Nazwa = "Dod" + QByteArray::number(i);
        Programy.Add(p);
    }
    rc.IloscProg = 30;
    Programy.GetProg(2)->Cykl = 255;
    Programy.GetProg(3)->Koordynacja = 4;
    Terminy[3][2].progr = 40;
    auto window = Open();
    QTableView *grid = window->ProgramsGrid();
    // The window still opens and shows every value as loaded.
    QCOMPARE(grid->model()->rowCount(), 30);
    QCOMPARE(Cell(grid, 2, TfProgramy::CyklColumn), QStringLiteral("255"));
    QCOMPARE(Cell(grid, 3, TfProgramy::KoordynacjaColumn), QStringLiteral("4"));
    // Column 5 is Wednesday's program, and it shows the missing program as its label.
    QCOMPARE(Cell(window->ScheduleGrid(), 1, 5), QStringLiteral("PR40"));
    // Opening the cycle's editor and leaving it unchanged keeps 255.
    QVERIFY(qobject_cast<QSpinBox *>(OpenEditor(grid, 2, TfProgramy::CyklColumn)));
    grid->setCurrentIndex(grid->model()->index(4, TfProgramy::NrColumn));
    QCOMPARE(Cell(grid, 2, TfProgramy::CyklColumn), QStringLiteral("255"));
    QTest::mouseClick(window->ApplyButton(), Qt::LeftButton);
    // "Zastosuj" refuses and lists every problem in one message.
    QCOMPARE(fLog.errors,
             QStringList{QStringLiteral(
                 "Nie można zapisać zmian z powodu następujących błędów:\n"
                 "Harmonogram (dzień: 3, wiersz: 2) wskazuje nieistniejący program PR40\n"
                 "Maksymalna ilość programów to 20")});
    // Reduced to 20 and the entry pointed at an existing program, it stores.
    for (int i = 0; i < 10; ++i) {
        // 29 - i always removes the current last row. These programs are not in the schedule, so
        // no question is asked.
        Select(*window, 29 - i);
        window->RemoveButton()->click();
    }
    // Item 3 points Wednesday's entry at Dzienny.
    Choose(window->ScheduleGrid(), 1, 5, 3);
    fLog.errors.clear();
    QTest::mouseClick(window->ApplyButton(), Qt::LeftButton);
    QVERIFY(fLog.errors.isEmpty());
    QCOMPARE(rc.IloscProg, 20);
    // Values the window never edited are stored as loaded, even though they lie outside the edit
    // ranges.
    QCOMPARE(Programy.GetProg(2)->Cykl, 255);
    QCOMPARE(Programy.GetProg(3)->Koordynacja, 4);
}

void TProgramListWindowTest::maximalProjectShowsEverything()
{
    // The largest project replaces the fixture, and the change flag is cleared before opening.
    BuildMaximalProject();
    SetZmiana(false);
    auto window = Open();
    QCOMPARE(window->ProgramsGrid()->model()->rowCount(), MaximalProject::Programs);
    QCOMPARE(window->ScheduleGrid()->model()->rowCount(), MaximalProject::ScheduleSlots);
    // Every day's name fits over its two columns.
    QHeaderView *header = window->ScheduleGrid()->horizontalHeader();
    for (int day = 0; day < MaxDni; ++day) {
        const int span = header->sectionSize(2 * day) + header->sectionSize(2 * day + 1);
        // The 4 pixels leave a margin around each day name within its two columns.
        QVERIFY2(header->fontMetrics().horizontalAdvance(TfProgramy::DayName(day)) + 4 <= span,
                 qPrintable(TfProgramy::DayName(day)));
    }
    const QImage image = window->grab().toImage();
    QVERIFY(!image.isNull());
    // When this environment variable names a directory, the window's picture is saved there.
    const QString shot = qEnvironmentVariable("VELMORA_SHOT_DIR");
    if (!shot.isEmpty())
        image.save(shot + QStringLiteral("/programy.png"));
    const QByteArray before = SerializeProject(GetCurrentProject());
    QTest::mouseClick(window->OkButton(), Qt::LeftButton);
    QVERIFY2(fLog.errors.isEmpty(), qPrintable(fLog.errors.join(QLatin1Char('\n'))));
    // Storing what was loaded changes nothing but the dirty flag.
    QCOMPARE(SerializeProject(GetCurrentProject()), before);
    // OK sets the change flag even though nothing changed.
    QVERIFY(GetZmiana());
}

// A full application is needed because the window is shown, edited and clicked.
QTEST_MAIN(TProgramListWindowTest)
#include "ProgramListWindowTest.moc"
