/*
 * Draws the sample grids, one column per sample and one row per group or detector, beneath two
 * frozen axis rows and beside a frozen name column, and runs the scroll-area widget that shows
 * them. TPaskiGridLayout turns cell indices into pixels and back: column 0 is the names, rows 0
 * and 1 are the axis, and body rows start at 2, with row minus 2 used as the model index.
 * PaintPaskiGrid works out the visible range and paints the body, the axis, the names and the
 * markers, each under its own clip. The body is run-length merged along each row and collected
 * into per-colour batches, and repeated texts come from a cache of pre-drawn images. The widget
 * rebuilds the layout from its scroll bars on every paint, tracks the hovered cell, and turns
 * mouse releases into marker clicks on column boundaries.
 */
#include "link/PaskiGridWidget.h"

#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLine>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>
#include <climits>
#include <vector>

// Body columns move with ScrollX and the name column stays put. Example: NameWidth 100, CellWidth
// 10, ScrollX 5 gives column 3 a left edge of 100 + 20 - 5 = 115.
int TPaskiGridLayout::ColumnLeft(int column) const
{
    if (column <= 0)
        return 0;
    return NameWidth + (column - 1) * CellWidth - ScrollX;
}

// Rows 0 and 1 are the fixed axis rows (0 and AxisHeight); body rows scroll beneath FrozenHeight.
int TPaskiGridLayout::RowTop(int row) const
{
    if (row <= 1)
        return row * AxisHeight;
    return FrozenHeight + (row - 2) * CellHeight - ScrollY;
}

QRect TPaskiGridLayout::CellRect(int column, int row) const
{
    return QRect(ColumnLeft(column), RowTop(row), column == 0 ? NameWidth : CellWidth,
                 row <= 1 ? AxisHeight : CellHeight);
}

// Inverse of ColumnLeft/RowTop. Continuing the example, x = 115 gives 1 + (115 - 100 + 5) / 10 =
// 3. Points past the last column or row give nullopt.
std::optional<QPoint> TPaskiGridLayout::CellAt(QPoint pos) const
{
    if (pos.x() < 0 || pos.y() < 0)
        return std::nullopt;
    int column = 0;
    if (pos.x() >= NameWidth)
        column = 1 + (pos.x() - NameWidth + ScrollX) / CellWidth;
    int row = pos.y() / AxisHeight;
    if (pos.y() >= FrozenHeight)
        row = 2 + (pos.y() - FrozenHeight + ScrollY) / CellHeight;
    if (column >= ColumnCount || row >= RowCount)
        return std::nullopt;
    return QPoint(column, row);
}

// Never below 1, so the name column is never part of the body range.
int TPaskiGridLayout::FirstVisibleColumn() const
{
    return 1 + std::max(0, ScrollX) / CellWidth;
}

// A viewport no wider than the name column returns 0, which is below FirstVisibleColumn, so
// callers get an empty range (c1 < c0). Example: ScrollX 5, width 200, NameWidth 100 gives right =
// 104 and column 11, capped at ColumnCount - 1.
int TPaskiGridLayout::LastVisibleColumn() const
{
    const int right = ScrollX + Viewport.width() - NameWidth - 1;
    if (right < 0)
        return 0;
    return std::min(ColumnCount - 1, 1 + right / CellWidth);
}

int TPaskiGridLayout::FirstVisibleRow() const
{
    return 2 + std::max(0, ScrollY) / CellHeight;
}

// Returns 1 when no body row fits, which is below FirstVisibleRow's 2, so callers can test r1 >=
// r0 for an empty body.
int TPaskiGridLayout::LastVisibleRow() const
{
    const int bottom = ScrollY + Viewport.height() - FrozenHeight - 1;
    if (bottom < 0)
        return 1;
    return std::min(RowCount - 1, 2 + bottom / CellHeight);
}

