// A small table engine over the report canvas: a table model of columns (fixed or sharing the
// rest of the width), rows and cells with texts, styles and row or column spans, and a printer
// that lays the model out and prints it at the canvas's line, breaking pages between rows and
// repeating the header rows on every new page. A row too tall for a whole page is the one thing
// split, at line boundaries, so nothing ever runs into the footer.
#pragma once

#include "printing/Canvas.h"

#include <QColor>
#include <QString>

#include <memory>
#include <vector>

struct TPadding
{
    double Right = 0.1;
    double Left = 0.1;
    double Top = 0.1;
    double Bottom = 0.1;
};

TPadding CreatePadding(double right, double left, double top, double bottom);

enum class THorizontalAlignment { Left, Center, Right, Justified };
enum class TVerticalAlignment { Top, Center, Bottom };

// How a cell looks; shared by many cells and owned by whoever made it.
class TCellStyle
{
public:
    TCellStyle() = default;
    TCellStyle(const TCellStyle &other) = default;

    QColor Color = Qt::black;
    QColor Background = Qt::white;
    bool Bold = false;
    bool Italic = false;
    THorizontalAlignment HorizontalAlignment = THorizontalAlignment::Left;
    TPadding Padding;
    TVerticalAlignment VerticalAlignment = TVerticalAlignment::Center;
    QString FontFamily = QStringLiteral("Arial");
    double FontSize = 10;

    TFontSpec Font() const { return TFontSpec{FontFamily, FontSize, Bold, Italic}; }
};

// The style of cells given none.
const TCellStyle &DefaultCellStyle();

class TRaveTable;
class TRaveRow;

class TRaveColumn
{
public:
    TRaveTable *Table = nullptr;
    int Index = 0;
    double Width = -1; // mm
    bool AutoSized = true;
    void SetWidth(double width)
    {
        Width = width;
        AutoSized = false;
    }
};

class TRaveCell
{
public:
    TRaveRow *Row = nullptr;
    TRaveColumn *Column = nullptr;
    QString Text;
    int ColSpan = 1;
    int RowSpan = 1;
    bool AutoSizeHeight = true;
    double Height = 0; // used when AutoSizeHeight is false
    const TCellStyle *Style = nullptr;
};

class TRaveRow
{
public:
    TRaveTable *Table = nullptr;
    std::vector<std::unique_ptr<TRaveCell>> Cells;
    QColor Background = Qt::white;
    // A cell bound to the next column, with the style or DefaultCellStyle.
    TRaveCell &AddCell(const TCellStyle *style = nullptr);
};

class TRaveTable
{
public:
    std::vector<std::unique_ptr<TRaveRow>> Rows;
    std::vector<std::unique_ptr<TRaveColumn>> Columns;
    bool AutoSizeWidth = true;
    int RowsAsHeader = 0;
    QColor Background = Qt::white;

    TRaveColumn &AddColumn();
    void AddColumns(int n);
    TRaveRow &AddRow();
};

// Layout of one print.
struct TRaveCellView
{
    TRaveCell *Cell = nullptr;
    double Width = -1;
    double Height = -1;
    double XOffset = 0;
    double YOffset = 0;
    bool IsSpanMarker = false;
    const TRaveCellView *SpannedBy = nullptr; // for a marker
};

struct TRaveRowView
{
    TRaveRow *Row = nullptr;
    std::vector<TRaveCellView> Cells;
    double Height = -1;
};

class TRaveTableView
{
public:
    TRaveTableView(TRaveTable &table, double width);

    TRaveTable &Table;
    double Width = -1;
    double Height = -1;
    std::vector<double> ColumnWidths;
    std::vector<TRaveRowView> Rows;

    // Lines of a cell's text at its width.
    QStringList Lines(const TRaveCellView &view) const;

private:
    void placeCells(TRaveRowView &row);
};

class TRaveTablePrinter
{
public:
    // Lays the table out at the section's width and prints it from the canvas's line; the
    // canvas's line is afterwards one line below the last row. A table without body rows
    // prints nothing.
    void Print(TRaveTable &table, TCanvas &canvas);
};

// Hue, saturation and lightness 0..1 to a colour; saturation 0 is the grey of the lightness.
QColor HSLtoRGB(double hue, double saturation, double lightness);
