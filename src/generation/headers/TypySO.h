/*
 * TypySO.h - the tables the generated program hands to the controller runtime.
 * InitSO returns a pointer to one TZmienneSO, which points to every table.
 *
 * The runtime reads these tables from the compiled object: member order and
 * types are binding. The generated file fills them positionally.
 */
#ifndef VELMORA_TYPYSO_H
#define VELMORA_TYPYSO_H

#include "Typy.h"
#include "TypyNet.h"

/* Limits */
#define MAX_GRUP 64
#define MAX_DET 255
#define MAX_DET_OBCYCH 64
#define MAX_GRUP_OBCYCH 20
#define MAX_STEROWNIKOW 20
#define MAX_PROGRAMOW 20
#define MAX_TERMINOW 20
#define MAX_WY24V 72
#define MAX_MODULOW 64
#define MAXFAZ 32
#define MAX_WYBOROW 32
#define MAX_OKRESOW 12
#define MAX_DET_FAZY 32
#define MAX_DET_W_KOLEJCE 16

/* Program types (TProgram.Typ) */
#define tpZM 0
#define tpFG 2
#define tpGR 3
#define tpTR 4

/* Detector types (TDetektor.Typ) */
#define detNO 0x00
#define detPP 0x01
#define detDI 0x02
#define detDP 0x04
#define detBL 0x08

/* Work mode (TZmienneSO.TrybPracy) */
#define TRYB_NADRZEDNY 0x01
#define TRYB_KOORDYNOWANY 0x02
#define TRYB_HARMONOGRAM 0x04
#define TRYB_CENTR_STER 0x08
#define TRYB_WYM_DAN 0x10

/* Module codes of the Przejscia table */
#define PRZEJSCIA_BRAK 0
#define PRZEJSCIA_DP 0x40
#define PRZEJSCIA_OUT 0x80

/* Phase options of phase-group programs (TFazyFaza.Opcje) */
#define opFPoc 0x80   /* initial phase: the cycle time restarts */
#define opZMax 0x40   /* always to maximum */
#define opZPrg 0x20   /* program change allowed */
#define opTSSt 0x10   /* start sequence only */
#define opF1 0x08     /* the phase the program starts with */

/* Group options of group programs (TGrupaG.Opcje) */
#define opWWF 0x80
#define opTB0 0x01

/* Signal colours */
#define sygR 0x04
#define sygY 0x02
#define sygG 0x01
#define sygRY (sygR | sygY)
#define sygRB 0x44
#define sygYB 0x22
#define sygGB 0x11
#define sygVR 0x10

/* The twelve periods of a group */
#define OKRES_ZATRZYMANY 0
#define OKRES_CZERWONE_ROZSZERZONE 1
#define OKRES_ZOLTO_CZERWONE 2
#define OKRES_ZIELONE_MINIMALNE 3
#define OKRES_ZIELONE_G1 4
#define OKRES_ZIELONE_G2 5
#define OKRES_ZIELONE_G3 6
#define OKRES_ZIELONE_G4 7
#define OKRES_ZIELONE_G5 8
#define OKRES_ZIELONE_ROZSZERZONE 9
#define OKRES_ZIELONE_MIGAJACE 10
#define OKRES_ZOLTE 10
#define OKRES_CZERWONE_MINIMALNE 11

/* Functions of the user's logic */
typedef uchar (*TFunkcjaWarunku)(void);
typedef void (*TFunkcjaAkcji)(void);

/* Intergreen times: one row per ending group, indexed by the starting group;
   255 = no intergreen time between the two groups. */
typedef uchar TTMZ[MAX_GRUP];

typedef struct {
    uchar Tryb;  /* 0 none, 1 light sensor, 2 sunset and sunrise */
    schar KZal;  /* minutes added to dusk */
    schar KWyl;  /* minutes added to dawn */
    uint DlugG;  /* longitude, 1/100000 degree */
    uint SzerG;  /* latitude, 1/100000 degree */
} TRegJasnosci;

/* One schedule slot for all seven weekdays, Monday first. */
typedef struct {
    uchar godz;
    uchar min;
    uchar program;
} STermin;
typedef STermin TTermin[7];

/* Delay, hold and dead time of a detector, one triple per green period. */
typedef struct {
    uchar TO;
    uchar TP;
    uchar TN;
} SCzasDetektora;
typedef SCzasDetektora TCzasyDetektora[5];

