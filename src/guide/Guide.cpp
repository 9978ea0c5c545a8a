#include "guide/Guide.h"

#include <QCollator>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>

#include <algorithm>

// Outside any namespace: the macro declares the resource's initialiser where it stands.
static void initGuideResources()
{
    Q_INIT_RESOURCE(guide);
}

namespace {

// The chapters in reading order; each is text/<id>.md.
const char *const ChapterIds[] = {
    "pierwsze-kroki",      "identyfikacja",     "wyposazenie",  "programy",
    "komunikacja",         "detektory",         "grupy",        "wyjscia-24v",
    "czasy-miedzyzielone", "kreator-programow", "notacja",      "generowanie",
    "okna-na-zywo",        "drukowanie",        "import-scats", "konfiguracja",
    "velmora-cli",         "problemy"};

// clang-format off
// Window class → chapter. A window not listed here takes the chapter of the window it was
// opened from (HelpWindow.cpp walks up the parents), so message boxes and file dialogs need no
// row.
const struct
{
    const char *className;
    const char *chapter;
} WindowChapters[] = {
    {"Tm",                          "pierwsze-kroki"},
    {"THelpWindow",                 "pierwsze-kroki"},
    {"TIdProjektu",                 "identyfikacja"},
    {"TEquipmentWindow",            "wyposazenie"},
    {"TfProgramy",                  "programy"},
    {"TNowyProg",                   "programy"},
    {"TRemoveProgramConfirmForm",   "programy"},
    {"TfKomunikacja",               "komunikacja"},
    {"TfDetektory",                 "detektory"},
    {"TDetectorsSelector",          "detektory"},
    {"TfGrupy",                     "grupy"},
    {"TOuts24VWindow",              "wyjscia-24v"},
    {"TfTypLampki",                 "wyjscia-24v"},
    {"TIntergreenMatrixBaseWindow", "czasy-miedzyzielone"},
    {"TfProgramowanie",             "kreator-programow"},
    {"TfEditor",                    "notacja"},
    {"TNotationHelpDialog",         "notacja"},
    {"TFindReplaceDialog",          "notacja"},
    {"TfKompErr",                   "generowanie"},
    {"TfExpProgram",                "generowanie"},
    {"TSendingWindow",              "generowanie"},
    {"TConfirmWindow",              "generowanie"},
    {"TLiveWindow",                 "okna-na-zywo"},
    {"TPrintPreviewWindow",         "drukowanie"},
    {"QPrintDialog",                "drukowanie"},
    {"TSCATSImportWindow",          "import-scats"},
    {"TfKonfig",                    "konfiguracja"},
};
// clang-format on

const QString Prefix = QStringLiteral(":/velmora/guide/");

// "<!-- name: a | b -->" in a chapter's text: the chapter's windows and index words.
QStringList commentList(const QString &text, const QString &name)
{
    const QRegularExpression re(QStringLiteral("<!--\\s*%1:([^>]*)-->").arg(name));
    const QRegularExpressionMatch m = re.match(text);
    if (!m.hasMatch())
        return {};
    QStringList items;
    for (const QString &item : m.captured(1).split(QLatin1Char('|'))) {
        if (!item.trimmed().isEmpty())
            items << item.trimmed();
    }
    return items;
}

QString readChapter(const QString &id)
{
    initGuideResources();
    QFile file(Prefix + id + QStringLiteral(".md"));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

QList<TGuideChapter> loadChapters()
{
    QList<TGuideChapter> chapters;
    for (const char *id : ChapterIds) {
        TGuideChapter c;
        c.Id = QLatin1String(id);
        const QString text = readChapter(c.Id);
        static const QRegularExpression heading(QStringLiteral("^# (.+)$"),
                                                QRegularExpression::MultilineOption);
        c.Title = heading.match(text).captured(1).trimmed();
        c.Windows = commentList(text, QStringLiteral("okna"));
        c.Keywords = commentList(text, QStringLiteral("indeks"));
        chapters << c;
    }
    return chapters;
}

} // namespace

const QList<TGuideChapter> &GuideChapters()
{
    static const QList<TGuideChapter> chapters = loadChapters();
    return chapters;
}

const TGuideChapter *FindGuideChapter(const QString &id)
{
    for (const TGuideChapter &c : GuideChapters()) {
        if (c.Id == id)
            return &c;
    }
    return nullptr;
}

QString GuideChapterText(const QString &id)
{
    return FindGuideChapter(id) ? readChapter(id) : QString();
}

QUrl GuideChapterUrl(const QString &id)
{
    return QUrl(QStringLiteral("qrc:/velmora/guide/") + id + QStringLiteral(".md"));
}

QString GuideChapterIdOfUrl(const QUrl &url)
{
    if (url.scheme() != QLatin1String("qrc"))
        return {};
    const QString path = url.path();
    const QString prefix = QStringLiteral("/velmora/guide/");
    if (!path.startsWith(prefix) || !path.endsWith(QLatin1String(".md")))
        return {};
    const QString id = path.mid(prefix.size()).chopped(3);
    return FindGuideChapter(id) ? id : QString();
}

QList<TGuideIndexEntry> GuideIndex()
{
    QList<TGuideIndexEntry> entries;
    for (const TGuideChapter &c : GuideChapters()) {
        for (const QString &k : c.Keywords)
            entries.append({k, c.Id});
    }
    QCollator collator(QLocale(QLocale::Polish, QLocale::Poland));
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const TGuideIndexEntry &a, const TGuideIndexEntry &b) {
                         return collator.compare(a.Keyword, b.Keyword) < 0;
                     });
    return entries;
}

