// "velmora-cli intergreen" and "check" on a project with the intersection's geometry: the exact
// lines and JSON, --apply raising the matrix and never lowering it, the exit codes, and the
// check's lines whose required time the geometry decides.
#include "files/ProjectFile.h"
#include "model/Helpers.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"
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

void members(TGroupBits &bits, std::initializer_list<int> groups)
{
    bits = {};
    for (const int g : groups)
        SetBit(bits, g - 1, true);
}

// K1, K2 vehicles and P1 pedestrian; the matrix: K1 -> K2 5, K2 -> K1 6, P1 -> K1 9 and
// K1 -> P1 4 from the correction alone; K2 and P1 do not conflict in it.
// The geometry (vehicle 10 / 14 m/s, 10 m, 3 s; pedestrian 1.4 / 1.0 m/s):
//   K1a-K2a at (0, 30):  K1 -> K2 3 + 1 - 30/14 = 1.86 -> 2;  K2 -> K1 3 + 4 - 0 = 7
//   K1a-P1a at (0, 0):   K1 -> P1 3 + 1 = 4;                  P1 -> K1 0
//   K2a-P1a at (0, 3):   K2 -> P1 3 + 1 - 3 = 1;              P1 -> K2 3/1.4 = 2.14 -> 3
TProject &project(bool withGeometry)
{
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    TProject &p = GetCurrentProject();
    rc.IloscGrup = 3;
    const char *names[] = {"K1", "K2", "P1"};
    const quint8 types[] = {tgrK, tgrK, tgrP};
    for (int g = 1; g <= 3; ++g) {
        Grupy[g].Nr = quint8(g);
        Grupy[g].Nazwa = names[g - 1];
        Grupy[g].Typ = types[g - 1];
    }
    p.IntergreenMatrix().Resize(3);
    p.IntergreenCorMatrix().Resize(3);
    p.IntergreenMatrix().SetValue(0, 1, 5);
    p.IntergreenMatrix().SetValue(1, 0, 6);
    p.IntergreenMatrix().SetValue(2, 0, 9);
    p.IntergreenCorMatrix().SetValue(0, 2, 4);
    if (withGeometry) {
        TIntergreenGeometry &g = p.IntergreenGeometry();
        g.Streams = {{"K1a", 1, 1000, 1400, 1000, 300},
                     {"K2a", 2, 1000, 1400, 1000, 300},
                     {"P1a", 3, 140, 100, 0, 0}};
        g.Points = {{"K1a", "K2a", 0, 3000}, {"K1a", "P1a", 0, 0}, {"K2a", "P1a", 0, 300}};
    }
    return p;
}

QString write(const QString &path)
{
    rc.IloscProg = quint8(Programy.Ilosc());
    ZapisProjektu(path, GetCurrentProject());
    return path;
}

const QStringList kLines = {
    "K1 [1] -> K2 [2]: obliczony 2 s, w macierzy 5 s",
    "K1 [1] -> P1 [3]: obliczony 4 s, w macierzy 4 s",
    "K2 [2] -> K1 [1]: obliczony 7 s, w macierzy 6 s: za krótki",
    "K2 [2] -> P1 [3]: obliczony 1 s, brak w macierzy",
    "P1 [3] -> K1 [1]: obliczony 0 s, w macierzy 9 s",
    "P1 [3] -> K2 [2]: obliczony 3 s, brak w macierzy",
    "",
};

} // namespace

class CliIntergreenTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lines();
    void json();
    void applyRaisesNeverLowers();
    void exitCodes_data();
    void exitCodes();
    void checkUsesGeometry();

private:
    QTemporaryDir fDir;
};

void CliIntergreenTest::lines()
{
    project(true);
    const QString path = write(fDir.filePath(QStringLiteral("lines.prg")));
    const QByteArray before = fileBytes(path);
    const TProcessRun r = RunCli({QStringLiteral("intergreen"), path});
    QCOMPARE(r.outText().split(QLatin1Char('\n')), kLines);
    QCOMPARE(r.err, QStringLiteral("Par: 6, za krótkich: 1, brakujących: 2\n"));
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(fileBytes(path), before);
}

void CliIntergreenTest::json()
{
    project(true);
    const QString path = write(fDir.filePath(QStringLiteral("json.prg")));
    const TProcessRun r = RunCli({QStringLiteral("intergreen"), path, QStringLiteral("--json")});
    QCOMPARE(r.outText(),
             QStringLiteral(
                 "{\"pairs\": [{\"ending\": 1, \"starting\": 2, \"computed\": 2, \"matrix\": 5}, "
                 "{\"ending\": 1, \"starting\": 3, \"computed\": 4, \"matrix\": 4}, "
                 "{\"ending\": 2, \"starting\": 1, \"computed\": 7, \"matrix\": 6}, "
                 "{\"ending\": 2, \"starting\": 3, \"computed\": 1, \"matrix\": null}, "
                 "{\"ending\": 3, \"starting\": 1, \"computed\": 0, \"matrix\": 9}, "
                 "{\"ending\": 3, \"starting\": 2, \"computed\": 3, \"matrix\": null}]}\n"));
    QCOMPARE(r.exitCode, 1);
}

