/*
 * Writes the C tables of the generated controller program, each as a declaration line, usually a
 * column comment, and one initialiser row per entry. Rows come from the process-wide controller
 * tables, which are indexed from 1 up to their counts in rc, and from the project's coordination,
 * dimming, intergreen and module settings. Some writers check their input and throw TError, naming
 * the offending item: for a module index or card position out of range, a module base address
 * outside 0..63, or an imported variable number that is not an integer. Each writer only appends
 * to w, so the order of the tables in the output is set by the caller.
 */
#include "generation/GeneratorTables.h"

#include "model/Error.h"
#include "model/Helpers.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/ScheduleTime.h"
#include "model/Tables.h"

#include <cmath>

namespace {

// Looks up the module that a detector or group refers to by 0-based index. An index outside the
// project's module list throws TError naming the referring item as `what` and `number`, rather
// than reading past the list; otherwise it returns a reference into the list.
const TModule &moduleAt(const QList<TModule> &modules, int index, const char *what, int number)
{
    if (index < 0 || index >= modules.size())
        throw TError(QStringLiteral("%1 %2 odwołuje się do modułu o indeksie %3, a projekt ma "
                                    "%4 modułów.")
                         .arg(QString::fromUtf8(what))
                         .arg(number)
                         .arg(index)
                         .arg(modules.size()));
    return modules.at(index);
}

} // namespace

QByteArray TypDetektora(int code)
{
    static const char *const names[] = {"detNO", "detPP", "detDI", "detDP", "detBL"};
    // The lower bound matters as much as the upper: a negative code would index before the array.
    if (code >= 0 && code < 5)
        return names[code];
    return QByteArray::number(code);
}

// Starting from "0" keeps the expression valid C when no flag applies, and lets every flag be
// appended as "|NAME". A master that takes its program from the scheduler yields
// "0|TRYB_NADRZEDNY|TRYB_KOORDYNOWANY|TRYB_HARMONOGRAM", while a slave gets only TRYB_KOORDYNOWANY
// from its role.
QByteArray GetWorkMode(const TProject &project)
{
    const TCoordination &c = project.Coordination();
    QByteArray mode = "0";
    if (c.Role == ControllerRole_Master)
        mode += "|TRYB_NADRZEDNY|TRYB_KOORDYNOWANY";
    else if (c.Role == ControllerRole_Slave)
        mode += "|TRYB_KOORDYNOWANY";
    if (c.ProgramSource == ProgramSource_Scheduler)
        mode += "|TRYB_HARMONOGRAM";
    if (c.CentralControl)
        mode += "|TRYB_CENTR_STER";
    if (c.DataExchange)
        mode += "|TRYB_WYM_DAN";
    return mode;
}

void PiszTKOL(TCWriter &w, const TProject &project)
{
    // The sum is clamped to 0..254 rather than cut to its low byte: a negative correction
    // would otherwise turn into 255, which tells the controller the groups do not conflict.
    const TIntergreenMatrix::TByteTable table =
        CombinedIntergreen(project.IntergreenMatrix(), project.IntergreenCorMatrix()).ToByteTable();
    // Every cell is padded to three characters and followed by a comma. C accepts a trailing comma
    // before a closing brace, so the last cell of a row needs no special case.
    w.Line("const TTMZ TMZ[64] = {// Tablica czasów międzyzielonych");
    for (const auto &row : table) {
        w.Put('{');
        for (const quint8 cell : row)
            w.Int(cell, 3).Put(',');
        w.Line("},");
    }
    w.Line("};");
}

void PiszTRegJasnosci(TCWriter &w, const TDimming &dimming)
{
    w.Line("TRegJasnosci RegJasnosci ={");
    w.Line("// Tryb, Kzal, Kwyl, Długość, Szerokość x 10000");
    // The fields follow the order of the column comment written above. Latitude comes last with no
    // trailing comma.
    w.Int(int(dimming.Mode)).Put(", ").Int(dimming.OnCorrection).Put(", ");
    w.Int(dimming.OffCorrection).Put(", ").Int(dimming.Longitude).Put(", ");
    w.Int(dimming.Latitude).Eol();
    w.Line("};");
}

