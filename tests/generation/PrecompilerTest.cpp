/*
 * Tests the name tables that TworzNazwy builds from the global project state, the reserved-name
 * rules and the syntax check that calls a compiler. TworzNazwy rebuilds two TSortedNames lists.
 * NazwyDefiny holds lines of generated C: macros, variable definitions and fixed blocks. Nazwy
 * holds completion entries of the form "type name", each with a kind such as rnWartosc or
 * rnFunkcja. The fixtures clear the globals with CzyscZmienne and install a fresh project around
 * each test, because objects live in shared tables (Grupy, Detektory, the rc counts and others)
 * that every test writes. SyntaxCheckFiles adds temporary folders and a shell script named gcc, so
 * the check header, the per-check source file and the compiler call can be inspected.
 */
#include "generation/Precompiler.h"
#include "generation/Headers.h"
#include "model/Error.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Converts UTF-8 literals into the TAnsiString form that object names are stored in.
TAnsiString A(const char *s)
{
    return TextToAnsi(QString::fromUtf8(s));
}

class Precompiler : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CzyscZmienne();
        SetProject(std::make_unique<TProject>());
    }
    void TearDown() override { CzyscZmienne(); }

    static bool hasLine(const QString &line) { return NazwyDefiny.Contains(line); }
    static QStringList linesStartingWith(const QString &prefix)
    {
        QStringList out;
        for (const QString &l : NazwyDefiny.Texts())
            if (l.startsWith(prefix))
                out.append(l);
        return out;
    }

    // One object of every kind the notation names.
    static void fillOneOfEach()
    {
        // Object tables are indexed from 1, and the counts in rc say how many entries are live.
        // The generated code indexes from 0, so Grupy[1] appears as (0) below.
        rc.IloscGrup = 2;
        Grupy[1].Nazwa = A("G1");
        Grupy[2].Nazwa = A(""); // unnamed group: nothing
        rc.IloscGrupObcych = 1;
        GrupyObce[1].Nazwa = A("GO");
        rc.IloscDet = 2;
        // Detector 1 is unnamed, so D2 in slot 2 shows the shift: its macros use index (1).
        Detektory[1].Nazwa = A("");
        Detektory[2].Nazwa = A("D2");
        rc.IloscDetObcych = 1;
        DetObce[1].Nazwa = A("DO");
        // Only output 3 is named, and it maps to GetWy24V(2).
        rc.IloscWy24V = 3;
        Wy24V[3].Nazwa = A("L3");
        // The arguments are name, type, a third field left empty here, and the initial value; zg
        // has no initial value.
        ZmGlobalne.Add(A("zg"), A("uchar"), A(""), A(""));
        ZmGlobalne.Add(A("zh"), A("sshort"), A(""), A("-5"));
        ZmExport.Add(A("ex0"), A("sint"), A(""), A("1"));
        ZmExport.Add(A("ex1"), A("sint"), A(""), A("2"));
        // Imports are numbered by position, so im0 reads GetZmiennaObca(0).
        ZmImport.Add(A("im0"), A("0"), A(""), A("7"));
        // User variables get a macro in NazwyDefiny but, as checked at the end of the first test,
        // no completion entry.
        UserVars.append(TUserVar{QStringLiteral("uv0"), 3, QString(), false});
        TQueueChannel q;
        q.Name = QStringLiteral("K1");
        GetCurrentProject().QueueChannels().append(q);
        // Controller 2 stays unnamed to check that its three lines are still made, with an empty
        // prefix.
        rc.IloscSter = 2;
        Sterowniki[1].Nazwa = A("S1");
        Sterowniki[2].Nazwa = A("");
        // Programy holds the flashing-yellow and entry programs of the reset.
        Programy.GetProg(0)->Nazwa = A("PZM");
        Programy.GetProg(1)->Nazwa = A("PWE");
        rc.IloscProg = 2;
    }
};

