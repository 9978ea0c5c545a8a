#include "transitions/StripesView.h"

#include "transitions/SafetyMarks.h"
#include <QFontMetrics>

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

TStripesView::TStripesView(const TStripesDiagram &diagram)
    : fDiagram(diagram), fStripesAdapter(diagram)
{
    fRenderer.OnAfterStripePaint = [this](TStripesRenderer &, int index, const TStripeBase &,
                                          QPainter &painter) {
        paintAvailableTime(index, painter);
    };
    fRenderer.OnAfterPaint = [this](TStripesRenderer &, QPainter &painter) {
        paintLines(painter);
        paintMarkedPairs(painter);
    };
}

void TStripesView::syncRange()
{
    fStripesAdapter.SetStartIdx(fDiagram.StartIdx());
    fStripesAdapter.SetEndIdx(fDiagram.EndIdx());
}

QSize TStripesView::Size(const QPaintDevice *device)
{
    syncRange();
    fRenderer.Layout(fStripesAdapter, device);
    const int width =
        fRenderer.SecondWidth() * fStripesAdapter.EndIdx() + fRenderer.XZeroOffset() + 1;
    const int height =
        (fRenderer.SignalHeight() + fRenderer.Gap()) * fDiagram.Count() + fRenderer.YZeroOffset();
    return QSize(width, height);
}

QSize TStripesView::FitScale(const QSize &area, const QPaintDevice *device)
{
    syncRange();
    fRenderer.Layout(fStripesAdapter, device);
    const int seconds = std::max(1, fStripesAdapter.EndIdx() - fStripesAdapter.StartIdx());
    const int count = std::max(1, fDiagram.Count());
    const int width = (area.width() - fRenderer.NamesColumnWidth() - 1) / seconds;
    const int height = (area.height() - fRenderer.YZeroOffset()) / count - fRenderer.Gap();
    // Rows no closer than the names' text, so that every name stays readable.
    const int lowest = std::max(5, fRenderer.HeaderTextHeight() - fRenderer.Gap());
    return {std::clamp(width, 3, 40), std::clamp(height, lowest, std::max(lowest, 40))};
}

void TStripesView::Paint(QPainter &painter)
{
    if (fDiagram.Updating())
        return;
    syncRange();
    fRenderer.SetCanvas(&painter);
    fRenderer.Render(fStripesAdapter);
    fRenderer.SetCanvas(nullptr);
}

void TStripesView::paintAvailableTime(int index, QPainter &painter)
{
    const TGroupStripe2 &stripe = fDiagram.Stripe(index);
    const int available = stripe.AvailableTime();
    if (available == 0)
        return;
    const int w = fRenderer.SecondWidth();
    const int h = fRenderer.SignalHeight();
    const int barHeight = int(std::nearbyint(h * 0.5));
    const int top = index * (fRenderer.Gap() + h) + fRenderer.YZeroOffset() +
                    int(std::nearbyint((h - barHeight) / 2.0));
    const int column = stripe.GetInterGreenTime() * w + fRenderer.XZeroOffset();
    const int length = std::abs(available) * w;
    // Slack points the way the stripe could still move (a start earlier, an end later); a
    // violation points the other way.
    const bool towardsLeft = (available > 0) == stripe.IsStarting();
    const int left = towardsLeft ? column - length : column;
    TStripesRenderer::FrameCell(painter, left, top, length, barHeight, Qt::black,
                                available > 0 ? SlackColor() : ViolationColor());
}

void TStripesView::paintLines(QPainter &painter)
{
    const TStripesGeometry g = fRenderer.Geometry();
    const int top = g.YZeroOffset;
    const int bottom = top + fDiagram.Count() * (g.Gap + g.SignalHeight);
    TStripesRenderer::Line(painter, g.ColumnOf(0), top, g.ColumnOf(0), bottom, Qt::black);
    const int limit = g.ColumnOf(fDiagram.InterphaseTime());
    TStripesRenderer::Line(painter, limit, top, limit, bottom, Qt::black);
    if (fDiagram.SelectedSeconds().empty() || bottom <= top)
        return;
    painter.save();
    painter.setPen(QPen(Qt::black, 1, Qt::DotLine));
    for (const int second : fDiagram.SelectedSeconds())
        painter.drawLine(g.ColumnOf(second), top, g.ColumnOf(second), bottom - 1);
    painter.restore();
}

