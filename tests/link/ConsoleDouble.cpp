/*
 * Stands in for the controller on a loopback port. A QTcpServer hands each new socket to Accept,
 * which keeps only the newest one as fClient. Read passes the bytes through fReader, which splits
 * them into NUL-terminated frames. Each frame is parsed, appended to Messages, emitted, and then
 * passed to Answer, which replies as the public script fields direct. Every reply goes through
 * SendMessage, which adds the NUL terminator, and then SendRaw, which writes only while a client
 * is held. The two free helpers build short timings and a console already connected to the double.
 */
#include "ConsoleDouble.h"

#include <QTest>

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

TConsoleDouble::TConsoleDouble(QObject *parent) : QObject(parent), fServer(new QTcpServer(this))
{
    // Accept is hooked up before Listen can run, so no connection can arrive unseen; fServer is a
    // child of this and goes with it.
    connect(fServer, &QTcpServer::newConnection, this, &TConsoleDouble::Accept);
}

TConsoleDouble::~TConsoleDouble()
{
    // fClient is a QPointer, so it is null once a disconnected socket has been deleted; abort
    // drops the connection without waiting for unsent bytes.
    if (fClient)
        fClient->abort();
}

bool TConsoleDouble::Listen(quint16 port)
{
    if (!fServer->listen(QHostAddress::LocalHost, port))
        return false;
    // With port 0 the system picks a free port, so the real one is read back here for Port() to
    // report.
    fPort = fServer->serverPort();
    return true;
}

void TConsoleDouble::StopListening()
{
    fServer->close();
}

bool TConsoleDouble::HasClient() const
{
    // Both checks are needed: the pointer is null after deleteLater, and a socket that is closing
    // still exists without being connected.
    return fClient && fClient->state() == QAbstractSocket::ConnectedState;
}

QList<QJsonObject> TConsoleDouble::MessagesWith(const QString &member) const
{
    QList<QJsonObject> found;
    for (const QJsonObject &m : Messages) {
        if (m.contains(member))
            found.append(m);
    }
    return found;
}

void TConsoleDouble::Accept()
{
    // The loop drains every pending connection from one signal; if several are queued, the last
    // one ends up as fClient.
    while (QTcpSocket *socket = fServer->nextPendingConnection()) {
        if (fClient) {
            fClient->abort();
            fClient->deleteLater();
        }
        fClient = socket;
        // Cleared so that bytes of an unfinished frame from the old client are not glued onto the
        // first frame of the new one.
        fReader.Clear();
        ++Connections;
        connect(socket, &QTcpSocket::readyRead, this, &TConsoleDouble::Read);
        // The socket deletes itself after disconnecting, which also nulls fClient through the
        // QPointer.
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        if (!Greeting.isEmpty())
            socket->write(Greeting);
    }
}

void TConsoleDouble::Read()
{
    // The signalling socket is used rather than fClient, because it reports which socket the bytes
    // came from.
    auto *socket = qobject_cast<QTcpSocket *>(sender());
    if (!socket)
        return;
    const QByteArray bytes = socket->readAll();
    // The bytes are kept before framing, so tests can check the exact bytes on the wire, including
    // terminators.
    RawReceived += bytes;
    fReader.Feed(bytes.constData(), bytes.size(), [this](QByteArrayView frame) {
        // A frame that is not a JSON object parses to an empty object and is still recorded and
        // answered.
        const QJsonObject message = QJsonDocument::fromJson(frame.toByteArray()).object();
        Messages.append(message);
        Q_EMIT messageReceived(message);
        // The signal goes out before the reply is written, so a listener sees the request before
        // any answer leaves.
        Answer(message);
        return true;
    });
}