// The output is transposed relative to the source: Terminy is indexed [day][entry], while the C
// array has one row per entry 1..IloscTerminow holding one {hour, minute, program} per day
// 1..MaxDni. The packed time t.czas is split by DecodeScheduleTime.
void PiszTerminy(TCWriter &w)
{
    const int n = rc.IloscTerminow;
    w.Put("const TTermin Terminy[").Int(n).Line("] ={");
    w.Line("// {godz, minuta, Program}");
    for (int i = 1; i <= n; ++i) {
        w.Put('{');
        for (int d = 1; d <= MaxDni; ++d) {
            const TTermin &t = Terminy[d][i];
            const TScheduleTime time = DecodeScheduleTime(t.czas);
            w.Put('{').Int(time.Hour, 2).Put(',').Int(time.Minute, 2).Put(',');
            w.Int(t.progr, 2).Put("}, ");
        }
        w.Line("},");
    }
    w.Line("};");
}

void PiszCzasyDetektorow(TCWriter &w)
{
    w.Line("// (TO, TP, TN");
    const int detectors = rc.IloscDet;
    // One array per program, named by the 0-based program number. Programs for which IsZM holds
    // are skipped, so the names can have gaps, e.g. CzasyDetektoraP0 and CzasyDetektoraP2 without
    // P1.
    for (int p = 1; p <= rc.IloscProg; ++p) {
        if (IsZM(Programy.GetProg(p - 1)))
            continue;
        w.Put("TCzasyDetektora CzasyDetektoraP").Int(p - 1).Put('[').Int(detectors).Line("]={");
        for (int d = 1; d <= detectors; ++d) {
            const TRekCzasowDetektorow &c = DetektoryCzasy[p][d];
            // Gathering the five (TO, TP, TN) triples lets one loop write them. The last triple's
            // "}}," also closes the detector's row.
            const quint8 triples[5][3] = {{c.TO1, c.TP1, c.TN1},
                                          {c.TO2, c.TP2, c.TN2},
                                          {c.TO3, c.TP3, c.TN3},
                                          {c.TO4, c.TP4, c.TN4},
                                          {c.TO5, c.TP5, c.TN5}};
            w.Put('{');
            for (int t = 0; t < 5; ++t) {
                w.Put('{').Int(triples[t][0], 3).Put(',').Int(triples[t][1], 3).Put(',');
                w.Int(triples[t][2], 3).Put(t < 4 ? "}," : "}},");
            }
            w.Eol();
        }
        w.Line("};");
    }
}

void PiszGrupy(TCWriter &w)
{
    const int n = rc.IloscGrup;
    w.Put("const TGrupa Grupy[").Int(n).Line("] ={");
    w.Line("// Poz, Adr, Typ, Sk, ZM, Nazwa, Sygnalizatory, "
           "R1ak,R2spa,R2tot,R2ak,Yspa,Ytot,Yak,Gspa,Gtot,Gak,Lampka,Ext");
    for (int i = 1; i <= n; ++i) {
        const TRGrup &g = Grupy[i];
        // Each row holds Adr padded to three, the fourteen numeric fields of the list, the quoted
        // name and signal heads, then the lamp detector and extension number. The casts give the
        // initialiser list a single type, int.
        w.Put('{').Int(g.Adr, 3);
        for (const int v :
             {int(g.Kanal), int(g.Typ), int(g.Sk), int(BoolToByte(g.ZM)), int(g.R1akcja),
              int(g.R2tot), int(g.R2uszk), int(g.R2akcja), int(g.Ytot), int(g.Yuszk), int(g.Yakcja),
              int(g.Gtot), int(g.Guszk), int(g.Gakcja)})
            w.Put(',').Int(v);
        w.Put(',').QuotedAnsi(g.Nazwa).Put(',').QuotedAnsi(g.Sygnalizatory);
        w.Put(',').Int(g.DetLamp).Put(',').Int(g.NrExt).Line("},");
    }
    w.Line("};");
}

