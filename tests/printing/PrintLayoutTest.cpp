// The page model, the report tables and the sections, laid out headless and checked item by
// item: geometry, pagination, and that nothing ever runs below a section into the footer.
#include "WmfWriter.h"
#include "model/Error.h"
#include "model/Helpers.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/ScheduleTime.h"
#include "model/Tables.h"
#include "printing/Documentation.h"
#include "printing/ReportTable.h"
#include "printing/Sections.h"
#include "printing/WmfPicture.h"
#include "support/MaximalProject.h"

#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

namespace {

TPrintOptions options(int left = 20, int right = 15)
{
    TPrintOptions o;
    o.Page.P_MarginLeft = left;
    o.Page.P_MarginRight = right;
    o.PrintDate = QStringLiteral("13.12.2026");
    o.AppVersion = QStringLiteral("1.11.0.7");
    return o;
}

// Items of the body that reach below their page's section (the footer's own items excepted).
QStringList itemsBelowSection(const TPrintDocument &doc)
{
    QStringList found;
    for (int i = 0; i < doc.Pages.size(); ++i) {
        const TPage &page = doc.Pages.at(i);
        for (const TPageItem &item : page.Items) {
            if (!item.Footer && item.Bottom > page.Section.bottom() + 0.01)
                found.append(
                    QStringLiteral("strona %1: %2 (%3 > %4)")
                        .arg(i + 1)
                        .arg(item.Kind == TPageItem::Text ? item.Content : QStringLiteral("linia"))
                        .arg(item.Bottom)
                        .arg(page.Section.bottom()));
        }
    }
    return found;
}

int pagesContaining(const TPrintDocument &doc, const QString &text)
{
    int n = 0;
    for (const TPage &p : doc.Pages)
        n += p.PlainText().contains(text) ? 1 : 0;
    return n;
}

int firstPageContaining(const TPrintDocument &doc, const QString &text)
{
    for (int i = 0; i < doc.Pages.size(); ++i) {
        if (doc.Pages.at(i).PlainText().contains(text))
            return i;
    }
    return -1;
}

// A project of n named groups of type Kołowa, with a full base matrix.
void smallProject(int groups)
{
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    rc.IloscGrup = quint8(groups);
    for (int g = 1; g <= groups; ++g) {
        Grupy[g].Nazwa = TextToAnsi(QStringLiteral("G%1").arg(g));
        Grupy[g].Typ = tgrK;
        Grupy[g].Adr = quint8(1 + (g - 1) / 4);
        Grupy[g].Sygnalizatory = "S1, #S2; S3";
    }
    TIntergreenMatrix m(groups);
    for (int i = 0; i < groups; ++i) {
        for (int j = 0; j < groups; ++j) {
            if (i != j)
                m.SetValue(i, j, 5);
        }
    }
    GetCurrentProject().IntergreenMatrix() = m;
    GetCurrentProject().IntergreenCorMatrix() = TIntergreenMatrix(groups);
    rc.IloscProg = quint8(Programy.Ilosc());
}

// Every kind of module as the equipment window places it, every channel named: groups 1..4 on
// module 1, detectors 1..8 on the loop module 4, 9..24 and outputs 1..16 on the input/output
// module 5, 25..56 on the video module 6, 57..64 and outputs 17..24 on the central unit 31.
void equipmentProject()
{
    smallProject(0);
    QList<TModule> modules;
    for (const auto &[id, address] :
         {std::pair{ModuleId_CPU, 31}, std::pair{ModuleId_SG4, 1}, std::pair{ModuleId_LD8, 4},
          std::pair{ModuleId_IO16, 5}, std::pair{ModuleId_VI32, 6}}) {
        TModule m;
        m.Description = TModuleDescription::GetFromId(id);
        m.BaseAddress = address;
        modules.append(m);
    }
    GetCurrentProject().DeriveIoTables(modules);
    for (int g = 1; g <= rc.IloscGrup; ++g) {
        Grupy[g].Nazwa = TextToAnsi(QStringLiteral("G%1").arg(g));
        Grupy[g].Typ = tgrK;
    }
    for (int d = 1; d <= rc.IloscDet; ++d)
        Detektory[d].Nazwa = TextToAnsi(QStringLiteral("D%1").arg(d));
    for (int o = 1; o <= rc.IloscWy24V; ++o) {
        Wy24V[o].Nazwa = TextToAnsi(QStringLiteral("W%1").arg(o));
        Wy24V[o].TypWyjscia = 2;
    }
}

} // namespace

class PrintLayoutTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { CzyscZmienne(); }

    void geometry_data();
    void geometry();
    void refusesMarginsWithoutRoom_data();
    void refusesMarginsWithoutRoom();
    void tableColumns();
    void tableSpannedHeader();
    void tableWrapHeight();
    void tablePagination_data();
    void tablePagination();
    void hslToRgb_data();
    void hslToRgb();
    void memoKeepsTwoLinesFree();
    void contentsContinueAndPointAtFirstPages();
    void headerPicture_data();
    void headerPicture();
    void wmfPlaceableSize_data();
    void wmfPlaceableSize();
    void wmfConverterFailures_data();
    void wmfConverterFailures();
    void titlePageThenNumberedPages();
    void intergreenAndGroupsFor40Groups();
    void headsPerTrack_data();
    void headsPerTrack();
    void startSequenceOnlyPhase();
    void phaseOptionsReadAsInTheEditors_data();
    void phaseOptionsReadAsInTheEditors();
    void detectorSectionFaults();
    void transitionTableInColumnBlocks();
    void groupProgramHeadingsAndChoices();
    void groupDescriptionsLeaveRoomUnderTheirHeading();
    void groupWiringKeepsEveryGroupAboveTheFooter();
    void brokenReferencesPrintNumbers();
    void printedPositions_data();
    void printedPositions();
    void outputOnNoChannelPrintsNoPosition();
    void wiringTerminals_data();
    void wiringTerminals();
    void scheduleTimes_data();
    void scheduleTimes();
    void maximalProjectStaysInsideSections();
    void noTextCut_data();
    void noTextCut();
};

void PrintLayoutTest::geometry_data()
{
    QTest::addColumn<int>("orientation");
    QTest::addColumn<QRectF>("section");
    QTest::newRow("pionowa, domyślne marginesy")
        << int(TOrientation::Portrait) << QRectF(QPointF(20, 15), QPointF(195, 268.5));
    QTest::newRow("pozioma, domyślne marginesy")
        << int(TOrientation::Landscape) << QRectF(QPointF(15, 20), QPointF(282, 181.5));
}

