// The controller tables of the generated program: templates row by row, the file frame and the
// structure that points to every table.
#include "GeneratorTestSupport.h"

#include "generation/GeneratorWriter.h"
#include "generation/Precompiler.h"
#include "model/Helpers.h"

#include <QStringList>

namespace {

QByteArray repeat(const char *piece, int times)
{
    return QByteArray(piece).repeated(times);
}

// The numbers of a row such as "{255,  5,255,},".
QList<int> numbersOf(QByteArray row)
{
    // Cuts off the opening brace and everything from the last '}' on: "{255,  5,255,}," becomes
    // "255,  5,255,", and the empty cell after the trailing comma is skipped, giving 255, 5, 255.
    row = row.mid(1, row.lastIndexOf('}') - 1);
    QList<int> out;
    for (const QByteArray &cell : row.split(',')) {
        if (!cell.trimmed().isEmpty())
            out.append(cell.trimmed().toInt());
    }
    return out;
}

TModule module(quint8 id, int address, int channels = -1)
{
    TModule m;
    // Id 129 is built by hand with 4 channels because its type is not taken from the description
    // table; a channels value of 0 or more then overrides the count for any type.
    if (id == 129) {
        m.Description.Id = 129; // a type the table does not list
        m.Description.ChannelsCount = 4;
    } else {
        m.Description = TModuleDescription::GetFromId(id);
    }
    if (channels >= 0)
        m.Description.ChannelsCount = channels;
    m.BaseAddress = address;
    return m;
}

} // namespace

