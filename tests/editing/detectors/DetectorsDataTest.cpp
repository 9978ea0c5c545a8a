// The detectors window's working copy without the window: cell texts, the checks that must
// refuse a store without touching anything, and what a store keeps together (a moved row's
// times, a renamed detector's channels).
#include "editing/detectors/DetectorsData.h"
#include "editing/detectors/DetectorsFixture.h"

#include "model/AnsiText.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QTest>

namespace {

// Everything a detectors store may touch, as one text to compare.
QString Snapshot()
{
    QStringList s;
    for (int i = 1; i <= MaxDet; ++i) {
        const TDetektor &d = Detektory[i];
        s << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9")
                 .arg(QString::fromLatin1(d.Nazwa))
                 .arg(d.Typ)
                 .arg(d.Liczy)
                 .arg(d.Negacja)
                 .arg(d.Awaria)
                 .arg(d.Lampka)
                 .arg(d.NrExt)
                 .arg(d.Length)
                 .arg(d.Adr);
        for (int p = 1; p <= MaxProgCzasow; ++p)
            s << QString::number(DetektoryCzasy[p][i].TO1);
    }
    for (int i = 1; i <= MaxDetObcych; ++i)
        s << QStringLiteral("%1 %2 %3")
                 .arg(DetObce[i].sterownik)
                 .arg(DetObce[i].Detektor)
                 .arg(QString::fromLatin1(DetObce[i].Nazwa));
    const TProject &p = GetCurrentProject();
    s << QString::number(rc.IloscDetObcych) << QString::number(p.QueueChannels().size())
      << QString::number(p.StatisticsChannels().size())
      << QString::number(p.StatisticsThresholds().size())
      << QString::number(p.ReportingPoints().size()) << QString::number(GetZmiana());
    return s.join(QLatin1Char('|'));
}

} // namespace

class TDetectorsDataTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { BuildProject(); }

    void timeTexts_data();
    void timeTexts();
    void wholeCells_data();
    void wholeCells();
    void refusedStoreChangesNothing_data();
    void refusedStoreChangesNothing();
    void acceptedStores_data();
    void acceptedStores();
    void unchangedStoreLeavesFlag();
    void movedRowKeepsEveryProgramsTimes();
    void channelsFollowRenamedAndMovedDetectors();
    void foreignCapacityAndOrder();
    void loadingShowsProgramsAndFaults();
};

void TDetectorsDataTest::timeTexts_data()
{
    QTest::addColumn<QString>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("tenths"); // -1 refused

    QTest::newRow("pl half to even down") << "pl_PL"
                                          << "0,25" << 2;
    QTest::newRow("pl half to even up") << "pl_PL"
                                        << "0,35" << 4;
    QTest::newRow("C half to even down") << "C"
                                         << "0.25" << 2;
    QTest::newRow("C half to even up") << "C"
                                       << "0.35" << 4;
    QTest::newRow("pl point also read") << "pl_PL"
                                        << "1.5" << 15;
    QTest::newRow("C comma also read") << "C"
                                       << "1,5" << 15;
    QTest::newRow("above half rounds up") << "pl_PL"
                                          << "1,051" << 11;
    QTest::newRow("below half rounds down") << "pl_PL"
                                            << "1,049" << 10;
    QTest::newRow("whole seconds") << "C"
                                   << "3" << 30;
    QTest::newRow("largest") << "pl_PL"
                             << "25,5" << 255;
    QTest::newRow("rounds past the byte") << "pl_PL"
                                          << "25,55" << -1;
    QTest::newRow("100 s does not fit") << "C"
                                        << "100" << -1;
    QTest::newRow("254 s from the old check") << "C"
                                              << "254" << -1;
    QTest::newRow("empty is zero") << "pl_PL"
                                   << "" << 0;
    QTest::newRow("negative") << "C"
                              << "-1" << -1;
    QTest::newRow("text") << "pl_PL"
                          << "abc" << -1;
    QTest::newRow("two separators") << "C"
                                    << "1.2.3" << -1;
    QTest::newRow("separator only") << "C"
                                    << "." << -1;
}

void TDetectorsDataTest::timeTexts()
{
    QFETCH(QString, locale);
    QFETCH(QString, text);
    QFETCH(int, tenths);
    const QLocale l(locale);
    const std::optional<quint8> parsed = DetectorCells::ParseTime(text, l);
    QCOMPARE(parsed.has_value(), tenths >= 0);
    if (tenths < 0)
        return;
    QCOMPARE(int(*parsed), tenths);
    // What is shown reads back as what is stored.
    QCOMPARE(DetectorCells::ParseTime(DetectorCells::TimeText(*parsed, l), l), parsed);
}

