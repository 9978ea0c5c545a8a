// The signal programs in the generated program: condition functions, the ProgramFG and
// ProgramGR structures, the Programy table and the four user functions.
#include "GeneratorTestSupport.h"

#include "model/Helpers.h"

namespace {

QByteArray repeat(const char *piece, int times)
{
    return QByteArray(piece).repeated(times);
}

// The lines from the one equal to first up to and including the next "};".
QList<QByteArray> block(const QByteArray &text, const QByteArray &first)
{
    // indexOf needs an exact whole-line match, so the first line must be given in full, including
    // any trailing text.
    const QList<QByteArray> all = GeneratorTest::lines(text);
    const qsizetype start = all.indexOf(first);
    if (start < 0)
        return {};
    // The closing "};" is searched from start onward and kept in the result, so callers can check
    // it as the last element.
    const qsizetype end = all.indexOf("};", start);
    return all.mid(start, end - start + 1);
}

// A head line followed by the body line and the closing line.
::testing::AssertionResult hasFunction(const QByteArray &text, const QByteArray &head,
                                       const QByteArray &body, const QByteArray &close = "}")
{
    // Succeeds only when the two lines right after the head are exactly body and close, which
    // shows that the function holds the text and nothing else.
    const QList<QByteArray> all = GeneratorTest::lines(text);
    const qsizetype at = all.indexOf(head);
    if (at < 0)
        return ::testing::AssertionFailure() << "no " << head.constData();
    // value() gives an empty array past the end, so the failure message stays in range even when
    // the head is one of the last lines.
    if (all.mid(at + 1, 2) != QList<QByteArray>{body, close})
        return ::testing::AssertionFailure()
               << head.constData() << " is followed by " << all.value(at + 1).constData() << " / "
               << all.value(at + 2).constData();
    return ::testing::AssertionSuccess();
}

// The fixture adds programs at positions 2, 3 and 4 after the two that a fresh project holds at
// positions 0 and 1, giving every program class a row in the table.
class ProgramsTest : public GeneratorTest
{
protected:
    void SetUp() override
    {
        GeneratorTest::SetUp();
        // The numbers are set equal to the positions, and they come out as the first column of
        // each Programy row.
        Programy.GetProg(0)->Numer = 0;
        Programy.GetProg(1)->Numer = 1;

        // Position 2: phase-group program with 3 phases in use.
        auto &fg = addProgram<TProgramFazowoGrupowy>("PF");
        // Cykl 80, Offset 5, Koordynacja 2 and IleFaz 3 show up in this order in the table row
        // {2,"PF",tpFG,80,5,2,3,...}.
        fg.Numer = 2;
        fg.Cykl = 80;
        fg.Offset = 5;
        fg.Koordynacja = 2;
        fg.IleFaz = 3;
        TFazyFaza &f1 = fg.Fazy[1];
        // Group bit 0 comes out as 128 in the first byte, so bit 0 is the top bit of byte 0; bit 1
        // in the group program below gives 64.
        SetBit(f1.Grupy, 0, true);
        f1.IleDet = 2;
        // The detector list stores a detector's number minus one, and 255 for none: slot 1 (0)
        // gives 255 and slot 2 (detector 1) gives 0.
        f1.Detektory[1] = 0; // none: 255
        f1.Detektory[2] = 1; // detector 1: index 0
        for (int d = 3; d <= MaxDetFazy; ++d)
            f1.Detektory[d] = 0;
        // Indexed [phase][group], but written per group: group 1's block of 32 holds 9 at its
        // second place (phase 2), and group 64's block holds 4 at its first place.
        f1.TPG[2][1] = 9;  // to phase 2, group 1
        f1.TPG[1][64] = 4; // to phase 1, group 64
        f1.Opcje = 0xABC;
        for (int o = 1; o <= MaxOkresyFG; ++o)
            f1.Okresy[o] = quint8(o);
        // A single space is kept as a function body (_WpP2F1 contains " "), while text made only
        // of CR, LF and tab counts as empty, so _PrP2F1 is not written and its slot is 0.
        f1.WarPodtrzymania = " ";   // one space is a text
        f1.PrzedWyborem = "\r\n\t"; // only control characters is none
        f1.PoWyborze = "zg = 1;";
        // Choices 2 and 3 get functions and are packed side by side; choice 5 aims at phase 9,
        // past the 3 phases in use, so it gets no function and no entry.
        f1.Wybor[2] = {2, "return D1;"};
        f1.Wybor[3] = {3, "return D2;"};
        f1.Wybor[5] = {9, "return 1;"}; // beyond the phases in use
        // Phase 4 lies past IleFaz, so its texts produce no functions and all three of its
        // function slots are 0.
        fg.Fazy[4].WarPodtrzymania = "return 1;";
        fg.Fazy[4].Wybor[1] = {1, "return 1;"};

        // Position 3: group program with 2 phases in use.
        auto &gp = addProgram<TProgramGrupowy>("PG");
        gp.Numer = 3;
        gp.IleFaz = 2;
        TFazaPG &p1 = gp.Fazy[1];
        // The quotation marks and the non-ASCII characters test escaping in the description string
        // of the group program structure.
        p1.Opis = A("Wlot \"A\" – ż");
        SetBit(p1.Grupy, 1, true);
        // Written together on one line as "32, 5, 30".
        p1.Opcje = 32;
        p1.Tmin = 5;
        p1.TMax = 30;
        p1.WarPodtrzymania = "return D1;";
        p1.PrzedWyborem = "x = 1;";
        // Choice 1 gets a function; choice 2 has an empty text and is written as {1, 0}; choice 3
        // aims past the 2 phases in use and is written as {4, 0} with no function. All 32 slots
        // are written, unlike the packed phase-group list.
        p1.Wybor[1] = {2, "return 1;"};
        p1.Wybor[2] = {1, ""};
        p1.Wybor[3] = {4, "return 2;"}; // beyond the phases in use
        // Phase 3 is not in use, so this text is ignored: no _PrzWP3F3, and a 0 slot is written
        // instead.
        gp.Fazy[3].PrzedWyborem = "y = 1;";
        TGrupaPG &g1 = gp.Grupy[1];
        // The two texts give a detector function for period 1 ({3,4,_FD1P3G1,0}) and a closing
        // function for period 12 ({1,2,0,_FK12P3G1}); the 10 periods between them are zero.
        g1.Okres[1] = {3, 4, "return D1;", ""};
        g1.Okres[12] = {1, 2, "", "z = 0;"};
        // Written in decimal as 129.
        g1.Opcje = 0x81;
        g1.IleDet = 2;
        g1.Detektory[2] = 1;
        // This function is expected to close with ";}" rather than "}".
        g1.FDetGlobalne = "return D1 && D2;";
        g1.WarZatrzymaniaGrupy = "return 0;";
        // Group 64's only text becomes the last field of the last group row, _BSGP3G64.
        gp.Grupy[64].BlokadaStartu = "return 1;";

        // Position 4: a TRENDS program keeps its default empty name.
        addProgram<TProgramTrends>("").Numer = 4;
    }
};

} // namespace