TEST_F(Precompiler, LinesOfTheProjectsObjects)
{
    fillOneOfEach();
    TworzNazwy();
    const char *expected[] = {
        "#define G1_K ((_w->GetKolorGrupy)(0))",
        "#define G1_S ((_w->GetStanGrupy)(0))",
        "#define G1   ((_w->GetStanGrupy)(0))",
        "#define G1_O ((_w->GetOkresGrupy)(0))",
        "#define G1_W ((_w->GetWzbudzenieGrupy)(0))",
        "#define G1_TO ((_w->GetCzasOkresuGrupy)(0))",
        "#define G1_TG ((_w->GetCzasZielonegoGrupy)(0))",
        "#define G1_TR ((_w->GetCzasCzerwonegoGrupy)(0))",
        "#define G1_TW ((_w->GetCzasWzbudzeniaGrupy)(0))",
        "#define GO ((_w->GetStanGrupyObcej)(0))",
        "#define GO_O ((_w->GetOkresGrupyObcej)(0))",
        "#define D2 (_w->GetWzbudzenieDetektora)(1)",
        "#define D2_Stan (_w->GetStanDetektora)(1)",
        "#define D2_Lpoj (_w->GetLicznikDetektora)(1)",
        "#define DO ((_w->GetWzbudzenieDetektoraObcego)(0))",
        "#define DO_Stan ((_w->GetStanDetektoraObcego)(0))",
        "#define DO_Lpoj ((_w->GetLicznikDetektoraObcego)(0))",
        "#define L3 ((_w->GetWy24V)(2))",
        "uchar zg = 0;", // an empty initial value must not leave "= ;"
        "sshort zh = -5;",
        "#define ex0 (_w->ZmienneEksportowe[0])",
        "#define ex1 (_w->ZmienneEksportowe[1])",
        "#define im0 ((_w->GetZmiennaObca)(0))",
        "#define uv0 (_w->ZmienneUzytkownika[0])",
        "#define K1 (_w->GetKolejka(0))",
        "#define K1_ZERO (_w->ClearKolejka(0))",
        "#define S1_PR ((_w->GetProgramSterownikaObcego)(0))",
        "#define S1_FA ((_w->GetFazaSterownikaObcego)(0))",
        "#define S1_TB ((_w->GetTBSterownikaObcego)(0))",
        // An unnamed foreign controller still gets its lines.
        "#define _PR ((_w->GetProgramSterownikaObcego)(1))",
        "#define _FA ((_w->GetFazaSterownikaObcego)(1))",
        "#define _TB ((_w->GetTBSterownikaObcego)(1))",
        "#define PZM 0",
        "#define PWE 1",
        "#define Czas ((_w->GetTime()->tm_hour) * 100 + (_w->GetTime()->tm_min))",
        "#define Czas_Miesiac ((_w->GetTime()->tm_mon))",
        "#define SetLampka(L, S) ((_w->SetWy24V)(L, S))",
        "#define OKR_A 0",
        "#define OKR_L 11",
        "#define PRZYJAZD 1",
        "#define LSA (_w->GetVDV())",
        "#define SOTU_Misc_0(x) (SOTU_Misc_Y((x), 0))",
    };
    // Each expected text must be a whole entry of NazwyDefiny; order is checked in
    // ListsSortedWithoutRegardToCase.
    for (const char *line : expected)
        EXPECT_TRUE(hasLine(QString::fromUtf8(line))) << line;

    // Unnamed groups and detectors give nothing; the names of no object leak in.
    EXPECT_TRUE(linesStartingWith(QStringLiteral("#define _K")).isEmpty());
    EXPECT_TRUE(linesStartingWith(QStringLiteral("#define _Stan")).isEmpty());
    EXPECT_TRUE(linesStartingWith(QStringLiteral("#define  ")).isEmpty());
    // Without rc.Debug set, the debug switch line is not produced.
    EXPECT_FALSE(hasLine(QStringLiteral("#define _DEBUG")));

    struct TEntry
    {
        const char *text;
        int kind;
    };
    const TEntry entries[] = {
        {"uchar G1_TW", rnWartosc},
        {"uchar D2_Lpoj", rnWartosc},
        {"sint ex1", rnWartosc},
        {"sint im0", rnWartosc},
        {"int K1", rnWartosc},
        {"void K1_ZERO", rnWartosc},
        {"uchar PZM", rnWartosc},
        {"slong _TB", rnWartosc},
        {"const sygGB", rnStala},
        {"return = ", rnBrak},
        {"proc DEBUG(format, ...)", rnProcedura},
        {"fun Swieto(schar offset):uchar", rnFunkcja},
        {"void SOTU_Force", rnFunkcja},
        {"uchar zg", rnWartosc},
        {"OKR_C", rnWartosc},
    };
    // ASSERT stops at the first missing entry, because Kind needs a valid index.
    for (const TEntry &e : entries) {
        const int i = Nazwy.IndexOf(QString::fromUtf8(e.text));
        ASSERT_GE(i, 0) << e.text;
        EXPECT_EQ(Nazwy.Kind(i), e.kind) << e.text;
    }
    // User variables are not offered for completion.
    for (const QString &t : Nazwy.Texts())
        EXPECT_FALSE(t.endsWith(QLatin1String(" uv0")));
}

