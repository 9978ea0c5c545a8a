// The equipment, 24 V outputs, detectors and groups sections, and the two wiring sections.
#include "printing/Sections.h"

#include "model/Names.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "printing/ReportTable.h"

#include <QRegularExpression>

using namespace PrintLook;

namespace PrintLook {

TTab Header(double width)
{
    return TTab{width, TAlign::Center, 10, BoxAll};
}

TTab Cell(double width, TAlign align)
{
    return TTab{width, align, 0, BoxAll};
}

double GroupTypeWidth(const TFontSpec &font, double narrowest)
{
    constexpr double Margins = 1.5; // the text and the cell's margins on both sides
    double widest = narrowest;
    for (const QString &name : TypyGrup)
        widest = qMax(widest, TextWidth(font, name) + Margins);
    return widest;
}

QString GroupName(int g)
{
    return Grupy.contains(g) ? AnsiToText(Grupy[g].Nazwa) : QString();
}

QString DetectorName(int d)
{
    return Detektory.contains(d) ? AnsiToText(Detektory[d].Nazwa) : QString();
}

QString OutputName(int o)
{
    return Wy24V.contains(o) ? AnsiToText(Wy24V[o].Nazwa) : QString();
}

QString ProgramName(int p)
{
    const TProgram *program = Programy.GetProg(p);
    return program ? AnsiToText(program->Nazwa) : QString();
}

void BoldLine(TCanvas &canvas, const QString &text, double x)
{
    const TFontSpec font = canvas.Font;
    canvas.Font.Bold = true;
    canvas.PrintLeft(text, x);
    canvas.Font = font;
    canvas.NewLine();
}

} // namespace PrintLook

namespace {

// The counts of the tables never reach past their capacity, whatever a file held.
int groupCount()
{
    return qMin<int>(rc.IloscGrup, MaxGrup);
}

int detectorCount()
{
    return qMin<int>(rc.IloscDet, MaxDet);
}

int outputCount()
{
    return qMin<int>(rc.IloscWy24V, MaxWy24V);
}

// The detector numbered nr in a 24 V output or a group (the tables' 1-based index).
QString numberAndName(int nr, const QString &name)
{
    return QStringLiteral("[%1] %2").arg(nr).arg(name);
}

} // namespace

void TrWyposazenieSterownika::Execute()
{
    TCanvas &c = fCanvas;
    c.TytulStrony = QStringLiteral("Wyposażenie  sterownika");
    c.SpisTresci.DodajTytul(c.TytulStrony, c.Strona_nr);
    c.NowaStrona();
    const double w = c.SectionWidth;
    const double left = c.SectionLeft();

    c.SpisTresci.DodajTytul1(QStringLiteral("Wyposażenie  standardowe:"), c.Strona_nr - 1);
    BoldLine(c, QStringLiteral("Wyposażenie standardowe:"), left);
    const auto standardHeader = [&] {
        c.SetTabs(left, {Header(15), Header(30), Header(100), Header(w - 145)});
        c.PrintTabs({QStringLiteral("Poz"), QStringLiteral("Typ"), QStringLiteral("Opis"),
                     QStringLiteral("Nr fabr")});
        c.SetTabs(left, {Cell(15, TAlign::Center), Cell(30), Cell(100), Cell(w - 145)});
    };
    standardHeader();
    c.RepeatHeader = standardHeader;
    for (const TModule &m : fProject.Modules()) {
        if (m.BaseAddress == VirtualModuleBaseAddress)
            continue;
        c.PrintTabs({QString::number(m.BaseAddress), m.Description.Name, m.Description.Description,
                     QString()});
    }
    c.CloseBox();
    c.RepeatHeader = {};

    if (!WypDod.isEmpty()) {
        c.NewLine();
        c.EnsureRoom(3 * c.LineHeight);
        c.SpisTresci.DodajTytul1(QStringLiteral("Wyposażenie dodatkowe:"), c.Strona_nr - 1);
        BoldLine(c, QStringLiteral("Wyposażenie dodatkowe:"), left);
        const auto extraHeader = [&] {
            c.SetTabs(left, {Header(45), Header(w - 80), Header(35)});
            c.PrintTabs(
                {QStringLiteral("Typ"), QStringLiteral("Nazwa"), QStringLiteral("Nr fabr")});
            c.SetTabs(left, {Cell(45), Cell(w - 80), Cell(35)});
        };
        extraHeader();
        c.RepeatHeader = extraHeader;
        for (const TWypDod &e : WypDod)
            c.PrintTabs({AnsiToText(e.Typ), AnsiToText(e.Nazwa), AnsiToText(e.NrFabr)});
        c.CloseBox();
        c.RepeatHeader = {};
    }
}

