/*
 * Writes project bodies in the older binary layout, field by field, so tests can feed the reader
 * files of any release. TWriter appends little-endian integers and doubles and length-prefixed
 * strings to one buffer. Body calls the section writers in a fixed order, each gating fields on
 * the release number, and File wraps the body in the container header. Sample supplies a populated
 * TOldProject. The order of writes is itself the layout: moving one call shifts every later field.
 */
#include "LegacyFileWriter.h"

#include "files/ProjectContainer.h"
#include "model/AnsiText.h"

#include <QtEndian>

#include <cstring>

namespace LegacyFixture {

void TWriter::Integer(qint32 v)
{
    char bytes[4];
    // qToLittleEndian fixes the byte order regardless of host, so 1 is written as 01 00 00 00.
    qToLittleEndian(v, bytes);
    fData.append(bytes, 4);
}

void TWriter::Float(double v)
{
    // The double's bits are copied into an integer with memcpy, which avoids reading the double
    // through an integer pointer, and are then written little-endian as 8 bytes.
    quint64 bits;
    std::memcpy(&bits, &v, sizeof bits);
    char bytes[8];
    qToLittleEndian(bits, bytes);
    fData.append(bytes, 8);
}

void TWriter::String(const QByteArray &bytes)
{
    // A 32-bit length comes first, then the raw bytes with no terminator, so "K1" takes 4 + 2 = 6
    // bytes.
    Integer(qint32(bytes.size()));
    fData.append(bytes);
}

void TWriter::Text(const QString &text)
{
    // The text goes through TextToAnsi first, and the resulting bytes get the same length prefix.
    String(TextToAnsi(text));
}

namespace {

template <typename T, size_t N>
QByteArray Bytes(const std::array<T, N> &a)
{
    return QByteArray(reinterpret_cast<const char *>(a.data()), qsizetype(N));
}

int CountOr(const std::optional<int> &override, qsizetype size)
{
    // An override lets a test write a count that disagrees with the records, which the loops still
    // write in full; for example, IloscGrup = 5 with two groups written.
    return override ? *override : int(size);
}

bool IsPhaseGroup(const TProgramRec &p)
{
    // These two kinds use the phase-group record layout in WriteProgram and supply the strings in
    // WritePhaseDescriptions.
    return p.Kind == "Fazowo-grupowy" || p.Kind == "PrWE";
}

void WriteRC(TWriter &w, int release, const TOldProject &p)
{
    // Thirteen header texts in this fixed order, each a length-prefixed converted string.
    for (const QString *text : {&p.City, &p.ObjectName, &p.ControllerType, &p.Investor, &p.Designer,
                                &p.ProjectCompany, &p.ProjectDate, &p.ProjectSymbol, &p.Programmer,
                                &p.ProgramCompany, &p.ProgramDate, &p.ProgramVersion, &p.Notes})
        w.Text(*text);
    // The module count always comes from the list; the other counts can be overridden through
    // CountOr.
    w.Byte(int(p.Modules.size()));
    w.Byte(CountOr(p.IloscDetObcych, p.ForeignDetectors.size()));
    w.Byte(p.IloscProgF);
    w.Byte(CountOr(p.IloscProg, p.Programs.size()));
    w.Byte(CountOr(p.IloscGrup, p.Groups.size()));
    w.Byte(CountOr(p.IloscDet, p.Detectors.size()));
    w.Byte(CountOr(p.IloscSter, p.Controllers.size()));
    w.Byte(CountOr(p.IloscTerminow, p.ScheduleSlots));
    w.Byte(CountOr(p.IloscGrupObcych, p.ForeignGroups.size()));
    w.Integer(42); // LicznikWarunkow
    w.Byte(0xEE);  // skipped
    w.Byte(p.NrPZM);
    w.Byte(p.NrPWE);
    w.Byte(3); // RodzajSter
    for (int port = 0; port < 5; ++port)
        w.Byte(port + 1);
    w.String(p.NazwaSter);
    w.String("ntp.example");
    w.Byte(p.TGBPiesza);
    w.Byte(p.TGBTramwaj);
    w.Byte(p.TRYKolowa);
    w.Byte(p.TYKolowa);
    w.Byte(p.Koordynacja);
    w.Byte(p.TrybPracy);
    w.Byte(1); // PracaSieciowa
    w.Byte(p.Aggregation);
    w.Byte(p.Przyciski);
    w.Byte(p.PulpitPolic);
    w.Byte(p.Menu);
    w.Byte(p.Debug);
    w.Byte(p.VirtualGroups);
    w.Byte(p.ZrodloCzasu);
    w.Byte(p.NumerProgAw);
    // An 89-byte reserved block whose first and last bytes are set non-zero, unlike the zero
    // filler between them.
    QByteArray wolne(89, '\0');
    wolne[0] = 0x5A;
    wolne[88] = 0x3C;
    w.Block(wolne);
    // The local address is written only from release 4.
    if (release >= 4)
        w.String(p.LokalIP);
}

void WriteModules(TWriter &w, int release, const TOldProject &p)
{
    // Each module writes its Id and BaseAddress among constant filler bytes and an unused name;
    // serials follow only from release 6.
    for (const TModuleRec &m : p.Modules) {
        w.Byte(m.Id);
        w.Byte(0xAA);
        w.Byte(0xBB);
        w.Byte(m.BaseAddress);
        w.String("ignored name");
        w.Byte(0xCC);
        if (release >= 6)
            w.Text(m.Serial);
    }
    // From release 6 a trailer follows the module list: a count of 1 and three strings.
    if (release >= 6) {
        w.Integer(1);
        w.String("Typ");
        w.String("Szafa");
        w.String("NR-1");
    }
}

void WriteGroups(TWriter &w, int release, const TOldProject &p)
{
    for (const TGroupRec &g : p.Groups) {
        for (int b : {g.Adr, g.Nr, g.Typ, g.Sk, g.StoredModul})
            w.Byte(b);
        w.String(g.Nazwa);
        w.String(g.Sygnalizatory);
        w.Boolean(g.ZM);
        w.Block(Bytes(g.Akcje));
        w.Byte(g.DetLamp);
    }
    // From release 7 the channels form a separate array after all group records, in the same
    // order, rather than a field inside each record.
    if (release >= 7) {
        for (const TGroupRec &g : p.Groups)
            w.Byte(g.Kanal);
    }
}

void WriteDetectors(TWriter &w, int release, const TOldProject &p)
{
    for (const TDetectorRec &d : p.Detectors) {
        w.Byte(d.Adr);
        w.Byte(d.Nr);
        w.Byte(d.StoredModul);
        // Fields added by later releases sit in the middle or at the end of the record, so the
        // record length differs by release.
        if (release >= 7)
            w.Byte(d.Kanal);
        w.String(d.Nazwa);
        w.Byte(d.Typ);
        w.Boolean(d.Liczy);
        w.Boolean(d.Negacja);
        w.Byte(d.Awaria);
        if (release >= 6)
            w.Byte(d.Lampka);
        if (release >= 8)
            w.Byte(d.NrExt);
    }
    // Detector times: a recognisable pattern per program, detector and field.
    for (int prog = 1; prog <= p.Programs.size(); ++prog) {
        for (int det = 1; det <= p.Detectors.size(); ++det) {
            for (int field = 0; field < 15; ++field)
                w.Byte(prog * 40 + det * 15 + field);
        }
    }
}

void WriteProgram(TWriter &w, int release, const TProgramRec &p)
{
    w.String(p.Kind);
    w.String(p.Nazwa);
    w.Byte(p.Cykl);
    w.Byte(p.Offset);
    w.Byte(p.Koordynacja);
    w.Integer(p.Numer);
    const bool isPg = p.Kind == "Grupowy";
    // The count comes from the override, or else from PgPhases for group programs and FgPhases for
    // the others. It also sets how many choice entries each phase writes, so an override changes
    // the phase record length too.
    const int ileFaz = p.IleFaz ? *p.IleFaz : int(isPg ? p.PgPhases.size() : p.FgPhases.size());
    w.Byte(ileFaz);
    // Only PrWE carries these three extra bytes, before its phases.
    if (p.Kind == "PrWE") {
        w.Byte(p.SYB);
        w.Byte(p.SY);
        w.Byte(p.SR);
    }
    if (IsPhaseGroup(p)) {
        for (const TFgPhaseRec &f : p.FgPhases) {
            w.Block(Bytes(f.Grupy));
            w.Byte(f.IleDet);
            w.Block(Bytes(f.Detektory));
            w.Block(f.TPG);
            w.Integer(f.Opcje);
            w.Block(Bytes(f.Okresy));
            w.String(f.WarPodtrzymania);
            w.String(f.PrzedWyborem);
            w.String(f.PoWyborze);
            // Each choice points to the next phase, wrapping: with 2 phases, c = 1 gives 2 and c =
            // 2 gives 1. With ileFaz 0 the loop writes nothing.
            for (int c = 1; c <= ileFaz; ++c) {
                w.Byte(c % ileFaz + 1);
                w.String("war" + QByteArray::number(c));
            }
        }
    } else if (isPg) {
        for (const TPgPhaseRec &f : p.PgPhases) {
            w.String(f.Opis);
            w.Block(Bytes(f.Grupy));
            w.Integer(f.Opcje);
            w.Byte(f.Tmin);
            w.Byte(f.TMax);
            w.String("podtrz");
            w.String("przed");
            w.String("po");
            // Here the targets are simply 1 to ileFaz.
            for (int c = 1; c <= ileFaz; ++c) {
                w.Byte(c);
                w.String("c" + QByteArray::number(c));
            }
        }
        for (const TPgGroupRec &g : p.PgGroups) {
            w.Byte(g.NrGrupy);
            // Each period entry is a colour byte, a time byte and two constant strings, in Okres
            // order.
            for (const auto &[colour, time] : g.Okres) {
                w.Byte(colour);
                w.Byte(time);
                w.String("fdet");
                w.String("fzak");
            }
            w.Integer(g.Opcje);
            // The written detector count can be overridden, but every entry of Detektory is still
            // written.
            w.Byte(g.IleDet ? *g.IleDet : int(g.Detektory.size()));
            for (quint8 d : g.Detektory)
                w.Byte(d);
            w.String(g.FDetGlobalne);
            w.String("przedl");
            w.String("zatrz");
            w.String("blok");
        }
    } else if (p.Kind == "TRENDS" && release >= 8) {
        w.String(p.TypProgTrens);
        w.Byte(p.NrProgTrends);
    }
}

void WritePhaseDescriptions(TWriter &w, const TOldProject &p)
{
    // Descriptions are written apart from the phase records: one string per phase for each
    // phase-group program, in table order. Group programs contribute nothing.
    for (const TProgramRec &prog : p.Programs) {
        if (!IsPhaseGroup(prog))
            continue;
        for (const TFgPhaseRec &f : prog.FgPhases)
            w.String(f.Opis);
    }
}

void WriteVariables(TWriter &w, const QList<TVariableRec> &vars)
{
    // Unlike the globals in Body, these lists use a 32-bit count and always include the comment.
    w.Integer(qint32(vars.size()));
    for (const TVariableRec &v : vars) {
        w.String(v.Name);
        w.String(v.Type);
        w.String(v.Initial);
        w.String(v.Comment);
    }
}

} // namespace

QByteArray Body(int release, const TOldProject &p)
{
    TWriter w;
    WriteRC(w, release, p);
    WriteModules(w, release, p);
    WriteGroups(w, release, p);
    for (const QByteArray &name : p.Controllers) {
        w.String("192.168.1." + QByteArray::number(name.size()));
        w.String(name);
        w.String("opis " + name);
    }
    // Slots are the outer loop and days the inner one. Each entry is a double slot·0.25 + day/100
    // (slot 2, day 3 gives 0.53) and a byte slot mod 2.
    for (int slot = 1; slot <= p.ScheduleSlots; ++slot) {
        for (int day = 1; day <= 7; ++day) {
            w.Float(slot * 0.25 + day / 100.0);
            w.Byte(slot % 2);
        }
    }
    for (const QByteArray &name : p.ForeignGroups) {
        w.String(name);
        w.Byte(3);
        w.Byte(1);
    }
    w.Byte(p.DimmingMode);
    w.Byte(p.CityIndex);
    w.Integer(p.OnCorrection);
    w.Integer(p.OffCorrection);
    w.Integer(p.Longitude);
    w.Integer(p.Latitude);
    // Both matrices are groups × groups bytes; an empty one is written as that many 255 bytes,
    // which is 4 cells for 2 groups.
    const qsizetype cells = qsizetype(p.Groups.size()) * p.Groups.size();
    w.Block(p.BaseMatrix.isEmpty() ? QByteArray(cells, char(255)) : p.BaseMatrix);
    w.Block(p.CorMatrix.isEmpty() ? QByteArray(cells, char(255)) : p.CorMatrix);
    WriteDetectors(w, release, p);
    for (const QByteArray &name : p.ForeignDetectors) {
        w.Byte(1);
        w.Byte(9);
        w.String(name);
    }
    // Three function texts are written before release 8 and four from it.
    for (int f = 0; f < (release >= 8 ? 4 : 3); ++f)
        w.String(p.Functions[f]);
    // The globals count is a single byte here, and the comment string is written only from release
    // 2.
    w.Byte(int(p.Globals.size()));
    for (const TVariableRec &v : p.Globals) {
        w.String(v.Name);
        w.String(v.Type);
        w.String(v.Initial);
        if (release >= 2)
            w.String(v.Comment);
    }
    for (const TProgramRec &prog : p.Programs)
        WriteProgram(w, release, prog);
    // Phase descriptions appear here for releases 5 to 7, are absent in 8 and 9, and return inside
    // the release-10 block.
    if (release >= 5 && release <= 7)
        WritePhaseDescriptions(w, p);
    if (release >= 3) {
        w.Boolean(p.TrendsJest);
        w.Integer(qint32(p.TrendsIdSk));
        w.Integer(qint32(p.TrendsCrc));
        w.Integer(qint32(p.TrendsLen));
    }
    if (release >= 7) {
        // The output count can be overridden, but every record in Outputs is still written.
        w.Byte(CountOr(p.IloscWy24V, p.Outputs.size()));
        for (const TOutputRec &o : p.Outputs) {
            for (int b :
                 {o.Adr, o.Nr, o.Modul, o.Kanal, o.TypWyjscia, o.TypLampki, o.Grupa, o.Detektor})
                w.Byte(b);
            w.String(o.Nazwa);
            w.String(o.Funkcja);
        }
    }
    if (release >= 8) {
        w.String(TextToAnsi(p.NetworkText));
        // One trends block per group follows the count, whatever count was written.
        w.Byte(CountOr(p.TrendsColourCount, p.Groups.size()));
        for (const TGroupRec &g : p.Groups)
            w.Block(Bytes(g.Trends));
    }
    if (release >= 9) {
        WriteVariables(w, p.Exported);
        WriteVariables(w, p.Imported);
    }
    if (release >= 10) {
        w.Block(Bytes(p.Signals));
        WritePhaseDescriptions(w, p);
        w.Byte(p.ExitSeqR);
        w.Byte(p.ExitSeqYB);
        // Without UserVars the release-10 block ends after the exit sequence, so a test can write
        // such a file with no user-variable section.
        if (p.UserVars) {
            w.Integer(qint32(p.UserVars->size()));
            for (const TUserVarRec &v : *p.UserVars) {
                w.Text(v.Name);
                w.Integer(v.InitialValue);
                w.Text(v.Description);
                w.Boolean(v.ReadOnly);
            }
        }
    }
    return w.Data();
}

QByteArray File(int release, const TOldProject &project)
{
    // The release becomes the header's second field, with the first fixed at 1 and the last two
    // constant.
    return PackProjectContainer({1, quint8(release), 0, 7}, Body(release, project));
}

TOldProject Sample()
{
    TOldProject p;
    p.Notes = QStringLiteral("Uwagi: żółć");
    p.Modules = {{128, 0, QStringLiteral("SN-1")}, {64, 4, QStringLiteral("SN-2")}};

    TGroupRec k1;
    k1.Nazwa = "K1";
    k1.Adr = 0;
    k1.Nr = 1;
    k1.Typ = 1;
    k1.Kanal = 2;
    k1.ZM = true;
    k1.Akcje = {1, 3, 1, 3, 2, 1, 2, 2, 1, 4};
    k1.DetLamp = 255;
    k1.Trends = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18};
    // P2 starts as a copy of K1, so it shares Adr, Akcje, DetLamp and Trends. It differs in name,
    // number, type, module, channel and ZM.
    TGroupRec p2 = k1;
    p2.Nazwa = "P2";
    p2.Nr = 2;
    p2.Typ = 2;
    p2.StoredModul = 2;
    p2.Kanal = 3;
    p2.ZM = false;
    p.Groups = {k1, p2};

