#include "printing/Canvas.h"

#include <cmath>

namespace {
constexpr double Epsilon = 0.001;
constexpr double CellMargin = 0.5; // text inside a tab cell keeps this far from its edges
} // namespace

QColor ShadeColor(int percent)
{
    const int v = qBound(0, qRound(255.0 - 255.0 * percent / 100.0), 255);
    return QColor(v, v, v);
}

TCanvas::TCanvas(TPrintOptions options) : fOptions(std::move(options))
{
    InitPage();
}

double TCanvas::MarginLeft() const
{
    return fOrientation == TOrientation::Portrait ? fOptions.Page.P_MarginLeft
                                                  : fOptions.Page.L_MarginLeft;
}

double TCanvas::MarginTop() const
{
    return fOrientation == TOrientation::Portrait ? fOptions.Page.P_MarginTop
                                                  : fOptions.Page.L_MarginTop;
}

void TCanvas::InitPage()
{
    const TPageSetup &p = fOptions.Page;
    const bool portrait = fOrientation == TOrientation::Portrait;
    const double left = portrait ? p.P_MarginLeft : p.L_MarginLeft;
    const double top = portrait ? p.P_MarginTop : p.L_MarginTop;
    const double right = portrait ? p.P_MarginRight : p.L_MarginRight;
    const double bottom = portrait ? p.P_MarginBottom : p.L_MarginBottom;
    const QSizeF paper = PaperSize(fOrientation);
    Font = TFontSpec{};
    PenColor = QColor(128, 128, 128);
    TextColor = Qt::black;
    ClearTabs();
    fSection = QRectF(QPointF(left, top),
                      QPointF(paper.width() - right, paper.height() - bottom - FooterHeight));
    SectionWidth = fSection.width();
    SectionHeigth = fSection.height();
    LineHeight = FontLineHeight();
}

void TCanvas::NewPage()
{
    TPage p;
    p.Orientation = fOrientation;
    p.Size = PaperSize(fOrientation);
    p.Section = fSection;
    fDocument.Pages.append(p);
    if (OnPageMade)
        OnPageMade(PageCount());
    YPos = SectionTop();
    if (OnNewPage) {
        const TFontSpec font = Font;
        const double lineHeight = LineHeight;
        const QColor pen = PenColor;
        const QColor text = TextColor;
        const QList<TTab> tabs = Tabs;
        const double tabStart = TabStart;
        fInPageHead = true;
        OnNewPage(*this);
        fInPageHead = false;
        Font = font;
        LineHeight = lineHeight;
        PenColor = pen;
        TextColor = text;
        Tabs = tabs;
        TabStart = tabStart;
    }
    YPos = SectionTop();
}

void TCanvas::NowaStrona()
{
    RepeatHeader = {};
    InitPage();
    NewPage();
}

void TCanvas::SetFont(const QString &family, double size, bool bold, bool italic)
{
    Font = TFontSpec{family, size, bold, italic};
}

double TCanvas::FontLineHeight() const
{
    return LineSpacing(Font) + 0.3;
}

int TCanvas::LinesLeft() const
{
    if (LineHeight <= 0)
        return 0;
    return int(std::floor((SectionBottom() - YPos) / LineHeight + Epsilon));
}

TPage &TCanvas::page()
{
    if (fDocument.Pages.isEmpty())
        NewPage();
    return fDocument.Pages.last();
}

void TCanvas::AddText(double x, double top, const QString &text, const TFontSpec &font,
                      const QColor &color, bool footer)
{
    if (text.isEmpty())
        return;
    TPageItem item;
    item.Kind = TPageItem::Text;
    item.Area = QRectF(x, top, TextWidth(font, text), LineSpacing(font));
    item.Content = text;
    item.Font = font;
    item.Color = color;
    item.Footer = footer || FooterMode;
    item.Bottom = top + LineSpacing(font);
    page().Items.append(std::move(item));
}