typedef struct {
    uchar Pozycja;
    uchar Adr;
    uchar Typ;
    uchar Sk;
    uchar ZM;
    uchar R1akcja;
    uchar R2tot;
    uchar R2uszk;
    uchar R2akcja;
    uchar Ytot;
    uchar Yuszk;
    uchar Yakcja;
    uchar Gtot;
    uchar Guszk;
    uchar Gakcja;
    constStr Nazwa;
    constStr Sygnalizatory;
    uchar NrDetLamp;
    uchar NrExt;
} TGrupa;

typedef struct {
    constStr Nazwa;
    constStr IP;
    constStr Opis;
} TSterObcy;

typedef struct {
    uchar Sterownik;
    uchar Grupa;
    constStr Nazwa;
} TGrupaObca;

typedef struct {
    uchar Sterownik;
    uchar Detektor;
    constStr Nazwa;
} TDetObcy;

typedef struct {
    uchar Pozycja;
    uchar Adr;
    uchar Typ;
    uchar Liczy;
    uchar Negacja;
    uchar Awaria;
    constStr Nazwa;
    uchar Lampka;
    uchar NrExt;
    uchar Dlugosc;
} TDetektor;

/* Detector of a queue channel: direction +1 entry, -1 exit. */
typedef struct {
    uchar nr;
    schar Kierunek;
} TDetektorKolejki;

typedef struct {
    uchar IloscDet;
    uchar GrupaKasujaca;
    uchar CzasKasowania;
    TDetektorKolejki Detektory[MAX_DET_W_KOLEJCE];
} TKolejka;

typedef struct {
    constStr Nazwa;
    uchar pozycja;
    uchar adres_wjazdowy;
    uchar adres_zjazdowy;
    uchar odleglosc;
} TKanalPomiarowy;

typedef struct {
    constStr Nazwa;
    uchar Prog;
} TProgStatystyki;

/* Physical-to-logical map: one row per card position, one cell per channel. */
typedef struct {
    uchar Modul;
    uchar Pozycja;
} SPrzejscie;
typedef SPrzejscie TPrzejscia[32];

typedef struct {
    uchar Id;
    uchar U;
    constStr Nazwa;
    constStr Opis;
} TSpisModulow;

typedef struct {
    uchar poz;
    uchar AdrBaz;
    uchar Typ;
    uchar IloscKanalow;
    schar InfoId;  /* position in SpisModulow, -1 when unknown */
} TModul;

/* TRENDS colour definitions of a group. */
typedef struct {
    uchar okr_g[3];
    uchar okr_f[3];
    uchar okr_a[3];
    uchar okr_u[9];
} TGrupaTrends;

/* The intersection id and the STG length and checksum are unsigned 32-bit
   values. lsa_id takes the 4 bytes its alignment left free after a 16-bit id,
   so the offsets of the members that follow are those of a 16-bit lsa_id. */
typedef struct {
    ulong lsa_id;
    ulong len;
    ulong crc;
    uchar nrProgWyj;
    const TGrupaTrends *grupy;
} TDaneTrends;

typedef struct {
    uchar Adr;
    uchar Nr;
    uchar Modul;
    uchar Kanal;
    constStr Nazwa;
    uchar TypWyjscia;
    uchar TypLampki;
    uchar Grupa;
    uchar Detektor;
    uchar (*Funkcja)(void);
} TWy24V;

typedef struct {
    uchar Sterownik;
    uchar Zmienna;
    constStr Nazwa;
} TZmiennaObca;

typedef struct {
    constStr Nazwa;
    constStr Opis;
    uchar ReadOnly;
    sint WartPoczatkowa;
} TZmiennaUzytkownika;

/* Reporting point numbers reach 0xFFFFFF. id fills the 4 bytes before the
   aligned Nazwa, so Nazwa keeps the offset it has after a 16-bit id. */
typedef struct {
    uint id;
    constStr Nazwa;
} TPunktMeldunkowy;

/* Choice of the next phase and the condition that selects it. */
typedef struct {
    uchar Faza;
    TFunkcjaWarunku Warunek;
} TWybor;

/* Phase of a phase-group program. */
typedef struct {
    uchar Grupy[8];               /* group bits, most significant bit first */
    uchar IleDet;
    uchar Detektory[MAX_DET_FAZY]; /* 0-based, 255 = none */
    uchar TPG[MAX_GRUP][MAXFAZ];  /* green hold by group, then target phase */
    uint Opcje;
    uchar Okresy[6];
    TFunkcjaWarunku WarPodtrzymania;
    TFunkcjaAkcji PrzedWyborem;
    TFunkcjaAkcji PoWyborze;
    TWybor Wybor[MAX_WYBOROW];
} TFazyFaza;

typedef struct {
    TCzasyDetektora *CzasyDetektora;
    TFazyFaza Fazy[MAXFAZ];
} TProgramFG;

