// Real compilation for the controller: projects are generated, compiled with the ARM
// cross-compiler for the ARM920T, checked to be ARM shared objects free of instructions the
// ARMv4T lacks, and loaded under qemu-arm by a small ARM program that calls InitSO and compares
// ZmienneSO with the model, proving that the headers' layout and the generated tables agree.
#include "ArmNotationProject.h"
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
#include "support/ProcessRun.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <gtest/gtest.h>

namespace {

// SetUpTestSuite looks for these three cross tools through PATH. If any one is missing, every test
// is skipped rather than failed.
const QString CrossGcc = QStringLiteral("arm-linux-gnueabi-gcc");
const QString CrossObjdump = QStringLiteral("arm-linux-gnueabi-objdump");
const QString Qemu = QStringLiteral("qemu-arm");
// qemu-arm is given this root with -L, so the ARM program's dynamic loader and C library come from
// the cross toolchain instead of the host.
const QString ArmSysroot = QStringLiteral("/usr/arm-linux-gnueabi");

// A cross tool's messages and output in the order written, or why it did not start.
TProcessRun run(const QString &program, const QStringList &args)
{
    // Merging the channels keeps compiler messages and program output interleaved as they were
    // written, so a failure reads in order.
    TRunOptions options;
    options.mergedChannels = true;
    options.timeoutMs = -1;
    return RunProcess(program, args, options);
}

// Appends err, the reason recorded when the program could not start, so a run that never started
// still gives an explanation.
QString Output(const TProcessRun &run)
{
    return run.outText() + run.err;
}

// The tools, the loader built once for the whole suite, and the headers it was built against.
class ArmCompile : public ::testing::Test
{
protected:
    // Runs once before the suite. It looks for the tools, writes the C headers into a temporary
    // folder and builds loader.c against them with warnings as errors, so the loader and the
    // generated shared objects share one view of the structures. A missing tool returns early,
    // leaving work null and missing set. A build failure is kept in loaderError, which each test
    // then reports.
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
        const TProcessRun built = run(
            CrossGcc, {QStringLiteral("-O1"), QStringLiteral("-Wall"), QStringLiteral("-Wextra"),
                       QStringLiteral("-Werror"), QStringLiteral("-o"), loader,
                       QStringLiteral(VELMORA_SOURCE_DIR "/tests/generation/arm/loader.c"),
                       QStringLiteral("-I") + headers, QStringLiteral("-ldl")});
        loaderError = built.exitCode == 0 ? QString() : Output(built);
    }
    static void TearDownTestSuite()
    {
        // work is still null when a tool was missing, and deleting null does nothing.
        delete work;
        work = nullptr;
    }

    void SetUp() override
    {
        // A test either skips for a missing tool or fails on a loader build error before it
        // touches the model.
        if (!missing.isEmpty())
            GTEST_SKIP() << "brak narzędzia " << missing.toStdString();
        ASSERT_TRUE(loaderError.isEmpty()) << loaderError.toStdString();
        ASSERT_TRUE(dir.isValid());
        setup.KatGCC = QStringLiteral(VELMORA_BINARY_DIR "/src/app/compiler/bin");
        // The compiler is pointed at the same header folder the loader was built against.
        setup.KatalogTemp = headers;
    }
    // Clears the global tables after each test, so the next project starts from nothing.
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
        // Reads the first 20 bytes of the ELF header. Bytes 4 and 5 give the class and byte order.
        // The 16-bit e_type at offset 16 must be 3 (a shared object), and e_machine at offset 18
        // must be 40 (ARM). Both halfwords are read little-endian, as byte 5 requires.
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
        const TProcessRun dis = run(CrossObjdump, {QStringLiteral("-d"), outFile("plik.so")});
        const QString listing = Output(dis);
        ASSERT_EQ(dis.exitCode, 0) << listing.toStdString();
        // Matches an objdump line made of an address, one or two hex words and a mnemonic the
        // ARMv4T lacks. The trailing \b keeps a listed name from matching only the start of a
        // longer mnemonic. The first match is printed on failure.
        static const QRegularExpression newer(
            QStringLiteral(
                "^\\s*[0-9a-f]+:\\s+[0-9a-f]+(?: [0-9a-f]+)?\\s+"
                "(clz|blx|ldrd|strd|pld|bkpt|qadd|qsub|qdadd|qdsub|smul\\w*|smla\\w*|smlal\\w*"
                "|ldrex\\w*|strex\\w*|rev\\w*|uxt\\w*|sxt\\w*|movw|movt|mcrr|mrrc)\\b"),
            QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = newer.match(listing);
        EXPECT_FALSE(m.hasMatch()) << m.captured(0).toStdString();
        // An empty or failed listing would pass the check above. Requiring a .text heading proves
        // that code was actually disassembled.
        EXPECT_TRUE(listing.contains(QLatin1String("<.text>:")) ||
                    listing.contains(QLatin1String("Disassembly of section .text")));
    }