void TrWyjscia24V::Execute()
{
    TCanvas &c = fCanvas;
    c.TytulStrony = QStringLiteral("Wyjścia 24V");
    c.SpisTresci.DodajTytul(c.TytulStrony, c.Strona_nr);
    c.SetOrientation(TOrientation::Portrait);
    c.NowaStrona();

    TCellStyle header;
    header.Bold = true;
    header.HorizontalAlignment = THorizontalAlignment::Center;
    header.Background = QColor(230, 230, 230);
    header.Padding = CreatePadding(1.0, 1.0, 1.0, 1.0);
    TCellStyle data;
    data.HorizontalAlignment = THorizontalAlignment::Center;
    data.VerticalAlignment = TVerticalAlignment::Center;
    data.Padding = CreatePadding(0.5, 0.5, 0.2, 0.2);
    TCellStyle number(data);
    number.HorizontalAlignment = THorizontalAlignment::Right;
    TCellStyle lamp(data);
    lamp.HorizontalAlignment = THorizontalAlignment::Left;
    TCellStyle function(data);
    function.HorizontalAlignment = THorizontalAlignment::Left;
    function.VerticalAlignment = TVerticalAlignment::Top;
    function.FontFamily = QStringLiteral("Consolas");

    TRaveTable table;
    table.AddColumns(4);
    table.Columns[0]->SetWidth(20);
    table.Columns[1]->SetWidth(25);
    table.Columns[2]->SetWidth(25);
    table.RowsAsHeader = 1;
    TRaveRow &head = table.AddRow();
    for (const char *text : {"Nr", "Nazwa", "Typ", ""})
        head.AddCell(&header).Text = QString::fromUtf8(text);
    for (int o = 1; o <= outputCount(); ++o) {
        const TWy24V &out = Wy24V[o];
        if (out.TypWyjscia == 0)
            continue;
        TRaveRow &row = table.AddRow();
        // An output numbered 0 sits on no module channel: no terminal to print.
        row.AddCell(&number).Text =
            out.Nr == 0 ? QString()
                        : QStringLiteral("%1.%2 [%3]").arg(out.Adr).arg(out.Kanal + 1).arg(out.Nr);
        row.AddCell(&data).Text = AnsiToText(out.Nazwa);
        row.AddCell(&data).Text = NameOf(cTypWy24, out.TypWyjscia);
        if (out.TypWyjscia == 1) {
            row.AddCell(&lamp).Text =
                QStringLiteral("Typ: %1; Det: %2; Gr: %3")
                    .arg(NameOf(cTypLampki, out.TypLampki),
                         numberAndName(out.Detektor, DetectorName(out.Detektor)),
                         numberAndName(out.grupa, GroupName(out.grupa)));
        } else {
            row.AddCell(&function).Text = AnsiToText(out.Funkcja);
        }
    }
    if (table.Rows.size() == 1) {
        c.PrintCenter(QStringLiteral("Brak wyjść 24V."), c.SectionLeft() + c.SectionWidth / 2);
        c.NewLine();
        return;
    }
    TRaveTablePrinter().Print(table, c);
}