// Each case gives the raw text, the notes flag and the C literal body expected.
TEST(GeneratorWriter, StringLiteralsAreEscaped)
{
    struct
    {
        const char *name;
        QByteArray text;
        bool notes;
        QByteArray expected;
    } cases[] = {
        {"plain", "Łódź 1", false, "Łódź 1"},
        {"quotation mark", "a\"b", false, "a\\\"b"},
        {"backslash", "a\\b", false, "a\\\\b"},
        {"CR LF in notes", "x\r\ny", true, "x\\ny"},
        {"CR LF elsewhere", "x\r\ny", false, "x\\r\\ny"},
        {"lone CR in notes", "x\ry", true, "x\\ry"},
        {"lone LF in notes", "x\ny", true, "x\\ny"},
        {"tab", "a\tb", false, "a\\tb"},
        {"trigraph",
         "?"
         "?=?",
         false, "?\\?=?"},
        {"control byte before a digit",
         QByteArray("\x01"
                    "2"),
         false, "\\0012"},
        {"delete", "\x7F", false, "\\177"},
        {"code after a quote", "\"); system(\"x", false, "\\\"); system(\\\"x"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(CStringLiteralBody(c.text, c.notes), c.expected) << c.name;
}

TEST(GeneratorWriter, NumbersAreFormattedLikeTheTemplates)
{
    TCWriter w;
    // Int pads on the left to the width but never cuts (123 at width 2 stays "123"); Hex writes
    // upper case, padded with zeros to the width only (0 becomes "00", 0xF becomes "0F", 0xABC
    // becomes "ABC").
    w.Int(5, 3).Put('|').Int(-1, 2).Put('|').Int(123, 2).Put('|').Hex(0xab).Put('|');
    w.Hex(0, 2).Put('|').Hex(0xF, 2).Put('|').Hex(0xABC, 2);
    EXPECT_EQ(w.ToByteArray(), "  5|-1|123|AB|00|0F|ABC");
}

TEST_F(GeneratorTest, FileFrameAndSectionOrder)
{
    const QByteArray text = generate();
    EXPECT_TRUE(text.startsWith("\xEF\xBB\xBF#ifndef _typyh\r\n#define _typyh\r\n"
                                "#include \"TypySO.h\"\r\n#include \"TypyAPP.h\"\r\n"));
    EXPECT_TRUE(text.endsWith("  _so = &ZmienneSO;\r\n  return &ZmienneSO;\r\n}\r\n"
                              "void so_init(void) {};\r\nvoid so_end(void) {};\r\n#endif\r\n"));

    // Every line ends in CR LF; the only bare LFs are those of the multi-line DEBUG entry.
    QByteArray withoutDebug = text;
    // The DEBUG notation entry spans several lines with bare LFs; those entries are removed from a
    // copy first, so that every other LF can be required to follow a CR.
    for (const QString &line : NazwyDefiny.Texts()) {
        if (line.contains(QLatin1Char('\n')))
            withoutDebug.replace(line.toUtf8(), "");
    }
    for (qsizetype i = withoutDebug.indexOf('\n'); i >= 0; i = withoutDebug.indexOf('\n', i + 1))
        ASSERT_EQ(withoutDebug.at(i - 1), '\r') << "bare LF at " << i;

    // Each line must appear in the file as a whole line and after the one before it; array sizes
    // such as [0] and [2] belong to an otherwise empty project.
    const char *order[] = {
        "struct TZmienneAPP *(_w);",
        "TZmienneSO *(_so);",
        "const TTMZ TMZ[64] = {// Tablica czasów międzyzielonych",
        "TRegJasnosci RegJasnosci ={",
        "const TTermin Terminy[0] ={",
        "// (TO, TP, TN",
        "TProgramFG ProgramFG1 = {",
        "TProgram Programy[2] ={",
        "const TGrupa Grupy[0] ={",
        "TSterObcy SterObce[0] ={",
        "TGrupaObca GrupyObce[0] = {",
        "TDetObcy DetObce[0] ={",
        "TDetektor Detektory[0] = {",
        "TKolejka QueueChannels[0] = {",
        "TKanalPomiarowy StatisticChannels[0] = {",
        "TProgStatystyki StatisticThresholds[0] = {",
        "// Procedura zmiany programu",
        "TPrzejscia Przejscia[64] ={",
        "TSpisModulow SpisModulow[7] = {",
        "TModul Moduly[64] = {",
        ("TPracaSieciowa PracaSieciowa = {KO_NONE, KO_NONE|KO_VLM_UDP_ETH, WD_NONE, TSRC_NTP, "
         "CHUB_ETHERNET};"),
        "const TGrupaTrends GrupaTrends[0] = {",
        "TWy24V Wy24V[0]={",
        "TZmiennaObca ZmObce[0] = {",
        "TZmiennaUzytkownika UserVars[0] = {",
        "TPunktMeldunkowy ReportingPoints[0] = {",
        "void AfterVDVFrame() {}",
        "TZmienneSO ZmienneSO ={",
        "TZmienneSO* InitSO(struct TZmienneAPP *ws) {",
    };
    const QList<QByteArray> all = lines(text);
    qsizetype previous = -1;
    for (const char *line : order) {
        const qsizetype at = all.indexOf(QByteArray(line));
        ASSERT_GT(at, previous) << line;
        previous = at;
    }
    // The notation's lines come between the includes and the two pointers.
    EXPECT_LT(all.indexOf("#define TB ((_w->GetTB)())"), all.indexOf("struct TZmienneAPP *(_w);"));
}

TEST_F(GeneratorTest, EmptyProjectGivesFullFixedTables)
{
    const QByteArray text = generate();
    // With no matrix, all 64 rows list 64 cells of 255.
    const QList<QByteArray> tmz =
        table(text, "const TTMZ TMZ[64] = {// Tablica czasów międzyzielonych");
    ASSERT_EQ(tmz.size(), 64);
    for (const QByteArray &row : tmz)
        EXPECT_EQ(row, "{" + repeat("255,", 64) + "},");

    const QList<QByteArray> map = table(text, "TPrzejscia Przejscia[64] ={");
    ASSERT_EQ(map.size(), 64);
    EXPECT_EQ(map.at(0), "/* 0*/ {" + repeat("{0x00,  0},", 32) + "},");
    EXPECT_EQ(map.at(63), "/*63*/ {" + repeat("{0x00,  0},", 32) + "},");

    // The extra line is a comment ahead of the rows, unlike the TMZ and Przejscia tables.
    const QList<QByteArray> modules = table(text, "TModul Moduly[64] = {");
    ASSERT_EQ(modules.size(), 65); // comment line and 64 rows
    EXPECT_EQ(modules.at(1), "/* 0*/ { 0,  0, 0x00, 0, 0},");
    EXPECT_EQ(modules.at(64), "/*63*/ { 0,  0, 0x00, 0, 0},");
    // Without TRENDS data the structure is not written, and ZmienneSO holds a null pointer
    // instead.
    EXPECT_FALSE(text.contains("TDaneTrends DaneTrends"));
    EXPECT_TRUE(hasLine(text, "/* Dane TRENDS   */(TDaneTrends *)0,"));
}

// A cell is base plus correction, indexed [ending][starting]: (0,1) 5+0=5, (1,0) 0+2=2, (2,3)
// 5-1=4, (3,4) -3 is raised to 0, (4,0) 300 is lowered to 254, since 255 is kept for "no
// conflict". Cells that were never set, like (0,2), and cells outside the 5x5 matrix give 255.
TEST_F(GeneratorTest, IntergreenCellsAreSumsWithinTheMatrixAnd255Elsewhere)
{
    TIntergreenMatrix &base = project().IntergreenMatrix();
    TIntergreenMatrix &correction = project().IntergreenCorMatrix();
    base.Resize(5);
    correction.Resize(5);
    base.SetValue(0, 1, 5);
    correction.SetValue(1, 0, 2);
    base.SetValue(2, 3, 5);
    correction.SetValue(2, 3, -1);
    base.SetValue(3, 4, -3);  // a negative time cannot mean "no conflict"
    base.SetValue(4, 0, 300); // nor can a time too large for a byte
    const QList<QByteArray> rows =
        table(generate(), "const TTMZ TMZ[64] = {// Tablica czasów międzyzielonych");
    ASSERT_EQ(rows.size(), 64);
    EXPECT_EQ(rows.at(0), "{255,  5," + repeat("255,", 62) + "},");

    struct
    {
        int ending, starting, value;
    } cells[] = {{0, 1, 5},   {1, 0, 2},   {2, 3, 4},   {3, 4, 0},     {4, 0, 254},
                 {0, 2, 255}, {0, 0, 255}, {4, 5, 255}, {63, 63, 255}, {10, 3, 255}};
    for (const auto &c : cells) {
        const QList<int> row = numbersOf(rows.at(c.ending));
        ASSERT_EQ(row.size(), 64);
        EXPECT_EQ(row.at(c.starting), c.value) << c.ending << "," << c.starting;
    }
}

TEST_F(GeneratorTest, ScheduleRowsHoldOneSlotForAllDays)
{
    // Three schedule rows are written; row 3 is never set and comes out all zeros. The first table
    // line is a comment, hence 4 lines.
    rc.IloscTerminow = 3;
    // The day fraction 6.5/24 is 6:30, written as { 6,30, 2} for each of the 7 days.
    for (int d = 1; d <= 7; ++d)
        Terminy[d][1] = {6.5 / 24, 2};
    // 23:59:59.6 is written as 23,59: the seconds are dropped, not rounded up into the next
    // minute.
    Terminy[1][2] = {(23 * 3600 + 59 * 60 + 59.6) / 86400, 0};
    const QList<QByteArray> rows = table(generate(), "const TTermin Terminy[3] ={");
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.at(0), "// {godz, minuta, Program}");
    EXPECT_EQ(rows.at(1), "{" + repeat("{ 6,30, 2}, ", 7) + "},");
    EXPECT_EQ(rows.at(2), "{{23,59, 0}, " + repeat("{ 0, 0, 0}, ", 6) + "},");
    EXPECT_EQ(rows.at(3), "{" + repeat("{ 0, 0, 0}, ", 7) + "},");
}

TEST_F(GeneratorTest, DetectorTimesPerProgramExceptFlashingYellow)
{
    placeOneModule();
    rc.IloscDet = 1;
    TRekCzasowDetektorow &t = DetektoryCzasy[2][1]; // program position 1
    // 15 values are written as 5 triples, each value at width 3; the flashing-yellow position 0
    // gets no table at all.
    t = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const QByteArray text = generate();
    EXPECT_FALSE(text.contains("CzasyDetektoraP0"));
    const QList<QByteArray> rows = table(text, "TCzasyDetektora CzasyDetektoraP1[1]={");
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.at(0),
              "{{  1,  2,  3},{  4,  5,  6},{  7,  8,  9},{ 10, 11, 12},{ 13, 14, 15}},");
}

