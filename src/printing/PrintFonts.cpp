#include "printing/PrintFonts.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHash>

#include <array>
#include <memory>
#include <vector>

namespace {

const char *const FaceFiles[] = {
    "LiberationSans-Regular.ttf",  "LiberationSans-Bold.ttf",
    "LiberationSans-Italic.ttf",   "LiberationSans-BoldItalic.ttf",
    "LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf",
    "LiberationSerif-Italic.ttf",  "LiberationSerif-BoldItalic.ttf",
    "LiberationMono-Regular.ttf",  "LiberationMono-Bold.ttf",
    "LiberationMono-Italic.ttf",   "LiberationMono-BoldItalic.ttf",
};

// Text is measured hundreds of thousands of times on a large project, nearly always in the
// font measured last. Widths add up letter by letter (kerning is off), so each face and size
// keeps its letters' advances.
struct TFontEntry
{
    TFontSpec Spec;
    std::unique_ptr<QFontMetricsF> Metrics;
    std::array<double, 0x200> Latin; // negative until measured
    QHash<char16_t, double> Other;
};

TFontEntry &entry(const TFontSpec &spec)
{
    static std::vector<std::unique_ptr<TFontEntry>> cache;
    static size_t last = 0;
    if (last < cache.size() && cache[last]->Spec == spec)
        return *cache[last];
    for (size_t i = 0; i < cache.size(); ++i) {
        if (cache[i]->Spec == spec) {
            last = i;
            return *cache[i];
        }
    }
    auto e = std::make_unique<TFontEntry>();
    e->Spec = spec;
    e->Metrics = std::make_unique<QFontMetricsF>(PrintFont(spec));
    e->Latin.fill(-1);
    cache.push_back(std::move(e));
    last = cache.size() - 1;
    return *cache.back();
}

const QFontMetricsF &metrics(const TFontSpec &spec)
{
    return *entry(spec).Metrics;
}

// The advance of one letter in page units.
double advance(TFontEntry &e, char16_t c)
{
    if (c < e.Latin.size()) {
        double &a = e.Latin[c];
        if (a < 0)
            a = e.Metrics->horizontalAdvance(QChar(c));
        return a;
    }
    auto it = e.Other.constFind(c);
    if (it != e.Other.constEnd())
        return *it;
    const double a = e.Metrics->horizontalAdvance(QChar(c));
    e.Other.insert(c, a);
    return a;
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
    TFontEntry &e = entry(spec);
    double w = 0;
    for (const QChar c : text)
        w += advance(e, c.unicode());
    return w / PageUnitsPerMm;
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
    TFontEntry &e = entry(spec);
    const double limit = width * PageUnitsPerMm + 1e-6;
    double w = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        w += advance(e, text.at(i).unicode());
        if (w > limit)
            return text.left(i);
    }
    return text;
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
