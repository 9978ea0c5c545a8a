// The window "Grupy sygnalizacyjne" offscreen: typing into the grids, "OK", "Zastosuj" and
// "Anuluj" with their questions and the dirty flag, moved rows, foreign-group buttons and their
// limit, the page change refused on an error, and the colour bands of the own grid.
#include "editing/groups/GroupsWindow.h"
#include "editing/groups/GroupsGridWidget.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "support/ScriptedQuestions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// The exact text the Cancel button asks, compared with what the scripted questions record.
const QString CancelQuestion = QStringLiteral("Anulować wprowadzone zmiany ?");

// Eight groups on two output modules, detector "D1", controllers "Ster1" and "Ster2"; no
// foreign groups.
void Project8()
{
    // Rebuilt by init before every test, with SetZmiana(false) last so that filling the tables is
    // not a change.
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    rc.IloscGrup = 8;
    for (int i = 1; i <= 8; ++i) {
        TRGrup &g = Grupy[i];
        // Address 1 + (i - 1) / 4 puts groups 1-4 on module 1 and groups 5-8 on module 2; group 6,
        // for example, sits at address 2, channel 1.
        g.Adr = quint8(1 + (i - 1) / 4);
        g.Kanal = quint8((i - 1) % 4);
        g.Nr = quint8(i);
        g.Nazwa = TextToAnsi(QStringLiteral("G%1").arg(i));
        g.R2uszk = g.R2tot = g.Yuszk = g.Ytot = g.Guszk = g.Gtot = 1;
        // This is the value Store writes into DetLamp, so a store without edits finds no
        // difference in it.
        g.DetLamp = 255;
    }
    rc.IloscDet = 1;
    Detektory[1].Nazwa = "D1";
    rc.IloscSter = 2;
    // The third field is what the foreign grid shows as the description of a chosen controller:
    // "Południe" for Ster2.
    Sterowniki[1] = {"Ster1", "10.0.0.1", TextToAnsi(QStringLiteral("Północ"))};
    Sterowniki[2] = {"Ster2", "10.0.0.2", TextToAnsi(QStringLiteral("Południe"))};
    SetZmiana(false);
}

QStringList StoredNames()
{
    // Names of the used slots in slot order, to see where a moved row was stored.
    QStringList names;
    for (int i = 1; i <= rc.IloscGrup; ++i)
        names << AnsiToText(Grupy[i].Nazwa);
    return names;
}

} // namespace

class TGroupsWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Each test gets fresh tables and a fresh log. The scope routes questions and error
        // messages through fLog, whose asked and errors lists the tests read and whose answers
        // they script.
        Project8();
        fLog = {};
        fQuestions = std::make_unique<TQuestionsScope>(fLog);
    }
    // Ends the scope before the next init opens a new one.
    void cleanup() { fQuestions.reset(); }

    void okStoresTypedEntries()
    {
        TfGrupy window;
        QCOMPARE(window.windowTitle(), QStringLiteral("Grupy sygnalizacyjne"));
        Show(window);
        // Grid rows count from 0, so row 0 edits Grupy[1] and row 3 edits Grupy[4].
        Type(window.OwnGrid(), 0, gcNazwa, QStringLiteral("Lewoskret"));
        Type(window.OwnGrid(), 1, gcNrExt, QStringLiteral("12"));
        Choose(window.OwnGrid(), 2, gcTyp, QStringLiteral("Piesza"));
        // The rule cell takes its digits through the mask "9 z 9".
        Type(window.OwnGrid(), 3, gcYregula, QStringLiteral("23"));
        // OK with valid entries stores them, sets the flag and accepts the dialog.
        QTest::mouseClick(window.OkButton(), Qt::LeftButton);
        QVERIFY(fLog.errors.isEmpty());
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QVERIFY(window.Stored());
        QCOMPARE(Grupy[1].Nazwa, QByteArray("Lewoskret"));
        QCOMPARE(int(Grupy[2].NrExt), 12);
        QCOMPARE(int(Grupy[3].Typ), int(tgrP));
        QCOMPARE(int(Grupy[4].Yuszk), 2);
        QCOMPARE(int(Grupy[4].Ytot), 3);
        QVERIFY(GetZmiana());
    }

    void refusedRuleBeepsAndKeepsCell_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // Through the mask, "32" becomes "3 z 2", which is refused, so the cell keeps "1 z 1";
        // "23" becomes "2 z 3" and is kept.
        QTest::newRow("3 z 2") << "32"
                               << "1 z 1";
        QTest::newRow("0 z 2") << "02"
                               << "1 z 1";
        QTest::newRow("2 z 3") << "23"
                               << "2 z 3";
    }
    void refusedRuleBeepsAndKeepsCell()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TfGrupy window;
        Show(window);
        Type(window.OwnGrid(), 0, gcR2regula, typed);
        QCOMPARE(window.OwnGrid()->model()->index(0, gcR2regula).data().toString(), shown);
    }

    void invalidNameShownAsError()
    {
        TfGrupy window;
        Show(window);
        // The refused text does not stay in the cell: BadNameText takes its place, and OK then
        // reports it as an invalid name.
        Type(window.OwnGrid(), 0, gcNazwa, QStringLiteral("1abc"));
        QCOMPARE(window.OwnGrid()->model()->index(0, gcNazwa).data().toString(), BadNameText);
        QTest::mouseClick(window.OkButton(), Qt::LeftButton);
        QCOMPARE(fLog.errors, QStringList{InvalidNameMessage(BadNameText)});
        // The dialog stays open, and neither the name nor the dirty flag reaches the project.
        QVERIFY(window.isVisible());
        QCOMPARE(Grupy[1].Nazwa, QByteArray("G1"));
        QVERIFY(!GetZmiana());
    }

    void applyThenCancel_data()
    {
        QTest::addColumn<QList<TAnswer>>("answers");
        QTest::addColumn<bool>("closed");
        QTest::newRow("Tak closes") << QList<TAnswer>{TAnswer::Yes} << true;
        QTest::newRow("Nie stays") << QList<TAnswer>{TAnswer::No} << false;
    }
    void applyThenCancel()
    {
        QFETCH(QList<TAnswer>, answers);
        QFETCH(bool, closed);
        TfGrupy window;
        Show(window);
        // Row 4 is Grupy[5]. Zastosuj stores it at once and keeps the window open.
        Type(window.OwnGrid(), 4, gcSygnalizatory, QStringLiteral("S5a,S5b"));
        QTest::mouseClick(window.ApplyButton(), Qt::LeftButton);
        QVERIFY(window.isVisible());
        QCOMPARE(Grupy[5].Sygnalizatory, QByteArray("S5a,S5b"));
        QVERIFY(GetZmiana());
        // What is typed after "Zastosuj" is what "Anuluj" drops.
        Type(window.OwnGrid(), 5, gcSygnalizatory, QStringLiteral("S6"));
        fLog.answers = answers;
        // The question comes even after Zastosuj. With Tak the window closes and with Nie it
        // stays, and either way the typed S6 is not stored.
        QTest::mouseClick(window.CancelButton(), Qt::LeftButton);
        QCOMPARE(fLog.asked, QStringList{CancelQuestion});
        QCOMPARE(window.isVisible(), !closed);
        QVERIFY(Grupy[6].Sygnalizatory.isEmpty());
        // Stored() stays true from the earlier Zastosuj even though the dialog was cancelled.
        QVERIFY(window.Stored());
    }

    void cancelAsksEvenWithoutChanges()
    {
        TfGrupy window;
        Show(window);
        // Tak is scripted so that the dialog closes as rejected. The question is asked although
        // nothing was typed, and nothing is stored.
        fLog.answers = {TAnswer::Yes};
        QTest::mouseClick(window.CancelButton(), Qt::LeftButton);
        QCOMPARE(fLog.asked, QStringList{CancelQuestion});
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QVERIFY(!window.Stored());
        QVERIFY(!GetZmiana());
    }

    void movedRowKeepsSlots()
    {
        TfGrupy window;
        Show(window);
        QHeaderView *rows = window.OwnGrid()->verticalHeader();
        // Dragging a header section does not reorder the header. The grid reorders its rows
        // instead, so view row 0 now holds G6 while the position text stays that of slot 1.
        rows->moveSection(5, 0);            // drag row 6 to the top
        QCOMPARE(rows->logicalIndex(0), 0); // the header keeps its order
        QCOMPARE(window.OwnGrid()->model()->index(0, gcNazwa).data().toString(),
                 QStringLiteral("G6"));
        QCOMPARE(window.OwnGrid()->model()->index(0, gcPozNr).data().toString(),
                 QStringLiteral(" 1.1 [ 1]"));
        QTest::mouseClick(window.OkButton(), Qt::LeftButton);
        // G6 is stored in slot 1 and G1 … G5 move down one slot. Slot data stays put, so slot 1
        // keeps channel 0 and slot 6 keeps address 2.
        QCOMPARE(StoredNames(), (QStringList{"G6", "G1", "G2", "G3", "G4", "G5", "G7", "G8"}));
        QCOMPARE(int(Grupy[1].Kanal), 0);
        QCOMPARE(int(Grupy[6].Adr), 2);
        QVERIFY(GetZmiana());
    }

    void foreignGroups()
    {
        TfGrupy window;
        Show(window);
        window.Pages()->setCurrentIndex(1);
        // With no foreign groups the grid shows one row but stays disabled until a group is added.
        QVERIFY(!window.ForeignGrid()->isEnabled());
        QCOMPARE(window.ForeignGrid()->model()->rowCount(), 1);
        QTest::mouseClick(window.AddButton(), Qt::LeftButton);
        QVERIFY(window.ForeignGrid()->isEnabled());
        // Adding puts the cursor on the controller column, the first field to fill.
        QCOMPARE(window.ForeignGrid()->currentIndex().column(),
                 int(TForeignGroupsModel::ColSterownik));
        Choose(window.ForeignGrid(), 0, TForeignGroupsModel::ColSterownik, QStringLiteral("Ster2"));
        QCOMPARE(
            window.ForeignGrid()->model()->index(0, TForeignGroupsModel::ColOpis).data().toString(),
            QStringLiteral("Południe"));
        Type(window.ForeignGrid(), 0, TForeignGroupsModel::ColGrupa, QStringLiteral("5"));
        Type(window.ForeignGrid(), 0, TForeignGroupsModel::ColNazwa, QStringLiteral("Obca5"));
        QTest::mouseClick(window.ApplyButton(), Qt::LeftButton);
        QVERIFY(fLog.errors.isEmpty());
        QCOMPARE(int(rc.IloscGrupObcych), 1);
        QCOMPARE(GrupyObce[1].Nazwa, QByteArray("Obca5"));
        // Ster2 is stored as position 1, counting from 0.
        QCOMPARE(int(GrupyObce[1].sterownik), 1);
        QCOMPARE(int(GrupyObce[1].grupa), 5);

        // Up to the table's 20; the 21st is refused with a message.
        for (int i = 2; i <= 20; ++i)
            QTest::mouseClick(window.AddButton(), Qt::LeftButton);
        QCOMPARE(window.ForeignGrid()->model()->rowCount(), 20);
        QTest::mouseClick(window.AddButton(), Qt::LeftButton);
        // Add and Insert are each refused at 20 rows, giving one error message apiece.
        QTest::mouseClick(window.InsertButton(), Qt::LeftButton);
        QCOMPARE(window.ForeignGrid()->model()->rowCount(), 20);
        QCOMPARE(fLog.errors.size(), 2);

        // Removing down to the last row empties the list and disables the grid.
        for (int i = 1; i <= 20; ++i)
            QTest::mouseClick(window.RemoveButton(), Qt::LeftButton);
        QVERIFY(!window.ForeignGrid()->isEnabled());
        fLog.errors.clear();
        QTest::mouseClick(window.OkButton(), Qt::LeftButton);
        QVERIFY(fLog.errors.isEmpty());
        QCOMPARE(int(rc.IloscGrupObcych), 0);
    }

    void pageChangeRefusedOnError()
    {
        TfGrupy window;
        Show(window);
        Type(window.OwnGrid(), 0, gcNazwa, QStringLiteral("D1"));
        // D1 is a detector name, so leaving the page is refused with one message and the page
        // stays at 0. Once the name is changed to D9, the page change goes through.
        window.Pages()->setCurrentIndex(1);
        QCOMPARE(window.Pages()->currentIndex(), 0);
        QCOMPARE(fLog.errors, QStringList{NameExistsMessage(QStringLiteral("D1"))});
        Type(window.OwnGrid(), 0, gcNazwa, QStringLiteral("D9"));
        window.Pages()->setCurrentIndex(1);
        QCOMPARE(window.Pages()->currentIndex(), 1);
    }

    // A stored foreign group whose controller is gone: its page can still be reached to mend
    // it, and left only once mended.
    void damagedForeignGroupReachable()
    {
        rc.IloscGrupObcych = 1;
        // Controller position 5 does not exist with two controllers, yet page 1 can still be
        // entered and the cell shows nothing.
        GrupyObce[1] = {"Obca1", 4, 5};
        TfGrupy window;
        Show(window);
        window.Pages()->setCurrentIndex(1);
        QCOMPARE(window.Pages()->currentIndex(), 1);
        QVERIFY(fLog.errors.isEmpty());
        QCOMPARE(window.ForeignGrid()
                     ->model()
                     ->index(0, TForeignGroupsModel::ColSterownik)
                     .data()
                     .toString(),
                 QString());
        // Passing through the controller cell without a choice keeps the missing controller.
        auto *combo = qobject_cast<QComboBox *>(
            Edit(window.ForeignGrid(), 0, TForeignGroupsModel::ColSterownik));
        QVERIFY(combo);
        QCOMPARE(combo->currentIndex(), -1);
        // Return on the combo with index -1 commits no controller, so the row stays invalid.
        QTest::keyClick(combo, Qt::Key_Return);
        QApplication::processEvents();
        window.Pages()->setCurrentIndex(0);
        // Leaving the page is refused while the row has no valid controller. Choosing Ster1 mends
        // the row and lets the page change.
        QCOMPARE(window.Pages()->currentIndex(), 1);
        QCOMPARE(fLog.errors, QStringList{ForeignGroupsError});
        Choose(window.ForeignGrid(), 0, TForeignGroupsModel::ColSterownik, QStringLiteral("Ster1"));
        window.Pages()->setCurrentIndex(0);
        QCOMPARE(window.Pages()->currentIndex(), 0);
        QTest::mouseClick(window.OkButton(), Qt::LeftButton);
        // Ster1 is stored as position 0.
        QCOMPARE(int(GrupyObce[1].sterownik), 0);
    }

    void colourBands()
    {
        TfGrupy window;
        // Wide enough that the sampled columns are on screen, so visualRect gives a cell inside
        // the grabbed viewport.
        window.resize(1400, 600);
        Show(window);
        QTableView *grid = window.OwnGrid();
        const QImage image = grid->viewport()->grab().toImage();
        const auto pixel = [&](int row, int column) {
            const QRect rect = grid->visualRect(grid->model()->index(row, column));
            // Sampled two pixels inside the cell's corner to miss the grid line.
            return image.pixelColor(rect.topLeft() + QPoint(2, 2));
        };
        // Shades follow the output module: rows 0-3 (address 1) and rows 4-7 (address 2) use
        // different shades of each colour. Red, for example, is (250,193,193) on rows 0 and 3 but
        // (255,167,167) on row 4.
        QCOMPARE(pixel(0, gcR2regula), QColor(250, 193, 193));
        QCOMPARE(pixel(3, gcR1akcja), QColor(250, 193, 193));
        QCOMPARE(pixel(4, gcR2akcja), QColor(255, 167, 167));
        QCOMPARE(pixel(0, gcYakcja), QColor(255, 250, 180));
        QCOMPARE(pixel(5, gcYregula), QColor(252, 240, 77));
        QCOMPARE(pixel(1, gcGregula), QColor(183, 247, 188));
        QCOMPARE(pixel(7, gcGakcja), QColor(80, 255, 90));
        QCOMPARE(pixel(2, gcNazwa), QColor(211, 237, 242));
        QCOMPARE(pixel(6, gcNazwa), QColor(237, 247, 247));
    }

