// How the controls of the settings page map to the project and the settings block: which
// radio button a stored value selects and what a choice stores. Kept apart from the widgets so
// that every mapping, including the refusals of values a page cannot show, is tested headless.
// A radio index of -1 means "no button of the group checked"; storing it leaves the field.
#pragma once

#include "model/Project.h"

#include <QStringList>

#include <array>

// "Agregacja": the periods the controller accepts, in button order.
inline constexpr std::array<quint8, 6> AggregationPeriods{1, 5, 10, 15, 30, 60};
int AggregationIndex(quint8 aggregation);
// The period of the checked button; with none checked the stored value stays.
quint8 AggregationFromIndex(int index, quint8 stored);

// "Typ przycisku": button 0 "Włącz" stores 1, button 1 "Czekaj" stores 0.
int PushButtonIndex(quint8 przyciski);
quint8 PushButtonFromIndex(int index, quint8 stored);

// "Pulpit policjanta": the four boxes are bits 0..3 of rc.PulpitPolic; other bits are cleared.
struct TPolicePanel
{
    bool yellowFlash = false; // "1 - Przełącza na ŻM"
    bool allRed = false;      // "2 - All red"
    bool dark = false;        // "2 - Wyłączenie sygnalizacji"
    bool onScreen = false;    // "Ekranowy"

    static TPolicePanel FromBits(quint8 bits);
    quint8 ToBits() const;
};

// "Regulacja jasności": a new record from the controls; cityIndex -1 when no city is chosen.
TDimming BuildDimming(TDimmingMode mode, int cityIndex, int onCorrection, int offCorrection);
QStringList CityNames();

// Radio choices of the master sub-page ("Nadrzędny").
struct TMasterChoice
{
    bool lanQ38 = false, lan = false, rs485 = false; // "Medium:"
    int tbSource = -1;                               // "Brak", "Czas", "We 8"
    int timeSync = -1;                               // "Brak", "CorvexHub", "Serwer NTP", "GPS"

    static TMasterChoice Of(const TCoordination &coordination);
    void StoreInto(TCoordination &coordination) const;
};

// Radio choices of the slave sub-page ("Podrzędny"). Of() refuses a value the page has no
// button for with "Invalid medium", "Invalid program source", "Invalid tb source" or
// "Invalid time sync".
struct TSlaveChoice
{
    int programSource = -1; // "Harmonogram", "Sterownik nadrzędny"
    int tbSource = -1;      // "Brak", "Sterownik nadrzędny", "Czas", "We 8"
    int timeSync = -1;      // "Brak", "Sterownik nadrzędny", "CorvexHub", "Serwer NTP", "GPS"
    int medium = -1;        // "RS-485", "LAN", "LAN (Q38)"

    static TSlaveChoice Of(const TCoordination &coordination);
    void StoreInto(TCoordination &coordination) const;
};

// Radio choices of the independent sub-page ("Niezależny").
struct TIndependentChoice
{
    int tbSource = -1; // "Brak", "Czas", "We 8"
    int timeSync = -1; // "Brak", "CorvexHub", "Serwer NTP", "GPS"

    static TIndependentChoice Of(const TCoordination &coordination);
    void StoreInto(TCoordination &coordination) const;
};