void TrDetektoryWlasne::Execute()
{
    TCanvas &c = fCanvas;
    c.SpisTresci.DodajTytul(QStringLiteral("Detektory własne"), c.Strona_nr);
    c.SetOrientation(TOrientation::Portrait);
    // Only the detectors the equipment has: names beyond the count are left from an earlier,
    // larger equipment.
    bool any = false;
    for (int d = 1; d <= detectorCount(); ++d)
        any = any || !Detektory[d].Nazwa.isEmpty();
    if (!any) {
        c.TytulStrony = QStringLiteral("Detektory własne");
        c.NowaStrona();
        c.PrintCenter(QStringLiteral("Brak detektorów własnych"),
                      c.SectionLeft() + c.SectionWidth / 2);
        c.NewLine();
        return;
    }

    TCellStyle header;
    header.Bold = true;
    header.HorizontalAlignment = THorizontalAlignment::Center;
    header.VerticalAlignment = TVerticalAlignment::Center;
    header.Background = QColor(230, 230, 230);
    TCellStyle data;
    data.HorizontalAlignment = THorizontalAlignment::Center;
    data.VerticalAlignment = TVerticalAlignment::Center;
    data.Padding = CreatePadding(0.2, 0.2, 0.2, 0.2);
    TCellStyle position(data);
    position.HorizontalAlignment = THorizontalAlignment::Right;
    TCellStyle small(data);
    small.FontSize = 7.8;

    // Detector times exist for the first programs only; a program beyond them has none.
    const int programs = qMin<int>(rc.IloscProg, MaxProgCzasow);
    for (int p = 0; p < programs; ++p) {
        c.TytulStrony = QStringLiteral("Detektory własne (") +
                        QStringLiteral("Pr%1-%2").arg(p).arg(ProgramName(p)) + QLatin1Char(')');
        c.NowaStrona();
        TRaveTable table;
        table.AddColumns(22);
        const double widths[] = {18, 12, 9, 9, 8, -1, 9};
        for (int i = 0; i < 7; ++i) {
            if (widths[i] > 0)
                table.Columns[size_t(i)]->SetWidth(widths[i]);
        }
        for (int i = 7; i < 22; ++i)
            table.Columns[size_t(i)]->SetWidth(6);
        table.RowsAsHeader = 2;
        TRaveRow &first = table.AddRow();
        for (const char *text : {"Pozycja", "Nazwa", "Typ", "Liczy", "Neg", "Awaria", "ext"}) {
            TRaveCell &cell = first.AddCell(&header);
            cell.Text = QString::fromUtf8(text);
            cell.RowSpan = 2;
        }
        for (int k = 1; k <= 5; ++k) {
            TRaveCell &cell = first.AddCell(&header);
            cell.Text = QStringLiteral("Okres %1").arg(k);
            cell.ColSpan = 3;
        }
        TRaveRow &second = table.AddRow();
        for (int k = 1; k <= 5; ++k) {
            for (const char *text : {"O", "P", "N"})
                second.AddCell(&header).Text = QString::fromLatin1(text);
        }
        for (int d = 1; d <= detectorCount(); ++d) {
            const TDetektor &det = Detektory[d];
            if (det.Nazwa.isEmpty())
                continue;
            TRaveRow &row = table.AddRow();
            row.AddCell(&position).Text = QString::asprintf(
                "%2d.%d [%2d] ", det.Adr,
                DetectorTerminal(ModuleTypeAt(fProject.Modules(), det.Modul), det.Kanal), det.Nr);
            row.AddCell(&data).Text = AnsiToText(det.Nazwa);
            static const char *const types[] = {"", "PP", "DI", "DP", "BL"};
            row.AddCell(&data).Text = det.Typ < 5 ? QString::fromLatin1(types[det.Typ])
                                                  : QStringLiteral("?%1?").arg(det.Typ);
            row.AddCell(&data).Text = det.Liczy ? QStringLiteral("T") : QString();
            row.AddCell(&data).Text = det.Negacja ? QStringLiteral("T") : QString();
            QString failure;
            switch (det.Awaria) {
            case 0:
                break;
            case 1:
                failure = QStringLiteral("wzb");
                break;
            case 2:
                failure = QStringLiteral("nwzb");
                break;
            case 3:
                failure = QStringLiteral("ŻM");
                break;
            default:
                failure =
                    QStringLiteral("Pr%1-%2").arg(det.Awaria - 2).arg(ProgramName(det.Awaria - 2));
            }
            row.AddCell(&data).Text = failure;
            row.AddCell(&data).Text = det.NrExt ? QString::number(det.NrExt) : QString();
            const TRekCzasowDetektorow &t = DetektoryCzasy[p + 1][d];
            const quint8 times[] = {t.TO1, t.TP1, t.TN1, t.TO2, t.TP2, t.TN2, t.TO3, t.TP3,
                                    t.TN3, t.TO4, t.TP4, t.TN4, t.TO5, t.TP5, t.TN5};
            for (int i = 0; i < 15; ++i) {
                const TCellStyle *style = i < 2 && times[i] >= 100 ? &small : &data;
                row.AddCell(style).Text =
                    times[i] ? QString::asprintf("%.1f", times[i] / 10.0) : QString();
            }
        }
        TRaveTablePrinter().Print(table, c);
    }
}

