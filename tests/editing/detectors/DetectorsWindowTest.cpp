// The detectors window driven offscreen: what OK, "Zastosuj" and "Anuluj" do to the project and
// the dirty flag, the caption marker, the messages of refused stores, the program tabs and the
// grid's colours.
#include "editing/detectors/DetectorsWindow.h"
#include "editing/EditorWindowFixture.h"
#include "editing/detectors/DetectorsFixture.h"
#include "editing/detectors/DetectorsQueuesFrame.h"
#include "editing/detectors/DetectorsReportingPointsFrame.h"
#include "editing/detectors/DetectorsSelectorDialog.h"
#include "editing/detectors/DetectorsStatisticsFrame.h"
#include "files/ProjectFile.h"
#include "files/ProjectJson.h"

#include <QAbstractButton>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

namespace {

const QString CancelQuestion = QStringLiteral("Anulować wprowadzone zmiany?");

} // namespace

class TDetectorsWindowTest : public QObject, public TEditorWindowFixture<TfDetektory>
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        BuildProject();
        StartTest();
    }
    void cleanup() { EndTest(); }

    void opensOnTheTables();
    void noDetectorsShowsOneEmptyRow();
    void okStoresAndMarksChanged();
    void applyStoresTheFramesToo();
    void cancelling_data();
    void cancelling();
    void refusedStoreKeepsWindowAndProject_data();
    void refusedStoreKeepsWindowAndProject();
    void timeErrorKeepsTheTab();
    void timeCellsRefuseWhatDoesNotFit_data();
    void timeCellsRefuseWhatDoesNotFit();
    void draggedRowKeepsSlotsAndTimes();
    void foreignDetectorsAddAndRemove();
    void channelShowsRenamedDetector();
    void periodColours();
    void chooserMovesMarkedInReverse();
    void okOnTheExampleChangesNothing();
};

void TDetectorsWindowTest::opensOnTheTables()
{
    auto window = Open();
    QCOMPARE(window->windowTitle(), QStringLiteral("Detektory"));
    // "Pomoc" opens the guide's chapter (test_shell_help_keys follows it there).
    const QList<QPushButton *> buttons = window->findChildren<QPushButton *>();
    const auto help = std::find_if(buttons.begin(), buttons.end(), [](QPushButton *b) {
        return b->text() == QLatin1String("Pomoc");
    });
    QVERIFY(help != buttons.end());
    QVERIFY((*help)->isEnabled());
    const QStringList pages = {QStringLiteral("Detektory własne"), QStringLiteral("Detektory obce"),
                               QStringLiteral("Kolejki"), QStringLiteral("Statystyka"),
                               QStringLiteral("Punkty meldunkowe")};
    for (int i = 0; i < pages.size(); ++i)
        QCOMPARE(window->Pages()->tabText(i), pages[i]);
    QTableView *own = window->OwnGrid();
    QCOMPARE(own->model()->rowCount(), 4);
    QCOMPARE(Cell(own, 1, TfDetektory::NameColumn), QStringLiteral("D2"));
    QCOMPARE(Cell(own, 2, TfDetektory::PositionColumn), QStringLiteral("34.19 [ 3] "));
    QCOMPARE(Cell(own, 0, TfDetektory::TypeColumn), QStringLiteral("DI"));
    QCOMPARE(window->ProgramTabs()->count(), 3);
    QCOMPARE(window->ProgramTabs()->tabText(2), QStringLiteral("[P2] Dzienny"));
    // The flashing-yellow program shows no times; another program shows its own.
    QVERIFY(own->isColumnHidden(TfDetektory::FirstTimeColumn));
    window->ProgramTabs()->setCurrentIndex(2);
    QVERIFY(!own->isColumnHidden(TfDetektory::FirstTimeColumn));
    QCOMPARE(Cell(own, 0, TfDetektory::FirstTimeColumn),
             QStringLiteral("3,1").replace(QLatin1Char(','), QLocale().decimalPoint()));
    QCOMPARE(Cell(window->ForeignGrid(), 0, TfDetektory::DescriptionColumn),
             QStringLiteral("drugi"));
}

void TDetectorsWindowTest::noDetectorsShowsOneEmptyRow()
{
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    auto window = Open();
    QCOMPARE(window->OwnGrid()->model()->rowCount(), 1);
    QVERIFY(!window->OwnGrid()->isEnabled());
    QVERIFY(!window->ForeignGrid()->isEnabled());
    QVERIFY(!window->grab().isNull()); // the placeholder rows paint without data behind them
    window->Pages()->setCurrentIndex(1);
    QVERIFY(!window->grab().isNull());
    QTest::mouseClick(window->OkButton(), Qt::LeftButton);
    QVERIFY(fLog.errors.isEmpty());
    QVERIFY(!window->isVisible());
    QVERIFY(!GetZmiana());
}

