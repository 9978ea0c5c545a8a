#include "transitions/StripesRenderer.h"

#include <QFontMetrics>
#include <QPainter>
#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

const QString HeaderText = QStringLiteral("Grupa");
// The names column is at least as wide as this word.
const QString NamesColumnMinimum = QStringLiteral("Groupa");
// Pixels between the end of a name and the first drawn second.
constexpr int NameGap = 5;

int roundHalfEven(double v)
{
    return int(std::nearbyint(v));
}

int blendChannel(int c1, int c2, int alpha)
{
    return (c1 * (alpha + 1) / 256 + c2 * (256 - alpha) / 256) & 0xFF;
}

} // namespace

QColor AlphaBlend(const QColor &c1, const QColor &c2, int alpha)
{
    return QColor(blendChannel(c1.red(), c2.red(), alpha),
                  blendChannel(c1.green(), c2.green(), alpha),
                  blendChannel(c1.blue(), c2.blue(), alpha));
}

TStripesRenderer::TStripesRenderer()
    : fHeaderFont(QStringList{QStringLiteral("Segoe UI"), QStringLiteral("DejaVu Sans")}, 9)
{
    fHeaderFont.setStyleHint(QFont::SansSerif);
}

void TStripesRenderer::SetHeaderFont(const QFont &font)
{
    fHeaderFont = font;
    fRecalculateNamesColumn = true;
}

void TStripesRenderer::SetSecondWidth(int v)
{
    if (v > 2)
        fSecondWidth = v;
}

TStripesGeometry TStripesRenderer::Geometry() const
{
    return {fXZeroOffset, fYZeroOffset, fSecondWidth, fSignalHeight, fGap};
}

void TStripesRenderer::FrameCell(QPainter &p, int x, int y, int w, int h, const QColor &pen,
                                 const QColor &brush)
{
    if (w <= 0 || h <= 0)
        return;
    if (w <= 2 || h <= 2) {
        p.fillRect(x, y, w, h, pen);
        return;
    }
    // Two fills instead of drawRect: drawRect covers one pixel more in each direction.
    p.fillRect(x, y, w, h, pen);
    p.fillRect(x + 1, y + 1, w - 2, h - 2, brush);
}

void TStripesRenderer::Line(QPainter &p, int x1, int y1, int x2, int y2, const QColor &color)
{
    if (y1 == y2) {
        const int length = std::abs(x2 - x1);
        if (length > 0)
            p.fillRect(x2 < x1 ? x2 + 1 : x1, y1, length, 1, color);
        return;
    }
    if (x1 == x2) {
        const int length = std::abs(y2 - y1);
        p.fillRect(x1, y2 < y1 ? y2 + 1 : y1, 1, length, color);
        return;
    }
    // Bresenham, the end point left out, so that the pixels do not depend on the paint
    // engine's idea of line caps.
    QVarLengthArray<QPoint, 64> points;
    const int dx = std::abs(x2 - x1), sx = x1 < x2 ? 1 : -1;
    const int dy = -std::abs(y2 - y1), sy = y1 < y2 ? 1 : -1;
    int err = dx + dy;
    int x = x1, y = y1;
    while (x != x2 || y != y2) {
        points.append(QPoint(x, y));
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y += sy;
        }
    }
    p.setPen(QPen(color, 1));
    p.drawPoints(points.constData(), int(points.size()));
}

void TStripesRenderer::measure(TStripesBase &stripes, const QPaintDevice *device)
{
    const QFontMetrics fm = device ? QFontMetrics(fHeaderFont, device) : QFontMetrics(fHeaderFont);
    fHeaderTextHeight = fm.height();
    if (!fRecalculateNamesColumn)
        return;
    // The widest name ends NameGap pixels before the first second, so the column is the
    // widest name plus that gap: the widest name starts at column 0.
    int width = fm.horizontalAdvance(NamesColumnMinimum) + NameGap;
    for (int i = 0; i < stripes.StripesCount(); ++i)
        width = std::max(width, fm.horizontalAdvance(stripes.GetStripe(i).Name()) + NameGap);
    fNamesColumnWidth = width;
    fRecalculateNamesColumn = false;
}

void TStripesRenderer::placeOrigin(int startIdx)
{
    fXZeroOffset = fNamesColumnWidth - startIdx * fSecondWidth;
    fYZeroOffset = fHeaderTextHeight + 4;
}

void TStripesRenderer::Layout(TStripesBase &stripes, const QPaintDevice *device)
{
    measure(stripes, device);
    placeOrigin(stripes.StartIdx());
}

void TStripesRenderer::CalculateNamesColumnWidth(TStripesBase &stripes)
{
    if (!fCanvas)
        return;
    fRecalculateNamesColumn = true;
    measure(stripes, fCanvas->device());
}

void TStripesRenderer::Render(TStripesBase &stripes)
{
    if (!fCanvas)
        return;
    QPainter &p = *fCanvas;
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // Measured before the origin is placed, so that the first frame already has its names.
    Layout(stripes, p.device());
    RenderHeader(stripes.StartIdx(), stripes.EndIdx());
    const int count = stripes.StripesCount();
    if (fShowGrid) {
        const QColor grey(128, 128, 128);
        const int bottom = fYZeroOffset + count * (fGap + fSignalHeight);
        for (int s = stripes.StartIdx(); s <= stripes.EndIdx(); ++s)
            Line(p, s * fSecondWidth + fXZeroOffset, fYZeroOffset, s * fSecondWidth + fXZeroOffset,
                 bottom, grey);
    }
    for (int i = 0; i < count; ++i) {
        const TStripeBase &stripe = stripes.GetStripe(i);
        RenderStripe(stripe, fYOffset + i * (fGap + fSignalHeight), stripes.EndIdx(),
                     stripes.StartIdx());
        if (OnAfterStripePaint)
            OnAfterStripePaint(*this, i, stripe, p);
    }
    if (OnAfterPaint)
        OnAfterPaint(*this, p);
    p.restore();
}

