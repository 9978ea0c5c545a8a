// Mapping between the settings page's controls and the stored values: which button a value
// selects, what a choice stores, and the values the slave page refuses to show.
#include "editing/equipment/ControllerSettings.h"
#include "model/Error.h"

#include <QTest>

Q_DECLARE_METATYPE(TCoordination)

class TControllerSettingsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aggregation_data();
    void aggregation();
    void pushButton_data();
    void pushButton();
    void policePanel_data();
    void policePanel();
    void dimming_data();
    void dimming();
    void localPagesShow_data();
    void localPagesShow();
    void masterStores();
    void independentStores();
    void slaveRefuses_data();
    void slaveRefuses();
    void slaveRoundTrip();
    void uncheckedGroupsLeaveFields();
};

void TControllerSettingsTest::aggregation_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("index");
    QTest::newRow("1") << 1 << 0;
    QTest::newRow("15") << 15 << 3;
    QTest::newRow("60") << 60 << 5;
    QTest::newRow("7 selects none") << 7 << -1;
    QTest::newRow("0 selects none") << 0 << -1;
}

void TControllerSettingsTest::aggregation()
{
    QFETCH(int, stored);
    QFETCH(int, index);
    QCOMPARE(AggregationIndex(quint8(stored)), index);
    QCOMPARE(int(AggregationFromIndex(index, quint8(stored))), stored);
    QCOMPARE(int(AggregationFromIndex(4, quint8(stored))), 30);
}

void TControllerSettingsTest::pushButton_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("storedBack");
    QTest::newRow("0 is Czekaj") << 0 << 1 << 0;
    QTest::newRow("1 is Włącz") << 1 << 0 << 1;
    QTest::newRow("other values show Włącz") << 7 << 0 << 1;
}

void TControllerSettingsTest::pushButton()
{
    QFETCH(int, stored);
    QFETCH(int, index);
    QFETCH(int, storedBack);
    QCOMPARE(PushButtonIndex(quint8(stored)), index);
    QCOMPARE(int(PushButtonFromIndex(index, quint8(stored))), storedBack);
    QCOMPARE(int(PushButtonFromIndex(-1, quint8(stored))), stored);
}

void TControllerSettingsTest::policePanel_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("storedBack");
    QTest::newRow("none") << 0 << 0;
    QTest::newRow("yellow flash and screen") << 0x09 << 0x09;
    QTest::newRow("dark alone") << 0x04 << 0x04;
    QTest::newRow("unknown bits cleared") << 0xF3 << 0x03;
}

void TControllerSettingsTest::policePanel()
{
    QFETCH(int, bits);
    QFETCH(int, storedBack);
    QCOMPARE(int(TPolicePanel::FromBits(quint8(bits)).ToBits()), storedBack);
}

void TControllerSettingsTest::dimming_data()
{
    QTest::addColumn<int>("city");
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("latitude");
    QTest::addColumn<int>("longitude");
    QTest::newRow("first") << 0 << "Gdańsk" << 5442651 << 1858415;
    QTest::newRow("last") << 17 << "Kraków" << 5007183 << 1995413;
    QTest::newRow("none chosen") << -1 << "" << 0 << 0;
}

void TControllerSettingsTest::dimming()
{
    QFETCH(int, city);
    QFETCH(QString, name);
    QFETCH(int, latitude);
    QFETCH(int, longitude);
    const TDimming d = BuildDimming(DimmingMode_Sunset, city, -15, 20);
    QCOMPARE(d.Mode, DimmingMode_Sunset);
    QCOMPARE(d.City, name);
    QCOMPARE(d.Latitude, latitude);
    QCOMPARE(d.Longitude, longitude);
    QCOMPARE(d.OnCorrection, -15);
    QCOMPARE(d.OffCorrection, 20);
    QCOMPARE(CityNames().size(), 18);
}

void TControllerSettingsTest::localPagesShow_data()
{
    QTest::addColumn<int>("tb");
    QTest::addColumn<int>("time");
    QTest::addColumn<int>("tbIndex");
    QTest::addColumn<int>("timeIndex");
    QTest::newRow("none") << int(TBSource_None) << int(TimeSynchronization_None) << 0 << 0;
    QTest::newRow("from master shows Brak")
        << int(TBSource_Master) << int(TimeSynchronization_Master) << 0 << 0;
    QTest::newRow("time and hub") << int(TBSource_Time) << int(TimeSynchronization_CorvexHub) << 1
                                  << 1;
    QTest::newRow("input 8 and GPS") << int(TBSource_In8) << int(TimeSynchronization_GPS) << 2 << 3;
    QTest::newRow("damaged values show nothing") << 9 << 9 << -1 << -1;
}