void PrintLayoutTest::geometry()
{
    QFETCH(int, orientation);
    QFETCH(QRectF, section);
    TCanvas c(options());
    c.SetOrientation(TOrientation(orientation));
    c.NowaStrona();
    QCOMPARE(c.SectionLeft(), section.left());
    QCOMPARE(c.SectionTop(), section.top());
    QCOMPARE(c.SectionRight(), section.right());
    QCOMPARE(c.SectionBottom(), section.bottom());
    QCOMPARE(c.SectionWidth, section.width());
    QCOMPARE(c.SectionHeigth, section.height());
    QCOMPARE(c.Document().Pages.last().Orientation, TOrientation(orientation));
    // 13.5 mm footer between the section and the bottom margin.
    QCOMPARE(c.PageHeight() - 15 - c.SectionBottom(), FooterHeight);
}

void PrintLayoutTest::refusesMarginsWithoutRoom_data()
{
    QTest::addColumn<int>("top");
    QTest::addColumn<int>("left");
    QTest::addColumn<bool>("refused");
    QTest::newRow("domyślne") << 15 << 20 << false;
    QTest::newRow("górny margines 200 mm") << 200 << 20 << true;
    QTest::newRow("lewy margines 100 mm") << 15 << 100 << true;
    QTest::newRow("ujemny margines") << -5 << 20 << true;
}

void PrintLayoutTest::refusesMarginsWithoutRoom()
{
    QFETCH(int, top);
    QFETCH(int, left);
    QFETCH(bool, refused);
    smallProject(4);
    TPrintOptions o = options(left);
    o.Page.P_MarginTop = top;
    bool thrown = false;
    try {
        BuildDocumentation(GetCurrentProject(), o);
    } catch (const TError &e) {
        thrown = true;
        QVERIFY(e.message().startsWith(QStringLiteral("Marginesy strony")));
    }
    QCOMPARE(thrown, refused);
}

void PrintLayoutTest::tableColumns()
{
    TCanvas c(options(15, 15));
    c.NowaStrona();
    QCOMPARE(c.SectionWidth, 180.0);
    TRaveTable t;
    t.AddColumns(4);
    t.Columns[0]->SetWidth(20);
    t.Columns[1]->SetWidth(25);
    t.Columns[2]->SetWidth(25);
    t.AddRow().AddCell().Text = QStringLiteral("x");
    const TRaveTableView view(t, c.SectionWidth);
    QCOMPARE(view.ColumnWidths[3], 110.0);
}

void PrintLayoutTest::tableSpannedHeader()
{
    TRaveTable t;
    t.AddColumns(8);
    for (auto &col : t.Columns)
        col->SetWidth(10);
    t.RowsAsHeader = 2;
    TRaveRow &first = t.AddRow();
    for (int i = 0; i < 2; ++i)
        first.AddCell().RowSpan = 2;
    for (int i = 0; i < 2; ++i)
        first.AddCell().ColSpan = 3;
    TRaveRow &second = t.AddRow();
    for (int i = 0; i < 6; ++i)
        second.AddCell().Text = QStringLiteral("s%1").arg(i);
    const TRaveTableView view(t, 80);
    const auto &cells = view.Rows[1].Cells;
    QCOMPARE(int(cells.size()), 8);
    QVERIFY(cells[0].IsSpanMarker && cells[1].IsSpanMarker);
    QCOMPARE(cells[2].XOffset, 20.0); // right of the two spanned cells
    QCOMPARE(cells[7].XOffset, 70.0);
    QCOMPARE(view.Rows[0].Cells[2].Width, 30.0);
    QCOMPARE(view.Rows[0].Cells[0].Height, view.Rows[0].Height + view.Rows[1].Height);
}

void PrintLayoutTest::tableWrapHeight()
{
    TRaveTable t;
    t.AddColumns(2);
    t.Columns[0]->SetWidth(20);
    TRaveRow &row = t.AddRow();
    row.AddCell().Text = QStringLiteral("jeden dwa trzy cztery pięć sześć siedem");
    row.AddCell().Text = QStringLiteral("x");
    TFontSpec font;
    // 20 mm less padding holds one of these words a line.
    const double oneLine = LineSpacing(font);
    const TRaveTableView view(t, 100);
    const int lines = int(view.Lines(view.Rows[0].Cells[0]).size());
    QVERIFY(lines >= 3);
    QCOMPARE(lines,
             int(WrapText(font, QStringLiteral("jeden dwa trzy cztery pięć sześć siedem"), 19.8)
                     .size()));
    QCOMPARE(view.Rows[0].Height, lines * oneLine + 0.2);
    QCOMPARE(view.Rows[0].Cells[1].Height, view.Rows[0].Height);
}

void PrintLayoutTest::tablePagination_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("tallRowLines");
    QTest::addColumn<int>("minPages");
    QTest::newRow("bez wierszy danych") << 0 << 0 << 0;
    QTest::newRow("jedna strona") << 10 << 0 << 1;
    QTest::newRow("wiele stron") << 200 << 0 << 3;
    QTest::newRow("wiersz wyższy niż strona") << 3 << 180 << 3;
}

void PrintLayoutTest::tablePagination()
{
    QFETCH(int, rows);
    QFETCH(int, tallRowLines);
    QFETCH(int, minPages);
    TCanvas c(options());
    c.NowaStrona();
    const int pagesBefore = c.PageCount();
    const int itemsBefore = int(c.Document().Pages.last().Items.size());
    TRaveTable t;
    t.AddColumns(2);
    t.Columns[0]->SetWidth(30);
    t.RowsAsHeader = 1;
    TRaveRow &head = t.AddRow();
    head.AddCell().Text = QStringLiteral("Nagłówek");
    head.AddCell().Text = QStringLiteral("Opis");
    for (int r = 0; r < rows; ++r) {
        TRaveRow &row = t.AddRow();
        row.AddCell().Text = QStringLiteral("w%1").arg(r);
        QStringList lines = {QStringLiteral("opis")};
        if (r == 1 && tallRowLines > 0) {
            lines.clear();
            for (int k = 0; k < tallRowLines; ++k)
                lines << QStringLiteral("linia %1").arg(k);
        }
        row.AddCell().Text = lines.join(QLatin1Char('\n'));
    }
    TRaveTablePrinter().Print(t, c);
    const TPrintDocument &doc = c.Document();
    if (rows == 0) {
        QCOMPARE(c.PageCount(), pagesBefore);
        QCOMPARE(int(doc.Pages.last().Items.size()), itemsBefore);
        return;
    }
    QVERIFY(c.PageCount() >= minPages);
    QVERIFY2(itemsBelowSection(doc).isEmpty(), qPrintable(itemsBelowSection(doc).join('\n')));
    // The header heads every page of the table.
    QCOMPARE(pagesContaining(doc, QStringLiteral("Nagłówek")), c.PageCount());
    // A row is never split across pages, unless it alone is taller than a page.
    for (int r = 0; r < rows; ++r) {
        if (r == 1 && tallRowLines > 0)
            continue;
        QCOMPARE(pagesContaining(doc, QStringLiteral("w%1\n").arg(r)), 1);
    }
    if (tallRowLines > 0) {
        for (int k = 0; k < tallRowLines; ++k)
            QCOMPARE(pagesContaining(doc, QStringLiteral("linia %1\n").arg(k)), 1);
    }
}

