// The project file's JSON text: the layout must be byte-exact, since other tools and version
// control diff the documents we write (the escaping is tests/model/JsonStringTest.cpp).
#include "files/JsonWriter.h"
#include "model/Error.h"

#include <QTest>

class JsonWriterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void layout_data();
    void layout();
    void unbalancedIsRefused();
};

void JsonWriterTest::layout_data()
{
    QTest::addColumn<int>("which");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("empty object") << 0 << QByteArray("{}");
    QTest::newRow("empty members") << 1 << QByteArray("{\n\t\"a\": [],\n\t\"b\": {}\n}");
    QTest::newRow("nested, one member per line, tab indented")
        << 2
        << QByteArray(
               "{\n\t\"n\": -5,\n\t\"t\": true,\n\t\"s\": \"x\",\n\t\"o\": {\n\t\t\"k\": null\n"
               "\t},\n\t\"a\": [\n\t\t1,\n\t\tnull,\n\t\t\"\\/\",\n\t\t{\n\t\t\t\"f\": false\n"
               "\t\t}\n\t]\n}");
}

void JsonWriterTest::layout()
{
    QFETCH(int, which);
    QFETCH(QByteArray, expected);
    TJsonWriter w;
    w.BeginObject();
    if (which == 1) {
        w.BeginArray("a");
        w.EndArray();
        w.BeginObject("b");
        w.EndObject();
    } else if (which == 2) {
        w.Int("n", -5);
        w.Bool("t", true);
        w.String("s", u"x");
        w.BeginObject("o");
        w.Null("k");
        w.EndObject();
        w.BeginArray("a");
        w.Int(1);
        w.Null();
        w.String(u"/");
        w.BeginObject();
        w.Bool("f", false);
        w.EndObject();
        w.EndArray();
    }
    w.EndObject();
    QCOMPARE(w.Result(), expected);
}

void JsonWriterTest::unbalancedIsRefused()
{
    TJsonWriter open;
    open.BeginObject();
    QVERIFY_THROWS_EXCEPTION(TError, open.Result());
    TJsonWriter closed;
    QVERIFY_THROWS_EXCEPTION(TError, closed.EndArray());
}

QTEST_GUILESS_MAIN(JsonWriterTest)
#include "JsonWriterTest.moc"