void TCanvas::AddRect(const QRectF &area, const QColor &pen, const QColor &brush, double penWidth,
                      bool footer)
{
    TPageItem item;
    item.Kind = TPageItem::Rect;
    item.Area = area;
    item.Pen = pen;
    item.Brush = brush;
    item.PenWidth = penWidth;
    item.Footer = footer || FooterMode;
    item.Bottom = area.bottom();
    page().Items.append(std::move(item));
}

void TCanvas::AddLine(QPointF from, QPointF to, const QColor &pen, double penWidth, bool footer)
{
    TPageItem item;
    item.Kind = TPageItem::Line;
    item.Area = QRectF(from, to);
    item.Pen = pen;
    item.PenWidth = penWidth;
    item.Footer = footer || FooterMode;
    item.Bottom = qMax(from.y(), to.y());
    page().Items.append(std::move(item));
}

void TCanvas::AddImage(const QRectF &area, const QImage &image)
{
    TPageItem item;
    item.Kind = TPageItem::Image;
    item.Area = area;
    item.Picture = std::make_shared<const QImage>(image);
    item.Bottom = area.bottom();
    page().Items.append(std::move(item));
}

bool TCanvas::EnsureRoom(double height)
{
    if (FooterMode)
        return true;
    if (YPos + height <= SectionBottom() + Epsilon)
        return true;
    if (YPos <= SectionTop() + Epsilon || fInPageHead)
        return false; // an empty page, or one still printing its head, cannot give more room
    const TFontSpec font = Font;
    const double lineHeight = LineHeight;
    const QList<TTab> tabs = Tabs;
    const double tabStart = TabStart;
    const QColor pen = PenColor;
    const QColor text = TextColor;
    const auto restore = [&] {
        Font = font;
        LineHeight = lineHeight;
        Tabs = tabs;
        TabStart = tabStart;
        PenColor = pen;
        TextColor = text;
    };
    InitPage();
    NewPage();
    restore();
    if (RepeatHeader && !fInRepeat) {
        fInRepeat = true;
        RepeatHeader();
        fInRepeat = false;
        restore();
    }
    return true;
}

void TCanvas::printText(const QString &text, double x, TAlign align)
{
    if (text.isEmpty())
        return;
    EnsureRoom(LineHeight);
    const double width = TextWidth(Font, text);
    double left = x;
    if (align == TAlign::Right)
        left = x - width;
    else if (align == TAlign::Center)
        left = x - width / 2;
    AddText(left, YPos + (LineHeight - LineSpacing(Font)) / 2, text, Font, TextColor);
}

void TCanvas::PrintLeft(const QString &text, double x)
{
    printText(text, x, TAlign::Left);
}

void TCanvas::PrintRight(const QString &text, double x)
{
    printText(text, x, TAlign::Right);
}

void TCanvas::PrintCenter(const QString &text, double x)
{
    printText(text, x, TAlign::Center);
}

void TCanvas::SetTabs(double start, const QList<TTab> &tabs)
{
    TabStart = start;
    Tabs = tabs;
}

double TCanvas::TabsWidth() const
{
    double w = 0;
    for (const TTab &t : Tabs)
        w += qMax(0.0, t.Width);
    return w;
}