void PrintLayoutTest::hslToRgb_data()
{
    QTest::addColumn<double>("h");
    QTest::addColumn<double>("s");
    QTest::addColumn<double>("l");
    QTest::addColumn<QColor>("rgb");
    QTest::newRow("szary nagłówka") << 0.0 << 0.0 << 0.9 << QColor(230, 230, 230);
    QTest::newRow("czarny") << 0.0 << 0.0 << 0.0 << QColor(0, 0, 0);
    QTest::newRow("biały") << 0.5 << 1.0 << 1.0 << QColor(255, 255, 255);
    QTest::newRow("czerwony") << 0.0 << 1.0 << 0.5 << QColor(255, 0, 0);
    QTest::newRow("zielony") << 1.0 / 3 << 1.0 << 0.5 << QColor(0, 255, 0);
    QTest::newRow("niebieski") << 2.0 / 3 << 1.0 << 0.5 << QColor(0, 0, 255);
    QTest::newRow("jasny turkus") << 0.5 << 0.5 << 0.75 << QColor(159, 223, 223);
}

void PrintLayoutTest::hslToRgb()
{
    QFETCH(double, h);
    QFETCH(double, s);
    QFETCH(double, l);
    QFETCH(QColor, rgb);
    QCOMPARE(HSLtoRGB(h, s, l), rgb);
}

void PrintLayoutTest::memoKeepsTwoLinesFree()
{
    TCanvas c(options());
    c.NowaStrona();
    c.SetFont(QStringLiteral("Courier New"), 10);
    c.LineHeight = c.FontLineHeight();
    QStringList lines;
    for (int i = 0; i < 150; ++i)
        lines << QStringLiteral("x = %1;").arg(i);
    c.PiszMemo(lines.join(QLatin1Char('\n')), c.SectionRight(), c.SectionLeft() + 20);
    const TPrintDocument &doc = c.Document();
    QVERIFY(doc.Pages.size() >= 2);
    for (int i = 0; i < 150; ++i)
        QCOMPARE(pagesContaining(doc, QStringLiteral("x = %1;\n").arg(i)), 1);
    for (int p = 0; p + 1 < doc.Pages.size(); ++p) {
        double lowest = 0;
        for (const TPageItem &item : doc.Pages.at(p).Items)
            lowest = qMax(lowest, item.Bottom);
        QVERIFY(doc.Pages.at(p).Section.bottom() - lowest >= 2 * c.LineHeight - 0.5);
    }
}

void PrintLayoutTest::contentsContinueAndPointAtFirstPages()
{
    TCanvas c(options());
    c.Strona_nr = 1;
    for (int i = 0; i < 150; ++i)
        c.SpisTresci.DodajTytul(QStringLiteral("Rozdział %1").arg(i), i + 1);
    DrukujSpisTresci(c);
    const TPrintDocument &doc = c.Document();
    QVERIFY(doc.Pages.size() >= 3);
    QVERIFY(itemsBelowSection(doc).isEmpty());
    for (int p = 0; p + 1 < doc.Pages.size(); ++p) {
        double lowest = 0;
        for (const TPageItem &item : doc.Pages.at(p).Items) {
            if (!item.Footer)
                lowest = qMax(lowest, item.Bottom);
        }
        // A new page starts as soon as fewer than three lines are left.
        QVERIFY(doc.Pages.at(p).Section.bottom() - lowest < 3 * c.LineHeight + 0.5);
    }

    // In a real document every entry names the page that first shows its section.
    smallProject(8);
    const TPrintDocument full = BuildDocumentation(GetCurrentProject(), options());
    const TPage &contents = full.Pages.last();
    QVERIFY(contents.PlainText().contains(QStringLiteral("Spis treści")));
    const QStringList items = contents.PlainText().split(QLatin1Char('\n'));
    for (const QString &title :
         {QStringLiteral("Grupy sygnalizacyjne"), QStringLiteral("Ustawienia trybów pracy"),
          QStringLiteral("Harmonogram przełączeń programów"),
          QStringLiteral("Podłączenie grup sygnalizacyjnych")}) {
        const int at = int(items.indexOf(title));
        QVERIFY2(at >= 0, qPrintable(title));
        const int number = items.value(at + 1).toInt();
        const int page = firstPageContaining(full, title + QLatin1Char('\n'));
        QVERIFY(page > 0);
        QVERIFY2(
            full.Pages.at(page).PlainText().contains(QStringLiteral("strona: %1\n").arg(number)),
            qPrintable(title));
    }
}

