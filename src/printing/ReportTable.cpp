#include "printing/ReportTable.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double Epsilon = 0.001;

double textWidth(const TRaveCellView &v)
{
    const TPadding &p = v.Cell->Style->Padding;
    return qMax(0.1, v.Width - p.Left - p.Right);
}

double paddingHeight(const TRaveCell &c)
{
    return c.Style->Padding.Top + c.Style->Padding.Bottom;
}

// Draws a cell's box and the lines first..first+count-1 of its text in the area.
void printCell(TCanvas &canvas, const TRaveCellView &view, const QStringList &lines, int first,
               int count, const QRectF &area, bool lastPart)
{
    const TRaveCell &cell = *view.Cell;
    const TCellStyle &style = *cell.Style;
    canvas.AddRect(area, Qt::black, style.Background);
    const TFontSpec font = style.Font();
    const double spacing = LineSpacing(font);
    const TPadding &pad = style.Padding;
    count = qMax(0, qMin(count, int(lines.size()) - first));
    const double textHeight = count * spacing;
    double y = area.top() + pad.Top;
    // A split row's parts start at the top; centring applies to a whole cell.
    const bool whole = first == 0 && lastPart;
    if (whole && style.VerticalAlignment == TVerticalAlignment::Center)
        y = area.top() + (area.height() - textHeight) / 2;
    else if (whole && style.VerticalAlignment == TVerticalAlignment::Bottom)
        y = area.bottom() - pad.Bottom - textHeight;
    const double left = area.left() + pad.Left;
    const double right = area.right() - pad.Right;
    for (int i = 0; i < count; ++i) {
        if (y + spacing > area.bottom() + Epsilon)
            break; // only the lines that fit the row
        const QString &line = lines.at(first + i);
        const double w = TextWidth(font, line);
        double x = left;
        if (style.HorizontalAlignment == THorizontalAlignment::Right)
            x = right - w;
        else if (style.HorizontalAlignment == THorizontalAlignment::Center)
            x = left + (right - left - w) / 2;
        canvas.AddText(x, y, line, font, style.Color);
        y += spacing;
    }
}

} // namespace

TPadding CreatePadding(double right, double left, double top, double bottom)
{
    return TPadding{right, left, top, bottom};
}

const TCellStyle &DefaultCellStyle()
{
    static const TCellStyle style;
    return style;
}

TRaveCell &TRaveRow::AddCell(const TCellStyle *style)
{
    auto cell = std::make_unique<TRaveCell>();
    cell->Row = this;
    const size_t index = Cells.size();
    cell->Column = Table && index < Table->Columns.size() ? Table->Columns[index].get() : nullptr;
    cell->Style = style ? style : &DefaultCellStyle();
    Cells.push_back(std::move(cell));
    return *Cells.back();
}

TRaveColumn &TRaveTable::AddColumn()
{
    auto column = std::make_unique<TRaveColumn>();
    column->Table = this;
    column->Index = int(Columns.size());
    Columns.push_back(std::move(column));
    return *Columns.back();
}

void TRaveTable::AddColumns(int n)
{
    for (int i = 0; i < n; ++i)
        AddColumn();
}

TRaveRow &TRaveTable::AddRow()
{
    auto row = std::make_unique<TRaveRow>();
    row->Table = this;
    row->Background = Qt::white;
    Rows.push_back(std::move(row));
    return *Rows.back();
}

QColor HSLtoRGB(double hue, double saturation, double lightness)
{
    const auto channel = [](double v) { return qBound(0, int(std::lround(v * 255.0)), 255); };
    if (saturation <= 0)
        return QColor(channel(lightness), channel(lightness), channel(lightness));
    const double q = lightness < 0.5 ? lightness * (1 + saturation)
                                     : lightness + saturation - lightness * saturation;
    const double p = 2 * lightness - q;
    const auto hueToRgb = [p, q](double t) {
        if (t < 0)
            t += 1;
        if (t > 1)
            t -= 1;
        if (t < 1.0 / 6)
            return p + (q - p) * 6 * t;
        if (t < 1.0 / 2)
            return q;
        if (t < 2.0 / 3)
            return p + (q - p) * (2.0 / 3 - t) * 6;
        return p;
    };
    return QColor(channel(hueToRgb(hue + 1.0 / 3)), channel(hueToRgb(hue)),
                  channel(hueToRgb(hue - 1.0 / 3)));
}

