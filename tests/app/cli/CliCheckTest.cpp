// "velmora-cli check" run as a user runs it, on projects written here: the exact lines of each
// kind and their order, the exit codes, a damaged file, and that the file is never written.
#include "files/ProjectFile.h"
#include "model/AnsiText.h"
#include "model/Helpers.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "support/CliRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

namespace {

TProcessRun runCheck(const QStringList &args)
{
    return RunCli(QStringList{QStringLiteral("check")} + args);
}

QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void members(TGroupBits &bits, std::initializer_list<int> groups)
{
    bits = {};
    for (const int g : groups)
        SetBit(bits, g - 1, true);
}

// Three groups: K1 and K2 vehicles, P1 pedestrian (Polish letters in no name: the lines are
// compared as text anyway). K1 -> K2 5 s, K2 -> K1 6 s, P1 -> K1 9 s, K1 -> P1 4 s (from the
// correction alone).
TProject &threeGroups()
{
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    TProject &project = GetCurrentProject();
    rc.IloscGrup = 3;
    const char *names[] = {"K1", "K2", "P1"};
    const quint8 types[] = {tgrK, tgrK, tgrP};
    for (int g = 1; g <= 3; ++g) {
        Grupy[g].Nr = quint8(g);
        Grupy[g].Nazwa = names[g - 1];
        Grupy[g].Typ = types[g - 1];
    }
    project.IntergreenMatrix().Resize(3);
    project.IntergreenCorMatrix().Resize(3);
    project.IntergreenMatrix().SetValue(0, 1, 5);
    project.IntergreenMatrix().SetValue(1, 0, 6);
    project.IntergreenMatrix().SetValue(2, 0, 9);
    project.IntergreenCorMatrix().SetValue(0, 2, 4);
    return project;
}

// Entry program: phase 1 K1 + P1 (a conflict), phase 2 K2; 1 -> 2 starts K2 one second short.
void entryProgram(bool clean)
{
    TProgramWE *we = Programy.GetProgWE(1);
    we->IleFaz = 2;
    members(we->Fazy[1].Grupy,
            clean ? std::initializer_list<int>{1} : std::initializer_list<int>{1, 3});
    members(we->Fazy[2].Grupy, {2});
    we->Fazy[1].TPG[2][1] = 2;
    we->Fazy[1].TPG[2][3] = 0;
    we->Fazy[1].TPG[2][2] = clean ? 7 : 6;
    we->Fazy[2].TPG[1][2] = 0;
    we->Fazy[2].TPG[1][1] = 6;
}

QString writeProject(const QString &path)
{
    rc.IloscProg = quint8(Programy.Ilosc());
    ZapisProjektu(path, GetCurrentProject());
    return path;
}

// One violation of each kind a line can show, in three programs.
void violationsProject()
{
    threeGroups();
    entryProgram(false);
    // A group program without a name: K1 and K2 green together.
    auto group = std::make_shared<TProgramGrupowy>();
    group->Nazwa.clear();
    group->IleFaz = 1;
    members(group->Fazy[1].Grupy, {1, 2});
    Programy.Add(group);
    // A phase-group program whose start comes before the end: a negative actual time.
    auto phases = std::make_shared<TProgramFazowoGrupowy>();
    phases->Nazwa = "PrF";
    phases->IleFaz = 2;
    members(phases->Fazy[1].Grupy, {2});
    members(phases->Fazy[2].Grupy, {1});
    phases->Fazy[1].TPG[2][2] = 8;
    phases->Fazy[1].TPG[2][1] = 3;
    phases->Fazy[2].TPG[1][1] = 0;
    phases->Fazy[2].TPG[1][2] = 5;
    Programy.Add(phases);
}

} // namespace

class CliCheckTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void violationLines();
    void cleanProject();
    void jsonFindings();
    void exitCodes_data();
    void exitCodes();
    void exampleIsClean();

private:
    QTemporaryDir fDir;
};

void CliCheckTest::violationLines()
{
    violationsProject();
    const QString path = writeProject(fDir.filePath(QStringLiteral("violations.prg")));
    const QByteArray before = fileBytes(path);
    const QDateTime modified = QFileInfo(path).lastModified();

    const TProcessRun r = runCheck({path});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.outText().split(QLatin1Char('\n')),
             (QStringList{
                 "[1] PrWE: faza 1: K1 [1] + P1 [3]: zielone jednocześnie, wymagany 9 s",
                 "[1] PrWE: przejście 1 -> 2: K1 [1] -> K2 [2]: wymagany 5 s, jest 4 s",
                 "[2] -: faza 1: K1 [1] + K2 [2]: zielone jednocześnie, wymagany 6 s",
                 "[3] PrF: przejście 1 -> 2: K2 [2] -> K1 [1]: wymagany 6 s, jest -5 s",
                 "",
             }));
    QVERIFY2(r.err.endsWith(QStringLiteral("Naruszeń: 4\n")), qPrintable(r.err));

    QCOMPARE(fileBytes(path), before);
    QCOMPARE(QFileInfo(path).lastModified(), modified);
    QVERIFY(!QFile::exists(path + QStringLiteral(".bak")));
}

void CliCheckTest::cleanProject()
{
    threeGroups();
    entryProgram(true);
    const QString path = writeProject(fDir.filePath(QStringLiteral("clean.prg")));
    const TProcessRun r = runCheck({path});
    QCOMPARE(r.out, QByteArray());
    QCOMPARE(r.err, QStringLiteral("Naruszeń: 0\n"));
    QCOMPARE(r.exitCode, 0);
}