void PrintLayoutTest::headerPicture_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("logoPos");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("width");
    QTest::addColumn<bool>("warns");
    QTest::addColumn<double>("ratio"); // height to width
    // 100 x 50 pixels at 96 dpi: 26.46 x 13.23 mm; the section runs from 20 to 195 mm.
    const double w = 100 / 96.0 * 25.4;
    QTest::newRow("do lewej") << "logo.bmp" << 0 << 21.0 << w << false << 0.5;
    QTest::newRow("do prawej") << "logo.bmp" << 1 << 194.0 - w << w << false << 0.5;
    QTest::newRow("do środka") << "logo.bmp" << 2 << 20 + (175 - w) / 2 << w << false << 0.5;
    QTest::newRow("na całą szerokość") << "logo.bmp" << 3 << 21.0 << 173.0 << false << 0.5;
    QTest::newRow("JPG") << "logo.jpg" << 0 << 21.0 << w << false << 0.5;
    QTest::newRow("SVG zamiast WMF") << "logo.svg" << 0 << 21.0 << w << false << 0.5;
    QTest::newRow("PNG: puste miejsce") << "logo.png" << 0 << -1.0 << 0.0 << false << 0.5;
    QTest::newRow("bez rozszerzenia") << "logo" << 0 << -1.0 << 0.0 << false << 0.5;
    QTest::newRow("brak pliku") << "brak.bmp" << 0 << -1.0 << 0.0 << true << 0.5;
    QTest::newRow("uszkodzony plik") << "zepsuty.gif" << 0 << -1.0 << 0.0 << true << 0.5;
    // 1000 × 500 units at 1000 units per inch: 25.4 × 12.7 mm.
    QTest::newRow("WMF") << "logo.wmf" << 0 << 21.0 << 25.4 << false << 0.5;
    QTest::newRow("WMF do prawej") << "logo.wmf" << 1 << 194.0 - 25.4 << 25.4 << false << 0.5;
    // Without a placeable header the drawing's own extent counts: the rectangle, 800 × 300.
    QTest::newRow("WMF bez rozmiaru, na całą szerokość")
        << "bez-rozmiaru.wmf" << 3 << 21.0 << 173.0 << false << 0.375;
    QTest::newRow("domyślny WMF, którego nie ma")
        << "print-header.wmf" << 0 << -1.0 << 0.0 << true << 0.5;
    QTest::newRow("uszkodzony WMF") << "zepsuty.wmf" << 0 << -1.0 << 0.0 << true << 0.5;
    QTest::newRow("WMF ucięty") << "ucięty.wmf" << 0 << -1.0 << 0.0 << true << 0.5;
}

void PrintLayoutTest::headerPicture()
{
    QFETCH(QString, file);
    QFETCH(int, logoPos);
    QFETCH(double, x);
    QFETCH(double, width);
    QFETCH(bool, warns);
    QFETCH(double, ratio);
    QTemporaryDir dir;
    QImage image(100, 50, QImage::Format_RGB32);
    image.fill(Qt::blue);
    image.setDotsPerMeterX(3780); // 96 dpi
    image.setDotsPerMeterY(3780);
    QVERIFY(image.save(dir.filePath("logo.bmp"), "BMP"));
    QVERIFY(image.save(dir.filePath("logo.jpg"), "JPG"));
    QVERIFY(image.save(dir.filePath("logo.png"), "PNG"));
    QVERIFY(image.save(dir.filePath("logo"), "PNG"));
    QFile svg(dir.filePath("logo.svg"));
    QVERIFY(svg.open(QIODevice::WriteOnly));
    svg.write("<svg xmlns='http://www.w3.org/2000/svg' width='100' height='50'>"
              "<rect width='100' height='50' fill='red'/></svg>");
    svg.close();
    const auto write = [&dir](const QString &name, const QByteArray &bytes) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    };
    write("zepsuty.gif", "to nie jest obrazek");
    write("zepsuty.wmf", "to nie jest obrazek");
    write("logo.wmf", WmfWriter::Rectangle(1000, 500, 1000));
    write("bez-rozmiaru.wmf", WmfWriter::Rectangle(1000, 500, 0));
    write("ucięty.wmf", WmfWriter::Rectangle(1000, 500, 1000).left(60));

    smallProject(2);
    TPrintOptions o = options();
    o.HeaderPicture = dir.filePath(file);
    o.Page.Logo_pos = logoPos;
    const TPrintDocument doc = BuildDocumentation(GetCurrentProject(), o, 0);
    QCOMPARE(doc.Warnings.size(), warns ? 1 : 0);
    if (warns)
        QVERIFY2(
            doc.Warnings.first().startsWith(
                QStringLiteral("Nie można wczytać grafiki nagłówka %1: ").arg(o.HeaderPicture)),
            qPrintable(doc.Warnings.first()));
    const TPageItem *picture = nullptr;
    for (const TPageItem &item : doc.Pages.first().Items) {
        if (item.Kind == TPageItem::Image)
            picture = &item;
    }
    if (x < 0) {
        QVERIFY(!picture);
        return;
    }
    QVERIFY(picture);
    QVERIFY(qAbs(picture->Area.x() - x) < 0.01);
    QVERIFY(qAbs(picture->Area.width() - width) < 0.01);
    QVERIFY(qAbs(picture->Area.top() - 16) < 0.01);
    QVERIFY(qAbs(picture->Area.height() / picture->Area.width() - ratio) < 0.005);
    // Drawn, not an empty bitmap: the middle of every picture is red or blue.
    const QImage &drawn = *picture->Picture;
    const QColor middle = drawn.pixelColor(drawn.width() / 2, drawn.height() / 2);
    QVERIFY2(qMax(middle.red(), middle.blue()) > 200 && middle.green() < 60 &&
                 middle.alpha() == 255,
             qPrintable(middle.name()));
}

void PrintLayoutTest::wmfPlaceableSize_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QSizeF>("size"); // empty: none
    QTest::newRow("1000 × 500 przy 1000 na cal")
        << WmfWriter::Rectangle(1000, 500, 1000) << QSizeF(25.4, 12.7);
    QTest::newRow("1440 na cal") << WmfWriter::Rectangle(2880, 720, 1440) << QSizeF(50.8, 12.7);
    QTest::newRow("bez nagłówka rozmiaru") << WmfWriter::Rectangle(1000, 500, 0) << QSizeF();
    QTest::newRow("zero jednostek na cal")
        << WmfWriter::Rectangle(1000, 500, 1000).replace(14, 2, QByteArray(2, '\0')) << QSizeF();
    QTest::newRow("ucięty nagłówek") << WmfWriter::Rectangle(1000, 500, 1000).left(21) << QSizeF();
    QTest::newRow("pusty plik") << QByteArray() << QSizeF();
}

void PrintLayoutTest::wmfPlaceableSize()
{
    QFETCH(QByteArray, file);
    QFETCH(QSizeF, size);
    const std::optional<QSizeF> found = WmfPlaceableSizeMm(file);
    QCOMPARE(found.has_value(), !size.isEmpty());
    if (found) {
        QVERIFY(qAbs(found->width() - size.width()) < 1e-9);
        QVERIFY(qAbs(found->height() - size.height()) < 1e-9);
    }
}

void PrintLayoutTest::wmfConverterFailures_data()
{
    QTest::addColumn<QString>("script"); // the converter's shell script; empty: no converter
    QTest::addColumn<QString>("error");
    QTest::newRow("brak programu") << ""
                                   << "brak programu %1 do odczytu plików WMF (pakiet libwmf-bin)";
    QTest::newRow("awaria") << "kill -SEGV $$"
                            << "program %1 przerwał odczyt (uszkodzony plik?)";
    QTest::newRow("zawieszenie") << "exec sleep 30"
                                 << "program %1 nie skończył odczytu w 0.5 s";
    QTest::newRow("błąd z komunikatem")
        << "echo 'ERROR: meta.c (173): this is not a wmf file' >&2\necho drugi >&2\nexit 1"
        << "program %1 nie odczytał pliku: ERROR: meta.c (173): this is not a wmf file";
    QTest::newRow("nic nie zapisane") << "exit 0"
                                      << "program %1 nie odczytał pliku";
}