void TControllerSettingsTest::localPagesShow()
{
    QFETCH(int, tb);
    QFETCH(int, time);
    QFETCH(int, tbIndex);
    QFETCH(int, timeIndex);
    TCoordination c;
    c.TBSource = TTBSource(tb);
    c.TimeSynchronization = TTimeSynchronization(time);
    const TMasterChoice master = TMasterChoice::Of(c);
    QCOMPARE(master.tbSource, tbIndex);
    QCOMPARE(master.timeSync, timeIndex);
    const TIndependentChoice independent = TIndependentChoice::Of(c);
    QCOMPARE(independent.tbSource, tbIndex);
    QCOMPARE(independent.timeSync, timeIndex);
}

void TControllerSettingsTest::masterStores()
{
    TCoordination c;
    c.Role = ControllerRole_Slave;
    c.ProgramSource = ProgramSource_Master;
    c.MediumIn = CoordinationMedium_LAN_Q38;
    TMasterChoice choice;
    choice.rs485 = true;
    choice.lanQ38 = true;
    choice.tbSource = 2;
    choice.timeSync = 1;
    choice.StoreInto(c);
    QCOMPARE(c.Role, ControllerRole_Master);
    QCOMPARE(c.ProgramSource, ProgramSource_Scheduler);
    QCOMPARE(int(c.MediumOut.Bits), 1 | 4);
    QCOMPARE(c.TBSource, TBSource_In8);
    QCOMPARE(c.TimeSynchronization, TimeSynchronization_CorvexHub);
    QCOMPARE(c.MediumIn, CoordinationMedium_LAN_Q38); // unchanged
}

void TControllerSettingsTest::independentStores()
{
    TCoordination c;
    c.ProgramSource = ProgramSource_Master;
    c.MediumIn = CoordinationMedium_LAN;
    TIndependentChoice{1, 2}.StoreInto(c);
    QCOMPARE(c.Role, ControllerRole_Independent);
    QVERIFY(c.MediumOut.IsEmpty());
    QCOMPARE(c.ProgramSource, ProgramSource_Scheduler);
    QCOMPARE(c.TBSource, TBSource_Time);
    QCOMPARE(c.TimeSynchronization, TimeSynchronization_NTP);
    QCOMPARE(c.MediumIn, CoordinationMedium_LAN);
}

void TControllerSettingsTest::slaveRefuses_data()
{
    QTest::addColumn<TCoordination>("coordination");
    QTest::addColumn<QString>("message");
    TCoordination medium;
    medium.MediumIn = TCoordinationMedium(255);
    QTest::newRow("medium") << medium << "Invalid medium";
    TCoordination source;
    source.ProgramSource = TProgramSource(2);
    QTest::newRow("program source") << source << "Invalid program source";
    TCoordination tb;
    tb.TBSource = TTBSource(4);
    QTest::newRow("tb source") << tb << "Invalid tb source";
    TCoordination time;
    time.TimeSynchronization = TTimeSynchronization(5);
    QTest::newRow("time sync") << time << "Invalid time sync";
}

void TControllerSettingsTest::slaveRefuses()
{
    QFETCH(TCoordination, coordination);
    QFETCH(QString, message);
    try {
        TSlaveChoice::Of(coordination);
        QFAIL("no error");
    } catch (const TError &error) {
        QCOMPARE(error.message(), message);
    }
}

void TControllerSettingsTest::slaveRoundTrip()
{
    TCoordination c;
    c.ProgramSource = ProgramSource_Master;
    c.TBSource = TBSource_Master;
    c.TimeSynchronization = TimeSynchronization_GPS;
    c.MediumIn = CoordinationMedium_LAN;
    const TSlaveChoice choice = TSlaveChoice::Of(c);
    QCOMPARE(choice.programSource, 1);
    QCOMPARE(choice.tbSource, 1);
    QCOMPARE(choice.timeSync, 4);
    QCOMPARE(choice.medium, 1);
    TCoordination stored;
    choice.StoreInto(stored);
    QCOMPARE(stored.Role, ControllerRole_Slave);
    QVERIFY(stored.MediumOut.IsEmpty());
    stored.Role = c.Role;
    stored.MediumOut = c.MediumOut;
    QCOMPARE(stored, c);
}

void TControllerSettingsTest::uncheckedGroupsLeaveFields()
{
    TCoordination c;
    c.TBSource = TBSource_In8;
    c.TimeSynchronization = TimeSynchronization_GPS;
    c.ProgramSource = ProgramSource_Master;
    c.MediumIn = CoordinationMedium_LAN_Q38;
    TCoordination slave = c;
    TSlaveChoice{}.StoreInto(slave);
    QCOMPARE(slave.TBSource, c.TBSource);
    QCOMPARE(slave.TimeSynchronization, c.TimeSynchronization);
    QCOMPARE(slave.ProgramSource, c.ProgramSource);
    QCOMPARE(slave.MediumIn, c.MediumIn);
    TCoordination master = c;
    TMasterChoice{}.StoreInto(master);
    QCOMPARE(master.TBSource, c.TBSource);
    QCOMPARE(master.TimeSynchronization, c.TimeSynchronization);
}

QTEST_APPLESS_MAIN(TControllerSettingsTest)
#include "ControllerSettingsTest.moc"
