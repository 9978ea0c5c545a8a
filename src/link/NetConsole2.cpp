/*
 * Drives the controller link over a JSON socket. Socket events become connection states, raised
 * through fOnConnectedChange and the connectionStatusChanged signal. Each received object goes
 * first to fJsonCallbacks, where pending requests wait for replies, and then key by key to the
 * version, state, display and debug handlers. A request registers a reply handler, often with a
 * timer from Arm, and keeps both in a shared TPending. Acknowledged subscriptions are recorded in
 * fSendAfterLogin and re-sent after each login; with auto-reconnect on, a lost link is reconnected
 * and logged in again with the stored credentials.
 */
#include "link/NetConsole2.h"

#include "link/JsonFrames.h"
#include "link/LinkTrace.h"
#include "link/Timeout.h"

#include <QJsonArray>

#include <memory>

namespace {

const QString NoConnection = QStringLiteral("Brak połączenia z serwerem");

// A request waiting for its reply: the registered reply handler and its time-out, if any.
struct TPending
{
    // A timer id of 0 means none is armed, which Disarm treats as nothing to do.
    TDelegateHandle handler = 0;
    quint32 timer = 0;
};

// True when the message acknowledges the request `key` ("ok": [..., key, ...]).
bool OkContains(const QJsonObject &message, QLatin1StringView key)
{
    const auto ok = message.constFind(QLatin1StringView("ok"));
    if (ok == message.constEnd() || !ok->isArray())
        return false;
    for (const QJsonValue &v : ok->toArray()) {
        if (v.isString() && v.toString() == key)
            return true;
    }
    return false;
}

// True when the message refuses the request `key` ("err": {key: text}); *text gets the
// controller's words. A refusal without words must still reach the caller as a failure, since
// an empty text means success to every callback.
bool ErrFor(const QJsonObject &message, QLatin1StringView key, QString *text)
{
    const auto err = message.constFind(QLatin1StringView("err"));
    if (err == message.constEnd() || !err->isObject())
        return false;
    const QJsonObject errors = err->toObject();
    const auto it = errors.constFind(key);
    if (it == errors.constEnd())
        return false;
    *text = it->toString();
    if (text->isEmpty())
        *text = QStringLiteral("Sterownik odrzucił żądanie \"%1\"").arg(key);
    return true;
}

QString BadReply(QLatin1StringView key)
{
    return QStringLiteral("Nieprawidłowa odpowiedź sterownika (\"%1\")").arg(key);
}

// Fails on a non-string and on any character outside the Base64 alphabet; characters beyond
// Latin-1 become '?' in toLatin1 and so fail too. On failure *bytes is left untouched.
bool DecodeBase64(const QJsonValue &value, QByteArray *bytes)
{
    if (!value.isString())
        return false;
    const auto result = QByteArray::fromBase64Encoding(value.toString().toLatin1(),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!result)
        return false;
    *bytes = *result;
    return true;
}

} // namespace

TNetConsole2::TNetConsole2(QObject *parent, TNetConsoleTimings timings)
    : QObject(parent), fJsonSocket(new TJsSocket(this)), fTimings(timings)
{
    fJsonSocket->OnConnecting = [this](TJsSocket &) { SocketConnecting(); };
    fJsonSocket->OnConnect = [this](TJsSocket &) { SocketConnected(); };
    fJsonSocket->OnDisconnect = [this](TJsSocket &) { SocketDisconnected(); };
    fJsonSocket->OnError = [this](TJsSocket &, int &code, TErrorEvent step, const QString &text) {
        // The text is kept as fLostReason. SocketDisconnected reports and clears it, and
        // SocketConnected clears it on a new connection.
        if (code == TJsSocket::FrameTooLongError)
            fLostReason = text;
        SocketError(step, text);
        code = 0;
    };
    fJsonSocket->OnJsonReceive = [this](TJsSocket &, const QJsonValue &message) {
        JsonReceived(message);
    };

    fMessageHandlers.insert(QStringLiteral("v"), [this](const QJsonValue &v) { CheckVersion(v); });
    fMessageHandlers.insert(QStringLiteral("s"), [this](const QJsonValue &v) { HandleState(v); });
    fMessageHandlers.insert(QStringLiteral("z"), [this](const QJsonValue &v) { HandleDisplay(v); });
    fMessageHandlers.insert(QStringLiteral("db"), [this](const QJsonValue &v) { HandleDebug(v); });

    // The controller streams the state until told otherwise; the last subscriber leaving
    // tells it.
    fOnControllerState.SetAfterChange([this](int count) {
        if (count == 0)
            StopReceivingState();
    });
}

