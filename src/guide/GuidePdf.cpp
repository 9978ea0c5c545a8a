#include "guide/GuidePdf.h"

#include "guide/Guide.h"
#include "model/Error.h"

#include <QFile>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlockFormat>
#include <QTextCursor>
#include <QTextDocument>

void WriteGuidePdf(const QString &path)
{
    QTextDocument document;
    // Pictures are named relative to the chapters' folder in the resources.
    document.setBaseUrl(QUrl(QStringLiteral("qrc:/velmora/guide/")));
    QFont font(QStringLiteral("Liberation Sans"));
    font.setPointSizeF(10);
    document.setDefaultFont(font);
    QTextCursor cursor(&document);
    bool first = true;
    for (const TGuideChapter &c : GuideChapters()) {
        if (!first) {
            QTextBlockFormat format;
            format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
            cursor.insertBlock(format);
        }
        first = false;
        cursor.insertMarkdown(GuideChapterText(c.Id));
    }
    // The width of the text on an A4 page with these margins, in the document's units.
    FitGuidePictures(document, 600);

    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw TError(
            QStringLiteral("Nie można zapisać pliku %1: %2").arg(path, file.errorString()));
    QPdfWriter writer(&file);
    writer.setTitle(QStringLiteral("Velmora - podręcznik użytkownika"));
    writer.setCreator(QStringLiteral("Velmora"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(18, 18, 18, 18), QPageLayout::Millimeter));
    writer.setResolution(300);
    document.print(&writer);
}