void TDetectorsWindowTest::okStoresAndMarksChanged()
{
    auto window = Open();
    Type(window->OwnGrid(), 0, TfDetektory::NameColumn, QStringLiteral("Nowy"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Detektory *"));
    QVERIFY(!GetZmiana());
    QTest::mouseClick(window->OkButton(), Qt::LeftButton);
    QVERIFY(fLog.errors.isEmpty());
    QVERIFY(!window->isVisible());
    QCOMPARE(Detektory[1].Nazwa, QByteArray("Nowy"));
    QVERIFY(GetZmiana());
    QVERIFY(window->WasStored());
}

void TDetectorsWindowTest::applyStoresTheFramesToo()
{
    auto window = Open();
    window->Pages()->setCurrentIndex(4);
    QTableView *points = window->PointsFrame()->Grid();
    Type(points, 1, TReportingPointsFrame::NumberColumn, QStringLiteral("12"));
    Type(points, 1, TReportingPointsFrame::NameColumn, QStringLiteral("Rondo"));
    QCOMPARE(window->windowTitle(), QStringLiteral("Detektory *"));
    QTest::mouseClick(window->ApplyButton(), Qt::LeftButton);
    QVERIFY(window->isVisible());
    QCOMPARE(GetCurrentProject().ReportingPoints().size(), 2);
    QCOMPARE(GetCurrentProject().ReportingPoints()[1].Name, QStringLiteral("Rondo"));
    QVERIFY(GetZmiana());
    QCOMPARE(window->windowTitle(), QStringLiteral("Detektory"));
    // Stored changes are no longer a reason to ask.
    QTest::mouseClick(window->CancelButton(), Qt::LeftButton);
    QVERIFY(fLog.asked.isEmpty());
    QVERIFY(!window->isVisible());
}

void TDetectorsWindowTest::cancelling_data()
{
    QTest::addColumn<bool>("edit");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");
    QTest::newRow("unchanged closes at once") << false << int(TAnswer::No) << false << true;
    QTest::newRow("grid edit, Yes discards") << true << int(TAnswer::Yes) << true << true;
    QTest::newRow("grid edit, No stays open") << true << int(TAnswer::No) << true << false;
}

void TDetectorsWindowTest::cancelling()
{
    QFETCH(bool, edit);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, closed);
    auto window = Open();
    if (edit)
        Type(window->OwnGrid(), 1, TfDetektory::NameColumn, QStringLiteral("Inny"));
    fLog.answers = {TAnswer(answer)};
    QTest::mouseClick(window->CancelButton(), Qt::LeftButton);
    QCOMPARE(fLog.asked, asked ? QStringList{CancelQuestion} : QStringList{});
    QCOMPARE(window->isVisible(), !closed);
    QCOMPARE(Detektory[2].Nazwa, QByteArray("D2"));
    QVERIFY(!GetZmiana());
}

using TWindowEdit = std::function<void(TfDetektory &)>;
Q_DECLARE_METATYPE(TWindowEdit)

void TDetectorsWindowTest::refusedStoreKeepsWindowAndProject_data()
{
    QTest::addColumn<TWindowEdit>("edit");
    QTest::addColumn<QString>("message");
    QTest::newRow("two own detectors named alike") << TWindowEdit([](TfDetektory &w) {
        Type(w.OwnGrid(), 3, TfDetektory::NameColumn, QStringLiteral("D1"));
    }) << "Nazwa: \"D1\" już istnieje";
    QTest::newRow("foreign detector without number") << TWindowEdit([](TfDetektory &w) {
        w.Pages()->setCurrentIndex(1);
        QTest::mouseClick(w.AddForeignButton(), Qt::LeftButton);
        Type(w.ForeignGrid(), 1, TfDetektory::ForeignNameColumn, QStringLiteral("DO2"));
        w.Data().Foreign[1].Controller = 1;
    }) << "Błędny numer detektora: \"\"";
    QTest::newRow("statistics loops on two modules")
        << TWindowEdit([](TfDetektory &w) { w.Data().Statistics[0].Second = 4; })
        << "Nie można zamknąć okna z powodu następujących błędów: \r\n   [Statystyka] Detektor "
           "\"D1\" znajduje się na innym module niż detektor \"D4\"";
}

void TDetectorsWindowTest::refusedStoreKeepsWindowAndProject()
{
    QFETCH(TWindowEdit, edit);
    QFETCH(QString, message);
    auto window = Open();
    edit(*window);
    const QByteArray names = Detektory[4].Nazwa + DetObce[1].Nazwa;
    QTest::mouseClick(window->OkButton(), Qt::LeftButton);
    QCOMPARE(fLog.errors, QStringList{message});
    QVERIFY(window->isVisible());
    QCOMPARE(Detektory[4].Nazwa + DetObce[1].Nazwa, names);
    QCOMPARE(int(rc.IloscDetObcych), 1);
    QVERIFY(!GetZmiana());
}

void TDetectorsWindowTest::timeErrorKeepsTheTab()
{
    auto window = Open();
    window->ProgramTabs()->setCurrentIndex(2);
    Type(window->OwnGrid(), 0, TfDetektory::FirstTimeColumn + 1, QStringLiteral("abc"), false);
    window->ProgramTabs()->setCurrentIndex(1);
    QCOMPARE(fLog.errors, QStringList{QStringLiteral("Błąd w czasach - Progr: Dzienny")});
    QCOMPARE(window->ProgramTabs()->currentIndex(), 2);
    QCOMPARE(window->Program(), 2);
    // OK refuses the same way and stays open.
    QTest::mouseClick(window->OkButton(), Qt::LeftButton);
    QCOMPARE(fLog.errors.size(), 2);
    QCOMPARE(fLog.errors[1], QStringLiteral("Błąd w czasach - Progr: Dzienny"));
    QVERIFY(window->isVisible());
}

void TDetectorsWindowTest::timeCellsRefuseWhatDoesNotFit_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("stored"); // -1: refused, the old 31 stays
    QTest::newRow("half to even") << "0,25" << 2;
    QTest::newRow("odd half up") << "0,35" << 4;
    QTest::newRow("100 s does not fit") << "100" << -1;
    QTest::newRow("empty is zero") << "" << 0;
}

