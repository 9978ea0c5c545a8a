// A next-phase condition leading to a phase its program does not have, in a file from
// elsewhere: "velmora-cli check" reports it on a line of its own after the program's other
// lines, and "velmora-cli generate" refuses the project without writing anything.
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

// K1 and K2 conflict (5 s). The entry program has both green in phase 1 and, in phase 2, a
// condition leading to phase 5 of 2; the phase-group program PrF has a condition without a
// target in phase 3.
QString writeProject(const QString &path)
{
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    TProject &project = GetCurrentProject();
    rc.IloscGrup = 2;
    for (int g = 1; g <= 2; ++g) {
        Grupy[g].Nr = quint8(g);
        Grupy[g].Nazwa = "K" + QByteArray::number(g);
        Grupy[g].Typ = tgrK;
    }
    project.IntergreenMatrix().Resize(2);
    project.IntergreenCorMatrix().Resize(2);
    project.IntergreenMatrix().SetValue(0, 1, 5);

    TProgramWE *we = Programy.GetProgWE(1);
    we->IleFaz = 2;
    SetBit(we->Fazy[1].Grupy, 0, true);
    SetBit(we->Fazy[1].Grupy, 1, true);
    we->Fazy[1].Wybor[1] = {2, "return 1;"};
    we->Fazy[2].Wybor[1] = {5, "return 1;"};

    auto phases = std::make_shared<TProgramFazowoGrupowy>();
    phases->Nazwa = "PrF";
    phases->IleFaz = 3;
    phases->Fazy[1].Wybor[1] = {3, "return 1;"};
    phases->Fazy[3].Wybor[1] = {1, "return 1;"};
    phases->Fazy[3].Wybor[2] = {0, "return 0;"};
    Programy.Add(phases);
    rc.IloscProg = quint8(Programy.Ilosc());
    ZapisProjektu(path, project);
    return path;
}

} // namespace

class CliChoiceTargetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void checkReportsTheTarget();
    void generateRefusesTheProject();
    void checkHelpNamesEveryKind();

private:
    QTemporaryDir fDir;
};

void CliChoiceTargetTest::checkReportsTheTarget()
{
    const QString path = writeProject(fDir.filePath(QStringLiteral("cele.prg")));
    const TProcessRun r = RunCli({QStringLiteral("check"), path});
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.outText().split(QLatin1Char('\n')),
             (QStringList{
                 "[1] PrWE: faza 1: K1 [1] + K2 [2]: zielone jednocześnie, wymagany 5 s",
                 "[1] PrWE: faza 2: warunek 1: faza docelowa 5 poza zakresem 1..2",
                 "[2] PrF: faza 3: warunek 2: faza docelowa 0 poza zakresem 1..3",
                 "",
             }));
    QCOMPARE(r.err, QStringLiteral("Naruszeń: 3\n"));
}

void CliChoiceTargetTest::generateRefusesTheProject()
{
    const QString path = writeProject(fDir.filePath(QStringLiteral("cele.prg")));
    const QString output = fDir.filePath(QStringLiteral("plik.c"));
    const TProcessRun r = RunCli({QStringLiteral("generate"), path, QStringLiteral("-o"), output});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral(
                 "Program \"PrWE\": faza 2: warunek 1: faza docelowa 5 poza zakresem 1..2.")),
             qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
    QVERIFY(!QFile::exists(output));
}

// The help of check describes all three kinds of findings, the condition targets among them.
void CliChoiceTargetTest::checkHelpNamesEveryKind()
{
    const TProcessRun r = RunCli({QStringLiteral("check"), QStringLiteral("--help")});
    QCOMPARE(r.exitCode, 0);
    const QString help = r.outText().simplified();
    for (const QString &kind :
         {QStringLiteral("zielone jednocześnie"), QStringLiteral("krótsze niż czasy międzyzielone"),
          QStringLiteral("fazą docelową poza zakresem faz programu")})
        QVERIFY2(help.contains(kind), qPrintable(help));
}

QTEST_GUILESS_MAIN(CliChoiceTargetTest)
#include "CliChoiceTargetTest.moc"
