// velmora-cli monitor as a user runs it, against the console double on loopback.
#include "ConsoleDouble.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Outcome of one CLI run: exitCode stays -1 if the process did not start, was killed after the
// time limit, or crashed.
struct TRun
{
    int exitCode = -1;
    // One JSON object per non-empty stdout line.
    QList<QJsonObject> lines;
    QString errors;
};

QByteArray Z(const QByteArray &text)
{
    // Appends exactly one NUL byte, the terminator used for the Greeting bytes given to the
    // double.
    return text + QByteArray(1, '\0');
}

} // namespace

class CliMonitorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        fDouble = std::make_unique<TConsoleDouble>();
        // Listen must succeed before Address() reads the double's port.
        QVERIFY(fDouble->Listen());
        fDouble->Names = QJsonDocument::fromJson(
                             R"({"g":[{"n":"K1"}],"st":{"miasto":"Kraków","obiekt":"Rondo"}})")
                             .object();
        fDouble->AfterStateAck = {
            QJsonDocument::fromJson(
                R"({"s":{"g":"0104","ds":"0F","s":{"tb":77,"tr":4,"p":1},"o":"02"}})")
                .object(),
            QJsonObject{{"db", QStringLiteral("zmienna = 1; ż")}}};
    }

    void cleanup() { fDouble.reset(); }

    void printsEachDecodedMessage()
    {
        const TRun run = Monitor({Address(), "--seconds", "1"});
        QCOMPARE(run.exitCode, 0);
        // Three lines: names, state, debug. The hex pairs "0104", "0F" and "02" come out as the
        // arrays [1,4], [0,15] and [2], and the short keys become full names such as City.
        QCOMPARE(run.lines.size(), 3);
        const QJsonObject names = run.lines[0]["names"].toObject();
        QCOMPARE(names["Description"]["City"].toString(), QStringLiteral("Kraków"));
        QCOMPARE(names["Groups"][0]["Name"].toString(), QStringLiteral("K1"));
        const QJsonObject state = run.lines[1]["state"].toObject();
        QCOMPARE(state["TB"].toInt(), 77);
        QCOMPARE(state["ManualDetectors"].toBool(), true);
        QCOMPARE(state["Groups"].toArray(), (QJsonArray{1, 4}));
        QCOMPARE(state["Detectors"].toArray(), (QJsonArray{0, 15}));
        QCOMPARE(state["Periods"].toArray(), QJsonArray{2});
        QCOMPARE(run.lines[2]["debug"].toString(), QStringLiteral("zmienna = 1; ż"));
        // Logged in with the service account, then subscribed.
        QCOMPARE(fDouble->MessagesWith("slogin").size(), 1);
        QVERIFY(!fDouble->MessagesWith("rdb").isEmpty());
    }

    void ownLoginFromAPasswordFile()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("haslo"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The file ends with CRLF and holds quotes and non-ASCII text; the double expects the
        // password without the line ending and with the quotes kept.
        file.write("Tajne \"hasło\"\r\n");
        file.close();
        fDouble->User = QStringLiteral("serwis");
        fDouble->Password = QStringLiteral("Tajne \"hasło\"");
        const TRun run = Monitor(
            {Address(), "--login", "serwis", "--password-file", file.fileName(), "--seconds", "1"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(run.lines.size(), 3);
        // The password must not be echoed to stderr.
        QVERIFY(!run.errors.contains("hasło"));
    }

    void failures_data()
    {
        // The scenario number picks a case in failures(); an empty message means only a non-empty
        // stderr is required.
        QTest::addColumn<int>("scenario");
        QTest::addColumn<QString>("message");
        QTest::newRow("login refused") << 0 << "Konto zablokowane";
        QTest::newRow("nobody listens") << 1 << "";
        QTest::newRow("unsupported version") << 2 << "Nieobsługiwana wersja NetConsole (6)";
        QTest::newRow("lost for good") << 3 << "";
        QTest::newRow("password file missing") << 4 << "Nie można odczytać pliku z hasłem";
    }

    void failures()
    {
        QFETCH(int, scenario);
        QFETCH(QString, message);
        QStringList args{Address(), "--seconds", "10"};
        switch (scenario) {
        case 0:
            fDouble->RefuseLogin = message;
            break;
        case 1: {
            // Points the CLI at a fresh loopback port whose server this test never reads from or
            // answers.
            QTcpServer probe;
            probe.listen(QHostAddress::LocalHost, 0);
            args[0] = QStringLiteral("127.0.0.1:%1").arg(probe.serverPort());
            break;
        }
        case 2:
            fDouble->Greeting = Z(R"({"v":{"m":6,"u":6}})");
            break;
        case 3:
            // The controller goes away after the first state and does not come back.
            connect(fDouble.get(), &TConsoleDouble::messageReceived, this,
                    [this](const QJsonObject &m) {
                        if (m.contains("rdb")) {
                            // On the first message containing "rdb", new connections are refused
                            // and the current client is dropped, so the CLI cannot reconnect.
                            fDouble->StopListening();
                            fDouble->CloseClient();
                        }
                    });
            break;
        case 4:
            args << "--login"
                 << "x"
                 << "--password-file"
                 << "/nonexistent/haslo";
            break;
        }
        const TRun run = Monitor(args);
        // Run-time failures exit with 1; usage errors exit with 2.
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.errors.contains(message), qPrintable(run.errors));
        QVERIFY(!run.errors.trimmed().isEmpty());
    }

    void usageErrors_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::newRow("no address") << QStringList{};
        QTest::newRow("port not a number") << QStringList{"127.0.0.1:abc"};
        QTest::newRow("port out of range") << QStringList{"127.0.0.1:70000"};
        QTest::newRow("seconds not a number") << QStringList{"127.0.0.1", "--seconds", "x"};
        QTest::newRow("login without password") << QStringList{"127.0.0.1", "--login", "a"};
        QTest::newRow("unknown option") << QStringList{"127.0.0.1", "--verbose"};
        QTest::newRow("two addresses") << QStringList{"a", "b"};
    }

    void usageErrors()
    {
        QFETCH(QStringList, args);
        const TRun run = Monitor(args);
        QCOMPARE(run.exitCode, 2);
        // The usage text names the monitor command.
        QVERIFY(run.errors.contains("monitor"));
    }

