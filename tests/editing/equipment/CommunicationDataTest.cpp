// The communication dialog's working copy without the dialog: what a store keeps and drops, and
// the renumbering of the foreign objects that refer to cooperating controllers by position.
#include "editing/equipment/CommunicationData.h"

#include "model/Error.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QTest>

namespace {

// Six cooperating controllers; a foreign group uses the fourth, a foreign detector the sixth and
// an imported variable the fifth.
void BuildProject()
{
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    rc.IloscSter = 6;
    for (int i = 1; i <= 6; ++i)
        Sterowniki[i] = {"S" + QByteArray::number(i), "10.0.0." + QByteArray::number(i),
                         "opis " + QByteArray::number(i)};
    rc.IloscGrupObcych = 1;
    GrupyObce[1] = {"GO1", 2, 3};
    rc.IloscDetObcych = 1;
    DetObce[1] = {5, 7, "DO1"};
    ZmImport.Add("zi1", "4", "", "3");
    SetZmiana(false);
}

QString Snapshot()
{
    QStringList s;
    for (int i = 1; i <= MaxSter; ++i)
        s << QString::fromLatin1(Sterowniki[i].Nazwa + Sterowniki[i].IP + Sterowniki[i].Opis);
    const TNetworkConfiguration &c = GetCurrentProject().NetworkConfiguration();
    s << QString::number(rc.IloscSter) << QString::fromLatin1(rc.NazwaSter) << c.Name << c.IpAddress
      << QString::number(GrupyObce[1].sterownik) << QString::number(DetObce[1].sterownik)
      << QString::fromLatin1(ZmImport[0].Typ) << QString::number(GetZmiana());
    return s.join(QLatin1Char('|'));
}

using TEdit = std::function<void(TCommunicationData &)>;

} // namespace

Q_DECLARE_METATYPE(TEdit)

class TCommunicationDataTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { BuildProject(); }

    void sixControllersKeptUnchanged();
    void blanksRemovedAndNamelessRowsDropped();
    void removingRenumbersUsers();
    void refusedStoreChangesNothing_data();
    void refusedStoreChangesNothing();
    void rowsAtLimitsRefused();
};

void TCommunicationDataTest::sixControllersKeptUnchanged()
{
    TCommunicationData data;
    data.Load(GetCurrentProject());
    QCOMPARE(data.Rows.size(), 6);
    const QString before = Snapshot();
    QVERIFY(!data.Store(GetCurrentProject()));
    QCOMPARE(Snapshot(), before);
    QVERIFY(!GetZmiana());
}

void TCommunicationDataTest::blanksRemovedAndNamelessRowsDropped()
{
    CzyscZmienne();
    TCommunicationData data;
    data.Load(GetCurrentProject());
    QCOMPARE(data.Rows.size(), 1); // one empty row when there are none
    data.ControllerName = QStringLiteral("  Skrzyżowanie ");
    data.IpAddress = QStringLiteral(" 192. 168.  1. 5 ");
    data.Rows[0] = {QStringLiteral("10. 1. 1. 1"), QStringLiteral("Pn"), QStringLiteral("północ")};
    QVERIFY(data.AddRow());
    data.Rows[1] = {QStringLiteral("10.1.1.2"), QString(), QStringLiteral("bez nazwy")};
    QVERIFY(data.AddRow());
    data.Rows[2] = {QStringLiteral(" .  .  . "), QStringLiteral("Pd"), QString()};
    QVERIFY(data.Store(GetCurrentProject()));
    QVERIFY(GetZmiana());
    const TNetworkConfiguration &c = GetCurrentProject().NetworkConfiguration();
    QCOMPARE(c.Name, QStringLiteral("Skrzyżowanie"));
    QCOMPARE(c.IpAddress, QStringLiteral("192.168.1.5"));
    QCOMPARE(rc.NazwaSter, TextToAnsi(QStringLiteral("  Skrzyżowanie ")));
    QCOMPARE(rc.IloscSter, quint8(1));
    QCOMPARE(Sterowniki[1].IP, QByteArray("10.1.1.1"));
    QCOMPARE(AnsiToText(Sterowniki[1].Opis), QStringLiteral("północ"));
}

