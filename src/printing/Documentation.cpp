#include "printing/Documentation.h"

#include "model/Error.h"
#include "model/Project.h"
#include "printing/SectionGeometry.h"
#include "printing/Sections.h"
#include "printing/WmfPicture.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

namespace {

struct TSectionKey
{
    const char *Key;
    TDocumentSection Section;
};

const TSectionKey Keys[] = {
    {"wyposazenie", SectionWyposazenie},
    {"wyjscia24v", SectionWyjscia24V},
    {"detektory", SectionDetektory},
    {"grupy", SectionGrupy},
    {"ustawienia", SectionUstawienia},
    {"tmz", SectionTMZ},
    {"geometria", SectionGeometria},
    {"harmonogram", SectionHarmonogram},
    {"programy", SectionProgramy},
    {"podlaczenie-grup", SectionPodlaczenieGrup},
    {"podlaczenie-detektorow", SectionPodlaczenieDetektorow},
};

// The least a section needs: the group wiring's header and one group at 10 mm lines, the
// widest fixed columns of the portrait tables and of the landscape group table.
constexpr double MinSectionHeight = 70;
constexpr double MinPortraitWidth = 150;
constexpr double MinLandscapeWidth = 230;

void drawFrame(TCanvas &canvas)
{
    const TPageSetup &p = canvas.Options().Page;
    if (!p.Frame)
        return;
    const bool portrait = canvas.Orientation() == TOrientation::Portrait;
    const double left = portrait ? p.P_MarginLeft : p.L_MarginLeft;
    const double top = portrait ? p.P_MarginTop : p.L_MarginTop;
    const double right = canvas.PageWidth() - (portrait ? p.P_MarginRight : p.L_MarginRight);
    const double bottom = canvas.PageHeight() - (portrait ? p.P_MarginBottom : p.L_MarginBottom);
    canvas.AddRect(QRectF(QPointF(left, top), QPointF(right, bottom)), Qt::black, QColor(),
                   qMax(0, p.FrameWidth) * 25.4 / 72.0, true);
}

} // namespace

QStringList SectionKeys()
{
    QStringList keys;
    for (const TSectionKey &k : Keys)
        keys.append(QLatin1String(k.Key));
    return keys;
}

bool ParseSectionKeys(const QString &list, int &sections, QString *unknownKey)
{
    sections = 0;
    for (const QString &part : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QString key = part.trimmed();
        bool found = false;
        for (const TSectionKey &k : Keys) {
            if (key == QLatin1String(k.Key)) {
                sections |= k.Section;
                found = true;
            }
        }
        if (!found) {
            if (unknownKey)
                *unknownKey = key;
            return false;
        }
    }
    return true;
}

void CheckPageSetup(const TPageSetup &setup)
{
    for (const TOrientation o : {TOrientation::Portrait, TOrientation::Landscape}) {
        const bool portrait = o == TOrientation::Portrait;
        const QSizeF paper = PaperSize(o);
        const double width = paper.width() - (portrait ? setup.P_MarginLeft + setup.P_MarginRight
                                                       : setup.L_MarginLeft + setup.L_MarginRight);
        const double height = paper.height() - FooterHeight -
                              (portrait ? setup.P_MarginTop + setup.P_MarginBottom
                                        : setup.L_MarginTop + setup.L_MarginBottom);
        const double minWidth = portrait ? MinPortraitWidth : MinLandscapeWidth;
        const bool negative = portrait ? qMin(qMin(setup.P_MarginLeft, setup.P_MarginRight),
                                              qMin(setup.P_MarginTop, setup.P_MarginBottom)) < 0
                                       : qMin(qMin(setup.L_MarginLeft, setup.L_MarginRight),
                                              qMin(setup.L_MarginTop, setup.L_MarginBottom)) < 0;
        if (negative || width < minWidth || height < MinSectionHeight)
            throw TError(
                QStringLiteral("Marginesy strony %1 zostawiają na wydruk %2 × %3 mm, a "
                               "potrzeba co najmniej %4 × %5 mm. Zmień ustawienia "
                               "strony.")
                    .arg(portrait ? QStringLiteral("pionowej") : QStringLiteral("poziomej"))
                    .arg(qRound(width))
                    .arg(qRound(height))
                    .arg(qRound(minWidth))
                    .arg(qRound(MinSectionHeight)));
    }
}

