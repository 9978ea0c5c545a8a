// Reading the binary project files of releases 1.1 to 1.10, built in code by the fixture writer.

#include "files/legacy/LegacyFileWriter.h"

#include "files/LegacyReader.h"
#include "files/ProjectFile.h"
#include "files/legacy/LegacyReaders.h"
#include "model/Error.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <string>

using LegacyFixture::TOldProject;

namespace {

// The reader fills process-wide tables as well as the TProject. These include rc, Grupy,
// Detektory, Programy, Terminy and UserVars, which the assertions read directly. Every read
// therefore starts from SetUp(), and loops that read more than once call SetUp() again before each
// case.
class LegacyRead : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Called before each read, loop cases included, so the shared tables start in the same
        // state whatever an earlier read left. The Release1_1 test relies on this state when it
        // checks the values of settings the file does not hold.
        CzyscZmienne();
        // A new TProject replaces the old one, so a reference obtained from Project() before
        // SetUp() refers to a destroyed object. The loops below take Project() and its members
        // only after SetUp().
        fProject = std::make_unique<TProject>();
    }

    // Reads a whole file of the release through the project file reader.
    void Open(int release, const TOldProject &old)
    {
        // File() wraps the body in the compressed container with the release's version header.
        // OdczytProjektuZDanych reads that container from memory and reports any failure by
        // throwing TError.
        OdczytProjektuZDanych(LegacyFixture::File(release, old), *fProject);
    }

    // The message of the failure of reading, or an empty text when it succeeded.
    QString OpenError(int release, const TOldProject &old)
    {
        // Only TError is caught. Any other exception ends the test as an error, so it is never
        // counted as a refusal with a message.
        try {
            Open(release, old);
        } catch (const TError &e) {
            return e.message();
        }
        return {};
    }

    TProject &Project() { return *fProject; }

    std::unique_ptr<TProject> fProject;
};

// Every release reads the sample; what all releases store comes back the same way.
class LegacyEveryRelease : public LegacyRead, public ::testing::WithParamInterface<int>
{
};

