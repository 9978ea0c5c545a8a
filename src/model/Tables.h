// The controller tables: one process-wide set of fixed-capacity, 1-based tables of plain records
// describing the open project's groups, detectors, foreign objects, schedule, outputs, variables
// and user functions. The counts of used entries live in rc; entries beyond a count are ignored.
#pragma once

#include "model/AnsiText.h"
#include "model/FixedTable.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>
#include <memory>
#include <vector>

// Capacities of the tables.
inline constexpr int MaxGrup = 64;
inline constexpr int MaxDet = 255;
inline constexpr int MaxProgCzasow = 20; // programs with detector times
inline constexpr int MaxDetObcych = 64;
inline constexpr int MaxGrupObcych = 20;
inline constexpr int MaxSter = 20;
inline constexpr int MaxDni = 7;
inline constexpr int MaxTerminow = 20;
inline constexpr int MaxWy24V = 72;

// Controller settings block: counts of used entries and controller-wide settings.
struct TRC
{
    quint8 IloscGrup = 0;
    quint8 IloscDet = 0;
    quint8 IloscDetObcych = 0;
    quint8 IloscProgF = 0;
    quint8 IloscProg = 0;
    quint8 IloscTerminow = 0;
    quint8 IloscGrupObcych = 0;
    quint8 IloscWy24V = 0;
    quint32 LicznikWarunkow = 0;
    quint8 NrPZM = 0;
    quint8 NrPWE = 0;
    quint8 RodzajSter = 0;
    quint8 COM2 = 0;
    quint8 COM3 = 0;
    quint8 COM4 = 0;
    quint8 USB2 = 0;
    quint8 ETH = 0;
    quint8 IloscSter = 0;
    TAnsiString NazwaSter;
    TAnsiString WolStr1;
    TAnsiString LokalIPSter_old;
    quint8 TGBPiesza = 0;
    quint8 TGBTramwaj = 0;
    quint8 TGBRower = 0;
    quint8 TYZoltaMig = 0;
    quint8 TRYKolowa2 = 0;
    quint8 TGBKolowa2 = 0;
    quint8 TYKolowa2 = 0;
    quint8 TRYKolowa = 0;
    quint8 TYKolowa = 0;
    quint8 TExitSeqR = 0;
    quint8 TExitSeqYB = 0;
    quint8 Koordynacja = 0;
    quint8 TrybPracy = 0;
    quint8 PracaSieciowa = 0;
    quint8 Przyciski = 0; // 0 or 1, see TypPrzycisku
    quint8 PulpitPolic = 0;
    qint8 Menu = 0;
    quint8 Debug = 0;
    quint8 ZrodloCzasu = 0;
    quint8 NumerProgAw = 0;   // 255 = none
    quint8 NumerProgSOTU = 0; // 255 = none
    std::array<quint8, 89> wolne{};
};

// Police panel bits of TRC::PulpitPolic.
inline constexpr quint8 PulpitAuxPP1 = 0x01;
inline constexpr quint8 PulpitAuxPP2 = 0x02;
inline constexpr quint8 PulpitAuxPP2Ciemno = 0x04;
inline constexpr quint8 PulpitEkranowy = 0x08;

enum TTypGrupy : quint8 {
    tgrNone = 0,
    tgrK = 1,
    tgrP = 2,
    tgrT = 3,
    tgrS = 4,
    tgrR = 5,
    tgrGB = 6,
    tgrYB = 7,
    tgrW = 8,
    tgrK2 = 9,
    tgrZO = 10,
};
inline constexpr int TypGrupyCount = 11;

// Own signal group.
struct TRGrup
{
    quint8 Adr = 0;
    quint8 Nr = 0;
    quint8 Typ = tgrNone; // TTypGrupy
    quint8 Sk = 0;
    quint8 Modul = 0;
    quint8 Kanal = 0; // 0-based
    TAnsiString Nazwa;
    TAnsiString Sygnalizatory;
    bool ZM = false;
    quint8 R1akcja = 0; // index into Akcje
    quint8 R2tot = 0;
    quint8 R2uszk = 0;
    quint8 R2akcja = 0;
    quint8 Ytot = 0;
    quint8 Yuszk = 0;
    quint8 Yakcja = 0;
    quint8 Gtot = 0;
    quint8 Guszk = 0;
    quint8 Gakcja = 0;
    quint8 DetLamp = 0; // 255 = none
    quint8 NrExt = 0;
    std::array<quint8, 3> okr_g{};
    std::array<quint8, 3> okr_f{};
    std::array<quint8, 3> okr_a{};
    std::array<quint8, 9> okr_u{};
};

// Bit-coded detector kinds used outside the tables (the tables store 0..4 in TDetektor::Typ).
enum TTypDet : quint8 { detNO = 0, detPP = 1, detDI = 2, detDP = 4, detBL = 8 };

// Own detector.
struct TDetektor
{
    quint8 Adr = 0;
    quint8 Nr = 0;
    quint8 Modul = 0;
    quint8 Kanal = 0;
    TAnsiString Nazwa;
    quint8 Typ = 0; // 0 none, 1 PP, 2 DI, 3 DP, 4 BL
    bool Liczy = false;
    bool Negacja = false;
    quint8 Awaria = 0;
    quint8 Lampka = 0; // 0 none, 1..250 24 V output, 255 yellow track of the DetLamp group
    quint8 NrExt = 0;
    quint8 Length = 0; // decimetres, 0 = not given
};

