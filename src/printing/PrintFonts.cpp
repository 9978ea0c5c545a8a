#include "printing/PrintFonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>

#include <memory>

namespace {

const char *const FaceFiles[] = {
    "LiberationSans-Regular.ttf",  "LiberationSans-Bold.ttf",
    "LiberationSans-Italic.ttf",   "LiberationSans-BoldItalic.ttf",
    "LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf",
    "LiberationSerif-Italic.ttf",  "LiberationSerif-BoldItalic.ttf",
    "LiberationMono-Regular.ttf",  "LiberationMono-Bold.ttf",
    "LiberationMono-Italic.ttf",   "LiberationMono-BoldItalic.ttf",
};

QString key(const TFontSpec &spec)
{
    return QStringLiteral("%1|%2|%3%4")
        .arg(PrintFamily(spec.Family))
        .arg(spec.Size)
        .arg(spec.Bold ? 'b' : '-')
        .arg(spec.Italic ? 'i' : '-');
}

// Metrics are asked for hundreds of thousands of times on a large project: one per face and size.
const QFontMetricsF &metrics(const TFontSpec &spec)
{
    static QHash<QString, std::shared_ptr<QFontMetricsF>> cache;
    const QString k = key(spec);
    auto it = cache.constFind(k);
    if (it != cache.constEnd())
        return **it;
    auto m = std::make_shared<QFontMetricsF>(PrintFont(spec));
    cache.insert(k, m);
    return *m;
}

} // namespace

void RegisterPrintFonts()
{
    static bool done = false;
    if (done)
        return;
    done = true;
    Q_INIT_RESOURCE(printing_fonts);
    for (const char *file : FaceFiles)
        QFontDatabase::addApplicationFont(QStringLiteral(":/velmora/fonts/") + QLatin1String(file));
}

QString PrintFamily(const QString &family)
{
    const QString f = family.trimmed().toLower();
    if (f == QLatin1String("times new roman") || f == QLatin1String("times"))
        return QStringLiteral("Liberation Serif");
    if (f == QLatin1String("courier new") || f == QLatin1String("consolas") ||
        f == QLatin1String("courier"))
        return QStringLiteral("Liberation Mono");
    return QStringLiteral("Liberation Sans");
}

QFont PrintFont(const TFontSpec &spec)
{
    RegisterPrintFonts();
    QFont font(PrintFamily(spec.Family));
    font.setPixelSize(qMax(1, qRound(spec.Size * 25.4 / 72.0 * PageUnitsPerMm)));
    font.setBold(spec.Bold);
    font.setItalic(spec.Italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::ForceOutline | QFont::NoFontMerging));
    font.setKerning(false);
    return font;
}

double TextWidth(const TFontSpec &spec, const QString &text)
{
    return metrics(spec).horizontalAdvance(text) / PageUnitsPerMm;
}

double LineSpacing(const TFontSpec &spec)
{
    return metrics(spec).lineSpacing() / PageUnitsPerMm;
}

double Ascent(const TFontSpec &spec)
{
    return metrics(spec).ascent() / PageUnitsPerMm;
}

QString FitText(const TFontSpec &spec, const QString &text, double width)
{
    if (TextWidth(spec, text) <= width)
        return text;
    int lo = 0;
    int hi = int(text.size());
    while (lo < hi) {
        const int mid = (lo + hi + 1) / 2;
        if (TextWidth(spec, text.left(mid)) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return text.left(lo);
}

QStringList WrapText(const TFontSpec &spec, const QString &text, double width)
{
    QStringList lines;
    if (text.isEmpty())
        return lines;
    QString normalised = text;
    normalised.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    normalised.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    normalised.replace(QLatin1Char('\t'), QLatin1String("    "));
    for (const QString &paragraph : normalised.split(QLatin1Char('\n'))) {
        QString rest = paragraph;
        if (rest.isEmpty()) {
            lines.append(QString());
            continue;
        }
        while (!rest.isEmpty()) {
            if (TextWidth(spec, rest) <= width) {
                lines.append(rest);
                break;
            }
            QString head = FitText(spec, rest, width);
            if (head.isEmpty())
                head = rest.left(1); // narrower than one letter: one letter per line
            int cut = int(head.size());
            const int space = int(head.lastIndexOf(QLatin1Char(' ')));
            if (cut < rest.size() && rest.at(cut) != QLatin1Char(' ') && space > 0)
                cut = space;
            QString line = rest.left(cut);
            while (line.endsWith(QLatin1Char(' ')))
                line.chop(1);
            lines.append(line);
            rest = rest.mid(cut);
            while (rest.startsWith(QLatin1Char(' ')))
                rest.remove(0, 1);
        }
    }
    return lines;
}
