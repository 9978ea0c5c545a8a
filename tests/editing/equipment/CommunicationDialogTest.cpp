// The communication dialog driven offscreen: loading, storing through OK and "Zastosuj", the
// refusals of the controller grid and the question on "Anuluj".
#include "editing/equipment/CommunicationDialog.h"
#include "editing/EditorWindowFixture.h"

#include "model/Project.h"
#include "model/Tables.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTest>

namespace {

const QString CancelQuestion =
    QStringLiteral("Okno zawiera niezapisane zmiany. Czy chcesz je anulować?");

void BuildProject()
{
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    rc.IloscSter = 6;
    for (int i = 1; i <= 6; ++i)
        Sterowniki[i] = {"S" + QByteArray::number(i), "10.0.0." + QByteArray::number(i),
                         "opis " + QByteArray::number(i)};
    rc.IloscDetObcych = 1;
    DetObce[1] = {5, 7, "DO1"};
    GetCurrentProject().NetworkConfiguration().Name = QStringLiteral("Rondo");
    rc.NazwaSter = "Rondo";
    SetZmiana(false);
}

} // namespace

class TCommunicationDialogTest : public QObject, public TEditorWindowFixture<TfKomunikacja>
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        BuildProject();
        StartTest();
    }
    void cleanup() { EndTest(); }

    void loadsAndKeepsSixControllers();
    void okStoresAddressesWithoutBlanks();
    void usedControllerNotRemoved();
    void addingAtTheLimitRefused();
    void invalidNameStaysInTheCell();
    void cancelAfterEditAsks_data();
    void cancelAfterEditAsks();
};

void TCommunicationDialogTest::loadsAndKeepsSixControllers()
{
    auto dialog = Open();
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Komunikacja"));
    QCOMPARE(dialog->ControllerName()->text(), QStringLiteral("Rondo"));
    QVERIFY(dialog->Internet()->isChecked());
    QCOMPARE(dialog->Grid()->model()->rowCount(), 6);
    QCOMPARE(dialog->Grid()->model()->index(5, TfKomunikacja::NameColumn).data().toString(),
             QStringLiteral("S6"));
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    QVERIFY(!dialog->isVisible());
    QCOMPARE(int(rc.IloscSter), 6);
    QVERIFY(!GetZmiana()); // nothing changed
}

void TCommunicationDialogTest::okStoresAddressesWithoutBlanks()
{
    auto dialog = Open();
    dialog->Address(0)->clear();
    QTest::keyClicks(dialog->Address(0), QStringLiteral(" 192. 168. 1. 5"));
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Komunikacja *"));
    dialog->Vpn()->setChecked(true);
    QTest::mouseClick(dialog->ApplyButton(), Qt::LeftButton);
    QVERIFY(dialog->isVisible());
    QCOMPARE(dialog->windowTitle(), QStringLiteral("Komunikacja"));
    const TNetworkConfiguration &c = GetCurrentProject().NetworkConfiguration();
    QCOMPARE(c.IpAddress, QStringLiteral("192.168.1.5"));
    QVERIFY(c.InCorvexVpn);
    QVERIFY(GetZmiana());
}

void TCommunicationDialogTest::usedControllerNotRemoved()
{
    auto dialog = Open();
    dialog->Grid()->setCurrentIndex(dialog->Grid()->model()->index(5, 0));
    QTest::mouseClick(dialog->RemoveButton(), Qt::LeftButton);
    QCOMPARE(fLog.errors, QStringList{QStringLiteral("Sterownik \"S6\" jest używany przez: DO1")});
    QCOMPARE(dialog->Grid()->model()->rowCount(), 6);
    // An unused one goes, and the foreign detector follows its controller's new position.
    dialog->Grid()->setCurrentIndex(dialog->Grid()->model()->index(0, 0));
    QTest::mouseClick(dialog->RemoveButton(), Qt::LeftButton);
    QCOMPARE(dialog->Grid()->model()->rowCount(), 5);
    QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    QCOMPARE(int(rc.IloscSter), 5);
    QCOMPARE(int(DetObce[1].sterownik), 4);
    QCOMPARE(Sterowniki[5].Nazwa, QByteArray("S6"));
}

void TCommunicationDialogTest::addingAtTheLimitRefused()
{
    auto dialog = Open();
    for (int i = 6; i < MaxSter; ++i)
        QTest::mouseClick(dialog->AddButton(), Qt::LeftButton);
    QVERIFY(fLog.errors.isEmpty());
    QTest::mouseClick(dialog->AddButton(), Qt::LeftButton);
    QCOMPARE(fLog.errors.size(), 1);
    QCOMPARE(dialog->Grid()->model()->rowCount(), MaxSter);
}

void TCommunicationDialogTest::invalidNameStaysInTheCell()
{
    auto dialog = Open();
    QTableView *grid = dialog->Grid();
    const QModelIndex cell = grid->model()->index(0, TfKomunikacja::NameColumn);
    QLineEdit *editor = OpenEditor(grid, 0, TfKomunikacja::NameColumn);
    QVERIFY(editor);
    TypeInto(editor, QStringLiteral("S2"));
    QVERIFY(editor->isVisible());
    QCOMPARE(editor->toolTip(), QStringLiteral("Nazwa: \"S2\" już istnieje"));
    QCOMPARE(cell.data().toString(), QStringLiteral("S1"));
}

void TCommunicationDialogTest::cancelAfterEditAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("closed");
    QTest::newRow("Yes discards") << int(TAnswer::Yes) << true;
    QTest::newRow("No stays open") << int(TAnswer::No) << false;
}

void TCommunicationDialogTest::cancelAfterEditAsks()
{
    QFETCH(int, answer);
    QFETCH(bool, closed);
    auto dialog = Open();
    QTest::keyClicks(dialog->ControllerName(), QStringLiteral("X"));
    fLog.answers = {TAnswer(answer)};
    QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
    QCOMPARE(fLog.asked, QStringList{CancelQuestion});
    QCOMPARE(dialog->isVisible(), !closed);
    QCOMPARE(GetCurrentProject().NetworkConfiguration().Name, QStringLiteral("Rondo"));
    QVERIFY(!GetZmiana());
}

QTEST_MAIN(TCommunicationDialogTest)
#include "CommunicationDialogTest.moc"