namespace {

// An SVG picture drawn into a bitmap sharp enough for paper (300 dpi of its printed size, within
// a bound that keeps a damaged picture from taking all memory).
QImage svgImage(QSvgRenderer &renderer, const QSizeF &sizeMm)
{
    constexpr double Dpi = 300;
    constexpr int MaxSide = 4000;
    QSizeF pixels = sizeMm / 25.4 * Dpi;
    pixels.scale(pixels.boundedTo(QSizeF(MaxSide, MaxSide)), Qt::KeepAspectRatio);
    QImage image(qMax(1, qRound(pixels.width())), qMax(1, qRound(pixels.height())),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    renderer.render(&painter);
    painter.end();
    return image;
}

} // namespace

THeaderPicture LoadHeaderPicture(const QString &path)
{
    THeaderPicture picture;
    if (path.trimmed().isEmpty())
        return picture;
    const QString extension = QFileInfo(path).suffix().toUpper();
    if (extension.isEmpty())
        return picture;
    const bool known = extension == QLatin1String("BMP") || extension == QLatin1String("JPG") ||
                       extension == QLatin1String("GIF") || extension == QLatin1String("SVG") ||
                       extension == QLatin1String("WMF");
    if (!known)
        return picture; // an empty area
    const QString missing = QStringLiteral("Nie można wczytać grafiki nagłówka %1: %2").arg(path);
    if (!QFileInfo::exists(path)) {
        picture.Warning = missing.arg(QStringLiteral("plik nie istnieje"));
        return picture;
    }
    if (extension == QLatin1String("SVG") || extension == QLatin1String("WMF")) {
        const bool wmf = extension == QLatin1String("WMF");
        std::optional<QSizeF> sizeMm;
        QByteArray svg;
        if (wmf) {
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                sizeMm = WmfPlaceableSizeMm(file.read(64));
            const TWmfConversion converted = ConvertWmfToSvg(path);
            if (!converted.Error.isEmpty()) {
                picture.Warning = missing.arg(converted.Error);
                return picture;
            }
            svg = converted.Svg;
        } else {
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly)) {
                picture.Warning = missing.arg(file.errorString());
                return picture;
            }
            svg = file.readAll();
        }
        QSvgRenderer renderer(svg);
        const QSize size = renderer.defaultSize();
        if (!renderer.isValid() || size.isEmpty()) {
            picture.Warning = missing.arg(wmf ? QStringLiteral("nieprawidłowy plik WMF")
                                              : QStringLiteral("nieprawidłowy plik SVG"));
            return picture;
        }
        // A metafile's own size where it says one, otherwise the drawing's at 96 dpi.
        picture.SizeMm =
            sizeMm.value_or(QSizeF(size.width() * 25.4 / 96.0, size.height() * 25.4 / 96.0));
        picture.Image = svgImage(renderer, picture.SizeMm);
        return picture;
    }
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    QImage image = reader.read();
    if (image.isNull()) {
        picture.Warning = missing.arg(reader.errorString());
        return picture;
    }
    const double dpiX = image.dotsPerMeterX() > 0 ? image.dotsPerMeterX() * 0.0254 : 96.0;
    const double dpiY = image.dotsPerMeterY() > 0 ? image.dotsPerMeterY() * 0.0254 : 96.0;
    picture.SizeMm = QSizeF(image.width() / dpiX * 25.4, image.height() / dpiY * 25.4);
    picture.Image = image;
    return picture;
}

