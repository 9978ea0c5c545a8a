// The client side of the console protocol ("NetConsole"): one TCP connection to a running
// controller, over which the tool logs in, subscribes to the live state, the display picture
// and the debug text, asks for the names table and the intersection map, and sends a few
// commands. The application holds one instance for its whole run and hands it to every live
// window; everything runs on the GUI thread, failures come back as error texts in callbacks.
#pragma once

#include "link/ControllerState.h"
#include "link/Delegate.h"
#include "link/JsSocket.h"

#include <QByteArray>
#include <QHash>
#include <QJsonObject>
#include <QObject>
#include <QSet>
#include <QString>

#include <functional>

enum TConnectionState { csConnected = 0, csConnecting = 1, csDisconnected = 2 };

// End of a request: an empty text means success.
using TNotifyCallback = std::function<void(const QString &error)>;
// Exactly one of the two is given: the names (valid during the call) or an error text.
using TNamesCallback = std::function<void(const TNamesInfo *names, const QString &error)>;
// Exactly one of the two is non-empty.
using TMapCallback = std::function<void(const QString &map, const QString &error)>;
using TJsonCallback = std::function<void(const QJsonObject &message)>;
using TMessageHandler = std::function<void(const QJsonValue &value)>;

using TConnectionStatusChanged = TDelegate<TConnectionState, const QString &>;
using TControllerStateEvent = TDelegate<const TControllerState &>;
using TControllerDisplayEvent = TDelegate<const QByteArray &>;
using TDebugEvent = TDelegate<const QString &>;

// The protocol version this client speaks.
inline constexpr int NETCONSOLE_SUPPORTED_VERSION = 4;
inline constexpr int NetConsoleDefaultPort = 4573;

// Delays and time-outs of the client, in milliseconds. The defaults are what the controller's
// timing is built around; tests shorten them.
struct TNetConsoleTimings
{
    int ReconnectDelay = 2000; // after a lost connection, before the first new attempt
    int RetryDelay = 1000;     // after each failed attempt
    int LoginTimeout = 5000;
    int StateTimeout = 10000;
    int NamesTimeout = 5000;
    int MapTimeout = 15000;
};

class TNetConsole2 : public QObject
{
    Q_OBJECT
public:
    // The service account the main window logs in with. Configuration, not a secret of the
    // code: the shell reads the real values from its settings and passes them here.
    static QString DefaultServiceUser() { return QStringLiteral("100"); }
    static QString DefaultServicePassword() { return QStringLiteral("100"); }

    explicit TNetConsole2(QObject *parent = nullptr, TNetConsoleTimings timings = {});
    ~TNetConsole2() override;

    bool AutoReconnect() const { return fAutoReconnect; }
    void SetAutoReconnect(bool on);
    bool Connected() const;
    TConnectionState ConnectionState() const { return fConnectionState; }
    QString IpAddress() const { return fIpAddress; }
    void SetIpAddress(const QString &address) { fIpAddress = address; }
    int Port() const { return fPort; }
    void SetPort(int port) { fPort = port; }
    const TNetConsoleTimings &Timings() const { return fTimings; }

    QString ServiceUser() const { return fServiceUser; }
    void SetServiceUser(const QString &user) { fServiceUser = user; }
    void SetServicePassword(const QString &password) { fServicePassword = password; }

    // The underlying socket (its frame limit, for instance).
    TJsSocket &JsonSocket() { return *fJsonSocket; }

    TConnectionStatusChanged &OnConnectionStatusChange() { return fOnConnectedChange; }
    TControllerStateEvent &OnControllerState() { return fOnControllerState; }
    TControllerDisplayEvent &OnControllerDisplay() { return fOnControllerDisplay; }
    TDebugEvent &OnDebug() { return fOnDebug; }

    // The callback gets an empty text once connected, or the error text of a failed attempt.
    // While already connected it is not called at once but at the next status change.
    void Connect(TNotifyCallback callback = {});
    // Switches auto-reconnect off and closes the connection.
    void Disconnect();

    void Login(const QString &user, const QString &password, TNotifyCallback callback = {});
    // Login with the service account (ServiceUser and its password).
    void LoginService(TNotifyCallback callback = {});

    void StartReceivingState(TNotifyCallback callback = {});
    void StopReceivingState();
    void StartReceivingDisplay();
    void StopReceivingDisplay();
    void StartReceivingDebug();
    void StopReceivingDebug();

    void GetNames(TNamesCallback callback);
    void GetMap(TMapCallback callback);

    // x, y in the controller display's own pixels.
    void DisplayClick(int x, int y);
    // detector counted from 1 as the tool counts them; 0 means all detectors.
    void SetDetector(int detector, bool on);
    void SetAllDetectors(bool on);
    void SetManualDetectors(bool manual, TNotifyCallback callback = {});
    // index: 0-based position in the project's queue channels. timeoutMs <= 0: no time-out.
    void SetQueueValue(int index, int value, int timeoutMs = 0, TNotifyCallback callback = {});

    // The subscriptions in force, sent again after every login.
    const QJsonObject &SendAfterLogin() const { return fSendAfterLogin; }
    // Number of requests still waiting for their reply.
    int PendingReplies() const { return fJsonCallbacks.Count(); }

Q_SIGNALS:
    // The same notification as OnConnectionStatusChange, for widgets that prefer signals.
    void connectionStatusChanged(int state, const QString &error);

private:
    void SocketConnecting();
    void SocketConnected();
    void SocketDisconnected();
    void SocketError(TErrorEvent step, const QString &text);
    void JsonReceived(const QJsonValue &message);
    void RaiseStatus(TConnectionState state, const QString &error);
    void Reconnect();
    void CheckVersion(const QJsonValue &value);
    void HandleState(const QJsonValue &value);
    void HandleDisplay(const QJsonValue &value);
    void HandleDebug(const QJsonValue &value);
    void Send(const QJsonObject &message);
    void SendText(const char *text);

    // One-shot timers owned by this client: cancelled when it is destroyed.
    quint32 Arm(int delayMs, std::function<void()> callback);
    void Disarm(quint32 &id);

    TJsSocket *fJsonSocket; // owned as a child
    TConnectionStatusChanged fOnConnectedChange;
    QHash<QString, TMessageHandler> fMessageHandlers;
    bool fAutoReconnect = false;
    QString fUser;
    QString fPassword;
    TControllerStateEvent fOnControllerState;
    TDelegate<const QJsonObject &> fJsonCallbacks;
    QString fIpAddress;
    int fPort = NetConsoleDefaultPort;
    TConnectionState fConnectionState = csDisconnected;
    TControllerDisplayEvent fOnControllerDisplay;
    QJsonObject fSendAfterLogin;
    TDebugEvent fOnDebug;

    TNetConsoleTimings fTimings;
    QString fServiceUser = DefaultServiceUser();
    QString fServicePassword = DefaultServicePassword();
    QSet<quint32> fTimers;
    quint32 fReconnectTimer = 0;
    QString fLostReason; // why the socket is about to drop the connection, if we know
};