void TrGrupy::header()
{
    TCanvas &c = fCanvas;
    const double left = c.SectionLeft();
    const double w = fHeadsWidth;
    const double t = fTypeWidth;
    c.SetTabs(left, {TTab{20, TAlign::Center, 0, BoxNone}, TTab{10, TAlign::Center, 0, BoxNone},
                     TTab{t, TAlign::Center, 0, BoxNone}, TTab{30, TAlign::Center, 0, BoxNone},
                     TTab{w, TAlign::Center, 0, BoxNone}, Header(18), Header(36), Header(36),
                     Header(36), Header(10)});
    c.PrintTabs({QString(), QString(), QString(), QString(), QString(), QStringLiteral("Rg"),
                 QStringLiteral("Rp"), QStringLiteral("Y"), QStringLiteral("G"), QString()});
    c.SetTabs(left,
              {Header(20), Header(10), Header(t), Header(30), Header(w), Header(18), Header(18),
               Header(18), Header(18), Header(18), Header(18), Header(18), Header(10)});
    c.PrintTabs({QStringLiteral("Poz/nr"), QStringLiteral("Skz"), QStringLiteral("Typ grupy"),
                 QStringLiteral("Nazwa grupy"), QStringLiteral("Zawiera sygnalizatory"), QString(),
                 QStringLiteral("U z W"), QStringLiteral("Akcja"), QStringLiteral("U z W"),
                 QStringLiteral("Akcja"), QStringLiteral("U z W"), QStringLiteral("Akcja"),
                 QStringLiteral("Det")});
    const int sides = BoxLeft | BoxRight;
    c.SetTabs(left, {TTab{20, TAlign::Right, 0, sides}, TTab{10, TAlign::Center, 0, sides},
                     TTab{t, TAlign::Left, 0, sides}, TTab{30, TAlign::Left, 0, sides},
                     TTab{w, TAlign::Left, 0, sides}, TTab{18, TAlign::Center, 0, sides},
                     TTab{18, TAlign::Center, 0, sides}, TTab{18, TAlign::Center, 0, sides},
                     TTab{18, TAlign::Center, 0, sides}, TTab{18, TAlign::Center, 0, sides},
                     TTab{18, TAlign::Center, 0, sides}, TTab{18, TAlign::Center, 0, sides},
                     TTab{10, TAlign::Center, 0, sides}});
}

void TrGrupy::Execute()
{
    TCanvas &c = fCanvas;
    c.TytulStrony = QStringLiteral("Grupy sygnalizacyjne");
    c.SpisTresci.DodajTytul(c.TytulStrony, c.Strona_nr);
    c.SetOrientation(TOrientation::Landscape);
    c.NowaStrona();
    // The signal heads take what the fixed columns and the type names leave.
    fTypeWidth = GroupTypeWidth(c.Font);
    fHeadsWidth = qMax(0.0, c.SectionRight() - 126 - 70 - fTypeWidth - c.MarginLeft());
    header();
    c.RepeatHeader = [this] { header(); };
    const int n = groupCount();
    for (int g = 1; g <= n; ++g) {
        if (g == 33) {
            c.CloseBox();
            c.NowaStrona();
            header();
            c.RepeatHeader = [this] { header(); };
        }
        const TRGrup &grp = Grupy[g];
        QString heads = AnsiToText(grp.Sygnalizatory);
        heads.remove(QLatin1Char('#'));
        c.PrintTabs(
            {QString::asprintf("%d / [%2d]", grp.Adr, g),
             QString(QChar(QLatin1Char('A').unicode() + grp.Sk)), NameOf(TypyGrup, grp.Typ),
             AnsiToText(grp.Nazwa), heads, NameOf(Akcje, grp.R1akcja),
             QStringLiteral("%1 z %2").arg(grp.R2uszk).arg(grp.R2tot), NameOf(Akcje, grp.R2akcja),
             QStringLiteral("%1 z %2").arg(grp.Yuszk).arg(grp.Ytot), NameOf(Akcje, grp.Yakcja),
             QStringLiteral("%1 z %2").arg(grp.Guszk).arg(grp.Gtot), NameOf(Akcje, grp.Gakcja),
             grp.DetLamp == 255 ? QString() : QString::number(grp.DetLamp + 1)});
        if (g % 4 == 0)
            c.CloseBox();
    }
    c.CloseBox();
    c.RepeatHeader = {};
}