void TCanvas::PrintTabs(const QStringList &texts)
{
    // The lines of every cell first: the row is as high as the cell that needs most.
    QList<QStringList> cells;
    int rows = 1;
    for (int i = 0; i < Tabs.size(); ++i) {
        const TTab &tab = Tabs.at(i);
        const QString raw = texts.value(i);
        TFontSpec font = Font;
        font.Bold = font.Bold || tab.Bold;
        const double room = qMax(0.0, qMax(0.0, tab.Width) - 2 * CellMargin);
        QStringList lines;
        if (tab.Wrap && TextWidth(font, raw) > room + Epsilon)
            lines = WrapText(font, raw, qMax(room, 1.0));
        else if (!raw.isEmpty())
            lines = QStringList{Fit(font, raw, room)};
        rows = qMax(rows, int(lines.size()));
        cells.append(lines);
    }
    EnsureRoom(LineHeight * rows);
    // A row never reaches past the page: a cell with more lines than the page holds keeps the
    // lines that fit, the last one marked as cut.
    int fit = qMax(1, int((SectionBottom() - YPos + Epsilon) / qMax(LineHeight, 0.01)));
    // A page's head (the title page) has the whole page to share among its rows: each row gets
    // at most two lines.
    if (fInPageHead)
        fit = qMin(fit, 2);
    if (rows > fit) {
        rows = fit;
        for (int i = 0; i < cells.size(); ++i) {
            QStringList &lines = cells[i];
            if (lines.size() <= fit)
                continue;
            TFontSpec font = Font;
            font.Bold = font.Bold || Tabs.at(i).Bold;
            const double room = qMax(0.0, qMax(0.0, Tabs.at(i).Width) - 2 * CellMargin);
            lines = lines.mid(0, fit);
            lines.last() = Fit(font, lines.last() + QStringLiteral("\u2026"), room);
        }
    }
    const double h = LineHeight * rows;
    double x = TabStart;
    const double top = YPos;
    for (int i = 0; i < Tabs.size(); ++i) {
        const TTab &tab = Tabs.at(i);
        const double w = qMax(0.0, tab.Width);
        const QRectF cell(x, top, w, h);
        QColor fill = tab.Background;
        if (tab.Shade > 0)
            fill = ShadeColor(tab.Shade);
        if (tab.Box == BoxAll) {
            AddRect(cell, PenColor, fill);
        } else {
            if (fill.isValid())
                AddRect(cell, QColor(), fill);
            if (tab.Box & BoxLeft)
                AddLine(cell.topLeft(), cell.bottomLeft(), PenColor);
            if (tab.Box & BoxRight)
                AddLine(cell.topRight(), cell.bottomRight(), PenColor);
            if (tab.Box & BoxTop)
                AddLine(cell.topLeft(), cell.topRight(), PenColor);
            if (tab.Box & BoxBottom)
                AddLine(cell.bottomLeft(), cell.bottomRight(), PenColor);
        }
        TFontSpec font = Font;
        font.Bold = font.Bold || tab.Bold;
        const QStringList &lines = cells.at(i);
        for (int k = 0; k < lines.size(); ++k) {
            const QString &text = lines.at(k);
            const double tw = TextWidth(font, text);
            double left = x + CellMargin;
            if (tab.Align == TAlign::Right)
                left = x + w - CellMargin - tw;
            else if (tab.Align == TAlign::Center)
                left = x + (w - tw) / 2;
            AddText(left, top + k * LineHeight + (LineHeight - LineSpacing(font)) / 2, text, font,
                    TextColor);
        }
        x += w;
    }
    fLastRowTop = top;
    fLastRowHeight = h;
    YPos = top + h;
}

QString TCanvas::Fit(const TFontSpec &font, const QString &text, double width)
{
    const QString fitted = FitText(font, text, width);
    if (fitted.size() < text.size())
        fDocument.Clipped.append(QStringLiteral("strona %1: %2").arg(PageCount()).arg(text));
    return fitted;
}

void TCanvas::CloseBox()
{
    const double y = fLastRowTop + fLastRowHeight;
    AddLine(QPointF(TabStart, y), QPointF(TabStart + TabsWidth(), y), PenColor);
}

void TCanvas::PiszMemo(const QString &text, double lineEnd, double lineStart)
{
    const QStringList lines = WrapText(Font, text.trimmed(), qMax(1.0, lineEnd - lineStart));
    const TFontSpec font = Font;
    const double lineHeight = LineHeight;
    int i = 0;
    while (i < lines.size()) {
        const int need = int(lines.size()) - i;
        const int left = LinesLeft();
        int count = left < need ? left - 2 : need;
        if (count <= 0 && YPos <= SectionTop() + Epsilon)
            count = qMin(need, qMax(1, left)); // never a page without progress
        for (int k = 0; k < count; ++k, ++i) {
            AddText(lineStart, YPos + (LineHeight - LineSpacing(Font)) / 2, lines.at(i), Font,
                    TextColor);
            NewLine();
        }
        if (i < lines.size()) {
            InitPage();
            NewPage();
            Font = font;
            LineHeight = lineHeight;
        }
    }
}
