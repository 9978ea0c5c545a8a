// The process runner the tests of velmora-cli and of the cross tools rely on: what reaches the
// program (arguments, standard input, environment, working folder) and what comes back (exit
// code, the two channels, merged or not, and why a program did not start).
#include "support/ProcessRun.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

class ProcessRunTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void results_data()
    {
        // UTF-8 text, a zero byte and no final line end pass through as they are.
        const QByteArray binary = QByteArray("zażółć\n") + QByteArray(1, '\0') + "x";
        QTest::addColumn<QString>("script"); // run by sh -c
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<bool>("merged");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("out");
        QTest::addColumn<QString>("err");
        QTest::newRow("both channels apart")
            << "printf 'wynik\\n'; printf 'błąd\\n' >&2" << QByteArray() << false << 0
            << QByteArray("wynik\n") << QStringLiteral("błąd\n");
        QTest::newRow("merged in the order written")
            << "echo a; echo b >&2; echo c" << QByteArray() << true << 0 << QByteArray("a\nb\nc\n")
            << QString();
        QTest::newRow("exit code")
            << "exit 3" << QByteArray() << false << 3 << QByteArray() << QString();
        QTest::newRow("a crash is -1")
            << "kill -SEGV $$" << QByteArray() << false << -1 << QByteArray() << QString();
        QTest::newRow("standard input reaches the program")
            << "cat" << binary << false << 0 << binary << QString();
        QTest::newRow("without input the program reads an empty one")
            << "cat; echo koniec" << QByteArray() << false << 0 << QByteArray("koniec\n")
            << QString();
    }
    void results()
    {
        QFETCH(QString, script);
        QFETCH(QByteArray, input);
        QFETCH(bool, merged);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, out);
        QFETCH(QString, err);
        TRunOptions options;
        if (!input.isEmpty())
            options.input = input;
        options.mergedChannels = merged;
        const TProcessRun run = RunProcess(QStringLiteral("/bin/sh"), {"-c", script}, options);
        QCOMPARE(run.exitCode, exitCode);
        QCOMPARE(run.out, out);
        QCOMPARE(run.err, err);
    }

    void environmentAndFolder()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QProcessEnvironment environment;
        environment.insert(QStringLiteral("VELMORA_TEST_VALUE"), QStringLiteral("Łódź"));
        TRunOptions options;
        options.environment = environment;
        options.workingDirectory = dir.path();
        const TProcessRun run = RunProcess(
            QStringLiteral("/bin/sh"),
            {"-c", "printf '%s|%s|%s' \"$VELMORA_TEST_VALUE\" \"$HOME\" \"$PWD\""}, options);
        QCOMPARE(run.exitCode, 0);
        // Only what was given: nothing of this process's environment leaks in.
        QCOMPARE(run.outText(), QStringLiteral("Łódź||") + QDir(dir.path()).canonicalPath());
    }

    void programThatDoesNotStart()
    {
        const TProcessRun run =
            RunProcess(QStringLiteral("/nonexistent/velmora-cli"), {QStringLiteral("check")});
        QCOMPARE(run.exitCode, -1);
        QVERIFY(run.out.isEmpty());
        QVERIFY(!run.err.isEmpty());
    }
};

QTEST_GUILESS_MAIN(ProcessRunTest)
#include "ProcessRunTest.moc"
