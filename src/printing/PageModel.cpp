#include "printing/PageModel.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>

QSizeF PaperSize(TOrientation orientation)
{
    return orientation == TOrientation::Portrait ? QSizeF(210, 297) : QSizeF(297, 210);
}

QString TPage::PlainText() const
{
    QString text;
    for (const TPageItem &item : Items) {
        if (item.Kind == TPageItem::Text) {
            text += item.Content;
            text += QLatin1Char('\n');
        }
    }
    return text;
}

QPageLayout PageLayoutOf(const TPage &page)
{
    return QPageLayout(QPageSize(QPageSize::A4),
                       page.Orientation == TOrientation::Portrait ? QPageLayout::Portrait
                                                                  : QPageLayout::Landscape,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

void PaintPage(QPainter &painter, const TPage &page, double dotsPerMm)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.scale(dotsPerMm / PageUnitsPerMm, dotsPerMm / PageUnitsPerMm);
    const auto units = [](const QRectF &r) {
        return QRectF(r.x() * PageUnitsPerMm, r.y() * PageUnitsPerMm, r.width() * PageUnitsPerMm,
                      r.height() * PageUnitsPerMm);
    };
    const auto pen = [](const QColor &color, double width) {
        QPen p(color);
        p.setWidthF(width * PageUnitsPerMm);
        p.setCosmetic(width <= 0);
        p.setCapStyle(Qt::SquareCap);
        p.setJoinStyle(Qt::MiterJoin);
        return p;
    };
    TFontSpec currentFont;
    bool fontSet = false;
    for (const TPageItem &item : page.Items) {
        switch (item.Kind) {
        case TPageItem::Text:
            if (!fontSet || !(currentFont == item.Font)) {
                painter.setFont(PrintFont(item.Font));
                currentFont = item.Font;
                fontSet = true;
            }
            painter.setPen(item.Color);
            painter.drawText(QPointF(item.Area.x() * PageUnitsPerMm,
                                     (item.Area.y() + Ascent(item.Font)) * PageUnitsPerMm),
                             item.Content);
            break;
        case TPageItem::Rect:
            painter.setPen(item.Pen.isValid() ? pen(item.Pen, item.PenWidth) : QPen(Qt::NoPen));
            painter.setBrush(item.Brush.isValid() ? QBrush(item.Brush) : QBrush(Qt::NoBrush));
            painter.drawRect(units(item.Area));
            break;
        case TPageItem::Line:
            painter.setPen(pen(item.Pen.isValid() ? item.Pen : QColor(Qt::black), item.PenWidth));
            painter.drawLine(units(item.Area).topLeft(), units(item.Area).bottomRight());
            break;
        case TPageItem::Image:
            if (item.Picture && !item.Picture->isNull())
                painter.drawImage(units(item.Area), *item.Picture);
            break;
        }
    }
    painter.restore();
}

bool PaintDocument(QPagedPaintDevice &device, const TPrintDocument &document, int first, int last,
                   int copies)
{
    if (document.Pages.isEmpty())
        return true;
    if (last < 0 || last >= document.Pages.size())
        last = int(document.Pages.size()) - 1;
    first = qBound(0, first, last);
    device.setPageLayout(PageLayoutOf(document.Pages.at(first)));
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    bool started = false;
    for (int copy = 0; copy < qMax(1, copies); ++copy) {
        for (int i = first; i <= last; ++i) {
            const TPage &page = document.Pages.at(i);
            if (started) {
                device.setPageLayout(PageLayoutOf(page));
                if (!device.newPage())
                    return false;
            }
            started = true;
            const double dotsPerMm = device.logicalDpiX() / 25.4;
            PaintPage(painter, page, dotsPerMm);
        }
    }
    return painter.end();
}