void PiszSterObce(TCWriter &w)
{
    const int n = rc.IloscSter;
    w.Put("TSterObcy SterObce[").Int(n).Line("] ={");
    w.Line("// Nazwa, IP, Opis");
    for (int i = 1; i <= n; ++i) {
        // One row per foreign controller, from the 1-based Sterowniki table.
        const TSterowniki &s = Sterowniki[i];
        w.Put('{').QuotedAnsi(s.Nazwa).Put(',').QuotedAnsi(s.IP).Put(',');
        w.QuotedAnsi(s.Opis).Line("},");
    }
    w.Line("};");
}

void PiszGrupyObce(TCWriter &w)
{
    const int n = rc.IloscGrupObcych;
    w.Put("TGrupaObca GrupyObce[").Int(n).Line("] = {");
    w.Line("// Sterownik, Grupa, Nazwa");
    for (int i = 1; i <= n; ++i) {
        // One row per foreign group: the controller, the group on it and its name.
        const TRGrupyObce &g = GrupyObce[i];
        w.Put('{').Int(g.sterownik).Put(',').Int(g.grupa).Put(',').QuotedAnsi(g.Nazwa).Line("},");
    }
    w.Line("};");
}

void PiszDetektoryObce(TCWriter &w)
{
    const int n = rc.IloscDetObcych;
    w.Put("TDetObcy DetObce[").Int(n).Line("] ={");
    w.Line("// (Sterownik, Detektor, Nazwa det");
    for (int i = 1; i <= n; ++i) {
        const TRDetObcych &d = DetObce[i];
        // One row per foreign detector: the controller and detector numbers, each padded to two,
        // and the name.
        w.Put('{').Int(d.sterownik, 2).Put(',').Int(d.Detektor, 2).Put(", ");
        w.QuotedAnsi(d.Nazwa).Line("},");
    }
    w.Line("};");
}

void PiszDetektory(TCWriter &w)
{
    const int n = rc.IloscDet;
    w.Put("TDetektor Detektory[").Int(n).Line("] = {");
    w.Line("// Adr; Kanal; Typ; Liczy; Negacja; Awaria; Nazwa; Lampka; NrExt; Długość");
    for (int i = 1; i <= n; ++i) {
        const TDetektor &d = Detektory[i];
        w.Put('{').Int(d.Adr, 2).Put(", ").Int(d.Kanal, 2).Put(", ");
        // The type is written as its symbolic name, and the booleans become 0 or 1.
        w.Bytes(TypDetektora(d.Typ)).Put(", ");
        w.Int(BoolToByte(d.Liczy)).Put(", ").Int(BoolToByte(d.Negacja)).Put(", ");
        w.Int(d.Awaria).Put(", ").QuotedAnsi(d.Nazwa).Put(", ").Int(d.Lampka).Put(", ");
        w.Int(d.NrExt).Put(", ").Int(d.Length).Line("},");
    }
    w.Line("};");
}

void WriteQueueChannels(TCWriter &w, const QList<TQueueChannel> &channels)
{
    w.Put("TKolejka QueueChannels[").Int(channels.size()).Line("] = {");
    for (const TQueueChannel &q : channels) {
        // A row holds the total detector count, the constants 120 and 0, and one {index, sign}
        // pair per detector, with 1-based detector numbers turned 0-based. Entry detectors {3,4}
        // and exit detector {7} give "{ 3, 120, 0, {{2,1},{3,1},{6,-1}}}, // name".
        w.Put("{ ").Int(q.InDetectors.size() + q.OutDetectors.size()).Put(", ").Int(120);
        w.Put(", ").Int(0).Put(", {");
        for (qsizetype i = 0; i < q.InDetectors.size(); ++i) {
            if (i > 0)
                w.Put(',');
            w.Put('{').Int(quint8(q.InDetectors.at(i) - 1)).Put(",1}");
        }
        // Without entry detectors a leading comma would not compile.
        if (!q.InDetectors.isEmpty())
            w.Put(',');
        for (qsizetype i = 0; i < q.OutDetectors.size(); ++i) {
            if (i > 0)
                w.Put(',');
            w.Put('{').Int(quint8(q.OutDetectors.at(i) - 1)).Put(",-1}");
        }
        w.Put("}}, // ").Text(q.Name).Eol();
    }
    w.Line("};");
}