void StronaTytulowa(TCanvas &canvas, const TProject &project)
{
    const TIdentification &id = project.Identification();
    const TPageSetup &setup = canvas.Options().Page;
    const double w = canvas.SectionWidth;
    const double left = canvas.SectionLeft();
    drawFrame(canvas);

    const THeaderPicture picture = LoadHeaderPicture(canvas.Options().HeaderPicture);
    if (!picture.Warning.isEmpty())
        canvas.Warn(picture.Warning);
    if (!picture.Image.isNull() && !picture.SizeMm.isEmpty()) {
        QSizeF size = picture.SizeMm;
        double x = left + 1;
        const double top = canvas.SectionTop() + 1;
        switch (setup.Logo_pos) {
        case 1:
            x = canvas.SectionRight() - 1 - size.width();
            break;
        case 2:
            x = left + (w - size.width()) / 2;
            break;
        case 3:
            size = QSizeF(w - 2, size.height() * (w - 2) / size.width());
            break;
        default:
            break;
        }
        canvas.AddImage(QRectF(QPointF(x, top), size), picture.Image);
    }

    const double center = left + w / 2;
    canvas.YPos = 100;
    canvas.SetFont(QStringLiteral("Arial"), 18, true);
    canvas.LineHeight = canvas.FontLineHeight();
    canvas.PrintCenter(QStringLiteral("DOKUMENTACJA PROGRAMU DLA STEROWNIKA"), center);
    canvas.NewLine();
    canvas.SetFont(QStringLiteral("Arial"), 20, true);
    canvas.LineHeight = canvas.FontLineHeight();
    canvas.PrintCenter(QStringLiteral("Velmor"), center);
    canvas.NewLine();

    canvas.YPos = 210;
    canvas.SetFont(QStringLiteral("Arial"), 10);
    canvas.LineHeight = canvas.FontLineHeight();
    const auto label = [](double width) { return TTab{width, TAlign::Right}; };
    // The identification is the engineer's own text, of any length: it wraps in its cell.
    const auto value = [](double width) {
        TTab t{width, TAlign::Left};
        t.Bold = true;
        t.Wrap = true;
        return t;
    };
    canvas.SetTabs(left, {label(30), value(w - 30)});
    canvas.PrintTabs({QStringLiteral("Zlecający"), id.Investor()});
    canvas.PrintTabs({QStringLiteral("Miejscowość"), id.City()});
    canvas.PrintTabs({QStringLiteral("Obiekt"), id.ObjectName()});
    canvas.SetTabs(left, {label(30), value(90), label(15), value(w - 135)});
    canvas.PrintTabs({QStringLiteral("Projektant"), id.Designer(), QStringLiteral("Firma"),
                      id.ProjectCompany()});
    canvas.SetTabs(left, {label(30), value(50), label(40), value(w - 120)});
    canvas.PrintTabs({QStringLiteral("Data projektu"), id.ProjectDate(),
                      QStringLiteral("Symbol projektu"), id.ProjectSymbol()});
    canvas.PrintTabs({QStringLiteral("Data programu"), id.ProgramDate(),
                      QStringLiteral("Wersja programu"), id.ProgramVersion()});
    canvas.NewLine();
    canvas.NewLine();
    canvas.SetTabs(
        left, {TTab{100, TAlign::Center}, TTab{50, TAlign::Center}, TTab{w - 150, TAlign::Center}});
    canvas.PrintTabs({QStringLiteral("Imię i nazwisko programisty"), QStringLiteral("Firma"),
                      QStringLiteral("Podpis")});
    const double lineHeight = canvas.LineHeight;
    canvas.LineHeight = 12;
    TTab programmer{100, TAlign::Center};
    programmer.Bold = true;
    programmer.Wrap = true;
    TTab company{50, TAlign::Center};
    company.Bold = true;
    company.Wrap = true;
    canvas.SetTabs(left, {programmer, company, TTab{w - 150, TAlign::Center}});
    canvas.PrintTabs({id.Programmer(), id.ProgramCompany(), QString()});
    canvas.LineHeight = lineHeight;

    canvas.FooterMode = true;
    canvas.SetFont(QStringLiteral("Arial"), 10, false, true);
    canvas.YPos = canvas.SectionBottom() + FooterHeight - canvas.FontLineHeight();
    canvas.PrintRight(QStringLiteral("Data wydruku: %1").arg(canvas.Options().PrintDate),
                      canvas.MarginLeft() + w - 2);
    canvas.FooterMode = false;
}

void SzablonStrony(TCanvas &canvas, const TProject &project)
{
    if (canvas.Strona_nr == 0)
        return;
    const TIdentification &id = project.Identification();
    canvas.InitPage();
    drawFrame(canvas);
    const double w = canvas.SectionWidth;
    const double left = canvas.SectionLeft();
    canvas.FooterMode = true;
    canvas.YPos = canvas.SectionBottom() + 0.5;
    canvas.SetFont(QStringLiteral("Arial"), 12, true);
    canvas.LineHeight = 6;
    canvas.SetTabs(left, {TTab{w, TAlign::Right}});
    canvas.PrintTabs({canvas.TytulStrony});

    canvas.SetFont(QStringLiteral("Arial"), 10, false, true);
    canvas.LineHeight = 3.9;
    TTab city{w - 60, TAlign::Left, 0, BoxNone};
    city.Bold = true;
    TTab second{30, TAlign::Left, 0, BoxNone};
    second.Bold = true;
    canvas.SetTabs(left, {TTab{15, TAlign::Right, 0, BoxNone}, city,
                          TTab{15, TAlign::Right, 0, BoxNone}, second});
    canvas.PrintTabs(
        {QStringLiteral("Miejsce"), id.City(), QStringLiteral("Data"), id.ProgramDate()});
    canvas.PrintTabs(
        {QStringLiteral("Obiekt"), id.ObjectName(), QStringLiteral("Wersja"), id.ProgramVersion()});
    canvas.SetTabs(left,
                   {TTab{w - 30, TAlign::Left, 0, BoxNone}, TTab{30, TAlign::Right, 0, BoxNone}});
    canvas.PrintTabs({QStringLiteral("Velmora v. %1").arg(canvas.Options().AppVersion),
                      QStringLiteral("strona: %1").arg(canvas.Strona_nr)});
    canvas.FooterMode = false;
    ++canvas.Strona_nr;
}