TEST_F(ProgramsTest, PhaseGroupFunctionsOnlyForPhasesAndChoicesInUse)
{
    const QByteArray text = generate();
    EXPECT_TRUE(hasFunction(text, "uchar _WpP2F1(void) {", " "));
    EXPECT_TRUE(hasFunction(text, "void _PoP2F1(void) {", "zg = 1;"));
    EXPECT_TRUE(hasFunction(text, "uchar _War2P2F1(void) {", "return D1;"));
    EXPECT_TRUE(hasFunction(text, "uchar _War3P2F1(void) {", "return D2;"));
    // Not written, so never referenced either.
    for (const char *name : {"_PrP2F1", "_War5P2F1", "_WpP2F4", "_War1P2F4"})
        EXPECT_FALSE(text.contains(name)) << name;
}

TEST_F(ProgramsTest, PhaseGroupStructureHas32PhasesWithPackedChoices)
{
    // 3 opening lines, 32 phases of 14 lines each, then "};"; the last phase closes with "}}"
    // instead of "},", so only "};" follows it.
    const QList<QByteArray> s = block(generate(), "TProgramFG ProgramFG2 = {");
    ASSERT_EQ(s.size(), 3 + 32 * 14 + 1);
    EXPECT_EQ(s.at(1), "&CzasyDetektoraP2[0],");
    EXPECT_EQ(s.at(2), "{ //Fazy ");
    const QList<QByteArray> phase1 = s.mid(3, 14);
    EXPECT_EQ(phase1.at(0), "{ //TFazyFaza");
    EXPECT_EQ(phase1.at(1), "{128, 0, 0, 0, 0, 0, 0, 0},  // Grupy");
    EXPECT_EQ(phase1.at(2), "2,   // Ile detektorów");
    EXPECT_EQ(phase1.at(3), "{255, 0, " + repeat("255, ", 30) + "},   //Detektory");
    EXPECT_EQ(phase1.at(4), "{ // TPG[32][64] ");
    // Transposed: one block of 32 targets per group.
    const QByteArray zeros = "{" + repeat("0, ", 32) + "},";
    // 9 sits at group 1, phase 2; the 62 zero blocks are groups 2..63; the final block, group 64,
    // starts with 4 for phase 1.
    EXPECT_EQ(phase1.at(5), "{0, 9, " + repeat("0, ", 30) + "}," + zeros.repeated(62) + "{4, " +
                                repeat("0, ", 31) + "},},");
    EXPECT_EQ(phase1.at(6), "0xABC, //Opcje");
    EXPECT_EQ(phase1.at(7), "{1, 2, 3, 4, 5, 6},  // Okresy");
    // The three function slots are WarPodtrzymania, PrzedWyborem and PoWyborze; the empty middle
    // one is written as 0.
    EXPECT_EQ(phase1.mid(8, 3), (QList<QByteArray>{"_WpP2F1,", "0,", "_PoP2F1,"}));
    EXPECT_EQ(phase1.at(11), "{");
    // Only choices with functions are listed, as {target, function}, and the choice's own index is
    // not kept.
    EXPECT_EQ(phase1.at(12), "{2, _War2P2F1}, {3, _War3P2F1}, },");
    EXPECT_EQ(phase1.at(13), "},");

    const QList<QByteArray> phase4 = s.mid(3 + 3 * 14, 14);
    EXPECT_EQ(phase4.mid(8, 5), (QList<QByteArray>{"0,", "0,", "0,", "{", "},"}));
    EXPECT_EQ(s.at(s.size() - 2), "}}");
    EXPECT_EQ(s.last(), "};");
}