void TDetectorsDataTest::wholeCells_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value"); // -1 refused
    QTest::newRow("largest") << "254" << 254;
    QTest::newRow("255 is refused") << "255" << -1;
    QTest::newRow("fraction refused") << "1,5" << -1;
    QTest::newRow("fraction with point refused") << "1.5" << -1;
    QTest::newRow("empty is zero") << "" << 0;
    QTest::newRow("blanks around") << " 7 " << 7;
    QTest::newRow("negative") << "-3" << -1;
}

void TDetectorsDataTest::wholeCells()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    const std::optional<int> parsed = DetectorCells::ParseWhole(text);
    QCOMPARE(parsed.value_or(-1), value);
}

using TEdit = std::function<void(TDetectorsData &)>;
using TCheck = std::function<void()>;
Q_DECLARE_METATYPE(TEdit)
Q_DECLARE_METATYPE(TCheck)

void TDetectorsDataTest::refusedStoreChangesNothing_data()
{
    QTest::addColumn<TEdit>("edit");
    QTest::addColumn<QString>("message");

    QTest::newRow("two own detectors with one name")
        << TEdit([](TDetectorsData &d) { d.Row(2).Detector.Nazwa = "D1"; })
        << "Nazwa: \"D1\" już istnieje";
    QTest::newRow("own detector named like a group")
        << TEdit([](TDetectorsData &d) { d.Row(0).Detector.Nazwa = "G1"; })
        << "Nazwa: \"G1\" już istnieje";
    QTest::newRow("reserved word")
        << TEdit([](TDetectorsData &d) { d.Row(0).Detector.Nazwa = "int"; })
        << "Nazwa zmiennej \"int\" nie jest poprawna";
    QTest::newRow("own and foreign both new X") << TEdit([](TDetectorsData &d) {
        d.Row(0).Detector.Nazwa = "X";
        d.Foreign[0].Name = QStringLiteral("X");
    }) << "Nazwa: \"X\" już istnieje";
    QTest::newRow("two new foreign X") << TEdit([](TDetectorsData &d) {
        d.Foreign[0].Name = QStringLiteral("X");
        d.AddForeign();
        d.Foreign[1] = {1, QStringLiteral("3"), QStringLiteral("X")};
    }) << "Nazwa: \"X\" już istnieje";
    QTest::newRow("foreign named like the old name of a renamed own")
        << TEdit([](TDetectorsData &d) {
               d.Row(0).Detector.Nazwa = "Nowy";
               d.Foreign[0].Name = QStringLiteral("Nowy");
           })
        << "Nazwa: \"Nowy\" już istnieje";
    QTest::newRow("foreign empty number") << TEdit([](TDetectorsData &d) {
        d.Row(0).Detector.Nazwa = "Zmieniony";
        d.AddForeign();
        d.Foreign[1] = {1, QString(), QStringLiteral("DO2")};
    }) << "Błędny numer detektora: \"\"";
    QTest::newRow("foreign number not whole")
        << TEdit([](TDetectorsData &d) { d.Foreign[0].Number = QStringLiteral("a1"); })
        << "Błędny numer detektora: \"a1\"";
    QTest::newRow("foreign without controller")
        << TEdit([](TDetectorsData &d) { d.Foreign[0].Controller = -1; })
        << "Nie wybrano sterownika detektora obcego \"DO1\"";
    QTest::newRow("queue without exit loops")
        << TEdit([](TDetectorsData &d) { d.Queues[0].Out.clear(); })
        << "   [Kolejki] Brak pętli zjazdowych";
    QTest::newRow("queue on a detector that lost its name")
        << TEdit([](TDetectorsData &d) { d.Row(0).Detector.Nazwa.clear(); })
        << "[Kolejki] Kanał \"K1\": detektor nr 1 nie istnieje lub nie ma nazwy";
    QTest::newRow("statistics loops on two modules")
        << TEdit([](TDetectorsData &d) { d.Statistics[0].Second = 3; })
        << "   [Statystyka] Detektor \"D1\" znajduje się na innym module niż detektor \"D3\"";
    QTest::newRow("moved loop lands on another module")
        << TEdit([](TDetectorsData &d) { d.MoveRow(2, 0); })
        << "   [Statystyka] Detektor \"D1\" znajduje się na innym module niż detektor \"D2\"";
    QTest::newRow("statistics distance zero")
        << TEdit([](TDetectorsData &d) { d.Statistics[0].Distance = QStringLiteral("0"); })
        << "[Statystyka] Odległość musi być większa od zera";
    QTest::newRow("categories not increasing") << TEdit([](TDetectorsData &d) {
        d.Categories[0].Threshold = QStringLiteral("10");
        d.Categories[1].Threshold = QStringLiteral("5");
    }) << "[Statystyka] Próg nie może być mniejszy od poprzedniego";
    QTest::newRow("category without name")
        << TEdit([](TDetectorsData &d) { d.Categories[1].Name.clear(); })
        << "[Statystyka] Nazwa kategorii nie może być pusta";
    QTest::newRow("reporting point above the maximum")
        << TEdit([](TDetectorsData &d) { d.Points[0].Number = QStringLiteral("16777216"); })
        << "[Punkty meldunkowe] Numer posterunku jest większy niż dopuszczalne maksimum";
    QTest::newRow("reporting point without name")
        << TEdit([](TDetectorsData &d) { d.Points[0].Name = QStringLiteral("  "); })
        << "[Punkty meldunkowe] Nazwa posterunku jest wymagana";
}