QString TrPolaczenieGrup::HeadsOnTrack(const QString &heads, int groupType, int track)
{
    QStringList items;
    static const QRegularExpression separators(QStringLiteral("[,;]"));
    for (const QString &raw : heads.split(separators)) {
        const QString item = raw.trimmed();
        if (item.isEmpty())
            break;
        items.append(item);
    }
    const auto is = [groupType](std::initializer_list<int> types) {
        return std::find(types.begin(), types.end(), groupType) != types.end();
    };
    QString out;
    for (const QString &item : items) {
        const bool marked = item.startsWith(QLatin1Char('#'));
        const QString bare = marked ? item.mid(1) : item;
        bool shown = false;
        switch (track) {
        case 0:
            shown = !marked && is({tgrK, tgrP, tgrT, tgrR, tgrK2});
            break;
        case 1:
            shown = marked;
            break;
        case 2:
            shown = is({tgrK, tgrYB, tgrK2});
            break;
        default:
            shown = is({tgrK, tgrP, tgrT, tgrS, tgrR, tgrK2});
            break;
        }
        if (shown)
            out += bare + QLatin1String("  ");
    }
    return out;
}

void TrPolaczenieGrup::header()
{
    TCanvas &c = fCanvas;
    c.SetOrientation(TOrientation::Portrait);
    c.NowaStrona();
    c.LineHeight = 10;
    const double w = c.SectionWidth;
    const double t = GroupTypeWidth(c.Font);
    c.SetTabs(c.SectionLeft(),
              {Header(10), Header(40), Header(t), Header(15), Header(10), Header(w - 75 - t)});
    c.PrintTabs({QStringLiteral("Nr"), QStringLiteral("Nazwa grupy"), QStringLiteral("Typ grupy"),
                 QStringLiteral("Styk"), QStringLiteral("Tor"), QStringLiteral("Sygnalizatory")});
}

void TrPolaczenieGrup::moduleHeading(int address)
{
    TCanvas &c = fCanvas;
    if (address == VirtualModuleBaseAddress)
        return;
    const TFontSpec font = c.Font;
    c.Font.Bold = true;
    c.Font.Italic = true;
    c.SetTabs(c.SectionLeft(), {Cell(c.SectionWidth)});
    c.PrintTabs({QStringLiteral("Moduł przyłączeniowy %1").arg(address)});
    c.Font = font;
}

void TrPolaczenieGrup::Execute()
{
    TCanvas &c = fCanvas;
    c.SpisTresci.DodajTytul(c.TytulStrony, c.Strona_nr);
    header();
    const int n = groupCount();
    for (int g = 1; g <= n; ++g) {
        const TRGrup &grp = Grupy[g];
        const bool prints = !grp.Nazwa.isEmpty() && grp.Typ != tgrW;
        const bool newModule = grp.Adr != fAddress;
        // Every group that prints its four rows checks the room first, the last one too.
        const int need = 4 + (newModule && grp.Adr != VirtualModuleBaseAddress ? 1 : 0);
        if (prints && c.LinesLeft() < need) {
            header();
            if (!newModule)
                moduleHeading(fAddress);
        }
        if (newModule) {
            fAddress = grp.Adr;
            fTerminal = 1;
            moduleHeading(fAddress);
        }
        if (!prints)
            continue;
        const double w = c.SectionWidth;
        const double t = GroupTypeWidth(c.Font);
        const int sides = BoxLeft | BoxRight;
        const QList<TTab> tabs = {
            TTab{10, TAlign::Right, 0, sides},  TTab{40, TAlign::Left, 0, sides},
            TTab{t, TAlign::Left, 0, sides},    TTab{15, TAlign::Center, 0, sides},
            TTab{10, TAlign::Center, 0, sides}, TTab{w - 75 - t, TAlign::Left, 0, sides}};
        QList<TTab> firstTabs = tabs;
        for (TTab &t : firstTabs)
            t.Box |= BoxTop;
        const QString heads = AnsiToText(grp.Sygnalizatory);
        const auto terminal = [this] { return QString::asprintf("%2d.%d", fAddress, fTerminal++); };
        c.SetTabs(c.SectionLeft(), firstTabs);
        c.PrintTabs({QString(), QString(), QString(), terminal(), QStringLiteral("RP"),
                     HeadsOnTrack(heads, grp.Typ, 0)});
        c.SetTabs(c.SectionLeft(), tabs);
        c.PrintTabs({QString::number(g), AnsiToText(grp.Nazwa), NameOf(TypyGrup, grp.Typ),
                     terminal(), QStringLiteral("RG"), HeadsOnTrack(heads, grp.Typ, 1)});
        c.PrintTabs({QString(), QString(), QString(), terminal(), QStringLiteral("Y"),
                     HeadsOnTrack(heads, grp.Typ, 2)});
        c.PrintTabs({QString(), QString(), QString(), terminal(), QStringLiteral("G"),
                     HeadsOnTrack(heads, grp.Typ, 3)});
        c.CloseBox();
    }
}