void WriteStatisticChannels(TCWriter &w, const QList<TStatisticsChannel> &channels)
{
    w.Put("TKanalPomiarowy StatisticChannels[").Int(channels.size()).Line("] = {");
    w.Line("// Nazwa, pozycja, adres_wjazdowy, adres_zjazdowy, odleglosc");
    for (const TStatisticsChannel &c : channels) {
        // The loop indexes are used directly as positions in the 1-based Detektory table. The row
        // takes the first loop's address and channel but only the second loop's channel.
        const TDetektor &first = Detektory[c.FirstLoopIdx];
        const TDetektor &second = Detektory[c.SecondLoopIdx];
        w.Put("{ ").Quoted(c.Name).Put(", ").Int(first.Adr).Put(", ").Int(first.Kanal);
        // Integer division truncates: a distance of 125 is written as 12.
        w.Put(", ").Int(second.Kanal).Put(", ").Int(c.Distance / 10).Line(" },");
    }
    w.Line("};");
}

void WriteStatisticThresholds(TCWriter &w, const QList<TStatisticThreshold> &thresholds)
{
    w.Put("TProgStatystyki StatisticThresholds[").Int(thresholds.size()).Line("] = {");
    w.Line("// Nazwa, Próg");
    for (const TStatisticThreshold &t : thresholds)
        w.Put('{').Quoted(t.Name).Put(", ").Int(t.Threshold / 10).Line("},");
    w.Line("};");
}

void PiszTablicaPrzejscia(TCWriter &w, const TProject &project)
{
    struct TCell
    {
        quint8 module = 0;
        quint8 index = 0;
    };
    // The grid is indexed by card position (0..63) and channel (0..31); each cell holds a module
    // type Id and a 0-based element index. Cells that nothing claims stay {0,0}.
    TCell grid[64][32] = {};
    // Checks the position before returning the cell, so a bad Adr or Kanal throws TError naming
    // the item instead of writing outside the grid.
    auto place = [&grid](int adr, int kanal, const char *what, int number) -> TCell & {
        if (adr < 0 || adr > 63 || kanal < 0 || kanal > 31)
            throw TError(QStringLiteral("%1 %2 leży na pozycji karty %3, kanał %4; dozwolone są "
                                        "pozycje 0..63 i kanały 0..31.")
                             .arg(QString::fromUtf8(what))
                             .arg(number)
                             .arg(adr)
                             .arg(kanal));
        return grid[adr][kanal];
    };
    const QList<TModule> &modules = project.Modules();
    for (int d = 1; d <= rc.IloscDet; ++d) {
        const TDetektor &det = Detektory[d];
        TCell &cell = place(det.Adr, det.Kanal, "Detektor", d);
        cell.module = moduleAt(modules, det.Modul, "Detektor", d).Description.Id;
        // A detector's cell takes its own number made 0-based, while a group's cell takes its
        // table position g-1.
        cell.index = quint8(det.Nr - 1);
    }
    // Groups after detectors: a group and a detector on the same channel leave the group.
    for (int g = 1; g <= rc.IloscGrup; ++g) {
        const TRGrup &grp = Grupy[g];
        TCell &cell = place(grp.Adr, grp.Kanal, "Grupa", g);
        cell.module = moduleAt(modules, grp.Modul, "Grupa", g).Description.Id;
        cell.index = quint8(g - 1);
    }
    w.Put("TPrzejscia Przejscia[").Int(64).Line("] ={");
    for (int r = 0; r < 64; ++r) {
        w.Put("/*").Int(r, 2).Put("*/ {");
        for (int c = 0; c < 32; ++c)
            w.Put("{0x").Hex(grid[r][c].module, 2).Put(',').Int(grid[r][c].index, 3).Put("},");
        w.Line("},");
    }
    w.Line("};");
}

