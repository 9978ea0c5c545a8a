// The working copy behind the 24 V outputs window: what drives each output (nothing, a
// push-button lamp, a function) and its name. A row moved to another position takes what drives
// it along; the physical channel (Adr, Nr, Modul, Kanal) stays with the position.
#pragma once

#include "model/Tables.h"

#include <QList>
#include <QString>

#include <vector>

class TProject;

struct TLampChoice
{
    int Value = 0; // detector Nr or 1-based group index
    QString Text;  // "[%d] %s"
};

class TOuts24VData
{
public:
    void Load();

    // The outputs in use (rc.IloscWy24V); the entries beyond are kept but not shown.
    int Count() const { return fCount; }
    const TWy24V &Output(int row) const { return fOutputs[size_t(row)]; }

    // "%d.%d [%3d]" of the channel at the row; empty for an output on no channel (number 0).
    QString NumberText(int row) const;
    QString Name(int row) const;
    // Empty when the name is accepted and stored; otherwise the validator's message. A name
    // equal to the row's own is always accepted.
    QString SetName(int row, const QString &name);
    void SetType(int row, int type);
    void SetLamp(int row, int lampType, int group, int detector);
    void SetFunction(int row, const QString &text);
    QString Description(int row) const;
    void Move(int from, int to);

    // What the lamp dialog offers: named detectors (by Nr) and all groups (by index).
    static QList<TLampChoice> LampDetectors();
    static QList<TLampChoice> LampGroups();

    // Writes the whole copy into Wy24V. Marks the project changed and returns true only when
    // something differs from what was stored.
    bool Store() const;

private:
    std::vector<TWy24V> fOutputs; // all 72, so entries beyond the count are kept as they are
    int fCount = 0;
};
