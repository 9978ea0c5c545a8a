// JSON string escaping, byte-exact: project files are diffed by other tools and version control,
// and the controller reads the link's frames. The two differ only in U+007F.
#include "model/JsonString.h"

#include <QTest>

class JsonStringTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void escaping_data();
    void escaping();
};

// Every row but the last expects the same bytes from both modes, so the helper `same` puts one
// expected value into both columns; only the U+007F row needs two different ones.
void JsonStringTest::escaping_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("file");   // TJsonDel::Raw, the project file writer
    QTest::addColumn<QByteArray>("frames"); // TJsonDel::Escaped, the controller link

    const auto same = [](const char *name, const QString &text, const QByteArray &expected) {
        QTest::newRow(name) << text << expected << expected;
    };
    same("plain", QStringLiteral("Abc 123"), R"("Abc 123")");
    same("empty", QString(), R"("")");
    same("quote and backslash", QStringLiteral("a\"b\\c"), R"("a\"b\\c")");
    same("slash", QStringLiteral("a/b"), R"("a\/b")");
    same("short escapes", QStringLiteral("\b\t\n\f\r"), R"("\b\t\n\f\r")");
    same("other control", QStringLiteral("\x01\x1f"), R"("\u0001\u001f")");
    same("tilde is plain", QStringLiteral("~"), R"("~")");
    same("polish lower-case hex", QStringLiteral("ąŁ"), R"("\u0105\u0141")");
    same("latin-1 range", QStringLiteral("\u0080\u00ff"), R"("\u0080\u00ff")");
    same("euro", QStringLiteral("€"), R"("\u20ac")");
    // A character outside the basic plane is written as its two UTF-16 halves, each escaped
    // separately.
    same("surrogate pair", QString::fromUcs4(U"\U0001F6A6"), R"("\ud83d\udea6")");
    QTest::newRow("delete: as it is in files, escaped in frames")
        << QStringLiteral("a\x7f") << QByteArray("\"a\x7f\"") << QByteArray(R"("a\u007f")");
}

void JsonStringTest::escaping()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, frames);

    // Starting from "x" checks that AppendJsonString appends to what the buffer already holds
    // instead of replacing it; the Escaped call below starts from an empty buffer.
    QByteArray out = "x";
    AppendJsonString(out, text);
    QCOMPARE(out, "x" + file);
    out.clear();
    AppendJsonString(out, text, TJsonDel::Escaped);
    QCOMPARE(out, frames);
    // Escaped output must stay below 127, which the U+007F row would break if that character were
    // written raw.
    for (char c : out)
        QVERIFY(uchar(c) < 127);
}

QTEST_APPLESS_MAIN(JsonStringTest)
#include "JsonStringTest.moc"
