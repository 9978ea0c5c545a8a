#include "generation/CommandRunner.h"

#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

namespace {

QString quoted(const QString &arg)
{
    static const QRegularExpression plain(QStringLiteral("^[A-Za-z0-9_/.=:,+@%-]+$"));
    if (plain.match(arg).hasMatch())
        return arg;
    QString out = QStringLiteral("\"");
    for (const QChar c : arg) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\') || c == QLatin1Char('$') ||
            c == QLatin1Char('`'))
            out += QLatin1Char('\\');
        out += c;
    }
    out += QLatin1Char('"');
    return out;
}

TAnsiString ourMessage(const QString &text)
{
    return TextToAnsi(text) + '\n';
}

} // namespace

QString TCommandLine::ToString() const
{
    QStringList parts{quoted(program)};
    for (const QString &a : arguments)
        parts.append(quoted(a));
    return parts.join(QLatin1Char(' '));
}

TCommandResult RunCommand(const TCommandLine &command)
{
    TCommandResult result;
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setInputChannelMode(QProcess::ManagedInputChannel);
    // Plain ASCII messages: the output is kept as 8-bit text, where the typographic quotes of a
    // UTF-8 locale would turn into garbage.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    env.remove(QStringLiteral("GCC_COLORS"));
    process.setProcessEnvironment(env);
    if (!command.workingDirectory.isEmpty()) {
        // Said plainly: the system would only report that it could not change folder.
        if (!QFileInfo(command.workingDirectory).isDir()) {
            result.output = ourMessage(QStringLiteral("Nie można uruchomić programu \"%1\": "
                                                      "folder \"%2\" nie istnieje")
                                           .arg(command.program, command.workingDirectory));
            return result;
        }
        process.setWorkingDirectory(command.workingDirectory);
    }
    process.start(command.program, command.arguments, QIODevice::ReadOnly);
    if (!process.waitForStarted(-1)) {
        result.output = ourMessage(QStringLiteral("Nie można uruchomić programu \"%1\": %2")
                                       .arg(command.program, process.errorString()));
        return result;
    }
    result.started = true;
    process.closeWriteChannel();
    // QProcess drains the pipe into its buffer while it waits, so a chatty compiler never
    // stalls on a full pipe.
    process.waitForFinished(-1);
    result.output = process.readAll();

    if (process.exitStatus() == QProcess::CrashExit) {
        result.crashed = true;
        result.output += ourMessage(QStringLiteral("Program \"%1\" przerwał pracę: %2")
                                        .arg(command.program, process.errorString()));
    } else {
        result.exitCode = process.exitCode();
        if (result.exitCode != 0 && result.output.isEmpty())
            result.output = ourMessage(QStringLiteral("Program \"%1\" zakończył się kodem %2")
                                           .arg(command.program)
                                           .arg(result.exitCode));
    }
    return result;
}

TAnsiString SystemCMD(const TCommandLine &command)
{
    return RunCommand(command).output;
}

TAnsiString NormaliseLineEnds(const TAnsiString &text)
{
    TAnsiString out = text;
    out.replace('\r', QByteArray());
    out.replace("\n", "\r\n");
    return out;
}