    TDetectorRec d1;
    d1.Nazwa = "D1";
    d1.Adr = 4;
    d1.Kanal = 5;
    d1.Liczy = true;
    d1.Lampka = 7;
    d1.NrExt = 33;
    // D2 likewise keeps D1's address, channel, lamp and NrExt.
    TDetectorRec d2 = d1;
    d2.Nazwa = "D2";
    d2.Nr = 2;
    d2.StoredModul = 2;
    d2.Negacja = true;
    d2.Liczy = false;
    p.Detectors = {d1, d2};

    p.Controllers = {"STER"};
    p.ForeignGroups = {"GO1"};
    p.ForeignDetectors = {"DO1"};
    // Two slots give 2 × 7 schedule entries in Body.
    p.ScheduleSlots = 2;

    // Row e = ending group, column s = starting group; 255 is an empty cell.
    p.BaseMatrix = QByteArray::fromHex("ff05"
                                       "00ff");
    // Both matrices hold 4 bytes, matching two groups squared, so Body writes them as given
    // instead of the 255 filler.
    p.CorMatrix = QByteArray::fromHex("ff01"
                                      "ffff");

    p.Globals = {{"zm1", "int", "0", "licznik"}};
    p.Exported = {{"ex1", "int", "1", "eksport"}};
    p.Imported = {{"im1", "char", "2", "import"}, {"im2", "int", "3", ""}};