TEST_F(Precompiler, ProgramsByPosition)
{
    // Both programs share a name, but their numbers differ, so the two line texts differ and both
    // are kept.
    Programy.GetProg(0)->Nazwa = A("Same");
    Programy.GetProg(1)->Nazwa = A("Same");
    auto trends = std::make_unique<TProgramTrends>();
    trends->Nazwa = A(""); // a TRENDS program's default
    Programy.Add(std::move(trends));
    // The TRENDS program sits at index 2 with an empty name.
    rc.IloscProg = 3;
    TworzNazwy();
    // Two programs named alike give two lines, both kept; the unnamed one gives none.
    EXPECT_EQ(linesStartingWith(QStringLiteral("#define Same ")),
              (QStringList{QStringLiteral("#define Same 0"), QStringLiteral("#define Same 1")}));
    EXPECT_TRUE(linesStartingWith(QStringLiteral("#define  ")).isEmpty());
    EXPECT_FALSE(hasLine(QStringLiteral("#define  2")));

    // A count beyond the list (a damaged file) stops at the list's end.
    rc.IloscProg = 20;
    EXPECT_NO_THROW(TworzNazwy());
}

TEST_F(Precompiler, DebugSwitchSortsBeforeTheBlockThatTestsIt)
{
    TworzNazwy();
    // The DEBUG block is one multi-line entry. QStringList::indexOf with a regular expression
    // needs the whole entry to match, and DotMatchesEverythingOption lets ".*" cross its line
    // breaks.
    const QString debugBlock = NazwyDefiny.Text(NazwyDefiny.Texts().indexOf(QRegularExpression(
        QStringLiteral("^#ifdef _DEBUG\n.*"), QRegularExpression::DotMatchesEverythingOption)));
    EXPECT_EQ(
        debugBlock,
        QStringLiteral("#ifdef _DEBUG\n"
                       "#define DEBUG(format,...) ((_w->DebugOutput)(format, ##__VA_ARGS__))\n"
                       "#else\n#define DEBUG(format,...)\n#endif\n"));
    EXPECT_FALSE(hasLine(QStringLiteral("#define _DEBUG")));

    // With debugging on, "#define _DEBUG" must sort ahead of "#ifdef _DEBUG...". At the second
    // character 'd' precedes 'i', so the output defines the switch before the block tests it.
    rc.Debug = 1;
    TworzNazwy();
    const QStringList lines = NazwyDefiny.Texts();
    const int sw = lines.indexOf(QStringLiteral("#define _DEBUG"));
    ASSERT_GE(sw, 0);
    EXPECT_LT(sw, lines.indexOf(debugBlock));
}

TEST_F(Precompiler, RebuildForgetsRemovedObjects)
{
    fillOneOfEach();
    TworzNazwy();
    ASSERT_TRUE(hasLine(QStringLiteral("#define G1_K ((_w->GetKolorGrupy)(0))")));
    // Renaming the group must drop every line and entry of the old name, which holds only if a
    // rebuild starts from empty lists.
    Grupy[1].Nazwa = A("Nowa");
    TworzNazwy();
    EXPECT_FALSE(hasLine(QStringLiteral("#define G1_K ((_w->GetKolorGrupy)(0))")));
    EXPECT_TRUE(hasLine(QStringLiteral("#define Nowa_K ((_w->GetKolorGrupy)(0))")));
    EXPECT_EQ(Nazwy.IndexOf(QStringLiteral("uchar G1_K")), -1);
}

