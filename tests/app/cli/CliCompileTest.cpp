// velmora-cli compile, run as a separate process the way users' scripts run it.
#include "files/ProjectFile.h"
#include "generation/ArmNotationProject.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "support/CliRun.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class CliCompile : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (QStandardPaths::findExecutable(QStringLiteral("arm-linux-gnueabi-gcc")).isEmpty())
            GTEST_SKIP() << "brak arm-linux-gnueabi-gcc";
        ASSERT_TRUE(dir.isValid());
        folder = dir.filePath(QStringLiteral("projekt ze spacją"));
        ASSERT_TRUE(QDir().mkpath(folder));
        project = QDir(folder).filePath(QStringLiteral("Skrzyz.prg"));
    }
    void TearDown() override { CzyscZmienne(); }

    void save() { ZapisProjektu(project, GetCurrentProject()); }
    QString inFolder(const char *name) const { return QDir(folder).filePath(QLatin1String(name)); }
    // The cross-compiler takes as long as it takes on a busy machine.
    static TProcessRun compile(const QStringList &args)
    {
        TRunOptions unlimited;
        unlimited.timeoutMs = -1;
        return RunCli(args, unlimited);
    }

    QTemporaryDir dir;
    QString folder;
    QString project;
};

TEST_F(CliCompile, CompilesIntoTheProjectFolder)
{
    BuildNotationProject();
    save();
    // The default compiler folder: compiler/bin beside the program, placed there by the build.
    const TProcessRun r = compile({QStringLiteral("compile"), project});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty()) << r.out.toStdString();
    EXPECT_TRUE(QFile(inFolder("plik.so")).size() > 0);
    EXPECT_TRUE(QFile::exists(inFolder("plik.c")));
    QFile err(inFolder("Skrzyz.ERR"));
    ASSERT_TRUE(err.open(QIODevice::ReadOnly));
    EXPECT_TRUE(err.readAll().contains("-mcpu=arm920t"));
}

TEST_F(CliCompile, CompilerMessagesAreTheOutput)
{
    BuildNotationProject();
    FRazNaSek = "zg1 = nie_ma_takiej;";
    save();
    const TProcessRun r =
        compile({QStringLiteral("compile"), project, QStringLiteral("--compiler-dir"),
                 QStringLiteral(VELMORA_BINARY_DIR "/src/app/compiler/bin")});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_TRUE(r.out.contains("nie_ma_takiej")) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("\r\n"));
    EXPECT_FALSE(QFile::exists(inFolder("plik.so")));
}

TEST_F(CliCompile, Failures)
{
    BuildNotationProject();
    save();
    struct TCase
    {
        const char *name;
        QStringList args;
        int exitCode;
        const char *where; // "out" or "err"
        const char *text;
    };
    const TCase cases[] = {
        {"compiler folder without a compiler",
         {QStringLiteral("compile"), project, QStringLiteral("--compiler-dir"), dir.path()},
         1,
         "out",
         "Nie można uruchomić programu"},
        {"missing project",
         {QStringLiteral("compile"), inFolder("brak.prg")},
         1,
         "err",
         "brak.prg"},
        {"no project", {QStringLiteral("compile")}, 2, "err", ""},
        {"option without value",
         {QStringLiteral("compile"), project, QStringLiteral("--compiler-dir")},
         2,
         "err",
         ""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        const TProcessRun r = compile(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.out.toStdString() << r.err.toStdString();
        const QString where = QByteArray(c.where) == "out" ? r.outText() : r.err;
        EXPECT_TRUE(where.contains(QString::fromUtf8(c.text))) << where.toStdString();
    }
}

} // namespace