// Whatever the converter does, the run gets a reason and goes on without the picture.
void PrintLayoutTest::wmfConverterFailures()
{
    QFETCH(QString, script);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString program = dir.filePath(QStringLiteral("wmf2svg"));
    if (!script.isEmpty()) {
        QFile file(program);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("#!/bin/sh\n" + script.toUtf8() + "\n");
        file.close();
        QVERIFY(file.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    }
    QFile wmf(dir.filePath(QStringLiteral("logo.wmf")));
    QVERIFY(wmf.open(QIODevice::WriteOnly));
    wmf.write(WmfWriter::Rectangle(100, 50, 100));
    wmf.close();
    const TWmfConversion result = ConvertWmfToSvg(wmf.fileName(), program, 500);
    QVERIFY(result.Svg.isEmpty());
    QCOMPARE(result.Error, error.arg(program));
}

void PrintLayoutTest::titlePageThenNumberedPages()
{
    smallProject(4);
    GetCurrentProject().Identification().SetCity(QStringLiteral("Łódź"));
    const TPrintDocument doc = BuildDocumentation(GetCurrentProject(), options());
    const QString title = doc.Pages.at(0).PlainText();
    QVERIFY(title.contains(QStringLiteral("DOKUMENTACJA PROGRAMU DLA STEROWNIKA")));
    QVERIFY(title.contains(QStringLiteral("Data wydruku: 13.12.2026")));
    QVERIFY(!title.contains(QStringLiteral("strona:")));
    for (int i = 1; i < doc.Pages.size(); ++i) {
        const QString text = doc.Pages.at(i).PlainText();
        QVERIFY(text.contains(QStringLiteral("strona: %1\n").arg(i)));
        QVERIFY(text.contains(QStringLiteral("Velmora v. 1.11.0.7")));
        QVERIFY(text.contains(QStringLiteral("Łódź")));
    }
    // Sections in document order, contents last.
    const QStringList order = {QStringLiteral("Wyposażenie  sterownika"),
                               QStringLiteral("Wyjścia 24V"),
                               QStringLiteral("Detektory własne"),
                               QStringLiteral("Grupy sygnalizacyjne"),
                               QStringLiteral("Ustawienia trybów pracy"),
                               QStringLiteral("Tabela minimalnych czasów międzyzielonych"),
                               QStringLiteral("Harmonogram przełączeń programów"),
                               QStringLiteral("Program nr: 0"),
                               QStringLiteral("Podłączenie grup sygnalizacyjnych"),
                               QStringLiteral("Podłączenie przycisków, detektorów i wyjść 24V"),
                               QStringLiteral("Spis treści")};
    int last = 0;
    for (const QString &t : order) {
        const int page = firstPageContaining(doc, t);
        QVERIFY2(page >= last, qPrintable(t));
        last = page;
    }
    QCOMPARE(firstPageContaining(doc, QStringLiteral("Spis treści")), int(doc.Pages.size()) - 1);
}

void PrintLayoutTest::intergreenAndGroupsFor40Groups()
{
    smallProject(40);
    const TPrintDocument doc =
        BuildDocumentation(GetCurrentProject(), options(), SectionTMZ | SectionGrupy);
    int tmz = 0;
    int continued = 0;
    int groups = 0;
    for (const TPage &p : doc.Pages) {
        const QString text = p.PlainText();
        if (text.contains(QStringLiteral("Spis treści")))
            continue;
        if (text.contains(QStringLiteral("Tabela minimalnych czasów międzyzielonych"))) {
            ++tmz;
            QCOMPARE(p.Orientation, TOrientation::Landscape);
            continued += text.contains(QStringLiteral("międzyzielonych  cd.")) ? 1 : 0;
        }
        if (text.contains(QStringLiteral("Grupy sygnalizacyjne\n"))) {
            ++groups;
            QCOMPARE(p.Orientation, TOrientation::Landscape);
        }
    }
    QCOMPARE(tmz, 4);
    QCOMPARE(continued, 3);
    QCOMPARE(groups, 2);
    // The last intergreen page holds the 8 x 8 block of groups 33..40.
    const int lastTmz = int(doc.Pages.size()) - 2; // the contents follow it
    const QString block = doc.Pages.at(lastTmz).PlainText();
    QVERIFY(block.contains(QStringLiteral("\n40\n")));
    QVERIFY(!block.contains(QStringLiteral("\n32\n")));
    QVERIFY(itemsBelowSection(doc).isEmpty());
}

void PrintLayoutTest::headsPerTrack_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("heads");
    QTest::addColumn<QStringList>("tracks");
    QTest::newRow("kołowa") << int(tgrK) << "S1, #S2; S3"
                            << QStringList{"S1  S3  ", "S2  ", "S1  S2  S3  ", "S1  S2  S3  "};
    QTest::newRow("piesza: bez żółtego")
        << int(tgrP) << "P1,#P2" << QStringList{"P1  ", "P2  ", "", "P1  P2  "};
    QTest::newRow("żółta migająca") << int(tgrYB) << "Z1" << QStringList{"", "", "Z1  ", ""};
    QTest::newRow("pusta pozycja kończy listę")
        << int(tgrK) << "S1,,S2" << QStringList{"S1  ", "", "S1  ", "S1  "};
}

void PrintLayoutTest::headsPerTrack()
{
    QFETCH(int, type);
    QFETCH(QString, heads);
    QFETCH(QStringList, tracks);
    for (int t = 0; t < 4; ++t)
        QCOMPARE(TrPolaczenieGrup::HeadsOnTrack(heads, type, t), tracks.at(t));
}