TEST_F(Precompiler, ListsSortedWithoutRegardToCase)
{
    fillOneOfEach();
    TworzNazwy();
    for (const TSortedNames *list : {&Nazwy, &NazwyDefiny}) {
        const QStringList t = list->Texts();
        // A strict order between neighbours also proves that no two entries compare equal.
        for (int i = 1; i < t.size(); ++i)
            EXPECT_LT(TSortedNames::Compare(t[i - 1], t[i]), 0) << t[i - 1].toStdString();
    }
}

TEST(SortedNames, DuplicatesIgnoredCaseVariantsKept)
{
    TSortedNames list;
    // Add returns whether the text was inserted.
    EXPECT_TRUE(list.Add(QStringLiteral("b"), 1));
    EXPECT_TRUE(list.Add(QStringLiteral("A"), 2));
    EXPECT_FALSE(list.Add(QStringLiteral("b"), 5)); // equal text: nothing happens
    // Names differing only in case are different C names; both #define lines are needed.
    EXPECT_TRUE(list.Add(QStringLiteral("a"), 3));
    EXPECT_TRUE(list.Add(QStringLiteral("B"), 4));
    // Ordered first without regard to case, with the upper-case variant ahead on a tie: A, a, B,
    // b.
    EXPECT_EQ(list.Texts(), (QStringList{QStringLiteral("A"), QStringLiteral("a"),
                                         QStringLiteral("B"), QStringLiteral("b")}));
    // The rejected duplicate left the kind from the first Add unchanged.
    EXPECT_EQ(list.Kind(list.IndexOf(QStringLiteral("b"))), 1);
    EXPECT_EQ(list.IndexOf(QStringLiteral("c")), -1);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
}

TEST(EmptyStrRule, OnlyControlCharactersCountAsEmpty)
{
    // Tab, CR, LF and 0x1f count as empty; a space or a printable character does not, even after
    // line breaks. Each case is checked in both byte and QString form.
    const std::pair<const char *, bool> cases[] = {
        {"", true},   {"\r\n", true}, {"\t\r\n\x1f", true},
        {" ", false}, {"x", false},   {"\r\nx", false},
    };
    for (const auto &[text, empty] : cases) {
        EXPECT_EQ(EmptyStr(QByteArray(text)), empty) << text;
        EXPECT_EQ(EmptyStr(QString::fromLatin1(text)), empty) << text;
    }
    EXPECT_FALSE(EmptyStr(TAnsiString("\xb9"))); // a Polish letter in Windows-1250
}

// --- Reserved names ---------------------------------------------------------------------

TEST(ReservedNames, WhatBreaksTheGeneratedProgram)
{
    // Case matters: "int" is reserved, "Int" is not. Some names are reserved only with a suffix or
    // prefix, as "CzasyDetektoraP0" against "CzasyDetektoraP" and "_War2P1F1" against "War2P1F1".
    const std::pair<const char *, bool> cases[] = {
        {"int", true},         {"while", true},
        {"n", true},           {"ws", true},
        {"Grupy", true},       {"Programy", true},
        {"TMZ", true},         {"ZmienneSO", true},
        {"InitSO", true},      {"_w", true},
        {"uchar", true},       {"sygR", true},
        {"tpZM", true},        {"GetStanGrupy", true},
        {"tm_hour", true},     {"linia", true},
        {"TB", true},          {"Faza_O", true},
        {"OKR_L", true},       {"_War2P1F1", true},
        {"_FDGP3G64", true},   {"CzasyDetektoraP0", true},
        {"ProgramGR12", true}, {"_fWy24V_3", true},
        {"__arm__", true},     {"linux", true},
        {"_typyh", true},      {"G1", false},
        {"Grupa1", false},     {"_x", false},
        {"War2P1F1", false},   {"Nazwa", false},
        {"T", false},          {"CzasyDetektoraP", false},
        {"ProgramFGx", false}, {"Int", false},
    };
    for (const auto &[name, reserved] : cases)
        EXPECT_EQ(IsReservedName(QString::fromLatin1(name)), reserved) << name;
}