void PiszModuly(TCWriter &w, const QList<TModule> &modules)
{
    // Moduly refers to the module types by their position in this list, its InfoId column, so both
    // tables must be built from the same GetAvailable result.
    const QList<TModuleDescription> types = TModuleDescription::GetAvailable();
    w.Put("TSpisModulow SpisModulow[").Int(types.size()).Line("] = {");
    w.Line("// Id, U, Nazwa, Opis");
    for (const TModuleDescription &t : types) {
        w.Put("{0x").Hex(t.Id, 2).Put(", ").Int(t.Height).Put(", ").Quoted(t.Name).Put(", ");
        w.Quoted(t.Description).Line("},");
    }
    w.Line("};");

    // Slots are keyed by base address. When two modules share an address, the later one in the
    // list overwrites the earlier. The pointers stay valid because modules is not changed during
    // the call.
    const TModule *slots[64] = {};
    for (const TModule &m : modules) {
        if (m.BaseAddress < 0 || m.BaseAddress > 63)
            throw TError(QStringLiteral("Moduł %1 ma adres bazowy %2; dozwolone są adresy 0..63.")
                             .arg(m.Description.Name)
                             .arg(m.BaseAddress));
        slots[m.BaseAddress] = &m;
    }
    w.Put("TModul Moduly[").Int(64).Line("] = {");
    w.Line("// poz, AdrBazowy, Typ, Ilość kanałów, InfoId");
    // Position 0 is always written as a fixed all-zero row, and the loop starts at 1. A module at
    // base address 0 is checked but never written.
    w.Line("/* 0*/ { 0,  0, 0x00, 0, 0},");
    for (int i = 1; i < 64; ++i) {
        const TModule empty;
        // Free positions use a default-constructed TModule.
        const TModule &m = slots[i] ? *slots[i] : empty;
        // info stays -1 when no available type has the module's Id.
        int info = -1;
        for (int t = 0; t < types.size(); ++t) {
            if (types.at(t).Id == m.Description.Id) {
                info = t;
                break;
            }
        }
        // The base address fills both the poz and AdrBazowy columns.
        w.Put("/*").Int(i, 2).Put("*/ {").Int(m.BaseAddress, 2).Put(", ").Int(m.BaseAddress, 2);
        w.Put(", 0x").Hex(m.Description.Id, 2).Put(", ").Int(m.Description.ChannelsCount);
        w.Put(", ").Int(info).Line("},");
    }
    w.Line("};");
}

void PiszPracaSieciowa(TCWriter &w, const TProject &project)
{
    const TCoordination &c = project.Coordination();
    QByteArray in = "KO_NONE";
    // The input coordination source depends on TBSource and, for a master source, also on
    // MediumIn. A value not handled by either switch leaves KO_NONE.
    switch (c.TBSource) {
    case TBSource_None:
        break;
    case TBSource_Master:
        switch (c.MediumIn) {
        case CoordinationMedium_RS485:
            in = "KO_Q38_RAW_RS485";
            break;
        case CoordinationMedium_LAN:
            in = "KO_VLM_UDP_ETH";
            break;
        case CoordinationMedium_LAN_Q38:
            in = "KO_Q38_UDP_ETH";
            break;
        }
        break;
    case TBSource_Time:
        in = "KO_REALTIME_CLOCK";
        break;
    case TBSource_In8:
        in = "KO_SIMPLE_INPUT";
        break;
    }
    QByteArray out = "KO_NONE";
    // Only a master sends coordination. Its output ORs every medium in MediumOut onto KO_NONE,
    // e.g. "KO_NONE|KO_Q38_RAW_RS485|KO_VLM_UDP_ETH" for RS485 plus LAN.
    if (c.Role == ControllerRole_Master) {
        if (c.MediumOut.Contains(CoordinationMedium_RS485))
            out += "|KO_Q38_RAW_RS485";
        if (c.MediumOut.Contains(CoordinationMedium_LAN))
            out += "|KO_VLM_UDP_ETH";
        if (c.MediumOut.Contains(CoordinationMedium_LAN_Q38))
            out += "|KO_Q38_UDP_ETH";
    }
    const QByteArray exchange = c.DataExchange ? "WD_UDP_BCAST_ETH" : "WD_NONE";
    QByteArray time = "TSRC_NONE";
    switch (c.TimeSynchronization) {
    case TimeSynchronization_None:
        break;
    case TimeSynchronization_Master:
        time = "TSRC_MASTER";
        break;
    case TimeSynchronization_CorvexHub:
        time = "TSRC_CHUB";
        break;
    case TimeSynchronization_NTP:
        time = "TSRC_NTP";
        break;
    case TimeSynchronization_GPS:
        time = "TSRC_GPS";
        break;
    }
    w.Line("// koordynacja_we, koordynacja_wy, wymiana_danych, zrodlo_czasu, monitoring");
    w.Put("TPracaSieciowa PracaSieciowa = {").Bytes(in).Put(", ");
    w.Bytes(out).Put(", ").Bytes(exchange).Put(", ");
    // The monitoring field is always CHUB_ETHERNET, whatever the coordination settings.
    w.Bytes(time).Line(", CHUB_ETHERNET};");
}

