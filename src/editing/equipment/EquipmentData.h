// The working copy of the equipment page: the modules in the cabinet keyed by base address, the
// cabinet type and the number of virtual groups. The window edits it; nothing reaches the
// project before Store.
#pragma once

#include "model/Modules.h"

#include <QList>
#include <QString>

#include <map>

class TProject;

inline constexpr int CpuBaseAddress = 31;
inline constexpr int MaxVirtualGroups = 64;

class TEquipmentData
{
public:
    // Takes the project's modules except the virtual-groups module (that one follows from the
    // virtual-group count) and puts a CPU at address 31 when none is there.
    void Load(const TProject &project);

    // Writes the cabinet type, the virtual-group count and the modules into the project and
    // rebuilds the groups, detectors and 24 V outputs from them. On a TError (more channels
    // than the tables hold) the project is left exactly as it was.
    void Store(TProject &project) const;

    // Puts a module of the named type at the address, retypes the module already there (its
    // address and serial stay), or removes it when the name is empty. Blanks and accelerator
    // marks around the name are ignored. Returns whether the map changed; an unknown name
    // throws TError "Module name not found".
    bool Place(const QString &name, int address);

    // The modules the cabinet type has no slot for: at an address that is none of its slots
    // and not the CPU's. They are kept and stored, and count toward the tables' capacities,
    // but the cabinet drawing cannot show them, so the window lists them apart.
    QList<TModule> ModulesWithoutSlot() const;

    // The module name shown at an address, empty when none.
    QString NameAt(int address) const;

    const std::map<int, TModule> &Modules() const { return fModules; }
    QList<TModule> ModuleList() const;

    TCasketType CasketType() const { return fCasketType; }
    void SetCasketType(TCasketType type) { fCasketType = type; }
    int VirtualGroupsCount() const { return fVirtualGroupsCount; }
    void SetVirtualGroupsCount(int count) { fVirtualGroupsCount = count; }

private:
    std::map<int, TModule> fModules;
    TCasketType fCasketType = CasketType_Midi;
    int fVirtualGroupsCount = 0;
};

// A module as the window and the refusals name it: "QX-VI32 (adres 21)".
QString ModuleLabel(const TModule &module);

// A menu caption without its accelerator marks and surrounding blanks ("&QX-LD8 " → "QX-LD8").
QString PlainCaption(const QString &caption);