void TCommunicationDataTest::removingRenumbersUsers()
{
    TCommunicationData data;
    data.Load(GetCurrentProject());
    // The first two controllers are used by nobody.
    QVERIFY(data.RemoveRow(0).isEmpty());
    data.Rows[0].Name.clear(); // S2 dropped at the store
    QVERIFY(data.Store(GetCurrentProject()));
    QCOMPARE(rc.IloscSter, quint8(4));
    QCOMPARE(Sterowniki[1].Nazwa, QByteArray("S3"));
    QCOMPARE(GrupyObce[1].sterownik, quint8(1)); // S4
    QCOMPARE(DetObce[1].sterownik, quint8(3));   // S6
    QCOMPARE(ZmImport[0].Typ, QByteArray("2"));  // S5
    QCOMPARE(Sterowniki[GrupyObce[1].sterownik + 1].Nazwa, QByteArray("S4"));
}

void TCommunicationDataTest::refusedStoreChangesNothing_data()
{
    QTest::addColumn<TEdit>("edit");
    QTest::addColumn<QString>("message");
    QTest::newRow("dropping a controller a foreign group uses")
        << TEdit([](TCommunicationData &d) { d.Rows[3].Ip.clear(); })
        << "Sterownik \"S4\" jest używany przez: GO1";
    QTest::newRow("dropping a controller an imported variable uses")
        << TEdit([](TCommunicationData &d) { d.Rows[4].Name = QStringLiteral(" "); })
        << "Sterownik \"S5\" jest używany przez: zi1";
    QTest::newRow("two rows with one name") << TEdit([](TCommunicationData &d) {
        d.ControllerName = QStringLiteral("nowa");
        d.Rows[1].Name = QStringLiteral("S1");
    }) << "Nazwa: \"S1\" już istnieje";
    QTest::newRow("not an identifier")
        << TEdit([](TCommunicationData &d) { d.Rows[0].Name = QStringLiteral("1abc"); })
        << "Nazwa \"1abc\" jest nieprawidłowa";
    QTest::newRow("reserved word")
        << TEdit([](TCommunicationData &d) { d.Rows[0].Name = QStringLiteral("int"); })
        << "Nazwa \"int\" jest nieprawidłowa";
    QTest::newRow("longer than eight")
        << TEdit([](TCommunicationData &d) { d.Rows[0].Name = QStringLiteral("Sterownik"); })
        << "Nazwa sterownika \"Sterownik\" jest dłuższa niż 8 znaków";
}

void TCommunicationDataTest::refusedStoreChangesNothing()
{
    QFETCH(TEdit, edit);
    QFETCH(QString, message);
    TCommunicationData data;
    data.Load(GetCurrentProject());
    edit(data);
    const QString before = Snapshot();
    try {
        data.Store(GetCurrentProject());
        QFAIL("the store was not refused");
    } catch (const TError &e) {
        QCOMPARE(e.message(), message);
    }
    QCOMPARE(Snapshot(), before);
}

void TCommunicationDataTest::rowsAtLimitsRefused()
{
    TCommunicationData data;
    data.Load(GetCurrentProject());
    // A used controller's row is not removed, and the message names its users.
    QCOMPARE(data.RemoveRow(5), QStringLiteral("Sterownik \"S6\" jest używany przez: DO1"));
    QCOMPARE(data.Rows.size(), 6);
    while (data.Rows.size() < MaxSter)
        QVERIFY(data.AddRow());
    QVERIFY(!data.AddRow());
    QCOMPARE(data.Rows.size(), MaxSter);
    // Removing stops at the last row.
    CzyscZmienne();
    data.Load(GetCurrentProject());
    QVERIFY(data.AddRow());
    QVERIFY(data.RemoveRow(1).isEmpty());
    QVERIFY(data.RemoveRow(0).isEmpty());
    QCOMPARE(data.Rows.size(), 1);
}

QTEST_GUILESS_MAIN(TCommunicationDataTest)
#include "CommunicationDataTest.moc"