TNetConsole2::~TNetConsole2()
{
    // Timers still armed would call into this object after it is gone. Arm records every id in
    // fTimers, so all of them can be cleared here.
    for (const quint32 id : std::as_const(fTimers))
        ClearTimeout(id);
    fTimers.clear();
    // Removed before the socket goes, so a state subscriber leaving later cannot trigger
    // StopReceivingState on a freed or null socket.
    fOnControllerState.SetAfterChange(nullptr);
    delete fJsonSocket; // its handlers point here; it calls none of them while going away
    fJsonSocket = nullptr;
}

void TNetConsole2::SetAutoReconnect(bool on)
{
    fAutoReconnect = on;
    // Turning it off also cancels a reconnection already scheduled.
    if (!on)
        Disarm(fReconnectTimer);
}

bool TNetConsole2::Connected() const
{
    return fJsonSocket->Connected();
}

// --- connection ------------------------------------------------------------------------------

void TNetConsole2::Connect(TNotifyCallback callback)
{
    // The callback is one-shot: it runs on the first status change that carries an error or
    // reports connected, then unregisters itself. The handle lives in a shared_ptr because the
    // lambda needs the value that Add returns.
    if (callback) {
        auto handle = std::make_shared<TDelegateHandle>(0);
        *handle = fOnConnectedChange.Add(
            [this, handle, callback](TConnectionState state, const QString &error) {
                if (!error.isEmpty()) {
                    fOnConnectedChange.Remove(*handle);
                    callback(error);
                } else if (state == csConnected) {
                    fOnConnectedChange.Remove(*handle);
                    callback(QString());
                }
            });
    }
    // When already connected, nothing is started; a registered callback waits for a later error or
    // connected change.
    if (fJsonSocket->Connected())
        return;
    fJsonSocket->SetHost(fIpAddress);
    fJsonSocket->SetPort(quint16(fPort));
    fJsonSocket->Connect();
}

void TNetConsole2::Disconnect()
{
    // Cleared first so the disconnection this causes does not schedule a reconnect.
    SetAutoReconnect(false);
    fJsonSocket->Disconnect();
    // An attempt still under way ends without any socket event; the status must not stay
    // "connecting" for ever.
    if (fConnectionState == csConnecting) {
        fConnectionState = csDisconnected;
        RaiseStatus(csDisconnected, QString());
    }
}

void TNetConsole2::SocketConnecting()
{
    fConnectionState = csConnecting;
    RaiseStatus(csConnecting, QString());
}

void TNetConsole2::SocketConnected()
{
    fLostReason.clear();
    fConnectionState = csConnected;
    RaiseStatus(csConnected, QString());
}

void TNetConsole2::SocketDisconnected()
{
    fConnectionState = csDisconnected;
    // The stored reason is taken and cleared, so it is reported once; an ordinary close reports an
    // empty error.
    const QString reason = std::exchange(fLostReason, QString());
    RaiseStatus(csDisconnected, reason);
    if (fAutoReconnect) {
        Disarm(fReconnectTimer);
        // Each disconnect replaces any pending reconnect timer, so at most one exists.
        fReconnectTimer = Arm(fTimings.ReconnectDelay, [this] {
            fReconnectTimer = 0;
            Reconnect();
        });
    }
}

void TNetConsole2::SocketError(TErrorEvent step, const QString &text)
{
    // A name that cannot be looked up is a failed attempt like a refused connection: without
    // this the status would stay "connecting" and reconnection would stop.
    if (step == TErrorEvent::eeConnect || step == TErrorEvent::eeLookup) {
        fConnectionState = csDisconnected;
        // A non-empty text is needed because Connect's one-shot callback ignores a disconnected
        // status with an empty error.
        RaiseStatus(csDisconnected, text.isEmpty() ? QStringLiteral("Błąd połączenia") : text);
    }
    // Errors of an open connection are followed by its close, which is handled there.
}

