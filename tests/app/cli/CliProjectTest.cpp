// velmora-cli's project commands, run as the user runs them: exit codes, messages, and that
// the JSON document and the project file convert into each other without loss.
#include "files/ProjectFixtures.h"

#include "files/ProjectFile.h"
#include "files/ProjectJson.h"
#include "model/Project.h"
#include "shell/StartUp.h"
#include "support/CliRun.h"
#include "support/MaximalProject.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The writing program's version is part of the document; its build number comes from the
// build, so compare documents without it.
QByteArray withoutVersion(QByteArray document)
{
    static const QRegularExpression version(QStringLiteral("\"Version\": \\{[^}]*\\}"));
    return QString::fromLatin1(document)
        .replace(version, QStringLiteral("\"Version\": {}"))
        .toLatin1();
}

} // namespace

class CliProjectTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void exitCodes_data();
    void exitCodes();
    void documentRoundTrip();
    void newIsTheDesktopsNew();
    void exampleIsCanonical();
    void maximalProjectDump();

private:
    QTemporaryDir fDir;
    QString path(const QString &name) const { return fDir.filePath(name); }
};

void CliProjectTest::exitCodes_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message"); // in stdout for 0, in stderr otherwise

    QFile bad(path("bad.json"));
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("{\"Identification\": ");
    bad.close();

    QTest::newRow("help") << QStringList{"--help"} << 0 << "pack DOCUMENT.json OUT.prg";
    QTest::newRow("command help") << QStringList{"dump", "--help"} << 0 << "PROJECT.prg";
    QTest::newRow("help of a command")
        << QStringList{"help", "pack"} << 0 << "Użycie: velmora-cli pack DOCUMENT.json OUT.prg\n";
    QTest::newRow("help of a command, its exit codes")
        << QStringList{"check", "--help"} << 0 << "Kody wyjścia: 0 brak naruszeń";
    QTest::newRow("help of an unknown command")
        << QStringList{"help", "brak"} << 2 << "nieznane polecenie \"brak\"";
    QTest::newRow("no command") << QStringList{} << 2 << "Użycie";
    QTest::newRow("new without file") << QStringList{"new"} << 2 << "velmora-cli new";
    QTest::newRow("dump with two files") << QStringList{"dump", "a", "b"} << 2 << "Użycie";
    QTest::newRow("pack with one file") << QStringList{"pack", "a.json"} << 2 << "Użycie";
    QTest::newRow("unknown option") << QStringList{"save", "--fast", "a", "b"} << 2 << "--fast";
    QTest::newRow("dump of a missing file")
        << QStringList{"dump", path("brak.prg")} << 1 << "Błąd otwierania pliku projektu:\r\n";
    QTest::newRow("save of a missing file")
        << QStringList{"save", path("brak.prg"), path("x.prg")} << 1 << "brak.prg";
    QTest::newRow("pack of a missing document")
        << QStringList{"pack", path("brak.json"), path("x.prg")} << 1 << "brak.json";
    QTest::newRow("pack of broken JSON") << QStringList{"pack", path("bad.json"), path("x.prg")}
                                         << 1 << "Nieobsługiwana wersja pliku 1.11";
    QTest::newRow("dump of a document that is no project file")
        << QStringList{"dump", path("bad.json")} << 1 << "Uszkodzone dane";
    QTest::newRow("new into a missing folder")
        << QStringList{"new", path("brak/x.prg")} << 1 << "Nie można zapisać";
}

void CliProjectTest::exitCodes()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const TProcessRun r = RunCli(args);
    QCOMPARE(r.exitCode, exitCode);
    const QString text = exitCode == 0 ? r.outText() : r.err;
    QVERIFY2(text.contains(message), qPrintable(text));
    if (exitCode == 1)
        QVERIFY(!QFile::exists(path("x.prg")));
}

void CliProjectTest::documentRoundTrip()
{
    const QString created = path("nowy.prg");
    QCOMPARE(RunCli({"new", created}).exitCode, 0);
    const TProcessRun first = RunCli({"dump", created});
    QCOMPARE(first.exitCode, 0);
    QVERIFY(first.out.startsWith("{\n\t\"Identification\": {"));

    QFile doc(path("nowy.json"));
    QVERIFY(doc.open(QIODevice::WriteOnly));
    doc.write(first.out);
    doc.close();
    const QString packed = path("spakowany.prg");
    QCOMPARE(RunCli({"pack", doc.fileName(), packed}).exitCode, 0);
    QCOMPARE(RunCli({"dump", packed}).out, first.out);

    const QString saved = path("zapisany.prg");
    QCOMPARE(RunCli({"save", packed, saved}).exitCode, 0);
    QCOMPARE(fileBytes(saved), fileBytes(packed));
    // Saving over an existing project keeps the previous one as ".bak".
    QCOMPARE(RunCli({"save", created, saved}).exitCode, 0);
    QCOMPARE(fileBytes(saved + ".bak"), fileBytes(packed));
}

void CliProjectTest::newIsTheDesktopsNew()
{
    const QString created = path("nowy.prg");
    QCOMPARE(RunCli({"new", created}).exitCode, 0);
    const TProcessRun dumped = RunCli({"dump", created});
    QCOMPARE(dumped.exitCode, 0);
    // No guided step is done in a new project, so the side bar offers only the first one.
    QVERIFY2(dumped.out.contains("\n\t\"Menu\": -1,\n"), dumped.out.right(400).constData());
    const QByteArray desktop = SerializeProject(ResetToNewProject());
    QCOMPARE(withoutVersion(dumped.out), withoutVersion(desktop));
}

void CliProjectTest::exampleIsCanonical()
{
    // The example is kept in exactly the form that saving writes, so that a saved and dumped
    // example diffs clean against the repository.
    const QString example = QStringLiteral(VELMORA_EXAMPLES_DIR "/skrzyzowanie.prg");
    const TProcessRun r = RunCli({"dump", example});
    QCOMPARE(r.exitCode, 0);
    const QByteArray source =
        fileBytes(QStringLiteral(VELMORA_SOURCE_DIR "/examples/skrzyzowanie.json"));
    QVERIFY(!source.isEmpty());
    QCOMPARE(withoutVersion(r.out), withoutVersion(source));
}

void CliProjectTest::maximalProjectDump()
{
    BuildMaximalProject();
    const QString file = path("maks.prg");
    ZapisProjektu(file, GetCurrentProject());
    const QByteArray expected = SerializeProject(GetCurrentProject());
    const TProcessRun r = RunCli({"dump", file});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out.size(), expected.size());
    QVERIFY(r.out == expected);
}

QTEST_GUILESS_MAIN(CliProjectTest)
#include "CliProjectTest.moc"
