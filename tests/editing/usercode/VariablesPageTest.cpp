/*
 * Tests the variables page of the user-code editor against the global tables that
 * BuildEditingFixture fills before each test. LoadVariablesPage turns the global, exported,
 * imported and user variable tables plus the function texts into editable rows.
 * VariablesValidationErrors checks those rows, BuildVariableTables turns them back into tables,
 * and StoreVariablesPage writes them to the globals. The cases pin down how blank rows, controller
 * indexes, trimming, import ordering and each validation message behave, and that
 * TVariableTablesSwap puts the tables back after an editor run.
 */
#include "editing/usercode/VariablesPage.h"

#include "editing/EditingFixture.h"
#include "model/AnsiText.h"
#include "model/Tables.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

// Converts an 8-bit project string to QString, so that non-ASCII comments such as "ściana" can be
// compared with QString literals.
QString T(const TAnsiString &a)
{
    return AnsiToText(a);
}

// SetUp rebuilds the editing fixture before each test, so every test starts from the same tables.
class VariablesPage : public testing::Test
{
protected:
    void SetUp() override { BuildEditingFixture(); }
};

// The fixture holds controllers S1 and S2 and one row per table. The import row shows S2 because
// its stored controller index text is "1", as the last test checks.
TEST_F(VariablesPage, LoadShowsEveryTableAsRows)
{
    const TVariablesPage page = LoadVariablesPage();
    EXPECT_EQ(page.Sterowniki, (QStringList{QStringLiteral("S1"), QStringLiteral("S2")}));
    ASSERT_EQ(page.Globalne.size(), 1);
    EXPECT_EQ(page.Globalne[0],
              (TGlobalVarRow{QStringLiteral("licznik"), QStringLiteral("uchar"),
                             QStringLiteral("0"), QStringLiteral("liczy żądania")}));
    ASSERT_EQ(page.Eksport.size(), 1);
    EXPECT_EQ(page.Eksport[0].Nazwa, QStringLiteral("wyslij"));
    ASSERT_EQ(page.Import.size(), 1);
    EXPECT_EQ(page.Import[0], (TImportVarRow{QStringLiteral("S2"), QStringLiteral("odbior"),
                                             QStringLiteral("3"), QString()}));
    ASSERT_EQ(page.Uzytkownika.size(), 1);
    EXPECT_EQ(page.Uzytkownika[0],
              (TUserVarRow{QStringLiteral("tryb"), QStringLiteral("2"),
                           QStringLiteral("tryb pracy"), QStringLiteral("Y")}));
    EXPECT_EQ(page.FPrzedOblicz, QStringLiteral("licznik = 0;"));
}

// With every table emptied, the page still offers one blank row per grid for typing. Such a row
// has no name, so validation ignores it and building keeps none of it.
TEST_F(VariablesPage, EmptyTablesShowOneEmptyRowThatIsNotStored)
{
    ZmGlobalne.Clear();
    ZmExport.Clear();
    ZmImport.Clear();
    UserVars.clear();
    const TVariablesPage page = LoadVariablesPage();
    EXPECT_EQ(page.Globalne, QList<TGlobalVarRow>{TGlobalVarRow{}});
    EXPECT_EQ(page.Eksport, QList<TExportVarRow>{TExportVarRow{}});
    EXPECT_EQ(page.Import, QList<TImportVarRow>{TImportVarRow{}});
    EXPECT_EQ(page.Uzytkownika, QList<TUserVarRow>{TUserVarRow{}});
    EXPECT_TRUE(VariablesValidationErrors(page).isEmpty());
    const TVariableTables t = BuildVariableTables(page);
    // Zero across the three ANSI tables proves each blank row was dropped rather than stored with
    // an empty name.
    EXPECT_EQ(t.Globalne.Count() + t.Eksport.Count() + t.Import.Count(), 0);
    EXPECT_TRUE(t.Uzytkownika.isEmpty());
}