void TNetConsole2::RaiseStatus(TConnectionState state, const QString &error)
{
    fOnConnectedChange.Raise(state, error);
    Q_EMIT connectionStatusChanged(int(state), error);
}

void TNetConsole2::Reconnect()
{
    // A timer armed before auto-reconnect was switched off, or before the user connected
    // again by hand, has nothing left to do.
    if (!fAutoReconnect || fJsonSocket->Connected())
        return;
    // A successful reconnection logs in again with the last credentials, and the login then
    // re-sends the saved subscriptions. A failed one retries after RetryDelay while auto-reconnect
    // stays on.
    Connect([this](const QString &error) {
        if (error.isEmpty()) {
            Login(fUser, fPassword);
        } else if (fAutoReconnect) {
            Disarm(fReconnectTimer);
            fReconnectTimer = Arm(fTimings.RetryDelay, [this] {
                fReconnectTimer = 0;
                Reconnect();
            });
        }
    });
}

// --- receiving -------------------------------------------------------------------------------

void TNetConsole2::JsonReceived(const QJsonValue &value)
{
    // The check avoids serializing every message when tracing is off.
    if (lcLink().isDebugEnabled())
        qCDebug(lcLink).noquote() << QString::fromUtf8(WriteJsonCompact(value));
    if (!value.isObject()) {
        qCDebug(lcLink) << "Pominięto wiadomość, która nie jest obiektem JSON";
        return;
    }
    const QJsonObject message = value.toObject();
    // Pending request handlers see each whole object first, then every key with a registered
    // handler is dispatched. So {"s":{...},"ok":["rs"]} both completes StartReceivingState and
    // delivers a state.
    fJsonCallbacks.Raise(message);
    for (auto it = message.constBegin(); it != message.constEnd(); ++it) {
        const auto handler = fMessageHandlers.constFind(it.key());
        if (handler != fMessageHandlers.constEnd())
            (*handler)(it.value());
    }
}

void TNetConsole2::CheckVersion(const QJsonValue &value)
{
    const QJsonObject v = value.toObject();
    const QJsonValue m = v.value(QLatin1StringView("m"));
    const QJsonValue u = v.value(QLatin1StringView("u"));
    if (!m.isDouble() || !u.isDouble()) {
        qCDebug(lcLink) << "Pominięto niepełną informację o wersji protokołu";
        return;
    }
    const qint64 used = u.toInteger();
    const qint64 lowest = m.toInteger();
    // The link is dropped only when both the used and the lowest version exceed ours. If
    // NETCONSOLE_SUPPORTED_VERSION were 2, {"m":1,"u":3} is kept, while {"m":3,"u":4} disconnects
    // with a message naming 4.
    if (used <= NETCONSOLE_SUPPORTED_VERSION || lowest <= NETCONSOLE_SUPPORTED_VERSION)
        return;
    fJsonSocket->Disconnect();
    fConnectionState = csDisconnected;
    RaiseStatus(csDisconnected, QStringLiteral("Nieobsługiwana wersja NetConsole (%1)").arg(used));
}

void TNetConsole2::HandleState(const QJsonValue &value)
{
    // Without subscribers the state is not parsed at all.
    if (fOnControllerState.IsEmpty())
        return;
    if (!value.isObject()) {
        qCDebug(lcLink) << "Pominięto stan sterownika, który nie jest obiektem";
        return;
    }
    TControllerState state;
    // FromJson returns an error text, and a state that fails is dropped without being raised.
    const QString error = state.FromJson(value.toObject());
    if (!error.isEmpty()) {
        qCDebug(lcLink).noquote() << "Pominięto stan sterownika:" << error;
        return;
    }
    fOnControllerState.Raise(state);
}

void TNetConsole2::HandleDisplay(const QJsonValue &value)
{
    QByteArray picture;
    if (!DecodeBase64(value, &picture)) {
        qCDebug(lcLink) << "Pominięto obraz wyświetlacza: to nie jest tekst Base64";
        return;
    }
    fOnControllerDisplay.Raise(picture);
}

