#include "generation/CompilerDigest.h"

QStringList CompilerOutputLines(const QString &output)
{
    QString text = output;
    text.remove(QLatin1Char('\r'));
    if (text.endsWith(QLatin1Char('\n')))
        text.chop(1);
    if (text.isEmpty())
        return {};
    return text.split(QLatin1Char('\n'));
}

namespace {

// A line number as the compiler prints it: decimal digits with an optional sign and nothing
// else (the number parser of QString would stop silently at a NUL byte).
bool readNumber(const QString &text, int &number)
{
    const QString t = text.trimmed();
    const qsizetype digits = t.startsWith(QLatin1Char('-')) ? 1 : 0;
    if (t.size() == digits || t.size() - digits > 9)
        return false;
    for (qsizetype i = digits; i < t.size(); ++i)
        if (t.at(i) < QLatin1Char('0') || t.at(i) > QLatin1Char('9'))
            return false;
    number = t.toInt();
    return true;
}

} // namespace

QStringList CompilerDigest(const QString &output)
{
    QStringList digest;
    int number = 0;
    int previous = -1;
    bool first = true;
    for (const QString &line : CompilerOutputLines(output)) {
        const int source = line.indexOf(QLatin1String(".c:"));
        QString rest = source >= 0 ? line.mid(source + 3) : line.mid(2);
        const int colon = rest.indexOf(QLatin1Char(':'));
        int n = 0;
        if (colon >= 0 && readNumber(rest.left(colon), n)) {
            number = n - 1;
            rest = QString::number(number) + rest.mid(colon);
        }
        // The first line is always shown, whatever number it carries.
        if (first || number != previous)
            digest.append(rest);
        previous = number;
        first = false;
    }
    return digest;
}
