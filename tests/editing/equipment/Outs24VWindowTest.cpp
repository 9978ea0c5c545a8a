// The 24 V outputs window and the push-button lamp dialog driven offscreen: names refused at the
// cell, moves by the row header, what drives an output, and the shared OK/"Zastosuj"/"Anuluj".
#include "editing/equipment/Outs24VWindow.h"
#include "editing/EditorWindowFixture.h"
#include "editing/equipment/Outs24VLampDialog.h"
#include "support/FakeEditorServices.h"

#include "model/Project.h"
#include "model/Tables.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

void BuildProject()
{
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    rc.IloscGrup = 2;
    Grupy[1].Nazwa = "G1";
    Grupy[1].Nr = 1;
    Grupy[2].Nazwa = "G2";
    Grupy[2].Nr = 2;
    rc.IloscDet = 1;
    Detektory[1].Nazwa = "P1";
    Detektory[1].Nr = 11;
    rc.IloscWy24V = 3;
    for (int i = 1; i <= 3; ++i) {
        Wy24V[i].Adr = 31;
        Wy24V[i].Kanal = quint8(i - 1);
        Wy24V[i].Nr = quint8(i);
        Wy24V[i].Nazwa = "W" + QByteArray::number(i);
    }
    Wy24V[2].TypWyjscia = 2;
    Wy24V[2].Funkcja = "return 1;";
    SetZmiana(false);
}

} // namespace

class TOuts24VWindowTest : public QObject, public TEditorWindowFixture<TOuts24VWindow>
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        BuildProject();
        StartTest();
    }
    void cleanup() { EndTest(); }

    void namesCheckedAtTheCell_data();
    void namesCheckedAtTheCell();
    void draggedRowKeepsNumbers();
    void positionsOfChannelsOnly_data();
    void positionsOfChannelsOnly();
    void lampThroughTheDialog();
    void functionNeedsTheEditor();
    void applyOkAndCancel();
    void lampDialogOkNeedsDetectorAndGroup();
};

void TOuts24VWindowTest::namesCheckedAtTheCell_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("error"); // empty: accepted
    QTest::newRow("like a group") << "G1"
                                  << "Nazwa \"G1\" jest już użyta w projekcie";
    QTest::newRow("like another output") << "W3"
                                         << "Nazwa \"W3\" jest już użyta w projekcie";
    QTest::newRow("not an identifier") << "1x"
                                       << "Nazwa \"1x\" jest nieprawidłowa";
    QTest::newRow("own name again") << "W1"
                                    << "";
    QTest::newRow("new name") << "Lampa"
                              << "";
}

void TOuts24VWindowTest::namesCheckedAtTheCell()
{
    QFETCH(QString, typed);
    QFETCH(QString, error);
    auto window = Open();
    QTableView *grid = window->Grid();
    const QModelIndex cell = grid->model()->index(0, TOuts24VWindow::NameColumn);
    QLineEdit *editor = OpenEditor(grid, 0, TOuts24VWindow::NameColumn);
    QVERIFY(editor);
    TypeInto(editor, typed);
    QCOMPARE(editor->isVisible(), !error.isEmpty());
    QCOMPARE(editor->toolTip(), error);
    QCOMPARE(cell.data().toString(), error.isEmpty() ? typed : QStringLiteral("W1"));
    QCOMPARE(window->windowTitle().endsWith(QLatin1String(" *")), typed == QLatin1String("Lampa"));
}

