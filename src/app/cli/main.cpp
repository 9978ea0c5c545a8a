#include "Command.h"

#include "model/Error.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace Cli {

namespace {
QList<TCommand> &registry()
{
    static QList<TCommand> commands;
    return commands;
}
} // namespace

TCommandRegistration::TCommandRegistration(TCommand command)
{
    registry().append(std::move(command));
}

const QList<TCommand> &Commands()
{
    return registry();
}

void OutBytes(const QByteArray &bytes)
{
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

void Out(const QString &text)
{
    OutBytes(text.toUtf8());
}

void Err(const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

TArgs::TArgs(const QStringList &args, const QStringList &valueOptions, const QStringList &flags)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        if (valueOptions.contains(a)) {
            if (i + 1 >= args.size())
                throw TUsageError{QStringLiteral("brak wartości opcji %1").arg(a)};
            fValues.insert(a, args.at(++i));
        } else if (flags.contains(a)) {
            fValues.insert(a, QString());
        } else if (a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            throw TUsageError{QStringLiteral("nieznana opcja %1").arg(a)};
        } else {
            fPositional.append(a);
        }
    }
}

void TArgs::expectPositional(int n) const
{
    if (fPositional.size() != n)
        throw TUsageError{QStringLiteral("zła liczba argumentów")};
}

QString CommonExitCodes()
{
    return QStringLiteral("0 powodzenie, 1 błąd (komunikat na stderr), 2 błędne wywołanie");
}

QString CommandHelp(const TCommand &command)
{
    return QStringLiteral("Użycie: velmora-cli %1 %2\n%3\nKody wyjścia: %4\n")
        .arg(command.name, command.synopsis, command.summary,
             command.exitCodes.isEmpty() ? CommonExitCodes() : command.exitCodes);
}

} // namespace Cli

using namespace Cli;

static void printHelp(FILE *to)
{
    QString text = QStringLiteral("Użycie: velmora-cli POLECENIE [ARGUMENTY]\n\nPolecenia:\n");
    for (const TCommand &c : Commands())
        text += QStringLiteral("  %1 %2\n      %3\n").arg(c.name, c.synopsis, c.summary);
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), to);
}

// Whether the command named first on the command line paints (and so needs a GUI application).
static bool wantsGui(int argc, char *argv[])
{
    if (argc < 2)
        return false;
    const QString name = QString::fromLocal8Bit(argv[1]);
    for (const TCommand &c : Commands()) {
        if (c.name == name)
            return c.gui;
    }
    return false;
}

int main(int argc, char *argv[])
{
    std::unique_ptr<QCoreApplication> application;
    std::unique_ptr<QTemporaryDir> runtimeDir;
    if (wantsGui(argc, argv)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Without a desktop session (a CI job, ssh) the GUI application wants a private runtime
        // folder and complains on stderr when there is none.
        if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
            runtimeDir = std::make_unique<QTemporaryDir>();
            if (runtimeDir->isValid())
                qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir->path()));
        }
        application = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        application = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication &app = *application;
    QCoreApplication::setApplicationName(QStringLiteral("velmora"));
    QStringList args = app.arguments().mid(1);
    if (args.isEmpty()) {
        printHelp(stderr);
        return ExitUsage;
    }
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h") ||
        name == QLatin1String("help")) {
        if (name == QLatin1String("help") && !args.isEmpty()) {
            // "help COMMAND": that command's usage, as "COMMAND --help" prints it.
            for (const TCommand &c : Commands()) {
                if (c.name == args.first()) {
                    Out(CommandHelp(c));
                    return ExitOk;
                }
            }
            Err(QStringLiteral("velmora-cli: nieznane polecenie \"%1\"\n").arg(args.first()));
            printHelp(stderr);
            return ExitUsage;
        }
        printHelp(stdout);
        return ExitOk;
    }
    for (const TCommand &c : Commands()) {
        if (c.name != name)
            continue;
        if (args.contains(QStringLiteral("--help"))) {
            Out(CommandHelp(c));
            return ExitOk;
        }
        try {
            return c.run(args);
        } catch (const TUsageError &e) {
            Err(QStringLiteral("velmora-cli %1: %2\nUżycie: velmora-cli %1 %3\n")
                    .arg(c.name, e.message, c.synopsis));
            return ExitUsage;
        } catch (const TError &e) {
            Err(e.message() + QLatin1Char('\n'));
            return ExitFailure;
        } catch (const std::exception &e) {
            Err(QString::fromLocal8Bit(e.what()) + QLatin1Char('\n'));
            return ExitFailure;
        }
    }
    Err(QStringLiteral("velmora-cli: nieznane polecenie \"%1\"\n").arg(name));
    printHelp(stderr);
    return ExitUsage;
}
