#include "transitions/StripesView.h"

#include "transitions/SafetyMarks.h"

#include <QPainter>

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