    // zm keeps its defaults; as the first of four programs it takes position 1 in the
    // detector-time pattern.
    TProgramRec zm;
    TProgramRec we;
    we.Kind = "PrWE";
    we.Nazwa = "PrWE";
    we.SYB = 3;
    we.SY = 2;
    we.SR = 12;
    TFgPhaseRec wePhase;
    wePhase.Opis = "start";
    wePhase.Grupy = {0x80};
    // PrWE has one phase, so its choice table has one entry pointing at phase 1 (1 % 1 + 1 = 1).
    we.FgPhases = {wePhase};

    TProgramRec fg;
    fg.Kind = "Fazowo-grupowy";
    fg.Nazwa = "Prog1";
    fg.Cykl = 90;
    fg.Offset = 10;
    fg.Koordynacja = 2;
    fg.Numer = 3;
    TFgPhaseRec f1;
    f1.Grupy = {0x80, 0, 0, 0, 0, 0, 0, 0x01};
    f1.IleDet = 2;
    f1.Detektory[0] = 1;
    f1.Detektory[1] = 2;
    // TPG is flattened with 64 groups per target, so the index is (target − 1)·64 + (group − 1);
    // the third line reaches index 2047.
    f1.TPG[0 * 64 + 1] = 4;    // target 1, group 2
    f1.TPG[1 * 64 + 0] = 9;    // target 2, group 1
    f1.TPG[31 * 64 + 63] = 77; // target 32, group 64
    f1.Opcje = 0x88;
    f1.Okresy = {5, 1, 2, 3, 4, 6};
    f1.WarPodtrzymania = "D1";
    f1.Opis = "Faza pierwsza";
    TFgPhaseRec f2;
    f2.Grupy = {0x40};
    f2.Opis = "Faza druga";
    fg.FgPhases = {f1, f2};

