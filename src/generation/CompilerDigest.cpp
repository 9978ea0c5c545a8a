#include "generation/CompilerDigest.h"

#include <limits>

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

QStringList CompilerDigest(const QString &output)
{
    QStringList digest;
    int number = 0;
    int previous = -1;
    for (const QString &line : CompilerOutputLines(output)) {
        const int source = line.indexOf(QLatin1String(".c:"));
        QString rest = source >= 0 ? line.mid(source + 3) : line.mid(2);
        const int colon = rest.indexOf(QLatin1Char(':'));
        if (colon >= 0) {
            bool ok = false;
            const qint64 n = rest.left(colon).trimmed().toLongLong(&ok);
            if (ok && n > std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max()) {
                number = int(n - 1);
                rest = QString::number(number) + rest.mid(colon);
            }
        }
        if (number != previous)
            digest.append(rest);
        previous = number;
    }
    return digest;
}
