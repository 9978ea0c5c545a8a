#include "editing/equipment/EquipmentData.h"

#include "editing/equipment/CasketLayout.h"
#include "model/Error.h"
#include "model/Project.h"

#include <QStringList>

void TEquipmentData::Load(const TProject &project)
{
    fVirtualGroupsCount = project.VirtualGroupsCount();
    fCasketType = project.CasketType();
    fModules.clear();
    for (const TModule &module : project.Modules()) {
        if (module.Description.Id == ModuleId_SG4Virtual)
            continue;
        fModules[module.BaseAddress] = module;
    }
    if (!fModules.contains(CpuBaseAddress)) {
        TModule cpu;
        cpu.Description = TModuleDescription::GetFromId(ModuleId_CPU);
        cpu.BaseAddress = CpuBaseAddress;
        fModules[CpuBaseAddress] = cpu;
    }
}

void TEquipmentData::Store(TProject &project) const
{
    const qint32 oldCount = project.VirtualGroupsCount();
    const TCasketType oldType = project.CasketType();
    project.SetVirtualGroupsCount(fVirtualGroupsCount);
    project.SetCasketType(fCasketType);
    try {
        project.DeriveIoTables(ModuleList());
    } catch (const TError &error) {
        project.SetVirtualGroupsCount(oldCount);
        project.SetCasketType(oldType);
        // Modules the drawing does not show count too: name them, or the user cannot find
        // what to remove.
        const QList<TModule> hidden = ModulesWithoutSlot();
        if (hidden.isEmpty())
            throw;
        QStringList names;
        for (const TModule &m : hidden)
            names << ModuleLabel(m);
        throw TError(error.message() +
                     QStringLiteral("\nModuły bez gniazda w szafie tego typu (liczą się także "
                                    "one): %1.")
                         .arg(names.join(QStringLiteral(", "))));
    } catch (...) {
        project.SetVirtualGroupsCount(oldCount);
        project.SetCasketType(oldType);
        throw;
    }
}

bool TEquipmentData::Place(const QString &name, int address)
{
    const QString plain = PlainCaption(name);
    auto it = fModules.find(address);
    if (plain.isEmpty()) {
        if (it == fModules.end())
            return false;
        fModules.erase(it);
        return true;
    }
    const TModuleDescription description = TModuleDescription::GetFromName(plain);
    if (it != fModules.end()) {
        if (it->second.Description.Id == description.Id)
            return false;
        it->second.Description = description;
        return true;
    }
    TModule module;
    module.Description = description;
    module.BaseAddress = address;
    fModules[address] = module;
    return true;
}

QList<TModule> TEquipmentData::ModulesWithoutSlot() const
{
    const TCasketLayout layout = TCasketLayout::ForType(fCasketType);
    QList<TModule> list;
    for (const auto &[address, module] : fModules) {
        if (address != CpuBaseAddress && !layout.slotOf(address))
            list.append(module);
    }
    return list;
}

QString TEquipmentData::NameAt(int address) const
{
    auto it = fModules.find(address);
    return it == fModules.end() ? QString() : it->second.Description.Name;
}

QList<TModule> TEquipmentData::ModuleList() const
{
    QList<TModule> list;
    list.reserve(qsizetype(fModules.size()));
    for (const auto &[address, module] : fModules)
        list.append(module);
    return list;
}

QString PlainCaption(const QString &caption)
{
    QString plain = caption;
    plain.remove(QLatin1Char('&'));
    return plain.trimmed();
}

QString ModuleLabel(const TModule &module)
{
    return QStringLiteral("%1 (adres %2)").arg(module.Description.Name).arg(module.BaseAddress);
}