TRaveTableView::TRaveTableView(TRaveTable &table, double width) : Table(table), Width(width)
{
    // Column widths: fixed ones keep theirs, the auto-sized share what is left.
    double fixed = 0;
    int autoCount = 0;
    for (const auto &c : table.Columns) {
        if (c->AutoSized)
            ++autoCount;
        else
            fixed += c->Width;
    }
    const double share = autoCount > 0 ? qMax(0.0, width - fixed) / autoCount : 0;
    for (const auto &c : table.Columns)
        ColumnWidths.push_back(c->AutoSized ? share : c->Width);

    // First pass: every row by itself.
    std::vector<std::pair<size_t, size_t>> spanning; // (row, cell view) in the order met
    for (const auto &row : table.Rows) {
        TRaveRowView rv;
        rv.Row = row.get();
        for (const auto &cell : row->Cells) {
            TRaveCellView v;
            v.Cell = cell.get();
            rv.Cells.push_back(v);
        }
        Rows.push_back(std::move(rv));
        placeCells(Rows.back());
        TRaveRowView &r = Rows.back();
        double height = std::numeric_limits<double>::min();
        for (size_t i = 0; i < r.Cells.size(); ++i) {
            TRaveCellView &v = r.Cells[i];
            const TRaveCell &c = *v.Cell;
            if (c.AutoSizeHeight)
                v.Height = Lines(v).size() * LineSpacing(c.Style->Font()) + paddingHeight(c);
            else
                v.Height = c.Height;
            if (c.RowSpan <= 1)
                height = qMax(height, v.Height);
            else
                spanning.emplace_back(Rows.size() - 1, i);
        }
        r.Height = height;
        for (TRaveCellView &v : r.Cells) {
            if (v.Cell->RowSpan <= 1)
                v.Height = height;
        }
    }

    // Second pass: cells spanning rows.
    for (const auto &[rowIndex, viewIndex] : spanning) {
        const TRaveCellView span = Rows[rowIndex].Cells[viewIndex];
        const size_t last = qMin(Rows.size() - 1, rowIndex + size_t(span.Cell->RowSpan) - 1);
        for (size_t r = rowIndex + 1; r <= last; ++r) {
            TRaveCellView marker;
            marker.Cell = span.Cell;
            marker.IsSpanMarker = true;
            auto &cells = Rows[r].Cells;
            cells.insert(cells.begin() + qMin(viewIndex, cells.size()), marker);
            placeCells(Rows[r]);
        }
        double sum = 0;
        for (size_t r = rowIndex; r <= last; ++r)
            sum += Rows[r].Height;
        const double need = span.Cell->AutoSizeHeight
                                ? Lines(span).size() * LineSpacing(span.Cell->Style->Font()) +
                                      paddingHeight(*span.Cell)
                                : span.Height;
        if (need > sum + Epsilon) {
            std::vector<size_t> growing;
            for (size_t r = rowIndex; r <= last; ++r) {
                const auto &cells = Rows[r].Cells;
                const bool sizesItself = std::any_of(cells.begin(), cells.end(), [](auto &v) {
                    return !v.IsSpanMarker && v.Cell->RowSpan <= 1 && v.Cell->AutoSizeHeight &&
                           !v.Cell->Text.isEmpty();
                });
                if (!sizesItself)
                    growing.push_back(r);
            }
            if (!growing.empty()) {
                const double extra = (need - sum) / double(growing.size());
                for (size_t r : growing) {
                    Rows[r].Height += extra;
                    for (TRaveCellView &v : Rows[r].Cells) {
                        if (!v.IsSpanMarker && v.Cell->RowSpan <= 1)
                            v.Height = Rows[r].Height;
                    }
                }
                sum = need;
            }
        }
        Rows[rowIndex].Cells[viewIndex].Height = sum;
    }

    double y = 0;
    for (TRaveRowView &r : Rows) {
        for (TRaveCellView &v : r.Cells)
            v.YOffset = y;
        y += r.Height;
    }
    Height = y;
}

void TRaveTableView::placeCells(TRaveRowView &row)
{
    // A cell's column is its place among the row's views (span markers take the columns of the
    // cell above): cells added after a spanned cell start right of it.
    size_t column = 0;
    double x = 0;
    for (TRaveCellView &v : row.Cells) {
        const int span = qMax(1, v.Cell->ColSpan);
        double w = 0;
        for (size_t k = column; k < column + size_t(span) && k < ColumnWidths.size(); ++k)
            w += ColumnWidths[k];
        v.XOffset = x;
        v.Width = w;
        x += w;
        column += size_t(span);
    }
}

QStringList TRaveTableView::Lines(const TRaveCellView &view) const
{
    if (view.IsSpanMarker || !view.Cell)
        return {};
    return WrapText(view.Cell->Style->Font(), view.Cell->Text, textWidth(view));
}

