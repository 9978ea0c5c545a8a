// velmora-cli monitor: watches a running controller over the console protocol and prints every
// decoded message as one JSON object per line, for scripts and for checking a controller
// without the desktop application.
#include "Command.h"

#include "link/NetConsole2.h"
#include "model/Error.h"

#include <QEventLoop>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace {

struct TEndpoint
{
    QString host;
    int port = NetConsoleDefaultPort;
};

TEndpoint ParseEndpoint(const QString &text)
{
    TEndpoint endpoint;
    endpoint.host = text;
    const qsizetype colon = text.lastIndexOf(QLatin1Char(':'));
    // One colon separates the port; more than one is an IPv6 address without a port.
    if (colon >= 0 && text.indexOf(QLatin1Char(':')) == colon) {
        bool ok = false;
        const int port = text.mid(colon + 1).toInt(&ok);
        if (!ok || port < 1 || port > 65535)
            throw Cli::TUsageError{QStringLiteral("zły numer portu w \"%1\"").arg(text)};
        endpoint.host = text.left(colon);
        endpoint.port = port;
    }
    if (endpoint.host.isEmpty())
        throw Cli::TUsageError{QStringLiteral("brak adresu sterownika")};
    return endpoint;
}

QString ReadPasswordFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw TError(QStringLiteral("Nie można odczytać pliku z hasłem: %1").arg(path));
    QByteArray line = file.readLine(4096);
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    return QString::fromUtf8(line);
}

void PrintLine(const QJsonObject &object)
{
    Cli::OutBytes(QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n');
}

int RunMonitor(const QStringList &arguments)
{
    const Cli::TArgs args(
        arguments,
        {QStringLiteral("--login"), QStringLiteral("--password-file"), QStringLiteral("--seconds")},
        {});
    args.expectPositional(1);
    const TEndpoint endpoint = ParseEndpoint(args.positional().first());
    if (args.has(QStringLiteral("--login")) != args.has(QStringLiteral("--password-file")))
        throw Cli::TUsageError{QStringLiteral("--login i --password-file podaje się razem")};
    int seconds = 0;
    if (args.has(QStringLiteral("--seconds"))) {
        bool ok = false;
        seconds = args.value(QStringLiteral("--seconds")).toInt(&ok);
        if (!ok || seconds < 1)
            throw Cli::TUsageError{QStringLiteral("--seconds wymaga liczby sekund większej od 0")};
    }

    TNetConsole2 console;
    QString user = console.ServiceUser();
    QString password;
    const bool ownLogin = args.has(QStringLiteral("--login"));
    if (ownLogin) {
        user = args.value(QStringLiteral("--login"));
        password = ReadPasswordFile(args.value(QStringLiteral("--password-file")));
    }

    QEventLoop loop;
    QString failure;
    const auto fail = [&](const QString &error) {
        if (failure.isEmpty())
            failure = error;
        loop.quit();
    };

    console.SetIpAddress(endpoint.host);
    console.SetPort(endpoint.port);
    // A controller that restarts is waited for; one that cannot be reached again ends the run.
    console.SetAutoReconnect(true);
    console.OnConnectionStatusChange().Add([&](TConnectionState state, const QString &error) {
        if (!error.isEmpty())
            fail(error);
        else if (state == csDisconnected)
            Cli::Err(QStringLiteral("Połączenie przerwane, ponowna próba...\n"));
    });
    console.OnControllerState().Add([](const TControllerState &state) {
        PrintLine({{QStringLiteral("state"), state.ToJson()}});
    });
    console.OnDebug().Add([](const QString &text) {
        PrintLine({{QStringLiteral("debug"), text}});
    });

    const auto loggedIn = [&](const QString &error) {
        if (!error.isEmpty()) {
            fail(error);
            return;
        }
        console.GetNames([&](const TNamesInfo *names, const QString &namesError) {
            if (!names)
                fail(namesError);
            else
                PrintLine({{QStringLiteral("names"), names->ToJson()}});
        });
        console.StartReceivingState([&](const QString &stateError) {
            if (!stateError.isEmpty())
                fail(stateError);
        });
        console.StartReceivingDebug();
    };
    console.Connect([&](const QString &error) {
        if (!error.isEmpty())
            return; // reported through the status handler
        if (ownLogin)
            console.Login(user, password, loggedIn);
        else
            console.LoginService(loggedIn);
    });
    if (seconds > 0)
        QTimer::singleShot(qint64(seconds) * 1000, &loop, &QEventLoop::quit);
    if (failure.isEmpty())
        loop.exec();

    console.OnConnectionStatusChange().Clear();
    console.Disconnect();
    if (!failure.isEmpty())
        throw TError(failure);
    return Cli::ExitOk;
}

const Cli::TCommandRegistration registration(Cli::TCommand{
    QStringLiteral("monitor"),
    QStringLiteral("HOST[:PORT] [--login USER --password-file FILE] [--seconds N]"),
    QStringLiteral("Łączy się ze sterownikiem (port domyślny 4573), loguje, odbiera stan i "
                   "wypisuje każdą odebraną wiadomość jako jeden obiekt JSON w wierszu"),
    RunMonitor});

} // namespace
