// The framed JSON socket against a real loopback peer, and the one-shot timers.
#include "ConsoleDouble.h"

#include "link/JsSocket.h"
#include "link/Timeout.h"
#include "model/Error.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

namespace {

// A loopback port on which nobody listens.
quint16 DeadPort()
{
    // The port was free a moment ago and nothing listens on it once the server closes, so a
    // connection attempt there fails.
    QTcpServer server;
    server.listen(QHostAddress::LocalHost, 0);
    const quint16 port = server.serverPort();
    server.close();
    return port;
}

QByteArray Z(const char *text)
{
    // Appends the frame terminator: Z("{}") is three bytes.
    return QByteArray(text) + QByteArray(1, '\0');
}

// Records everything the socket reports.
struct TRecorder
{
    // texts holds every frame as text and values holds only the frames that parsed, so a malformed
    // frame shows up in texts alone.
    QStringList texts;
    QList<QJsonValue> values;
    QList<TErrorEvent> errorSteps;
    QList<int> errorCodes;
    int connects = 0;
    int connectings = 0;
    int disconnects = 0;

    void Attach(TJsSocket &socket)
    {
        socket.OnConnecting = [this](TJsSocket &) { ++connectings; };
        socket.OnConnect = [this](TJsSocket &) { ++connects; };
        socket.OnDisconnect = [this](TJsSocket &) { ++disconnects; };
        // The error code is recorded and left unchanged.
        socket.OnError = [this](TJsSocket &, int &code, TErrorEvent step, const QString &) {
            errorSteps.append(step);
            errorCodes.append(code);
        };
        socket.OnJsonReceiveString = [this](TJsSocket &, const QString &t) { texts.append(t); };
        socket.OnJsonReceive = [this](TJsSocket &, const QJsonValue &v) { values.append(v); };
    }
};

} // namespace

