// The report canvas the documentation sections draw on: page geometry from the margins, the
// current line, fonts, rows of tab cells with boxes and shading, wrapped text across pages and
// pictures. It lays pages out into a TPrintDocument; nothing is drawn on a device here.
//
// The canvas is also the print run: the page number the next footer prints (Strona_nr), the
// current page title (TytulStrony), the contents collected so far (SpisTresci) and the
// section's size live here, one set per run.
#pragma once

#include "printing/PageModel.h"
#include "printing/PageSetup.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

// Everything a run takes from outside the project: the page setup, the header picture, the
// date and the program version printed on the pages.
struct TPrintOptions
{
    TPageSetup Page;
    QString HeaderPicture; // path; empty = none
    QString PrintDate;     // as printed after "Data wydruku: "
    QString AppVersion;    // "%d.%d.%d.%d"
};

// The height of the footer below the section.
inline constexpr double FooterHeight = 13.5;

// Grey of a shaded cell: shade 10 gives RGB(230, 230, 230).
QColor ShadeColor(int percent);

// The contents of the document: one entry per line, title and page number with a level 0..3.
class TrSpisTresci
{
public:
    struct TEntry
    {
        QString Tytul;
        int Strona = 0;
        int Typ = 0;
    };
    // Each records the page the next footer will print (the run's Strona_nr).
    void DodajTytul(const QString &title, int page) { add(title, page, 0); }
    void DodajTytul1(const QString &title, int page) { add(title, page, 1); }
    void DodajTytul2(const QString &title, int page) { add(title, page, 2); }
    void DodajTytul3(const QString &title, int page) { add(title, page, 3); }
    int Count() const { return int(fEntries.size()); }
    QString GetTytul(int i) const { return fEntries.value(i).Tytul; }
    QString GetStrona(int i) const { return QString::number(fEntries.value(i).Strona); }
    int GetTyp(int i) const { return fEntries.value(i).Typ; }
    const QList<TEntry> &Entries() const { return fEntries; }
    void Clear() { fEntries.clear(); }

private:
    void add(const QString &title, int page, int level) { fEntries.append({title, page, level}); }
    QList<TEntry> fEntries;
};

enum class TAlign { Left, Center, Right };

// Which edges of a tab cell are drawn.
enum TBoxLines { BoxNone = 0, BoxLeft = 1, BoxRight = 2, BoxTop = 4, BoxBottom = 8, BoxAll = 15 };

struct TTab
{
    TTab() = default;
    // The sections list a cell's leading members; the rest keep their defaults.
    TTab(double width, TAlign align = TAlign::Left, int shade = 0, int box = BoxAll,
         bool bold = false, QColor background = QColor())
        : Width(width), Align(align), Shade(shade), Box(box), Bold(bold), Background(background)
    {}

    double Width = 0;
    TAlign Align = TAlign::Left;
    int Shade = 0; // percent of grey
    int Box = BoxAll;
    bool Bold = false; // bold in addition to the canvas's font
    QColor Background; // a fill other than a shade (invalid = none)
    // A text too wide for the cell wraps onto further lines of the row, which grows to hold
    // them; otherwise it is cut at the cell's edge.
    bool Wrap = false;
};

class TCanvas
{
public:
    explicit TCanvas(TPrintOptions options);

    const TPrintOptions &Options() const { return fOptions; }
    TPrintDocument &Document() { return fDocument; }
    const TPrintDocument &Document() const { return fDocument; }
    void Warn(const QString &text) { fDocument.Warnings.append(text); }

    // The run.
    int Strona_nr = 0;
    QString TytulStrony;
    TrSpisTresci SpisTresci;
    double SectionWidth = 0;
    double SectionHeigth = 0;
    // Called at the start of every page, before anything else is drawn on it (the title page
    // when Strona_nr is 0, otherwise the footer template).
    std::function<void(TCanvas &)> OnNewPage;
    // Told the number of pages made so far each time a page starts (a long run reports its
    // progress through it; it may throw to abandon the run).
    std::function<void(int pages)> OnPageMade;