TEST_P(LegacyEveryRelease, ReadsTheCommonSections)
{
    const int release = GetParam();
    Open(release, LegacyFixture::Sample());

    const TIdentification &id = Project().Identification();
    EXPECT_EQ(id.City(), QStringLiteral("Kraków"));
    EXPECT_EQ(id.ObjectName(), QStringLiteral("Rondo"));
    // The file holds "2009-04" (TOldProject::ProjectDate), and the reader returns a full date with
    // the day 01.
    EXPECT_EQ(id.ProjectDate(), QStringLiteral("2009-04-01"));
    EXPECT_EQ(id.Notes(), QStringLiteral("Uwagi: żółć"));
    // The second part of the version read back equals the release: release 7 gives {1, 7, 0, 7}.
    EXPECT_EQ(id.GetProjVersion(), (TVersion{1, quint8(release), 0, 7}));

    // rc is the global settings block. Its counts follow the sample's lists: two groups, two
    // detectors and four programs.
    EXPECT_EQ(rc.IloscGrup, 2);
    EXPECT_EQ(rc.IloscDet, 2);
    EXPECT_EQ(rc.IloscProg, 4);
    EXPECT_EQ(rc.LicznikWarunkow, 42u);
    EXPECT_EQ(rc.RodzajSter, 3);
    EXPECT_EQ(rc.ETH, 5);
    EXPECT_EQ(rc.NazwaSter, QByteArray("S1"));
    EXPECT_EQ(rc.WolStr1, QByteArray("ntp.example"));
    // In the 1.10 trailer the second Signals byte is TGBPiesza. Its 8 replaces the 5 written in
    // the settings block, so releases 1..9 give 5 and release 10 gives 8.
    EXPECT_EQ(rc.TGBPiesza, release < 10 ? 5 : 8); // 1.10 overwrites it in its trailer
    EXPECT_EQ(rc.TGBTramwaj, 6);
    EXPECT_EQ(rc.PracaSieciowa, 1);
    EXPECT_EQ(rc.Menu, -1);
    EXPECT_EQ(rc.wolne[0], 0x5A);
    EXPECT_EQ(rc.wolne[88], 0x3C);
    EXPECT_EQ(Project().Aggregation(), 5);

    ASSERT_EQ(Project().Modules().size(), 2);
    EXPECT_EQ(Project().Modules()[0].Description.Name, QStringLiteral("QX-SG4"));
    // Modules[1] is the second module, and its description is found from its stored Id 64. The
    // Name of Modules[0] comes from the same lookup for its own Id.
    EXPECT_EQ(Project().Modules()[1].Description.Id, 64);
    EXPECT_EQ(Project().Modules()[1].BaseAddress, 4);

    // Modules are counted from 1 in the file.
    EXPECT_EQ(Grupy[1].Nazwa, QByteArray("K1"));
    // Grupy is counted from 1. A group's stored module is counted from 1 too, so the first group's
    // stored 1 reads as index 0 and the second group's stored 2 reads as 1.
    EXPECT_EQ(Grupy[1].Modul, 0);
    EXPECT_EQ(Grupy[2].Modul, 1);
    EXPECT_TRUE(Grupy[1].ZM);
    EXPECT_EQ(Grupy[1].R2tot, 3);
    EXPECT_EQ(Grupy[1].R2uszk, 1);
    EXPECT_EQ(Grupy[1].R2akcja, 3);
    EXPECT_EQ(Grupy[1].Gakcja, 4);
    EXPECT_EQ(Grupy[1].DetLamp, 255);

    // These IP and description values are the ones the fixture derives from the controller name
    // "STER". The reader only has to carry them through unchanged.
    EXPECT_EQ(Sterowniki[1].Nazwa, QByteArray("STER"));
    EXPECT_EQ(Sterowniki[1].IP, QByteArray("192.168.1.4"));
    EXPECT_EQ(Sterowniki[1].Opis, QByteArray("opis STER"));
    // The file is ordered slot by slot, day by day.
    EXPECT_DOUBLE_EQ(Terminy[3][2].czas, 2 * 0.25 + 3 / 100.0);
    EXPECT_EQ(Terminy[3][1].progr, 1);
    EXPECT_EQ(GrupyObce[1].Nazwa, QByteArray("GO1"));
    EXPECT_EQ(GrupyObce[1].grupa, 3);
    EXPECT_EQ(DetObce[1].Detektor, 9);
    EXPECT_EQ(DetObce[1].Nazwa, QByteArray("DO1"));

    // DimmingMode 2 in the file gives DimmingMode_Sunset, and CityIndex 17 gives the city name.
    // CityIndex 18 is refused in RefusesDamagedFiles with "miasto".
    EXPECT_EQ(Project().Dimming().Mode, DimmingMode_Sunset);
    EXPECT_EQ(Project().Dimming().City, QStringLiteral("Kraków"));
    // The corrections and coordinates are signed 32-bit values taken as stored. For example, -5
    // stays negative and Latitude stays 5007183.
    EXPECT_EQ(Project().Dimming().OnCorrection, -5);
    EXPECT_EQ(Project().Dimming().Latitude, 5007183);

    // Intergreen: 255 is an empty cell, 0 the value 0.
    const TIntergreenMatrix &base = Project().IntergreenMatrix();
    // Each matrix is n by n for n groups, here 2. The sample has to fill them, since an empty
    // BaseMatrix would make every cell 255 and every value empty.
    ASSERT_EQ(base.Size(), 2);
    // Cell (0,0) holds 255 and reads as no value, while cell (1,0) holds 0 and reads as the value
    // 0. This shows the two cases are kept apart.
    EXPECT_FALSE(base.GetValue(0, 0).HasValue());
    EXPECT_EQ(base.GetValue(0, 1), TNullableInt(5));
    EXPECT_EQ(base.GetValue(1, 0), TNullableInt(0));
    EXPECT_EQ(Project().IntergreenCorMatrix().GetValue(0, 1), TNullableInt(1));
    EXPECT_FALSE(Project().IntergreenCorMatrix().GetValue(1, 0).HasValue());

    EXPECT_EQ(Detektory[1].Nazwa, QByteArray("D1"));
    EXPECT_TRUE(Detektory[1].Liczy);
    EXPECT_TRUE(Detektory[2].Negacja);
    // The first index runs over the four programs and the second over the two detectors.
    // [1][1].TO1 is 40 + 15 = 55 and [4][2].TN5 is 160 + 30 + 14 = 204, so a wrong index or a
    // shifted field would change the result.
    EXPECT_EQ(DetektoryCzasy[1][1].TO1, 1 * 40 + 1 * 15);
    EXPECT_EQ(DetektoryCzasy[4][2].TN5, 4 * 40 + 2 * 15 + 14);

    EXPECT_EQ(FSetProgram, QByteArray("fs();"));
    EXPECT_EQ(FPoOblicz, QByteArray("po();"));
    ASSERT_EQ(ZmGlobalne.Count(), 1);
    EXPECT_EQ(ZmGlobalne.GetNazwa(0), QByteArray("zm1"));
    EXPECT_EQ(ZmGlobalne.GetInitial(0), QByteArray("0"));

    // Programy is counted from 0. Position 0 holds the ZM program, 1 the entry program, 2 the
    // phase-group program and 3 the group program, while the phases and groups inside each program
    // are counted from 1.
    ASSERT_EQ(Programy.Ilosc(), 4);
    EXPECT_TRUE(IsZM(Programy.GetProg(0)));
    ASSERT_TRUE(IsWE(Programy.GetProg(1)));
    EXPECT_EQ(Programy.GetProgWE(1)->SR, 12);
    EXPECT_EQ(Programy.GetProgWE(1)->SY, 2);
    const TProgramFazowoGrupowy *fg = Programy.GetProgFazowy(2);
    EXPECT_EQ(fg->Typ, QByteArray("Fazowo-grupowy"));
    EXPECT_EQ(fg->Nazwa, QByteArray("Prog1"));
    EXPECT_EQ(fg->Cykl, 90);
    EXPECT_EQ(fg->Offset, 10);
    EXPECT_EQ(fg->Koordynacja, 2);
    EXPECT_EQ(fg->Numer, 3);
    ASSERT_EQ(fg->IleFaz, 2);
    EXPECT_EQ(fg->Fazy[1].Grupy[0], 0x80);
    EXPECT_EQ(fg->Fazy[1].Grupy[7], 0x01);
    EXPECT_EQ(fg->Fazy[1].IleDet, 2);
    EXPECT_EQ(fg->Fazy[1].Detektory[2], 2);
    // TPG is stored target phase major.
    EXPECT_EQ(fg->Fazy[1].TPG[1][2], 4);
    EXPECT_EQ(fg->Fazy[1].TPG[2][1], 9);
    EXPECT_EQ(fg->Fazy[1].TPG[32][64], 77);
    // Opcje is a 32-bit field, and the u suffix makes the comparison unsigned.
    EXPECT_EQ(fg->Fazy[1].Opcje, 0x88u);
    EXPECT_EQ(fg->Fazy[1].Okresy[1], 5);
    EXPECT_EQ(fg->Fazy[1].Okresy[6], 6);
    EXPECT_EQ(fg->Fazy[1].WarPodtrzymania, QByteArray("D1"));
    EXPECT_EQ(fg->Fazy[1].Wybor[1].Faza, 2);
    EXPECT_EQ(fg->Fazy[1].Wybor[2].Warunek, QByteArray("war2"));

    const TProgramGrupowy *pg = Programy.GetProgGrupowy(3);
    ASSERT_EQ(pg->IleFaz, 1);
    EXPECT_EQ(pg->Fazy[1].Opis, QByteArray("PG faza"));
    EXPECT_EQ(pg->Fazy[1].Grupy[0], 0xC0);
    EXPECT_EQ(pg->Fazy[1].Tmin, 7);
    EXPECT_EQ(pg->Fazy[1].TMax, 30);
    EXPECT_EQ(pg->Fazy[1].Wybor[1].Warunek, QByteArray("c1"));
    // Periods are stored colour first, then time.
    EXPECT_EQ(pg->Grupy[1].Okres[1].K, 3);
    EXPECT_EQ(pg->Grupy[1].Okres[1].T, 5);
    EXPECT_EQ(pg->Grupy[1].Okres[12].T, 9);
    EXPECT_EQ(pg->Grupy[1].Opcje, 0x2345);
    EXPECT_EQ(pg->Grupy[1].IleDet, 2);
    EXPECT_EQ(pg->Grupy[1].Detektory[2], 2);
    EXPECT_EQ(pg->Grupy[1].FDetGlobalne, QByteArray("D1 && D2"));
    EXPECT_EQ(pg->Grupy[1].BlokadaStartu, QByteArray("blok"));
    EXPECT_EQ(pg->Grupy[2].NrGrupy, 2);
}