void PiszGrupyTrends(TCWriter &w)
{
    w.EmptyLine();
    w.Put("const TGrupaTrends GrupaTrends[").Int(rc.IloscGrup).Line("] = {");
    for (int i = 1; i <= rc.IloscGrup; ++i) {
        const TRGrup &g = Grupy[i];
        auto hex = [&w](quint8 v) -> TCWriter & { return w.Put("0x").Hex(v, 2); };
        w.Put('{');
        // Iterating over pointers to okr_g, okr_f and okr_a lets one body write all three 3-byte
        // arrays. The comparison with &g.okr_g only picks the first array's brace spacing.
        for (const auto *group : {&g.okr_g, &g.okr_f, &g.okr_a}) {
            w.Put(group == &g.okr_g ? "{" : "{ ");
            hex((*group)[0]).Put(", ");
            hex((*group)[1]).Put(", ");
            hex((*group)[2]).Put("},");
        }
        w.Put("{ ");
        // The first eight bytes of okr_u carry trailing separators, and the ninth closes both the
        // array and the group's row.
        for (int u = 0; u < 8; ++u)
            hex(g.okr_u[size_t(u)]).Put(", ");
        hex(g.okr_u[8]).Line("}}, ");
    }
    w.Line("};");
    w.EmptyLine();
}

void PiszDaneTRENDS(TCWriter &w)
{
    // Nothing at all is written without TRENDS data.
    if (!Trends.Jest)
        return;
    w.Line("const TDaneTrends DaneTrends ={");
    w.Int(Trends.IdSk).Line(",");
    w.Int(Trends.StgLen).Line(",");
    w.Int(Trends.StgCRC).Line(",");
    w.Int(Trends.NrProgramuAS).Line(",");
    // The structure refers to GrupaTrends by name, so PiszGrupyTrends must write its table earlier
    // in the generated file for C to compile it.
    w.Line("GrupaTrends");
    w.Line("};");
}

