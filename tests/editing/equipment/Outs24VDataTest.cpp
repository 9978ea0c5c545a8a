// The 24 V outputs window's working copy without the window: moves, names, lamp values and the
// dirty flag.
#include "editing/equipment/Outs24VData.h"

#include "model/AnsiText.h"
#include "model/Names.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QTest>

namespace {

void BuildProject()
{
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    rc.IloscGrup = 2;
    Grupy[1] = {};
    Grupy[1].Nazwa = "G1";
    Grupy[1].Nr = 1;
    Grupy[2].Nazwa = "G2";
    Grupy[2].Nr = 2;
    rc.IloscDet = 2;
    Detektory[1].Nazwa = "P1";
    Detektory[1].Nr = 11;
    Detektory[2].Nr = 12; // unnamed: not offered for a lamp
    rc.IloscWy24V = 3;
    for (int i = 1; i <= 3; ++i) {
        TWy24V &w = Wy24V[i];
        w.Adr = 31;
        w.Kanal = quint8(i - 1);
        w.Nr = quint8(i);
        w.Modul = 2;
        w.Nazwa = "W" + QByteArray::number(i);
        w.TypWyjscia = quint8(i % 4);
        w.Funkcja = "return " + QByteArray::number(i) + ";";
    }
    SetZmiana(false);
}

} // namespace

class TOuts24VDataTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { BuildProject(); }

    void moveKeepsChannels_data();
    void moveKeepsChannels();
    void names_data();
    void names();
    void lampKinds_data();
    void lampKinds();
    void flagOnlyWhenChanged();
};

void TOuts24VDataTest::moveKeepsChannels_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QByteArrayList>("names");
    QTest::newRow("third to the top") << 2 << 0 << QByteArrayList{"W3", "W1", "W2"};
    QTest::newRow("top to the end") << 0 << 2 << QByteArrayList{"W2", "W3", "W1"};
    QTest::newRow("past the count ignored") << 0 << 3 << QByteArrayList{"W1", "W2", "W3"};
}

void TOuts24VDataTest::moveKeepsChannels()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QByteArrayList, names);
    TOuts24VData data;
    data.Load();
    const QStringList numbers = {data.NumberText(0), data.NumberText(1), data.NumberText(2)};
    data.Move(from, to);
    QCOMPARE((QStringList{data.NumberText(0), data.NumberText(1), data.NumberText(2)}), numbers);
    QCOMPARE(numbers[0], QStringLiteral("31.1 [  1]"));
    data.Store();
    for (int i = 0; i < 3; ++i) {
        QCOMPARE(Wy24V[i + 1].Nazwa, names[i]);
        const int original = names[i].mid(1).toInt();
        QCOMPARE(int(Wy24V[i + 1].TypWyjscia), original % 4);
        QCOMPARE(Wy24V[i + 1].Funkcja, "return " + QByteArray::number(original) + ";");
        QCOMPARE(int(Wy24V[i + 1].Kanal), i);
        QCOMPARE(int(Wy24V[i + 1].Nr), i + 1);
    }
}

void TOuts24VDataTest::names_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("error");
    QTest::newRow("own name kept") << "W1"
                                   << "";
    QTest::newRow("like a group") << "G1"
                                  << "Nazwa \"G1\" jest już użyta w projekcie";
    QTest::newRow("like another row") << "W2"
                                      << "Nazwa \"W2\" jest już użyta w projekcie";
    QTest::newRow("not an identifier") << "1x"
                                       << "Nazwa \"1x\" jest nieprawidłowa";
    QTest::newRow("reserved") << "int"
                              << "Nazwa \"int\" jest nieprawidłowa";
    QTest::newRow("empty allowed") << ""
                                   << "";
    QTest::newRow("new name") << "Lampa"
                              << "";
}

void TOuts24VDataTest::names()
{
    QFETCH(QString, name);
    QFETCH(QString, error);
    TOuts24VData data;
    data.Load();
    QCOMPARE(data.SetName(0, name), error);
    QCOMPARE(data.Name(0), error.isEmpty() ? name : QStringLiteral("W1"));
}

void TOuts24VDataTest::lampKinds_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<QString>("name");
    QTest::newRow("Włącz") << 0 << "Włącz";
    QTest::newRow("Czekaj") << 1 << "Czekaj";
}

void TOuts24VDataTest::lampKinds()
{
    QFETCH(int, kind);
    QFETCH(QString, name);
    TOuts24VData data;
    data.Load();
    QCOMPARE(TOuts24VData::LampDetectors().size(), 1);
    QCOMPARE(TOuts24VData::LampDetectors()[0].Text, QStringLiteral("[11] P1"));
    QCOMPARE(TOuts24VData::LampGroups().size(), 2);
    data.SetType(0, 1);
    data.SetLamp(0, kind, 2, 11);
    QCOMPARE(data.Description(0),
             QStringLiteral("Lampka - Typ: %1;  Det: [11] P1;   Gr: [2] G2").arg(name));
    QVERIFY(data.Store());
    QCOMPARE(int(Wy24V[1].TypLampki), kind);
    QCOMPARE(int(Wy24V[1].grupa), 2);
    QCOMPARE(int(Wy24V[1].Detektor), 11);
}

void TOuts24VDataTest::flagOnlyWhenChanged()
{
    TOuts24VData data;
    data.Load();
    QVERIFY(!data.Store());
    QVERIFY(!GetZmiana());
    data.SetFunction(1, QStringLiteral("return 0;"));
    QVERIFY(data.Store());
    QVERIFY(GetZmiana());
    QCOMPARE(Wy24V[2].Funkcja, QByteArray("return 0;"));
}

QTEST_GUILESS_MAIN(TOuts24VDataTest)
#include "Outs24VDataTest.moc"