    // What ZmienneSO must hold, taken from the model.
    static QStringList expectations(const TProject &project)
    {
        // Builds the lines the loader compares with ZmienneSO, one fact per line. These cover
        // counts, program numbers, a fixed version, the city, group and detector names, the
        // 64-by-64 intergreen table, program descriptions and export initial values.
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
        // The model's tables are indexed from 1 and ZmienneSO's from 0, so Grupy[1] named G1
        // becomes "grupa 0 G1".
        for (int i = 1; i <= rc.IloscGrup; ++i)
            e << QStringLiteral("grupa %1 %2").arg(i - 1).arg(AnsiToText(Grupy[i].Nazwa));
        for (int i = 1; i <= rc.IloscDet; ++i)
            e << QStringLiteral("detektor %1 %2").arg(i - 1).arg(AnsiToText(Detektory[i].Nazwa));
        // The loader sees the intergreen and correction matrices summed into one byte table. All
        // 64 by 64 cells are listed, including those beyond the group count.
        const TIntergreenMatrix::TByteTable tmz =
            (project.IntergreenMatrix() + project.IntergreenCorMatrix()).ToByteTable();
        for (int r = 0; r < 64; ++r)
            for (int c = 0; c < 64; ++c)
                e << QStringLiteral("tmz %1 %2 %3").arg(r).arg(c).arg(tmz[size_t(r)][size_t(c)]);
        for (int p = 0; p < rc.IloscProg; ++p) {
            const TProgram *prog = Programy.GetProg(p);
            // Kind codes are 0 for the flashing-yellow program, 2 for phase-group, 3 for group and
            // 4 for any other kind. Numer is cast to quint8 so it prints as an unsigned byte.
            const int typ = IsZM(prog) ? 0 : IsFazowoGrupowy(prog) ? 2 : IsGrupowy(prog) ? 3 : 4;
            e << QStringLiteral("program %1 %2 %3 %4 %5")
                     .arg(p)
                     .arg(quint8(prog->Numer))
                     .arg(typ)
                     .arg(prog->IleFaz)
                     .arg(AnsiToText(prog->Nazwa));
        }
        // An export's initial text is read as a number. An empty one, such as ex2 in the notation
        // project, gives 0.
        for (int k = 0; k < ZmExport.Count(); ++k)
            e << QStringLiteral("eksport %1 %2")
                     .arg(k)
                     .arg(AnsiToText(ZmExport[k].initial).toInt());
        return e;
    }

    void expectLoaderAgrees()
    {
        // The expectations go to a file in the test folder, one per line with a final newline. The
        // loader takes that path as its second argument, after the shared object.
        const QString expect = outFile("oczekiwane.txt");
        QFile f(expect);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((expectations(GetCurrentProject()).join(QLatin1Char('\n')) + QLatin1Char('\n'))
                    .toUtf8());
        f.close();
        const TProcessRun r =
            run(Qemu, {QStringLiteral("-L"), ArmSysroot, loader, outFile("plik.so"), expect});
        // Passing needs both a zero exit and the loader's "niezgodnosci 0" line, so a loader that
        // ends normally but reports mismatches still fails.
        EXPECT_EQ(r.exitCode, 0) << Output(r).toStdString();
        EXPECT_TRUE(Output(r).contains(QLatin1String("niezgodnosci 0"))) << Output(r).toStdString();
    }

    // The later checks read plik.so, so they are skipped after a failed compile, leaving one clear
    // failure.
    void compileAndCheck()
    {
        compile();
        if (HasFailure())
            return;
        expectArmSharedObject();
        expectOnlyArmV4T();
        expectLoaderAgrees();
    }

    // Suite-wide state set by SetUpTestSuite. missing names the first tool not found. work owns
    // the temporary folder holding headers and loader until TearDownTestSuite.
    static inline QString missing;
    static inline QTemporaryDir *work = nullptr;
    static inline QString headers;
    static inline QString loader;
    static inline QString loaderError;

    // Per-test output folder for plik.so and the expectations file.
    QTemporaryDir dir;
    TCompilerSetup setup;
};

// --- The projects ---------------------------------------------------------------------------

TEST_F(ArmCompile, ExampleProject)
{
    const QString example = QStringLiteral(VELMORA_EXAMPLES_DIR "/skrzyzowanie.prg");
    ASSERT_TRUE(QFile::exists(example)) << "the build makes the example project";
    // The example is read into a fresh current project after the tables are cleared.
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    OdczytProjektu(example, GetCurrentProject());
    compileAndCheck();
}

TEST_F(ArmCompile, MaximalProject)
{
    BuildMaximalProject();
    compileAndCheck();
}

TEST_F(ArmCompile, EveryNotationWordProgramKindAndTable)
{
    BuildNotationProject();
    compileAndCheck();
}

// --- The syntax check with the real compiler -------------------------------------------------

TEST_F(ArmCompile, SyntaxCheckShowsTheUsersLineNumber)
{
    BuildNotationProject();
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
        // A null text checks the project's FPoOblicz, which uses every notation word, followed by
        // a return. It must give no message at all.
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
        // A digest line counts only if it starts with the user's line number and a colon and
        // mentions an error, so a mere warning on that line does not pass.
        const QString wanted = QStringLiteral("%1:").arg(c.errorLine);
        EXPECT_TRUE(std::any_of(digest.begin(), digest.end(), [&](const QString &l) {
            return l.startsWith(wanted) && l.contains(QLatin1String("error"));
        })) << digest.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