void TStripesRenderer::RenderHeader(int startIdx, int endIdx)
{
    if (!fCanvas)
        return;
    QPainter &p = *fCanvas;
    p.setFont(fHeaderFont);
    p.setPen(Qt::black);
    const QFontMetrics fm(fHeaderFont, p.device());
    const int h = fm.height();
    fHeaderTextHeight = h;
    p.drawText(QRect(fXOfsset + 5, fYOffset, fm.horizontalAdvance(HeaderText) + 1, h),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, HeaderText);
    placeOrigin(startIdx);
    Line(p, 0, h + 2, endIdx * fSecondWidth + fXZeroOffset + 1, h + 2, Qt::black);
    for (int s = startIdx; s <= endIdx; ++s) {
        const int k = s % 10 == 0 ? 6 : s % 5 == 0 ? 2 : 0;
        const int x = s * fSecondWidth + fXZeroOffset;
        Line(p, x, fYOffset + h - k, x, fYOffset + h + 2, Qt::black);
    }
    if (!fShowSeconds)
        return;
    // Right of their ticks, in the header row beside "Grupa", never over the names column.
    const int step = SecondsLabelStep();
    const int first = startIdx + ((step - startIdx % step) % step);
    for (int s = first; s <= endIdx; s += step) {
        const int x = s * fSecondWidth + fXZeroOffset + 2;
        const QString text = QString::number(s);
        if (x + fm.horizontalAdvance(text) > endIdx * fSecondWidth + fXZeroOffset + 1 && s != first)
            break;
        p.drawText(QRect(x, fYOffset, fm.horizontalAdvance(text) + 1, h),
                   Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
}

int TStripesRenderer::SecondsLabelStep() const
{
    // Room for "-100" and a little air between neighbours.
    const int needed = QFontMetrics(fHeaderFont).horizontalAdvance(QStringLiteral("-100")) + 6;
    for (int step : {5, 10, 20, 50})
        if (step * fSecondWidth >= needed)
            return step;
    return 100;
}

void TStripesRenderer::RenderStripe(const TStripeBase &stripe, int y, int endIdx, int startIdx)
{
    if (!fCanvas)
        return;
    QPainter &p = *fCanvas;
    p.setFont(fHeaderFont);
    p.setPen(Qt::black);
    fBrush = fBackground;
    const QFontMetrics fm(fHeaderFont, p.device());
    const QString name = stripe.Name();
    const int textWidth = fm.horizontalAdvance(name);
    const int textHeight = fm.height();
    const int nameX = fXZeroOffset + startIdx * fSecondWidth - textWidth - NameGap;
    const int nameY = y + fYZeroOffset + roundHalfEven((fSignalHeight - textHeight) / 2.0);
    p.drawText(QRect(nameX, nameY, textWidth + 1, textHeight),
               Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip | Qt::TextSingleLine, name);
    for (int s = startIdx; s < endIdx; ++s) {
        const TSignal signal = stripe.SignalAt(s);
        DrawSignalPx(s * fSecondWidth + fXZeroOffset, y + fYZeroOffset, signal.State == ssInside,
                     signal.Color, 1);
    }
}

int TStripesRenderer::DrawSignalPx(int x, int y, bool inside, quint8 code, int count)
{
    const int end = x + count * fSecondWidth;
    if (code == SignalDark || !fCanvas)
        return end;
    QPainter &p = *fCanvas;
    const int alpha = inside ? 255 : 90;
    const bool flashing = (code & SignalFlashBit) != 0;
    const int colour = code & 7;
    switch (colour) {
    case SignalRed:
    case SignalRedAmber:
        fBrush = fRedColor;
        break;
    case SignalAmber:
        fBrush = fYellowColor;
        break;
    case SignalGreen:
        fBrush = fGreenColor;
        break;
    default:
        break;
    }
    fBrush = AlphaBlend(fBrush, fBackground, alpha);
    const QColor pen = AlphaBlend(Qt::black, fBackground, alpha);
    const int h = fSignalHeight;
    const int half = h / 2;
    FrameCell(p, x, y, end - x, h, pen, fBrush);

    int colouredTop = y;
    switch (colour) {
    case SignalRed:
        Line(p, x, y + half, end, y + half, pen);
        break;
    case SignalRedAmber:
        p.fillRect(x, y + half, end - x, h - half, AlphaBlend(fYellowColor, fBackground, alpha));
        for (int sx = x; sx < end; sx += fSecondWidth)
            Line(p, sx, y + h - 1, sx + fSecondWidth, y + half - 1, pen);
        colouredTop = y + half;
        break;
    case SignalAmber:
        for (int sx = x; sx < end; sx += fSecondWidth)
            Line(p, sx, y + h - 1, sx + fSecondWidth, y - 1, pen);
        break;
    default:
        break;
    }
    if (flashing) {
        // Two pixels wide, centred on the cell's middle column.
        for (int sx = x; sx < end; sx += fSecondWidth) {
            const int middle = sx + fSecondWidth / 2;
            if (y + h - 1 > colouredTop)
                p.fillRect(middle - 1, colouredTop, 2, y + h - 1 - colouredTop, pen);
        }
    }
    return end;
}
