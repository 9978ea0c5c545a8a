// The controller's side of the console protocol on a loopback port, for tests: answers login,
// subscriptions, names, map, manual mode and queue requests, and can be scripted to misbehave
// (refuse the login, fall silent, split frames at awkward bytes, close in the middle of a frame).
#pragma once

#include "link/JsonFrames.h"
#include "link/NetConsole2.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <memory>

class QTcpServer;
class QTcpSocket;

class TConsoleDouble : public QObject
{
    Q_OBJECT
public:
    explicit TConsoleDouble(QObject *parent = nullptr);
    ~TConsoleDouble() override;

    // Listens on 127.0.0.1 (port 0: any free port). False when the port cannot be had.
    bool Listen(quint16 port = 0);
    quint16 Port() const { return fPort; }
    // New connections are refused from now on (the open one, if any, stays).
    void StopListening();

    // --- script ---
    QString User = QStringLiteral("100");
    QString Password = QStringLiteral("100");
    QString RefuseLogin;              // non-empty: every login is refused with this text
    bool Silent = false;              // answer nothing at all
    bool AnswerState = true;          // acknowledge state subscriptions
    QByteArray Greeting;              // raw bytes sent as soon as a client connects
    QJsonObject Names;                // content of the names reply
    QByteArray MapText;               // the map, sent as Base64 of these bytes
    QString RefuseNames;              // non-empty: the names request is refused with this text
    QString RefuseMap;                // non-empty: the map request is refused with this text
    QString RefuseManual;             // non-empty: manual-mode requests are refused with this
    QList<QJsonObject> AfterStateAck; // messages sent right after acknowledging a subscription

    // --- observations ---
    QByteArray RawReceived;      // every byte received, all connections
    QList<QJsonObject> Messages; // every message received, parsed
    int Connections = 0;         // connections accepted so far
    bool HasClient() const;
    // Messages received that have the given top-level member.
    QList<QJsonObject> MessagesWith(const QString &member) const;

    // --- actions ---
    void SendMessage(const QJsonObject &message);
    void SendRaw(const QByteArray &bytes);
    // Writes the pieces one by one, gapMs apart, so that they arrive in separate reads.
    void SendPieces(const QList<QByteArray> &pieces, int gapMs = 30);
    void CloseClient();

Q_SIGNALS:
    void messageReceived(const QJsonObject &message);

private:
    void Accept();
    void Read();
    void Answer(const QJsonObject &message);

    QTcpServer *fServer;
    QPointer<QTcpSocket> fClient;
    TJsonFrameReader fReader;
    quint16 fPort = 0;
};

// Timings short enough for tests of the live windows: replies and reconnection within a
// fraction of a second.
TNetConsoleTimings LiveWindowTimings();
// A console on the double's port with automatic reconnection, connected when it returns
// (nullptr when it did not connect within five seconds).
std::unique_ptr<TNetConsole2> ConnectedConsole(const TConsoleDouble &peer);