TEST_F(ProgramsTest, GroupProgramFunctions)
{
    const QByteArray text = generate();
    EXPECT_TRUE(hasFunction(text, "uchar _WpP3F1(void) {", "return D1;"));
    EXPECT_TRUE(hasFunction(text, "void _PrzWP3F1(void) {", "x = 1;"));
    EXPECT_TRUE(hasFunction(text, "uchar _W1P3F1(void) {", "return 1;"));
    EXPECT_TRUE(hasFunction(text, "uchar _FD1P3G1(void) {", "return D1;"));
    EXPECT_TRUE(hasFunction(text, "void _FK12P3G1(void) {", "z = 0;"));
    EXPECT_TRUE(hasFunction(text, "uchar _FDGP3G1(void) {", "return D1 && D2;", ";}"));
    EXPECT_TRUE(hasFunction(text, "uchar _WZGP3G1(void) {", "return 0;"));
    EXPECT_TRUE(hasFunction(text, "uchar _BSGP3G64(void) {", "return 1;"));
    // Missing on purpose: PoWyborze not set, choice 2 has an empty text, choice 3 aims past the
    // phases, phase 3 is not in use, and the group's FDG-like text is not set.
    for (const char *name : {"_PoWP3F1", "_W2P3F1", "_W3P3F1", "_PrzWP3F3", "_WPGP3G1"})
        EXPECT_FALSE(text.contains(name)) << name;

    // Phase-group functions come first, then per group program its phases, then its groups.
    const QList<QByteArray> all = lines(text);
    // Each head must come after the previous one. A missing head gives -1 and fails the first
    // EXPECT_GT against the start value of -1.
    qsizetype previous = -1;
    for (const char *head :
         {"uchar _War3P2F1(void) {", "uchar _WpP3F1(void) {", "uchar _W1P3F1(void) {",
          "uchar _FD1P3G1(void) {", "void _FK12P3G1(void) {", "uchar _FDGP3G1(void) {",
          "uchar _WZGP3G1(void) {", "uchar _BSGP3G64(void) {", "TProgramFG ProgramFG1 = {"}) {
        const qsizetype at = all.indexOf(QByteArray(head));
        EXPECT_GT(at, previous) << head;
        previous = at;
    }
}