void PiszWy24V(TCWriter &w)
{
    const int n = rc.IloscWy24V;
    // A function is written only when its text holds more than blanks and control characters.
    auto hasFunction = [](const TAnsiString &text) {
        return std::any_of(text.begin(), text.end(), [](char c) { return uchar(c) > ' '; });
    };
    // The first pass writes the functions and the second writes the table. Both use the same
    // hasFunction test, so every pointer in the table names a function written above it.
    for (int i = 1; i <= n; ++i) {
        const TWy24V &o = Wy24V[i];
        if (!hasFunction(o.Funkcja))
            continue;
        // Functions are named by the 1-based output number, e.g. _fWy24V_3.
        w.Put("uchar _fWy24V_").Int(i).Line("(void) {");
        // The stored text, converted to UTF-8, becomes the function body verbatim.
        w.Bytes(AnsiToUtf8(o.Funkcja)).Eol();
        w.Line("}");
    }
    w.Put("TWy24V Wy24V[").Int(n).Line("]={");
    for (int i = 1; i <= n; ++i) {
        const TWy24V &o = Wy24V[i];
        w.Put('{').Int(o.Adr).Put(", ").Int(OdZera(o.Nr)).Put(", ").Int(OdZera(o.Modul));
        w.Put(", ").Int(o.Kanal).Put(", ").QuotedAnsi(o.Nazwa).Put(", ").Int(o.TypWyjscia);
        w.Put(", ").Int(o.TypLampki).Put(", ").Int(OdZera(o.grupa)).Put(", ");
        w.Int(OdZera(o.Detektor)).Put(", ");
        if (hasFunction(o.Funkcja))
            w.Put("(uchar (*)(void))_fWy24V_").Int(i);
        else
            w.Put("(uchar (*)(void))0");
        w.Line("},");
    }
    w.Line("};");
}

bool ParseIntegerText(const QString &text, int &value)
{
    QString t = text.trimmed();
    bool negative = false;
    // The sign is taken once, before any hex prefix, so "-$1F" gives -31 and " +0x10 " gives 16.
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        negative = t.front() == QLatin1Char('-');
        t.remove(0, 1);
    }
    bool ok = false;
    qlonglong v = 0;
    if (t.startsWith(QLatin1Char('$')))
        v = t.mid(1).toLongLong(&ok, 16);
    else if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive))
        v = t.mid(2).toLongLong(&ok, 16);
    else if (!t.isEmpty() && t.front().isDigit())
        v = t.toLongLong(&ok, 10);
    if (!ok)
        return false;
    // Negating before the range check lets "-2147483648" pass while "2147483648" fails.
    if (negative)
        v = -v;
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        return false;
    value = int(v);
    return true;
}

void PiszZmienneObce(TCWriter &w)
{
    w.Put("TZmiennaObca ZmObce[").Int(ZmImport.Count()).Line("] = {");
    for (const TRZmGlobalne &v : ZmImport) {
        int controller = 0;
        int number = 0;
        const QString name = AnsiToText(v.zmienna);
        // The controller reference goes into the program unquoted, so only a number may pass.
        if (!ParseIntegerText(AnsiToText(v.Typ), controller))
            throw TError(QStringLiteral("Zmienna importowana \"%1\": numer sterownika \"%2\" nie "
                                        "jest liczbą całkowitą.")
                             .arg(name, AnsiToText(v.Typ)));
        if (!ParseIntegerText(AnsiToText(v.initial), number))
            throw TError(QStringLiteral("Zmienna importowana \"%1\": numer zmiennej \"%2\" nie "
                                        "jest liczbą całkowitą.")
                             .arg(name, AnsiToText(v.initial)));
        // Rows are written as each entry passes its checks, so an error on a later entry is thrown
        // after earlier rows and the declaration are already in w.
        w.Put('{').Int(controller).Put(", ").Int(number).Put(", ").Quoted(name).Line("},");
    }
    w.Line("};");
}

void PrintUserVars(TCWriter &w)
{
    w.Put("TZmiennaUzytkownika UserVars[").Int(UserVars.size()).Line("] = {");
    for (const TUserVar &v : UserVars) {
        w.Put("  {").Quoted(v.Name).Put(", ").Quoted(v.Description).Put(", ");
        // ReadOnly is written as 0 or 1, followed by the initial value.
        w.Int(BoolToByte(v.ReadOnly)).Put(", ").Int(v.InitialValue).Line("},");
    }
    w.Line("};");
}

void WriteReportingPoints(TCWriter &w, const QList<TReportingPoint> &points)
{
    w.Put("TPunktMeldunkowy ReportingPoints[").Int(points.size()).Line("] = {");
    w.Line("// Numer, Nazwa");
    for (const TReportingPoint &p : points)
        w.Put('{').Int(p.Number).Put(", ").Quoted(p.Name).Line("},");
    w.Line("};");
}