QList<TGuideSearchHit> SearchGuide(const QString &query)
{
    const QStringList words = query.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<TGuideSearchHit> hits;
    if (words.isEmpty())
        return hits;
    for (const TGuideChapter &c : GuideChapters()) {
        const QString text = readChapter(c.Id);
        TGuideSearchHit hit{c.Id, 0};
        bool all = true;
        for (const QString &w : words) {
            const int n = int(text.count(w, Qt::CaseInsensitive));
            all = all && n > 0;
            hit.Count += n;
        }
        if (all)
            hits << hit;
    }
    std::stable_sort(
        hits.begin(), hits.end(),
        [](const TGuideSearchHit &a, const TGuideSearchHit &b) { return a.Count > b.Count; });
    return hits;
}

QString GuideChapterForClasses(const QStringList &classNames)
{
    for (const QString &name : classNames) {
        for (const auto &row : WindowChapters) {
            if (name == QLatin1String(row.className))
                return QLatin1String(row.chapter);
        }
    }
    return QString::fromLatin1(GuideContentsChapter);
}

QStringList GuideMappedClasses()
{
    QStringList names;
    for (const auto &row : WindowChapters)
        names << QLatin1String(row.className);
    return names;
}

void FitGuidePictures(QTextDocument &document, qreal maxWidth)
{
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            QTextImageFormat format = fragment.charFormat().toImageFormat();
            if (!format.isValid())
                continue;
            // Loaded by the document's own loader: the bytes of the file, or an image.
            const QVariant data =
                document.resource(QTextDocument::ImageResource, QUrl(format.name()));
            const QImage image = data.typeId() == QMetaType::QByteArray
                                     ? QImage::fromData(data.toByteArray())
                                     : data.value<QImage>();
            if (image.isNull() || image.width() <= maxWidth)
                continue;
            format.setWidth(maxWidth);
            format.setHeight(maxWidth * image.height() / image.width());
            QTextCursor cursor(&document);
            cursor.setPosition(fragment.position());
            cursor.setPosition(fragment.position() + fragment.length(), QTextCursor::KeepAnchor);
            cursor.setCharFormat(format);
        }
    }
}
