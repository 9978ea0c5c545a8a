#include "model/Tables.h"
#include "model/Helpers.h"
#include "model/Programs.h"

#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace {

// Fills the parts of the tables a reset must empty.
void dirtyTables()
{
    rc.IloscGrup = 5;
    rc.IloscDet = 7;
    rc.NumerProgSOTU = 2;
    Grupy[3].Nazwa = "G3";
    Grupy[64].DetLamp = 1;
    Detektory[255].Lampka = 0;
    Detektory[1].Nazwa = "D1";
    DetektoryCzasy[20][255].TN5 = 9;
    Terminy[7][20].progr = 4;
    DetObce[64].Nazwa = "DO";
    GrupyObce[20].Nazwa = "GO";
    Sterowniki[20].IP = "1.2.3.4";
    Wy24V[72].Nazwa = "W";
    ZmGlobalne.Add("a", "int", "", "0");
    ZmImport.Add("b", "int", "", "0");
    ZmExport.Add("c", "int", "", "0");
    UserVars.append({QStringLiteral("u"), 1, QString(), false});
    WypDod.append({"t", "n", "s"});
    FSetProgram = "x";
    FPrzedOblicz = "x";
    FPoOblicz = "x";
    FRazNaSek = "x";
    Trends.Jest = true;
    PlikProjektu = "/tmp/a.prg";
    KatalogProjektu = "/tmp";
    fZmiana = true;
    Programy.Add(std::make_shared<TProgramGrupowy>());
}

} // namespace

TEST(Reset, LeavesANewProject)
{
    dirtyTables();
    CzyscZmienne();

    EXPECT_EQ(rc.IloscGrup, 0);
    EXPECT_EQ(rc.IloscDet, 0);
    EXPECT_EQ(rc.IloscProg, 2); // follows the list, which holds the two special programs
    EXPECT_EQ(Programy.Ilosc(), 2);
    EXPECT_EQ(rc.NrPZM, 0);
    EXPECT_EQ(rc.NrPWE, 1); // the entry program, so a new project can be generated
    EXPECT_EQ(rc.NumerProgSOTU, 255);
    EXPECT_EQ(rc.NumerProgAw, 0);
    for (const TRGrup &g : Grupy) {
        EXPECT_EQ(g.DetLamp, 255);
        EXPECT_TRUE(g.Nazwa.isEmpty());
    }
    for (const TDetektor &d : Detektory) {
        EXPECT_EQ(d.Lampka, 255);
        EXPECT_TRUE(d.Nazwa.isEmpty());
    }
    EXPECT_EQ(DetektoryCzasy[20][255].TN5, 0);
    EXPECT_EQ(Terminy[7][20].progr, 0);
    EXPECT_TRUE(DetObce[64].Nazwa.isEmpty());
    EXPECT_TRUE(GrupyObce[20].Nazwa.isEmpty());
    EXPECT_TRUE(Sterowniki[20].IP.isEmpty());
    EXPECT_TRUE(Wy24V[72].Nazwa.isEmpty());
    EXPECT_EQ(ZmGlobalne.Count() + ZmImport.Count() + ZmExport.Count(), 0);
    EXPECT_TRUE(UserVars.isEmpty());
    EXPECT_TRUE(WypDod.isEmpty());
    EXPECT_TRUE(FSetProgram.isEmpty() && FPrzedOblicz.isEmpty() && FPoOblicz.isEmpty() &&
                FRazNaSek.isEmpty());
    EXPECT_FALSE(Trends.Jest);
    EXPECT_TRUE(PlikProjektu.isEmpty());
    EXPECT_TRUE(KatalogProjektu.isEmpty());
    EXPECT_FALSE(GetZmiana());
}

TEST(Reset, SetsTheSettingDefaults)
{
    rc.TExitSeqYB = 0;
    rc.wolne[88] = 7;
    CzyscZmienne();
    const std::pair<const char *, int> expected[] = {
        {"TExitSeqR", 10},  {"TExitSeqYB", 180}, {"TRYKolowa", 1}, {"TYKolowa", 3},
        {"TGBPiesza", 4},   {"TGBTramwaj", 3},   {"TGBRower", 4},  {"TYZoltaMig", 3},
        {"TRYKolowa2", 2},  {"TGBKolowa2", 4},   {"TYKolowa2", 3}, {"TrybPracy", 4},
        {"ZrodloCzasu", 3}, {"wolne[88]", 0},
    };
    const int actual[] = {rc.TExitSeqR,   rc.TExitSeqYB, rc.TRYKolowa, rc.TYKolowa,
                          rc.TGBPiesza,   rc.TGBTramwaj, rc.TGBRower,  rc.TYZoltaMig,
                          rc.TRYKolowa2,  rc.TGBKolowa2, rc.TYKolowa2, rc.TrybPracy,
                          rc.ZrodloCzasu, rc.wolne[88]};
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_EQ(actual[i], expected[i].second) << expected[i].first;
}

TEST(Reset, ProgramsHeldElsewhereSurvive)
{
    CzyscZmienne();
    std::shared_ptr<TProgram> held = Programy.Ptr(0);
    std::weak_ptr<TProgram> dropped = Programy.Ptr(1);
    CzyscZmienne();
    EXPECT_EQ(held->Nazwa, "PrZM");
    EXPECT_TRUE(dropped.expired());
    EXPECT_NE(Programy.GetProg(0), held.get());
}

