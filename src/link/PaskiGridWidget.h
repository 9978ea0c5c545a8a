// One grid of the live state diagrams: the groups (upper) or the detectors (lower), one narrow
// column per stored sample. The renderer paints any part of a grid on a QPainter, so tests and
// benchmarks paint into an image; the widget is a scroll area around it with rows 0-1 (time
// axis, phase) and column 0 (names) frozen.
#pragma once

#include "link/PaskiModel.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class QPainter;

enum class TPaskiGridKind { Groups, Detectors };

// Where the cells of one grid are, for a viewport scrolled by (ScrollX, ScrollY) pixels.
struct TPaskiGridLayout
{
    static constexpr int NameWidth = 60;  // column 0
    static constexpr int AxisHeight = 16; // rows 0 and 1
    static constexpr int FrozenHeight = 2 * AxisHeight;

    int CellWidth = 8;
    int CellHeight = 20;
    int ColumnCount = 1;
    int RowCount = 2;
    int ScrollX = 0;
    int ScrollY = 0;
    QSize Viewport;

    int ContentWidth() const { return NameWidth + (ColumnCount - 1) * CellWidth; }
    int ContentHeight() const { return FrozenHeight + (RowCount - 2) * CellHeight; }
    // Viewport x of a column's left edge (column 0 at 0), y of a row's top.
    int ColumnLeft(int column) const;
    int RowTop(int row) const;
    QRect CellRect(int column, int row) const;
    // The cell (column, row) under a viewport point, or none outside the cells.
    std::optional<QPoint> CellAt(QPoint pos) const;
    // First and last scrolled column / row at least partly in view (last < first: none).
    int FirstVisibleColumn() const;
    int LastVisibleColumn() const;
    int FirstVisibleRow() const;
    int LastVisibleRow() const;
};

struct TPaskiGridView
{
    bool ShowPeriods = false;    // "Okresy"
    bool ShowTimeLines = false;  // "Znaczniki"
    std::optional<QPoint> Hover; // hovered state cell (column, row) of this grid
};

namespace PaskiColours {
inline const QColor Fixed(240, 240, 240);
inline const QColor FixedHover(255, 203, 192);
inline const QColor GridLine(170, 170, 170);
inline const QColor CellEdge(187, 187, 187);
inline const QColor Tick(51, 51, 51);
inline const QColor Green(138, 227, 92);
inline const QColor Amber(255, 239, 108);
inline const QColor Red(255, 71, 50);
inline const QColor TimeLine(85, 85, 85);
inline const QColor Blue(0, 0, 255);
inline const QColor Pink(233, 137, 199);
inline const QColor StartMarker(0, 0, 255);
inline const QColor EndMarker(128, 0, 83);
} // namespace PaskiColours

// Paints the whole viewport of one grid. Only visible cells are visited; runs of equal
// neighbouring cells are filled as one rectangle.
void PaintPaskiGrid(QPainter &painter, const TPaskiModel &model, TPaskiGridKind kind,
                    const TPaskiGridLayout &layout, const TPaskiGridView &view);

class TPaskiGridWidget : public QAbstractScrollArea
{
    Q_OBJECT
public:
    TPaskiGridWidget(const TPaskiModel &model, TPaskiGridKind kind, QWidget *parent);

    TPaskiGridKind Kind() const { return fKind; }
    void SetCellSize(int width, int height);
    void SetView(bool showPeriods, bool showTimeLines);
    const TPaskiGridView &View() const { return fView; }
    // The model's rows or columns changed: scroll ranges follow.
    void UpdateRanges();
    void ScrollToNewest();
    TPaskiGridLayout Layout() const;

Q_SIGNALS:
    // A mouse button released over the grid at this column (nearest boundary).
    void markerClicked(TPaskiModel::TMarkerButton button, int column);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    const TPaskiModel &fModel;
    TPaskiGridKind fKind;
    int fCellWidth = 8;
    int fCellHeight = 20;
    TPaskiGridView fView;
};
