// The console client against the loopback console double, with shortened delays.
#include "ConsoleDouble.h"

#include "link/NetConsole2.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLoggingCategory>
#include <QTcpServer>
#include <QTest>

namespace {

TNetConsoleTimings FastTimings()
{
    TNetConsoleTimings t;
    t.ReconnectDelay = 150;
    t.RetryDelay = 80;
    t.LoginTimeout = 150;
    t.StateTimeout = 150;
    t.NamesTimeout = 150;
    t.MapTimeout = 150;
    return t;
}

quint16 DeadPort()
{
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    return server.serverPort();
}

QByteArray Z(const QByteArray &text)
{
    return text + QByteArray(1, '\0');
}

// Each result a callback can give: not called yet, or the text it got.
struct TResult
{
    int calls = 0;
    QString error;
    TNotifyCallback Callback()
    {
        return [this](const QString &e) {
            ++calls;
            error = e;
        };
    }
};

QStringList gTraces;
QtMessageHandler gPreviousHandler = nullptr;

void CaptureTrace(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (context.category && QByteArray(context.category) == "velmora.link")
        gTraces.append(text);
    else if (gPreviousHandler)
        gPreviousHandler(type, context, text);
}

} // namespace

class NetConsoleTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        fDouble = std::make_unique<TConsoleDouble>();
        QVERIFY(fDouble->Listen());
        fConsole = std::make_unique<TNetConsole2>(nullptr, FastTimings());
        fConsole->SetIpAddress(QStringLiteral("127.0.0.1"));
        fConsole->SetPort(fDouble->Port());
        fStatuses.clear();
        fConsole->OnConnectionStatusChange().Add([this](TConnectionState s, const QString &e) {
            fStatuses.append({s, e});
        });
    }

    void cleanup()
    {
        fConsole.reset();
        fDouble.reset();
    }

    void connectsAndLogsIn()
    {
        TResult connected, login;
        fConsole->Connect(connected.Callback());
        QTRY_COMPARE(connected.calls, 1);
        QCOMPARE(connected.error, QString());
        QCOMPARE(fConsole->ConnectionState(), csConnected);
        QCOMPARE(fStatuses.size(), 2);
        QCOMPARE(fStatuses[0].first, csConnecting);
        QCOMPARE(fStatuses[1].first, csConnected);
        fConsole->LoginService(login.Callback());
        QTRY_COMPARE(login.calls, 1);
        QCOMPARE(login.error, QString());
        const QJsonObject sent = fDouble->MessagesWith("slogin").first();
        QCOMPARE(sent["slogin"]["u"].toString(), TNetConsole2::DefaultServiceUser());
        // The subscriptions in force (none) follow the login reply.
        QTRY_COMPARE(fDouble->Messages.last(), QJsonObject());
        QCOMPARE(fConsole->PendingReplies(), 0);
    }

    void loginFailures_data()
    {
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("expected");
        QTest::newRow("refused") << "Konto zablokowane" << false << "100"
                                 << "Konto zablokowane";
        QTest::newRow("wrong password") << "" << false << "999"
                                        << "Zły login lub hasło";
        QTest::newRow("no answer") << "" << true << "100"
                                   << "Przekroczono czas oczekiwania na zalogowanie";
    }

    void loginFailures()
    {
        QFETCH(QString, refusal);
        QFETCH(bool, silent);
        QFETCH(QString, password);
        QFETCH(QString, expected);
        fDouble->RefuseLogin = refusal;
        fDouble->Silent = silent;
        ConnectNow();
        TResult login;
        fConsole->Login(QStringLiteral("100"), password, login.Callback());
        QTRY_COMPARE(login.calls, 1);
        QCOMPARE(login.error, expected);
        QCOMPARE(fConsole->PendingReplies(), 0);
        QTest::qWait(200);
        QCOMPARE(login.calls, 1);
    }

    void refusalWithoutWordsIsStillAFailure()
    {
        fDouble->Silent = true;
        ConnectNow();
        TResult login;
        fConsole->Login("a", "b", login.Callback());
        fDouble->SendMessage({{"err", QJsonObject{{"slogin", ""}}}});
        QTRY_COMPARE(login.calls, 1);
        QVERIFY(!login.error.isEmpty());
    }

    void failedConnectionReportsTheError()
    {
        fConsole->SetPort(DeadPort());
        TResult connected;
        fConsole->Connect(connected.Callback());
        QTRY_COMPARE(connected.calls, 1);
        QVERIFY(!connected.error.isEmpty());
        QCOMPARE(fConsole->ConnectionState(), csDisconnected);
        QCOMPARE(fStatuses.last().first, csDisconnected);
        QCOMPARE(fStatuses.last().second, connected.error);
    }

    void failedLookupIsAFailedAttempt()
    {
        // No name at all fails the lookup without asking any name server.
        fConsole->SetIpAddress(QString());
        TResult connected;
        fConsole->Connect(connected.Callback());
        QTRY_COMPARE(connected.calls, 1);
        QVERIFY(!connected.error.isEmpty());
        QCOMPARE(fConsole->ConnectionState(), csDisconnected);
    }

    void connectWhileConnectedWaitsForTheNextChange()
    {
        ConnectNow();
        TResult again;
        fConsole->Connect(again.Callback());
        QTest::qWait(30);
        QCOMPARE(again.calls, 0);
        QCOMPARE(fDouble->Connections, 1);
    }

    void requestsNeedAConnection()
    {
        TResult state;
        fConsole->StartReceivingState(state.Callback());
        QCOMPARE(state.error, QStringLiteral("Brak połączenia z serwerem"));
        QString namesError, mapError;
        fConsole->GetNames([&](const TNamesInfo *n, const QString &e) {
            QVERIFY(!n);
            namesError = e;
        });
        fConsole->GetMap([&](const QString &, const QString &e) { mapError = e; });
        QCOMPARE(namesError, QStringLiteral("Brak połączenia z serwerem"));
        QCOMPARE(mapError, QStringLiteral("Brak połączenia z serwerem"));
        fConsole->GetNames({}); // without a callback: nothing at all
        QCOMPARE(fConsole->PendingReplies(), 0);
    }

    void acknowledgementCompletesBeforeTheStateIsDelivered()
    {
        fDouble->AnswerState = false;
        ConnectNow();
        QStringList order;
        fConsole->OnControllerState().Add([&](const TControllerState &s) {
            order << QStringLiteral("state %1").arg(s.GetState()->TB);
        });
        fConsole->StartReceivingState([&](const QString &e) { order << "ack " + e; });
        fConsole->StartReceivingState([&](const QString &e) { order << "second ack " + e; });
        QTRY_COMPARE(fDouble->MessagesWith("rs").size(), 2);
        fDouble->SendMessage({{"ok", QJsonArray{"str"}}}); // not ours
        QTest::qWait(30);
        QVERIFY(order.isEmpty());
        fDouble->SendMessage(
            {{"ok", QJsonArray{"rs"}}, {"s", QJsonObject{{"s", QJsonObject{{"tb", 7}}}}}});
        QTRY_COMPARE(order, (QStringList{"ack ", "second ack ", "state 7"}));
        QVERIFY(fConsole->SendAfterLogin().contains("rs"));
        QCOMPARE(fConsole->PendingReplies(), 0);
    }

    void lateAcknowledgementStillCompletes()
    {
        fDouble->AnswerState = false;
        ConnectNow();
        QStringList results;
        fConsole->StartReceivingState([&](const QString &e) { results << e; });
        QTRY_COMPARE(results.size(), 1);
        QCOMPARE(results[0],
                 QStringLiteral("Przekroczono czas oczekiwania na rozpoczęcie nadawania stanu"));
        fDouble->SendMessage({{"ok", QJsonArray{"rs"}}});
        QTRY_COMPARE(results.size(), 2);
        QCOMPARE(results[1], QString());
    }

    void refusedSubscription()
    {
        fDouble->AnswerState = false;
        ConnectNow();
        TResult state;
        fConsole->StartReceivingState(state.Callback());
        QTRY_VERIFY(!fDouble->MessagesWith("rs").isEmpty());
        fDouble->SendMessage({{"err", QJsonObject{{"rs", "Brak uprawnień"}}}});
        QTRY_COMPARE(state.error, QStringLiteral("Brak uprawnień"));
        QVERIFY(!fConsole->SendAfterLogin().contains("rs"));
    }

    void names()
    {
        fDouble->Names =
            QJsonDocument::fromJson(R"({"g":[{"n":"K1"},{"n":"K2"}],"st":{"miasto":"Gdańsk"}})")
                .object();
        ConnectNow();
        QString city, error = "unset";
        int groups = -1;
        fConsole->GetNames([&](const TNamesInfo *n, const QString &e) {
            error = e;
            if (n) {
                groups = n->Groups.size();
                city = n->Description().City;
            }
        });
        QTRY_COMPARE(groups, 2);
        QCOMPARE(error, QString());
        QCOMPARE(city, QStringLiteral("Gdańsk"));
        QCOMPARE(fDouble->RawReceived.right(71),
                 Z(R"({"rnames":{"g":true,"d":true,"p":true,"st":true,"v":true,"wy":true}})"));
    }

    void namesAndMapFailures_data()
    {
        QTest::addColumn<bool>("map");
        QTest::addColumn<QByteArray>("reply"); // empty: no reply at all
        QTest::addColumn<QString>("expected");
        QTest::newRow("names refused")
            << false << QByteArray(R"({"err":{"names":"Nie"}})") << "Nie";
        QTest::newRow("names late")
            << false << QByteArray() << "Przekroczono czas oczekiwania na nazwy";
        QTest::newRow("names not an object") << false << QByteArray(R"({"names":[1]})")
                                             << "Nieprawidłowa odpowiedź sterownika (\"names\")";
        QTest::newRow("map refused")
            << true << QByteArray(R"({"err":{"map":"Brak mapy"}})") << "Brak mapy";
        QTest::newRow("map late") << true << QByteArray()
                                  << "Przekroczono czas oczekiwania na mapę";
        QTest::newRow("map not Base64") << true << QByteArray(R"({"map":"%%%"})")
                                        << "Nieprawidłowa odpowiedź sterownika (\"map\")";
        QTest::newRow("map not a string") << true << QByteArray(R"({"map":12})")
                                          << "Nieprawidłowa odpowiedź sterownika (\"map\")";
    }

    void namesAndMapFailures()
    {
        QFETCH(bool, map);
        QFETCH(QByteArray, reply);
        QFETCH(QString, expected);
        fDouble->Silent = true;
        ConnectNow();
        TResult result;
        if (map)
            fConsole->GetMap([&](const QString &, const QString &e) { result.Callback()(e); });
        else
            fConsole->GetNames([&](const TNamesInfo *, const QString &e) { result.Callback()(e); });
        if (!reply.isEmpty()) {
            QTRY_COMPARE(fDouble->Messages.size(), 1);
            fDouble->SendRaw(Z(reply));
        }
        QTRY_COMPARE(result.calls, 1);
        QCOMPARE(result.error, expected);
        QCOMPARE(fConsole->PendingReplies(), 0);
    }

    void mapKeepsPolishLetters()
    {
        const QString svg = QStringLiteral("<svg><text>Żółta ulica, Łódź</text></svg>");
        fDouble->MapText = svg.toUtf8();
        ConnectNow();
        QString map, error = "unset";
        fConsole->GetMap([&](const QString &m, const QString &e) {
            map = m;
            error = e;
        });
        QTRY_COMPARE(map, svg);
        QCOMPARE(error, QString());
        QVERIFY(fDouble->RawReceived.endsWith(Z(R"({"rmap": "map.svg"})")));
    }

    void commandsOnTheWire_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QByteArray>("wire");
        QTest::newRow("all detectors on") << 0 << QByteArray(R"({"sdet":{"d":-1,"s":7}})");
        QTest::newRow("detector 12 off") << 1 << QByteArray(R"({"sdet":{"d":11,"s":0}})");
        QTest::newRow("display click") << 2 << QByteArray(R"({"sc":{"x":120,"y":64}})");
        QTest::newRow("stop state")
            << 3
            << QByteArray(
                   R"({"rs":{"g":false,"ds":false,"w":false,"l":false,"s":false,"o":false,"k":false}})");
        QTest::newRow("display on") << 4 << QByteArray(R"({"rz":1})");
        QTest::newRow("display off") << 5 << QByteArray(R"({"rz":-1})");
        QTest::newRow("debug on") << 6 << QByteArray(R"({"rdb":1})");
        QTest::newRow("debug off") << 7 << QByteArray(R"({"rdb":0})");
        QTest::newRow("manual detectors") << 8 << QByteArray(R"({"sbdet":{"b":1,"d":-1},"str":1})");
        QTest::newRow("queue value") << 9 << QByteArray(R"({"skol":{"k":2,"v":15}})");
        QTest::newRow("state request")
            << 10
            << QByteArray(
                   R"({"rs":{"ds":true,"g":true,"k":true,"l":true,"o":true,"s":true,"w":true}})");
    }

    void commandsOnTheWire()
    {
        QFETCH(int, command);
        QFETCH(QByteArray, wire);
        fDouble->Silent = true;
        ConnectNow();
        switch (command) {
        case 0:
            fConsole->SetAllDetectors(true);
            break;
        case 1:
            fConsole->SetDetector(12, false);
            break;
        case 2:
            fConsole->DisplayClick(120, 64);
            break;
        case 3:
            fConsole->StopReceivingState();
            break;
        case 4:
            fConsole->StartReceivingDisplay();
            break;
        case 5:
            fConsole->StopReceivingDisplay();
            break;
        case 6:
            fConsole->StartReceivingDebug();
            break;
        case 7:
            fConsole->StopReceivingDebug();
            break;
        case 8:
            fConsole->SetManualDetectors(true);
            break;
        case 9:
            fConsole->SetQueueValue(2, 15);
            break;
        case 10:
            fConsole->StartReceivingState();
            break;
        }
        QTRY_COMPARE(fDouble->RawReceived, Z(wire));
    }

    void manualModeAndQueueReplies()
    {
        ConnectNow();
        TResult manual, queue;
        fConsole->SetManualDetectors(false, manual.Callback());
        fConsole->SetQueueValue(0, 3, 1000, queue.Callback());
        QTRY_COMPARE(manual.calls, 1);
        QTRY_COMPARE(queue.calls, 1);
        QCOMPARE(manual.error, QString());
        QCOMPARE(queue.error, QString());

        fDouble->Silent = true;
        TResult late, refused;
        fConsole->SetQueueValue(1, 4, 60, late.Callback());
        QTRY_COMPARE(late.calls, 1);
        QCOMPARE(late.error, QStringLiteral("Timeout odpowiedzi na żądanie skol"));
        fConsole->SetManualDetectors(true, refused.Callback());
        fDouble->SendMessage({{"err", QJsonObject{{"str", "Tryb niedostępny"}}}});
        QTRY_COMPARE(refused.error, QStringLiteral("Tryb niedostępny"));
        QCOMPARE(fConsole->PendingReplies(), 0);
    }

    void reconnectsLogsInAndRenewsSubscriptions()
    {
        fConsole->SetAutoReconnect(true);
        ConnectNow();
        TResult login, state;
        fConsole->Login("100", "100", login.Callback());
        QTRY_COMPARE(login.calls, 1);
        fConsole->StartReceivingState(state.Callback());
        fConsole->StartReceivingDebug();
        QTRY_COMPARE(state.calls, 1);
        const int before = fDouble->Messages.size();

        QElapsedTimer clock;
        clock.start();
        fDouble->CloseClient();
        QTRY_COMPARE(fConsole->ConnectionState(), csDisconnected);
        QCOMPARE(fStatuses.last().second, QString());
        QTRY_COMPARE(fDouble->Connections, 2);
        QVERIFY2(clock.elapsed() >= 140, "the first attempt waits for the reconnect delay");
        QTRY_COMPARE(fDouble->Messages.size(), before + 2);
        const QJsonObject relogin = fDouble->Messages[before];
        QCOMPARE(relogin["slogin"]["u"].toString(), QStringLiteral("100"));
        QCOMPARE(relogin["slogin"]["p"].toString(), QStringLiteral("100"));
        const QJsonObject renewed = fDouble->Messages[before + 1];
        QCOMPARE(renewed.keys(), (QStringList{"rdb", "rs"}));
        QCOMPARE(renewed["rs"]["ds"].toBool(), true);
    }

    void retriesUntilTheControllerIsBack()
    {
        fConsole->SetAutoReconnect(true);
        ConnectNow();
        const quint16 port = fDouble->Port();
        fDouble->StopListening();
        fDouble->CloseClient();
        // Attempts keep failing with an error text while nobody listens.
        QTRY_VERIFY(std::count_if(fStatuses.begin(), fStatuses.end(), [](const auto &s) {
                        return s.first == csDisconnected && !s.second.isEmpty();
                    }) >= 2);
        fDouble = std::make_unique<TConsoleDouble>();
        QVERIFY(fDouble->Listen(port));
        QTRY_COMPARE(fConsole->ConnectionState(), csConnected);
        QTRY_VERIFY(!fDouble->MessagesWith("slogin").isEmpty());
    }

    void disconnectDuringAnAttemptEndsIt()
    {
        TResult connected;
        fConsole->Connect(connected.Callback());
        QCOMPARE(fConsole->ConnectionState(), csConnecting);
        fConsole->Disconnect();
        QCOMPARE(fConsole->ConnectionState(), csDisconnected);
        QCOMPARE(fStatuses.last(), qMakePair(csDisconnected, QString()));
        QTest::qWait(50);
        QCOMPARE(fConsole->ConnectionState(), csDisconnected);
        QVERIFY(!fConsole->Connected());
        QCOMPARE(connected.calls, 0);
    }

    void disconnectStopsReconnection()
    {
        // A delay long enough that a slow machine still disconnects before it runs out.
        TNetConsoleTimings timings = FastTimings();
        timings.ReconnectDelay = 500;
        fConsole = std::make_unique<TNetConsole2>(nullptr, timings);
        fConsole->SetIpAddress(QStringLiteral("127.0.0.1"));
        fConsole->SetPort(fDouble->Port());
        fConsole->SetAutoReconnect(true);
        ConnectNow();
        fDouble->CloseClient();
        QTRY_COMPARE(fConsole->ConnectionState(), csDisconnected);
        fConsole->Disconnect(); // before the reconnect delay runs out
        QVERIFY(!fConsole->AutoReconnect());
        QTest::qWait(700);
        QCOMPARE(fDouble->Connections, 1);
    }

    void versionCheck_data()
    {
        QTest::addColumn<QByteArray>("announcement");
        QTest::addColumn<bool>("keeps");
        QTest::newRow("same version") << QByteArray(R"({"v":{"m":3,"u":4}})") << true;
        QTest::newRow("newer but still speaks 4") << QByteArray(R"({"v":{"m":4,"u":5}})") << true;
        QTest::newRow("incomplete") << QByteArray(R"({"v":{"u":9}})") << true;
        QTest::newRow("wrong type") << QByteArray(R"({"v":"5"})") << true;
        QTest::newRow("unsupported") << QByteArray(R"({"v":{"m":5,"u":5}})") << false;
    }

    void versionCheck()
    {
        QFETCH(QByteArray, announcement);
        QFETCH(bool, keeps);
        fDouble->Greeting = Z(announcement);
        fConsole->SetAutoReconnect(true);
        TResult connected;
        fConsole->Connect(connected.Callback());
        QTRY_COMPARE(connected.calls, 1);
        if (keeps) {
            QTest::qWait(50);
            QVERIFY(fConsole->Connected());
            return;
        }
        QTRY_COMPARE(fConsole->ConnectionState(), csDisconnected);
        QCOMPARE(fStatuses[fStatuses.size() - 2],
                 qMakePair(csDisconnected, QString())); // the close itself comes first
        QCOMPARE(fStatuses.last(),
                 qMakePair(csDisconnected, QStringLiteral("Nieobsługiwana wersja NetConsole (5)")));
        fConsole->SetAutoReconnect(false);
    }

    void unsolicitedStreams()
    {
        ConnectNow();
        QList<QByteArray> pictures;
        QStringList debug;
        int states = 0;
        fConsole->OnControllerDisplay().Add([&](const QByteArray &p) { pictures << p; });
        fConsole->OnDebug().Add([&](const QString &t) { debug << t; });
        fConsole->OnControllerState().Add([&](const TControllerState &) { ++states; });
        fDouble->SendRaw(Z(R"({"z":"Qk0="})") + Z(R"({"db":"x = 5; ł"})") +
                         Z(R"({"s":{"g":"0104"}})"));
        QTRY_COMPARE(states, 1);
        QCOMPARE(pictures, QList<QByteArray>{"BM"});
        QCOMPARE(debug, QStringList{QStringLiteral("x = 5; ł")});
    }

    void badInputIsIgnored()
    {
        ConnectNow();
        int delivered = 0;
        fConsole->OnControllerDisplay().Add([&](const QByteArray &) { ++delivered; });
        fConsole->OnDebug().Add([&](const QString &) { ++delivered; });
        fConsole->OnControllerState().Add([&](const TControllerState &) { ++delivered; });
        for (const char *bad :
             {R"({"s":{"g":"012"}})", R"({"s":{"ds":"0x"}})", R"({"s":[]})", R"({"s":{"w":5}})",
              R"({"z":"@@"})", R"({"z":5})", R"({"db":{"t":1}})", R"({"nieznane":1})", R"([1,2])",
              R"({"ok":5})", R"({"err":"x"})", R"({"a":)", "", "\xff\xfe"})
            fDouble->SendRaw(Z(bad));
        fDouble->SendRaw(Z(R"({"db":"koniec"})"));
        QTRY_COMPARE(delivered, 1);
        QVERIFY(fConsole->Connected());
    }

    void lastStateSubscriberLeavingStopsTheStream()
    {
        ConnectNow();
        fDouble->Silent = true;
        const TDelegateHandle a =
            fConsole->OnControllerState().Add([](const TControllerState &) {});
        const TDelegateHandle b =
            fConsole->OnControllerState().Add([](const TControllerState &) {});
        fConsole->OnControllerState().Remove(a);
        QTest::qWait(30);
        QVERIFY(fDouble->RawReceived.isEmpty());
        fConsole->OnControllerState().Remove(b);
        QTRY_VERIFY(fDouble->RawReceived.startsWith(R"({"rs":{"g":false)"));
    }

    void endlessFrameEndsTheConnectionWithAText()
    {
        fConsole->JsonSocket().SetMaxFrame(4096);
        ConnectNow();
        fDouble->SendPieces({QByteArray(3000, 'a'), QByteArray(3000, 'b')}, 30);
        QTRY_COMPARE(fConsole->ConnectionState(), csDisconnected);
        QVERIFY(!fStatuses.last().second.isEmpty());
    }

    void loginTraceHidesThePassword()
    {
        QLoggingCategory::setFilterRules(QStringLiteral("velmora.link.debug=true"));
        gTraces.clear();
        gPreviousHandler = qInstallMessageHandler(CaptureTrace);
        ConnectNow();
        TResult login;
        fConsole->Login(QStringLiteral("serwis"), QStringLiteral("tajne123"), login.Callback());
        QTRY_COMPARE(login.calls, 1);
        qInstallMessageHandler(gPreviousHandler);
        QLoggingCategory::setFilterRules(QString());
        const QString all = gTraces.join('\n');
        QVERIFY(all.contains(QStringLiteral("serwis")));
        QVERIFY(all.contains(QStringLiteral("***")));
        QVERIFY(!all.contains(QStringLiteral("tajne123")));
        QVERIFY(fDouble->RawReceived.contains("tajne123")); // the controller does get it
    }

private:
    void ConnectNow()
    {
        TResult connected;
        fConsole->Connect(connected.Callback());
        QTRY_COMPARE(connected.calls, 1);
        QCOMPARE(connected.error, QString());
        QTRY_VERIFY(fDouble->HasClient());
    }

    std::unique_ptr<TConsoleDouble> fDouble;
    std::unique_ptr<TNetConsole2> fConsole;
    QList<QPair<TConnectionState, QString>> fStatuses;
};

QTEST_GUILESS_MAIN(NetConsoleTest)
#include "NetConsoleTest.moc"