// Range(1, 11) excludes its end, so releases 1 to 10 run as r1_1 to r1_10.
INSTANTIATE_TEST_SUITE_P(Releases, LegacyEveryRelease, ::testing::Range(1, 11),
                         [](const auto &info) { return "r1_" + std::to_string(info.param); });

// What each release adds, on the same sample.
TEST_F(LegacyRead, Release1_1LeavesLaterFieldsAtTheirResetValues)
{
    // 1.1 is the oldest release, so every field added later must keep its reset value. These
    // include channels 0, detector lamp 255, no module serial, no extra outputs, no TRENDS link
    // and a default network configuration.
    Open(1, LegacyFixture::Sample());
    EXPECT_EQ(Grupy[1].Kanal, 0);
    EXPECT_EQ(Grupy[2].Kanal, 0);
    EXPECT_EQ(Detektory[1].Kanal, 0);
    EXPECT_EQ(Detektory[1].Lampka, 255);
    EXPECT_EQ(Detektory[1].Modul, 0);
    EXPECT_EQ(Project().Modules()[0].Serial, QString());
    EXPECT_TRUE(WypDod.isEmpty());
    EXPECT_EQ(ZmGlobalne.GetKomentarz(0), QByteArray());
    EXPECT_EQ(rc.IloscWy24V, 0);
    EXPECT_FALSE(Trends.Jest);
    EXPECT_EQ(Trends.IdSk, 0u);
    EXPECT_EQ(Project().NetworkConfiguration(), TNetworkConfiguration());
    EXPECT_EQ(rc.LokalIPSter_old, QByteArray());
    EXPECT_EQ(FRazNaSek, QByteArray());
    // Reset values of the settings the old block does not hold.
    EXPECT_EQ(rc.TGBRower, 4);
    EXPECT_EQ(rc.TYZoltaMig, 3);
    EXPECT_EQ(rc.TRYKolowa2, 2);
    EXPECT_EQ(rc.TGBKolowa2, 4);
    EXPECT_EQ(rc.TYKolowa2, 3);
    EXPECT_EQ(rc.TExitSeqR, 10);
    EXPECT_EQ(rc.TExitSeqYB, 180);
    EXPECT_EQ(rc.NumerProgSOTU, 255);
    // Phase descriptions of phase-group programs are not stored before 1.5.
    EXPECT_EQ(Programy.GetProgFazowy(2)->Fazy[1].Opis, QByteArray());
}

TEST_F(LegacyRead, Release1_5AddsTheTrendsLinkIpAndPhaseDescriptions)
{
    // 1.5 also brings the comment of global variables. Groups still read channel 0, since channels
    // arrive in 1.7.
    Open(5, LegacyFixture::Sample());
    EXPECT_EQ(ZmGlobalne.GetKomentarz(0), QByteArray("licznik"));
    EXPECT_TRUE(Trends.Jest);
    EXPECT_EQ(Trends.IdSk, 7u);
    EXPECT_EQ(Trends.StgCRC, 0xABCDEF01u);
    EXPECT_EQ(Trends.StgLen, 100u);
    EXPECT_EQ(rc.LokalIPSter_old, QByteArray("10.0.0.5"));
    EXPECT_EQ(Programy.GetProgWE(1)->Fazy[1].Opis, QByteArray("start"));
    EXPECT_EQ(Programy.GetProgFazowy(2)->Fazy[1].Opis, QByteArray("Faza pierwsza"));
    EXPECT_EQ(Programy.GetProgFazowy(2)->Fazy[2].Opis, QByteArray("Faza druga"));
    EXPECT_EQ(Grupy[1].Kanal, 0);
}