// init gives each test function a fresh double, socket and recorder; cleanup destroys the socket
// before the double.
class JsSocketTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        fDouble = std::make_unique<TConsoleDouble>();
        QVERIFY(fDouble->Listen());
        fSocket = std::make_unique<TJsSocket>();
        fRecorder = TRecorder();
        // Handlers are attached before Connect, so the connecting event is counted too.
        fRecorder.Attach(*fSocket);
        fSocket->SetAddress(QStringLiteral("127.0.0.1"));
        fSocket->SetPort(fDouble->Port());
    }

    void cleanup()
    {
        fSocket.reset();
        fDouble.reset();
    }

    void receivesFramesWhateverTheReads_data()
    {
        // reads are pieces sent 40 ms apart, texts are the frames expected as strings in order,
        // and parsed is how many of them must yield JSON values.
        QTest::addColumn<QList<QByteArray>>("reads");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<int>("parsed");

        const QByteArray lodz = Z("{\"m\":\"Łódź\"}");
        QTest::newRow("two frames in one read")
            << QList<QByteArray>{Z("{\"a\":1}") + Z("{\"b\":2}")}
            << QStringList{"{\"a\":1}", "{\"b\":2}"} << 2;
        QTest::newRow("one frame in three reads")
            << QList<QByteArray>{"{\"a\"", ":[1,", Z("2]}")} << QStringList{"{\"a\":[1,2]}"} << 1;
        QTest::newRow("character split between reads")
            << QList<QByteArray>{lodz.left(8), lodz.mid(8)}
            << QStringList{QStringLiteral("{\"m\":\"Łódź\"}")} << 1;
        // The first read ends halfway through the second frame; the rest must be joined on the
        // next read rather than lost or delivered early.
        QTest::newRow("complete frame and half of the next")
            << QList<QByteArray>{Z("{\"a\":1}") + "{\"b\"", Z(":2}")}
            << QStringList{"{\"a\":1}", "{\"b\":2}"} << 2;
        QTest::newRow("blanks around the text are trimmed")
            << QList<QByteArray>{Z(" {\"a\":1}\r\n")} << QStringList{"{\"a\":1}"} << 1;
        QTest::newRow("control characters around the text are trimmed")
            << QList<QByteArray>{Z("\x01{\"a\":1}\x1f"), Z("{\"b\":2}")}
            << QStringList{"{\"a\":1}", "{\"b\":2}"} << 1;
        // Empty and blank-only frames give no text at all; the malformed {"a": is delivered as
        // text but yields no value, so parsed is 1.
        QTest::newRow("empty and malformed frames are dropped")
            << QList<QByteArray>{Z("") + Z("  ") + Z("{\"a\":") + Z("{\"b\":2}")}
            << QStringList{"{\"a\":", "{\"b\":2}"} << 1;
    }

    void receivesFramesWhateverTheReads()
    {
        QFETCH(QList<QByteArray>, reads);
        QFETCH(QStringList, texts);
        QFETCH(int, parsed);
        fSocket->Connect();
        QTRY_VERIFY(fDouble->HasClient() && fSocket->Connected());
        fDouble->SendPieces(reads, 40);
        // QTRY_ waits with the event loop running until the pieces sent by timer have arrived.
        QTRY_COMPARE(fRecorder.texts, texts);
        QTRY_COMPARE(fRecorder.values.size(), parsed);
        QCOMPARE(fRecorder.values.last().toObject().value(QStringLiteral("b")).toInt(2), 2);
    }

    void reconnectionDropsTheUnfinishedFrame()
    {
        fSocket->Connect();
        QTRY_VERIFY(fDouble->HasClient());
        // Half a frame with no terminator, then a close; after reconnecting only the new frame may
        // arrive, so the socket must drop the leftover rather than prefix it.
        fDouble->SendRaw("{\"old\":");
        // Gives the socket time to read the half frame before the close.
        QTest::qWait(50);
        fDouble->CloseClient();
        QTRY_COMPARE(fRecorder.disconnects, 1);
        fSocket->Connect();
        QTRY_COMPARE(fRecorder.connects, 2);
        QTRY_VERIFY(fDouble->HasClient());
        fDouble->SendRaw(Z("{\"new\":1}"));
        QTRY_COMPARE(fRecorder.texts, QStringList{"{\"new\":1}"});
    }

    void sendsOneTerminatedFrame()
    {
        fSocket->Connect();
        QTRY_VERIFY(fDouble->HasClient() && fSocket->Connected());
        fSocket->SendString(QStringLiteral("123456789"));
        // SendString writes the text and one NUL: nine digits make ten bytes.
        QTRY_COMPARE(fDouble->RawReceived, QByteArray("123456789\0", 10));
        fSocket->Send(QJsonObject{{"n", QStringLiteral("żó/")}});
        QTRY_COMPARE(fDouble->RawReceived.mid(10), Z(R"({"n":"\u017c\u00f3\/"})"));
    }

    void sendingWhileNotConnectedDoesNothing()
    {
        fSocket->SendString(QStringLiteral("{}"));
        QVERIFY(!fSocket->Connected());
        // A send while not connected also raises no error event.
        QCOMPARE(fRecorder.errorSteps.size(), 0);
    }

    void failedAttemptReportsOnlyAConnectError()
    {
        fSocket->SetPort(DeadPort());
        fSocket->Connect();
        // A refused attempt gives exactly one error, at the connect step, after one connecting
        // event, and never a connect or disconnect.
        QTRY_COMPARE(fRecorder.errorSteps.size(), 1);
        QCOMPARE(fRecorder.errorSteps.first(), TErrorEvent::eeConnect);
        QCOMPARE(fRecorder.connectings, 1);
        // This wait lets any late disconnect or connect event show up before the counts are
        // checked.
        QTest::qWait(50);
        QCOMPARE(fRecorder.disconnects, 0);
        QCOMPARE(fRecorder.connects, 0);
        QVERIFY(!fSocket->Connected());
        // And it may be asked again.
        fSocket->SetPort(fDouble->Port());
        // The socket still accepts a new Connect after a failure.
        fSocket->Connect();
        QTRY_COMPARE(fRecorder.connects, 1);
    }

    void disconnectReportsAtOnce()
    {
        fSocket->Connect();
        QTRY_VERIFY(fSocket->Connected());
        fSocket->Disconnect();
        // Disconnect reports synchronously, without the event loop running; a second call on a
        // closed socket reports nothing.
        QCOMPARE(fRecorder.disconnects, 1);
        QVERIFY(!fSocket->Connected());
        QVERIFY(fSocket->ClientClose());
        fSocket->Disconnect(); // already closed: no second event
        QCOMPARE(fRecorder.disconnects, 1);
    }

    void destroyedSocketReportsNothing()
    {
        fSocket->Connect();
        QTRY_VERIFY(fDouble->HasClient() && fSocket->Connected());
        // Destroying the socket closes the connection, which the double sees, yet no handler runs.
        fSocket.reset();
        QTRY_VERIFY(!fDouble->HasClient());
        QCOMPARE(fRecorder.disconnects, 0);
        QCOMPARE(fRecorder.errorSteps.size(), 0);
    }

    void endlessFrameDropsTheConnection()
    {
        fSocket->SetMaxFrame(1024);
        fSocket->Connect();
        QTRY_VERIFY(fDouble->HasClient() && fSocket->Connected());
        // With a 1024-byte limit and no terminator, 700 bytes are held; the next 700 make 1400, so
        // the connection is dropped with FrameTooLongError at the receive step and no text is
        // delivered.
        fDouble->SendPieces({QByteArray(700, 'x'), QByteArray(700, 'y')}, 40);
        QTRY_COMPARE(fRecorder.disconnects, 1);
        QCOMPARE(fRecorder.errorCodes, QList<int>{TJsSocket::FrameTooLongError});
        QCOMPARE(fRecorder.errorSteps, QList<TErrorEvent>{TErrorEvent::eeReceive});
        QVERIFY(fRecorder.texts.isEmpty());
    }

    void handlerClosingTheConnectionStopsDelivery()
    {
        // The handler closes the socket on the first frame; the second frame arrived in the same
        // read and must not be delivered.
        fSocket->OnJsonReceiveString = [this](TJsSocket &s, const QString &t) {
            fRecorder.texts.append(t);
            s.Disconnect();
        };
        fSocket->Connect();
        QTRY_VERIFY(fDouble->HasClient() && fSocket->Connected());
        fDouble->SendRaw(Z("{\"a\":1}") + Z("{\"b\":2}"));
        QTRY_COMPARE(fRecorder.disconnects, 1);
        // Gives any wrongly delivered second frame time to show up.
        QTest::qWait(30);
        QCOMPARE(fRecorder.texts, QStringList{"{\"a\":1}"});
    }

    // --- timers ---

    void timerFiresOnceAndIdsAreNonZero()
    {
        int fired = 0;
        // An empty callback arms nothing and returns 0, so 0 can serve as the "no timer" id.
        QCOMPARE(SetTimeout({}, 10), 0u);
        const quint32 id = SetTimeout([&] { ++fired; }, 10);
        QVERIFY(id != 0);
        QVERIFY(IsTimeoutPending(id));
        QTRY_COMPARE(fired, 1);
        QVERIFY(!IsTimeoutPending(id));
        // A longer wait after firing shows the timer does not repeat.
        QTest::qWait(40);
        QCOMPARE(fired, 1);
    }

    void clearingIgnoresZeroFiredAndClearedIds()
    {
        int fired = 0;
        ClearTimeout(0);
        const quint32 early = SetTimeout([&] { ++fired; }, 1);
        QTRY_COMPARE(fired, 1);
        const quint32 later = SetTimeout([&] { fired += 10; }, 30);
        // The new timer gets a different id, so clearing the id that already fired must leave it
        // pending.
        QVERIFY(later != early);
        ClearTimeout(early); // already fired: must not touch the newer timer
        QVERIFY(IsTimeoutPending(later));
        QTRY_COMPARE(fired, 11);

        const quint32 cancelled = SetTimeout([&] { fired += 100; }, 10);
        // Clearing twice is harmless; the cancelled callback never adds 100, so fired stays at 11.
        ClearTimeout(cancelled);
        ClearTimeout(cancelled);
        QTest::qWait(40);
        QCOMPARE(fired, 11);
    }

    void throwingCallbackIsUnregistered()
    {
        int fired = 0;
        const quint32 id = SetTimeout(
            [&] {
                ++fired;
                // The exception from the callback must not leave the timer registered or make it
                // fire again.
                throw TError(QStringLiteral("błąd"));
            },
            5);
        QTRY_COMPARE(fired, 1);
        QVERIFY(!IsTimeoutPending(id));
        QTest::qWait(30);
        QCOMPARE(fired, 1);
    }

    void callbacksMayArmAndClearTimers()
    {
        QStringList order;
        quint32 victim = 0;
        quint32 self = 0;
        // Trace: "first" fires at 5 ms, clears itself and the 60 ms victim, and arms a 1 ms timer.
        // "armed inside" follows about a millisecond later and "third" at 30 ms. The victim never
        // runs.
        self = SetTimeout(
            [&] {
                order << "first";
                ClearTimeout(self);   // itself: harmless
                ClearTimeout(victim); // another pending one
                SetTimeout([&] { order << "armed inside"; }, 1);
            },
            5);
        victim = SetTimeout([&] { order << "victim"; }, 60);
        SetTimeout([&] { order << "third"; }, 30);
        QTRY_COMPARE(order, (QStringList{"first", "armed inside", "third"}));
        // This extra wait runs past the victim's 60 ms; the count stays 3.
        QTest::qWait(60);
        QCOMPARE(order.size(), 3);
    }

private:
    std::unique_ptr<TConsoleDouble> fDouble;
    std::unique_ptr<TJsSocket> fSocket;
    TRecorder fRecorder;
};

// Runs the tests with a core event loop, as the sockets and timers need one.
QTEST_GUILESS_MAIN(JsSocketTest)
#include "JsSocketTest.moc"