void TOuts24VWindowTest::draggedRowKeepsNumbers()
{
    auto window = Open();
    QTableView *grid = window->Grid();
    const QString first = Cell(grid, 0, TOuts24VWindow::NumberColumn);
    grid->verticalHeader()->moveSection(2, 0);
    QCOMPARE(Cell(grid, 0, TOuts24VWindow::NumberColumn), first);
    QCOMPARE(Cell(grid, 0, TOuts24VWindow::NameColumn), QStringLiteral("W3"));
    QCOMPARE(Cell(grid, 2, TOuts24VWindow::NameColumn), QStringLiteral("W2"));
    QCOMPARE(Cell(grid, 2, TOuts24VWindow::TypeColumn), QStringLiteral("Normalne"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Wyjścia 24V *"));
    QTest::mouseClick(window->OkButton(), Qt::LeftButton);
    QCOMPARE(Wy24V[3].Funkcja, QByteArray("return 1;"));
    QCOMPARE(int(Wy24V[3].Kanal), 2);
    QVERIFY(GetZmiana());
}

void TOuts24VWindowTest::positionsOfChannelsOnly_data()
{
    QTest::addColumn<int>("outputs"); // rc.IloscWy24V
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("position");
    QTest::newRow("kanał modułu") << 4 << 0 << "31.1 [  1]";
    QTest::newRow("ostatni kanał modułu") << 4 << 2 << "31.3 [  3]";
    QTest::newRow("wyjście bez kanału") << 4 << 3 << "";
    QTest::newRow("brak wyjść: jeden pusty wiersz") << 0 << 0 << "";
}

// One row per output in use (the table's other entries are no outputs), and an output the table
// holds without a module channel (as files from elsewhere have them) shows no position rather
// than a made-up "0.1 [  0]".
void TOuts24VWindowTest::positionsOfChannelsOnly()
{
    QFETCH(int, outputs);
    QFETCH(int, row);
    QFETCH(QString, position);
    rc.IloscWy24V = quint8(outputs);
    Wy24V[4] = TWy24V{};
    Wy24V[4].Nazwa = "Rezerwa";
    auto window = Open();
    QTableView *grid = window->Grid();
    QCOMPARE(grid->model()->rowCount(), qMax(1, outputs));
    QCOMPARE(Cell(grid, row, TOuts24VWindow::NumberColumn), position);
}

void TOuts24VWindowTest::lampThroughTheDialog()
{
    auto window = Open();
    QTableView *grid = window->Grid();
    QVERIFY(grid->model()->setData(grid->model()->index(0, TOuts24VWindow::TypeColumn), 1));
    grid->setCurrentIndex(grid->model()->index(0, TOuts24VWindow::DescriptionColumn));
    QVERIFY(window->DriverButton()->isEnabled());
    QTimer::singleShot(0, this, [] {
        auto *dialog = qobject_cast<TfTypLampki *>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        QVERIFY(!dialog->OkButton()->isEnabled());
        dialog->KindList()->setCurrentIndex(1);
        dialog->DetectorList()->setCurrentIndex(0);
        dialog->GroupList()->setCurrentIndex(1);
        QVERIFY(dialog->OkButton()->isEnabled());
        dialog->OkButton()->click();
    });
    QTest::mouseClick(window->DriverButton(), Qt::LeftButton);
    QCOMPARE(Cell(grid, 0, TOuts24VWindow::DescriptionColumn),
             QStringLiteral("Lampka - Typ: Czekaj;  Det: [11] P1;   Gr: [2] G2"));
    QTest::mouseClick(window->OkButton(), Qt::LeftButton);
    QCOMPARE(int(Wy24V[1].TypWyjscia), 1);
    QCOMPARE(int(Wy24V[1].TypLampki), 1);
    QCOMPARE(int(Wy24V[1].grupa), 2);
    QCOMPARE(int(Wy24V[1].Detektor), 11);
}

void TOuts24VWindowTest::functionNeedsTheEditor()
{
    {
        auto window = Open();
        window->Grid()->setCurrentIndex(window->Grid()->model()->index(1, 0));
        QVERIFY(!window->DriverButton()->isEnabled());
    }
    TFakeEditorServicesScope services;
    services.Fake().editUserCode = [](QWidget *, TUserCodeKind kind, QString &text) {
        text = QStringLiteral("return %1;").arg(int(kind));
        return true;
    };
    auto window = Open();
    window->Grid()->setCurrentIndex(window->Grid()->model()->index(1, 0));
    QVERIFY(window->DriverButton()->isEnabled());
    QTest::mouseClick(window->DriverButton(), Qt::LeftButton);
    QCOMPARE(Cell(window->Grid(), 1, TOuts24VWindow::DescriptionColumn),
             QStringLiteral("return %1;").arg(int(TUserCodeKind::Function)));
    QVERIFY(window->windowTitle().endsWith(QLatin1String(" *")));
}

void TOuts24VWindowTest::applyOkAndCancel()
{
    {
        // Unchanged: no question, nothing stored.
        auto window = Open();
        QCOMPARE(window->windowTitle(), QStringLiteral("Wyjścia 24V"));
        QTest::mouseClick(window->CancelButton(), Qt::LeftButton);
        QVERIFY(fLog.asked.isEmpty());
        QVERIFY(!window->isVisible());
    }
    auto window = Open();
    window->MoveRow(0, 1);
    fLog.answers = {TAnswer::No};
    QTest::mouseClick(window->CancelButton(), Qt::LeftButton);
    QCOMPARE(fLog.asked.size(), 1);
    QVERIFY(window->isVisible());
    QCOMPARE(Wy24V[1].Nazwa, QByteArray("W1"));
    QVERIFY(!GetZmiana());
    QTest::mouseClick(window->ApplyButton(), Qt::LeftButton);
    QCOMPARE(Wy24V[1].Nazwa, QByteArray("W2"));
    QVERIFY(GetZmiana());
    QVERIFY(window->WasStored());
    QCOMPARE(window->windowTitle(), QStringLiteral("Wyjścia 24V"));
}

void TOuts24VWindowTest::lampDialogOkNeedsDetectorAndGroup()
{
    TfTypLampki preset(0, 1, 11);
    QVERIFY(preset.OkButton()->isEnabled());
    QCOMPARE(preset.Typ(), 0);
    QCOMPARE(preset.Grupa(), 1);
    QCOMPARE(preset.Detektor(), 11);
    TfTypLampki unknown(0, 0, 99);
    QVERIFY(!unknown.OkButton()->isEnabled());
    unknown.DetectorList()->setCurrentIndex(0);
    QVERIFY(!unknown.OkButton()->isEnabled());
    unknown.GroupList()->setCurrentIndex(0);
    QVERIFY(unknown.OkButton()->isEnabled());
}

QTEST_MAIN(TOuts24VWindowTest)
#include "Outs24VWindowTest.moc"
