/*
 * Checks RunCommand and SystemCMD as the compiler uses them. It covers captured output with both
 * channels in writing order, arguments passed without a shell, the C locale, the
 * started/crashed/exitCode verdict, and the rule that a failure never gives empty text. It also
 * covers the child's own working folder, large output, ToString quoting and NormaliseLineEnds.
 * Most cases run a script through shell().
 */
#include "generation/CommandRunner.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// The script is the single argument to sh -c, so only here does a shell parse the text.
TCommandLine shell(const QString &script)
{
    return {QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script}};
}

struct TRunCase
{
    const char *name;
    TCommandLine command;
    QByteArray expected;
};

TEST(CommandRunner, CapturesWhatTheProgramPrints)
{
    // For each case, RunCommand's output and SystemCMD's result must be the same bytes, since none
    // of these commands fails.
    const TRunCase cases[] = {
        {"silent command gives empty text", shell(QStringLiteral("true")), ""},
        {"stdout and stderr in the order written",
         shell(QStringLiteral("echo a; echo b >&2; echo c; echo d >&2")), "a\nb\nc\nd\n"},
        {"output of a failing command is kept as it is",
         shell(QStringLiteral("echo 'x.c:1:1: error: bad' >&2; exit 1")), "x.c:1:1: error: bad\n"},
        // No shell between us and the program: quotes, semicolons and $() reach it literally.
        {"arguments are passed unchanged",
         {QStringLiteral("/usr/bin/printf"),
          {QStringLiteral("%s|"), QStringLiteral("a b"), QStringLiteral("$(echo x);rm -rf /"),
           QStringLiteral("\"q\" 'q'"), QStringLiteral("ąę")}},
         QByteArray("a b|$(echo x);rm -rf /|\"q\" 'q'|") + QStringLiteral("ąę").toUtf8() + "|"},
        {"the messages come in the C locale", shell(QStringLiteral("echo $LC_ALL")), "C\n"},
    };
    for (const TRunCase &c : cases) {
        SCOPED_TRACE(c.name);
        const TCommandResult r = RunCommand(c.command);
        EXPECT_TRUE(r.started);
        EXPECT_EQ(r.output, c.expected);
        EXPECT_EQ(SystemCMD(c.command), c.expected);
    }
}