void DrukujSpisTresci(TCanvas &canvas)
{
    canvas.SetOrientation(TOrientation::Portrait);
    canvas.TytulStrony = QStringLiteral("Spis treści");
    canvas.NowaStrona();
    struct TLevel
    {
        const char *Family;
        bool Bold;
        bool Italic;
        double Indent;
        double Narrower;
    };
    static const TLevel levels[] = {{"Arial", true, false, 10, 35},
                                    {"Arial", false, false, 15, 40},
                                    {"Times New Roman", false, false, 20, 45},
                                    {"Times New Roman", false, true, 25, 50}};
    for (const TrSpisTresci::TEntry &e : canvas.SpisTresci.Entries()) {
        const TLevel &level = levels[qBound(0, e.Typ, 3)];
        canvas.SetFont(QLatin1String(level.Family), 10, level.Bold, level.Italic);
        if (canvas.LinesLeft() < 3) {
            const TFontSpec font = canvas.Font;
            canvas.NowaStrona();
            canvas.Font = font;
        }
        canvas.SetTabs(canvas.SectionLeft() + level.Indent,
                       {TTab{canvas.SectionWidth - level.Narrower, TAlign::Left, 0, BoxNone},
                        TTab{20, TAlign::Right, 0, BoxNone}});
        canvas.PrintTabs({e.Tytul, QString::number(e.Strona)});
    }
}

void Wydruk(TCanvas &canvas, const TProject &project, int sections)
{
    canvas.Strona_nr = 1;
    canvas.SpisTresci.Clear();
    if (sections & SectionWyposazenie)
        TrWyposazenieSterownika(canvas, project).Execute();
    if (sections & SectionWyjscia24V)
        TrWyjscia24V(canvas).Execute();
    if (sections & SectionDetektory)
        TrDetektoryWlasne(canvas, project).Execute();
    if (sections & SectionGrupy)
        TrGrupy(canvas).Execute();
    if (sections & SectionUstawienia)
        TrUstawieniaTrybowPracy(canvas, project).Execute();
    if (sections & SectionTMZ)
        TrTMZ(canvas, project).Execute();
    if (sections & SectionGeometria)
        TrGeometria(canvas, project).Execute();
    if (sections & SectionHarmonogram)
        TrProgramyHarmonogram(canvas).Execute();
    if (sections & SectionProgramy)
        TrProgramy(canvas).Execute();
    if (sections & SectionPodlaczenieGrup) {
        canvas.TytulStrony = QStringLiteral("Podłączenie grup sygnalizacyjnych");
        TrPolaczenieGrup(canvas).Execute();
    }
    if (sections & SectionPodlaczenieDetektorow) {
        canvas.TytulStrony = QStringLiteral("Podłączenie przycisków, detektorów i wyjść 24V");
        TrPolaczenieDetektorow(canvas, project).Execute();
    }
    DrukujSpisTresci(canvas);
    canvas.SpisTresci.Clear();
}

TPrintDocument BuildDocumentation(const TProject &project, const TPrintOptions &options,
                                  int sections, const std::function<void(int pages)> &pageMade)
{
    CheckPageSetup(options.Page);
    TCanvas canvas(options);
    canvas.OnPageMade = pageMade;
    canvas.OnNewPage = [&project](TCanvas &c) {
        if (c.Strona_nr == 0)
            StronaTytulowa(c, project);
        else
            SzablonStrony(c, project);
    };
    canvas.Strona_nr = 0;
    canvas.SetOrientation(TOrientation::Portrait);
    canvas.InitPage();
    canvas.NewPage();
    Wydruk(canvas, project, sections);
    canvas.Strona_nr = 0;
    return canvas.Document();
}