void TDetectorsDataTest::refusedStoreChangesNothing()
{
    QFETCH(TEdit, edit);
    QFETCH(QString, message);
    TDetectorsData data;
    data.Load(GetCurrentProject());
    edit(data);
    const QString before = Snapshot();
    try {
        data.Store(GetCurrentProject());
        QFAIL("the store was not refused");
    } catch (const TError &e) {
        QVERIFY2(e.message().contains(message), qPrintable(e.message()));
    }
    QCOMPARE(Snapshot(), before);
}

void TDetectorsDataTest::acceptedStores_data()
{
    QTest::addColumn<TEdit>("edit");
    QTest::addColumn<TCheck>("check");

    QTest::newRow("nr ext stores NrExt and keeps the lamp")
        << TEdit([](TDetectorsData &d) { d.Row(0).Detector.NrExt = 7; }) << TCheck([] {
               QCOMPARE(Detektory[1].NrExt, quint8(7));
               QCOMPARE(Detektory[1].Lampka, quint8(41));
           });
    QTest::newRow("categories 10 and 20 store 10 and 2550") << TEdit([](TDetectorsData &d) {
        d.Categories[0].Threshold = QStringLiteral("10");
        d.Categories[1].Threshold = QStringLiteral("20");
    }) << TCheck([] {
        QCOMPARE(GetCurrentProject().StatisticsThresholds().size(), 2);
        QCOMPARE(GetCurrentProject().StatisticsThresholds()[0].Threshold, 10);
        QCOMPARE(GetCurrentProject().StatisticsThresholds()[1].Threshold, 2550);
    });
    QTest::newRow("reporting point 16777215 and a row without number")
        << TEdit([](TDetectorsData &d) {
               d.Points[0].Number = QStringLiteral("16777215");
               d.Points.append({QString(), QStringLiteral("bez numeru"), QString()});
           })
        << TCheck([] {
               QCOMPARE(GetCurrentProject().ReportingPoints().size(), 1);
               QCOMPARE(GetCurrentProject().ReportingPoints()[0].Number, 16777215);
           });
    QTest::newRow("removing the only foreign detector")
        << TEdit([](TDetectorsData &d) { d.RemoveForeign(0); })
        << TCheck([] { QCOMPARE(rc.IloscDetObcych, quint8(0)); });
    QTest::newRow("foreign sorted by controller name") << TEdit([](TDetectorsData &d) {
        d.AddForeign();
        d.Foreign[1] = {1, QStringLiteral("9"), QStringLiteral("DOA")};
    }) << TCheck([] {
        // Controller 1 is "SA", before controller 0 "SB".
        QCOMPARE(rc.IloscDetObcych, quint8(2));
        QCOMPARE(DetObce[1].Nazwa, QByteArray("DOA"));
        QCOMPARE(DetObce[1].sterownik, quint8(1));
        QCOMPARE(DetObce[2].Nazwa, QByteArray("DO1"));
    });
}

void TDetectorsDataTest::acceptedStores()
{
    QFETCH(TEdit, edit);
    QFETCH(TCheck, check);
    TDetectorsData data;
    data.Load(GetCurrentProject());
    edit(data);
    QVERIFY(data.Store(GetCurrentProject()));
    QVERIFY(GetZmiana());
    check();
}