void PrintLayoutTest::startSequenceOnlyPhase()
{
    smallProject(4);
    TProgramWE *we = Programy.GetProgWE(1);
    we->IleFaz = 2;
    we->Fazy[1].Opcje = OpcjaFazyTylkoStart;
    we->Fazy[1].Opis = "startowa";
    we->Fazy[2].Opis = "druga";
    const TPrintDocument doc = BuildDocumentation(GetCurrentProject(), options(), SectionProgramy);
    QString text;
    for (const TPage &p : doc.Pages)
        text += p.PlainText();
    const int first = int(text.indexOf(QStringLiteral("FAZA: 1 - startowa")));
    const int second = int(text.indexOf(QStringLiteral("FAZA: 2 - druga")));
    QVERIFY(first >= 0 && second > first);
    const QString phase1 = text.mid(first, second - first);
    QVERIFY(phase1.contains(QStringLiteral("- Tylko sekwencja startowa")));
    QVERIFY(!phase1.contains(QStringLiteral("Okresy fazy:")));
    QVERIFY(!phase1.contains(QStringLiteral("Fazy przejściowe:")));
    QVERIFY(text.mid(second).contains(QStringLiteral("Fazy przejściowe:")));
    QVERIFY(text.contains(QStringLiteral("Sekwencja  startowa:")));
}

void PrintLayoutTest::phaseOptionsReadAsInTheEditors_data()
{
    QTest::addColumn<bool>("groupProgram");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QStringList>("lines");
    const QString reset = QStringLiteral("- Zerowanie cyklu");
    const QString first = QStringLiteral("- Faza początkowa");
    const QString change = QStringLiteral("- Zmiana programu");
    QTest::newRow("fazowo-grupowy: zerowanie cyklu") << false << 0x80 << QStringList{reset};
    QTest::newRow("fazowo-grupowy: faza początkowa") << false << 0x08 << QStringList{first};
    QTest::newRow("fazowo-grupowy: obie") << false << 0x88 << QStringList{reset, first};
    QTest::newRow("grupowy: zmiana programu") << true << 0x20 << QStringList{change};
    QTest::newRow("grupowy: faza początkowa") << true << 0x08 << QStringList{first};
    QTest::newRow("grupowy: wszystkie") << true << 0xA8 << QStringList{reset, change, first};
}

void PrintLayoutTest::phaseOptionsReadAsInTheEditors()
{
    QFETCH(bool, groupProgram);
    QFETCH(int, bits);
    QFETCH(QStringList, lines);
    smallProject(2);
    if (groupProgram) {
        auto program = std::make_shared<TProgramGrupowy>();
        program->Nazwa = "G";
        program->IleFaz = 2;
        program->Fazy[1].Opcje = quint32(bits);
        program->Fazy[1].Opis = "pierwsza";
        program->Fazy[2].Opis = "druga";
        Programy.Add(program);
    } else {
        auto program = std::make_shared<TProgramFazowoGrupowy>();
        program->Nazwa = "FG";
        program->IleFaz = 2;
        program->Fazy[1].Opcje = quint32(bits);
        program->Fazy[1].Opis = "pierwsza";
        program->Fazy[2].Opis = "druga";
        Programy.Add(program);
    }
    rc.IloscProg = quint8(Programy.Ilosc());
    const TPrintDocument doc = BuildDocumentation(GetCurrentProject(), options(), SectionProgramy);
    QString text;
    for (const TPage &p : doc.Pages)
        text += p.PlainText();
    const int from = int(text.indexOf(QStringLiteral("FAZA: 1 - pierwsza")));
    const int to = int(text.indexOf(QStringLiteral("FAZA: 2 - druga")));
    QVERIFY(from >= 0 && to > from);
    const QString phase = text.mid(from, to - from);
    QStringList printed;
    for (const QString &label :
         {QStringLiteral("- Zerowanie cyklu"), QStringLiteral("- Zawsze do maksimum"),
          QStringLiteral("- Zmiana programu"), QStringLiteral("- Tylko sekwencja startowa"),
          QStringLiteral("- Faza początkowa")}) {
        if (phase.contains(label))
            printed.append(label);
    }
    // Listed in the order of the editors' boxes, which the rows above follow too.
    QCOMPARE(printed, lines);
}

void PrintLayoutTest::detectorSectionFaults()
{
    smallProject(2);
    // More programs than detector times are kept for, and names left beyond the equipment.
    for (int i = 0; i < 23; ++i) {
        auto p = std::make_shared<TProgramFazowoGrupowy>();
        p->Nazwa = TextToAnsi(QStringLiteral("P%1").arg(i));
        Programy.Add(p);
    }
    rc.IloscProg = quint8(Programy.Ilosc());
    rc.IloscDet = 3;
    for (int d = 1; d <= 5; ++d)
        Detektory[d].Nazwa = TextToAnsi(QStringLiteral("Det%1").arg(d));
    DetektoryCzasy[1][1].TO1 = 125;
    DetektoryCzasy[1][2].TO1 = 99;
    const TPrintDocument doc = BuildDocumentation(GetCurrentProject(), options(), SectionDetektory);
    QCOMPARE(pagesContaining(doc, QStringLiteral("Detektory własne (Pr19-")), 1);
    QCOMPARE(pagesContaining(doc, QStringLiteral("Detektory własne (Pr20-")), 0);
    QCOMPARE(pagesContaining(doc, QStringLiteral("Det3\n")), 20);
    QCOMPARE(pagesContaining(doc, QStringLiteral("Det4")), 0);
    // 12.5 s in the smaller font, 9.9 s in the normal one.
    const TPage &page = doc.Pages.at(1);
    for (const TPageItem &item : page.Items) {
        if (item.Content == QLatin1String("12.5"))
            QCOMPARE(item.Font.Size, 7.8);
        if (item.Content == QLatin1String("9.9"))
            QCOMPARE(item.Font.Size, 10.0);
    }
    QVERIFY(page.PlainText().contains(QStringLiteral("12.5\n")));
}

void PrintLayoutTest::transitionTableInColumnBlocks()
{
    smallProject(4);
    auto p = std::make_shared<TProgramFazowoGrupowy>();
    p->IleFaz = 24;
    for (int f = 1; f <= 24; ++f)
        SetBit(p->Fazy[f].Grupy, 0, true);
    Programy.Add(p);
    rc.IloscProg = quint8(Programy.Ilosc());
    const TPrintDocument doc = BuildDocumentation(GetCurrentProject(), options(), SectionProgramy);
    for (const TPage &page : doc.Pages) {
        for (const TPageItem &item : page.Items) {
            QVERIFY(item.Area.left() >= page.Section.left() - 0.01);
            QVERIFY(item.Area.right() <= page.Section.right() + 0.01);
        }
    }
    // Phase 1's table has 23 other phases in two blocks, each led by the group column.
    const int at = firstPageContaining(doc, QStringLiteral("FAZA: 1 -"));
    QCOMPARE(doc.Pages.at(at).PlainText().count(QStringLiteral("Grupa\n")), 2);
    QVERIFY(doc.Pages.at(at).PlainText().contains(QStringLiteral("[24]")));
    QVERIFY(itemsBelowSection(doc).isEmpty());
}

