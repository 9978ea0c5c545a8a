/*
 * TypyAPP.h - what the controller application hands to the program: the
 * structure TZmienneAPP of functions and variables, reached from the generated
 * program through the pointer _w. The words of the user notation (TB, Faza,
 * G1_K, ...) are #define lines that call through these members.
 *
 * Member order and types are binding: the application fills this structure.
 */
#ifndef VELMORA_TYPYAPP_H
#define VELMORA_TYPYAPP_H

#include "Typy.h"

#define MAX_ZMIENNYCH_EXPORTOWYCH 16
#define MAX_ZMIENNYCH_UZYTKOWNIKA 128

/* True when VAR lies strictly between Od and Do; when Od is greater than Do the
   range wraps past the maximum (for example 50..10 of a cycle counter). */
#define WZakresie(VAR, Od, Do) \
    (((Od) <= (Do)) ? ((VAR) > (Od) && (VAR) < (Do)) : ((VAR) > (Od) || (VAR) < (Do)))

/* Current date and time of the controller. The notation word Czas reads the
   time of day from it as hours and minutes (2345 for 23:45). */
typedef struct {
    sint tm_sec;
    sint tm_min;
    sint tm_hour;
    sint tm_mday;
    sint tm_mon;    /* 0..11 */
    sint tm_year;   /* years since 1900 */
    sint tm_wday;   /* Sunday 0 */
    sint tm_yday;
    sint tm_isdst;
    slong tm_gmtoff; /* offset from UTC in seconds */
    constStr tm_zone;
} TCzasSterownika;

/* Public transport priority frame (notation word LSA). */
typedef struct {
    ushort punkt;        /* reporting point */
    uchar priorytet;     /* 0..3 */
    uchar kierunek;      /* 0..3: PROSTO, LEWO, PRAWO */
    ushort linia;
    uchar kurs;
    ushort petla;        /* destination loop */
    uchar dlugosc;       /* vehicle length */
    schar opoznienie;    /* negative: early */
    uchar typ_meldunku;  /* REJESTRACJA, PRZYJAZD, ODJAZD, DRZWI */
    long timestamp;
} VDVFrame;

/* State of central control (SOTU). */
typedef struct {
    ushort forces;
    uchar WalkHolds;
    uchar ConflictDetected;
    uchar LampFault;
    uchar forceStage;
    uchar SOTUstage;
    uchar dimMode;
    uchar resetDets;
    uchar exitFault;
    uchar SOTUcontrol;
    uchar Unitcontrol;
    uchar greens[4];
    uchar dets[4];
    uchar progMode;
    ushort extraf;
    ushort misc;
} TStanSOTU;

/* Indices passed to the functions below are 0-based table positions. */
struct TZmienneAPP {
    TCzasSterownika *(*GetTime)(void);
    slong (*GetTB)(void);
    uchar (*GetTC)(void);
    slong (*GetCzasFazy)(void);
    uchar (*GetPR)(void);
    uchar (*GetPRz)(void);
    void (*DebugOutput)(constStr format, ...);
    uchar (*GetNowaSekunda)(void);
    void (*SetWy24V)(uchar kanal, uchar wlacz); /* also SetLampka: a lamp is an output */
    uchar (*GetWy24V)(uchar kanal);
    uchar (*GetSwieto)(schar offset);
    uchar (*GetNumerFazy)(void);
    uchar (*GetNumerFazyPoprzedniej)(void);
    uchar (*GetWzbudzenieFazy)(uchar faza);
    uchar (*GetOkresFazy)(void);
    ulong (*GetCzasOkresuFazy)(void);
    uchar (*GetKolorGrupy)(uchar grupa);
    uchar (*GetStanGrupy)(uchar grupa);
    uchar (*GetOkresGrupy)(uchar grupa);
    slong (*GetCzasOkresuGrupy)(uchar grupa);
    slong (*GetCzasZielonegoGrupy)(uchar grupa);
    slong (*GetCzasCzerwonegoGrupy)(uchar grupa);
    slong (*GetCzasWzbudzeniaGrupy)(uchar grupa);
    uchar (*GetWzbudzenieGrupy)(uchar grupa);
    void (*SetKolorGrupy)(uchar grupa, uchar kolor);
    uchar (*GetStanGrupyObcej)(uchar grupa);
    uchar (*GetOkresGrupyObcej)(uchar grupa);
    uchar (*GetWzbudzenieDetektora)(uchar detektor);
    uchar (*GetStanDetektora)(uchar detektor);
    ushort (*GetLicznikDetektora)(uchar detektor); /* vehicles in the last aggregation period */
    uchar (*GetWzbudzenieDetektoraObcego)(uchar detektor);
    uchar (*GetStanDetektoraObcego)(uchar detektor);
    ushort (*GetLicznikDetektoraObcego)(uchar detektor);
    uchar (*GetProgramSterownikaObcego)(uchar sterownik);
    uchar (*GetFazaSterownikaObcego)(uchar sterownik);
    slong (*GetTBSterownikaObcego)(uchar sterownik);
    sshort ZmienneEksportowe[MAX_ZMIENNYCH_EXPORTOWYCH];
    sint ZmienneUzytkownika[MAX_ZMIENNYCH_UZYTKOWNIKA];
    sshort (*GetZmiennaObca)(uchar zmienna);
    void (*SetGrupa)(uchar grupa, uchar stan);
    void (*SetTor)(uchar grupa, uchar tor, uchar wlacz);
    void (*AddLog)(uchar poziom, constStr format, ...);
    int (*GetKolejka)(uchar kolejka);
    void (*ClearKolejka)(uchar kolejka);
    VDVFrame (*GetVDV)(void);
    TStanSOTU StanSOTU;
};

#endif /* VELMORA_TYPYAPP_H */
//END//