void TDetectorsDataTest::unchangedStoreLeavesFlag()
{
    TDetectorsData data;
    data.Load(GetCurrentProject());
    const QString before = Snapshot();
    QVERIFY(!data.Store(GetCurrentProject()));
    QCOMPARE(Snapshot(), before);
    QVERIFY(!GetZmiana());
}

void TDetectorsDataTest::movedRowKeepsEveryProgramsTimes()
{
    TDetectorsData data;
    data.Load(GetCurrentProject());
    const QString position0 = data.PositionText(0);
    // The statistics channel's loops would land on two modules; that has its own case.
    data.Statistics[0] = {};
    data.MoveRow(2, 0); // D3 to the top
    QCOMPARE(data.PositionText(0), position0);
    QVERIFY(data.Store(GetCurrentProject()));
    QCOMPARE(Detektory[1].Nazwa, QByteArray("D3"));
    QCOMPARE(Detektory[2].Nazwa, QByteArray("D1"));
    QCOMPARE(Detektory[3].Nazwa, QByteArray("D2"));
    QCOMPARE(Detektory[1].Adr, quint8(33)); // the slot keeps its channel
    QCOMPARE(Detektory[1].Lampka, quint8(43));
    for (int p = 1; p <= MaxProgCzasow; ++p) {
        QCOMPARE(int(DetektoryCzasy[p][1].TO1), 10 * p + 3);
        QCOMPARE(int(DetektoryCzasy[p][2].TO1), 10 * p + 1);
        QCOMPARE(int(DetektoryCzasy[p][4].TO1), 10 * p + 4);
    }
}

void TDetectorsDataTest::channelsFollowRenamedAndMovedDetectors()
{
    TDetectorsData data;
    data.Load(GetCurrentProject());
    QCOMPARE(data.DetectorNames(data.Queues[0].In), QStringLiteral("D1"));
    data.Row(0).Detector.Nazwa = "Wlot";
    QCOMPARE(data.DetectorNames(data.Queues[0].In), QStringLiteral("Wlot"));
    data.MoveRow(0, 1); // Wlot now lands in slot 2, D2 in slot 1
    QVERIFY(data.Store(GetCurrentProject()));
    const TProject &p = GetCurrentProject();
    QCOMPARE(p.QueueChannels()[0].InDetectors, QList<qint32>{2});
    QCOMPARE(p.QueueChannels()[0].OutDetectors, QList<qint32>{1});
    QCOMPARE(p.StatisticsChannels()[0].FirstLoopIdx, 2);
    QCOMPARE(p.StatisticsChannels()[0].SecondLoopIdx, 1);
    QCOMPARE(Detektory[2].Nazwa, QByteArray("Wlot"));

    // A channel stored on a detector that no longer exists is reported, never stored as -1.
    GetCurrentProject().QueueChannels()[0].InDetectors = {-1};
    data.Load(GetCurrentProject());
    QVERIFY(data.QueueErrors().join(QLatin1Char('\n')).contains(QStringLiteral("nr -1")));
}

void TDetectorsDataTest::foreignCapacityAndOrder()
{
    TDetectorsData data;
    data.Load(GetCurrentProject());
    while (data.Foreign.size() < MaxDetObcych)
        QVERIFY(data.AddForeign());
    QVERIFY(!data.AddForeign());
    QCOMPARE(data.Foreign.size(), MaxDetObcych);
}

void TDetectorsDataTest::loadingShowsProgramsAndFaults()
{
    TDetectorsData data;
    data.Load(GetCurrentProject());
    QCOMPARE(data.ProgramCount(), 3);
    QVERIFY(data.ProgramHidesTimes(0));
    QVERIFY(!data.ProgramHidesTimes(2));
    QCOMPARE(data.ProgramCaption(2), QStringLiteral("[P2] Dzienny"));
    // The entry program is no fault reaction.
    QCOMPARE(data.FaultNames().size(), 5);
    QCOMPARE(data.FaultNames()[4], QStringLiteral("Pr2-Dzienny"));
    QCOMPARE(data.PositionText(2), QStringLiteral("34.19 [ 3] "));
    QCOMPARE(data.PositionText(0), QStringLiteral("33.1 [ 1] "));
    QCOMPARE(data.Queues.size(), 2); // one blank row after the channels
    QVERIFY(data.Queues.last().Name.isEmpty());
}

QTEST_GUILESS_MAIN(TDetectorsDataTest)
#include "DetectorsDataTest.moc"