TEST_F(ProgramsTest, GroupProgramStructureWritesAll32Choices)
{
    const QList<QByteArray> s = block(generate(), "TProgramG ProgramGR3 = {");
    // 3 opening lines, 32 phases of 9 lines, the 2 lines that switch to groups, 64 groups of 7
    // lines, then "}," and "};".
    ASSERT_EQ(s.size(), 3 + 32 * 9 + 2 + 64 * 7 + 2);
    EXPECT_EQ(s.at(1), "&CzasyDetektoraP3[0],");
    EXPECT_EQ(s.at(2), "/*  TFazaG */ {");
    EXPECT_EQ(s.mid(3, 9),
              (QList<QByteArray>{
                  "{", "\"Wlot \\\"A\\\" – ż\",", "{64,0,0,0,0,0,0,0},",
                  "32, 5, 30, // Opcje, Tmin, Tmax", "_WpP3F1,", "_PrzWP3F1,", "0,",
                  "/* Wybor */{{2, _W1P3F1},{1, 0},{4, 0}," + repeat("{0, 0},", 29) + "}", "},"}));
    // Phase 3 starts at 3 + 2*9, and its sixth line, the PrzedWyborem slot, stays 0 despite its
    // text.
    EXPECT_EQ(s.mid(3 + 2 * 9 + 5, 1), (QList<QByteArray>{"0,"})) << "phase 3 not in use";
    const qsizetype groups = 3 + 32 * 9;
    EXPECT_EQ(s.mid(groups, 2), (QList<QByteArray>{"},", "/* struct TGrupaG */ {"}));
    EXPECT_EQ(
        s.mid(groups + 2, 7),
        (QList<QByteArray>{
            "{/* Wybor */ {{3,4,_FD1P3G1,0}," + repeat("{0,0,0,0},", 10) + "{1,2,0,_FK12P3G1},},",
            "129,2, // opcje, ile det", "/* Detektory */ {255,0," + repeat("255,", 30) + "},",
            "_FDGP3G1,", "0,", "_WZGP3G1,", "0},"}));
    // Group 2 was never set, so its row shows the defaults: 12 zero periods and 32 detector slots
    // of 255.
    EXPECT_EQ(s.mid(groups + 2 + 7, 7),
              (QList<QByteArray>{
                  "{/* Wybor */ {" + repeat("{0,0,0,0},", 12) + "},", "0,0, // opcje, ile det",
                  "/* Detektory */ {" + repeat("255,", 32) + "},", "0,", "0,", "0,", "0},"}));
    // Group 64 starts at groups + 2 + 63*7, and its seventh line ends the group list with the
    // start-blocking function.
    EXPECT_EQ(s.at(groups + 2 + 63 * 7 + 6), "_BSGP3G64},");
    EXPECT_EQ(s.mid(s.size() - 2), (QList<QByteArray>{"},", "};"}));
}

TEST_F(ProgramsTest, ProgramTableHasOneRowPerClass)
{
    // Pointers differ by class: FG rows point to ProgramFG, GR rows to ProgramGR, the TRENDS row
    // gets (void *) 0 but still its detector times, and the tpZM row at position 0 is all zeros.
    EXPECT_EQ(block(generate(), "TProgram Programy[5] ={"),
              (QList<QByteArray>{
                  "TProgram Programy[5] ={",
                  "// Numer, Nazwa, Typ, Cykl, Offset, Koordynacja, Ilość faz, Wsk_do_programu, "
                  "Wsk_do_czasow_det",
                  "{0,\"PrZM\",tpZM,0,0,0,0,0, 0},",
                  "{1,\"PrWE\",tpFG,0,0,0,0,(void *) &ProgramFG1, &CzasyDetektoraP1[0]},",
                  "{2,\"PF\",tpFG,80,5,2,3,(void *) &ProgramFG2, &CzasyDetektoraP2[0]},",
                  "{3,\"PG\",tpGR,0,0,0,2,(void *) &ProgramGR3, &CzasyDetektoraP3[0]},",
                  "{4,\"\",tpTR,0,0,0,0, (void *) 0, &CzasyDetektoraP4[0]},", "};"}));
}

TEST_F(ProgramsTest, FlashingYellowAndTrendsHaveNoStructure)
{
    const QByteArray text = generate();
    for (const char *name : {"ProgramFG0", "ProgramGR0", "ProgramFG4", "ProgramGR4"})
        EXPECT_FALSE(text.contains(name)) << name;
    // The TRENDS program still gets its detector-times table, here of size 0.
    EXPECT_TRUE(hasLine(text, "TCzasyDetektora CzasyDetektoraP4[0]={"));
    // Two spaces after "#define" are what an empty name would produce.
    EXPECT_FALSE(text.contains("#define  4")) << "unnamed program";
    EXPECT_TRUE(hasLine(text, "#define PF 2"));
}

TEST_F(ProgramsTest, UserFunctionsAreAlwaysWritten)
{
    // Only two of the four functions get a text; all four are still written, with blank lines
    // where a text is empty, and SetNrProgramu ends in return 0xFF.
    FPrzedOblicz = "a = 1;";
    FRazNaSek = A("b = 2; // sekundę");
    const QList<QByteArray> all = lines(generate());
    const qsizetype at = all.indexOf("// Procedura zmiany programu");
    ASSERT_GE(at, 0);
    // 20 lines: four functions of 5 lines each, in a fixed order.
    EXPECT_EQ(all.mid(at, 20),
              (QList<QByteArray>{"// Procedura zmiany programu",
                                 "uchar SetNrProgramu(uchar n) {",
                                 "",
                                 "",
                                 "return 0xFF;}",
                                 "// Procedura obliczana na początku pętli programowej",
                                 "void PrzedObliczeniami(void) {",
                                 "",
                                 "a = 1;",
                                 "return;}",
                                 "// Procedura obliczana na końcu pętli programowej",
                                 "void PoObliczeniach(void) {",
                                 "",
                                 "",
                                 "return;}",
                                 "// Procedura obliczana 1 raz na sekunde",
                                 "void RazNaSekunde(void) {",
                                 "",
                                 "b = 2; // sekundę",
                                 "return;}"}));
}