void TrPolaczenieDetektorow::header()
{
    TCanvas &c = fCanvas;
    c.SetOrientation(TOrientation::Portrait);
    c.NowaStrona();
    c.LineHeight = 6;
    const double w = c.SectionWidth;
    c.SetTabs(c.SectionLeft(), {Header(10), Header(40), Header(20), Header(15), Header(w - 85)});
    c.PrintTabs({QStringLiteral("Nr"), QStringLiteral("Nazwa"), QStringLiteral("Typ"),
                 QStringLiteral("Styk"), QStringLiteral("Uwagi")});
    c.LineHeight = 2;
    c.PrintTabs({});
    c.LineHeight = 6;
    c.CloseBox();
    c.NewLine();
}

void TrPolaczenieDetektorow::dataTabs()
{
    const double w = fCanvas.SectionWidth;
    fCanvas.SetTabs(fCanvas.SectionLeft(), {Cell(10, TAlign::Right), Cell(40), Cell(20),
                                            Cell(15, TAlign::Center), Cell(w - 85)});
}

void TrPolaczenieDetektorow::moduleHeading(int address)
{
    TCanvas &c = fCanvas;
    const TFontSpec font = c.Font;
    c.Font.Bold = true;
    c.Font.Italic = true;
    c.SetTabs(c.SectionLeft(), {Cell(c.SectionWidth)});
    c.PrintTabs({QStringLiteral("Moduł przyłączeniowy %1").arg(address)});
    c.Font = font;
    dataTabs();
}

void TrPolaczenieDetektorow::roomInBlock(int address)
{
    if (fCanvas.LinesLeft() < 3) {
        header();
        moduleHeading(address);
    }
}

void TrPolaczenieDetektorow::detectorRow(int d, const QString &terminal, bool videoInput)
{
    const bool named = !DetectorName(d).isEmpty();
    QString type;
    if (named && Detektory.contains(d)) {
        static const char *const types[] = {"", "PP", "DI", "DP", "BL"};
        const int code = Detektory[d].Typ;
        type = code < 5 ? QString::fromLatin1(types[code]) : QString();
        if (videoInput)
            type = QStringLiteral("DI-%1").arg(type);
    }
    fCanvas.PrintTabs({QString::asprintf("%3d ", d), DetectorName(d), type, terminal, QString()});
}

void TrPolaczenieDetektorow::outputRow(int o, const QString &terminal)
{
    QString remarks;
    if (Wy24V.contains(o)) {
        switch (Wy24V[o].TypWyjscia) {
        case 1:
            remarks = QStringLiteral("Lampka przycisku %1").arg(DetectorName(Wy24V[o].Detektor));
            break;
        case 2:
            remarks = QStringLiteral("Normalne - sterowane funkcją");
            break;
        case 3:
            remarks = QStringLiteral("Przerywane - sterowane funkcją");
            break;
        default:
            break;
        }
    }
    const bool named = !OutputName(o).isEmpty();
    fCanvas.PrintTabs({QString::asprintf("%3d", o), OutputName(o),
                       named ? QStringLiteral("WY24(+)") : QString(), terminal, remarks});
}

