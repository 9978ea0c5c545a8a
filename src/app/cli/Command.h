// velmora-cli's command registry. Each command group lives in its own source file and
// registers its commands with a static TCommandRegistration; main() dispatches on the first
// argument.
//
// Exit codes (users' scripts rely on them): 0 success, 1 failure (the message goes to stderr),
// 2 usage error.
#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace Cli {

inline constexpr int ExitOk = 0;
inline constexpr int ExitFailure = 1;
inline constexpr int ExitUsage = 2;

// Thrown by a command when its arguments are wrong; main() prints the usage line and exits 2.
struct TUsageError
{
    QString message;
};

struct TCommand
{
    QString name;
    QString synopsis; // arguments, e.g. "PROJECT.prg [-o OUT]"
    QString summary;  // one line for --help
    std::function<int(const QStringList &args)> run;
    // Runs under a QGuiApplication on the offscreen platform (fonts, painting), so it still
    // needs no display.
    bool gui = false;
    // What the exit codes mean for this command, when more than the common three above.
    QString exitCodes = {};
};

// The exit codes every command shares, as "help COMMAND" and the manual page state them.
QString CommonExitCodes();
// "help COMMAND" and "COMMAND --help": the usage line, the summary and the exit codes.
QString CommandHelp(const TCommand &command);

struct TCommandRegistration
{
    explicit TCommandRegistration(TCommand command);
};

const QList<TCommand> &Commands();

// Output helpers: UTF-8 on stdout/stderr, no trailing newline added.
void Out(const QString &text);
void OutBytes(const QByteArray &bytes);
void Err(const QString &text);

// Small argument parser for "positional [--option value] [--flag]" command lines.
class TArgs
{
public:
    // valueOptions take a value ("-o", "--compiler-dir"); flags do not.
    TArgs(const QStringList &args, const QStringList &valueOptions, const QStringList &flags);

    const QStringList &positional() const { return fPositional; }
    bool has(const QString &option) const { return fValues.contains(option); }
    QString value(const QString &option, const QString &fallback = {}) const
    {
        return fValues.value(option, fallback);
    }
    // Throws TUsageError unless there are exactly n positional arguments.
    void expectPositional(int n) const;

private:
    QStringList fPositional;
    QHash<QString, QString> fValues;
};

} // namespace Cli