    // Page geometry of the current orientation.
    TOrientation Orientation() const { return fOrientation; }
    void SetOrientation(TOrientation orientation) { fOrientation = orientation; }
    double SectionLeft() const { return fSection.left(); }
    double SectionTop() const { return fSection.top(); }
    double SectionRight() const { return fSection.right(); }
    double SectionBottom() const { return fSection.bottom(); }
    double MarginLeft() const;
    double MarginTop() const;
    double PageWidth() const { return PaperSize(fOrientation).width(); }
    double PageHeight() const { return PaperSize(fOrientation).height(); }

    // The margins of the current orientation, Arial 10, the thin grey pen, no tabs, the
    // section and its size, the font's line height.
    void InitPage();
    // Starts a page in the current orientation at the section's top-left.
    void NewPage();
    // InitPage, then NewPage.
    void NowaStrona();
    int PageCount() const { return int(fDocument.Pages.size()); }

    // The current line.
    double YPos = 0;
    double LineHeight = 0;
    TFontSpec Font;
    QColor PenColor;
    QColor TextColor = Qt::black;
    void SetFont(const QString &family, double size, bool bold = false, bool italic = false);
    // The line height the font needs.
    double FontLineHeight() const;
    void NewLine() { YPos += LineHeight; }
    // Whole lines of the current height left between the line and the section's bottom.
    int LinesLeft() const;

    // Text on the current line (the line is not advanced).
    void PrintLeft(const QString &text, double x);
    void PrintRight(const QString &text, double x);
    void PrintCenter(const QString &text, double x);

    // Tab cells: a row of cells starting at TabStart, each printed with its box and shade.
    double TabStart = 0;
    QList<TTab> Tabs;
    void ClearTabs() { Tabs.clear(); }
    void SetTabs(double start, const QList<TTab> &tabs);
    double TabsWidth() const;
    // One line of cells (missing texts empty), then a new line; a row with wrapping cells is as
    // many lines high as its longest text needs. A row that has no room left starts a new page
    // first and prints the repeated header there.
    void PrintTabs(const QStringList &texts);
    // The longest start of the text that fits the width; a text that had to be cut is noted in
    // the document's Clipped list.
    QString Fit(const TFontSpec &font, const QString &text, double width);
    // A line under the last printed row of cells.
    void CloseBox();
    // Called after a page break inside a table to print its header again (empty = none).
    std::function<void()> RepeatHeader;

    // Starts a new page when the next height of content would run below the section; the
    // canvas's font, tabs and line height are kept and the header is repeated.
    bool EnsureRoom(double height);

    // Text that may run over several lines and pages, wrapped between lineStart and lineEnd;
    // at every break two lines of the old page stay free.
    void PiszMemo(const QString &text, double lineEnd, double lineStart);

    // While set, everything drawn belongs to the footer below the section and needs no room.
    bool FooterMode = false;

    // Drawing primitives, in millimetres on the current page.
    void AddText(double x, double top, const QString &text, const TFontSpec &font,
                 const QColor &color, bool footer = false);
    void AddRect(const QRectF &area, const QColor &pen, const QColor &brush, double penWidth = 0,
                 bool footer = false);
    void AddLine(QPointF from, QPointF to, const QColor &pen, double penWidth = 0,
                 bool footer = false);
    void AddImage(const QRectF &area, const QImage &image);

private:
    TPage &page();
    void printText(const QString &text, double x, TAlign align);

    TPrintOptions fOptions;
    TPrintDocument fDocument;
    TOrientation fOrientation = TOrientation::Portrait;
    QRectF fSection;
    double fLastRowTop = 0;
    double fLastRowHeight = 0;
    bool fInRepeat = false;
    // Set while the new-page callback prints the page's own head: a head taller than the page
    // must not ask for yet another page (it would start over forever).
    bool fInPageHead = false;
};
