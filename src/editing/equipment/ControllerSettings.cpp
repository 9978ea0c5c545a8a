#include "editing/equipment/ControllerSettings.h"

#include "model/Error.h"

namespace {

// The master and independent pages have no button for "from the master": it shows as "Brak".
int LocalTbIndex(TTBSource source)
{
    switch (source) {
    case TBSource_None:
    case TBSource_Master:
        return 0;
    case TBSource_Time:
        return 1;
    case TBSource_In8:
        return 2;
    }
    return -1;
}

void StoreLocalTb(int index, TCoordination &coordination)
{
    static constexpr TTBSource sources[] = {TBSource_None, TBSource_Time, TBSource_In8};
    if (index >= 0 && index < 3)
        coordination.TBSource = sources[index];
}

int LocalTimeIndex(TTimeSynchronization sync)
{
    switch (sync) {
    case TimeSynchronization_None:
    case TimeSynchronization_Master:
        return 0;
    case TimeSynchronization_CorvexHub:
        return 1;
    case TimeSynchronization_NTP:
        return 2;
    case TimeSynchronization_GPS:
        return 3;
    }
    return -1;
}

void StoreLocalTime(int index, TCoordination &coordination)
{
    static constexpr TTimeSynchronization syncs[] = {
        TimeSynchronization_None, TimeSynchronization_CorvexHub, TimeSynchronization_NTP,
        TimeSynchronization_GPS};
    if (index >= 0 && index < 4)
        coordination.TimeSynchronization = syncs[index];
}

} // namespace

int AggregationIndex(quint8 aggregation)
{
    for (int i = 0; i < int(AggregationPeriods.size()); ++i) {
        if (AggregationPeriods[i] == aggregation)
            return i;
    }
    return -1;
}

quint8 AggregationFromIndex(int index, quint8 stored)
{
    return index >= 0 && index < int(AggregationPeriods.size()) ? AggregationPeriods[index]
                                                                : stored;
}

int PushButtonIndex(quint8 przyciski)
{
    return przyciski == 0 ? 1 : 0;
}

quint8 PushButtonFromIndex(int index, quint8 stored)
{
    switch (index) {
    case 0:
        return 1;
    case 1:
        return 0;
    }
    return stored;
}

TPolicePanel TPolicePanel::FromBits(quint8 bits)
{
    return {(bits & 0x01) != 0, (bits & 0x02) != 0, (bits & 0x04) != 0, (bits & 0x08) != 0};
}

quint8 TPolicePanel::ToBits() const
{
    return quint8((yellowFlash ? 0x01 : 0) | (allRed ? 0x02 : 0) | (dark ? 0x04 : 0) |
                  (onScreen ? 0x08 : 0));
}

TDimming BuildDimming(TDimmingMode mode, int cityIndex, int onCorrection, int offCorrection)
{
    TDimming dimming;
    dimming.Mode = mode;
    if (cityIndex >= 0 && cityIndex < int(Cities.size())) {
        dimming.City = Cities[cityIndex].Name;
        dimming.Latitude = Cities[cityIndex].Latitude;
        dimming.Longitude = Cities[cityIndex].Longitude;
    }
    dimming.OnCorrection = onCorrection;
    dimming.OffCorrection = offCorrection;
    return dimming;
}

QStringList CityNames()
{
    QStringList names;
    for (const TCity &city : Cities)
        names.append(city.Name);
    return names;
}

TMasterChoice TMasterChoice::Of(const TCoordination &c)
{
    TMasterChoice choice;
    choice.lanQ38 = c.MediumOut.Contains(CoordinationMedium_LAN_Q38);
    choice.lan = c.MediumOut.Contains(CoordinationMedium_LAN);
    choice.rs485 = c.MediumOut.Contains(CoordinationMedium_RS485);
    choice.tbSource = LocalTbIndex(c.TBSource);
    choice.timeSync = LocalTimeIndex(c.TimeSynchronization);
    return choice;
}

void TMasterChoice::StoreInto(TCoordination &c) const
{
    c.Role = ControllerRole_Master;
    c.ProgramSource = ProgramSource_Scheduler;
    c.MediumOut = {};
    if (rs485)
        c.MediumOut.Include(CoordinationMedium_RS485);
    if (lan)
        c.MediumOut.Include(CoordinationMedium_LAN);
    if (lanQ38)
        c.MediumOut.Include(CoordinationMedium_LAN_Q38);
    StoreLocalTb(tbSource, c);
    StoreLocalTime(timeSync, c);
}

TSlaveChoice TSlaveChoice::Of(const TCoordination &c)
{
    if (c.MediumIn > CoordinationMedium_LAN_Q38)
        throw TError(QStringLiteral("Invalid medium"));
    if (c.ProgramSource > ProgramSource_Master)
        throw TError(QStringLiteral("Invalid program source"));
    if (c.TBSource > TBSource_In8)
        throw TError(QStringLiteral("Invalid tb source"));
    if (c.TimeSynchronization > TimeSynchronization_GPS)
        throw TError(QStringLiteral("Invalid time sync"));
    TSlaveChoice choice;
    choice.programSource = c.ProgramSource;
    choice.tbSource = c.TBSource;
    choice.timeSync = c.TimeSynchronization;
    choice.medium = c.MediumIn;
    return choice;
}

void TSlaveChoice::StoreInto(TCoordination &c) const
{
    c.Role = ControllerRole_Slave;
    c.MediumOut = {};
    if (programSource >= 0 && programSource <= ProgramSource_Master)
        c.ProgramSource = TProgramSource(programSource);
    if (tbSource >= 0 && tbSource <= TBSource_In8)
        c.TBSource = TTBSource(tbSource);
    if (timeSync >= 0 && timeSync <= TimeSynchronization_GPS)
        c.TimeSynchronization = TTimeSynchronization(timeSync);
    if (medium >= 0 && medium <= CoordinationMedium_LAN_Q38)
        c.MediumIn = TCoordinationMedium(medium);
}

TIndependentChoice TIndependentChoice::Of(const TCoordination &c)
{
    return {LocalTbIndex(c.TBSource), LocalTimeIndex(c.TimeSynchronization)};
}

void TIndependentChoice::StoreInto(TCoordination &c) const
{
    c.Role = ControllerRole_Independent;
    c.MediumOut = {};
    c.ProgramSource = ProgramSource_Scheduler;
    StoreLocalTb(tbSource, c);
    StoreLocalTime(timeSync, c);
}