void TDetectorsWindowTest::timeCellsRefuseWhatDoesNotFit()
{
    QFETCH(QString, typed);
    QFETCH(int, stored);
    QLocale::setDefault(QLocale(QLocale::Polish, QLocale::Poland));
    auto window = Open();
    window->ProgramTabs()->setCurrentIndex(2);
    Type(window->OwnGrid(), 0, TfDetektory::FirstTimeColumn, typed);
    QTest::mouseClick(window->OkButton(), Qt::LeftButton);
    QLocale::setDefault(QLocale::c());
    if (stored < 0) {
        QVERIFY(window->isVisible());
        QVERIFY(!GetZmiana());
        QCOMPARE(int(DetektoryCzasy[3][1].TO1), 31);
    } else {
        QVERIFY(!window->isVisible());
        QCOMPARE(int(DetektoryCzasy[3][1].TO1), stored);
    }
}

void TDetectorsWindowTest::draggedRowKeepsSlotsAndTimes()
{
    auto window = Open();
    window->Data().Statistics[0] = {};
    QTableView *own = window->OwnGrid();
    const QString position = Cell(own, 0, TfDetektory::PositionColumn);
    own->verticalHeader()->moveSection(2, 0);
    QCOMPARE(Cell(own, 0, TfDetektory::NameColumn), QStringLiteral("D3"));
    QCOMPARE(Cell(own, 0, TfDetektory::PositionColumn), position);
    QCOMPARE(own->verticalHeader()->visualIndex(0), 0);
    QTest::mouseClick(window->OkButton(), Qt::LeftButton);
    QVERIFY(fLog.errors.isEmpty());
    QCOMPARE(Detektory[1].Nazwa, QByteArray("D3"));
    for (int p = 1; p <= MaxProgCzasow; ++p)
        QCOMPARE(int(DetektoryCzasy[p][1].TO1), 10 * p + 3);
}