TEST_F(GeneratorTest, GroupsDetectorsAndForeignObjects)
{
    placeOneModule();
    rc.IloscGrup = 1;
    Grupy[1] = {};
    TRGrup &g = Grupy[1];
    g.Adr = 3;
    g.Kanal = 2;
    g.Typ = tgrK;
    g.ZM = true;
    g.R1akcja = 1;
    g.R2tot = 2;
    g.R2uszk = 1;
    g.R2akcja = 3;
    g.Ytot = 4;
    g.Yuszk = 1;
    g.Yakcja = 2;
    g.Gtot = 5;
    g.Guszk = 2;
    g.Gakcja = 4;
    g.Nazwa = A("G1");
    // The quotes and the trailing backslash in the signal list must come out escaped; the last
    // nine numbers of the group row are R2, Y and G with tot, uszk and akcja each, in that order.
    g.Sygnalizatory = A("S1,\"S2\"\\");
    g.DetLamp = 255;
    g.NrExt = 7;
    rc.IloscSter = 1;
    Sterowniki[1] = {A("S1"), A("10.0.0.2"), A("Opis \"ż\"")};
    rc.IloscGrupObcych = 1;
    // The two numbers come out in reversed order: {2,5,"GO1"}.
    GrupyObce[1] = {A("GO1"), 5, 2};
    rc.IloscDetObcych = 1;
    DetObce[1] = {1, 9, A("DO1")};
    rc.IloscDet = 2;
    Detektory[1] = {};
    Detektory[1].Adr = 4;
    Detektory[1].Typ = 2;
    Detektory[1].Liczy = true;
    Detektory[1].Awaria = 1;
    Detektory[1].Nazwa = A("D1");
    Detektory[1].Lampka = 255;
    Detektory[1].NrExt = 3;
    Detektory[1].Length = 25;
    // A type with a known kind is written by name (2 gives detDI); 7 stays a plain number. The
    // three flags come out as Liczy, Negacja, Awaria: 1,0,1 for detector 1 and 0,1,0 for detector
    // 2.
    Detektory[2].Typ = 7; // not a known kind: kept as its number
    Detektory[2].Kanal = 5;
    Detektory[2].Negacja = true;

    const QByteArray text = generate();
    EXPECT_EQ(table(text, "const TGrupa Grupy[1] ={").value(1),
              "{  3,2,1,0,1,1,2,1,3,4,1,2,5,2,4,\"G1\",\"S1,\\\"S2\\\"\\\\\",255,7},");
    EXPECT_EQ(table(text, "TSterObcy SterObce[1] ={").value(1),
              "{\"S1\",\"10.0.0.2\",\"Opis \\\"ż\\\"\"},");
    EXPECT_EQ(table(text, "TGrupaObca GrupyObce[1] = {").value(1), "{2,5,\"GO1\"},");
    EXPECT_EQ(table(text, "TDetObcy DetObce[1] ={").value(1), "{ 1, 9, \"DO1\"},");
    const QList<QByteArray> detectors = table(text, "TDetektor Detektory[2] = {");
    ASSERT_EQ(detectors.size(), 3);
    EXPECT_EQ(detectors.at(1), "{ 4,  0, detDI, 1, 0, 1, \"D1\", 255, 3, 25},");
    EXPECT_EQ(detectors.at(2), "{ 0,  5, 7, 0, 1, 0, \"\", 255, 0, 0},");
}

