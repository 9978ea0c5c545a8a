// The "IntergreenGeometry" member of the project document: its exact text, the round trip,
// the reader's refusals naming their element, and that a project without geometry keeps the
// document it had, byte for byte.
#include "ProjectFixtures.h"

#include "files/ProjectContainer.h"
#include "files/ProjectFile.h"
#include "files/ProjectJson.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Group 1 a vehicle stream and a turning one, group 2 a pedestrian stream.
TIntergreenGeometry smallGeometry()
{
    TIntergreenGeometry g;
    g.Streams = {{QStringLiteral("K1a"), 1, 1000, 1400, 1000, 300},
                 {QStringLiteral("K1b"), 1, 825, 1000, 1050, 300},
                 {QStringLiteral("P2"), 2, 140, 100, 0, 0}};
    g.Points = {{QStringLiteral("K1a"), QStringLiteral("P2"), 800, 0},
                {QStringLiteral("P2"), QStringLiteral("K1b"), 1205, 1}};
    return g;
}

QJsonObject geometryDocument()
{
    BuildSmallProject();
    GetCurrentProject().IntergreenGeometry() = smallGeometry();
    return CurrentDocument();
}

} // namespace

class GeometryJsonTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void writtenText();
    void roundTrip();
    void withoutGeometryNothingChanges();
    void refused_data();
    void refused();

private:
    QTemporaryDir fDir;
};

void GeometryJsonTest::writtenText()
{
    BuildSmallProject();
    GetCurrentProject().IntergreenGeometry() = smallGeometry();
    const QByteArray document = SerializeProject(GetCurrentProject());
    const qsizetype at = document.indexOf("\"IntergreenGeometry\"");
    QVERIFY(at > document.indexOf("\"IntergreenMatrix\""));
    QVERIFY(at < document.indexOf("\"Detectors\""));
    for (const char *text :
         {"\"Name\": \"K1b\"", "\"Group\": 1", "\"ClearingSpeed\": 8.25", "\"EnteringSpeed\": 10.0",
          "\"Length\": 10.5", "\"ClearanceTime\": 0.0", "\"Distances\": [\n"})
        QVERIFY2(document.indexOf(text, at) > 0, text);
    QVERIFY(document.indexOf("12.05,", at) > 0);
    QVERIFY(document.indexOf("0.01\n", at) > 0);
}

void GeometryJsonTest::roundTrip()
{
    BuildSmallProject();
    GetCurrentProject().IntergreenGeometry() = smallGeometry();
    const QString path = fDir.filePath(QStringLiteral("geometry.prg"));
    ZapisProjektu(path, GetCurrentProject());
    const QByteArray before = SerializeProject(GetCurrentProject());
    QCOMPARE(ReadFileBytes(fileBytes(path)), QString());
    QVERIFY(GetCurrentProject().IntergreenGeometry() == smallGeometry());
    QCOMPARE(SerializeProject(GetCurrentProject()), before);
    // A document written by hand with whole numbers reads the same.
    QJsonObject doc = geometryDocument();
    doc = WithPath(doc, "IntergreenGeometry/Streams/0/ClearingSpeed", 10);
    QCOMPARE(ReadFileBytes(FileFromDocument(doc)), QString());
    QVERIFY(GetCurrentProject().IntergreenGeometry() == smallGeometry());
}

void GeometryJsonTest::withoutGeometryNothingChanges()
{
    BuildSmallProject();
    const QString first = fDir.filePath(QStringLiteral("plain.prg"));
    const QString second = fDir.filePath(QStringLiteral("plain-again.prg"));
    ZapisProjektu(first, GetCurrentProject());
    QVERIFY(!SerializeProject(GetCurrentProject()).contains("IntergreenGeometry"));
    QCOMPARE(ReadFileBytes(fileBytes(first)), QString());
    QVERIFY(GetCurrentProject().IntergreenGeometry().IsEmpty());
    ZapisProjektu(second, GetCurrentProject());
    QCOMPARE(fileBytes(second), fileBytes(first));

    // A geometry with no stream left is no geometry: the member goes.
    QJsonObject doc = geometryDocument();
    doc = WithPath(doc, "IntergreenGeometry/Streams", QJsonArray());
    doc = WithPath(doc, "IntergreenGeometry/ConflictPoints", QJsonArray());
    QCOMPARE(ReadFileBytes(FileFromDocument(doc)), QString());
    QVERIFY(GetCurrentProject().IntergreenGeometry().IsEmpty());
    QVERIFY(!SerializeProject(GetCurrentProject()).contains("IntergreenGeometry"));
}