void TNetConsole2::HandleDebug(const QJsonValue &value)
{
    if (!value.isString()) {
        qCDebug(lcLink) << "Pominięto tekst diagnostyczny, który nie jest tekstem";
        return;
    }
    fOnDebug.Raise(value.toString());
}

// --- requests --------------------------------------------------------------------------------

void TNetConsole2::Send(const QJsonObject &message)
{
    fJsonSocket->SendUtf8(WriteJsonCompact(message));
}

void TNetConsole2::SendText(const char *text)
{
    // Fixed request texts are sent as they stand, without a JSON round trip.
    fJsonSocket->SendUtf8(QByteArray(text));
}

void TNetConsole2::Login(const QString &user, const QString &password, TNotifyCallback callback)
{
    auto pending = std::make_shared<TPending>();
    // The reply is recognized by a "login" key or an "err" entry for "slogin". Other messages are
    // ignored, and the handler stays.
    pending->handler = fJsonCallbacks.Add([this, pending, callback](const QJsonObject &m) {
        QString error;
        if (ErrFor(m, QLatin1StringView("slogin"), &error)) {
            Disarm(pending->timer);
            fJsonCallbacks.Remove(pending->handler);
            if (callback)
                callback(error);
        } else if (m.contains(QLatin1StringView("login"))) {
            Disarm(pending->timer);
            fJsonCallbacks.Remove(pending->handler);
            if (callback)
                callback(QString());
            // Runs on every successful login, with or without a callback, including the one that
            // Reconnect makes.
            Send(fSendAfterLogin); // renews every subscription on a fresh connection
        }
    });
    // Without a callback no time-out is armed, and the handler waits for a reply however long it
    // takes.
    if (callback) {
        pending->timer = Arm(fTimings.LoginTimeout, [this, pending, callback] {
            pending->timer = 0;
            fJsonCallbacks.Remove(pending->handler);
            callback(QStringLiteral("Przekroczono czas oczekiwania na zalogowanie"));
        });
    }
    // Kept for Reconnect, which logs in again with them.
    fUser = user;
    fPassword = password;
    const auto request = [&user](const QString &p) {
        return WriteJsonCompact(
            QJsonObject{{QLatin1StringView("slogin"), QJsonObject{{QLatin1StringView("u"), user},
                                                                  {QLatin1StringView("p"), p}}}});
    };
    // Two texts of the same request are passed: the real one, and one with the password replaced
    // by three asterisks.
    fJsonSocket->SendUtf8(request(password), request(QStringLiteral("***")));
}

void TNetConsole2::LoginService(TNotifyCallback callback)
{
    Login(fServiceUser, fServicePassword, std::move(callback));
}

void TNetConsole2::StartReceivingState(TNotifyCallback callback)
{
    QJsonObject rs;
    // One flag per state part. The same object is stored in fSendAfterLogin once acknowledged, so
    // a later login resubscribes to exactly these parts.
    for (const char *key : {"g", "ds", "w", "l", "s", "o", "k"})
        rs.insert(QLatin1StringView(key), true);
    if (!Connected()) {
        if (callback)
            callback(NoConnection);
        return;
    }
    auto pending = std::make_shared<TPending>();
    pending->handler = fJsonCallbacks.Add([this, pending, callback, rs](const QJsonObject &m) {
        QString error;
        if (OkContains(m, QLatin1StringView("rs"))) {
            Disarm(pending->timer);
            fJsonCallbacks.Remove(pending->handler);
            if (callback)
                callback(QString());
            // Recorded only on acknowledgement, so a refused or unanswered request is not renewed
            // after login.
            fSendAfterLogin.insert(QLatin1StringView("rs"), rs);
        } else if (ErrFor(m, QLatin1StringView("rs"), &error)) {
            Disarm(pending->timer);
            fJsonCallbacks.Remove(pending->handler);
            if (callback)
                callback(error);
        }
    });
    // On time-out the handler stays: a late acknowledgement still completes the request.
    pending->timer = Arm(fTimings.StateTimeout, [pending, callback] {
        pending->timer = 0;
        if (callback)
            callback(
                QStringLiteral("Przekroczono czas oczekiwania na rozpoczęcie nadawania stanu"));
    });
    Send(QJsonObject{{QLatin1StringView("rs"), rs}});
}