void TDetectorsWindowTest::foreignDetectorsAddAndRemove()
{
    auto window = Open();
    for (int i = 1; i < MaxDetObcych; ++i)
        QTest::mouseClick(window->AddForeignButton(), Qt::LeftButton);
    QCOMPARE(window->Data().Foreign.size(), MaxDetObcych);
    QVERIFY(fLog.errors.isEmpty());
    QTest::mouseClick(window->AddForeignButton(), Qt::LeftButton);
    QCOMPARE(fLog.errors,
             QStringList{QStringLiteral("Nie można dodać więcej niż 64 detektorów obcych")});
    QCOMPARE(window->Data().Foreign.size(), MaxDetObcych);

    while (window->Data().Foreign.size() > 1) {
        window->ForeignGrid()->setCurrentIndex(window->ForeignGrid()->model()->index(0, 1));
        QTest::mouseClick(window->RemoveForeignButton(), Qt::LeftButton);
    }
    QTest::mouseClick(window->RemoveForeignButton(), Qt::LeftButton);
    QVERIFY(!window->ForeignGrid()->isEnabled());
    QCOMPARE(window->ForeignGrid()->model()->rowCount(), 1);
    QTest::mouseClick(window->ApplyButton(), Qt::LeftButton);
    QCOMPARE(int(rc.IloscDetObcych), 0);
}

void TDetectorsWindowTest::channelShowsRenamedDetector()
{
    auto window = Open();
    Type(window->OwnGrid(), 0, TfDetektory::NameColumn, QStringLiteral("Wlot"));
    window->Pages()->setCurrentIndex(2);
    QCOMPARE(Cell(window->QueuesFrame()->Grid(), 0, TDetectorsQueuesFrame::InColumn),
             QStringLiteral("Wlot"));
    QTest::mouseClick(window->OkButton(), Qt::LeftButton);
    QVERIFY(fLog.errors.isEmpty());
    QCOMPARE(GetCurrentProject().QueueChannels()[0].InDetectors, QList<qint32>{1});
}

void TDetectorsWindowTest::periodColours()
{
    auto window = Open();
    window->ProgramTabs()->setCurrentIndex(2);
    QTableView *own = window->OwnGrid();
    own->clearSelection();
    own->setCurrentIndex(QModelIndex());
    const QImage cells = own->viewport()->grab().toImage();
    const QImage header = own->horizontalHeader()->grab().toImage();
    auto cellColour = [&](int column) {
        const QRect r = own->visualRect(own->model()->index(1, column));
        return QColor(cells.pixel(r.center() + QPoint(0, r.height() / 2 - 2)));
    };
    auto headerColour = [&](int column) {
        const int x = own->horizontalHeader()->sectionViewportPosition(column) + 3;
        return QColor(header.pixel(x, header.height() / 2));
    };
    for (int period = 0; period < 5; ++period) {
        const int column = TfDetektory::FirstTimeColumn + 3 * period + 1;
        QCOMPARE(cellColour(column), TfDetektory::PeriodDataColour(period));
        QCOMPARE(headerColour(column), TfDetektory::PeriodHeaderColour(period));
    }
    QCOMPARE(TfDetektory::PeriodDataColour(0), QColor(128, 255, 128));
    QCOMPARE(TfDetektory::PeriodDataColour(1), QColor(0, 255, 0));
    QCOMPARE(cellColour(TfDetektory::LengthColumn), QColor(237, 247, 247));
}

void TDetectorsWindowTest::chooserMovesMarkedInReverse()
{
    TDetectorsSelector selector({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")},
                                {QStringLiteral("B")});
    QCOMPARE(selector.Available()->count(), 2);
    selector.Available()->item(0)->setSelected(true);
    selector.Available()->item(1)->setSelected(true);
    selector.MoveMarked(selector.Available(), selector.Chosen());
    QCOMPARE(selector.GetSelectedDetectors(),
             (QStringList{QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("A")}));
    selector.MoveAll(selector.Chosen(), selector.Available());
    QVERIFY(selector.GetSelectedDetectors().isEmpty());
}

// The last vehicle category always reaches 2550 on store, so the bundled example has to hold it
// already: OK without a change gives back exactly the project that was opened.
void TDetectorsWindowTest::okOnTheExampleChangesNothing()
{
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    QFile example(QStringLiteral(VELMORA_SOURCE_DIR "/examples/skrzyzowanie.json"));
    QVERIFY(example.open(QIODevice::ReadOnly));
    OdczytDokumentuProjektu(example.readAll(), GetCurrentProject());
    QVERIFY(!GetCurrentProject().StatisticsThresholds().isEmpty());
    const QByteArray before = SerializeProject(GetCurrentProject());

    auto window = Open();
    QTest::mouseClick(window->OkButton(), Qt::LeftButton);
    QVERIFY(fLog.errors.isEmpty());
    QVERIFY(!window->isVisible());
    QCOMPARE(SerializeProject(GetCurrentProject()), before);
}

QTEST_MAIN(TDetectorsWindowTest)
#include "DetectorsWindowTest.moc"