    TProgramRec pg;
    pg.Kind = "Grupowy";
    pg.Nazwa = "ProgG";
    TPgPhaseRec pgf;
    pgf.Opis = "PG faza";
    pgf.Grupy = {0xC0};
    pgf.Opcje = 0x20;
    pgf.Tmin = 7;
    pgf.TMax = 30;
    pg.PgPhases = {pgf};
    TPgGroupRec g1;
    g1.NrGrupy = 1;
    g1.Okres[0] = {3, 5}; // colour 3, time 5
    g1.Okres[11] = {1, 9};
    g1.Opcje = 0x12345; // only the low 16 bits are kept
    g1.Detektory = {1, 2};
    g1.FDetGlobalne = "D1 && D2";
    TPgGroupRec g2;
    g2.NrGrupy = 2;
    pg.PgGroups = {g1, g2};

    // Table order fixes each program's position, 1 to 4, in the detector-time pattern. It also
    // fixes the order of phase descriptions: PrWE's one, then fg's two.
    p.Programs = {zm, we, fg, pg};

    TOutputRec out;
    out.Modul = 1;
    out.Kanal = 4;
    out.Funkcja = "K1 == 1";
    // One output record; its count byte is taken from this list unless IloscWy24V overrides it.
    p.Outputs = {out};
    return p;
}

} // namespace LegacyFixture