// An imported variable's controller is kept as a 0-based index text; one that names no
// controller (none, or one removed since) must show empty and be stored as -1, not read as a
// position in the list.
TEST_F(VariablesPage, ImportedControllerIndexes)
{
    // name labels the trace, typ is the controller text placed in the import table, shown is the
    // expected controller cell, and stored is the expected text after rebuilding.
    struct TCase
    {
        const char *name;
        TAnsiString typ;
        const char *shown;
        TAnsiString stored;
    };
    // For example "5" names no controller, because the fixture has only two (indexes 0 and 1), so
    // it shows empty and comes back as "-1". "abc" and "" are not numbers and go the same way.
    const TCase cases[] = {
        {"first controller", "0", "S1", "0"}, {"second controller", "1", "S2", "1"},
        {"no controller", "-1", "", "-1"},    {"controller removed since", "5", "", "-1"},
        {"not a number", "abc", "", "-1"},    {"empty", "", "", "-1"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        ZmImport.Clear();
        // The second argument is the controller index text under test; the Clear before it makes
        // this row 0.
        ZmImport.Add("zm", c.typ, "", "1");
        const TVariablesPage page = LoadVariablesPage();
        EXPECT_EQ(page.Import[0].Sterownik, QString::fromUtf8(c.shown));
        const TVariableTables t = BuildVariableTables(page);
        ASSERT_EQ(t.Import.Count(), 1);
        // Rebuilding maps the shown controller name back to its index, so an unknown index ends as
        // "-1" rather than surviving unchanged.
        EXPECT_EQ(t.Import.GetTyp(0), c.stored);
    }
}

TEST_F(VariablesPage, RowsBecomeTables)
{
    TVariablesPage page = LoadVariablesPage();
    // The second global row has no name, so it is dropped. The first keeps its type, its signed
    // initial value and its Polish comment.
    page.Globalne = {{QStringLiteral("a"), QStringLiteral("sint"), QStringLiteral("-3"),
                      QStringLiteral("ściana")},
                     {QString(), QStringLiteral("uchar"), QStringLiteral("0"), QString()}};
    // An exported row has only a name, an initial value and a comment. The empty second row is
    // dropped, and the built row gets the type "sint", as checked below.
    page.Eksport = {{QStringLiteral("e1"), QStringLiteral("7"), QStringLiteral("k")}, {}};
    // Five import rows: two for S1, one for S2, one with no controller, and one with no name that
    // must be dropped.
    page.Import = {{QStringLiteral("S2"), QStringLiteral("b2"), QStringLiteral("4"), QString()},
                   {QStringLiteral("S1"), QStringLiteral("a1"), QStringLiteral("1"), QString()},
                   {QString(), QStringLiteral("bez"), QStringLiteral("2"), QString()},
                   {QStringLiteral("S1"), QStringLiteral("a2"), QStringLiteral("9"), QString()},
                   {QStringLiteral("S1"), QString(), QStringLiteral("9"), QString()}};
    // Names and initial values are trimmed, so "  u1 " becomes u1 and " -12 " parses to -12. A
    // name of only spaces counts as empty and its row is dropped. "Y" and "N" become true and
    // false.
    page.Uzytkownika = {
        {QStringLiteral("  u1 "), QStringLiteral(" -12 "), QStringLiteral("d"),
         QStringLiteral("Y")},
        {QStringLiteral("u2"), QStringLiteral("0"), QString(), QStringLiteral("N")},
        {QStringLiteral("   "), QStringLiteral("1"), QString(), QStringLiteral("N")}};
    // Checked first, so the building below runs only on rows the page accepts.
    ASSERT_EQ(VariablesValidationErrors(page), QStringList());
    const TVariableTables t = BuildVariableTables(page);

    ASSERT_EQ(t.Globalne.Count(), 1);
    EXPECT_EQ(t.Globalne.GetNazwa(0), "a");
    EXPECT_EQ(t.Globalne.GetTyp(0), "sint");
    EXPECT_EQ(t.Globalne.GetInitial(0), "-3");
    EXPECT_EQ(T(t.Globalne.GetKomentarz(0)), QStringLiteral("ściana"));

    ASSERT_EQ(t.Eksport.Count(), 1);
    EXPECT_EQ(t.Eksport.GetTyp(0), "sint");
    EXPECT_EQ(t.Eksport.GetInitial(0), "7");

    // Ordered by controller name, rows of one controller in their order, no controller first.
    ASSERT_EQ(t.Import.Count(), 4);
    // Trace: "bez" has no controller, so it comes first with "-1". S1 sorts before S2, so a1 and
    // a2 keep their row order at positions 1 and 2 with controller 0. b2 from S2 comes last with
    // controller 1 and initial value 4.
    const QList<QByteArray> names = {t.Import.GetNazwa(0), t.Import.GetNazwa(1),
                                     t.Import.GetNazwa(2), t.Import.GetNazwa(3)};
    EXPECT_EQ(names, (QList<QByteArray>{"bez", "a1", "a2", "b2"}));
    EXPECT_EQ(t.Import.GetTyp(0), "-1");
    EXPECT_EQ(t.Import.GetTyp(1), "0");
    EXPECT_EQ(t.Import.GetTyp(3), "1");
    EXPECT_EQ(t.Import.GetInitial(3), "4");

    ASSERT_EQ(t.Uzytkownika.size(), 2);
    // TUserVar keeps the initial value as an integer and the Y column as a bool, unlike the ANSI
    // tables, which keep text.
    EXPECT_EQ(t.Uzytkownika[0], (TUserVar{QStringLiteral("u1"), -12, QStringLiteral("d"), true}));
    EXPECT_EQ(t.Uzytkownika[1], (TUserVar{QStringLiteral("u2"), 0, QString(), false}));
}

// Storing writes the edited function text and every table into the globals. Loading again must
// give an equal page, so no field is lost or reshaped on the round trip, Polish letters in a
// function text included.
TEST_F(VariablesPage, StoreWritesFunctionsAndTablesAndLoadReadsThemBack)
{
    TVariablesPage page = LoadVariablesPage();
    page.FPoOblicz = QStringLiteral("tryb = 1; // żółty");
    page.Globalne.append(
        {QStringLiteral("druga"), QStringLiteral("schar"), QStringLiteral("1"), QString()});
    StoreVariablesPage(page);
    EXPECT_EQ(T(FPoOblicz), QStringLiteral("tryb = 1; // żółty"));
    EXPECT_EQ(ZmGlobalne.Count(), 2);
    EXPECT_EQ(LoadVariablesPage(), page);
}

// One validation case: change edits a freshly loaded page, and errors is the exact list expected,
// empty when the page must pass.
struct TErrorCase
{
    const char *name;
    std::function<void(TVariablesPage &)> change;
    QStringList errors;
};

TEST_F(VariablesPage, ValidationTexts)
{
    // Template of the invalid-name message, filled with the rejected name in each case that
    // expects it.
    const QString invalidG = QStringLiteral("Nazwa \"%1\" jest nieprawidłowa");
    // Each case breaks one rule on the fixture's page. Duplicates are searched across globals,
    // exports, imports and user variables after trimming, and the message names the duplicate once
    // per occurrence. User names may not match a signal group or a program either. Names must be
    // ASCII identifiers that are neither C keywords nor controller words. An initial value must
    // parse as a 32-bit signed integer, so 2147483648, one above the largest, fails. A comment
    // must be representable in the project's 8-bit texts.
    const TErrorCase cases[] = {
        {"two globals named x",
         [](TVariablesPage &p) {
             p.Globalne = {{QStringLiteral("x"), QStringLiteral("uchar"), QStringLiteral("0"), {}},
                           {QStringLiteral("x"), QStringLiteral("uchar"), QStringLiteral("0"), {}}};
         },
         {QStringLiteral("Powtarzające się nazwy zmiennych: x, x")}},
        {"a user variable named like a global one",
         [](TVariablesPage &p) { p.Uzytkownika[0].Nazwa = QStringLiteral(" licznik "); },
         {QStringLiteral("Powtarzające się nazwy zmiennych: licznik, licznik")}},
        {"two user variables alike",
         [](TVariablesPage &p) {
             p.Uzytkownika.append({QStringLiteral("tryb"), QStringLiteral("0"), {}, {}});
         },
         {QStringLiteral("Powtarzające się nazwy zmiennych: tryb, tryb")}},
        {"imported named like exported",
         [](TVariablesPage &p) { p.Import[0].Nazwa = QStringLiteral("wyslij"); },
         {QStringLiteral("Powtarzające się nazwy zmiennych: wyslij, wyslij")}},
        {"user variable named like a signal group",
         [](TVariablesPage &p) { p.Uzytkownika[0].Nazwa = QStringLiteral("Grupa1"); },
         {QStringLiteral("Nazwa: \"Grupa1\" już istnieje")}},
        {"user variable named like a program",
         [](TVariablesPage &p) { p.Uzytkownika[0].Nazwa = QStringLiteral("Poranny"); },
         {QStringLiteral("Nazwa: \"Poranny\" już istnieje")}},
        {"user variable not an identifier",
         [](TVariablesPage &p) { p.Uzytkownika[0].Nazwa = QStringLiteral("2tryb"); },
         {invalidG.arg(QStringLiteral("2tryb"))}},
        {"user variable with a Polish letter",
         [](TVariablesPage &p) { p.Uzytkownika[0].Nazwa = QStringLiteral("żółty"); },
         {invalidG.arg(QStringLiteral("żółty"))}},
        {"global variable a C keyword",
         [](TVariablesPage &p) { p.Globalne[0].Nazwa = QStringLiteral("while"); },
         {invalidG.arg(QStringLiteral("while"))}},
        {"exported variable a controller word",
         [](TVariablesPage &p) { p.Eksport[0].Nazwa = QStringLiteral("TB"); },
         {invalidG.arg(QStringLiteral("TB"))}},
        {"initial value not an integer",
         [](TVariablesPage &p) { p.Uzytkownika[0].Initial = QStringLiteral("1.5"); },
         {QStringLiteral("Wartość początkowa zmiennej \"tryb\" musi być liczbą całkowitą")}},
        {"initial value empty",
         [](TVariablesPage &p) { p.Uzytkownika[0].Initial.clear(); },
         {QStringLiteral("Wartość początkowa zmiennej \"tryb\" musi być liczbą całkowitą")}},
        {"initial value beyond 32 bits",
         [](TVariablesPage &p) { p.Uzytkownika[0].Initial = QStringLiteral("2147483648"); },
         {QStringLiteral("Wartość początkowa zmiennej \"tryb\" musi być liczbą całkowitą")}},
        {"bad initial value of a row without a name is not stored, so not checked",
         [](TVariablesPage &p) {
             p.Uzytkownika.append({QString(), QStringLiteral("x"), {}, {}});
         },
         {}},
        {"129 user variables",
         [](TVariablesPage &p) {
             p.Uzytkownika.clear();
             // The loop runs MaxUserVariables + 1 times, giving 129 rows, one over the limit of
             // 128 named in the message. The next case stops one row earlier and passes.
             for (int i = 0; i <= MaxUserVariables; ++i)
                 p.Uzytkownika.append({QStringLiteral("u%1").arg(i), QStringLiteral("0"), {}, {}});
         },
         {QStringLiteral("Zmiennych użytkownika może być najwyżej 128")}},
        {"128 user variables",
         [](TVariablesPage &p) {
             p.Uzytkownika.clear();
             for (int i = 0; i < MaxUserVariables; ++i)
                 p.Uzytkownika.append({QStringLiteral("u%1").arg(i), QStringLiteral("0"), {}, {}});
         },
         {}},
        {"a comment the 8-bit texts cannot hold",
         [](TVariablesPage &p) { p.Globalne[0].Komentarz = QStringLiteral("東"); },
         {QStringLiteral("Znak \"東\" nie może być zapisany w projekcie (tekst \"東\")")}},
    };
    for (const TErrorCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Reloading for every case keeps earlier changes out, so indexes such as Uzytkownika[0]
        // always refer to the fixture's single user row, tryb.
        TVariablesPage page = LoadVariablesPage();
        c.change(page);
        EXPECT_EQ(VariablesValidationErrors(page), c.errors);
    }
}

TEST_F(VariablesPage, NameCellChecks)
{
    struct TCase
    {
        const char *name;
        bool global;
        const char *error;
    };
    // An empty name is an error only for GlobalNameError. A global name is also rejected when it
    // matches a signal group or an exported variable. VariableNameError accepts the empty name but
    // rejects "1x" and "Czas_Rok".
    const TCase cases[] = {
        {"", true, "Nazwa zmiennej nie może być pusta"},
        {"", false, ""},
        {"Grupa1", true, "Nazwa: \"Grupa1\" już istnieje"},
        {"wyslij", true, "Nazwa: \"wyslij\" już istnieje"},
        {"licznik", true, ""}, // its own category is not searched
        {"nowa_1", true, ""},
        {"1x", true, "Nazwa \"1x\" jest nieprawidłowa"},
        {"1x", false, "Nazwa \"1x\" jest nieprawidłowa"},
        {"Czas_Rok", false, "Nazwa \"Czas_Rok\" jest nieprawidłowa"},
        {"ok_name", false, ""},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.global ? " global" : " other"));
        const QString name = QString::fromUtf8(c.name);
        // The global flag chooses the checker; an empty expected error means the name is accepted.
        EXPECT_EQ(c.global ? GlobalNameError(name) : VariableNameError(name),
                  QString::fromUtf8(c.error));
    }
}

