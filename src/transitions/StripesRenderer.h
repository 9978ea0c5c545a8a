// Draws a timing diagram of stripes (one row per signal group, one cell per second) on any
// QPainter: a header with the second ticks, the names column, the grid and the cells. It knows
// nothing of groups or programs: it reads the diagram through TStripesBase / TStripeBase.
// Drawing is pixel-exact with antialiasing off: a cell covers exactly SecondWidth x
// SignalHeight pixels, lines end one pixel before their end point.
#pragma once

#include "transitions/StripeSignal.h"
#include "transitions/StripesDiagram.h"

#include <QColor>
#include <QFont>
#include <QString>

#include <functional>

class QPainter;
class QPaintDevice;

// One stripe as the renderer sees it.
class TStripeBase
{
public:
    virtual ~TStripeBase() = default;
    virtual QString GetName() const = 0;
    virtual TSignal SignalAt(int second) const = 0;
    QString Name() const { return GetName(); }

    bool IsSelected = false;
    int AvailableTime = 0;
};

// The set of stripes and the seconds to draw (StartIdx..EndIdx, both included).
class TStripesBase
{
public:
    virtual ~TStripesBase() = default;
    virtual int GetStripesCount() const = 0;
    // 0-based; the returned object may be reused: it is valid until the next call.
    virtual const TStripeBase &GetStripe(int index) = 0;
    int StripesCount() const { return GetStripesCount(); }

    int StartIdx() const { return fStartIdx; }
    int EndIdx() const { return fEndIdx; }
    void SetStartIdx(int second) { fStartIdx = second; }
    void SetEndIdx(int second) { fEndIdx = second; }

protected:
    int fStartIdx = 0;
    int fEndIdx = 0;
};

// Blends two colours channel by channel: c1 * (alpha + 1) / 256 + c2 * (256 - alpha) / 256,
// each product truncated, the sum kept in a byte. Alpha 255 gives c1.
QColor AlphaBlend(const QColor &c1, const QColor &c2, int alpha);

class TStripesRenderer
{
public:
    using TAfterPaintEvent = std::function<void(TStripesRenderer &sender, QPainter &canvas)>;
    using TAfterStripePaintEvent = std::function<void(TStripesRenderer &sender, int index,
                                                      const TStripeBase &stripe, QPainter &canvas)>;

    TStripesRenderer();

    // Where to draw; set by the owner before each render. Nothing is drawn without one.
    QPainter *Canvas() const { return fCanvas; }
    void SetCanvas(QPainter *canvas) { fCanvas = canvas; }

    // Measures the names column (when asked to) and places the origin, without drawing:
    // device gives the font resolution (nullptr: the screen's). Render does this first.
    void Layout(TStripesBase &stripes, const QPaintDevice *device);
    // The whole diagram: layout, header, grid, stripes, then OnAfterPaint.
    void Render(TStripesBase &stripes);
    void RenderHeader(int startIdx, int endIdx);
    void RenderStripe(const TStripeBase &stripe, int y, int endIdx, int startIdx);
    // count cells of one signal from (x, y); returns x + count * SecondWidth.
    int DrawSignalPx(int x, int y, bool inside, quint8 code, int count);
    void CalculateNamesColumnWidth(TStripesBase &stripes);

    int XOfsset() const { return fXOfsset; }
    void SetXOfsset(int v) { fXOfsset = v; }
    int YOffset() const { return fYOffset; }
    void SetYOffset(int v) { fYOffset = v; }
    int XZeroOffset() const { return fXZeroOffset; }
    void SetXZeroOffset(int v) { fXZeroOffset = v; }
    int YZeroOffset() const { return fYZeroOffset; }
    void SetYZeroOffset(int v) { fYZeroOffset = v; }
    const QFont &HeaderFont() const { return fHeaderFont; }
    void SetHeaderFont(const QFont &font);
    int SecondWidth() const { return fSecondWidth; }
    // Values of 2 and less are ignored: a cell needs room for its border and its marks.
    void SetSecondWidth(int v);
    int SignalHeight() const { return fSignalHeight; }
    void SetSignalHeight(int v) { fSignalHeight = v; }
    int Gap() const { return fGap; }
    void SetGap(int v) { fGap = v; }
    QColor RedColor() const { return fRedColor; }
    void SetRedColor(const QColor &c) { fRedColor = c; }
    QColor YellowColor() const { return fYellowColor; }
    void SetYellowColor(const QColor &c) { fYellowColor = c; }
    QColor GreenColor() const { return fGreenColor; }
    void SetGreenColor(const QColor &c) { fGreenColor = c; }
    QColor Background() const { return fBackground; }
    void SetBackground(const QColor &c) { fBackground = c; }
    bool RecalculateNamesColumn() const { return fRecalculateNamesColumn; }
    void SetRecalculateNamesColumn(bool v) { fRecalculateNamesColumn = v; }
    int NamesColumnWidth() const { return fNamesColumnWidth; }
    bool DrawAvailableTime() const { return fDrawAvailableTime; }
    void SetDrawAvailableTime(bool v) { fDrawAvailableTime = v; }
    bool ShowGrid() const { return fShowGrid; }
    void SetShowGrid(bool v) { fShowGrid = v; }
    // The seconds written along the time axis, at every tenth tick (every fifth when there is
    // room, every twentieth or fiftieth when the seconds are narrow). Off by default.
    bool ShowSeconds() const { return fShowSeconds; }
    void SetShowSeconds(bool v) { fShowSeconds = v; }
    // The step between written seconds at the current second width.
    int SecondsLabelStep() const;
    // Height of the header text: the stripes start 4 pixels below it.
    int HeaderTextHeight() const { return fHeaderTextHeight; }

    // The pixel geometry the mouse rules need.
    TStripesGeometry Geometry() const;

    TAfterPaintEvent OnAfterPaint;
    TAfterStripePaintEvent OnAfterStripePaint;

    // Pixel-exact primitives shared with the overlays of the stripes control.
    // A rectangle of w x h pixels with a one-pixel border in pen and the inside in brush.
    static void FrameCell(QPainter &p, int x, int y, int w, int h, const QColor &pen,
                          const QColor &brush);
    // A one-pixel line from (x1, y1) up to, not including, (x2, y2).
    static void Line(QPainter &p, int x1, int y1, int x2, int y2, const QColor &color);

private:
    void measure(TStripesBase &stripes, const QPaintDevice *device);
    void placeOrigin(int startIdx);

    QPainter *fCanvas = nullptr;
    int fXOfsset = 0;
    int fYOffset = 0;
    QFont fHeaderFont;
    int fSecondWidth = 10;
    int fYZeroOffset = 0;
    int fXZeroOffset = 0;
    QColor fRedColor{255, 0, 0};
    QColor fYellowColor{255, 255, 0};
    QColor fGreenColor{0, 255, 0};
    QColor fBackground{255, 255, 255};
    int fSignalHeight = 20;
    int fGap = 5;
    bool fRecalculateNamesColumn = true;
    int fNamesColumnWidth = 0;
    bool fDrawAvailableTime = true;
    bool fShowGrid = true;
    bool fShowSeconds = false;
    int fHeaderTextHeight = 0;
    // A cell of a code without a colour of its own keeps the brush of the cell before it.
    QColor fBrush{255, 255, 255};
};
