// The laid-out document: pages of items placed in millimetres. A print run produces it once; the
// preview, the printer and the PDF writer only paint it, so they show the same pages.
#pragma once

#include "printing/PrintFonts.h"

#include <QColor>
#include <QImage>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;
class QPagedPaintDevice;
class QPageLayout;

enum class TOrientation { Portrait, Landscape };

// A4, the paper the documentation is laid out for.
QSizeF PaperSize(TOrientation orientation);

struct TPageItem
{
    enum TKind { Text, Rect, Line, Image };
    TKind Kind = Text;
    // Text: top-left of the line the text stands on. Rect and Image: the area. Line: from the
    // top-left to the bottom-right corner.
    QRectF Area;
    QString Content;
    TFontSpec Font;
    QColor Color = Qt::black;
    QColor Pen;                            // Rect and Line; invalid = no outline
    double PenWidth = 0;                   // mm; 0 = the thinnest line the device draws
    QColor Brush;                          // Rect; invalid = no fill
    std::shared_ptr<const QImage> Picture; // shared: items are copied often, pictures are rare
    bool Footer = false;                   // drawn below the section, in the footer area
    // The lowest point the item covers (text: its line's bottom).
    double Bottom = 0;
};

struct TPage
{
    TOrientation Orientation = TOrientation::Portrait;
    QSizeF Size = PaperSize(TOrientation::Portrait);
    QRectF Section; // the printable section (without the footer)
    QList<TPageItem> Items;
    // Every text of the page in drawing order, one item a line (for tests and search).
    QString PlainText() const;
};

struct TPrintDocument
{
    QList<TPage> Pages;
    QStringList Warnings;
    // Texts that did not fit their cell and were cut, each as "strona N: whole text" (N counts
    // the sheets from 1, the title page included). A section lays its cells out so that this
    // stays empty; it is kept for the tests that hold them to it.
    QStringList Clipped;
};

QPageLayout PageLayoutOf(const TPage &page);

// Paints one page with the painter's origin at the paper's top-left corner, at dotsPerMm.
void PaintPage(QPainter &painter, const TPage &page, double dotsPerMm);

// Paints the pages first..last (0-based, inclusive) onto a printer or PDF writer, setting each
// page's paper and orientation before it starts. Returns false when the device could not be
// started (no printer, unwritable file).
bool PaintDocument(QPagedPaintDevice &device, const TPrintDocument &document, int first = 0,
                   int last = -1, int copies = 1);