private:
    static void Show(QDialog &window)
    {
        window.show();
        // Editors are opened and viewports grabbed only after the window is exposed, offscreen
        // too.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    static QWidget *Edit(QTableView *grid, int row, int column)
    {
        const QModelIndex index = grid->model()->index(row, column);
        grid->setCurrentIndex(index);
        // edit() opens the delegate's editor on the cell and indexWidget returns it. Callers
        // QVERIFY the cast, so a cell that opened no editor fails the test.
        grid->edit(index);
        return grid->indexWidget(index);
    }

    static void Type(QTableView *grid, int row, int column, const QString &text)
    {
        auto *editor = qobject_cast<QLineEdit *>(Edit(grid, row, column));
        QVERIFY(editor);
        // Select-all and Backspace clear the old text. The cursor is then set to 0 so that, in a
        // masked editor such as the rule cell, the digits fill from the first place.
        editor->selectAll();
        QTest::keyClick(editor, Qt::Key_Backspace);
        editor->setCursorPosition(0);
        QTest::keyClicks(editor, text);
        // Return commits the editor, and processEvents lets the model and any error message handle
        // the commit before the test reads back.
        QTest::keyClick(editor, Qt::Key_Return);
        QApplication::processEvents();
    }

    static void Choose(QTableView *grid, int row, int column, const QString &item)
    {
        auto *combo = qobject_cast<QComboBox *>(Edit(grid, row, column));
        QVERIFY(combo);
        // findText makes the test fail for an item the combo does not list.
        const int i = combo->findText(item);
        QVERIFY(i >= 0);
        combo->setCurrentIndex(i);
        QTest::keyClick(combo, Qt::Key_Return);
        QApplication::processEvents();
    }

    TScript fLog;
    std::unique_ptr<TQuestionsScope> fQuestions;
};

// QTEST_MAIN builds a QApplication, which the window and its widgets need.
QTEST_MAIN(TGroupsWindowTest)
#include "GroupsWindowTest.moc"