void GeometryJsonTest::refused_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<QString>("detail");

    const QJsonValue none(QJsonValue::Undefined);
    const QString s0 = QStringLiteral("IntergreenGeometry/Streams/0/");
    const QString p1 = QStringLiteral("IntergreenGeometry/ConflictPoints/1/");
    QTest::newRow("member as array")
        << "IntergreenGeometry" << QJsonValue(QJsonArray()) << "\"IntergreenGeometry\"";
    QTest::newRow("no streams") << "IntergreenGeometry/Streams" << none << "\"Streams\"";
    QTest::newRow("name not an identifier")
        << s0 + "Name" << QJsonValue("K 1") << "IntergreenGeometry.Streams[0].Name";
    QTest::newRow("name of 17 characters")
        << s0 + "Name" << QJsonValue("K1234567890123456") << "Streams[0].Name";
    QTest::newRow("name repeated") << "IntergreenGeometry/Streams/1/Name" << QJsonValue("K1a")
                                   << "Streams[1].Name\": strumień \"K1a\" powtórzony";
    QTest::newRow("no group") << s0 + "Group" << none << "Streams[0].Group";
    QTest::newRow("group 0") << s0 + "Group" << QJsonValue(0) << "poza zakresem 1..3";
    QTest::newRow("group above the count") << s0 + "Group" << QJsonValue(4) << "1..3";
    QTest::newRow("speed as text") << s0 + "ClearingSpeed" << QJsonValue("10")
                                   << "Streams[0].ClearingSpeed\": oczekiwano: liczba";
    QTest::newRow("three places") << s0 + "EnteringSpeed" << QJsonValue(14.125)
                                  << "więcej niż dwa miejsca";
    QTest::newRow("speed 0") << s0 + "EnteringSpeed" << QJsonValue(0) << "poza zakresem 0.1..50.0";
    QTest::newRow("speed 50.01") << s0 + "ClearingSpeed" << QJsonValue(50.01) << "0.1..50.0";
    QTest::newRow("length negative") << s0 + "Length" << QJsonValue(-1) << "Streams[0].Length";
    QTest::newRow("no yellow") << s0 + "ClearanceTime" << none << "Streams[0].ClearanceTime";
    QTest::newRow("yellow 30.5") << s0 + "ClearanceTime" << QJsonValue(30.5) << "0.0..30.0";
    QTest::newRow("unknown stream") << p1 + "Streams/0" << QJsonValue("X")
                                    << "ConflictPoints[1].Streams[0]\": nieznany strumień \"X\"";
    QTest::newRow("stream with itself")
        << p1 + "Streams/1" << QJsonValue("P2") << "punkt strumienia z nim samym";
    QTest::newRow("streams of one group")
        << p1 + "Streams/0" << QJsonValue("K1a") << "strumienie tej samej grupy 1";
    QTest::newRow("one stream") << p1 + "Streams" << QJsonValue(QJsonArray{"P2"})
                                << "oczekiwano dwóch strumieni";
    QTest::newRow("three distances")
        << p1 + "Distances" << QJsonValue(QJsonArray{1, 2, 3}) << "ConflictPoints[1].Distances";
    QTest::newRow("distance 500.5") << p1 + "Distances/1" << QJsonValue(500.5)
                                    << "ConflictPoints[1].Distances[1]\": wartość 500.5";
    QTest::newRow("distance null")
        << p1 + "Distances/0" << QJsonValue(QJsonValue::Null) << "Distances[0]";
}

void GeometryJsonTest::refused()
{
    QFETCH(QString, where);
    QFETCH(QJsonValue, value);
    QFETCH(QString, detail);
    const QJsonObject doc = WithPath(geometryDocument(), where, value);
    const QString error = ReadFileBytes(FileFromDocument(doc));
    QVERIFY2(error.contains(detail), qPrintable(error));
    QVERIFY2(error.contains(QStringLiteral("Nieobsługiwana wersja pliku")), qPrintable(error));
}

QTEST_GUILESS_MAIN(GeometryJsonTest)
#include "GeometryJsonTest.moc"