void CliCheckTest::jsonFindings()
{
    violationsProject();
    Grupy[1].Nazwa = TextToAnsi(QStringLiteral("K\"ł")); // escaped in JSON, as it is in the line
    const QString path = writeProject(fDir.filePath(QStringLiteral("json.prg")));
    const TProcessRun lines = runCheck({path});
    const TProcessRun json = runCheck({path, QStringLiteral("--json")});
    QCOMPARE(json.exitCode, 1);
    QCOMPARE(json.err, lines.err);
    // 7-bit, one finding a line.
    for (const char c : json.out)
        QVERIFY(uchar(c) < 128);
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json.out, &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    const QJsonArray findings = doc.object().value(QStringLiteral("findings")).toArray();
    QCOMPARE(json.out.count('\n'), findings.size() + 2);

    QStringList texts;
    for (const QJsonValue &f : findings)
        texts << f.toObject().value(QStringLiteral("text")).toString();
    QCOMPARE(texts, lines.outText().split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    const auto without = [](QJsonObject o) {
        o.remove(QStringLiteral("text"));
        return o;
    };
    QCOMPARE(without(findings.at(0).toObject()), (QJsonObject{{"program", 1},
                                                              {"name", "PrWE"},
                                                              {"kind", "phase"},
                                                              {"phase", 1},
                                                              {"first", 1},
                                                              {"firstName", "K\"ł"},
                                                              {"second", 3},
                                                              {"secondName", "P1"},
                                                              {"required", 9}}));
    QCOMPARE(without(findings.at(3).toObject()), (QJsonObject{{"program", 3},
                                                              {"name", "PrF"},
                                                              {"kind", "transition"},
                                                              {"phase", 1},
                                                              {"toPhase", 2},
                                                              {"first", 2},
                                                              {"firstName", "K2"},
                                                              {"second", 1},
                                                              {"secondName", "K\"ł"},
                                                              {"required", 6},
                                                              {"actual", -5}}));
    QCOMPARE(without(findings.at(2).toObject()).value(QStringLiteral("name")).toString(),
             QStringLiteral("-"));

    // A condition leading past the phases, and a clean project's empty list.
    auto *phases = static_cast<TProgramFazowoGrupowy *>(Programy.GetProg(3));
    phases->Fazy[2].Wybor[1] = {7, "return 1;"};
    writeProject(path);
    const QJsonArray target = QJsonDocument::fromJson(runCheck({path, "--json"}).out)
                                  .object()
                                  .value(QStringLiteral("findings"))
                                  .toArray();
    QVERIFY(!target.isEmpty());
    QCOMPARE(without(target.last().toObject()), (QJsonObject{{"program", 3},
                                                             {"name", "PrF"},
                                                             {"kind", "target"},
                                                             {"phase", 2},
                                                             {"choice", 1},
                                                             {"target", 7},
                                                             {"phaseCount", 2}}));

    threeGroups();
    entryProgram(true);
    writeProject(path);
    const TProcessRun clean = runCheck({path, QStringLiteral("--json")});
    QCOMPARE(clean.exitCode, 0);
    QCOMPARE(clean.out, QByteArray("{\"findings\": []}\n"));
}

void CliCheckTest::exitCodes_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");

    QFile damaged(fDir.filePath(QStringLiteral("damaged.prg")));
    QVERIFY(damaged.open(QIODevice::WriteOnly));
    static const char damagedBytes[] = "VLM\x01 not a project";
    damaged.write(damagedBytes, sizeof damagedBytes - 1);
    damaged.close();
    // A real project cut in half.
    threeGroups();
    entryProgram(true);
    const QString whole = writeProject(fDir.filePath(QStringLiteral("whole.prg")));
    QFile cut(fDir.filePath(QStringLiteral("cut.prg")));
    QVERIFY(cut.open(QIODevice::WriteOnly));
    const QByteArray bytes = fileBytes(whole);
    cut.write(bytes.left(bytes.size() / 2));
    cut.close();

    QTest::newRow("no project") << QStringList{} << 2;
    QTest::newRow("two projects") << QStringList{whole, whole} << 2;
    QTest::newRow("unknown option") << QStringList{whole, "--fix"} << 2;
    QTest::newRow("missing file") << QStringList{fDir.filePath("none.prg")} << 1;
    QTest::newRow("damaged file") << QStringList{damaged.fileName()} << 1;
    QTest::newRow("file cut in half") << QStringList{cut.fileName()} << 1;
}

void CliCheckTest::exitCodes()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);

    const QByteArray before = args.isEmpty() ? QByteArray() : fileBytes(args.first());
    const TProcessRun r = runCheck(args);
    QCOMPARE(r.exitCode, exitCode);
    // Only a project read and checked prints lines; a failure says why on stderr.
    QCOMPARE(r.out, QByteArray());
    QVERIFY(!r.err.isEmpty());
    QVERIFY(!r.err.contains(QStringLiteral("Naruszeń")));
    if (!args.isEmpty())
        QCOMPARE(fileBytes(args.first()), before);
}

void CliCheckTest::exampleIsClean()
{
    const TProcessRun r = runCheck({QStringLiteral(VELMORA_EXAMPLES_DIR "/skrzyzowanie.prg")});
    QCOMPARE(r.out, QByteArray());
    QCOMPARE(r.err, QStringLiteral("Naruszeń: 0\n"));
    QCOMPARE(r.exitCode, 0);
}

QTEST_GUILESS_MAIN(CliCheckTest)
#include "CliCheckTest.moc"
