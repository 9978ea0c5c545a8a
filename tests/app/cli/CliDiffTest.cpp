// velmora-cli diff, run as a user's script runs it: a change gives its line (and its record
// with --json) and exit 1, two readings of the same project give nothing and exit 0, and an input
// that cannot be read (a damaged package among them) gives its message and exit 2.
#include "files/legacy/LegacyFileWriter.h"

#include "generation/Package.h"
#include "support/CliRun.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

} // namespace

class CliDiffTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir fDir;
    QString fExample;

    QString path(const QString &name) const { return fDir.filePath(name); }

    // The example with the first group renamed, written through its document.
    QString renamedGroup()
    {
        const QString out = path(QStringLiteral("zmieniony.prg"));
        if (QFile::exists(out))
            return out;
        QJsonObject doc = QJsonDocument::fromJson(RunCli({"dump", fExample}).out).object();
        QJsonArray groups = doc.value("Groups").toArray();
        QJsonObject first = groups.at(0).toObject();
        first.insert("Name", "K1a");
        groups.replace(0, first);
        doc.insert("Groups", groups);
        const QString json = path(QStringLiteral("zmieniony.json"));
        writeBytes(json, QJsonDocument(doc).toJson());
        RunCli({"pack", json, out});
        return out;
    }

    // A file package of a project file, as "Do pliku" writes it (without a compiled program).
    QString packageOf(const QString &project, const QString &name)
    {
        TPackageSource source;
        source.fDescription.fMiasto = QStringLiteral("Łódź");
        source.fProjectFile = project;
        source.fNetworkConf = QStringLiteral("STR_01\n10.0.0.5");
        const QString out = path(name);
        PlikDanych(source, out);
        return out;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(fDir.isValid());
        fExample = QStringLiteral(VELMORA_EXAMPLES_DIR "/skrzyzowanie.prg");
        QVERIFY(QFile::exists(fExample));
    }

    void changeGivesItsLineAndExit1()
    {
        const TProcessRun run = RunCli({"diff", fExample, renamedGroup()});
        QCOMPARE(run.exitCode, 1);
        QCOMPARE(run.outText(), QStringLiteral("Grupy: K1 [1]: Nazwa: \"K1\" -> \"K1a\"\n"));
        QCOMPARE(run.err, QString());

        const TProcessRun json = RunCli({"diff", renamedGroup(), fExample, "--json"});
        QCOMPARE(json.exitCode, 1);
        QCOMPARE(json.out, QByteArray(R"({"differences": [
    {"section": "Groups", "item": 1, "field": "Name", "old": "K1a", "new": "K1"}
]})"
                                      "\n"));
        QVERIFY(QJsonDocument::fromJson(json.out).isObject());
    }

    // Two readings of the same project are the same project.
    void sameProjectReadTwoWaysGivesExit0_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");

        QTest::newRow("the same file") << fExample << fExample;

        const QString dump = path(QStringLiteral("dump.json"));
        writeBytes(dump, RunCli({"dump", fExample}).out);
        const QString packed = path(QStringLiteral("spakowany.prg"));
        RunCli({"pack", dump, packed});
        QTest::newRow("a file and its dump packed again") << fExample << packed;

        QTest::newRow("a project and its package")
            << fExample << packageOf(fExample, QStringLiteral("przyklad.vlp"));

        const QString old = path(QStringLiteral("stary.prg"));
        writeBytes(old, LegacyFixture::File(10, LegacyFixture::Sample()));
        const QString saved = path(QStringLiteral("zapisany.prg"));
        RunCli({"save", old, saved});
        QTest::newRow("an old release and its saved form") << old << saved;
        QTest::newRow("an old release and the package of its saved form")
            << old << packageOf(saved, QStringLiteral("zapisany.vlp"));
    }
    void sameProjectReadTwoWaysGivesExit0()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        const TProcessRun run = RunCli({"diff", a, b});
        QCOMPARE(run.err, QString());
        QCOMPARE(run.outText(), QString());
        QCOMPARE(run.exitCode, 0);
        const TProcessRun json = RunCli({"diff", "--json", a, b});
        QCOMPARE(json.out, QByteArray("{\"differences\": []}\n"));
        QCOMPARE(json.exitCode, 0);
    }

    // Trouble is 2, as for diff: usage, and an input that cannot be read.
    void troubleGivesExit2_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("message"); // the start of stderr

        QTest::newRow("one input")
            << QStringList{"diff", fExample} << "velmora-cli diff: zła liczba argumentów";
        QTest::newRow("unknown option") << QStringList{"diff", fExample, fExample, "--tekst"}
                                        << "velmora-cli diff: nieznana opcja --tekst";
        QTest::newRow("missing file")
            << QStringList{"diff", fExample, path("brak.prg")} << "Błąd otwierania pliku projektu:";

        const QString text = path(QStringLiteral("tekst.prg"));
        writeBytes(text, "to nie jest projekt");
        QTest::newRow("not a project")
            << QStringList{"diff", text, fExample} << "Błąd otwierania pliku projektu:";

        QByteArray package = fileBytes(packageOf(fExample, QStringLiteral("do-uszkodzenia.vlp")));
        const qsizetype md5 =
            package.indexOf("\"md5\":\"",
                            package.lastIndexOf('{', package.indexOf("network.conf"))) +
            7;
        package[md5] = package[md5] == '0' ? '1' : '0';
        const QString damaged = path(QStringLiteral("uszkodzona.vlp"));
        writeBytes(damaged, package);
        QTest::newRow("damaged package")
            << QStringList{"diff", fExample, damaged}
            << QStringLiteral("Błąd otwierania pliku projektu:\r\n%1: Uszkodzona paczka programu: "
                              "suma MD5 składnika \"network.conf\" nie zgadza się z jego "
                              "zawartością")
                   .arg(damaged);
    }
    void troubleGivesExit2()
    {
        QFETCH(QStringList, args);
        QFETCH(QString, message);
        const TProcessRun run = RunCli(args);
        QCOMPARE(run.exitCode, 2);
        QVERIFY2(run.err.startsWith(message), qPrintable(run.err));
        QCOMPARE(run.out, QByteArray());
    }
};

QTEST_GUILESS_MAIN(CliDiffTest)
#include "CliDiffTest.moc"