void PrintLayoutTest::groupProgramHeadingsAndChoices()
{
    smallProject(2);
    auto g = std::make_shared<TProgramGrupowy>();
    g->IleFaz = 3;
    g->Fazy[1].PrzedWyborem = "a = 1;";
    g->Fazy[1].PoWyborze = "b = 1;";
    g->Fazy[1].Wybor[1] = {2, "x > 1"};
    g->Fazy[1].Wybor[3] = {3, "y > 1"};
    g->Fazy[1].Wybor[5] = {1, "poza fazami"};
    g->Grupy[1].FDetGlobalne = "return 1;";
    g->Grupy[2].BlokadaStartu = "return 0;";
    Programy.Add(g);
    rc.IloscProg = quint8(Programy.Ilosc());
    const TPrintDocument doc = BuildDocumentation(GetCurrentProject(), options(), SectionProgramy);
    QString text;
    for (const TPage &p : doc.Pages)
        text += p.PlainText();
    for (const char *heading :
         {"_PrzWP2F1 - funkcja wykonywana przed wyborem fazy",
          "_PoWP2F1 - funkcja wykonywana po wyborze fazy",
          "_W1P2F1 - Warunek wyboru fazy następnej.", "_W3P2F1 - Warunek wyboru fazy następnej.",
          "_FDGP2G1 - funkcja detektorów", "_BSGP2G2 - funkcja blokady startu grupy"})
        QVERIFY2(text.contains(QString::fromUtf8(heading)), heading);
    QVERIFY(text.contains(QStringLiteral("Następna faza: [3]")));
    QVERIFY(!text.contains(QStringLiteral("_W5P2F1")));
    QVERIFY(!text.contains(QStringLiteral("_PrP2")));
}

void PrintLayoutTest::groupDescriptionsLeaveRoomUnderTheirHeading()
{
    smallProject(2);
    auto g = std::make_shared<TProgramGrupowy>();
    g->IleFaz = 1;
    Programy.Add(g);
    rc.IloscProg = quint8(Programy.Ilosc());
    const TPrintDocument doc = BuildDocumentation(GetCurrentProject(), options(), SectionProgramy);
    const int at = firstPageContaining(doc, QStringLiteral("Opis grup sygnalizacyjnych"));
    QVERIFY(at >= 0);
    // The boxes of the heading and of the first group's heading, in drawing order.
    QList<QRectF> boxes;
    bool headingSeen = false;
    for (const TPageItem &item : doc.Pages.at(at).Items) {
        if (item.Kind == TPageItem::Rect && !item.Footer)
            boxes.append(item.Area);
        headingSeen = headingSeen || item.Content == QLatin1String("Opis grup sygnalizacyjnych");
        if (item.Content.startsWith(QLatin1String("Grupa - Nr: 1 ")))
            break;
    }
    QVERIFY(headingSeen);
    QVERIFY(boxes.size() >= 2);
    const QRectF heading = boxes.at(boxes.size() - 2);
    const QRectF group = boxes.last();
    QCOMPARE(heading.height(), 10.0);
    // Four lines of the normal height, not of the heading's 10 mm.
    QVERIFY2(qAbs(group.top() - heading.bottom() - 18) < 0.01,
             qPrintable(QString::number(group.top() - heading.bottom())));
}

void PrintLayoutTest::groupWiringKeepsEveryGroupAboveTheFooter()
{
    // Group counts that bring the last group to the foot of a page at either line count.
    for (int groups = 5; groups <= 12; ++groups) {
        smallProject(groups);
        const TPrintDocument doc =
            BuildDocumentation(GetCurrentProject(), options(), SectionPodlaczenieGrup);
        QVERIFY2(itemsBelowSection(doc).isEmpty(), qPrintable(itemsBelowSection(doc).join('\n')));
        QCOMPARE(pagesContaining(doc, QStringLiteral("G%1\n").arg(groups)), 1);
    }
}

void PrintLayoutTest::brokenReferencesPrintNumbers()
{
    smallProject(2);
    rc.IloscWy24V = 2;
    Wy24V[1] = TWy24V{};
    Wy24V[1].TypWyjscia = 1;
    Wy24V[1].Detektor = 250; // no such detector in use
    Wy24V[1].grupa = 200;    // beyond the group table
    Wy24V[1].Nazwa = "Lampka";
    Wy24V[2].TypWyjscia = 2;
    Wy24V[2].Funkcja = "return 1;";
    rc.IloscDet = 10;
    Detektory[9].Nazwa = "D9";
    Detektory[9].Modul = 77;   // no such module
    Detektory[9].Awaria = 250; // no such program
    rc.NumerProgAw = 255;
    Terminy[1][1].progr = 200;
    rc.IloscTerminow = 1;
    const TPrintDocument doc = BuildDocumentation(GetCurrentProject(), options());
    QString text;
    for (const TPage &p : doc.Pages)
        text += p.PlainText();
    QVERIFY(text.contains(QStringLiteral("Det: [250] ; Gr: [200] ")));
    QVERIFY(text.contains(QStringLiteral("Pr248-\n")));
    QVERIFY(text.contains(QStringLiteral("PR200\n")));
    QVERIFY(itemsBelowSection(doc).isEmpty());
}

void PrintLayoutTest::printedPositions_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("cell"); // as the section's editor shows the channel

    const int detectors = SectionDetektory;
    QTest::newRow("loop detector, first channel") << detectors << " 4.1 [ 1] ";
    QTest::newRow("loop detector, last channel") << detectors << " 4.8 [ 8] ";
    QTest::newRow("input/output module, first input") << detectors << " 5.17 [ 9] ";
    QTest::newRow("input/output module, last input") << detectors << " 5.32 [24] ";
    QTest::newRow("video detection, last input") << detectors << " 6.32 [56] ";
    QTest::newRow("central unit, first input") << detectors << "31.1 [57] ";
    QTest::newRow("central unit, last input") << detectors << "31.8 [64] ";
    const int outputs = SectionWyjscia24V;
    QTest::newRow("input/output module, first output") << outputs << "5.1 [1]";
    QTest::newRow("input/output module, last output") << outputs << "5.16 [16]";
    QTest::newRow("central unit, first output") << outputs << "31.1 [17]";
    QTest::newRow("central unit, last output") << outputs << "31.8 [24]";
    const int groups = SectionGrupy;
    QTest::newRow("group list: module and number") << groups << "1 / [ 4]";
    const int groupWiring = SectionPodlaczenieGrup;
    QTest::newRow("group wiring, first terminal") << groupWiring << " 1.1";
    QTest::newRow("group wiring, last terminal") << groupWiring << " 1.16";
}