TEST_F(GeneratorTest, QueueChannelRows)
{
    struct
    {
        QList<qint32> in, out;
        const char *name;
        QByteArray row;
    } cases[] = {
        {{3, 4}, {7}, "K1", "{ 3, 120, 0, {{2,1},{3,1},{6,-1}}}, // K1"},
        {{3, 4}, {}, "K2", "{ 2, 120, 0, {{2,1},{3,1},}}, // K2"},
        {{}, {7}, "K3", "{ 1, 120, 0, {{6,-1}}}, // K3"},
    };
    for (const auto &c : cases)
        project().QueueChannels().append({c.in, c.out, QString::fromUtf8(c.name)});
    const QList<QByteArray> rows = table(generate(), "TKolejka QueueChannels[3] = {");
    ASSERT_EQ(rows.size(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(rows.at(i), cases[i].row) << cases[i].name;
}

TEST_F(GeneratorTest, StatisticChannelsThresholdsAndReportingPoints)
{
    placeOneModule();
    rc.IloscDet = 2;
    Detektory[1].Adr = 4;
    Detektory[1].Kanal = 1;
    Detektory[2].Kanal = 5;
    project().StatisticsChannels().append({QStringLiteral("S1"), 1, 2, 129});
    project().StatisticsThresholds().append({QStringLiteral("Niski \"a\""), 55});
    // 0xFFFFFF is written in decimal as 16777215.
    project().ReportingPoints().append({QStringLiteral("P1"), 0xFFFFFF, QString()});
    const QByteArray text = generate();
    EXPECT_EQ(table(text, "TKanalPomiarowy StatisticChannels[1] = {").value(1),
              "{ \"S1\", 4, 1, 5, 12 },");
    EXPECT_EQ(table(text, "TProgStatystyki StatisticThresholds[1] = {").value(1),
              "{\"Niski \\\"a\\\"\", 5},");
    EXPECT_EQ(table(text, "TPunktMeldunkowy ReportingPoints[1] = {").value(1),
              "{16777215, \"P1\"},");
}

TEST_F(GeneratorTest, PhysicalMapLetsGroupsWinOverDetectors)
{
    // The group is placed on channel 3 of address 2, where detector 1 also sits.
    project().Modules() = {module(ModuleId_LD8, 2), module(ModuleId_SG4, 3)};
    rc.IloscDet = 2;
    Detektory[1] = {};
    Detektory[1].Adr = 2;
    Detektory[1].Kanal = 3;
    Detektory[1].Nr = 1;
    Detektory[2] = Detektory[1];
    Detektory[2].Kanal = 4;
    Detektory[2].Nr = 2;
    rc.IloscGrup = 1;
    Grupy[1].Adr = 2;
    Grupy[1].Kanal = 3;
    Grupy[1].Modul = 1;
    // On row 2 the group's entry, 0x80 with index 0 (position 1 minus one), takes channel 3 from
    // detector 1; detector 2 keeps channel 4 as 0x40 with index 1. Row 3, the SG4's address, stays
    // empty.
    Grupy[1].Nr = 9; // the map takes the group's position, not its number
    const QList<QByteArray> rows = table(generate(), "TPrzejscia Przejscia[64] ={");
    ASSERT_EQ(rows.size(), 64);
    EXPECT_EQ(rows.at(2), "/* 2*/ {" + repeat("{0x00,  0},", 3) + "{0x80,  0},{0x40,  1}," +
                              repeat("{0x00,  0},", 27) + "},");
    EXPECT_EQ(rows.at(3), "/* 3*/ {" + repeat("{0x00,  0},", 32) + "},");
}

TEST_F(GeneratorTest, ModuleListAndMapByBaseAddress)
{
    // Two modules share address 5, and 129 has no row in the type list; the module count written
    // is 5, all of the modules given.
    project().Modules() = {module(ModuleId_CPU, 0), module(ModuleId_LD8, 5),
                           module(ModuleId_SG4, 5, 4), module(ModuleId_IO16, 63), module(129, 7)};
    const QByteArray text = generate();
    const QList<QByteArray> types = table(text, "TSpisModulow SpisModulow[7] = {");
    ASSERT_EQ(types.size(), 8);
    // The list of 7 types starts with a fixed "no module" row, after a comment line, which gives 8
    // lines.
    EXPECT_EQ(types.at(1), "{0x00, 0, \"\", \"brak modułu\"},");
    EXPECT_EQ(types.at(2),
              "{0x80, 6, \"QX-SG4\", \"Moduł sterujący 4 grupami sygnalizacyjnymi\"},");
    EXPECT_EQ(types.at(7), "{0xFF, 6, \"QX-SG4-WIRTUALNY\", \"Moduł 4 grup wirtualnych\"},");

    const QList<QByteArray> rows = table(text, "TModul Moduly[64] = {");
    ASSERT_EQ(rows.size(), 65);
    struct
    {
        int slot;
        QByteArray row;
    } cases[] = {
        {0, "/* 0*/ { 0,  0, 0x00, 0, 0},"},  // row 0 is fixed, whatever sits there
        {1, "/* 1*/ { 0,  0, 0x00, 0, 0},"},  // empty slot
        {5, "/* 5*/ { 5,  5, 0x80, 4, 1},"},  // the later of two modules on one address
        {7, "/* 7*/ { 7,  7, 0x81, 4, -1},"}, // a type without a row in the list
        {63, "/*63*/ {63, 63, 0x41, 16, 3},"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rows.at(1 + c.slot), c.row) << c.slot;
    EXPECT_TRUE(hasLine(text, "/*  Ilość modułów*/5,"));
}

TEST_F(GeneratorTest, NetworkCoordinationAndWorkMode)
{
    struct
    {
        const char *name;
        TCoordination coordination;
        QByteArray network;
        QByteArray workMode;
    } cases[] = {
        {"new project", TCoordination{},
         "{KO_NONE, KO_NONE|KO_VLM_UDP_ETH, WD_NONE, TSRC_NTP, CHUB_ETHERNET};",
         "0|TRYB_NADRZEDNY|TRYB_KOORDYNOWANY|TRYB_HARMONOGRAM"},
        {"slave on the older family's LAN",
         {ControllerRole_Slave,
          TimeSynchronization_GPS,
          TBSource_Master,
          true,
          {7},
          CoordinationMedium_LAN_Q38,
          ProgramSource_Master,
          false},
         "{KO_Q38_UDP_ETH, KO_NONE, WD_UDP_BCAST_ETH, TSRC_GPS, CHUB_ETHERNET};",
         "0|TRYB_KOORDYNOWANY|TRYB_WYM_DAN"},
        {"master on every medium, clock",
         {ControllerRole_Master,
          TimeSynchronization_None,
          TBSource_Time,
          false,
          {7},
          CoordinationMedium_RS485,
          ProgramSource_Scheduler,
          false},
         "{KO_REALTIME_CLOCK, KO_NONE|KO_Q38_RAW_RS485|KO_VLM_UDP_ETH|KO_Q38_UDP_ETH, WD_NONE, "
         "TSRC_NONE, CHUB_ETHERNET};",
         "0|TRYB_NADRZEDNY|TRYB_KOORDYNOWANY|TRYB_HARMONOGRAM"},
        {"independent on input 8 under central control",
         {ControllerRole_Independent,
          TimeSynchronization_CorvexHub,
          TBSource_In8,
          false,
          {2},
          CoordinationMedium_LAN,
          ProgramSource_Scheduler,
          true},
         "{KO_SIMPLE_INPUT, KO_NONE, WD_NONE, TSRC_CHUB, CHUB_ETHERNET};",
         "0|TRYB_HARMONOGRAM|TRYB_CENTR_STER"},
        {"master fed over RS-485",
         {ControllerRole_Master,
          TimeSynchronization_Master,
          TBSource_Master,
          false,
          {2},
          CoordinationMedium_RS485,
          ProgramSource_Master,
          false},
         "{KO_Q38_RAW_RS485, KO_NONE|KO_VLM_UDP_ETH, WD_NONE, TSRC_MASTER, CHUB_ETHERNET};",
         "0|TRYB_NADRZEDNY|TRYB_KOORDYNOWANY"},
    };
    // The same project is reused, and each case replaces the whole coordination setting before
    // generating.
    for (const auto &c : cases) {
        project().Coordination() = c.coordination;
        const QByteArray text = generate();
        EXPECT_TRUE(hasLine(text, "TPracaSieciowa PracaSieciowa = " + c.network)) << c.name;
        EXPECT_TRUE(hasLine(text, "/*Tryb pracy ster*/" + c.workMode + ",")) << c.name;
    }
}

TEST_F(GeneratorTest, DimmingAndTrends)
{
    placeOneModule();
    // The last two numbers come out swapped: 1941145 before 5179981.
    project().Dimming() = {DimmingMode_Sunset, QStringLiteral("Łódź"), -10, 15, 5179981, 1941145};
    rc.IloscGrup = 1;
    Grupy[1].okr_g = {0x0A, 0xFF, 0x00};
    Grupy[1].okr_f = {1, 2, 3};
    Grupy[1].okr_a = {4, 5, 6};
    Grupy[1].okr_u = {0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18};
    // The true flag makes DaneTrends written and pointed to. 0xDEADBEEF is written in decimal,
    // 3735928559, and the second and third values swap places in the structure.
    Trends = {true, 123456, 0xDEADBEEF, 4096, 3};
    const QByteArray text = generate();
    EXPECT_EQ(table(text, "TRegJasnosci RegJasnosci ={"),
              (QList<QByteArray>{"// Tryb, Kzal, Kwyl, Długość, Szerokość x 10000",
                                 "2, -10, 15, 1941145, 5179981"}));
    EXPECT_EQ(table(text, "const TGrupaTrends GrupaTrends[1] = {"),
              (QList<QByteArray>{"{{0x0A, 0xFF, 0x00},{ 0x01, 0x02, 0x03},{ 0x04, 0x05, 0x06},"
                                 "{ 0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17, 0x18}}, "}));
    EXPECT_EQ(table(text, "const TDaneTrends DaneTrends ={"),
              (QList<QByteArray>{"123456,", "4096,", "3735928559,", "3,", "GrupaTrends"}));
    EXPECT_TRUE(hasLine(text, "/* Dane TRENDS   */&DaneTrends,"));
}

TEST_F(GeneratorTest, OutputsWithAndWithoutFunctions)
{
    rc.IloscWy24V = 2;
    // Text that is only blanks and control characters counts as empty, so output 1 gets a null
    // function pointer and no _fWy24V_1.
    Wy24V[1] = {16, 1, 1, 2, A("L1"), 1, 0, 0, 0, A("  \t\r\n")};
    Wy24V[2] = {16, 2, 1, 3, A("L2"), 2, 1, 3, 4, A("return Faza == 1;")};
    const QByteArray text = generate();
    EXPECT_FALSE(text.contains("_fWy24V_1"));
    const QList<QByteArray> all = lines(text);
    const qsizetype head = all.indexOf("uchar _fWy24V_2(void) {");
    ASSERT_GE(head, 0);
    EXPECT_EQ(all.mid(head + 1, 2), (QList<QByteArray>{"return Faza == 1;", "}"}));
    // The second and third numbers drop by one (1 becomes 0), and the last two become number minus
    // one with 0 written as 255: 0,0 gives 255,255 and 3,4 gives 2,3.
    EXPECT_EQ(
        table(text, "TWy24V Wy24V[2]={"),
        (QList<QByteArray>{"{16, 0, 0, 2, \"L1\", 1, 0, 255, 255, (uchar (*)(void))0},",
                           "{16, 1, 0, 3, \"L2\", 2, 1, 2, 3, (uchar (*)(void))_fWy24V_2},"}));
}

TEST_F(GeneratorTest, VariablesAndInitSO)
{
    ZmImport.Add(A("im0"), A("2"), A(""), A("7"));
    // The number " 0x1F " is trimmed and read as hex, giving 31; the "2" and "-1" fields come
    // first in each row.
    ZmImport.Add(A("im1"), A("-1"), A(""), A(" 0x1F "));
    // An empty initial value is written as 0; InitSO sets each exported variable in list order.
    ZmExport.Add(A("ex0"), A("sint"), A(""), A(""));
    ZmExport.Add(A("ex1"), A("sint"), A(""), A("-3"));
    // The description comes before the flag and the value: {"uv", description, 1, -5}.
    UserVars.append({QStringLiteral("uv"), -5, QStringLiteral("Opis \"q\""), true});
    const QByteArray text = generate();
    EXPECT_EQ(table(text, "TZmiennaObca ZmObce[2] = {"),
              (QList<QByteArray>{"{2, 7, \"im0\"},", "{-1, 31, \"im1\"},"}));
    EXPECT_EQ(table(text, "TZmiennaUzytkownika UserVars[1] = {"),
              (QList<QByteArray>{"  {\"uv\", \"Opis \\\"q\\\"\", 1, -5},"}));
    EXPECT_EQ(table(text, "TZmienneSO* InitSO(struct TZmienneAPP *ws) {"),
              (QList<QByteArray>{"  _w=ws;", "  _w->ZmienneEksportowe[0] = 0;",
                                 "  _w->ZmienneEksportowe[1] = -3;", "  _so = &ZmienneSO;",
                                 "  return &ZmienneSO;", "}", "void so_init(void) {};",
                                 "void so_end(void) {};", "#endif", ""}));
}

TEST_F(GeneratorTest, ZmienneSOLines)
{
    placeOneModule();
    TIdentification &id = project().Identification();
    id.SetCity(QStringLiteral("Łódź \"Centrum\""));
    id.SetObjectName(QStringLiteral("Obiekt\\1"));
    id.SetProjectDate(QStringLiteral("2026-01-02"));
    id.SetProgramDate(QStringLiteral("2026-01-03"));
    // In notes CR LF and a lone LF both become \n, while the final lone CR stays \r.
    id.SetNotes(QStringLiteral("Linia 1\r\nLinia 2\nLinia 3\r"));
    auto &entry = static_cast<TProgramWE &>(*Programy.GetProg(1));
    // The entry program's SYB, SY and SR come out as TWeYB 5, TWeY 3 and TWeR 14.
    entry.SYB = 5;
    entry.SY = 3;
    entry.SR = 14;
    rc.IloscGrup = 2;
    rc.NazwaSter = A("Ster \"1\"");
    rc.NumerProgAw = 1;
    // One aggregation value fills both aggregation lines.
    project().SetAggregation(5);
    rc.Przyciski = 1;
    rc.PulpitPolic = 9;

    const QList<QByteArray> rows = table(generate(), "TZmienneSO ZmienneSO ={");
    const QList<QByteArray> head = {
        "/*Wersja programu*/{1,11,0,0},",
        "/*         Miasto*/\"Łódź \\\"Centrum\\\"\",",
        "/*         Obiekt*/\"Obiekt\\\\1\",",
        "/* Typ sterownika*/\"Velmor\",",
        "/*       Inwestor*/\"\",",
        "/*     Projektant*/\"\",",
        "/*    Firma proj.*/\"\",",
        "/*  Data projektu*/\"2026-01-02\",",
        "/*Symbol projektu*/\"\",",
        "/*    Programista*/\"\",",
        "/* Firma program.*/\"\",",
        "/*  Data programu*/\"2026-01-03\",",
        "/*Wersja programu*/\"\",",
        "/*        Notatki*/\"Linia 1\\nLinia 2\\nLinia 3\\r\",",
        "/*     Ilosc grup*/2,",
    };
    EXPECT_EQ(rows.mid(0, head.size()), head);
    const QList<QByteArray> settings = {
        "/*     Nr prog WE*/1,",
        "/*     Nr prog AW*/1,",
        "/* Nr prog SOTU*/ 255,",
        "/* Nazwa sterown.*/\"Ster \\\"1\\\"\",",
        "/*     SerwerNTP*/\"\",",
        "/*     tGB piesza*/4,",
        "/*   tGB rowerowa*/4,",
        "/*    tGB tramwaj*/3,",
        "/*     tRY kołowa*/1,",
        "/*      tY kołowa*/3,",
        "/*   tRY litewska*/2,",
        "/*    tY litewska*/3,",
        "/*    tGB litewks*/4,",
        "/*   tY żółty mig*/3,",
        "/*          TWeYB*/5,",
        "/*           TWeY*/3,",
        "/*           TWeR*/14,",
        "/*          TWyYB*/180,",
        "/*           TWyR*/10,",
        "/*Tryb pracy ster*/0|TRYB_NADRZEDNY|TRYB_KOORDYNOWANY|"
        "TRYB_HARMONOGRAM,",
        "/*      Agregacja*/5,",
        "/*  Agregacja pom*/5,",
        "/*Tryb pośw. prz.*/1,",
        "/* Pulpit policj.*/9,",
        "/* Dane TRENDS   */(TDaneTrends *)0,",
    };
    const qsizetype at = rows.indexOf(settings.first());
    ASSERT_GE(at, 0);
    EXPECT_EQ(rows.mid(at, settings.size()), settings);
    EXPECT_EQ(rows.mid(at + settings.size()), (QList<QByteArray>{"&PracaSieciowa,",
                                                                 "&RegJasnosci,",
                                                                 "Terminy,",
                                                                 "TMZ,",
                                                                 "Programy,",
                                                                 "Grupy,",
                                                                 "SterObce,",
                                                                 "GrupyObce,",
                                                                 "DetObce,",
                                                                 "ZmObce,",
                                                                 "UserVars,",
                                                                 "QueueChannels,",
                                                                 "Detektory,",
                                                                 "SetNrProgramu,",
                                                                 "PrzedObliczeniami,",
                                                                 "PoObliczeniach,",
                                                                 "AfterVDVFrame,",
                                                                 "Przejscia,",
                                                                 "Moduly,",
                                                                 "SpisModulow,",
                                                                 "RazNaSekunde,",
                                                                 "Wy24V,",
                                                                 "ReportingPoints,",
                                                                 "StatisticChannels,",
                                                                 "StatisticThresholds"}));
    // Pins the total line count, so a line added to or dropped from ZmienneSO fails even where the
    // slices above still match.
    EXPECT_EQ(rows.size(), 1 + 13 + 17 + 3 + 2 + 9 + 5 + 5 + 1 + 25);
}

TEST_F(GeneratorTest, NotationLinesOfTheProjectHeadTheFile)
{
    placeOneModule();
    // Debug mode adds "#define _DEBUG", which must come before the "#ifdef _DEBUG" of the
    // multi-line entry.
    rc.Debug = 1;
    rc.IloscGrup = 1;
    Grupy[1].Nazwa = A("G1");
    rc.IloscDet = 1;
    Detektory[1].Nazwa = A("D1");
    rc.IloscSter = 1;               // a foreign controller without a name still gets its lines
    addProgram<TProgramTrends>(""); // the TRENDS default: no name, no #define
    const QByteArray text = generate();
    const QList<QByteArray> all = lines(text);
    const qsizetype end = all.indexOf("struct TZmienneAPP *(_w);");
    // The notation lines are taken as everything before the two pointer declarations.
    const QList<QByteArray> defines = all.mid(0, end);
    for (const char *line :
         {"#define _DEBUG", "#define G1_K ((_w->GetKolorGrupy)(0))",
          "#define G1   ((_w->GetStanGrupy)(0))", "#define D1 (_w->GetWzbudzenieDetektora)(0)",
          "#define _PR ((_w->GetProgramSterownikaObcego)(0))", "#define PrWE 1"})
        EXPECT_TRUE(defines.contains(QByteArray(line))) << line;
    EXPECT_FALSE(text.contains("#define  2")) << "unnamed program";
    EXPECT_LT(defines.indexOf("#define _DEBUG"), defines.indexOf("#ifdef _DEBUG"));
}
