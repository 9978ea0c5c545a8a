/*
 * Holds the module type table and looks up rows by Id or by name. Both lookups scan the table in
 * order and throw TError when nothing matches. DetectorTerminal and ModuleTypeAt turn a module and
 * channel, or a list position, into terminal numbers and type bytes.
 */
#include "model/Modules.h"

#include "model/Error.h"

// Rows read Id, Height, Name, Description, ChannelsCount. ModuleId_SG4b has no row, so
// GetFromId(129) throws.
const QList<TModuleDescription> ModuleTypes = {
    {ModuleId_None, 0, QString(), QStringLiteral("brak modułu"), 0},
    {ModuleId_SG4, 6, QStringLiteral("QX-SG4"),
     QStringLiteral("Moduł sterujący 4 grupami sygnalizacyjnymi"), 4},
    {ModuleId_LD8, 3, QStringLiteral("QX-LD8"),
     QStringLiteral("8 kanałowy detektor petli indukcyjnych"), 8},
    {ModuleId_IO16, 3, QStringLiteral("QX-IO16"),
     QStringLiteral("16 kanałowy moduł wejść/wyjść 2 stanowych"), 16},
    {ModuleId_VI32, 3, QStringLiteral("QX-VI32"),
     QStringLiteral("Moduł sprzężenia z wideodetekcją"), 32},
    {ModuleId_CPU, 0, QStringLiteral("CPU"), QStringLiteral("Moduł jednostki centralnej"), 8},
    {ModuleId_SG4Virtual, 6, QStringLiteral("QX-SG4-WIRTUALNY"),
     QStringLiteral("Moduł 4 grup wirtualnych"), 4},
};

QList<TModuleDescription> TModuleDescription::GetAvailable()
{
    return ModuleTypes;
}

TModuleDescription TModuleDescription::GetFromId(quint8 id)
{
    for (const TModuleDescription &m : ModuleTypes) {
        if (m.Id == id)
            return m;
    }
    throw TError(QStringLiteral("Module type not found"));
}

TModuleDescription TModuleDescription::GetFromName(const QString &name)
{
    // Both sides go through toLower, so "qx-ld8" finds the QX-LD8 row.
    const QString wanted = name.toLower();
    for (const TModuleDescription &m : ModuleTypes) {
        if (m.Name.toLower() == wanted)
            return m;
    }
    throw TError(QStringLiteral("Module name not found"));
}

std::function<bool(const TModuleDescription &, const TModuleDescription &)>
TModuleDescription::Comparer()
{
    return [](const TModuleDescription &a, const TModuleDescription &b) { return a.Id == b.Id; };
}

// Example: IO16 channel 0 gives terminal 17, while channel 0 of any other module gives 1.
int DetectorTerminal(quint8 moduleType, int channel)
{
    return channel + (moduleType == ModuleId_IO16 ? 17 : 1);
}

// A negative or too large position gives ModuleId_None instead of reading past the list.
quint8 ModuleTypeAt(const QList<TModule> &modules, int position)
{
    return position >= 0 && position < modules.size() ? modules.at(position).Description.Id
                                                      : quint8(ModuleId_None);
}