/* Phase of a group program. */
typedef struct {
    constStr Opis;
    uchar Grupy[8];
    uint Opcje;
    uchar Tmin;
    uchar Tmax;
    TFunkcjaWarunku WarPodtrzymania;
    TFunkcjaAkcji PrzeWyborem;
    TFunkcjaAkcji PoWyborze;
    TWybor Wybor[MAX_WYBOROW];
} TFazaG;

/* One period of a group in a group program. */
typedef struct {
    uchar T;
    uchar K;
    TFunkcjaWarunku FDet;
    TFunkcjaAkcji FZak;
} TOkresG;

typedef struct {
    TOkresG Okres[MAX_OKRESOW];
    uint Opcje;
    uchar IleDet;
    uchar Detektory[MAX_DET_FAZY];
    TFunkcjaWarunku FDetGlob;
    TFunkcjaWarunku FWarPrzedluzenia;
    TFunkcjaWarunku FWarZatrzymania;
    TFunkcjaWarunku FBlokadaStartu;
} TGrupaG;

typedef struct {
    TCzasyDetektora *CzasyDetektora;
    TFazaG Fazy[MAXFAZ];
    TGrupaG Grupy[MAX_GRUP];
} TProgramG;

typedef struct {
    uchar Numer;
    constStr Nazwa;
    uchar Typ;      /* tpZM, tpFG, tpGR, tpTR */
    uchar Cykl;
    uchar Offset;
    uchar Koordynacja;
    uchar IleFaz;
    void *Program;  /* TProgramFG or TProgramG, 0 for the others */
    TCzasyDetektora *CzasyDetektora;
} TProgram;

/* Everything the runtime takes from the program, returned by InitSO. */
typedef struct {
    uchar Wersja[4];

    constStr Miasto;
    constStr Obiekt;
    constStr TypSterownika;
    constStr Inwestor;
    constStr Projektant;
    constStr FirmaProj;
    constStr DataProjektu;
    constStr SymbolProj;
    constStr Programista;
    constStr FirmaProg;
    constStr DataProgramu;
    constStr WersjaProg;
    constStr Notatki;

    uchar IloscGrup;
    uchar IloscDet;
    uchar IloscModulow;
    uchar IloscDetObcych;
    uchar IloscProgF;
    uchar IloscProg;
    uchar IloscTerminow;
    uchar IloscGrupObcych;
    uchar IloscSter;
    uchar IloscZmObcych;
    uchar IloscZmEksport;
    uchar IloscZmUzytkownika;
    uchar IloscKolejek;
    uchar IloscWy24V;
    uchar IloscPunktowMeld;
    uchar IloscStatystyk;
    uchar IloscProgowStat;

    uchar NrPWE;
    uchar NrPAW;
    uchar NrPSOTU;

    constStr NazwaSter;
    constStr IPSter;

    uchar TGBPiesza;
    uchar TGBRower;
    uchar TGBTramwaj;
    uchar TRYKolowa;
    uchar TYKolowa;
    uchar TRYKolowa2;
    uchar TYKolowa2;
    uchar TGBKolowa2;
    uchar TYZoltaMig;

    uchar TWeYB;
    uchar TWeY;
    uchar TWeR;
    uchar TWyYB;
    uchar TWyR;

    uchar TrybPracy;
    uchar Agregacja;
    ushort AgregacjaPomiarow;
    uchar Przyciski;
    uchar PulpitPolic;

    const TDaneTrends *DaneTrends;
    TPracaSieciowa *PracaSieciowa;
    TRegJasnosci *RegJasnosci;
    const TTermin *Terminy;
    const TTMZ *TMZ;
    TProgram *Programy;
    const TGrupa *Grupy;
    TSterObcy *SterObce;
    TGrupaObca *GrupyObce;
    TDetObcy *DetObce;
    TZmiennaObca *ZmObce;
    TZmiennaUzytkownika *UserVars;
    TKolejka *QueueChannels;
    TDetektor *Detektory;
    uchar (*SetNrProgramu)(uchar n);
    void (*PrzedObliczeniami)(void);
    void (*PoObliczeniach)(void);
    void (*AfterVDVFrame)(void);
    TPrzejscia *Przejscia;
    TModul *Moduly;
    TSpisModulow *SpisModulow;
    void (*RazNaSekunde)(void);
    TWy24V *Wy24V;
    TPunktMeldunkowy *ReportingPoints;
    TKanalPomiarowy *StatisticChannels;
    TProgStatystyki *StatisticThresholds;
} TZmienneSO;

#endif /* VELMORA_TYPYSO_H */
//END//
