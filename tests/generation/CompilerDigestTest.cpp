/*
 * Checks CompilerDigest, which condenses compiler output into the first message of each source
 * line with that line's number lowered by one, and CompilerOutputLines, which splits the output
 * into lines. Table rows pair an output with its expected digest, and SCOPED_TRACE names the row
 * that fails.
 */
#include "generation/CompilerDigest.h"

#include <gtest/gtest.h>

namespace {

// One table row: a label for the failure trace, the raw compiler output and the expected digest,
// in order.
struct TDigestCase
{
    const char *name;
    const char *output;
    QStringList digest;
};

TEST(CompilerDigest, FirstMessagePerSourceLine)
{
    const TDigestCase cases[] = {
        {"empty output", "", {}},
        {"message numbered one less",
         "WA002.c:5:3: error: expected ';'\n",
         {QStringLiteral("4:3: error: expected ';'")}},
        {"second message for the same line only in the full list",
         "/tmp/vlm_1/WA002.c:5:3: error: expected ';'\r\n"
         "/tmp/vlm_1/WA002.c:5:9: error: 'x' undeclared\r\n"
         "/tmp/vlm_1/WA002.c:7:1: warning: unused\r\n",
         {QStringLiteral("4:3: error: expected ';'"), QStringLiteral("6:1: warning: unused")}},
        {"line without a number keeps the previous number",
         "WA002.c: In function 'Funkcja':\n"
         "WA002.c:3:2: error: a\n"
         "    3 |  x = ;\n"
         "WA002.c:3:9: error: b\n",
         {QStringLiteral(" In function 'Funkcja':"), QStringLiteral("2:2: error: a")}},
        {"first line always shown even without a number",
         "ld: cannot open\n",
         {QStringLiteral(": cannot open")}},
        {"line without \".c:\" loses its first two characters",
         "cc1: error: bad option\nx\n",
         {QStringLiteral("0: error: bad option")}},
        {"number out of range is left alone",
         "a.c:99999999999:1: x\n",
         {QStringLiteral("99999999999:1: x")}},
        {"very negative number is not wrapped",
         "a.c:-2147483648:1: x\n",
         {QStringLiteral("-2147483648:1: x")}},
        {"line 0 first is still shown", "a.c:0:1: x\na.c:0:2: y\n", {QStringLiteral("-1:1: x")}},
        {"a number is digits only", "a.c:1x:2: y\n", {QStringLiteral("1x:2: y")}},
    };
    for (const TDigestCase &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CompilerDigest(QString::fromUtf8(c.output)), c.digest);
    }
}

TEST(CompilerDigest, NulByteInTheLineNumber)
{
    // Qt's number parser stops at a NUL and would read "00\0 1 2" as 0.
    const QString output =
        QStringLiteral("a.c:7:1: x\nb.c:00") + QChar(0) + QStringLiteral("1 2:3: z\n");
    EXPECT_EQ(CompilerDigest(output), QStringList{QStringLiteral("6:1: x")});
}

TEST(CompilerDigest, OutputLines)
{
    // Empty output gives no lines. A final newline adds no empty last line, the CR before each LF
    // is removed and an inner blank line is kept.
    EXPECT_EQ(CompilerOutputLines(QString()), QStringList());
    EXPECT_EQ(CompilerOutputLines(QStringLiteral("a\r\nb\r\n")),
              (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    EXPECT_EQ(CompilerOutputLines(QStringLiteral("a\n\nb")),
              (QStringList{QStringLiteral("a"), QString(), QStringLiteral("b")}));
}

} // namespace