void TConsoleDouble::Answer(const QJsonObject &message)
{
    // Silent suppresses replies only; Messages and the signal above are still updated.
    if (Silent)
        return;
    if (message.contains(QStringLiteral("slogin"))) {
        const QJsonObject login = message.value(QStringLiteral("slogin")).toObject();
        // A refusal text takes priority over the credentials: with RefuseLogin set, even u "100"
        // and p "100" get {"err":{"slogin":text}}.
        if (!RefuseLogin.isEmpty()) {
            SendMessage(
                {{QStringLiteral("err"), QJsonObject{{QStringLiteral("slogin"), RefuseLogin}}}});
        } else if (login.value(QStringLiteral("u")).toString() == User &&
                   login.value(QStringLiteral("p")).toString() == Password) {
            SendMessage({{QStringLiteral("login"), 1}});
        } else {
            SendMessage(
                {{QStringLiteral("err"),
                  QJsonObject{{QStringLiteral("slogin"), QStringLiteral("Zły login lub hasło")}}}});
        }
    }
    // These are separate ifs, not an else chain, so one message carrying several request members
    // gets one reply for each, in this order.
    const QJsonValue rs = message.value(QStringLiteral("rs"));
    // The subscription is acknowledged only when rs is an object with s true and AnswerState is
    // set; AfterStateAck then follows the ok reply, in list order.
    if (rs.isObject() && rs.toObject().value(QStringLiteral("s")).toBool() && AnswerState) {
        SendMessage({{QStringLiteral("ok"), QJsonArray{QStringLiteral("rs")}}});
        for (const QJsonObject &m : std::as_const(AfterStateAck))
            SendMessage(m);
    }
    const auto refuse = [this](const char *key, const QString &text) {
        SendMessage({{QStringLiteral("err"), QJsonObject{{QLatin1String(key), text}}}});
    };
    if (message.contains(QStringLiteral("rnames"))) {
        if (!RefuseNames.isEmpty())
            refuse("names", RefuseNames);
        else
            SendMessage({{QStringLiteral("names"), Names}});
    }
    if (message.contains(QStringLiteral("rmap"))) {
        if (!RefuseMap.isEmpty())
            refuse("map", RefuseMap);
        else
            SendMessage({{QStringLiteral("map"), QString::fromLatin1(MapText.toBase64())}});
    }
    if (message.contains(QStringLiteral("str"))) {
        if (!RefuseManual.isEmpty())
            refuse("str", RefuseManual);
        else
            SendMessage({{QStringLiteral("ok"), QJsonArray{QStringLiteral("str")}}});
    }
    // skol is always acknowledged; no script field refuses it.
    if (message.contains(QStringLiteral("skol")))
        SendMessage({{QStringLiteral("ok"), QJsonArray{QStringLiteral("skol")}}});
}

void TConsoleDouble::SendMessage(const QJsonObject &message)
{
    // Compact JSON plus one NUL: {"login":1} goes out as 11 bytes plus the terminator, 12 in all.
    SendRaw(QJsonDocument(message).toJson(QJsonDocument::Compact) + QByteArray(1, '\0'));
}

void TConsoleDouble::SendRaw(const QByteArray &bytes)
{
    // With no client the bytes are silently dropped.
    if (fClient) {
        fClient->write(bytes);
        fClient->flush();
    }
}

void TConsoleDouble::SendPieces(const QList<QByteArray> &pieces, int gapMs)
{
    for (int i = 0; i < pieces.size(); ++i) {
        const QByteArray piece = pieces.at(i);
        // Piece i is written i*gapMs after the call, for example at 0, 40 and 80 ms for three
        // pieces 40 apart; each goes to whatever client is held when it fires.
        QTimer::singleShot(i * gapMs, this, [this, piece] { SendRaw(piece); });
    }
}

void TConsoleDouble::CloseClient()
{
    if (fClient) {
        // Flushed first so that bytes already written leave before the close is requested.
        fClient->flush();
        fClient->disconnectFromHost();
    }
}

TNetConsoleTimings LiveWindowTimings()
{
    TNetConsoleTimings t;
    t.ReconnectDelay = 100;
    t.RetryDelay = 80;
    t.LoginTimeout = 300;
    t.StateTimeout = 300;
    t.NamesTimeout = 300;
    t.MapTimeout = 300;
    return t;
}

std::unique_ptr<TNetConsole2> ConnectedConsole(const TConsoleDouble &peer)
{
    auto console = std::make_unique<TNetConsole2>(nullptr, LiveWindowTimings());
    console->SetIpAddress(QStringLiteral("127.0.0.1"));
    console->SetPort(peer.Port());
    console->SetAutoReconnect(true);
    console->Connect();
    // Events are processed while waiting up to 5000 ms; on failure the unique_ptr destroys the
    // console and nullptr is returned.
    if (!QTest::qWaitFor([&] { return console->ConnectionState() == csConnected; }, 5000))
        return nullptr;
    return console;
}