namespace {

// Rectangles and lines collected per colour while walking the cells, drawn in a few calls.
struct TBatch
{
    std::vector<QRect> green, amber, red, blue, pink, black;
    std::vector<QLine> blackLines, greyLines;
};

// The application's font at the grids' two sizes, kept: a new QFont looks its engine up again.
const QFont &AppFont(int pointSize)
{
    // Kept across calls. Both sizes are rebuilt when the application font differs from the copy
    // kept, or when the small copy is not at 8 points. Any size of 8 or less gets the 8-point
    // font; anything larger gets 9 points.
    static QFont application, small, large;
    const QFont current = QGuiApplication::font();
    if (current != application || small.pointSize() != 8) {
        application = current;
        small = current;
        small.setPointSize(8);
        large = current;
        large.setPointSize(9);
    }
    return pointSize <= 8 ? small : large;
}

// The grids write the same few texts (names, times, phases, period letters) on every repaint;
// each is drawn once into an image and then copied, which costs a fraction of laying it out.
class TTextCache
{
public:
    // The returned image is a reference into the hash, so callers draw it before the next call on
    // the same cache, which may clear or grow it.
    const QImage &Text(const QPainter &p, const QFont &font, const QString &text,
                       const QColor &colour)
    {
        const qreal ratio = p.device() ? p.device()->devicePixelRatioF() : 1.0;
        if (font != fFont || ratio != fRatio) {
            // Another font or screen: the images drawn so far no longer fit.
            fFont = font;
            fRatio = ratio;
            fImages.clear();
        }
        // The colour is part of the key, so the same text in black and in red (hovered axis times)
        // is kept as two images.
        const QString key = QString::number(colour.rgba(), 16) + QLatin1Char('|') + text;
        auto it = fImages.constFind(key);
        if (it != fImages.constEnd())
            return *it;
        // Once the cache passes the limit it is emptied completely rather than trimmed, and it
        // refills as texts are asked for again.
        if (fImages.size() > 8192) // names of many controllers in one session
            fImages.clear();
        const QFontMetrics fm(font);
        // At least one pixel wide, so an empty text still gives a valid image. The image is scaled
        // by the device pixel ratio so it stays sharp on high-density screens.
        const QSize size(std::max(1, fm.horizontalAdvance(text)), fm.height());
        QImage image((QSizeF(size) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        QPainter ip(&image);
        ip.setFont(font);
        ip.setPen(colour);
        ip.drawText(QPoint(0, fm.ascent()), text);
        ip.end();
        return *fImages.insert(key, image);
    }

private:
    QFont fFont;
    qreal fRatio = 0;
    QHash<QString, QImage> fImages;
};

// The two fonts of the grids have a cache each.
TTextCache &Texts(int pointSize)
{
    // One cache per font, matching AppFont's split at 8 points. A single cache would be cleared
    // every time the other font was asked for.
    static TTextCache small, large;
    return pointSize <= 8 ? small : large;
}

// Draws a text right-aligned in a rectangle and centred vertically, clipped to it.
void DrawRightAligned(QPainter &p, const QFont &font, const QRect &r, const QString &text,
                      const QColor &colour = Qt::black)
{
    const QImage &image = Texts(font.pointSize()).Text(p, font, text, colour);
    const QSizeF size = image.deviceIndependentSize();
    // Example: a 60-pixel rectangle with an 80-pixel text gives at.x = left - 20, which goes to
    // the clipped path below.
    const QPointF at(r.left() + r.width() - size.width(),
                     r.top() + (r.height() - size.height()) / 2.0);
    // The common case of a text that fits skips the save/clip/restore.
    if (at.x() >= r.left()) {
        p.drawImage(at, image);
        return;
    }
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.drawImage(at, image);
    p.restore();
}

// The sample's TB value (the axis time), or nullopt where the column has no sample or the sample
// has no status block.
std::optional<qint32> TBOf(const TPaskiModel &model, int column)
{
    const TControllerState *s = model.SampleAt(column);
    if (!s || !s->GetState())
        return std::nullopt;
    return s->GetState()->TB;
}

// The phase shown (plus one), or -1 for a sample without a status block.
int PhaseOf(const TPaskiModel &model, int column)
{
    const TControllerState *s = model.SampleAt(column);
    if (!s || !s->GetState())
        return -1;
    return s->GetState()->Phase + 1;
}

// The state byte of a cell, or -1 where the sample has none.
int ValueAt(const TPaskiModel &model, TPaskiGridKind kind, int column, int row)
{
    // Body rows start at 2, hence row - 2 as the model's index.
    const std::optional<quint8> v = kind == TPaskiGridKind::Groups
                                        ? model.GroupAt(column, row - 2)
                                        : model.DetectorAt(column, row - 2);
    return v ? int(*v) : -1;
}

// Adds one run of adjacent cells sharing a state. The fills cover the whole run as one rectangle,
// while diagonals and strokes are repeated per cell, since `cells` cells of cellWidth make up the
// run.
void AddGroupRun(TBatch &b, quint8 state, QRect run, int cellWidth, int cells)
{
    // The colour area leaves the cell's lowest fifth to the flag band.
    const int foot = qRound(run.height() / 5.0);
    // Example: a run 19 pixels high gives foot = round(3.8) = 4 and a colour area 15 high.
    const QRect area(run.left(), run.top(), run.width(), run.height() - foot);
    const TGroupCellLook look = GroupCellLook(state);
    switch (look.Fill) {
    case TGroupCellLook::Green:
        b.green.push_back(area);
        break;
    case TGroupCellLook::Amber:
        b.amber.push_back(area);
        break;
    case TGroupCellLook::Red:
        b.red.push_back(area);
        break;
    case TGroupCellLook::RedAmber: {
        // Red above, amber below. With a 15-pixel area that is 7 red rows and 8 amber rows.
        const int half = area.height() / 2;
        b.red.push_back(QRect(area.left(), area.top(), area.width(), half));
        b.amber.push_back(
            QRect(area.left(), area.top() + half, area.width(), area.height() - half));
        break;
    }
    case TGroupCellLook::None:
        break;
    }
    if (look.FootBand)
        b.blue.push_back(QRect(run.left(), area.bottom() + 1, run.width(), foot));
    for (int i = 0; i < cells; ++i) {
        const int x = run.left() + i * cellWidth;
        // The pixel at x + cellWidth - 1 is the cell edge that PaintBody draws afterwards.
        const int right = x + cellWidth - 2; // the last pixel before the cell's edge
        if (look.Fill == TGroupCellLook::Amber)
            b.blackLines.push_back(QLine(x, area.bottom(), right, area.top()));
        if (look.Fill == TGroupCellLook::RedAmber) {
            const int half = area.top() + area.height() / 2;
            b.greyLines.push_back(QLine(x, area.bottom(), right, half));
        }
        // A 2-pixel bar near the cell's middle. With cellWidth 10 it covers x + 3 and x + 4.
        if (look.Stroke)
            b.black.push_back(QRect(x + (cellWidth - 1) / 2 - 1, area.top(), 2, area.height()));
    }
}

void AddDetectorRun(TBatch &b, quint8 state, QRect run)
{
    // The top seventh of a detector cell is left blank. A 14-pixel run keeps 2 blank rows and
    // fills 12.
    const int top = qRound(run.height() / 7.0);
    const QRect area(run.left(), run.top() + top, run.width(), run.height() - top);
    switch (DetectorCellLook(state)) {
    case TDetectorCellLook::Pink:
        b.pink.push_back(area);
        break;
    case TDetectorCellLook::Blue:
        b.blue.push_back(area);
        break;
    case TDetectorCellLook::BlueLowerHalf: {
        const int half = area.height() / 2;
        b.blue.push_back(QRect(area.left(), area.top() + half, area.width(), area.height() - half));
        break;
    }
    case TDetectorCellLook::None:
        break;
    }
}

// One drawRects call for the whole batch instead of one call per cell.
void FillAll(QPainter &p, const std::vector<QRect> &rects, const QColor &colour)
{
    if (rects.empty())
        return;
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawRects(rects.data(), int(rects.size()));
}

// One-pixel lines; the many straight ones are filled as rectangles, which the raster engine
// does far faster than it strokes lines.
void DrawAll(QPainter &p, const std::vector<QLine> &lines, const QBrush &brush)
{
    if (lines.empty())
        return;
    std::vector<QRect> straight;
    std::vector<QLine> slanted;
    straight.reserve(lines.size());
    for (const QLine &line : lines) {
        // QRect(p1, p2) includes both end points, so a horizontal or vertical line becomes a
        // rectangle exactly one pixel thick.
        if (line.x1() == line.x2() || line.y1() == line.y2())
            straight.push_back(QRect(line.p1(), line.p2()).normalized());
        else
            slanted.push_back(line);
    }
    if (!straight.empty()) {
        p.setPen(Qt::NoPen);
        p.setBrush(brush);
        p.drawRects(straight.data(), int(straight.size()));
    }
    if (!slanted.empty()) {
        // Width 0 is a cosmetic one-pixel pen.
        p.setPen(QPen(brush.color(), 0));
        p.drawLines(slanted.data(), int(slanted.size()));
    }
}

// Expects a non-empty range (c0 <= c1, r0 <= r1), which PaintPaskiGrid checks first. Within each
// row it merges equal neighbouring values into runs, then paints in fixed layers: fills, strokes,
// cell edges, period letters, and time lines last so they sit on top.
void PaintBody(QPainter &p, const TPaskiModel &model, TPaskiGridKind kind,
               const TPaskiGridLayout &l, const TPaskiGridView &view, int c0, int c1, int r0,
               int r1)
{
    const int w = l.CellWidth;
    const int bodyRight = l.ColumnLeft(c1) + w;
    const int bodyBottom = l.RowTop(r1) + l.CellHeight;
    TBatch b;
    struct TLetter
    {
        QPoint at;
        char letter;
    };
    std::vector<TLetter> letters;
    const QFont &letterFont = AppFont(8);
    // The width of 'W' is taken as the widest letter when deciding whether the next letter would
    // overlap.
    const int letterWidth =
        view.ShowPeriods ? QFontMetrics(letterFont).horizontalAdvance(QLatin1Char('W')) : 0;
    for (int row = r0; row <= r1; ++row) {
        const int y = l.RowTop(row);
        int start = c0;
        int value = ValueAt(model, kind, c0, row);
        // c1 + 1 acts as a sentinel with value -1 that flushes the last run. Example: values 3, 3,
        // 5 in columns c0 to c0 + 2 give a 2-cell run of 3 when c reaches c0 + 2, then a 1-cell
        // run of 5 at the sentinel.
        for (int c = c0 + 1; c <= c1 + 1; ++c) {
            const int next = c <= c1 ? ValueAt(model, kind, c, row) : -1;
            if (c <= c1 && next == value)
                continue;
            if (value >= 0) {
                // One pixel short of the row so the row's bottom grid line stays visible. Runs of
                // -1 (no sample) are left white.
                const QRect run(l.ColumnLeft(start), y, (c - start) * w, l.CellHeight - 1);
                if (kind == TPaskiGridKind::Groups)
                    AddGroupRun(b, quint8(value), run, w, c - start);
                else
                    AddDetectorRun(b, quint8(value), run);
            }
            start = c;
            value = next;
        }
        if (view.ShowPeriods && kind == TPaskiGridKind::Groups) {
            // A letter where a period begins, unless it would overprint the letter before it
            // (cells can be narrower than a letter).
            int previous = -1;
            // The first x at which a letter may start without overlapping the one before. INT_MIN
            // lets the first letter always through.
            int free = INT_MIN;
            for (int c = c0; c <= c1; ++c) {
                const std::optional<quint8> period = model.PeriodAt(c, row - 2);
                const int value = period ? int(*period) : -1;
                const int x = l.ColumnLeft(c) + 1;
                // The first visible column always gets a letter when it has a period, so a period
                // that began off-screen is still named.
                if (value >= 0 && (value != previous || c == c0) && x >= free) {
                    // Period 0 is shown as 'A', 1 as 'B', and so on.
                    letters.push_back({QPoint(x, y), char(65 + value)});
                    free = x + letterWidth;
                }
                previous = value;
            }
        }
    }
    FillAll(p, b.green, PaskiColours::Green);
    FillAll(p, b.amber, PaskiColours::Amber);
    FillAll(p, b.red, PaskiColours::Red);
    FillAll(p, b.blue, PaskiColours::Blue);
    FillAll(p, b.pink, PaskiColours::Pink);
    FillAll(p, b.black, Qt::black);
    DrawAll(p, b.blackLines, Qt::black);
    DrawAll(p, b.greyLines, PaskiColours::TimeLine);

    // Cell edges: one line per visible column and per visible row.
    std::vector<QLine> edges;
    // Column edges run from FrozenHeight down; the body clip keeps them from reaching into the
    // axis.
    edges.reserve(size_t(c1 - c0 + 1));
    for (int c = c0; c <= c1; ++c) {
        const int x = l.ColumnLeft(c) + w - 1;
        edges.push_back(QLine(x, l.FrozenHeight, x, bodyBottom - 1));
    }
    DrawAll(p, edges, PaskiColours::CellEdge);
    edges.clear();
    for (int row = r0; row <= r1; ++row) {
        const int y = l.RowTop(row) + l.CellHeight - 1;
        edges.push_back(QLine(l.NameWidth, y, bodyRight - 1, y));
    }
    DrawAll(p, edges, PaskiColours::GridLine);

    for (const TLetter &t : letters)
        p.drawImage(t.at, Texts(8).Text(p, letterFont, QString(QLatin1Char(t.letter)), Qt::black));

    if (view.ShowTimeLines) {
        std::vector<QLine> solid, dotted;
        for (int c = c0; c <= c1; ++c) {
            const std::optional<qint32> t = TBOf(model, c);
            if (!t || *t % 5 != 0)
                continue;
            // Time lines sit on the column's left edge, the same place as the axis ticks. Times
            // divisible by 10 get solid lines and the other multiples of 5 get dotted ones.
            const int x = l.ColumnLeft(c);
            (*t % 10 == 0 ? solid : dotted).push_back(QLine(x, l.FrozenHeight, x, bodyBottom - 1));
        }
        DrawAll(p, solid, PaskiColours::TimeLine);
        if (!dotted.empty()) {
            // Every other pixel: one column drawn once and copied (a pattern brush is slow).
            const int height = bodyBottom - l.FrozenHeight;
            // A 1-pixel-wide column as tall as the body with every second pixel set. It is drawn
            // once and copied for each dotted line.
            QImage dots(1, std::max(1, height), QImage::Format_ARGB32_Premultiplied);
            dots.fill(Qt::transparent);
            for (int y = 0; y < height; y += 2)
                dots.setPixel(0, y, PaskiColours::TimeLine.rgba());
            for (const QLine &line : dotted)
                p.drawImage(QPoint(line.x1(), l.FrozenHeight), dots);
        }
    }
}

// Paints the two frozen rows above the visible columns: times with their ticks in row 0, phase
// numbers in row 1. The caller clips this to the axis area right of the names.
void PaintAxis(QPainter &p, const TPaskiModel &model, const TPaskiGridLayout &l,
               const TPaskiGridView &view, int c0, int c1)
{
    const int w = l.CellWidth;
    const int h = l.AxisHeight;
    // -1 when nothing is hovered, which never matches a column since columns start at 1.
    const int hoverColumn = view.Hover ? view.Hover->x() : -1;
    p.fillRect(QRect(l.NameWidth, 0, l.Viewport.width() - l.NameWidth, l.FrozenHeight),
               PaskiColours::Fixed);
    if (hoverColumn >= c0 && hoverColumn <= c1)
        p.fillRect(l.CellRect(hoverColumn, 1), PaskiColours::FixedHover);
    const int right = l.ColumnLeft(c1) + w - 1;
    p.fillRect(QRect(QPoint(l.NameWidth, h - 1), QPoint(right, h - 1)), PaskiColours::GridLine);
    p.fillRect(QRect(QPoint(l.NameWidth, 2 * h - 1), QPoint(right, 2 * h - 1)),
               PaskiColours::GridLine);

    const QFont &font = AppFont(8);
    std::vector<QLine> ticks;
    struct TLabel
    {
        int x;
        QString text;
        bool hovered;
    };
    std::vector<TLabel> labels;
    for (int c = c0; c <= c1; ++c) {
        const std::optional<qint32> t = TBOf(model, c);
        if (!t)
            continue;
        const int x = l.ColumnLeft(c);
        const bool hovered = hoverColumn == c;
        // Every tenth time gets a full-height tick and a label. Other multiples of 5 get a half
        // tick, and any other time is labelled only while its column is hovered (in red).
        if (*t % 10 == 0) {
            ticks.push_back(QLine(x, 0, x, h - 2));
            labels.push_back({x, QString::number(*t), hovered});
        } else {
            if (*t % 5 == 0)
                ticks.push_back(QLine(x, h / 2, x, h - 2));
            if (hovered)
                labels.push_back({x, QString::number(*t), true});
        }
    }
    DrawAll(p, ticks, PaskiColours::Tick);
    // A time ends at its tick.
    for (const TLabel &label : labels) {
        const QImage &image =
            Texts(8).Text(p, font, label.text, label.hovered ? QColor(Qt::red) : QColor(Qt::black));
        const QSizeF size = image.deviceIndependentSize();
        // The label's right end sits one pixel left of its tick, centred vertically in row 0.
        p.drawImage(QPointF(label.x - size.width() - 1, (h - size.height()) / 2.0), image);
    }

    // Phase numbers: once per run of equal phases, at the run's right end.
    int start = c0;
    // Same run-merging as PaintBody, with c1 + 1 as the flushing sentinel. Each phase number is
    // drawn once, right-aligned over its whole run.
    int phase = PhaseOf(model, c0);
    for (int c = c0 + 1; c <= c1 + 1; ++c) {
        const int next = c <= c1 ? PhaseOf(model, c) : -1;
        if (c <= c1 && next == phase)
            continue;
        if (phase >= 0) {
            // Shorter by one pixel in both directions so the number stays off the column edge and
            // the row line.
            const QRect run(l.ColumnLeft(start), h, (c - start) * w - 1, h - 1);
            DrawRightAligned(p, font, run, QString::number(phase));
        }
        start = c;
        phase = next;
    }
}

// Paints the frozen name column over the full viewport height, including the corner above the
// names. Names are right-aligned with a 5-pixel margin.
void PaintNames(QPainter &p, const TPaskiModel &model, TPaskiGridKind kind,
                const TPaskiGridLayout &l, const TPaskiGridView &view, int r0, int r1)
{
    const int nw = l.NameWidth;
    p.fillRect(QRect(0, 0, nw, l.Viewport.height()), PaskiColours::Fixed);
    if (view.Hover && view.Hover->y() >= r0 && view.Hover->y() <= r1)
        p.fillRect(l.CellRect(0, view.Hover->y()), PaskiColours::FixedHover);
    std::vector<QLine> lines;
    lines.push_back(QLine(0, l.AxisHeight - 1, nw - 1, l.AxisHeight - 1));
    lines.push_back(QLine(0, l.FrozenHeight - 1, nw - 1, l.FrozenHeight - 1));
    // With no visible body rows the vertical edge shrinks to end at the frozen rows.
    const int bottom = r1 >= r0 ? l.RowTop(r1) + l.CellHeight - 1 : l.FrozenHeight - 1;
    lines.push_back(QLine(nw - 1, l.FrozenHeight, nw - 1, bottom));
    for (int row = r0; row <= r1; ++row) {
        const int y = l.RowTop(row) + l.CellHeight - 1;
        lines.push_back(QLine(0, y, nw - 1, y));
    }
    DrawAll(p, lines, PaskiColours::GridLine);

    p.save();
    // The clip keeps names of partly scrolled-out rows from drawing over the axis corner.
    p.setClipRect(QRect(0, l.FrozenHeight, nw, l.Viewport.height() - l.FrozenHeight));
    const QFont &font = AppFont(9);
    const TNamesInfo &names = model.Names();
    for (int row = r0; row <= r1; ++row) {
        // Index into the model's groups or detectors, following the row - 2 rule of the layout.
        const int i = row - 2;
        const QString name =
            kind == TPaskiGridKind::Groups ? names.Groups.at(i).Name : names.Detectors.at(i).Name;
        const QRect cell = l.CellRect(0, row);
        DrawRightAligned(p, font, cell.adjusted(0, 0, -5, -1), name);
    }
    p.restore();
}

// Draws the start and end markers as one-pixel vertical lines through the axis and body, down to
// `bottom`.
void PaintMarkers(QPainter &p, const TPaskiModel &model, const TPaskiGridLayout &l, int bottom)
{
    const auto draw = [&](std::optional<int> column, const QColor &colour) {
        // Column 0 and anything past the last column have no boundary to mark.
        if (!column || *column < 1 || *column >= l.ColumnCount)
            return;
        // The line sits on the pixel just left of the column, which is the previous column's edge.
        // Lines that would fall on the names or beyond the viewport are skipped.
        const int x = l.ColumnLeft(*column) - 1;
        if (x < l.NameWidth || x >= l.Viewport.width())
            return;
        p.fillRect(QRect(x, 0, 1, bottom + 1), colour);
    };
    draw(model.StartMarker(), PaskiColours::StartMarker);
    draw(model.EndMarker(), PaskiColours::EndMarker);
}

} // namespace

// The whole viewport is filled white first; the widget relies on this because its viewport is
// marked opaque.
void PaintPaskiGrid(QPainter &painter, const TPaskiModel &model, TPaskiGridKind kind,
                    const TPaskiGridLayout &l, const TPaskiGridView &view)
{
    const QRect all(QPoint(0, 0), l.Viewport);
    painter.fillRect(all, Qt::white);
    // A model that is not ready, or an empty viewport, leaves just the white background.
    if (!model.Ready() || l.Viewport.isEmpty())
        return;
    const int c0 = l.FirstVisibleColumn();
    const int c1 = l.LastVisibleColumn();
    const int r0 = l.FirstVisibleRow();
    const int r1 = l.LastVisibleRow();
    const QRect body(l.NameWidth, l.FrozenHeight, l.Viewport.width() - l.NameWidth,
                     l.Viewport.height() - l.FrozenHeight);
    painter.save();
    painter.setClipRect(body);
    // Empty ranges (see LastVisibleColumn and LastVisibleRow) skip the body, which stays white.
    if (c1 >= c0 && r1 >= r0)
        PaintBody(painter, model, kind, l, view, c0, c1, r0, r1);
    painter.restore();

    painter.save();
    painter.setClipRect(QRect(l.NameWidth, 0, body.width(), l.FrozenHeight));
    // With no visible columns the axis area still gets its background fill.
    if (c1 >= c0)
        PaintAxis(painter, model, l, view, c0, c1);
    else
        painter.fillRect(QRect(l.NameWidth, 0, body.width(), l.FrozenHeight), PaskiColours::Fixed);
    painter.restore();

    // Names are painted after the body and axis and set their own clip.
    PaintNames(painter, model, kind, l, view, r0, r1);

    // Markers are painted last, so they lie over the body and axis; the clip keeps them out of the
    // name column.
    painter.save();
    painter.setClipRect(QRect(l.NameWidth, 0, body.width(), l.Viewport.height()));
    const int bottom = r1 >= r0 ? l.RowTop(r1) + l.CellHeight - 1 : l.FrozenHeight - 1;
    PaintMarkers(painter, model, l, bottom);
    painter.restore();
}

// Only keeps a reference to the model, so the model has to outlive the widget.
TPaskiGridWidget::TPaskiGridWidget(const TPaskiModel &model, TPaskiGridKind kind, QWidget *parent)
    : QAbstractScrollArea(parent), fModel(model), fKind(kind)
{
    // Both bars always shown, so the viewport size does not change as the content grows.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    viewport()->setMouseTracking(true);
    // No background fill by Qt is needed, since PaintPaskiGrid paints every viewport pixel.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setAutoFillBackground(false);
}

void TPaskiGridWidget::SetCellSize(int width, int height)
{
    fCellWidth = width;
    fCellHeight = height;
    // The hovered cell is dropped because the same mouse position now lies over another cell.
    fView.Hover.reset();
    UpdateRanges();
    viewport()->update();
}

void TPaskiGridWidget::SetView(bool showPeriods, bool showTimeLines)
{
    fView.ShowPeriods = showPeriods;
    fView.ShowTimeLines = showTimeLines;
    viewport()->update();
}

// Rebuilt from the current scroll values and viewport size each time it is asked for, rather than
// stored.
TPaskiGridLayout TPaskiGridWidget::Layout() const
{
    TPaskiGridLayout l;
    l.CellWidth = fCellWidth;
    l.CellHeight = fCellHeight;
    // A model that is not ready gives only the name column and the two axis rows, so there are no
    // body cells.
    l.ColumnCount = fModel.Ready() ? fModel.ColumnCount() : 1;
    l.RowCount = !fModel.Ready()                   ? 2
                 : fKind == TPaskiGridKind::Groups ? fModel.GroupRowCount()
                                                   : fModel.DetectorRowCount();
    l.ScrollX = horizontalScrollBar()->value();
    l.ScrollY = verticalScrollBar()->value();
    l.Viewport = viewport()->size();
    return l;
}

// Needed after any change of cell size, viewport size or model size, since the scroll ranges and
// steps come from them.
void TPaskiGridWidget::UpdateRanges()
{
    TPaskiGridLayout l = Layout();
    const QSize v = l.Viewport;
    // Whole cells per step, so the frozen column never hides half a cell for long.
    horizontalScrollBar()->setSingleStep(fCellWidth);
    horizontalScrollBar()->setPageStep(std::max(1, v.width() - l.NameWidth));
    horizontalScrollBar()->setRange(0, std::max(0, l.ContentWidth() - v.width()));
    verticalScrollBar()->setSingleStep(fCellHeight);
    verticalScrollBar()->setPageStep(std::max(1, v.height() - l.FrozenHeight));
    verticalScrollBar()->setRange(0, std::max(0, l.ContentHeight() - v.height()));
    // A hover left outside a grid that has shrunk is dropped so it is not painted.
    if (fView.Hover && (fView.Hover->x() >= l.ColumnCount || fView.Hover->y() >= l.RowCount))
        fView.Hover.reset();
    viewport()->update();
}

// The rightmost end of the horizontal range, which brings the last columns into view.
void TPaskiGridWidget::ScrollToNewest()
{
    horizontalScrollBar()->setValue(horizontalScrollBar()->maximum());
}

void TPaskiGridWidget::paintEvent(QPaintEvent *)
{
    QPainter p(viewport());
    PaintPaskiGrid(p, fModel, fKind, Layout(), fView);
}

void TPaskiGridWidget::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    UpdateRanges();
}

// Only body cells (column at least 1, row at least 2) count as hovered. The viewport is repainted
// only when the hovered cell changes.
void TPaskiGridWidget::mouseMoveEvent(QMouseEvent *event)
{
    const std::optional<QPoint> cell = Layout().CellAt(event->position().toPoint());
    std::optional<QPoint> hover;
    if (cell && cell->x() >= 1 && cell->y() >= 2)
        hover = cell;
    if (hover != fView.Hover) {
        fView.Hover = hover;
        viewport()->update();
    }
    QAbstractScrollArea::mouseMoveEvent(event);
}

void TPaskiGridWidget::leaveEvent(QEvent *event)
{
    if (fView.Hover) {
        fView.Hover.reset();
        viewport()->update();
    }
    QAbstractScrollArea::leaveEvent(event);
}

void TPaskiGridWidget::mouseReleaseEvent(QMouseEvent *event)
{
    TPaskiModel::TMarkerButton button;
    switch (event->button()) {
    case Qt::LeftButton:
        button = TPaskiModel::LeftButton;
        break;
    case Qt::RightButton:
        button = TPaskiModel::RightButton;
        break;
    case Qt::MiddleButton:
        button = TPaskiModel::MiddleButton;
        break;
    // Any other button is ignored and nothing is emitted.
    default:
        return;
    }
    // Half a cell to the right, so the nearest column boundary counts.
    const QPoint at = event->position().toPoint() + QPoint(fCellWidth / 2, 0);
    // Example: NameWidth 100, cell width 10, ScrollX 0. A click at x = 117 becomes 122 and column
    // 3, whose boundary is at 120; a click at 113 becomes 118 and column 2, boundary 110. Clicks
    // over the names give column 0.
    const TPaskiGridLayout l = Layout();
    int column = 0;
    if (at.x() >= l.NameWidth)
        column = 1 + (at.x() - l.NameWidth + l.ScrollX) / fCellWidth;
    // Past the last sample there is no boundary to mark.
    if (column >= l.ColumnCount && button != TPaskiModel::MiddleButton)
        return;
    // The middle button is still emitted for columns past the last sample; the other buttons stop
    // above.
    Q_EMIT markerClicked(button, column);
}

// Painting reads the scroll values straight from the bars, so a full repaint is enough and the
// deltas go unused.
void TPaskiGridWidget::scrollContentsBy(int, int)
{
    viewport()->update();
}