TEST(DirtyFlag, SetZmianaRefreshesTheCaption)
{
    int refreshes = 0;
    SetCaptionRefresh([&] { ++refreshes; });
    EXPECT_TRUE(SetZmiana(true));
    EXPECT_TRUE(GetZmiana());
    EXPECT_FALSE(SetZmiana(false));
    EXPECT_FALSE(fZmiana);
    EXPECT_EQ(refreshes, 2);
    SetCaptionRefresh({});
    SetZmiana(true); // no callback installed: must not call an empty function
    EXPECT_EQ(refreshes, 2);
    SetZmiana(false);
}

TEST(Variables, GettersByIndex)
{
    TZmGlobalne list;
    list.Add("licznik", "int", "komentarz", "5");
    EXPECT_EQ(list.GetNazwa(0), "licznik");
    EXPECT_EQ(list.GetTyp(0), "int");
    EXPECT_EQ(list.GetKomentarz(0), "komentarz");
    EXPECT_EQ(list.GetInitial(0), "5");
    EXPECT_THROW(list.GetNazwa(1), TError);
    EXPECT_THROW(list.GetNazwa(-1), TError);
    list.Delete(0);
    EXPECT_EQ(list.Count(), 0);
    EXPECT_THROW(list.Delete(0), TError);
}

TEST(Tables, IndexOutsideACapacityThrows)
{
    EXPECT_THROW(Grupy[0], TError);
    EXPECT_THROW(Grupy[65], TError);
    EXPECT_THROW(Detektory[256], TError);
    EXPECT_THROW(DetektoryCzasy[21][1], TError);
    EXPECT_THROW(Terminy[8][1], TError);
    EXPECT_THROW(Terminy[1][21], TError);
    EXPECT_THROW(Wy24V[73], TError);
    EXPECT_NO_THROW(Wy24V[72]);
}

struct TBitCase
{
    int bit;
    int byte;
    quint8 mask;
};

TEST(Bits, MostSignificantBitFirst)
{
    const TBitCase cases[] = {
        {0, 0, 0x80}, {7, 0, 0x01}, {8, 1, 0x80}, {9, 1, 0x40}, {63, 7, 0x01}};
    for (const TBitCase &c : cases) {
        std::array<quint8, 8> set{};
        SetBit(set, c.bit, true);
        for (int b = 0; b < 8; ++b)
            EXPECT_EQ(set[size_t(b)], b == c.byte ? c.mask : 0) << "bit " << c.bit;
        EXPECT_TRUE(GetBit(set, c.bit));
        set.fill(0xFF);
        SetBit(set, c.bit, false);
        EXPECT_EQ(set[size_t(c.byte)], quint8(~c.mask)) << "bit " << c.bit;
        EXPECT_FALSE(GetBit(set, c.bit));
    }
}

TEST(Bits, OutsideTheBufferThrows)
{
    std::array<quint8, 8> set{};
    EXPECT_THROW(SetBit(set, 64, true), TError);
    EXPECT_THROW(SetBit(set, -1, true), TError);
    EXPECT_THROW(GetBit(set, 64), TError);
    std::array<quint8, 32> wide{};
    SetBit(wide, 255, true);
    EXPECT_EQ(wide[31], 0x01);
}

TEST(Helpers, SmallConversions)
{
    EXPECT_EQ(BoolToByte(true), 1);
    EXPECT_EQ(BoolToByte(false), 0);
    EXPECT_EQ(BoolToStr(true, QStringLiteral("tak"), QStringLiteral("nie")), QStringLiteral("tak"));
    EXPECT_EQ(BoolToStr(false, QStringLiteral("tak"), QStringLiteral("nie")),
              QStringLiteral("nie"));
    EXPECT_EQ(OdZera(1), 0);
    EXPECT_EQ(OdZera(64), 63);
    EXPECT_EQ(OdZera(0), 255);
}

TEST(Helpers, IsoToWinMovesOnlyTheSixLetters)
{
    const std::pair<int, int> moved[] = {{161, 165}, {166, 140}, {172, 143},
                                         {177, 185}, {182, 156}, {188, 159}};
    for (const auto &[iso, win] : moved) {
        EXPECT_EQ(IsoToWin(QString(QChar(iso))), QString(QChar(win))) << iso;
        EXPECT_EQ(quint8(IsoToWin(TAnsiString(1, char(iso))).at(0)), win) << iso;
    }
    // Letters placed alike in both code pages, and plain ASCII, stay.
    const TAnsiString same = QByteArray("abc\xA3\xB3\xCA\xEA\xD1\xF1", 9);
    EXPECT_EQ(IsoToWin(same), same);
    EXPECT_EQ(IsoToWin(QStringLiteral("Łódź")), QStringLiteral("Łódź"));
}

TEST(Helpers, TempFileHasTheExtensionAndIsUnique)
{
    const QString a = GetTempFile(QStringLiteral("c"));
    const QString b = GetTempFile(QStringLiteral(".c"));
    EXPECT_TRUE(a.endsWith(QStringLiteral(".c")));
    EXPECT_TRUE(b.endsWith(QStringLiteral(".c")));
    EXPECT_FALSE(b.endsWith(QStringLiteral("..c")));
    EXPECT_NE(a, b);
    EXPECT_TRUE(QFileInfo::exists(a));
    QFile::remove(a);
    QFile::remove(b);
}
