// Real compilation for the controller: projects are generated, compiled with the ARM
// cross-compiler for the ARM920T, checked to be ARM shared objects free of instructions the
// ARMv4T lacks, and loaded under qemu-arm by a small ARM program that calls InitSO and compares
// ZmienneSO with the model, proving that the headers' layout and the generated tables agree.
#include "files/ProjectFile.h"
#include "generation/Compiler.h"
#include "generation/CompilerDigest.h"
#include "generation/Headers.h"
#include "generation/Precompiler.h"
#include "model/Helpers.h"
#include "model/Modules.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "support/MaximalProject.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

const QString CrossGcc = QStringLiteral("arm-linux-gnueabi-gcc");
const QString CrossObjdump = QStringLiteral("arm-linux-gnueabi-objdump");
const QString Qemu = QStringLiteral("qemu-arm");
const QString ArmSysroot = QStringLiteral("/usr/arm-linux-gnueabi");

TAnsiString A(const QString &s)
{
    return TextToAnsi(s);
}

struct TRun
{
    int exitCode = -1;
    QString output;
};

TRun run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(-1))
        return {-1, p.errorString()};
    p.waitForFinished(-1);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            QString::fromUtf8(p.readAll())};
}

// The tools, the loader built once for the whole suite, and the headers it was built against.
class ArmCompile : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        for (const QString &tool : {CrossGcc, CrossObjdump, Qemu}) {
            if (QStandardPaths::findExecutable(tool).isEmpty()) {
                missing = tool;
                return;
            }
        }
        work = new QTemporaryDir;
        headers = QDir(work->path()).filePath(QStringLiteral("naglowki"));
        QDir().mkpath(headers);
        WriteCHeaders(headers);
        loader = QDir(work->path()).filePath(QStringLiteral("loader"));
        const TRun built = run(
            CrossGcc, {QStringLiteral("-O1"), QStringLiteral("-Wall"), QStringLiteral("-Wextra"),
                       QStringLiteral("-Werror"), QStringLiteral("-o"), loader,
                       QStringLiteral(VELMORA_SOURCE_DIR "/tests/generation/arm/loader.c"),
                       QStringLiteral("-I") + headers, QStringLiteral("-ldl")});
        loaderError = built.exitCode == 0 ? QString() : built.output;
    }
    static void TearDownTestSuite()
    {
        delete work;
        work = nullptr;
    }

    void SetUp() override
    {
        if (!missing.isEmpty())
            GTEST_SKIP() << "brak narzędzia " << missing.toStdString();
        ASSERT_TRUE(loaderError.isEmpty()) << loaderError.toStdString();
        ASSERT_TRUE(dir.isValid());
        setup.KatGCC = QStringLiteral(VELMORA_BINARY_DIR "/src/app/compiler/bin");
        setup.KatalogTemp = headers;
    }
    void TearDown() override { CzyscZmienne(); }

    QString outFile(const char *name) const { return dir.filePath(QLatin1String(name)); }

    // Compiles the current project into dir; no message of any kind is allowed.
    void compile()
    {
        const TAnsiString output = KompilacjaProjektu(dir.path(), setup, GetCurrentProject());
        EXPECT_TRUE(output.isEmpty()) << output.toStdString();
    }

    void expectArmSharedObject()
    {
        QFile f(outFile("plik.so"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray h = f.read(20);
        ASSERT_EQ(h.size(), 20);
        EXPECT_EQ(h.left(4), QByteArray("\x7f"
                                        "ELF"));
        EXPECT_EQ(h.at(4), 1) << "32-bit";
        EXPECT_EQ(h.at(5), 1) << "little-endian";
        EXPECT_EQ(qFromLittleEndian<quint16>(h.constData() + 16), 3) << "ET_DYN";
        EXPECT_EQ(qFromLittleEndian<quint16>(h.constData() + 18), 40) << "EM_ARM";
    }

    // The ARM920T is an ARMv4T: nothing from ARMv5 on may appear.
    void expectOnlyArmV4T()
    {
        const TRun dis = run(CrossObjdump, {QStringLiteral("-d"), outFile("plik.so")});
        ASSERT_EQ(dis.exitCode, 0) << dis.output.toStdString();
        static const QRegularExpression newer(
            QStringLiteral(
                "^\\s*[0-9a-f]+:\\s+[0-9a-f]+(?: [0-9a-f]+)?\\s+"
                "(clz|blx|ldrd|strd|pld|bkpt|qadd|qsub|qdadd|qdsub|smul\\w*|smla\\w*|smlal\\w*"
                "|ldrex\\w*|strex\\w*|rev\\w*|uxt\\w*|sxt\\w*|movw|movt|mcrr|mrrc)\\b"),
            QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = newer.match(dis.output);
        EXPECT_FALSE(m.hasMatch()) << m.captured(0).toStdString();
        EXPECT_TRUE(dis.output.contains(QLatin1String("<.text>:")) ||
                    dis.output.contains(QLatin1String("Disassembly of section .text")));
    }

    // What ZmienneSO must hold, taken from the model.
    static QStringList expectations(const TProject &project)
    {
        QStringList e;
        const std::pair<const char *, int> counts[] = {
            {"IloscGrup", rc.IloscGrup},
            {"IloscDet", rc.IloscDet},
            {"IloscModulow", int(project.Modules().size())},
            {"IloscDetObcych", rc.IloscDetObcych},
            {"IloscProgF", rc.IloscProgF},
            {"IloscProg", rc.IloscProg},
            {"IloscTerminow", rc.IloscTerminow},
            {"IloscGrupObcych", rc.IloscGrupObcych},
            {"IloscSter", rc.IloscSter},
            {"IloscZmObcych", ZmImport.Count()},
            {"IloscZmEksport", ZmExport.Count()},
            {"IloscZmUzytkownika", int(UserVars.size())},
            {"IloscKolejek", int(project.QueueChannels().size())},
            {"IloscWy24V", rc.IloscWy24V},
            {"IloscPunktowMeld", int(project.ReportingPoints().size())},
            {"IloscStatystyk", int(project.StatisticsChannels().size())},
            {"IloscProgowStat", int(project.StatisticsThresholds().size())},
        };
        for (const auto &[name, value] : counts)
            e << QStringLiteral("count %1 %2").arg(QLatin1String(name)).arg(value);
        e << QStringLiteral("number NrPWE %1").arg(rc.NrPWE)
          << QStringLiteral("number NrPAW %1").arg(rc.NumerProgAw)
          << QStringLiteral("number NrPSOTU %1").arg(rc.NumerProgSOTU)
          << QStringLiteral("wersja 1 11 0 0")
          << QStringLiteral("miasto ") + project.Identification().City();
        for (int i = 1; i <= rc.IloscGrup; ++i)
            e << QStringLiteral("grupa %1 %2").arg(i - 1).arg(AnsiToText(Grupy[i].Nazwa));
        for (int i = 1; i <= rc.IloscDet; ++i)
            e << QStringLiteral("detektor %1 %2").arg(i - 1).arg(AnsiToText(Detektory[i].Nazwa));
        const TIntergreenMatrix::TByteTable tmz =
            (project.IntergreenMatrix() + project.IntergreenCorMatrix()).ToByteTable();
        for (int r = 0; r < 64; ++r)
            for (int c = 0; c < 64; ++c)
                e << QStringLiteral("tmz %1 %2 %3").arg(r).arg(c).arg(tmz[size_t(r)][size_t(c)]);
        for (int p = 0; p < rc.IloscProg; ++p) {
            const TProgram *prog = Programy.GetProg(p);
            const int typ = IsZM(prog) ? 0 : IsFazowoGrupowy(prog) ? 2 : IsGrupowy(prog) ? 3 : 4;
            e << QStringLiteral("program %1 %2 %3 %4 %5")
                     .arg(p)
                     .arg(quint8(prog->Numer))
                     .arg(typ)
                     .arg(prog->IleFaz)
                     .arg(AnsiToText(prog->Nazwa));
        }
        for (int k = 0; k < ZmExport.Count(); ++k)
            e << QStringLiteral("eksport %1 %2")
                     .arg(k)
                     .arg(AnsiToText(ZmExport[k].initial).toInt());
        return e;
    }

    void expectLoaderAgrees()
    {
        const QString expect = outFile("oczekiwane.txt");
        QFile f(expect);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((expectations(GetCurrentProject()).join(QLatin1Char('\n')) + QLatin1Char('\n'))
                    .toUtf8());
        f.close();
        const TRun r =
            run(Qemu, {QStringLiteral("-L"), ArmSysroot, loader, outFile("plik.so"), expect});
        EXPECT_EQ(r.exitCode, 0) << r.output.toStdString();
        EXPECT_TRUE(r.output.contains(QLatin1String("niezgodnosci 0"))) << r.output.toStdString();
    }

    void compileAndCheck()
    {
        compile();
        if (HasFailure())
            return;
        expectArmSharedObject();
        expectOnlyArmV4T();
        expectLoaderAgrees();
    }

    static inline QString missing;
    static inline QTemporaryDir *work = nullptr;
    static inline QString headers;
    static inline QString loader;
    static inline QString loaderError;

    QTemporaryDir dir;
    TCompilerSetup setup;
};

// --- The projects ---------------------------------------------------------------------------

TEST_F(ArmCompile, ExampleProject)
{
    const QString example = QStringLiteral(VELMORA_EXAMPLES_DIR "/skrzyzowanie.prg");
    ASSERT_TRUE(QFile::exists(example)) << "the build makes the example project";
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    OdczytProjektu(example, GetCurrentProject());
    compileAndCheck();
}

TEST_F(ArmCompile, MaximalProject)
{
    BuildMaximalProject();
    // An imported variable's type is the 0-based index of its foreign controller.
    for (int k = 0; k < ZmImport.Count(); ++k) {
        bool number = false;
        AnsiToText(ZmImport[k].Typ).toInt(&number);
        if (!number)
            ZmImport[k].Typ = QByteArray::number(k % MaximalProject::Controllers);
    }
    compileAndCheck();
}

// A small project that uses every word of the notation, every kind of program and every
// optional table.
void buildNotationProject()
{
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    TProject &p = GetCurrentProject();
    p.Identification().SetCity(QStringLiteral("Gdańsk \"Wrzeszcz\" \\ 1"));
    p.Identification().SetNotes(QStringLiteral("Linia 1\r\nLinia 2 \"cytat\"\nLF i CR\r."));

    QList<TModule> placed;
    auto place = [&](quint8 id, int address) {
        TModule m;
        m.Description = TModuleDescription::GetFromId(id);
        m.BaseAddress = address;
        placed.append(m);
    };
    place(ModuleId_SG4, 0);
    place(ModuleId_CPU, 1);
    place(ModuleId_LD8, 2);
    p.DeriveIoTables(placed);
    ASSERT_GE(rc.IloscGrup, 3);
    ASSERT_GE(rc.IloscDet, 3);
    ASSERT_GE(rc.IloscWy24V, 2);
    rc.Debug = 1; // DEBUG(...) calls the controller

    for (int i = 1; i <= rc.IloscGrup; ++i)
        Grupy[i].Nazwa = "G" + QByteArray::number(i);
    Grupy[2].Sygnalizatory = A(QStringLiteral("S2 \"lewy\", S2\\b"));
    for (int i = 1; i <= rc.IloscDet; ++i)
        Detektory[i].Nazwa = "D" + QByteArray::number(i);
    for (int i = 1; i <= rc.IloscWy24V; ++i)
        Wy24V[i].Nazwa = "L" + QByteArray::number(i);
    Wy24V[1].Funkcja = "return D1 && G1_K == sygG;";

    rc.IloscSter = 2;
    Sterowniki[1] = {"S1", "10.0.0.2", A(QStringLiteral("Sąsiad"))};
    Sterowniki[2] = {"", "10.0.0.3", ""}; // unnamed: lines "#define _PR" etc.
    rc.IloscGrupObcych = 1;
    GrupyObce[1] = {"GO1", 2, 1};
    rc.IloscDetObcych = 1;
    DetObce[1] = {1, 3, "DO1"};

    ZmGlobalne.Add("zg1", "uchar", "", ""); // empty initial value
    ZmGlobalne.Add("zg2", "sshort", "", "-7");
    ZmExport.Add("ex1", "sint", "", "5");
    ZmExport.Add("ex2", "sint", "", ""); // empty initial value
    ZmImport.Add("im1", "0", "", "4");
    UserVars.append({QStringLiteral("uv1"), 11, QStringLiteral("opis \"x\""), true});

    p.QueueChannels().append({{1, 2}, {3}, QStringLiteral("K1")});
    p.StatisticsChannels().append({QStringLiteral("Stat1"), 1, 2, 55});
    p.StatisticsThresholds().append({QStringLiteral("Prog1"), 300});
    p.ReportingPoints().append({QStringLiteral("Pkt1"), 77, QStringLiteral("opis")});
    Trends = {true, 42, 0x12345678, 100, 0};
    rc.IloscTerminow = 2;
    for (int d = 1; d <= 7; ++d) {
        Terminy[d][1] = {6.5 / 24, 1};
        Terminy[d][2] = {22.0 / 24, 2};
    }

    p.IntergreenMatrix().Resize(rc.IloscGrup);
    p.IntergreenCorMatrix().Resize(rc.IloscGrup);
    p.IntergreenMatrix().SetValue(0, 1, 5);
    p.IntergreenMatrix().SetValue(1, 0, 7);
    p.IntergreenCorMatrix().SetValue(1, 0, 2);
    p.IntergreenCorMatrix().SetValue(2, 0, 3);

    // Programs: flashing yellow, entry, phase-group, group, TRENDS.
    Programy.GetProg(0)->Nazwa = "PZM";
    TProgramWE *we = Programy.GetProgWE(1);
    we->Nazwa = "PWE";
    we->Numer = 1;
    we->IleFaz = 2;
    we->SYB = 5;
    we->SY = 3;
    we->SR = 2;
    for (int f = 1; f <= 2; ++f) {
        we->Fazy[f].WarPodtrzymania = "return D1 || D2_Stan;";
        we->Fazy[f].Wybor[1] = {quint8(3 - f), "return D1;"};
    }
    auto fg = std::make_shared<TProgramFazowoGrupowy>();
    fg->Nazwa = "PFG";
    fg->Numer = 2;
    fg->IleFaz = 3;
    for (int f = 1; f <= 3; ++f) {
        fg->Fazy[f].PrzedWyborem = "zg1 = Faza;";
        fg->Fazy[f].PoWyborze = "DEBUG(\"faza %d\", Faza);";
        fg->Fazy[f].Wybor[2] = {2, "return Faza_W(2) && TF > 5;"};
        fg->Fazy[f].Wybor[3] = {3, "\r\n"}; // only a line break: no function
    }
    // A condition beyond IleFaz has no function; nothing may refer to one.
    fg->Fazy[1].Wybor[5] = {1, "return 1;"};
    fg->Fazy[5].WarPodtrzymania = "return 1;";
    Programy.Add(fg);
    auto gr = std::make_shared<TProgramGrupowy>();
    gr->Nazwa = "PGR";
    gr->Numer = 3;
    gr->IleFaz = 2;
    gr->Fazy[1].Opis = A(QStringLiteral("Faza \"pierwsza\" – ż"));
    gr->Fazy[1].Wybor[1] = {2, "return G1_TG > 10;"};
    gr->Fazy[2].Wybor[7] = {1, "return G2_TR > 3 || G3_TW > 0;"};
    gr->Grupy[1].Okres[1] = {5, 1, "return D1;", "zg2 = G1_O;"};
    gr->Grupy[1].FDetGlobalne = "return D1_Lpoj > 3";
    gr->Grupy[2].WarPrzedlGlobalny = "return DO1;";
    gr->Grupy[2].WarZatrzymaniaGrupy = "return GO1_O == OKR_C;";
    gr->Grupy[3].BlokadaStartu = "return S1_FA == 2;";
    Programy.Add(gr);
    auto trends = std::make_shared<TProgramTrends>();
    trends->Numer = 4; // unnamed, as a TRENDS program is by default
    Programy.Add(trends);
    rc.IloscProg = quint8(Programy.Ilosc());
    rc.NrPZM = 0;
    rc.NrPWE = 1;
    rc.NumerProgAw = 0;
    rc.NumerProgSOTU = 2;

    FSetProgram = "if (Czas >= 2200 || Czas < 600) return PZM;\r\n"
                  "if (Swieto(0) || Swieto(-1)) return PFG;\r\n"
                  "if (n == PGR) return n;";
    FPrzedOblicz = "ex1 = ex1 + 1; uv1 = im1; zg1 = NS; // komentarz na końcu";
    FPoOblicz =
        "uchar a = 0; slong t = 0; uint c = Czas;\r\n"
        "t = TB + TC + TF + PR + NS + PRz;\r\n"
        "a += Faza + Faza_P + Faza_O + Faza_TO + Faza_W(1);\r\n"
        "a += Czas_Rok + Czas_Miesiac + Czas_Dzien + Czas_Dzien_tygodnia + Czas_Dzien_roku;\r\n"
        "a += Czas_Godzina + Czas_Minuta + Czas_Sekunda + Czas_Letni;\r\n"
        "SetLampka(1, 1);\r\n"
        "DEBUG(\"t=%ld\", t); DEBUG(\"sam tekst\");\r\n"
        "if (WZakresie(TB, 50, 10)) a++;\r\n"
        "a += G1 + G1_K + G1_S + G1_O + G1_W; t += G1_TO + G1_TG + G1_TR + G1_TW;\r\n"
        "a += GO1 + GO1_O + D1 + D1_Stan + D1_Lpoj + DO1 + DO1_Stan + DO1_Lpoj + L1 + L2;\r\n"
        "zg2 = a; ex2 = a; t += im1; uv1 = t; t += K1; K1_ZERO;\r\n"
        "a += S1_PR + S1_FA + _PR + _FA; t += S1_TB + _TB;\r\n"
        "a += PROSTO + LEWO + PRAWO + REJESTRACJA + PRZYJAZD + ODJAZD + DRZWI;\r\n"
        "if (LSA.linia == 5 && LSA.kierunek == PROSTO && LSA.typ_meldunku == ODJAZD) a++;\r\n"
        "if (SOTU_Force(1) || SOTU_WalkHold(2) || SOTU_Extra(3) || SOTU_Misc(4)) a++;\r\n"
        "t += SOTU_Forces + SOTU_WalkHolds + SOTU_Extras + SOTU_Miscs;\r\n"
        "SOTU_Misc_0(1); SOTU_Misc_1(2); SOTU_Misc_Y(3, a);\r\n"
        "if (SOTU_Stage == SOTU_Stage_AUTO || SOTU_Control) a++;\r\n"
        "a += OKR_A + OKR_L + sygR + sygY + sygG + sygRY + sygRB + sygYB + sygGB;\r\n"
        "a += PZM + PWE + PFG + PGR;\r\n"
        "(void)c; (void)a; (void)t;";
    FRazNaSek = A(QStringLiteral("// raz na sekundę: zażółć gęślą jaźń\r\nzg1++;"));
}

TEST_F(ArmCompile, EveryNotationWordProgramKindAndTable)
{
    buildNotationProject();
    ASSERT_FALSE(HasFailure());
    compileAndCheck();
}

// --- The syntax check with the real compiler -------------------------------------------------

TEST_F(ArmCompile, SyntaxCheckShowsTheUsersLineNumber)
{
    buildNotationProject();
    ASSERT_FALSE(HasFailure());
    struct TCase
    {
        const char *name;
        const char *text;
        int errorLine; // 0: no message
    };
    const TCase cases[] = {
        {"every word compiles", nullptr, 0},
        {"error on the first line", "return G1_K +;", 1},
        {"error on the third line", "uchar x = 1;\r\nx++;\r\nx = nieznana;\r\nreturn x;", 3},
        {"unknown object name", "\r\nreturn G9_K;", 2},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        const TAnsiString text = c.text ? TAnsiString(c.text) : FPoOblicz + "\r\nreturn 0;";
        TAnsiString result;
        ASSERT_TRUE(SyntaxCheck(QStringLiteral("Funkcja"), 0, text, result, false, setup,
                                GetCurrentProject()));
        if (c.errorLine == 0) {
            EXPECT_TRUE(result.isEmpty()) << result.toStdString();
            continue;
        }
        // The error window's digest numbers the message as the user's editor does.
        const QStringList digest = CompilerDigest(AnsiToText(result));
        const QString wanted = QStringLiteral("%1:").arg(c.errorLine);
        EXPECT_TRUE(std::any_of(digest.begin(), digest.end(), [&](const QString &l) {
            return l.startsWith(wanted) && l.contains(QLatin1String("error"));
        })) << digest.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