void TNetConsole2::StopReceivingState()
{
    // Switches every part off and forgets the subscription, so the next login does not renew it.
    SendText(R"({"rs":{"g":false,"ds":false,"w":false,"l":false,"s":false,"o":false,"k":false}})");
    fSendAfterLogin.remove(QLatin1StringView("rs"));
}

void TNetConsole2::StartReceivingDisplay()
{
    const QJsonObject request{{QLatin1StringView("rz"), 1}};
    // Recorded before sending and without waiting for a reply, unlike the state subscription.
    fSendAfterLogin.insert(QLatin1StringView("rz"), 1);
    Send(request);
}

void TNetConsole2::StopReceivingDisplay()
{
    SendText(R"({"rz":-1})");
    fSendAfterLogin.remove(QLatin1StringView("rz"));
}

void TNetConsole2::StartReceivingDebug()
{
    SendText(R"({"rdb":1})");
    fSendAfterLogin.insert(QLatin1StringView("rdb"), 1);
}

void TNetConsole2::StopReceivingDebug()
{
    SendText(R"({"rdb":0})");
    fSendAfterLogin.remove(QLatin1StringView("rdb"));
}

void TNetConsole2::GetNames(TNamesCallback callback)
{
    // Without a callback nothing is requested.
    if (!callback)
        return;
    if (!Connected()) {
        callback(nullptr, NoConnection);
        return;
    }
    auto pending = std::make_shared<TPending>();
    // Messages with neither "names" nor an error for it leave the handler in place. The first
    // message with "names" ends the request even when its value is not an object.
    pending->handler = fJsonCallbacks.Add([this, pending, callback](const QJsonObject &m) {
        QString error;
        const QLatin1StringView key("names");
        if (ErrFor(m, key, &error)) {
            Disarm(pending->timer);
            fJsonCallbacks.Remove(pending->handler);
            callback(nullptr, error);
            return;
        }
        const auto names = m.constFind(key);
        if (names == m.constEnd())
            return;
        Disarm(pending->timer);
        fJsonCallbacks.Remove(pending->handler);
        if (!names->isObject()) {
            callback(nullptr, BadReply(key));
            return;
        }
        TNamesInfo info;
        info.FromJson(names->toObject());
        callback(&info, QString());
    });
    SendText(R"({"rnames":{"g":true,"d":true,"p":true,"st":true,"v":true,"wy":true}})");
    pending->timer = Arm(fTimings.NamesTimeout, [this, pending, callback] {
        pending->timer = 0;
        fJsonCallbacks.Remove(pending->handler);
        callback(nullptr, QStringLiteral("Przekroczono czas oczekiwania na nazwy"));
    });
}

void TNetConsole2::GetMap(TMapCallback callback)
{
    if (!callback)
        return;
    if (!Connected()) {
        callback(QString(), NoConnection);
        return;
    }
    auto pending = std::make_shared<TPending>();
    pending->handler = fJsonCallbacks.Add([this, pending, callback](const QJsonObject &m) {
        QString error;
        const QLatin1StringView key("map");
        if (ErrFor(m, key, &error)) {
            Disarm(pending->timer);
            fJsonCallbacks.Remove(pending->handler);
            callback(QString(), error);
            return;
        }
        const auto map = m.constFind(key);
        if (map == m.constEnd())
            return;
        Disarm(pending->timer);
        fJsonCallbacks.Remove(pending->handler);
        QByteArray bytes;
        // The map travels as Base64 of UTF-8 text. An undecodable value is reported as a bad
        // reply, and a decodable one becomes a QString.
        if (!DecodeBase64(*map, &bytes)) {
            callback(QString(), BadReply(key));
            return;
        }
        callback(QString::fromUtf8(bytes), QString());
    });
    SendText(R"({"rmap": "map.svg"})");
    pending->timer = Arm(fTimings.MapTimeout, [this, pending, callback] {
        pending->timer = 0;
        fJsonCallbacks.Remove(pending->handler);
        callback(QString(), QStringLiteral("Przekroczono czas oczekiwania na mapę"));
    });
}