void TrPolaczenieDetektorow::Execute()
{
    TCanvas &c = fCanvas;
    c.SpisTresci.DodajTytul(c.TytulStrony, c.Strona_nr);
    header();

    // The central unit's own inputs and outputs: the channels of its module, on the terminals
    // the editors show for them (outputs after the eight inputs). Tables without a central unit
    // in the module list take the first eight of each, as the releases before the list did.
    const int cpu = 31;
    const QList<TModule> &modules = fProject.Modules();
    int cpuModule = -1;
    for (int i = 0; i < modules.size() && cpuModule < 0; ++i) {
        if (modules.at(i).Description.Id == ModuleId_CPU)
            cpuModule = i;
    }
    QList<std::pair<int, int>> inputs, outputs; // table number and terminal
    if (cpuModule >= 0) {
        for (int d = 1; d <= detectorCount(); ++d) {
            if (Detektory[d].Modul == cpuModule)
                inputs.append({d, DetectorTerminal(ModuleId_CPU, Detektory[d].Kanal)});
        }
        for (int o = 1; o <= outputCount(); ++o) {
            if (Wy24V[o].Modul == cpuModule)
                outputs.append({o, Wy24V[o].Kanal + 9});
        }
    } else {
        for (int k = 1; k <= 8; ++k) {
            inputs.append({k, k});
            outputs.append({k, k + 8});
        }
    }
    moduleHeading(cpu);
    for (const auto &[d, terminal] : inputs) {
        roomInBlock(cpu);
        const bool named = !DetectorName(d).isEmpty();
        QString type;
        if (named) {
            static const char *const types[] = {"", "PP", "DI", "DP", "BL"};
            const TDetektor &det = Detektory[d];
            type = QStringLiteral("IN(%1)-%2")
                       .arg(det.Negacja ? QStringLiteral("NZ") : QStringLiteral("NO"),
                            det.Typ < 5 ? QString::fromLatin1(types[det.Typ]) : QString());
        }
        c.PrintTabs({QString::asprintf("%3d ", d), DetectorName(d), type,
                     QStringLiteral("31.%1").arg(terminal),
                     Detektory[d].Typ == 1 ? QStringLiteral("Przycisk pieszego") : QString()});
    }
    c.CloseBox();
    for (const auto &[o, terminal] : outputs) {
        roomInBlock(cpu);
        outputRow(o, QStringLiteral("31.%1").arg(terminal));
    }
    c.CloseBox();
    roomInBlock(cpu);
    c.PrintTabs({QStringLiteral("LA+"), QString(), QStringLiteral("Rs-485"),
                 QStringLiteral("31.17"), QString()});
    c.PrintTabs({QStringLiteral("LB-"), QString(), QStringLiteral("Rs-485"),
                 QStringLiteral("31.18"), QString()});
    c.PrintTabs({QStringLiteral("LG "), QString(), QStringLiteral("Rs-485"),
                 QStringLiteral("31.19"), QString()});
    c.SetTabs(c.SectionLeft(), {Cell(c.SectionWidth)});
    c.PrintTabs({QStringLiteral("N - wspólny potencjał dla wejść i wyjść (-)")});
    c.CloseBox();
    c.NewLine();

    // The modules, found through the detectors that sit on them; the central unit's channels
    // are done.
    const int n = detectorCount();
    fDetektor = cpuModule >= 0 ? 1 : 9;
    fWyjscie = cpuModule >= 0 ? 1 : 9;
    const auto nextOutput = [&] {
        while (cpuModule >= 0 && fWyjscie <= outputCount() && Wy24V[fWyjscie].Modul == cpuModule)
            ++fWyjscie;
        return fWyjscie++;
    };
    while (fDetektor <= n) {
        const int index = Detektory[fDetektor].Modul;
        if (index >= modules.size()) {
            ++fDetektor;
            continue;
        }
        const TModule &module = modules.at(index);
        const int address = module.BaseAddress;
        const int type = module.Description.Id;
        if (type != ModuleId_LD8 && type != ModuleId_VI32 && type != ModuleId_IO16) {
            ++fDetektor;
            continue;
        }
        if (c.LinesLeft() < 3)
            header();
        moduleHeading(address);
        if (type == ModuleId_LD8 || type == ModuleId_VI32) {
            const int channels = type == ModuleId_LD8 ? 8 : 32;
            for (int k = 1; k <= channels; ++k) {
                roomInBlock(address);
                detectorRow(fDetektor++, QString::asprintf("%2d.%d", address, k),
                            type == ModuleId_VI32);
            }
        } else {
            for (int k = 1; k <= 16; ++k) {
                roomInBlock(address);
                outputRow(nextOutput(), QString::asprintf("%2d.%d", address, k));
            }
            if (c.LinesLeft() < 5) {
                c.CloseBox();
                header();
                moduleHeading(address);
            }
            for (int k = 17; k <= 32; ++k) {
                roomInBlock(address);
                detectorRow(fDetektor++, QString::asprintf("%2d.%d", address, k), true);
            }
        }
        c.CloseBox();
        c.NewLine();
        if (c.LinesLeft() < 5 && fDetektor <= n)
            header();
    }
}