namespace {

struct TLegendEntry
{
    const char *Text;
    quint8 Code; // a signal picture, or SignalDark for a bar
    bool Inside;
    QColor Bar;
};

QList<TLegendEntry> legendEntries()
{
    return {
        {"czerwone", SignalRed, true, {}},
        {"czerwone z żółtym", SignalRedAmber, true, {}},
        {"zielone", SignalGreen, true, {}},
        {"zielone migające", SignalFlashingGreen, true, {}},
        {"żółte", SignalAmber, true, {}},
        {"żółte migające", SignalFlashingAmber, true, {}},
        {"poza przejściem", SignalRed, false, {}},
        {"zapas czasu", SignalDark, true, TStripesView::SlackColor()},
        {"za krótki czas międzyzielony", SignalDark, true, TStripesView::ViolationColor()},
    };
}

} // namespace

QStringList TStripesView::LegendTexts()
{
    QStringList texts;
    for (const TLegendEntry &e : legendEntries())
        texts << QString::fromUtf8(e.Text);
    return texts;
}

int TStripesView::PaintLegend(QPainter *painter, int width, const QFont &font) const
{
    // Samples of a fixed size: the legend tells the colours, whatever the zoom.
    constexpr int SampleSeconds = 3;
    constexpr int SecondWidth = 8;
    constexpr int SampleHeight = 14;
    const QFontMetrics fm(font);
    const int rowHeight = std::max(SampleHeight, fm.height()) + 4;
    TStripesRenderer sample;
    sample.SetRedColor(fRenderer.RedColor());
    sample.SetYellowColor(fRenderer.YellowColor());
    sample.SetGreenColor(fRenderer.GreenColor());
    sample.SetBackground(fRenderer.Background());
    sample.SetSecondWidth(SecondWidth);
    sample.SetSignalHeight(SampleHeight);
    sample.SetCanvas(painter);
    if (painter) {
        painter->save();
        painter->setFont(font);
        painter->setPen(Qt::black);
    }
    int x = 0;
    int y = 0;
    for (const TLegendEntry &e : legendEntries()) {
        const QString text = QString::fromUtf8(e.Text);
        const int sampleWidth = SampleSeconds * SecondWidth;
        const int entryWidth = sampleWidth + 4 + fm.horizontalAdvance(text);
        if (x > 0 && x + entryWidth > width) {
            x = 0;
            y += rowHeight;
        }
        if (painter) {
            const int top = y + (rowHeight - SampleHeight) / 2;
            if (e.Code != SignalDark) {
                sample.DrawSignalPx(x, top, e.Inside, e.Code, SampleSeconds);
            } else {
                TStripesRenderer::FrameCell(*painter, x, top + SampleHeight / 4, sampleWidth,
                                            SampleHeight / 2, Qt::black, e.Bar);
            }
            painter->setPen(Qt::black);
            painter->drawText(
                QRect(x + sampleWidth + 4, y, fm.horizontalAdvance(text) + 1, rowHeight),
                Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
        }
        x += entryWidth + 16;
    }
    if (painter)
        painter->restore();
    return y + rowHeight;
}

void TStripesView::paintMarkedPairs(QPainter &painter)
{
    if (fMarkedPairs.empty())
        return;
    const TStripesGeometry g = fRenderer.Geometry();
    const int h = g.SignalHeight;
    const auto middle = [&](int index) { return g.YZeroOffset + index * (g.Gap + h) + h / 2; };
    const int square = std::max(3, std::min(h, g.SecondWidth) / 2 + 1);
    painter.save();
    painter.setPen(QPen(SafetyMarkColour, 2));
    for (const auto &[ending, starting] : fMarkedPairs) {
        if (ending < 0 || starting < 0 || ending >= fDiagram.Count() ||
            starting >= fDiagram.Count())
            continue;
        const QPoint end(g.ColumnOf(fDiagram.Stripe(ending).GetInterGreenTime()), middle(ending));
        const QPoint start(g.ColumnOf(fDiagram.Stripe(starting).GetInterGreenTime()),
                           middle(starting));
        painter.drawLine(end, start);
        for (const QPoint &p : {end, start})
            painter.fillRect(p.x() - square / 2, p.y() - square / 2, square, square,
                             SafetyMarkColour);
    }
    painter.restore();
}