void PrintLayoutTest::printedPositions()
{
    QFETCH(int, section);
    QFETCH(QString, cell);
    equipmentProject();
    const TPrintDocument doc = BuildDocumentation(GetCurrentProject(), options(), section);
    QStringList cells;
    for (const TPage &page : doc.Pages) {
        for (const TPageItem &item : page.Items)
            cells << item.Content;
    }
    QVERIFY2(cells.contains(cell), qPrintable(cells.join(QLatin1Char('|')).left(2000)));
}

// An output the table holds without a module channel (number 0) prints without a made-up
// terminal "0.1 [0]".
void PrintLayoutTest::outputOnNoChannelPrintsNoPosition()
{
    equipmentProject();
    TWy24V &spare = Wy24V[++rc.IloscWy24V];
    spare = TWy24V{};
    spare.Nazwa = "Rezerwa";
    spare.TypWyjscia = 2;
    const TPrintDocument doc =
        BuildDocumentation(GetCurrentProject(), options(), SectionWyjscia24V);
    QStringList cells;
    for (const TPage &page : doc.Pages) {
        for (const TPageItem &item : page.Items)
            cells << item.Content;
    }
    QVERIFY(cells.contains(QStringLiteral("Rezerwa")));
    QVERIFY(cells.contains(QStringLiteral("31.8 [24]")));
    QVERIFY2(!cells.contains(QStringLiteral("0.1 [0]")), qPrintable(cells.join('|').left(2000)));
}

void PrintLayoutTest::wiringTerminals_data()
{
    QTest::addColumn<int>("section");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("terminal"); // on the name's line, as the editors place it

    const int detectors = SectionPodlaczenieDetektorow;
    QTest::newRow("loop detector on its module") << detectors << "D1"
                                                 << " 4.1";
    QTest::newRow("loop detector, last channel") << detectors << "D8"
                                                 << " 4.8";
    QTest::newRow("input/output module input") << detectors << "D9"
                                               << " 5.17";
    QTest::newRow("video input") << detectors << "D56"
                                 << " 6.32";
    QTest::newRow("central unit input") << detectors << "D57"
                                        << "31.1";
    QTest::newRow("central unit, last input") << detectors << "D64"
                                              << "31.8";
    QTest::newRow("input/output module output") << detectors << "W1"
                                                << " 5.1";
    QTest::newRow("central unit output") << detectors << "W17"
                                         << "31.9";
    QTest::newRow("central unit, last output") << detectors << "W24"
                                               << "31.16";
    // The group's name stands on its second track, the second red.
    QTest::newRow("group on its module") << int(SectionPodlaczenieGrup) << "G4"
                                         << " 1.14";
}

void PrintLayoutTest::wiringTerminals()
{
    QFETCH(int, section);
    QFETCH(QString, name);
    QFETCH(QString, terminal);
    equipmentProject();
    const TPrintDocument doc = BuildDocumentation(GetCurrentProject(), options(), section);
    QStringList line;
    int found = 0;
    for (const TPage &page : doc.Pages) {
        for (const TPageItem &named : page.Items) {
            if (named.Kind != TPageItem::Text || named.Content != name)
                continue;
            ++found;
            for (const TPageItem &item : page.Items) {
                if (item.Kind == TPageItem::Text && qAbs(item.Area.top() - named.Area.top()) < 0.01)
                    line << item.Content;
            }
        }
    }
    QCOMPARE(found, 1);
    QVERIFY2(line.contains(terminal), qPrintable(line.join(QLatin1Char('|'))));
}

void PrintLayoutTest::scheduleTimes_data()
{
    QTest::addColumn<double>("czas");
    QTest::addColumn<QString>("text");
    QTest::newRow("północ") << 0.0 << "00:00";
    QTest::newRow("6:30") << 6.5 / 24 << "06:30";
    QTest::newRow("23:59") << (23 * 60 + 59) / 1440.0 << "23:59";
    QTest::newRow("z datą i ujemna") << -(2 + 13.25 / 24) << "13:15";
    QTest::newRow("zaokrąglenie do milisekundy") << (7 * 60 - 0.0000001) / 1440.0 << "07:00";
    QTest::newRow("nie liczba") << qQNaN() << "00:00";
}

void PrintLayoutTest::scheduleTimes()
{
    QFETCH(double, czas);
    QFETCH(QString, text);
    QCOMPARE(ScheduleTimeText(czas), text);
}

void PrintLayoutTest::maximalProjectStaysInsideSections()
{
    BuildMaximalProject();
    const TPrintDocument doc = BuildDocumentation(GetCurrentProject(), options());
    QVERIFY(doc.Pages.size() > 100);
    QVERIFY2(itemsBelowSection(doc).isEmpty(),
             qPrintable(itemsBelowSection(doc).mid(0, 10).join('\n')));
    // Every detector row of a program's table on one page.
    const int first = firstPageContaining(doc, QStringLiteral("Detektory własne (Pr1-"));
    const int next = firstPageContaining(doc, QStringLiteral("Detektory własne (Pr2-"));
    QVERIFY(first > 0 && next > first);
    for (int d = 1; d <= MaximalProject::Detectors; d += 17) {
        const QString name = AnsiToText(Detektory[d].Nazwa);
        int pages = 0;
        for (int p = first; p < next; ++p) {
            for (const TPageItem &item : doc.Pages.at(p).Items) {
                if (item.Content == name) {
                    ++pages;
                    break;
                }
            }
        }
        QCOMPARE(pages, 1);
    }
}

void PrintLayoutTest::noTextCut_data()
{
    QTest::addColumn<int>("section");
    const QStringList keys = SectionKeys();
    for (const QString &key : keys) {
        int section = 0;
        QVERIFY(ParseSectionKeys(key, section));
        QTest::newRow(qPrintable(key)) << section;
    }
}

// Every section of the fullest project prints each text whole: labels and values either fit
// their cells or wrap; none is cut at the cell's edge.
void PrintLayoutTest::noTextCut()
{
    QFETCH(int, section);
    BuildMaximalProject();
    const TPrintDocument doc = BuildDocumentation(GetCurrentProject(), options(), section);
    QVERIFY2(doc.Clipped.isEmpty(),
             qPrintable(QStringLiteral("%1 cut, e.g.\n").arg(doc.Clipped.size()) +
                        doc.Clipped.mid(0, 15).join(QLatin1Char('\n'))));
}

QTEST_MAIN(PrintLayoutTest)
#include "PrintLayoutTest.moc"
