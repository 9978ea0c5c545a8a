// The project file's JSON text: escaping and layout must be byte-exact, since other tools and
// version control diff the documents we write.
#include "files/JsonWriter.h"
#include "model/Error.h"

#include <QTest>

class JsonWriterTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void escaping_data();
    void escaping();
    void layout_data();
    void layout();
    void unbalancedIsRefused();
};

void JsonWriterTest::escaping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("plain") << QStringLiteral("Abc 123") << QByteArray(R"("Abc 123")");
    QTest::newRow("empty") << QString() << QByteArray(R"("")");
    QTest::newRow("quote and backslash") << QStringLiteral("a\"b\\c") << QByteArray(R"("a\"b\\c")");
    QTest::newRow("slash") << QStringLiteral("a/b") << QByteArray(R"("a\/b")");
    QTest::newRow("short escapes") << QStringLiteral("\b\t\n\f\r") << QByteArray(R"("\b\t\n\f\r")");
    QTest::newRow("other control") << QStringLiteral("\x01\x1f") << QByteArray(R"("\u0001\u001f")");
    QTest::newRow("delete stays") << QStringLiteral("\x7f") << QByteArray("\"\x7f\"");
    QTest::newRow("polish lower-case hex")
        << QStringLiteral("ąŁ") << QByteArray(R"("\u0105\u0141")");
    QTest::newRow("latin-1 range")
        << QStringLiteral("\u0080\u00ff") << QByteArray(R"("\u0080\u00ff")");
    QTest::newRow("euro") << QStringLiteral("€") << QByteArray(R"("\u20ac")");
    QTest::newRow("surrogate pair")
        << QString::fromUcs4(U"\U0001F6A6") << QByteArray(R"("\ud83d\udea6")");
}

void JsonWriterTest::escaping()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, expected);
    QByteArray out;
    AppendJsonString(out, text);
    QCOMPARE(out, expected);
    for (char c : out)
        QVERIFY(uchar(c) < 128);
}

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
