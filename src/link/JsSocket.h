// TCP client carrying the console protocol's stream of zero-terminated JSON messages in both
// directions. Event-driven on the owning thread's loop; it never reconnects by itself (the
// console client decides that) and never throws on socket errors: they arrive through OnError.
#pragma once

#include "link/JsonFrames.h"

#include <QJsonValue>
#include <QObject>
#include <QString>

#include <functional>

class QTcpSocket;

// Where a socket error happened.
enum class TErrorEvent {
    eeGeneral,
    eeSend,
    eeReceive,
    eeConnect,
    eeDisconnect,
    eeAccept,
    eeLookup
};

class TJsSocket : public QObject
{
    Q_OBJECT
public:
    using TNotifyEvent = std::function<void(TJsSocket &sender)>;
    // errorCode may be changed by the handler; it is cleared to 0 afterwards in any case.
    using TErrorHandler = std::function<void(TJsSocket &sender, int &errorCode, TErrorEvent step,
                                             const QString &errorText)>;
    using TJsonReceive = std::function<void(TJsSocket &sender, const QJsonValue &message)>;
    using TJsonReceiveString = std::function<void(TJsSocket &sender, const QString &message)>;

    // Error code reported when the peer sends a message longer than MaxFrame without end.
    static constexpr int FrameTooLongError = -2;

    explicit TJsSocket(QObject *parent = nullptr);
    ~TJsSocket() override;

    // Endpoint: Host (a name) wins over Address (dotted IPv4) when both are set.
    QString Host() const { return fHost; }
    void SetHost(const QString &host) { fHost = host; }
    QString Address() const { return fAddress; }
    void SetAddress(const QString &address) { fAddress = address; }
    quint16 Port() const { return fPort; }
    void SetPort(quint16 port) { fPort = port; }

    bool AutoReconnect() const { return fAutoReconnect; }
    void SetAutoReconnect(bool on) { fAutoReconnect = on; }
    int AutoReconnectDelay() const { return fAutoReconnectDelay; }
    void SetAutoReconnectDelay(int ms) { fAutoReconnectDelay = ms; }

    // Longest message accepted; a longer one drops the connection with an error.
    qsizetype MaxFrame() const { return fReader.MaxFrame(); }
    void SetMaxFrame(qsizetype bytes) { fReader = TJsonFrameReader(bytes); }

    bool Connected() const { return fConnected; }
    bool ClientClose() const { return fClientClose; }

    // Starts a non-blocking connection; the outcome arrives as events. Ignored while an attempt
    // is already under way or the connection is open.
    void Connect();
    // Closes the connection; an open one raises OnDisconnect before this returns.
    void Disconnect();

    void Send(const QJsonValue &message);
    // traceText, when given, replaces the text in the trace line (used to hide passwords).
    void SendString(const QString &text, const QString &traceText = QString());
    void SendUtf8(const QByteArray &utf8, const QByteArray &trace = QByteArray());

    TNotifyEvent OnConnecting;
    TNotifyEvent OnConnect;
    TNotifyEvent OnDisconnect;
    TErrorHandler OnError;
    TJsonReceive OnJsonReceive;
    TJsonReceiveString OnJsonReceiveString;

private:
    void jsRead();
    bool HandleJsonPart(QByteArrayView frame);
    void DoStateChanged(int state);
    void DoConnected();
    void DoDisconnected();
    void DoError(int socketError);
    void RaiseError(int code, TErrorEvent step, const QString &text);

    QTcpSocket *fSocket; // owned as a child
    TJsonFrameReader fReader;
    QString fHost;
    QString fAddress;
    quint16 fPort = 0;
    bool fAutoReconnect = true;
    bool fClientClose = false;
    int fAutoReconnectDelay = 5000;
    bool fConnected = false;
    bool fConnecting = false;
    quint64 fGeneration = 0; // changes whenever the connection is opened or closed
};
