// How a TStripesDiagram looks: the renderer's drawing plus the diagram's own overlays (the
// available-time bars, the lines at second 0 and at the interphase time, the marked seconds),
// and the size of the whole picture. The stripes control paints through it; tests paint it on a
// QImage.
#pragma once

#include "transitions/StripesAdapter.h"
#include "transitions/StripesDiagram.h"
#include "transitions/StripesRenderer.h"

#include <QSize>
#include <QStringList>

#include <utility>
#include <vector>

class QPainter;
class QPaintDevice;

class TStripesView
{
public:
    explicit TStripesView(const TStripesDiagram &diagram);
    TStripesView(const TStripesView &) = delete;
    TStripesView &operator=(const TStripesView &) = delete;

    TStripesRenderer &Renderer() { return fRenderer; }
    const TStripesRenderer &Renderer() const { return fRenderer; }

    // Lays the diagram out for device (nullptr: the screen) and returns the size of the
    // picture: up to one pixel past the last second, down to the last row's gap.
    QSize Size(const QPaintDevice *device = nullptr);
    // The second width and signal height (as width and height) at which the whole picture fits
    // into area with the gap it has: seconds 3 to 40 pixels wide, signals up to 40 pixels high
    // (larger only makes a short transition hard to read) and at least so high that the rows
    // are as far apart as the names are tall (many groups then need the scroll bar).
    QSize FitScale(const QSize &area, const QPaintDevice *device = nullptr);
    // Draws everything (nothing while the diagram is updating).
    void Paint(QPainter &painter);
    // Pixel geometry of the last layout, for the mouse rules.
    TStripesGeometry Geometry() const { return fRenderer.Geometry(); }

    // Pairs of stripes (ending, starting; 0-based) whose intergreen time the transition breaks:
    // each is drawn as a line in the safety mark's colour from the end of the one to the start
    // of the other, with a square on both rows. Stripes beyond the diagram are left out.
    void SetMarkedPairs(std::vector<std::pair<int, int>> pairs) { fMarkedPairs = std::move(pairs); }
    const std::vector<std::pair<int, int>> &MarkedPairs() const { return fMarkedPairs; }

    // Colours of the available-time bars: slack left, intergreen time violated.
    static QColor SlackColor() { return QColor(0, 100, 0); }
    static QColor ViolationColor() { return QColor(139, 0, 0); }

    // The legend of the pictures: each signal as the renderer draws it and the two bars, with
    // their names, in rows no wider than width. Paints when painter is set; returns the height.
    int PaintLegend(QPainter *painter, int width, const QFont &font) const;
    static QStringList LegendTexts();

private:
    void syncRange();
    void paintAvailableTime(int index, QPainter &painter);
    void paintLines(QPainter &painter);
    void paintMarkedPairs(QPainter &painter);

    const TStripesDiagram &fDiagram;
    TStripesAdapter fStripesAdapter;
    TStripesRenderer fRenderer;
    std::vector<std::pair<int, int>> fMarkedPairs;
};
