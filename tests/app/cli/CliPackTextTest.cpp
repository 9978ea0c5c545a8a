// "velmora-cli pack" on documents written by a text editor: UTF-8 is read as UTF-8, a byte
// sequence that is no UTF-8 is refused with its line and column and nothing is written, and
// what "dump" prints (ASCII with \u escapes) still packs into the very same file.
#include "support/CliRun.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// How the document around the city's bytes is stored.
enum TForm { Plain, Utf8Bom, Utf16Bom, CutAtTheEnd };

} // namespace

Q_DECLARE_METATYPE(TForm)

class CliPackTextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void documentText_data();
    void documentText();
    void dumpPacksIntoTheSameFile();

private:
    QTemporaryDir fDir;
    QByteArray fNewDocument; // "dump" of a new project
    QString path(const QString &name) const { return fDir.filePath(name); }
};

void CliPackTextTest::initTestCase()
{
    QVERIFY(fDir.isValid());
    QCOMPARE(RunCli({"new", path("nowy.prg")}).exitCode, 0);
    const TProcessRun dumped = RunCli({"dump", path("nowy.prg")});
    QCOMPARE(dumped.exitCode, 0);
    fNewDocument = dumped.out;
    QVERIFY(fNewDocument.contains("\n\t\t\"City\": \"\",\n"));
}

void CliPackTextTest::documentText_data()
{
    QTest::addColumn<TForm>("form");
    QTest::addColumn<QByteArray>("city");       // the bytes written between the quotes
    QTest::addColumn<int>("badAt");             // characters of city before the refused byte
    QTest::addColumn<QByteArray>("cityInDump"); // when packed

    const QByteArray lodz = QStringLiteral("Łódź").toUtf8();
    const QByteArray escaped = "\\u0141\\u00f3d\\u017a";
    QTest::newRow("UTF-8 letters") << Plain << lodz << -1 << escaped;
    QTest::newRow("UTF-8 after a byte-order mark") << Utf8Bom << lodz << -1 << escaped;
    QTest::newRow("UTF-16LE after its byte-order mark") << Utf16Bom << lodz << -1 << escaped;
    QTest::newRow("four-byte character")
        << Plain << QByteArray("\xF0\x9F\x9A\xA6") << -1 << QByteArray("\\ud83d\\udea6");
    QTest::newRow("Windows-1250 letter")
        << Plain << QByteArray("\xA3\xF3\x64\x9F") << 0 << QByteArray();
    QTest::newRow("column counts characters, not bytes")
        << Plain << QByteArray("\xC5\x81\xC3\xB3\xA3") << 2 << QByteArray();
    QTest::newRow("sequence cut short") << Plain << QByteArray("a\xC5") << 1 << QByteArray();
    QTest::newRow("overlong form") << Plain << QByteArray("\xC0\x80") << 0 << QByteArray();
    QTest::newRow("surrogate") << Plain << QByteArray("ab\xED\xA0\x80") << 2 << QByteArray();
    QTest::newRow("above U+10FFFF") << Plain << QByteArray("\xF4\x90\x80\x80") << 0 << QByteArray();
    QTest::newRow("sequence cut by the end of the file")
        << CutAtTheEnd << QByteArray() << 0 << QByteArray();
}

void CliPackTextTest::documentText()
{
    QFETCH(TForm, form);
    QFETCH(QByteArray, city);
    QFETCH(int, badAt);
    QFETCH(QByteArray, cityInDump);

    const QByteArray key = "\n\t\t\"City\": \"";
    const qsizetype at = fNewDocument.indexOf(key) + key.size();
    QByteArray document = fNewDocument.left(at) + city + fNewDocument.mid(at);
    // The refused byte's line and column (from 1): the city's line holds the key's characters
    // after its line feed before the city, so the city starts in column key.size().
    int line = int(fNewDocument.left(at).count('\n')) + 1;
    int column = int(key.size()) + badAt;
    switch (form) {
    case Plain:
        break;
    case Utf8Bom:
        document.prepend("\xEF\xBB\xBF");
        break;
    case Utf16Bom: {
        const QString text = QString::fromUtf8(document);
        document = QByteArray("\xFF\xFE");
        for (const QChar c : text)
            document.append(char(c.unicode() & 0xFF)).append(char(c.unicode() >> 8));
        break;
    }
    case CutAtTheEnd:
        // The last line is ASCII; the cut sequence follows it.
        line = int(document.count('\n')) + 1;
        column = int(document.size() - document.lastIndexOf('\n'));
        document.append("\xE2\x82");
        break;
    }
    QVERIFY(writeFile(path("dokument.json"), document));
    const QString packed = path("spakowany.prg");
    QFile::remove(packed);

    const TProcessRun r = RunCli({"pack", path("dokument.json"), packed});
    if (cityInDump.isEmpty()) {
        QCOMPARE(r.exitCode, 1);
        QVERIFY2(
            r.err.startsWith(
                QStringLiteral("Dokument nie jest poprawnym tekstem UTF-8 (wiersz %1, kolumna %2)")
                    .arg(line)
                    .arg(column)),
            qPrintable(r.err));
        QVERIFY(r.out.isEmpty());
        QVERIFY(!QFile::exists(packed));
        return;
    }
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.err.isEmpty(), qPrintable(r.err));
    const TProcessRun dumped = RunCli({"dump", packed});
    QCOMPARE(dumped.exitCode, 0);
    QVERIFY2(dumped.out.contains(key + cityInDump + "\",\n"), dumped.out.left(400).constData());
}

void CliPackTextTest::dumpPacksIntoTheSameFile()
{
    // The example holds Polish letters throughout, all of them escaped in the dump.
    const QString example = QStringLiteral(VELMORA_EXAMPLES_DIR "/skrzyzowanie.prg");
    const TProcessRun dumped = RunCli({"dump", example});
    QCOMPARE(dumped.exitCode, 0);
    QVERIFY(dumped.out.contains("\\u0141"));
    QVERIFY(writeFile(path("przyklad.json"), dumped.out));
    const QString packed = path("przyklad.prg");
    QCOMPARE(RunCli({"pack", path("przyklad.json"), packed}).exitCode, 0);
    QCOMPARE(fileBytes(packed), fileBytes(example));
}

QTEST_GUILESS_MAIN(CliPackTextTest)
#include "CliPackTextTest.moc"
