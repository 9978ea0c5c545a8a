/*
 * Tests the name rules and the name lookups over the global tables. CzyNazwa is expected to accept
 * C-style identifiers of ASCII letters, digits and underscores. Each Szukaj… function searches one
 * category, and SzukajNazwy searches all categories except the one named by its Tbez argument.
 * TValidator adds a list of reserved names and a check that the name is unused in the project. The
 * NameSearch fixture resets the globals with CzyscZmienne before and after each test, so the tests
 * rely on that shared state being rebuilt. NameOf reads display texts from code tables.
 */
#include "model/Names.h"
#include "model/Programs.h"
#include "model/Tables.h"

#include <gtest/gtest.h>

TEST(Names, CzyNazwa)
{
    // Letters outside ASCII are refused, as in "zółw" and "Ł1"; so is the empty string.
    const std::pair<const char *, bool> cases[] = {
        {"_", true},     {"a1", true},  {"Grupa_1_a", true}, {"A", true},
        {"", false},     {"1a", false}, {"a-b", false},      {"a b", false},
        {"zółw", false}, {"Ł1", false}, {"a.b", false},
    };
    for (const auto &[name, valid] : cases)
        EXPECT_EQ(CzyNazwa(QString::fromUtf8(name)), valid) << name;
}

// One named object in each category, each with its own name.
class NameSearch : public ::testing::Test
{
protected:
    void SetUp() override
    {
        CzyscZmienne();
        // Each rc count is 1, so only index 1 of each 1-based table is live.
        rc.IloscGrup = 1;
        Grupy[1].Nazwa = "K1";
        rc.IloscGrupObcych = 1;
        GrupyObce[1].Nazwa = "GO1";
        rc.IloscDet = 1;
        Detektory[1].Nazwa = "D1";
        rc.IloscDetObcych = 1;
        DetObce[1].Nazwa = "DO1";
        // No program count is set: after CzyscZmienne the list holds PrZM at 0 and PrWE at 1.
        Programy.GetProg(1)->Nazwa = "PrWE";
        ZmGlobalne.Add("zg", "int", "", "0");
        rc.IloscWy24V = 1;
        Wy24V[1].Nazwa = "Wy1";
        ZmExport.Add("ze", "int", "", "0");
        ZmImport.Add("zi", "int", "", "0");
        // Entries beyond the counts do not count.
        Grupy[2].Nazwa = "ukryta";
        // A second "D1" beyond the count must not disturb lookups of the live one at index 1.
        Detektory[2].Nazwa = "D1";
        Detektory[3].Nazwa = "Dx";
    }
    void TearDown() override { CzyscZmienne(); }
};

TEST_F(NameSearch, EachCategoryAndItsExclusion)
{
    const std::tuple<const char *, Tbez, bool (*)(const QString &)> cases[] = {
        {"K1", bezGR, SzukajNazwyGrupy},          {"GO1", bezGRO, SzukajNazwyGrupyObce},
        {"D1", bezDET, SzukajNazwyDetektora},     {"DO1", bezDETO, SzukajNazwyDetektoraObcego},
        {"PrWE", bezPR, SzukajNazwyProgramu},     {"zg", bezZmGlob, SzukajZmiennychGlobalnych},
        {"Wy1", bezOut24V, SzukajNazwyOut24V},    {"ze", bezZmExport, SzukajNazwyZmExport},
        {"zi", bezZmImport, SzukajNazwyZmImport},
    };
    for (const auto &[name, bez, search] : cases) {
        const QString s = QString::fromLatin1(name);
        EXPECT_TRUE(search(s)) << name;
        EXPECT_TRUE(SzukajNazwy(bezNONE, s)) << name;
        // Each name lives in one category only, so skipping that category must hide it, even
        // though every other category is still searched.
        EXPECT_FALSE(SzukajNazwy(bez, s)) << name << " is found though its category is skipped";
        EXPECT_FALSE(search(s + QLatin1Char('x'))) << name;
        // The name is flipped to whichever case changes it ("zg" becomes "ZG", "K1" becomes "k1"),
        // so matching must be case-sensitive.
        EXPECT_FALSE(search(s.toLower() == s ? s.toUpper() : s.toLower())) << "case " << name;
    }
}

TEST_F(NameSearch, ExcludingGroupsStillFindsADetector)
{
    // K1 exists only among groups, so skipping groups loses it while D1 is still found.
    EXPECT_FALSE(SzukajNazwy(bezGR, QStringLiteral("K1")));
    EXPECT_TRUE(SzukajNazwy(bezGR, QStringLiteral("D1")));
}