TEST(CommandRunner, FailureIsNeverAnEmptyOutput)
{
    struct TCase
    {
        const char *name;
        TCommandLine command;
        const char *expectedPart;
    };
    // SystemCMD turns a start failure, a nonzero exit and a signal into message text. A caller
    // therefore cannot mistake any of them for a run with nothing to say.
    const TCase cases[] = {
        {"missing program",
         {QStringLiteral("/nonexistent/folder/gcc"), {}},
         "Nie można uruchomić programu \"/nonexistent/folder/gcc\""},
        {"silent failure", shell(QStringLiteral("exit 3")), "zakończył się kodem 3"},
        {"crash", shell(QStringLiteral("kill -SEGV $$")), "przerwał pracę"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QString output = AnsiToText(SystemCMD(c.command));
        EXPECT_TRUE(output.contains(QString::fromUtf8(c.expectedPart))) << output.toStdString();
    }
}

// The verdict a caller judges by: whether the program ran, ended on its own and returned 0.
TEST(CommandRunner, ReportsHowTheProgramEnded)
{
    struct TCase
    {
        const char *name;
        TCommandLine command;
        bool started, crashed;
        int exitCode;
        bool succeeded;
    };
    // A crash reports crashed with exitCode 0. A program that cannot start, whether absent, not
    // executable or given a missing folder, reports started false.
    const TCase cases[] = {
        {"success", shell(QStringLiteral("true")), true, false, 0, true},
        {"success with output", shell(QStringLiteral("echo warning")), true, false, 0, true},
        {"missing program", {QStringLiteral("/nonexistent/gcc"), {}}, false, false, 0, false},
        {"not executable", {QStringLiteral("/etc/hostname"), {}}, false, false, 0, false},
        {"silent failure", shell(QStringLiteral("exit 3")), true, false, 3, false},
        {"failure with output", shell(QStringLiteral("echo e; exit 1")), true, false, 1, false},
        {"crash", shell(QStringLiteral("kill -SEGV $$")), true, true, 0, false},
        {"working folder missing",
         {QStringLiteral("/bin/true"), {}, QStringLiteral("/nonexistent/folder")},
         false,
         false,
         0,
         false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        const TCommandResult r = RunCommand(c.command);
        EXPECT_EQ(r.started, c.started);
        EXPECT_EQ(r.crashed, c.crashed);
        EXPECT_EQ(r.exitCode, c.exitCode);
        EXPECT_EQ(r.succeeded(), c.succeeded);
        // Output is empty only for the silent success. Every other case, failures included, must
        // leave some text in output.
        EXPECT_EQ(r.output.isEmpty(), c.succeeded && c.name == std::string("success"));
    }
}

// The child runs in the folder it is given; this process stays where it was.
TEST(CommandRunner, WorkingDirectoryIsTheChildsOnly)
{
    QTemporaryDir dir;
    // The folder name contains a space. Both sides are compared as canonical paths, so a symlinked
    // temporary path does not cause a mismatch.
    const QString folder = QDir(dir.path()).filePath(QStringLiteral("z odstępem"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString before = QDir::currentPath();
    TCommandLine command = shell(QStringLiteral("pwd"));
    command.workingDirectory = folder;
    EXPECT_EQ(RunCommand(command).output,
              QFile::encodeName(QFileInfo(folder).canonicalFilePath()) + '\n');
    EXPECT_EQ(QDir::currentPath(), before);
    // With the folder cleared, the child inherits this process's current folder.
    command.workingDirectory.clear();
    EXPECT_EQ(RunCommand(command).output,
              QFile::encodeName(QFileInfo(before).canonicalFilePath()) + '\n');
}

TEST(CommandRunner, LargeOutputDoesNotStall)
{
    const TCommandResult r =
        RunCommand(shell(QStringLiteral("i=0; while [ $i -lt 20000 ]; do echo "
                                        "'0123456789012345678901234567890123456789'; "
                                        "i=$((i+1)); done")));
    // 20000 lines of 40 digits plus a newline make 820000 bytes. Receiving all of them shows the
    // runner keeps reading instead of stalling when the pipe fills.
    EXPECT_EQ(r.output.size(), 20000 * 41);
}

TEST(CommandRunner, ToStringQuotesWhatAShellWouldSplit)
{
    // Arguments with spaces or quotes are wrapped in double quotes, with inner quotes and $
    // escaped, and an empty argument becomes "". The printed line therefore splits back into the
    // same arguments.
    const std::pair<TCommandLine, QString> cases[] = {
        {{QStringLiteral("/opt/arm/bin/gcc"), {QStringLiteral("-O3"), QStringLiteral("-I/tmp/x")}},
         QStringLiteral("/opt/arm/bin/gcc -O3 -I/tmp/x")},
        {{QStringLiteral("/my compiler/gcc"), {QStringLiteral("-I/a b/"), QStringLiteral("x\"y")}},
         QStringLiteral("\"/my compiler/gcc\" \"-I/a b/\" \"x\\\"y\"")},
        {{QStringLiteral("gcc"), {QStringLiteral("$HOME"), QStringLiteral("")}},
         QStringLiteral("gcc \"\\$HOME\" \"\"")},
    };
    for (const auto &[command, expected] : cases)
        EXPECT_EQ(command.ToString(), expected);
}

TEST(CommandRunner, NormaliseLineEnds)
{
    // LF becomes CRLF, an existing CRLF stays, and a lone CR is dropped: "a\rb\r\r\n" gives
    // "ab\r\n".
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"", ""},
        {"a\nb\n", "a\r\nb\r\n"},
        {"a\r\nb", "a\r\nb"},
        {"a\rb\r\r\n", "ab\r\n"},
        {"\n\n", "\r\n\r\n"},
    };
    for (const auto &[in, out] : cases)
        EXPECT_EQ(NormaliseLineEnds(in), out) << in.toStdString();
}

} // namespace
