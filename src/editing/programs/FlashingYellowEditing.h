// The working copy of the flashing-yellow program's editor: which signal groups flash amber and
// the exit sequence times. Both live outside the program (in Grupy and rc), so the editor keeps
// its own copy and writes it only when the whole window is stored.
#pragma once

#include "model/Tables.h"

#include <array>

class TIntergreenMatrix;

class TFlashingYellowCopy
{
public:
    // Takes the groups' flags and the exit times of the tables.
    void Load(const TFixedTable<TRGrup, MaxGrup> &grupy, const TRC &controller);

    int GroupCount() const { return fGroupCount; }
    // Only vehicle, green-arrow, flashing-amber and second vehicle groups can flash amber.
    static bool CanTakePart(int typ);
    bool CanTakePartGroup(int group) const;
    bool TakesPart(int group) const;
    void SetTakesPart(int group, bool value);

    quint8 ExitRed = 0;
    quint8 ExitFlashing = 0;

    // "TMZ": red as long as the longest intergreen time.
    void SetRedToIntergreen(const TIntergreenMatrix &matrix);
    // "Ustawienia domyślne".
    void SetDefaults(const TIntergreenMatrix &matrix);
    static constexpr quint8 DefaultFlashing = 20;

    // Each used group's flag (groups that cannot take part are stored without it), then the
    // exit times.
    void Store(TFixedTable<TRGrup, MaxGrup> &grupy, TRC &controller) const;

private:
    int fGroupCount = 0;
    std::array<bool, MaxGrup + 1> fTakesPart{};
    std::array<quint8, MaxGrup + 1> fTyp{};
};