TEST_F(NameSearch, EntriesBeyondTheCountsAreIgnored)
{
    EXPECT_FALSE(SzukajNazwy(bezNONE, QStringLiteral("ukryta")));
    EXPECT_FALSE(SzukajNazwy(bezNONE, QStringLiteral("Dx")));
    EXPECT_EQ(IndexOfDetektor(QStringLiteral("D1")), 1);
    EXPECT_EQ(IndexOfDetektor(QStringLiteral("Dx")), 0);
    // Raising the count to 3 brings Detektory[2] and [3] into range, so "Dx" is then found at 3; 0
    // means not found.
    rc.IloscDet = 3;
    EXPECT_EQ(IndexOfDetektor(QStringLiteral("Dx")), 3);
}

TEST_F(NameSearch, ProgramsBeyondIloscProgAreIgnored)
{
    rc.IloscProg = 1;
    EXPECT_FALSE(SzukajNazwyProgramu(QStringLiteral("PrWE")));
    // With IloscProg 1, only position 0 is searched and PrWE at 1 is missed; with 200, more than
    // the list holds, PrWE is still found.
    rc.IloscProg = 200; // more than the list holds
    EXPECT_TRUE(SzukajNazwyProgramu(QStringLiteral("PrWE")));
}

TEST_F(NameSearch, PolishNamesAreComparedAsText)
{
    // The stored name goes through TextToAnsi, so the search must compare it as text for the
    // Polish letters to match.
    Grupy[1].Nazwa = TextToAnsi(QStringLiteral("Żółta"));
    EXPECT_TRUE(SzukajNazwyGrupy(QStringLiteral("Żółta")));
}

TEST_F(NameSearch, Validator)
{
    struct
    {
        const char *name;
        QStringList further;
        bool valid;
        const char *error;
    } cases[] = {
        {"", {}, true, ""},
        {"nowa", {}, true, ""},
        {"1x", {}, false, "Nazwa \"1x\" jest nieprawidłowa"},
        {"ź", {}, false, "Nazwa \"ź\" jest nieprawidłowa"},
        {"K1", {}, false, "Nazwa \"K1\" jest już użyta w projekcie"},
        {"zi", {}, false, "Nazwa \"zi\" jest już użyta w projekcie"},
        {"Wy1", {}, false, "Nazwa \"Wy1\" jest już użyta w projekcie"},
        {"wiersz",
         {QStringLiteral("wiersz")},
         false,
         "Nazwa \"wiersz\" jest już użyta w projekcie"},
    };
    for (const auto &c : cases) {
        QString error;
        EXPECT_EQ(TValidator::IsValidVarName(QString::fromUtf8(c.name), &error, c.further), c.valid)
            << c.name;
        EXPECT_EQ(error, QString::fromUtf8(c.error)) << c.name;
    }
    EXPECT_FALSE(TValidator::IsVariableName(QStringLiteral("a-b")));
}

TEST(Validator, RefusesNamesThatWouldBreakTheGeneratedProgram)
{
    // C keywords, identifiers of the generated file and the headers, generated function names.
    for (const char *name : {"int", "while", "n", "ws", "Grupy", "Programy", "TMZ", "ZmienneSO",
                             "InitSO", "_War2P1F1", "__x", "linux", "Czas", "uchar"}) {
        QString error;
        // Reserved names get the invalid-name message, not the already-used one.
        EXPECT_FALSE(TValidator::IsValidVarName(QString::fromLatin1(name), &error)) << name;
        EXPECT_EQ(error,
                  QStringLiteral("Nazwa \"%1\" jest nieprawidłowa").arg(QLatin1String(name)));
    }
    // Containing or starting with a reserved name is allowed; "__x" above is refused while "_x" is
    // not.
    for (const char *name : {"G1", "Grupy1", "n1", "Dwe", "_x"})
        EXPECT_TRUE(TValidator::IsVariableName(QString::fromLatin1(name))) << name;
}

TEST(NameTables, CodesAndOutOfRange)
{
    EXPECT_EQ(NameOf(TypyGrup, tgrYB), QStringLiteral("Żółta mig"));
    EXPECT_EQ(NameOf(NazwyTG, tgrT), QStringLiteral("Tramwajowa"));
    EXPECT_EQ(NameOf(Akcje, 3), QStringLiteral("ŻM"));
    EXPECT_EQ(NameOf(cTypWy24, 3), QStringLiteral("Migające"));
    EXPECT_EQ(NameOf(cTypLampki, 1), QStringLiteral("Czekaj"));
    EXPECT_EQ(NameOf(TypPrzycisku, 0), QStringLiteral("WŁĄCZ"));
    // A code past the end of the table, or below zero, gives an empty string instead of failing.
    EXPECT_EQ(NameOf(TypyGrup, 11), QString());
    EXPECT_EQ(NameOf(Akcje, -1), QString());
}