TEST(ReservedNames, DerivedNamesCount)
{
    struct TCase
    {
        TNameCategory category;
        const char *name;
        bool reserved;
    };
    // IsReservedObjectName judges the names an object of that category would generate, so the same
    // text can pass in one category and fail as a bare name, as "n" does for a controller.
    const TCase cases[] = {
        {TNameCategory::Group, "Faza", true}, // "Faza" itself
        {TNameCategory::Group, "Okres", false},
        {TNameCategory::Detector, "Czas", true},
        {TNameCategory::ForeignGroup, "G", false},
        {TNameCategory::QueueChannel, "K", false},
        // A controller's own name never becomes a macro, only X_PR, X_FA and X_TB do.
        {TNameCategory::ForeignController, "n", false},
        {TNameCategory::ForeignController, "", false},
        {TNameCategory::Variable, "", false},
        {TNameCategory::Variable, "return", true},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(IsReservedObjectName(c.category, QString::fromLatin1(c.name)), c.reserved)
            << c.name;
    // A detector D yields three names, matching its three macros in LinesOfTheProjectsObjects.
    EXPECT_EQ(
        DerivedNames(TNameCategory::Detector, QStringLiteral("D")),
        (QStringList{QStringLiteral("D"), QStringLiteral("D_Stan"), QStringLiteral("D_Lpoj")}));
}

// Every name the carried headers define must be refused, or an object of that name would turn
// into a macro that breaks them.
TEST(ReservedNames, EverythingTheHeadersDeclare)
{
    // The three patterns take names from #define lines, from function-pointer members written
    // (*name), and from struct tags.
    const QRegularExpression defines(QStringLiteral("#\\s*define\\s+(\\w+)"));
    const QRegularExpression members(QStringLiteral("\\(\\*(\\w+)\\)"));
    const QRegularExpression structs(QStringLiteral("\\bstruct\\s+(\\w+)"));
    int checked = 0;
    for (const QString &header : CHeaderNames()) {
        QString text = QString::fromUtf8(CHeaderText(header));
        ASSERT_FALSE(text.isEmpty()) << header.toStdString();
        // Comments are removed first so names inside them are not collected. The non-greedy .*?
        // stops a block comment from swallowing text up to a later one.
        text.remove(QRegularExpression(QStringLiteral("/\\*.*?\\*/|//[^\n]*"),
                                       QRegularExpression::DotMatchesEverythingOption));
        for (const QRegularExpression *re : {&defines, &members, &structs}) {
            for (auto it = re->globalMatch(text); it.hasNext();) {
                const QString name = it.next().captured(1);
                EXPECT_TRUE(IsReservedName(name))
                    << header.toStdString() << ": " << name.toStdString();
                ++checked;
            }
        }
        // typedef names: "} Name;" and "typedef ... Name;" / "typedef ... Name[N];"
        for (auto it = QRegularExpression(
                           QStringLiteral("(?:\\}|typedef[^;{]*?)\\s*(\\w+)\\s*(?:\\[\\w*\\])?;"))
                           .globalMatch(text);
             it.hasNext();) {
            const QString name = it.next().captured(1);
            EXPECT_TRUE(IsReservedName(name)) << header.toStdString() << ": " << name.toStdString();
            ++checked;
        }
    }
    // A floor on the number of names checked, so a pattern that matched nothing fails the test.
    EXPECT_GT(checked, 100);
}

TEST_F(Precompiler, ReservedNamesInTheProject)
{
    fillOneOfEach();
    // The one-of-each project holds no reserved names, so the listing is empty and the throwing
    // check passes.
    EXPECT_TRUE(ReservedNamesInProject(GetCurrentProject()).isEmpty());
    EXPECT_NO_THROW(CheckReservedNames(GetCurrentProject()));

    // Three reserved names go into three tables; controller 2's "S2" is not reserved and must not
    // appear in the result.
    Grupy[2].Nazwa = A("Grupy");
    Detektory[1].Nazwa = A("n");
    ZmExport.Add(A("ws"), A("sint"), A(""), A("0"));
    Sterowniki[2].Nazwa = A("S2");
    EXPECT_EQ(ReservedNamesInProject(GetCurrentProject()),
              (QStringList{QStringLiteral("Grupy"), QStringLiteral("n"), QStringLiteral("ws")}));
    try {
        CheckReservedNames(GetCurrentProject());
        FAIL() << "no error";
    } catch (const TError &e) {
        // The message names the first entry of that list.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Nazwa \"Grupy\" jest nieprawidłowa")))
            << e.what();
    }
    // Objects beyond the counts do not count.
    rc.IloscGrup = 1;
    rc.IloscDet = 0;
    ZmExport.Clear();
    EXPECT_TRUE(ReservedNamesInProject(GetCurrentProject()).isEmpty());
}

// --- Check header and syntax check ---------------------------------------------------------

class SyntaxCheckFiles : public Precompiler
{
protected:
    // WriteCHeaders puts the carried headers into the temp folder, where building the check header
    // reads them; MissingHeaderIsAFileError removes one.
    void SetUp() override
    {
        Precompiler::SetUp();
        ASSERT_TRUE(temp.isValid());
        ASSERT_TRUE(compiler.isValid());
        setup.KatalogTemp = temp.path();
        setup.KatGCC = compiler.path();
        // With ZawszeKompiluj on, every check runs the compiler unless a case turns the setting
        // off.
        setup.ZawszeKompiluj = true;
        WriteCHeaders(temp.path());
        // A stand-in compiler that records what it was given.
        const QString script = compiler.filePath(QStringLiteral("gcc"));
        QFile f(script);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("#!/bin/sh\nd=$(dirname \"$0\")\nprintf '%s\\n' \"$@\" > \"$d/args.txt\"\n"
                "cp \"$1\" \"$d/seen.c\"\necho \"$1:4:2: error: stand-in\"\n");
        f.close();
        // The owner execute bit lets the script be started as a program.
        f.setPermissions(f.permissions() | QFile::ExeOwner);
        fillOneOfEach();
    }

    // Reads a file the script left in the compiler folder, or returns an empty array if the script
    // wrote none.
    QByteArray compilerFile(const char *name) const
    {
        QFile f(compiler.filePath(QLatin1String(name)));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir temp;
    QTemporaryDir compiler;
    TCompilerSetup setup;
};

TEST_F(SyntaxCheckFiles, CheckHeaderHoldsHeadersLinesAndPointers)
{
    // The check header is written into KatalogTemp as WA001.h, and its path is returned.
    const QString path = TworzPlikiDoKompilacji(setup, GetCurrentProject());
    EXPECT_EQ(path, QDir(temp.path()).filePath(QStringLiteral("WA001.h")));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    const QByteArray headers = CHeaderText(QStringLiteral("Typy.h")) +
                               CHeaderText(QStringLiteral("TypyAPP.h")) +
                               CHeaderText(QStringLiteral("TypySO.h"));
    // The header starts with Typy.h, TypyAPP.h and TypySO.h, in that order, byte for byte.
    EXPECT_TRUE(bytes.startsWith(headers));
    EXPECT_TRUE(bytes.contains("\r\n#define G1_K ((_w->GetKolorGrupy)(0))\r\n"));
    EXPECT_TRUE(bytes.contains("\r\nuchar zg = 0;\r\n"));
    EXPECT_TRUE(bytes.endsWith("\r\nstruct TZmienneAPP *_w;\r\nTZmienneSO* _so;\r\n"));
    // The count of "#define " is the headers' count plus every one in NazwyDefiny's entries, so
    // each macro, including those inside multi-line blocks, is written once.
    EXPECT_EQ(bytes.count("#define "),
              NazwyDefiny.Texts().join(QString()).count(QStringLiteral("#define ")) +
                  headers.count("#define "));
}

TEST_F(SyntaxCheckFiles, MissingHeaderIsAFileError)
{
    // Without TypyAPP.h in the temp folder the header cannot be assembled, and a TError is thrown.
    QFile::remove(QDir(temp.path()).filePath(QStringLiteral("TypyAPP.h")));
    EXPECT_THROW(TworzPlikiDoKompilacji(setup, GetCurrentProject()), TError);
}

TEST_F(SyntaxCheckFiles, FunctionFileAndCommand)
{
    TAnsiString result = "old";
    // The text becomes the body of char Funkcja(void) in WA002.c, which includes the check header;
    // result receives the compiler's output in place of "old".
    ASSERT_TRUE(SyntaxCheck(QStringLiteral("Funkcja"), 0, A("if (G1_K) \r\n return 1;"), result,
                            false, setup, GetCurrentProject()));
    const QString source = QDir(temp.path()).filePath(QStringLiteral("WA002.c"));
    EXPECT_EQ(AnsiToText(result), source + QStringLiteral(":4:2: error: stand-in\n"));
    // The compiler gets the source path and -fsyntax-only, so it only parses the code and writes
    // no object file.
    EXPECT_EQ(compilerFile("args.txt"), (source + QStringLiteral("\n-fsyntax-only\n")).toUtf8());
    EXPECT_EQ(compilerFile("seen.c"), QByteArray("#include \"WA001.h\"\r\n#line 1\r\n"
                                                 "char Funkcja(void) {\r\n"
                                                 "if (G1_K) \r\n return 1;\r\n};\r\n"));
    // The function file is removed, the check header stays for the next check.
    EXPECT_FALSE(QFile::exists(source));
    EXPECT_TRUE(QFile::exists(QDir(temp.path()).filePath(QStringLiteral("WA001.h"))));
}

TEST_F(SyntaxCheckFiles, WhenTheCompilerIsNotRun)
{
    struct TCase
    {
        const char *name;
        const char *text;
        bool onlyIfAlways;
        bool zawszeKompiluj;
        bool ran;
        const char *result;
    };
    // With onlyIfAlways set, a check runs only when ZawszeKompiluj is on. Empty text, or text of
    // line breaks only, passes at once with an empty result and no compiler call, yet SyntaxCheck
    // still returns true.
    const TCase cases[] = {
        {"setting off, closing an editor: not checked", "x x", true, false, false, "old"},
        {"setting off, check button: checked", "x x", false, false, true, nullptr},
        {"setting on, closing an editor: checked", "x x", true, true, true, nullptr},
        {"empty text passes", "", false, true, true, ""},
        {"line breaks only pass", "\r\n\r\n", false, true, true, ""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Removing args.txt first means its presence afterwards proves the compiler ran in this
        // case.
        QFile::remove(compiler.filePath(QStringLiteral("args.txt")));
        setup.ZawszeKompiluj = c.zawszeKompiluj;
        TAnsiString result = "old";
        EXPECT_EQ(SyntaxCheck(QStringLiteral("Warunek"), 1, A(c.text), result, c.onlyIfAlways,
                              setup, GetCurrentProject()),
                  c.ran);
        // A null expected result stands for the compiler's output, recognised by the script's
        // error text.
        if (c.result)
            EXPECT_EQ(result, QByteArray(c.result));
        else
            EXPECT_TRUE(result.contains("stand-in"));
        // args.txt exists in exactly the cases whose result came from the compiler.
        EXPECT_EQ(QFile::exists(compiler.filePath(QStringLiteral("args.txt"))),
                  c.result == nullptr);
    }
}

TEST_F(SyntaxCheckFiles, MissingCompilerIsReportedAsOutput)
{
    // KatGCC points at a folder that does not exist, so the compiler cannot start.
    setup.KatGCC = QDir(temp.path()).filePath(QStringLiteral("no such folder"));
    TAnsiString result;
    SyntaxCheck(QStringLiteral("Funkcja"), 0, A("return 1;"), result, false, setup,
                GetCurrentProject());
    // The start failure comes back as text in result; an exception here would fail the test.
    EXPECT_TRUE(AnsiToText(result).startsWith(QStringLiteral("Nie można uruchomić programu")));
}

} // namespace