void TRaveTablePrinter::Print(TRaveTable &table, TCanvas &canvas)
{
    const int headerRows = qBound(0, table.RowsAsHeader, int(table.Rows.size()));
    if (int(table.Rows.size()) <= headerRows)
        return;
    const TRaveTableView view(table, canvas.SectionWidth);
    const double left = canvas.SectionLeft();
    double y = canvas.YPos;

    const auto printRow = [&](const TRaveRowView &row, double top) {
        if (row.Row->Background.isValid() && row.Row->Background != Qt::white)
            canvas.AddRect(QRectF(left, top, view.Width, row.Height), QColor(),
                           row.Row->Background);
        for (const TRaveCellView &v : row.Cells) {
            if (v.IsSpanMarker)
                continue;
            const QStringList lines = view.Lines(v);
            printCell(canvas, v, lines, 0, int(lines.size()),
                      QRectF(left + v.XOffset, top, v.Width, v.Height), true);
        }
    };
    double headerHeight = 0;
    for (int i = 0; i < headerRows; ++i)
        headerHeight += view.Rows[size_t(i)].Height;
    const auto printHeader = [&] {
        for (int i = 0; i < headerRows; ++i) {
            printRow(view.Rows[size_t(i)], y);
            y += view.Rows[size_t(i)].Height;
        }
    };
    const auto newPage = [&] {
        const TFontSpec font = canvas.Font;
        const double lineHeight = canvas.LineHeight;
        canvas.InitPage();
        canvas.NewPage();
        canvas.Font = font;
        canvas.LineHeight = lineHeight;
        y = canvas.SectionTop();
        printHeader();
    };

    // A header that would stand alone at the foot of a page goes to the next page with its row.
    const double firstBody = view.Rows[size_t(headerRows)].Height;
    if (y + headerHeight + firstBody > canvas.SectionBottom() + Epsilon &&
        y > canvas.SectionTop() + Epsilon) {
        canvas.InitPage();
        canvas.NewPage();
        y = canvas.SectionTop();
    }
    printHeader();
    const double pageRoom = canvas.SectionBottom() - canvas.SectionTop() - headerHeight;
    for (size_t r = size_t(headerRows); r < view.Rows.size(); ++r) {
        const TRaveRowView &row = view.Rows[r];
        if (row.Height <= pageRoom + Epsilon) {
            if (y + row.Height > canvas.SectionBottom() + Epsilon)
                newPage();
            printRow(row, y);
            y += row.Height;
            continue;
        }
        // Taller than a whole page: this row alone is printed in parts, each as many text lines
        // of every cell as the page still holds.
        std::vector<QStringList> lines;
        std::vector<int> done;
        for (const TRaveCellView &v : row.Cells) {
            lines.push_back(view.Lines(v));
            done.push_back(0);
        }
        bool remaining = true;
        while (remaining) {
            double room = canvas.SectionBottom() - y;
            bool anyFits = false;
            for (size_t i = 0; i < row.Cells.size(); ++i) {
                const TRaveCell &c = *row.Cells[i].Cell;
                if (row.Cells[i].IsSpanMarker || done[i] >= lines[i].size())
                    continue;
                const double spacing = LineSpacing(c.Style->Font());
                if (room - paddingHeight(c) >= spacing)
                    anyFits = true;
            }
            if (!anyFits) {
                newPage();
                room = canvas.SectionBottom() - y;
            }
            // The part's height: what the cell with the most remaining text needs, at most the
            // room left.
            double partHeight = 0;
            std::vector<int> counts(row.Cells.size(), 0);
            for (size_t i = 0; i < row.Cells.size(); ++i) {
                const TRaveCellView &v = row.Cells[i];
                if (v.IsSpanMarker)
                    continue;
                const double spacing = LineSpacing(v.Cell->Style->Font());
                const int fit = qMax(0, int((room - paddingHeight(*v.Cell)) / spacing + Epsilon));
                counts[i] = qMin(fit, int(lines[i].size()) - done[i]);
                partHeight = qMax(partHeight, counts[i] * spacing + paddingHeight(*v.Cell));
            }
            partHeight = qMin(partHeight, room);
            remaining = false;
            for (size_t i = 0; i < row.Cells.size(); ++i) {
                const TRaveCellView &v = row.Cells[i];
                if (v.IsSpanMarker)
                    continue;
                const bool last = done[i] + counts[i] >= lines[i].size();
                printCell(canvas, v, lines[i], done[i], counts[i],
                          QRectF(left + v.XOffset, y, v.Width, partHeight), last && done[i] == 0);
                done[i] += counts[i];
                if (done[i] < lines[i].size())
                    remaining = true;
            }
            y += partHeight;
            if (remaining)
                newPage();
        }
    }
    canvas.YPos = y + canvas.LineHeight;
}