TEST_F(LegacyRead, Release1_7TakesDetectorAndOutputModulesAsStored)
{
    Open(7, LegacyFixture::Sample());
    EXPECT_EQ(Project().Modules()[0].Serial, QStringLiteral("SN-1"));
    ASSERT_EQ(WypDod.size(), 1);
    EXPECT_EQ(WypDod[0].Nazwa, QByteArray("Szafa"));
    EXPECT_EQ(Grupy[1].Kanal, 2);
    EXPECT_EQ(Grupy[2].Kanal, 3);
    // Groups lose one, detectors of 1.7 do not.
    EXPECT_EQ(Grupy[1].Modul, 0);
    // This holds only for 1.7: in the Release1_8 test the same stored detector module reads 0
    // again.
    EXPECT_EQ(Detektory[1].Modul, 1);
    EXPECT_EQ(Detektory[2].Modul, 2);
    EXPECT_EQ(Detektory[1].Kanal, 5);
    EXPECT_EQ(Detektory[1].Lampka, 7);
    EXPECT_EQ(Detektory[1].NrExt, 0);
    // The sample has a single 24 V output. The ASSERT guards the Wy24V[1] reads below, which are
    // counted from 1.
    ASSERT_EQ(rc.IloscWy24V, 1);
    EXPECT_EQ(Wy24V[1].Modul, 1);
    EXPECT_EQ(Wy24V[1].Kanal, 4);
    EXPECT_EQ(Wy24V[1].Funkcja, QByteArray("K1 == 1"));
    EXPECT_EQ(Programy.GetProgFazowy(2)->Fazy[2].Opis, QByteArray("Faza druga"));
}

TEST_F(LegacyRead, Release1_8AddsNetworkTrendsColoursAndExtendedNumbers)
{
    // A fifth program of kind "TRENDS" is appended to the sample's four, so it sits at position 4.
    // Before 1.8 the same kind is refused as unknown (see RefusesDamagedFiles).
    TOldProject old = LegacyFixture::Sample();
    LegacyFixture::TProgramRec trends;
    trends.Kind = "TRENDS";
    trends.Nazwa = "T1";
    trends.TypProgTrens = "STG";
    trends.NrProgTrends = 6;
    old.Programs.append(trends);
    Open(8, old);

    EXPECT_EQ(Detektory[1].Modul, 0);
    EXPECT_EQ(Detektory[1].NrExt, 33);
    EXPECT_EQ(FRazNaSek, QByteArray("raz();"));
    EXPECT_EQ(Project().NetworkConfiguration().Name, QStringLiteral("K1"));
    EXPECT_EQ(Project().NetworkConfiguration().IpAddress, QStringLiteral("10.1.2.3"));
    EXPECT_EQ(Project().NetworkConfiguration().NetMask, QStringLiteral("255.255.255.0"));
    // Each group's 18 TRENDS bytes are split over okr_g, okr_f, okr_a and okr_u. Checking okr_g[0]
    // and okr_u[8] covers the first array and the last one.
    EXPECT_EQ(Grupy[2].okr_g[0], 1);
    EXPECT_EQ(Grupy[2].okr_u[8], 18);
    ASSERT_EQ(Programy.Ilosc(), 5);
    const TProgramTrends *t = Programy.GetProgTrends(4);
    EXPECT_EQ(t->TypProgTrens, QByteArray("STG"));
    EXPECT_EQ(t->NrProgTrends, 6);
    // No phase descriptions of phase-group programs in 1.8.
    EXPECT_EQ(Programy.GetProgFazowy(2)->Fazy[1].Opis, QByteArray());
    // Without a derivation the settings keep the reset values.
    EXPECT_EQ(rc.TExitSeqR, 10);
}

TEST_F(LegacyRead, Release1_9DerivesSettingsAndTheExitSequence)
{
    // 1.9 adds exported and imported variables and derives newer settings from old ones.
    // TRYKolowa2 and TYKolowa2 copy TRYKolowa and TYKolowa, and the exit sequence gets 12 and 3
    // instead of the reset 10 and 180 that 1.8 keeps.
    Open(9, LegacyFixture::Sample());
    ASSERT_EQ(ZmExport.Count(), 1);
    EXPECT_EQ(ZmExport.GetKomentarz(0), QByteArray("eksport"));
    ASSERT_EQ(ZmImport.Count(), 2);
    EXPECT_EQ(ZmImport.GetTyp(0), QByteArray("char"));
    EXPECT_EQ(ZmImport.GetInitial(1), QByteArray("3"));
    EXPECT_EQ(rc.TRYKolowa2, rc.TRYKolowa);
    EXPECT_EQ(rc.TYKolowa2, rc.TYKolowa);
    EXPECT_EQ(rc.TGBKolowa2, 6);
    EXPECT_EQ(rc.TGBRower, 5);
    EXPECT_EQ(rc.TYZoltaMig, 0);
    EXPECT_EQ(rc.TExitSeqR, 12);
    EXPECT_EQ(rc.TExitSeqYB, 3);
    // Like 1.8, 1.9 stores no phase descriptions for phase-group programs; they come back in the
    // 1.10 trailer.
    EXPECT_EQ(Programy.GetProgFazowy(2)->Fazy[1].Opis, QByteArray());
}