// Detector times of one detector in one program: delay, hold, insensitivity per green period.
struct TRekCzasowDetektorow
{
    quint8 TO1 = 0, TP1 = 0, TN1 = 0;
    quint8 TO2 = 0, TP2 = 0, TN2 = 0;
    quint8 TO3 = 0, TP3 = 0, TN3 = 0;
    quint8 TO4 = 0, TP4 = 0, TN4 = 0;
    quint8 TO5 = 0, TP5 = 0, TN5 = 0;
};

struct TRDetObcych
{
    quint8 sterownik = 0; // index into Sterowniki
    quint8 Detektor = 0;
    TAnsiString Nazwa;
};

struct TRGrupyObce
{
    TAnsiString Nazwa;
    quint8 grupa = 0;
    quint8 sterownik = 0; // index into Sterowniki
};

struct TSterowniki
{
    TAnsiString Nazwa;
    TAnsiString IP;
    TAnsiString Opis;
};

// Schedule slot: from czas (fraction of a day) the program at 0-based position progr runs.
struct TTermin
{
    double czas = 0;
    quint8 progr = 0;
};

struct TWy24V
{
    quint8 Adr = 0;
    quint8 Nr = 0;
    quint8 Modul = 0;
    quint8 Kanal = 0;
    TAnsiString Nazwa;
    quint8 TypWyjscia = 0; // index into cTypWy24
    quint8 TypLampki = 0;  // index into cTypLampki
    quint8 grupa = 0;      // 1-based index into Grupy
    quint8 Detektor = 0;   // Nr of the push-button detector
    TAnsiString Funkcja;
};

struct TTrends
{
    bool Jest = false;
    quint32 IdSk = 0;
    quint32 StgCRC = 0;
    quint32 StgLen = 0;
    quint8 NrProgramuAS = 0;
};

// A controller variable (global, imported or exported).
struct TRZmGlobalne
{
    TAnsiString zmienna;
    TAnsiString Typ;
    TAnsiString initial;
    TAnsiString komentarz;
};

// Owning list of variables.
class TZmGlobalne
{
public:
    void Add(const TAnsiString &nazwa, const TAnsiString &typ, const TAnsiString &komentarz,
             const TAnsiString &initial);
    // Getters by 0-based index; an index outside the list throws TError.
    TAnsiString GetNazwa(int i) const;
    TAnsiString GetTyp(int i) const;
    TAnsiString GetInitial(int i) const;
    TAnsiString GetKomentarz(int i) const;

    int Count() const { return int(fItems.size()); }
    TRZmGlobalne &operator[](int i);
    const TRZmGlobalne &operator[](int i) const;
    void Delete(int i);
    void Clear() { fItems.clear(); }

    std::vector<TRZmGlobalne>::const_iterator begin() const { return fItems.begin(); }
    std::vector<TRZmGlobalne>::const_iterator end() const { return fItems.end(); }

private:
    const TRZmGlobalne &at(int i) const;
    std::vector<TRZmGlobalne> fItems;
};

struct TUserVar
{
    QString Name;
    qint32 InitialValue = 0;
    QString Description;
    bool ReadOnly = false;

    bool operator==(const TUserVar &) const = default;
};

// Additional equipment, stored with the modules.
struct TWypDod
{
    TAnsiString Typ;
    TAnsiString Nazwa;
    TAnsiString NrFabr;

    bool operator==(const TWypDod &) const = default;
};

// The tables.
extern TRC rc;
extern TFixedTable<TRGrup, MaxGrup> Grupy;
extern TFixedTable<TDetektor, MaxDet> Detektory;
// DetektoryCzasy[program position + 1][detector]
extern TFixedTable<TFixedTable<TRekCzasowDetektorow, MaxDet>, MaxProgCzasow> DetektoryCzasy;
extern TFixedTable<TRDetObcych, MaxDetObcych> DetObce;
extern TFixedTable<TRGrupyObce, MaxGrupObcych> GrupyObce;
extern TFixedTable<TSterowniki, MaxSter> Sterowniki;
// Terminy[day 1..7, Monday = 1][slot]
extern TFixedTable<TFixedTable<TTermin, MaxTerminow>, MaxDni> Terminy;
extern TFixedTable<TWy24V, MaxWy24V> Wy24V;
extern TTrends Trends;
extern TZmGlobalne ZmGlobalne;
extern TZmGlobalne ZmImport;
extern TZmGlobalne ZmExport;
extern QList<TUserVar> UserVars;
extern QList<TWypDod> WypDod;

// The four user functions (C-like source).
extern TAnsiString FSetProgram;
extern TAnsiString FPrzedOblicz;
extern TAnsiString FPoOblicz;
extern TAnsiString FRazNaSek;

// The open project file: full path (empty for a new project), its folder, the dirty flag.
extern TAnsiString PlikProjektu;
extern TAnsiString KatalogProjektu;
extern bool fZmiana;

// New-project reset of every table, the program list and the file state.
void CzyscZmienne();

// Sets the dirty flag, refreshes the main window's caption through the installed callback and
// returns the flag.
bool SetZmiana(bool b);
bool GetZmiana();
// The shell installs the caption refresh; the model itself knows no window. An empty function
// uninstalls it.
void SetCaptionRefresh(std::function<void()> refresh);