void CliIntergreenTest::applyRaisesNeverLowers()
{
    project(true);
    const QString path = write(fDir.filePath(QStringLiteral("apply.prg")));
    const QByteArray before = fileBytes(path);
    const QString out = fDir.filePath(QStringLiteral("applied.prg"));
    const TProcessRun r = RunCli(
        {QStringLiteral("intergreen"), path, QStringLiteral("--apply"), QStringLiteral("-o"), out});
    QCOMPARE(r.err, QStringLiteral("Par: 6, za krótkich: 0, brakujących: 0\n"));
    QCOMPARE(r.exitCode, 0);
    QVERIFY(
        r.outText().contains(QStringLiteral("K2 [2] -> K1 [1]: obliczony 7 s, w macierzy 7 s\n")));
    QCOMPARE(fileBytes(path), before);

    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    OdczytProjektu(out, GetCurrentProject());
    const TIntergreenMatrix &base = GetCurrentProject().IntergreenMatrix();
    const TIntergreenMatrix &correction = GetCurrentProject().IntergreenCorMatrix();
    // Raised where short or missing; the longer times and the correction stay as they were.
    QCOMPARE(base.GetValue(1, 0), TNullableInt(7));
    QCOMPARE(base.GetValue(1, 2), TNullableInt(1));
    QCOMPARE(base.GetValue(2, 1), TNullableInt(3));
    QCOMPARE(base.GetValue(0, 1), TNullableInt(5));
    QCOMPARE(base.GetValue(2, 0), TNullableInt(9));
    QVERIFY(!base.GetValue(0, 2).HasValue());
    QCOMPARE(correction.GetValue(0, 2), TNullableInt(4));
    QVERIFY(CombinedIntergreen(base, correction).IsSymmetrical());
}

void CliIntergreenTest::exitCodes_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("message");

    project(false);
    const QString plain = write(fDir.filePath(QStringLiteral("plain.prg")));
    project(true);
    const QString geometry = write(fDir.filePath(QStringLiteral("geometry.prg")));
    const QString out = fDir.filePath(QStringLiteral("out.prg"));
    QTest::newRow("no geometry") << QStringList{plain} << 1
                                 << "Projekt nie zawiera geometrii skrzyżowania";
    QTest::newRow("missing file") << QStringList{fDir.filePath("none.prg")} << 1 << "";
    QTest::newRow("no project") << QStringList{} << 2 << "";
    QTest::newRow("apply without output") << QStringList{geometry, "--apply"} << 2 << "";
    QTest::newRow("output without apply") << QStringList{geometry, "-o", out} << 2 << "";
    QTest::newRow("output is the input")
        << QStringList{geometry, "--apply", "-o", geometry} << 2 << "";
    QTest::newRow("unknown option") << QStringList{geometry, "--fix"} << 2 << "";
}

void CliIntergreenTest::exitCodes()
{
    QFETCH(QStringList, args);
    QFETCH(int, exitCode);
    QFETCH(QString, message);
    const QByteArray before = args.isEmpty() ? QByteArray() : fileBytes(args.first());
    const TProcessRun r = RunCli(QStringList{QStringLiteral("intergreen")} + args);
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(r.out, QByteArray());
    QVERIFY(r.err.contains(message));
    QVERIFY(!r.err.contains(QStringLiteral("Par:")));
    if (!args.isEmpty())
        QCOMPARE(fileBytes(args.first()), before);
}

// Entry program: phase 1 K1, phase 2 K2 with P1 (in conflict by the geometry alone).
// 1 -> 2: K1 ends at 2, K2 starts at 7 (5 s, the matrix's 5 decides, the geometry asks 2),
// P1 at 6 (4 s, both ask 4). 2 -> 1: K2 and P1 end at 0, K1 starts at 6: K2 -> K1 needs the
// geometry's 7 and has 6, P1 -> K1 (its green ends flashing) the matrix's 9 and has 2. Without
// geometry K2 and P1 do not conflict.
void CliIntergreenTest::checkUsesGeometry()
{
    for (const bool withGeometry : {false, true}) {
        project(withGeometry);
        TProgramWE *we = Programy.GetProgWE(1);
        we->IleFaz = 2;
        members(we->Fazy[1].Grupy, {1});
        members(we->Fazy[2].Grupy, {2, 3});
        we->Fazy[1].TPG[2][1] = 2;
        we->Fazy[1].TPG[2][2] = 7;
        we->Fazy[1].TPG[2][3] = 6;
        we->Fazy[2].TPG[1][2] = 0;
        we->Fazy[2].TPG[1][3] = 0;
        we->Fazy[2].TPG[1][1] = 6;
        const QString path = write(fDir.filePath(QStringLiteral("check%1.prg").arg(withGeometry)));
        const TProcessRun r = RunCli({QStringLiteral("check"), path});
        QCOMPARE(r.exitCode, 1);
        if (!withGeometry) {
            QCOMPARE(r.outText().split(QLatin1Char('\n')),
                     (QStringList{
                         "[1] PrWE: przejście 2 -> 1: P1 [3] -> K1 [1]: wymagany 9 s, jest 2 s",
                         "",
                     }));
            continue;
        }
        QCOMPARE(r.outText().split(QLatin1Char('\n')),
                 (QStringList{
                     "[1] PrWE: faza 2: K2 [2] + P1 [3]: zielone jednocześnie, wymagany 3 s (z "
                     "geometrii)",
                     "[1] PrWE: przejście 2 -> 1: K2 [2] -> K1 [1]: wymagany 7 s, jest 6 s (z "
                     "geometrii)",
                     "[1] PrWE: przejście 2 -> 1: P1 [3] -> K1 [1]: wymagany 9 s, jest 2 s",
                     "",
                 }));
        QCOMPARE(r.err, QStringLiteral("Naruszeń: 3\n"));
    }
}

QTEST_GUILESS_MAIN(CliIntergreenTest)
#include "CliIntergreenTest.moc"