TEST_F(LegacyRead, Release1_10ReadsItsTrailer)
{
    TOldProject old = LegacyFixture::Sample();
    // The letters Ł and ą check that the trailer's texts come back as the same characters.
    old.UserVars = QList<LegacyFixture::TUserVarRec>{
        {QStringLiteral("licznikŁ"), -3, QStringLiteral("opis ą"), true},
        {QStringLiteral("b"), 9, {}, false}};
    // A leftover entry is added before reading. The reader must replace UserVars rather than
    // append to it, so exactly the file's two entries remain.
    UserVars.append(TUserVar{QStringLiteral("stale"), 1, {}, false});
    Open(10, old);
    // The trailer bytes {9, 8, 7, 6, 5, 4} map in order onto TGBRower, TGBPiesza, TYZoltaMig,
    // TRYKolowa2, TGBKolowa2 and TYKolowa2. ExitSeqR 11 and ExitSeqYB 12 map onto the exit
    // sequence.
    EXPECT_EQ(rc.TGBRower, 9);
    EXPECT_EQ(rc.TGBPiesza, 8);
    EXPECT_EQ(rc.TYZoltaMig, 7);
    EXPECT_EQ(rc.TRYKolowa2, 6);
    EXPECT_EQ(rc.TGBKolowa2, 5);
    EXPECT_EQ(rc.TYKolowa2, 4);
    EXPECT_EQ(rc.TExitSeqR, 11);
    EXPECT_EQ(rc.TExitSeqYB, 12);
    EXPECT_EQ(Programy.GetProgWE(1)->Fazy[1].Opis, QByteArray("start"));
    EXPECT_EQ(Programy.GetProgFazowy(2)->Fazy[2].Opis, QByteArray("Faza druga"));
    ASSERT_EQ(UserVars.size(), 2);
    EXPECT_EQ(UserVars[0],
              (TUserVar{QStringLiteral("licznikŁ"), -3, QStringLiteral("opis ą"), true}));
    EXPECT_EQ(UserVars[1].Name, QStringLiteral("b"));
}

TEST_F(LegacyRead, Release1_10WithoutUserVariablesLeavesThemEmpty)
{
    // With UserVars unset in TOldProject, the file ends after the exit sequence. The leftover
    // entry must still be cleared, and the exit sequence read before the end must be kept.
    UserVars.append(TUserVar{QStringLiteral("stale"), 1, {}, false});
    Open(10, LegacyFixture::Sample());
    EXPECT_TRUE(UserVars.isEmpty());
    EXPECT_EQ(rc.TExitSeqYB, 12);
}

TEST_F(LegacyRead, NoProgramsGiveTheTwoSpecialPrograms)
{
    TOldProject old = LegacyFixture::Sample();
    old.Programs.clear();
    old.Detectors.clear();
    Open(5, old);
    // With no programs in the file, the reader still produces the ZM program at position 0 and the
    // entry program at position 1.
    ASSERT_EQ(Programy.Ilosc(), 2);
    EXPECT_TRUE(IsZM(Programy.GetProg(0)));
    EXPECT_TRUE(IsWE(Programy.GetProg(1)));
}

