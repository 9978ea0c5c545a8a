/*
 * Tests the compiler driver: the gcc command and its quoted text form, where the error file goes,
 * where the default compiler folder is looked for, and full compilations of an empty project. The
 * CompilerRun fixture writes a shell script named gcc into a temporary compiler folder. The script
 * records its arguments and working folder, and files placed beside it (say.txt, exit.txt, crash,
 * no-object) choose what it prints, its exit code, a crash or a missing object. KompilacjaProjektu
 * returns the output, Kompilacja adds a success flag, and KompilacjaDoPaczki throws TError on
 * failure.
 */
#include "generation/Compiler.h"
#include "generation/CompilerSetup.h"
#include "generation/Headers.h"
#include "model/Error.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Returns an empty array when the file cannot be opened, so a missing file compares equal to empty
// output.
QByteArray readFile(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// KatalogTemp ends with a slash and is passed on unchanged right after -I.
TEST(CompilerDriver, CommandForTheArm920t)
{
    TCompilerSetup setup;
    setup.KatGCC = QStringLiteral("/opt/my arm/bin");
    setup.KatalogTemp = QStringLiteral("/tmp/vlm 1/");
    const TCommandLine c =
        CompileCommand(setup, QStringLiteral("/p/plik.so"), QStringLiteral("/p/plik.c"));
    EXPECT_EQ(c.program, QStringLiteral("/opt/my arm/bin/gcc"));
    // The include folder is one argument, so a folder with spaces works without quotes.
    EXPECT_EQ(c.arguments,
              (QStringList{"-shared", "-nostdlib", "-s", "-O3", "-mcpu=arm920t", "-mtune=arm920t",
                           "-o", "/p/plik.so", "/p/plik.c", "-I/tmp/vlm 1/", "-Wall"}));
    EXPECT_EQ(c.workingDirectory, QStringLiteral("/opt/my arm/bin"));
}

// The error file's first line: every path in double quotes, so that spaces read unambiguously.
TEST(CompilerDriver, CommandAsTheErrorFileShowsIt)
{
    // Each row gives KatGCC, KatalogTemp, object, source and the expected text. The first row has
    // no spaces and the second has spaces in every path, yet both quote exactly the same paths.
    const std::tuple<const char *, const char *, const char *, const char *, const char *> cases[] =
        {
            {"/opt/arm/bin", "/tmp/vlm_x/", "/tmp/vlm_x/plik.so", "/tmp/vlm_x/plik.c",
             R"("/opt/arm/bin/gcc" -shared -nostdlib -s -O3 -mcpu=arm920t -mtune=arm920t )"
             R"(-o "/tmp/vlm_x/plik.so" "/tmp/vlm_x/plik.c" -I"/tmp/vlm_x/" -Wall)"},
            {"/opt/my arm/bin", "/tmp/vlm 1/", "/p q/plik.so", "/p q/plik.c",
             R"("/opt/my arm/bin/gcc" -shared -nostdlib -s -O3 -mcpu=arm920t -mtune=arm920t )"
             R"(-o "/p q/plik.so" "/p q/plik.c" -I"/tmp/vlm 1/" -Wall)"},
        };
    for (const auto &[gcc, temp, object, source, expected] : cases) {
        TCompilerSetup setup;
        setup.KatGCC = QString::fromUtf8(gcc);
        setup.KatalogTemp = QString::fromUtf8(temp);
        EXPECT_EQ(CompileCommandText(setup, QString::fromUtf8(object), QString::fromUtf8(source)),
                  QString::fromUtf8(expected));
    }
}

TEST(CompilerDriver, ErrorFileBesideTheProject)
{
    // Only the suffix of the file name is replaced by .ERR. So a.b.prg keeps a.b, a name without a
    // suffix gains one, and a dot in a folder name is not taken for a suffix.
    const std::tuple<const char *, const char *, const char *> cases[] = {
        {"/x/Skrzyz.prg", "/out", "/x/Skrzyz.ERR"},
        {"/x/a.b.prg", "/out", "/x/a.b.ERR"},
        {"/x/bez", "/out", "/x/bez.ERR"},
        {"/x.y/bez", "/out", "/x.y/bez.ERR"},
        {"", "/out", "/out/plik.ERR"}, // never saved: beside the C file
    };
    for (const auto &[project, out, expected] : cases)
        EXPECT_EQ(ErrorFilePath(QString::fromUtf8(project), QString::fromUtf8(out)),
                  QString::fromUtf8(expected))
            << project;
}

// Where the default compiler folder is found: the build tree keeps the driver beside the
// programs, an installed (or merely unpacked) package in lib/velmora under the same prefix.
TEST(CompilerDriver, DefaultFolderBesideTheProgramOrInstalled)
{
    struct TCase
    {
        const char *name;
        QStringList drivers; // driver files to create, relative to the root
        const char *expected;
    };
    const TCase cases[] = {
        {"build tree", {"usr/bin/compiler/bin/gcc"}, "usr/bin/compiler/bin"},
        {"installed", {"usr/lib/velmora/compiler/bin/gcc"}, "usr/lib/velmora/compiler/bin"},
        {"both: the one beside wins",
         {"usr/bin/compiler/bin/gcc", "usr/lib/velmora/compiler/bin/gcc"},
         "usr/bin/compiler/bin"},
        {"folder without a driver is passed over",
         {"usr/bin/compiler/bin/cc", "usr/lib/velmora/compiler/bin/gcc"},
         "usr/lib/velmora/compiler/bin"},
        {"none: beside the program", {}, "usr/bin/compiler/bin"},
    };
    // Each case builds a fresh tree holding usr/bin and creates the listed driver files. It then
    // asks DefaultCompilerFolderFor about usr/bin, given both with and without a trailing slash.
    for (const TCase &c : cases) {
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        QDir(root.path()).mkpath(QStringLiteral("usr/bin"));
        for (const QString &driver : c.drivers) {
            const QString path = root.filePath(driver);
            QDir().mkpath(QFileInfo(path).path());
            writeFile(path, "#!/bin/sh\n");
        }
        for (const QString &exe :
             {root.filePath(QStringLiteral("usr/bin")), root.filePath(QStringLiteral("usr/bin/"))})
            EXPECT_EQ(DefaultCompilerFolderFor(exe), root.filePath(QString::fromUtf8(c.expected)))
                << c.name << " " << exe.toStdString();
    }
}

// Compiles the (empty) current project with a stand-in compiler that records its arguments,
// reports a stale object and prints what the test puts into say.txt.
class CompilerRun : public ::testing::Test
{
protected:
    // CzyscZmienne is called here and again in TearDown, around every test, since tests change
    // globals such as rc and Grupy.
    void SetUp() override
    {
        CzyscZmienne();
        SetProject(std::make_unique<TProject>());
        // The smallest project that generates: the two programs of a new one, in use.
        rc.IloscProg = 2;
        rc.NrPZM = 0;
        rc.NrPWE = 1;
        ASSERT_TRUE(root.isValid());
        // Spaces in every folder: nothing may depend on a shell splitting words.
        for (const char *d : {"kompilator ARM", "katalog temp", "projekt A"})
            ASSERT_TRUE(QDir(root.path()).mkpath(QLatin1String(d)));
        setup.KatGCC = root.filePath(QStringLiteral("kompilator ARM"));
        setup.KatalogTemp = root.filePath(QStringLiteral("katalog temp"));
        // The C headers go into KatalogTemp because the compile command adds that folder with -I.
        WriteCHeaders(setup.KatalogTemp);
        project = root.filePath(QStringLiteral("projekt A/Skrzyz.prg"));
        out = root.filePath(QStringLiteral("projekt A"));
        GetCurrentProject().SetFilePath(project);
        // The script takes the argument after -o as the object and prints "stale object" if it
        // already exists, then the contents of say.txt. It writes "ELF" to the object unless
        // no-object exists, kills itself with SIGSEGV if crash exists, and exits with the code in
        // exit.txt or 0.
        writeFile(setup.CompilerPath(), "#!/bin/sh\n"
                                        "d=$(dirname \"$0\")\n"
                                        "printf '%s\\n' \"$@\" > \"$d/args.txt\"\n"
                                        "pwd > \"$d/pwd.txt\"\n"
                                        "next=; for a; do\n"
                                        "  if [ -n \"$next\" ]; then obj=$a; next=; fi\n"
                                        "  [ \"$a\" = -o ] && next=1\n"
                                        "done\n"
                                        "[ -e \"$obj\" ] && echo 'stale object'\n"
                                        "cat \"$d/say.txt\" 2>/dev/null\n"
                                        "[ -e \"$d/no-object\" ] || echo ELF > \"$obj\"\n"
                                        "[ -e \"$d/crash\" ] && kill -SEGV $$\n"
                                        "exit $(cat \"$d/exit.txt\" 2>/dev/null || echo 0)\n");
        // The owner needs execute permission for the script to run as the compiler.
        QFile::setPermissions(setup.CompilerPath(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void TearDown() override { CzyscZmienne(); }

    // Path of a control or record file in the script's folder, such as args.txt or exit.txt.
    QString compilerFile(const char *name) const
    {
        return QDir(setup.KatGCC).filePath(QLatin1String(name));
    }

    QTemporaryDir root;
    TCompilerSetup setup;
    QString project;
    QString out;
};

TEST_F(CompilerRun, SilentCompilerMeansSuccess)
{
    writeFile(QDir(out).filePath(QStringLiteral("plik.so")), "old object");
    const QString before = QDir::currentPath();

    const TAnsiString output = KompilacjaProjektu(out, setup, GetCurrentProject());

    // Empty output also proves the old plik.so was gone before the script ran, since the script
    // would otherwise have printed "stale object".
    EXPECT_EQ(output, QByteArray());
    // The test process's current folder is unchanged, while pwd.txt below shows the script ran
    // inside KatGCC.
    EXPECT_EQ(QDir::currentPath(), before);
    // The old object was removed before the compiler ran: a failed run leaves none to pack.
    EXPECT_EQ(readFile(QDir(out).filePath(QStringLiteral("plik.so"))), QByteArray("ELF\n"));
    const QByteArray c = readFile(QDir(out).filePath(QStringLiteral("plik.c")));
    // The generated C file starts with a UTF-8 byte order mark and uses CRLF line ends.
    EXPECT_TRUE(c.startsWith("\xEF\xBB\xBF#ifndef _typyh\r\n")) << c.left(40).toStdString();
    const TCommandLine command =
        CompileCommand(setup, QDir(out).filePath(QStringLiteral("plik.so")),
                       QDir(out).filePath(QStringLiteral("plik.c")));
    // The script wrote one argument per line, so this matches only if no argument was split or
    // joined on the way.
    EXPECT_EQ(readFile(compilerFile("args.txt")),
              (command.arguments.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
    // The error file holds only the command line.
    EXPECT_EQ(readFile(QDir(out).filePath(QStringLiteral("Skrzyz.ERR"))),
              TextToAnsi(CompileCommandText(setup, QDir(out).filePath(QStringLiteral("plik.so")),
                                            QDir(out).filePath(QStringLiteral("plik.c")))) +
                  "\r\n");
    // The compiler ran in its own folder; this process did not move.
    EXPECT_EQ(readFile(compilerFile("pwd.txt")),
              QFileInfo(setup.KatGCC).canonicalFilePath().toUtf8() + "\n");
}

// A compiler that did not do its work has failed, whatever it printed, and says so.
TEST_F(CompilerRun, FailedCompilationsAreNeverSuccess)
{
    // One scenario: an optional control file and its content, what say.txt holds, whether
    // compilation should succeed, and text the output must contain.
    struct TCase
    {
        const char *name;
        const char *file; // put into the compiler's folder
        QByteArray content;
        QByteArray said;
        bool succeeded;
        const char *outputPart;
    };
    // A zero exit with only a warning still succeeds. A missing object fails even with exit 0, and
    // the output then holds the driver's own message instead of staying empty.
    const TCase cases[] = {
        {"silent, object made", nullptr, {}, {}, true, ""},
        {"warning, object made", nullptr, {}, "plik.c:1: warning: w\n", true, "warning: w"},
        {"silent non-zero exit", "exit.txt", "2", {}, false, "zakończył się kodem 2"},
        {"error and non-zero exit", "exit.txt", "1", "plik.c:1: error: e\n", false, "error: e"},
        {"warning and non-zero exit", "exit.txt", "1", "plik.c:1: warning: w\n", false,
         "warning: w"},
        {"crash", "crash", "", {}, false, "przerwał pracę"},
        {"no object, silent", "no-object", "", {}, false, "Kompilator nie utworzył pliku"},
        {"no object, only a warning", "no-object", "", "plik.c:1: warning: w\n", false,
         "Kompilator nie utworzył pliku"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Control files left by the previous case are removed first, because all cases share one
        // compiler folder.
        for (const char *f : {"exit.txt", "crash", "no-object", "say.txt"})
            QFile::remove(compilerFile(f));
        if (c.file)
            writeFile(compilerFile(c.file), c.content);
        if (!c.said.isEmpty())
            writeFile(compilerFile("say.txt"), c.said);
        const TCompilation result = Kompilacja(out, setup, GetCurrentProject());
        EXPECT_EQ(result.succeeded, c.succeeded);
        EXPECT_TRUE(AnsiToText(result.output).contains(QString::fromUtf8(c.outputPart)))
            << result.output.toStdString();
        if (!c.succeeded) {
            EXPECT_FALSE(result.output.isEmpty());
            // The error file keeps the reason too.
            EXPECT_TRUE(readFile(QDir(out).filePath(QStringLiteral("Skrzyz.ERR")))
                            .contains(TextToAnsi(QString::fromUtf8(c.outputPart))));
        }
        // KompilacjaDoPaczki must throw exactly when Kompilacja reported failure, and its message
        // starts with the compiler-message heading.
        bool thrown = false;
        try {
            KompilacjaDoPaczki(setup, GetCurrentProject());
        } catch (const TError &e) {
            thrown = true;
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Kompilator zwrócił komunikat:\n")));
        }
        EXPECT_EQ(thrown, !c.succeeded);
    }
    // With no project file and a compiler folder that does not exist, the run fails too.
    GetCurrentProject().SetFilePath(QString());
    setup.KatGCC = root.filePath(QStringLiteral("nie ma"));
    EXPECT_FALSE(Kompilacja(out, setup, GetCurrentProject()).succeeded);
}

TEST_F(CompilerRun, OutputWithCrLfInResultAndErrorFile)
{
    writeFile(compilerFile("say.txt"), "plik.c:1:1: warning: a\nplik.c:2:1: error: b\r\n");
    const TAnsiString output = KompilacjaProjektu(out, setup, GetCurrentProject());
    // The bare LF after the warning becomes CRLF, and the CRLF already after the error is not
    // doubled.
    EXPECT_EQ(output, QByteArray("plik.c:1:1: warning: a\r\nplik.c:2:1: error: b\r\n"));
    // The error file holds the command line, ending in -Wall, followed by that same output.
    EXPECT_TRUE(readFile(QDir(out).filePath(QStringLiteral("Skrzyz.ERR")))
                    .endsWith("-Wall\r\nplik.c:1:1: warning: a\r\nplik.c:2:1: error: b\r\n"));
}

TEST_F(CompilerRun, WorkingFolderWhenNoOutputFolder)
{
    GetCurrentProject().SetFilePath(QString());
    // With no output folder and no project file, the C file and the error file, both named plik,
    // go to KatalogTemp.
    const TAnsiString output = KompilacjaProjektu(QString(), setup, GetCurrentProject());
    EXPECT_EQ(output, QByteArray());
    EXPECT_TRUE(QFile::exists(QDir(setup.KatalogTemp).filePath(QStringLiteral("plik.c"))));
    EXPECT_TRUE(QFile::exists(QDir(setup.KatalogTemp).filePath(QStringLiteral("plik.ERR"))));
    // Nothing lands in the compiler's own folder.
    EXPECT_FALSE(QFile::exists(compilerFile(".ERR")));
}

TEST_F(CompilerRun, MissingCompilerIsOutputAndStillLogged)
{
    setup.KatGCC = root.filePath(QStringLiteral("nie ma"));
    // A compiler that cannot be started causes no exception. The failure text becomes the output,
    // ending in CRLF, and the error file names the missing gcc path.
    const QString output = AnsiToText(KompilacjaProjektu(out, setup, GetCurrentProject()));
    EXPECT_TRUE(output.startsWith(QStringLiteral("Nie można uruchomić programu")))
        << output.toStdString();
    EXPECT_TRUE(output.endsWith(QStringLiteral("\r\n")));
    EXPECT_TRUE(readFile(QDir(out).filePath(QStringLiteral("Skrzyz.ERR"))).contains("nie ma/gcc"));
}

TEST_F(CompilerRun, GenerationErrorStopsBeforeTheCompiler)
{
    // Generation throws, so neither args.txt nor the error file may be created.
    rc.IloscGrup = 1;
    Grupy[1].Nazwa = "Programy"; // a name the generated file already uses
    EXPECT_THROW(KompilacjaProjektu(out, setup, GetCurrentProject()), TError);
    EXPECT_FALSE(QFile::exists(compilerFile("args.txt")));
    EXPECT_FALSE(QFile::exists(QDir(out).filePath(QStringLiteral("Skrzyz.ERR"))));
}

TEST_F(CompilerRun, UnwritableErrorFileEndsAfterCompiling)
{
    // The project's folder does not exist, so only writing the error file can fail; args.txt shows
    // the compiler had already run.
    GetCurrentProject().SetFilePath(root.filePath(QStringLiteral("brak folderu/Skrzyz.prg")));
    EXPECT_THROW(KompilacjaProjektu(out, setup, GetCurrentProject()), TError);
    EXPECT_TRUE(QFile::exists(compilerFile("args.txt")));
}

TEST_F(CompilerRun, CppBesideTheProject)
{
    // DoPlikuCPP writes Skrzyz.cpp beside the project and reports its path. Without a project path
    // and with PlikProjektu cleared, it throws TError.
    EXPECT_EQ(DoPlikuCPP(GetCurrentProject()),
              QStringLiteral("Wygenerowano: ") + QDir(out).filePath(QStringLiteral("Skrzyz.cpp")));
    EXPECT_TRUE(readFile(QDir(out).filePath(QStringLiteral("Skrzyz.cpp"))).contains("InitSO"));

    GetCurrentProject().SetFilePath(QString());
    PlikProjektu.clear();
    EXPECT_THROW(DoPlikuCPP(GetCurrentProject()), TError);
}

} // namespace