void TNetConsole2::DisplayClick(int x, int y)
{
    // The request is formatted as text; the integers from arg are plain ASCII, so toLatin1 loses
    // nothing.
    fJsonSocket->SendUtf8(QStringLiteral(R"({"sc":{"x":%1,"y":%2}})").arg(x).arg(y).toLatin1());
}

void TNetConsole2::SetDetector(int detector, bool on)
{
    // The number sent is one below the caller's: detector 5 becomes "d":4 and SetAllDetectors' 0
    // becomes "d":-1. On sends s 7 and off sends s 0.
    fJsonSocket->SendUtf8(
        QStringLiteral(R"({"sdet":{"d":%1,"s":%2}})").arg(detector - 1).arg(on ? 7 : 0).toLatin1());
}

void TNetConsole2::SetAllDetectors(bool on)
{
    SetDetector(0, on);
}

void TNetConsole2::SetManualDetectors(bool manual, TNotifyCallback callback)
{
    const int b = manual ? 1 : 0;
    // One message carries both the "str" switch and an "sbdet" entry with d -1 and the same b.
    // Only the "str" acknowledgement is awaited.
    const QJsonObject request{
        {QLatin1StringView("str"), b},
        {QLatin1StringView("sbdet"),
         QJsonObject{{QLatin1StringView("d"), -1}, {QLatin1StringView("b"), b}}}};
    // There is no time-out here: with a callback, the handler stays registered until an "ok" or
    // "err" for "str" arrives.
    if (callback) {
        auto pending = std::make_shared<TPending>();
        pending->handler = fJsonCallbacks.Add([this, pending, callback](const QJsonObject &m) {
            QString error;
            if (OkContains(m, QLatin1StringView("str"))) {
                fJsonCallbacks.Remove(pending->handler);
                callback(QString());
            } else if (ErrFor(m, QLatin1StringView("str"), &error)) {
                fJsonCallbacks.Remove(pending->handler);
                callback(error);
            }
        });
    }
    Send(request);
}

void TNetConsole2::SetQueueValue(int index, int value, int timeoutMs, TNotifyCallback callback)
{
    const QJsonObject request{
        {QLatin1StringView("skol"),
         QJsonObject{{QLatin1StringView("k"), index}, {QLatin1StringView("v"), value}}}};
    if (callback) {
        auto pending = std::make_shared<TPending>();
        pending->handler = fJsonCallbacks.Add([this, pending, callback](const QJsonObject &m) {
            QString error;
            if (OkContains(m, QLatin1StringView("skol"))) {
                fJsonCallbacks.Remove(pending->handler);
                Disarm(pending->timer);
                callback(QString());
            } else if (ErrFor(m, QLatin1StringView("skol"), &error)) {
                fJsonCallbacks.Remove(pending->handler);
                Disarm(pending->timer);
                callback(error);
            }
        });
        // A time-out of zero or less arms no timer, leaving the handler waiting indefinitely.
        if (timeoutMs > 0) {
            pending->timer = Arm(timeoutMs, [this, pending, callback] {
                pending->timer = 0;
                fJsonCallbacks.Remove(pending->handler);
                callback(QStringLiteral("Timeout odpowiedzi na żądanie skol"));
            });
        }
    }
    Send(request);
}

// --- timers ----------------------------------------------------------------------------------

quint32 TNetConsole2::Arm(int delayMs, std::function<void()> callback)
{
    // SetTimeout returns the id only after the closure exists, so the closure reads the id through
    // a shared_ptr filled in afterwards.
    auto id = std::make_shared<quint32>(0);
    *id = SetTimeout(
        [this, id, callback = std::move(callback)] {
            // A fired timer drops its own id from fTimers before the callback runs, since the
            // callback may arm new timers.
            fTimers.remove(*id);
            callback();
        },
        delayMs);
    fTimers.insert(*id);
    return *id;
}

void TNetConsole2::Disarm(quint32 &id)
{
    // Zero marks no timer, so disarming twice, or disarming a timer that fired and was zeroed,
    // does nothing. The caller's variable is zeroed through the reference.
    if (id == 0)
        return;
    ClearTimeout(id);
    fTimers.remove(id);
    id = 0;
}