private:
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(fDouble->Port()); }

    // Runs the command while this process keeps serving the double.
    TRun Monitor(const QStringList &args)
    {
        // Polls with qWait instead of waitForFinished, so this process's event loop keeps running
        // and the in-process double can answer the CLI.
        QProcess process;
        process.start(QStringLiteral(VELMORA_CLI), QStringList{"monitor"} + args);
        TRun run;
        // The start wait is 10 s; on failure the run keeps exitCode -1.
        if (!process.waitForStarted(10000))
            return run;
        QElapsedTimer clock;
        clock.start();
        // Capped at 30 s; a process still running after that is killed and its output discarded.
        while (process.state() != QProcess::NotRunning && clock.elapsed() < 30000)
            QTest::qWait(20);
        if (process.state() != QProcess::NotRunning) {
            process.kill();
            process.waitForFinished();
            return run;
        }
        run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        // An invalid line parses to an empty object and is still counted.
        for (const QByteArray &line : process.readAllStandardOutput().split('\n')) {
            if (!line.isEmpty())
                run.lines.append(QJsonDocument::fromJson(line).object());
        }
        run.errors = QString::fromUtf8(process.readAllStandardError());
        return run;
    }

    std::unique_ptr<TConsoleDouble> fDouble;
};

// Without a GUI; the tests only need an event loop for the sockets.
QTEST_GUILESS_MAIN(CliMonitorTest)
#include "CliMonitorTest.moc"
