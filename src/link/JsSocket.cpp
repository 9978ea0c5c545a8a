#include "link/JsSocket.h"

#include "link/LinkTrace.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QPointer>
#include <QTcpSocket>

TJsSocket::TJsSocket(QObject *parent) : QObject(parent), fSocket(new QTcpSocket(this))
{
    connect(fSocket, &QTcpSocket::connected, this, &TJsSocket::DoConnected);
    connect(fSocket, &QTcpSocket::disconnected, this, &TJsSocket::DoDisconnected);
    connect(fSocket, &QTcpSocket::readyRead, this, &TJsSocket::jsRead);
    connect(fSocket, &QTcpSocket::errorOccurred, this,
            [this](QAbstractSocket::SocketError error) { DoError(int(error)); });
}

TJsSocket::~TJsSocket()
{
    // Nothing of this component may be called back once it is going away.
    OnConnecting = nullptr;
    OnConnect = nullptr;
    OnDisconnect = nullptr;
    OnError = nullptr;
    OnJsonReceive = nullptr;
    OnJsonReceiveString = nullptr;
    fSocket->disconnect(this);
    fSocket->abort();
}

void TJsSocket::Connect()
{
    if (fConnected || fConnecting)
        return;
    if (fSocket->state() != QAbstractSocket::UnconnectedState)
        fSocket->abort(); // leftovers of a connection already reported as closed
    fClientClose = false;
    fConnecting = true;
    ++fGeneration;
    if (OnConnecting)
        OnConnecting(*this);
    if (!fConnecting)
        return; // the handler gave up on the attempt
    fSocket->connectToHost(fHost.isEmpty() ? fAddress : fHost, fPort);
}

void TJsSocket::Disconnect()
{
    fClientClose = true;
    fConnecting = false;
    ++fGeneration;
    fSocket->abort();
    // abort() reports the close synchronously through the socket's signal; this covers a socket
    // that did not (the event must come before Disconnect returns).
    if (fConnected)
        DoDisconnected();
}

void TJsSocket::Send(const QJsonValue &message)
{
    SendUtf8(WriteJsonCompact(message));
}

void TJsSocket::SendString(const QString &text, const QString &traceText)
{
    SendUtf8(text.toUtf8(), traceText.isNull() ? QByteArray() : traceText.toUtf8());
}

void TJsSocket::SendUtf8(const QByteArray &utf8, const QByteArray &trace)
{
    if (fConnected) {
        QByteArray frame;
        frame.reserve(utf8.size() + 1);
        frame.append(utf8);
        frame.append('\0');
        fSocket->write(frame);
    }
    qCDebug(lcLink).noquote() << "Wysyłano:" << QString::fromUtf8(trace.isNull() ? utf8 : trace);
}

void TJsSocket::jsRead()
{
    const qint64 n = fSocket->bytesAvailable();
    qCDebug(lcLink).noquote() << "Do odbioru:" << n;
    if (n <= 0)
        return;
    const QByteArray bytes = fSocket->readAll();
    const quint64 generation = fGeneration;
    QPointer<TJsSocket> alive(this);
    const bool fits = fReader.Feed(bytes.constData(), bytes.size(), [&](QByteArrayView frame) {
        HandleJsonPart(frame);
        // Stop when a handler closed or replaced the connection, or destroyed us.
        return !alive.isNull() && fGeneration == generation && fConnected;
    });
    if (!fits && !alive.isNull() && fGeneration == generation && fConnected) {
        RaiseError(FrameTooLongError, TErrorEvent::eeReceive,
                   QStringLiteral("Wiadomość od sterownika przekracza %1 bajtów bez zakończenia")
                       .arg(fReader.MaxFrame()));
        if (!alive.isNull() && fConnected) {
            ++fGeneration;
            fSocket->abort();
            if (fConnected)
                DoDisconnected();
        }
    }
}

bool TJsSocket::HandleJsonPart(QByteArrayView frame)
{
    const QByteArray utf8 = QByteArray::fromRawData(frame.data(), frame.size());
    // Spaces and every control character go from both ends, not only the usual white space.
    qsizetype first = 0;
    qsizetype last = utf8.size();
    while (first < last && quint8(utf8.at(first)) <= 0x20)
        ++first;
    while (last > first && quint8(utf8.at(last - 1)) <= 0x20)
        --last;
    const QByteArrayView trimmed(utf8.constData() + first, last - first);
    if (trimmed.isEmpty()) {
        qCDebug(lcLink) << "Pominięto pustą wiadomość";
        return false;
    }
    if (OnJsonReceiveString)
        OnJsonReceiveString(*this, QString::fromUtf8(trimmed));
    if (OnJsonReceive) {
        QJsonParseError error;
        const QJsonDocument document = QJsonDocument::fromJson(utf8, &error);
        if (error.error != QJsonParseError::NoError) {
            qCDebug(lcLink).noquote()
                << "Pominięto wiadomość, która nie jest poprawnym JSON:" << error.errorString()
                << "w pozycji" << error.offset;
            return false;
        }
        if (document.isObject())
            OnJsonReceive(*this, document.object());
        else
            OnJsonReceive(*this, document.array());
    }
    return true;
}

void TJsSocket::DoConnected()
{
    fConnecting = false;
    fConnected = true;
    fReader.Clear(); // a message left unfinished by the last connection is gone for good
    if (OnConnect)
        OnConnect(*this);
}

void TJsSocket::DoDisconnected()
{
    if (!fConnected)
        return;
    fConnected = false;
    fConnecting = false;
    ++fGeneration;
    if (OnDisconnect)
        OnDisconnect(*this);
}

void TJsSocket::DoError(int socketError)
{
    TErrorEvent step = TErrorEvent::eeGeneral;
    if (fConnecting) {
        step = socketError == QAbstractSocket::HostNotFoundError ? TErrorEvent::eeLookup
                                                                 : TErrorEvent::eeConnect;
        fConnecting = false;
    } else if (fConnected) {
        step = socketError == QAbstractSocket::RemoteHostClosedError ? TErrorEvent::eeDisconnect
                                                                     : TErrorEvent::eeReceive;
    }
    RaiseError(socketError, step, fSocket->errorString());
}

void TJsSocket::RaiseError(int code, TErrorEvent step, const QString &text)
{
    qCDebug(lcLink).noquote() << "Błąd gniazda" << code << int(step) << text;
    int errorCode = code;
    if (OnError)
        OnError(*this, errorCode, step, text);
    errorCode = 0; // handled: never turned into an exception
}