// While a function text is edited the page's grids stand in the tables; afterwards each table
// is its own old self again, also when the editor failed.
TEST_F(VariablesPage, TablesSwappedForTheEditorAndRestored)
{
    // The page's first global and import rows are renamed, so the swapped-in tables can be told
    // apart from the originals.
    TVariablesPage page = LoadVariablesPage();
    page.Globalne[0].Nazwa = QStringLiteral("nowa");
    page.Import[0].Nazwa = QStringLiteral("nowy_import");
    try {
        // While swap lives, the global tables hold the page's rows. Its destructor puts the old
        // tables back, and stack unwinding runs it when the throw below leaves the block.
        TVariableTablesSwap swap(page);
        EXPECT_EQ(ZmGlobalne.GetNazwa(0), "nowa");
        EXPECT_EQ(ZmImport.GetNazwa(0), "nowy_import");
        throw std::runtime_error("editor failed");
    } catch (const std::runtime_error &) {
    }
    // Every table is the fixture's again, including the untouched export table and the import
    // row's controller text "1".
    EXPECT_EQ(ZmGlobalne.GetNazwa(0), "licznik");
    EXPECT_EQ(ZmExport.GetNazwa(0), "wyslij");
    EXPECT_EQ(ZmImport.GetNazwa(0), "odbior");
    EXPECT_EQ(ZmImport.GetTyp(0), "1");
}

} // namespace
