// The I/O modules that can be placed in the controller cabinet, the fixed table of module types,
// and the cabinet sizes.
#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

// Module type identifiers; the C generator writes these byte values.
enum TModuleId : quint8 {
    ModuleId_None = 0,
    ModuleId_SG4 = 128,        // drives 4 signal groups
    ModuleId_SG4b = 129,       // second 4-group variant, no table row
    ModuleId_LD8 = 64,         // 8-channel loop detector
    ModuleId_IO16 = 65,        // 16 two-state inputs/outputs
    ModuleId_VI32 = 66,        // video-detection interface
    ModuleId_CPU = 32,         // central unit
    ModuleId_SG4Virtual = 255, // virtual groups
};

// Base address at which the virtual-groups module is placed.
inline constexpr int VirtualModuleBaseAddress = 30;

struct TModuleDescription
{
    quint8 Id = ModuleId_None;
    qint32 Height = 0;
    QString Name;
    QString Description;
    qint32 ChannelsCount = 0;

    // Descriptions are equal when their Id is equal.
    friend bool operator==(const TModuleDescription &a, const TModuleDescription &b)
    {
        return a.Id == b.Id;
    }

    // The seven rows of the module type table, in table order.
    static QList<TModuleDescription> GetAvailable();
    // The row with that Id; throws TError "Module type not found" when none.
    static TModuleDescription GetFromId(quint8 id);
    // The row whose Name equals name ignoring case; throws TError "Module name not found".
    static TModuleDescription GetFromName(const QString &name);
    // Equality by Id.
    static std::function<bool(const TModuleDescription &, const TModuleDescription &)> Comparer();
};

// The module type table.
extern const QList<TModuleDescription> ModuleTypes;

// A module placed in the cabinet.
struct TModule
{
    TModuleDescription Description;
    qint32 BaseAddress = 0; // 0..63
    QString Serial;

    bool operator==(const TModule &o) const
    {
        return Description == o.Description &&
               Description.ChannelsCount == o.Description.ChannelsCount &&
               BaseAddress == o.BaseAddress && Serial == o.Serial;
    }
};

// The number under which a detector input of a module is shown and wired: the 16-channel
// input/output module has its outputs on terminals 1..16 and its inputs after them, every other
// module's inputs start at 1. channel is the 0-based Kanal of the detector.
int DetectorTerminal(quint8 moduleType, int channel);
// The type of the module at position in the project's module list, ModuleId_None when there is
// no module there.
quint8 ModuleTypeAt(const QList<TModule> &modules, int position);

enum TCasketType : quint8 { CasketType_Mini = 0, CasketType_Midi = 1, CasketType_Maxi = 2 };
