// velmora-cli monitor as a user runs it, against the console double on loopback.
#include "link/ConsoleDouble.h"
#include "support/CliRun.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {

QByteArray Z(const QByteArray &text)
{
    return text + QByteArray(1, '\0');
}

// The command prints one JSON document a line.
QList<QJsonObject> JsonLines(const QByteArray &out)
{
    QList<QJsonObject> lines;
    for (const QByteArray &line : out.split('\n')) {
        if (!line.isEmpty())
            lines.append(QJsonDocument::fromJson(line).object());
    }
    return lines;
}

} // namespace

class CliMonitorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        fDouble = std::make_unique<TConsoleDouble>();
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
        const TProcessRun run = Monitor({Address(), "--seconds", "1"});
        QCOMPARE(run.exitCode, 0);
        const QList<QJsonObject> lines = JsonLines(run.out);
        QCOMPARE(lines.size(), 3);
        const QJsonObject names = lines[0]["names"].toObject();
        QCOMPARE(names["Description"]["City"].toString(), QStringLiteral("Kraków"));
        QCOMPARE(names["Groups"][0]["Name"].toString(), QStringLiteral("K1"));
        const QJsonObject state = lines[1]["state"].toObject();
        QCOMPARE(state["TB"].toInt(), 77);
        QCOMPARE(state["ManualDetectors"].toBool(), true);
        QCOMPARE(state["Groups"].toArray(), (QJsonArray{1, 4}));
        QCOMPARE(state["Detectors"].toArray(), (QJsonArray{0, 15}));
        QCOMPARE(state["Periods"].toArray(), QJsonArray{2});
        QCOMPARE(lines[2]["debug"].toString(), QStringLiteral("zmienna = 1; ż"));
        // Logged in with the service account, then subscribed.
        QCOMPARE(fDouble->MessagesWith("slogin").size(), 1);
        QVERIFY(!fDouble->MessagesWith("rdb").isEmpty());
    }

    void ownLoginFromAPasswordFile()
    {
        QTemporaryDir dir;
        QFile file(dir.filePath("haslo"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("Tajne \"hasło\"\r\n");
        file.close();
        fDouble->User = QStringLiteral("serwis");
        fDouble->Password = QStringLiteral("Tajne \"hasło\"");
        const TProcessRun run = Monitor(
            {Address(), "--login", "serwis", "--password-file", file.fileName(), "--seconds", "1"});
        QCOMPARE(run.exitCode, 0);
        QCOMPARE(JsonLines(run.out).size(), 3);
        QVERIFY(!run.err.contains("hasło"));
    }

    void failures_data()
    {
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
        const TProcessRun run = Monitor(args);
        QCOMPARE(run.exitCode, 1);
        QVERIFY2(run.err.contains(message), qPrintable(run.err));
        QVERIFY(!run.err.trimmed().isEmpty());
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
        const TProcessRun run = Monitor(args);
        QCOMPARE(run.exitCode, 2);
        QVERIFY(run.err.contains("monitor"));
    }

private:
    QString Address() const { return QStringLiteral("127.0.0.1:%1").arg(fDouble->Port()); }

    // Runs the command while this process keeps serving the double.
    static TProcessRun Monitor(const QStringList &args)
    {
        TRunOptions options;
        options.timeoutMs = 30000;
        return RunCli(QStringList{"monitor"} + args, options);
    }

    std::unique_ptr<TConsoleDouble> fDouble;
};

QTEST_GUILESS_MAIN(CliMonitorTest)
#include "CliMonitorTest.moc"