TEST_F(LegacyRead, CoordinationFromOldCodes)
{
    // Each row gives the three old codes written into the settings block at release 3, together
    // with the coordination the reader must build from them.
    struct TCase
    {
        const char *name;
        int tryb, koord, zrodlo;
        TControllerRole role;
        TTBSource tb;
        quint8 mediumOut;
        TCoordinationMedium mediumIn;
        TProgramSource programSource;
        TTimeSynchronization sync;
        bool exchange, central;
    };
    // The rows give worked cases. For a master, Koordynacja 1, 2 and 3 give MediumOut bits 1, 2
    // and 4, and 7 gives none. For a slave, 4 and 5 mean independent with time or input 8 as TB
    // source. TrybPracy 3 holds both master 1 and slave 2 and yields master, and ZrodloCzasu 0, 1,
    // 3 and 4 give None, Master, NTP and GPS.
    const TCase cases[] = {
        {"master LAN", 1, 2, 3, ControllerRole_Master, TBSource_Time, 2, CoordinationMedium_RS485,
         ProgramSource_Scheduler, TimeSynchronization_NTP, false, false},
        {"master RS485", 1, 1, 0, ControllerRole_Master, TBSource_Time, 1, CoordinationMedium_RS485,
         ProgramSource_Scheduler, TimeSynchronization_None, false, false},
        {"master Q38", 1, 3, 4, ControllerRole_Master, TBSource_Time, 4, CoordinationMedium_RS485,
         ProgramSource_Scheduler, TimeSynchronization_GPS, false, false},
        {"master no medium", 1, 7, 3, ControllerRole_Master, TBSource_Time, 0,
         CoordinationMedium_RS485, ProgramSource_Scheduler, TimeSynchronization_NTP, false, false},
        {"slave LAN", 2, 2, 1, ControllerRole_Slave, TBSource_Master, 0, CoordinationMedium_LAN,
         ProgramSource_Master, TimeSynchronization_Master, false, false},
        {"slave Q38", 2, 3, 1, ControllerRole_Slave, TBSource_Master, 0, CoordinationMedium_LAN_Q38,
         ProgramSource_Master, TimeSynchronization_Master, false, false},
        {"slave time becomes independent", 2, 4, 1, ControllerRole_Independent, TBSource_Time, 0,
         CoordinationMedium_RS485, ProgramSource_Scheduler, TimeSynchronization_Master, false,
         false},
        {"slave input 8 becomes independent", 2, 5, 2, ControllerRole_Independent, TBSource_In8, 0,
         CoordinationMedium_RS485, ProgramSource_Scheduler, TimeSynchronization_CorvexHub, false,
         false},
        {"slave other", 2, 0, 3, ControllerRole_Slave, TBSource_None, 0, CoordinationMedium_RS485,
         ProgramSource_Scheduler, TimeSynchronization_NTP, false, false},
        {"independent with exchange and central", 24, 0, 3, ControllerRole_Independent,
         TBSource_None, 0, CoordinationMedium_RS485, ProgramSource_Scheduler,
         TimeSynchronization_NTP, true, true},
        {"independent time", 0, 4, 7, ControllerRole_Independent, TBSource_Time, 0,
         CoordinationMedium_RS485, ProgramSource_Scheduler, TimeSynchronization_None, false, false},
        {"master wins over slave bit", 3, 2, 3, ControllerRole_Master, TBSource_Time, 2,
         CoordinationMedium_RS485, ProgramSource_Scheduler, TimeSynchronization_NTP, false, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        TOldProject old = LegacyFixture::Sample();
        old.TrybPracy = c.tryb;
        old.Koordynacja = c.koord;
        old.ZrodloCzasu = c.zrodlo;
        // Each case reads afresh, and k is taken only after this call, from the new project.
        SetUp();
        Open(3, old);
        const TCoordination &k = Project().Coordination();
        EXPECT_EQ(k.Role, c.role);
        EXPECT_EQ(k.TBSource, c.tb);
        EXPECT_EQ(k.MediumOut.Bits, c.mediumOut);
        EXPECT_EQ(k.MediumIn, c.mediumIn);
        EXPECT_EQ(k.ProgramSource, c.programSource);
        EXPECT_EQ(k.TimeSynchronization, c.sync);
        EXPECT_EQ(k.DataExchange, c.exchange);
        EXPECT_EQ(k.CentralControl, c.central);
        // The old codes themselves stay in the settings block.
        EXPECT_EQ(rc.TrybPracy, c.tryb);
        EXPECT_EQ(rc.Koordynacja, c.koord);
        EXPECT_EQ(rc.ZrodloCzasu, c.zrodlo);
    }
}

// Damaged files: each is refused with a message naming the problem, nothing is written past a
// table and the reader never reads past the data.
TEST_F(LegacyRead, RefusesDamagedFiles)
{
    struct TCase
    {
        const char *name;
        int release;
        std::function<void(TOldProject &)> damage;
        const char *message;
    };
    // Each case damages one value. Most override a count so the file announces more entries than
    // the reader's table holds, and the expected fragment repeats that count, for example "grup
    // (65)". Other cases give an unknown code, or an entry program position that points at another
    // program or past the list.
    const TCase cases[] = {
        {"65 groups", 10, [](TOldProject &p) { p.IloscGrup = 65; }, "grup (65)"},
        {"21 foreign controllers", 1, [](TOldProject &p) { p.IloscSter = 21; },
         "sterowników obcych (21)"},
        {"21 schedule slots", 4, [](TOldProject &p) { p.IloscTerminow = 21; }, "terminów (21)"},
        {"21 foreign groups", 4, [](TOldProject &p) { p.IloscGrupObcych = 21; },
         "grup obcych (21)"},
        {"65 foreign detectors", 6, [](TOldProject &p) { p.IloscDetObcych = 65; },
         "detektorów obcych (65)"},
        {"21 programs with detector times", 9, [](TOldProject &p) { p.IloscProg = 21; },
         "programów z czasami detektorów (21)"},
        {"73 outputs", 7, [](TOldProject &p) { p.IloscWy24V = 73; }, "wyjść 24V (73)"},
        {"65 groups with TRENDS colours", 8, [](TOldProject &p) { p.TrendsColourCount = 65; },
         "grup z kolorami TRENDS (65)"},
        {"city 18", 2, [](TOldProject &p) { p.CityIndex = 18; }, "miasto"},
        {"33 phases", 5, [](TOldProject &p) { p.Programs[2].IleFaz = 33; }, "33 faz"},
        {"33 detectors of a group", 5,
         [](TOldProject &p) { p.Programs[3].PgGroups[0].IleDet = 33; }, "33 detektorów"},
        {"TRENDS program before 1.8", 7, [](TOldProject &p) { p.Programs[3].Kind = "TRENDS"; },
         "nieznany rodzaj programu \"TRENDS\""},
        {"unknown program kind", 10, [](TOldProject &p) { p.Programs[0].Kind = "Inny"; },
         "nieznany rodzaj programu \"Inny\""},
        {"unknown module type", 3, [](TOldProject &p) { p.Modules[1].Id = 129; },
         "Module type not found"},
        {"entry program position wrong in 1.9", 9, [](TOldProject &p) { p.NrPWE = 2; },
         "nie jest programem wejściowym"},
        {"entry program position beyond the list in 1.10", 10, [](TOldProject &p) { p.NrPWE = 40; },
         "nie jest programem wejściowym"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        TOldProject old = LegacyFixture::Sample();
        // Damage is applied to a fresh copy of the sample, so the cases never add up.
        c.damage(old);
        SetUp();
        const QString message = OpenError(c.release, old);
        // The message must start with BladOtwarciaProjektu and contain the case's fragment. The
        // fragment is converted with fromUtf8 because it holds Polish letters.
        EXPECT_TRUE(message.startsWith(BladOtwarciaProjektu)) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << message.toStdString();
    }
}

TEST_F(LegacyRead, ProgramCountAboveTwentyWithoutDetectorsIsAccepted)
{
    TOldProject old = LegacyFixture::Sample();
    old.Detectors.clear();
    // The default TProgramRec is a ZM program. The sample's four plus 19 give 23, more than the 21
    // refused at the same release in RefusesDamagedFiles, and with no detectors the count alone is
    // accepted.
    for (int i = 0; i < 19; ++i) {
        LegacyFixture::TProgramRec zm;
        zm.Nazwa = "Z" + QByteArray::number(i);
        old.Programs.append(zm);
    }
    Open(9, old);
    EXPECT_EQ(Programy.Ilosc(), 23);
}

// Every cut of every release's file ends in the truncation message, never in a crash.
class LegacyTruncated : public LegacyRead, public ::testing::WithParamInterface<int>
{
};

TEST_P(LegacyTruncated, EveryCutIsRefused)
{
    const int release = GetParam();
    TOldProject old = LegacyFixture::Sample();
    // One user variable makes the 1.10 body reach its last optional section, so cuts inside that
    // section are tried as well.
    old.UserVars = QList<LegacyFixture::TUserVarRec>{{QStringLiteral("u"), 1, {}, false}};
    const QByteArray body = LegacyFixture::Body(release, old);
    // 1.10 may legitimately end right after the exit sequence (no user variables).
    const qsizetype optionalTail = release == 10 ? 4 + (4 + 1) + 4 + (4 + 0) + 1 : 0;
    int checked = 0;
    // Every cut in the first 2000 bytes is tried, then every 97th, which keeps large bodies quick
    // while still landing inside later sections. Cut 0 leaves the header with no body at all.
    for (qsizetype cut = 0; cut < body.size(); cut += (cut < 2000 ? 1 : 97)) {
        if (release == 10 && cut == body.size() - optionalTail)
            continue;
        SetUp();
        // The header is built by hand: LegacyHeaderSize zero bytes with 1 and the release in the
        // first two, matching the version pair {1, release}.
        QByteArray data(LegacyHeaderSize, '\0');
        data[0] = 1;
        data[1] = char(release);
        data += body.left(cut);
        try {
            // ReadLegacyProject is called directly with the key 100 + release, skipping the
            // container, so only the body reader is exercised.
            ReadLegacyProject(100 + release, data, Project());
            // ADD_FAILURE, unlike FAIL, lets the loop go on, so a single run reports every
            // accepted cut.
            ADD_FAILURE() << "cut at " << cut << " of " << body.size() << " was accepted";
        } catch (const TError &e) {
            ++checked;
            // Any other message means the reader misread the cut data instead of noticing that it
            // ended.
            if (!e.message().contains(QStringLiteral("przedwcześnie")))
                ADD_FAILURE() << "cut at " << cut << ": " << e.message().toStdString();
        }
    }
    // More than 100 refusals shows the loop really walked through the body.
    EXPECT_GT(checked, 100);
}

INSTANTIATE_TEST_SUITE_P(Releases, LegacyTruncated, ::testing::Values(1, 5, 7, 8, 9, 10),
                         [](const auto &info) { return "r1_" + std::to_string(info.param); });

TEST_F(LegacyRead, TruncatedFileIsReportedByTheProjectReader)
{
    const QByteArray body = LegacyFixture::Body(8, LegacyFixture::Sample());
    // The body of release 8 is packed without its last 3 bytes, under version {1, 8, 0, 0}.
    const QByteArray file = PackProjectContainer({1, 8, 0, 0}, body.left(body.size() - 3));
    // The complete file is read first. This shows the refusal below comes only from the 3 missing
    // bytes, and SetUp() then clears what that read filled.
    const QString message = OpenError(8, LegacyFixture::Sample()); // the whole file reads
    EXPECT_TRUE(message.isEmpty()) << message.toStdString();
    SetUp();
    try {
        OdczytProjektuZDanych(file, Project());
        FAIL() << "a truncated file was accepted";
    } catch (const TError &e) {
        EXPECT_TRUE(e.message().startsWith(BladOtwarciaProjektu));
        EXPECT_TRUE(e.message().contains(QStringLiteral("dane kończą się przedwcześnie")));
    }
}

// What the current format cannot hold is refused on reading, naming the element, for every
// release: saved, such a file would no longer open anywhere.
class LegacyOutOfRange : public LegacyRead, public ::testing::WithParamInterface<int>
{
};

TEST_P(LegacyOutOfRange, ValuesTheCurrentFormatCannotHoldAreRefused)
{
    struct TCase
    {
        const char *name;
        std::function<void(TOldProject &)> change;
        const char *message;
    };
    // Detector types must lie in 0..4, and at most 64 modules fit. The message names the detector
    // by its number and name, and the module lists are grown by copying the first module.
    const TCase cases[] = {
        {"detector type 5", [](TOldProject &p) { p.Detectors[1].Typ = 5; },
         "Detektor 2 (\"D2\"): typ 5 poza zakresem 0..4"},
        {"detector type 255", [](TOldProject &p) { p.Detectors[0].Typ = 255; },
         "typ 255 poza zakresem 0..4"},
        {"65 modules",
         [](TOldProject &p) {
             while (p.Modules.size() < 65)
                 p.Modules.append(p.Modules.first());
         },
         "65 modułów, a na magistrali mieści się najwyżej 64"},
        {"255 modules",
         [](TOldProject &p) {
             while (p.Modules.size() < 255)
                 p.Modules.append(p.Modules.first());
         },
         "255 modułów"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        TOldProject old = LegacyFixture::Sample();
        c.change(old);
        SetUp();
        const QString message = OpenError(GetParam(), old);
        EXPECT_TRUE(message.startsWith(BladOtwarciaProjektu)) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(c.message))) << message.toStdString();
    }
    // The limits themselves are accepted.
    TOldProject edge = LegacyFixture::Sample();
    // The edge project sits exactly on both limits, type 4 and 64 modules, and must read with an
    // empty message.
    edge.Detectors[0].Typ = 4;
    while (edge.Modules.size() < 64)
        edge.Modules.append(edge.Modules.first());
    SetUp();
    EXPECT_EQ(OpenError(GetParam(), edge), QString());
}

// Open an old file, save, save again (".bak" then holds the first save): both open again.
TEST_P(LegacyOutOfRange, SavedTwiceStillOpens)
{
    TOldProject old = LegacyFixture::Sample();
    old.Detectors[0].Typ = 4;
    while (old.Modules.size() < 64)
        old.Modules.append(old.Modules.first());
    // Starting from the edge values also shows that 64 modules and detector type 4 survive the
    // current saved format.
    Open(GetParam(), old);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stary.prg"));
    ZapisProjektu(path, Project());
    ZapisProjektu(path, Project());
    for (const QString &file : {path, path + QStringLiteral(".bak")}) {
        SCOPED_TRACE(file.toStdString());
        // Each file is read into a fresh project, so the values checked come from that file and
        // not from the earlier read.
        SetUp();
        EXPECT_NO_THROW(OdczytProjektu(file, Project()));
        EXPECT_EQ(Project().Modules().size(), 64);
        EXPECT_EQ(Detektory[1].Typ, 4);
    }
}

INSTANTIATE_TEST_SUITE_P(Releases, LegacyOutOfRange, ::testing::Range(1, 11),
                         [](const ::testing::TestParamInfo<int> &info) {
                             return "Release1_" + std::to_string(info.param);
                         });

// The writer never writes what the reader refuses: the model is checked before the disk.
TEST_F(LegacyRead, WriterRefusesWhatTheReaderWouldRefuse)
{
    struct TCase
    {
        const char *name;
        std::function<void(TProject &)> change;
        const char *message;
    };
    // Each case changes the model after a good read: a detector type 9 set in the global Detektory
    // table, 65 modules, or a line break inside a network field. The network data is kept as
    // KEY=value lines (NetworkText in the fixture), and the message names the offending field.
    const TCase cases[] = {
        {"detector type 9", [](TProject &) { Detektory[2].Typ = 9; }, "Detektor 2"},
        {"65 modules",
         [](TProject &p) {
             while (p.Modules().size() < 65)
                 p.Modules().append(p.Modules().first());
         },
         "65 modułów"},
        {"line feed in the time server",
         [](TProject &p) { p.NetworkConfiguration().TimeServerAddress = "10.0.0.1\nX=1"; },
         "\"TimeServerAddress\" zawiera znak końca wiersza"},
        {"carriage return in the address",
         [](TProject &p) { p.NetworkConfiguration().IpAddress = "10.0.0.2\r"; }, "\"IpAddress\""},
    };
    QTemporaryDir dir;
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Open(10, LegacyFixture::Sample());
        const QString path = dir.filePath(QStringLiteral("p.prg"));
        // A first, valid save. Its bytes are kept so the test can show that the refused save
        // leaves the file as it was.
        ZapisProjektu(path, Project());
        QFile before(path);
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        const QByteArray previous = before.readAll();
        before.close();
        c.change(Project());
        try {
            ZapisProjektu(path, Project());
            ADD_FAILURE() << "saved";
        } catch (const TError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message)))
                << e.message().toStdString();
        }
        ASSERT_TRUE(before.open(QIODevice::ReadOnly));
        // Unchanged bytes show that the check runs before anything reaches the disk.
        EXPECT_EQ(before.readAll(), previous);
        before.close();
    }
}

TEST_F(LegacyRead, SavedLegacyFileIsReadBackAsJson)
{
    Open(10, LegacyFixture::Sample());
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("stary.prg"));
    ZapisProjektu(path, Project());

    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // Version key 111 and a body starting with '{' show the save used the JSON format, not the
    // legacy layout read above at keys 101..110.
    const TContainerContent content = UnpackProjectContainer(file.readAll());
    EXPECT_EQ(content.VersionKey(), 111);
    EXPECT_TRUE(content.Body().startsWith('{'));

    SetUp();
    // Reading back checks values from several sections: a group name, the last TPG cell, an
    // intergreen cell, and the exit sequence from the 1.10 trailer.
    OdczytProjektu(path, Project());
    EXPECT_EQ(Grupy[2].Nazwa, QByteArray("P2"));
    EXPECT_EQ(Programy.GetProgFazowy(2)->Fazy[1].TPG[32][64], 77);
    EXPECT_EQ(Project().IntergreenMatrix().GetValue(0, 1), TNullableInt(5));
    EXPECT_EQ(rc.TExitSeqYB, 12);
}

} // namespace
