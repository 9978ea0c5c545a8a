#include "editing/programs/FlashingYellowEditing.h"

#include "editing/programs/GroupProgramEditing.h"

#include <algorithm>

void TFlashingYellowCopy::Load(const TFixedTable<TRGrup, MaxGrup> &grupy, const TRC &controller)
{
    fGroupCount = std::clamp<int>(controller.IloscGrup, 0, MaxGrup);
    fTakesPart.fill(false);
    fTyp.fill(tgrNone);
    for (int g = 1; g <= fGroupCount; ++g) {
        fTyp[size_t(g)] = grupy[g].Typ;
        fTakesPart[size_t(g)] = CanTakePart(grupy[g].Typ) && grupy[g].ZM;
    }
    ExitRed = controller.TExitSeqR;
    ExitFlashing = controller.TExitSeqYB;
}

bool TFlashingYellowCopy::CanTakePart(int typ)
{
    return typ == tgrK || typ == tgrGB || typ == tgrYB || typ == tgrK2;
}

bool TFlashingYellowCopy::CanTakePartGroup(int group) const
{
    return group >= 1 && group <= fGroupCount && CanTakePart(fTyp[size_t(group)]);
}

bool TFlashingYellowCopy::TakesPart(int group) const
{
    return CanTakePartGroup(group) && fTakesPart[size_t(group)];
}

void TFlashingYellowCopy::SetTakesPart(int group, bool value)
{
    if (CanTakePartGroup(group))
        fTakesPart[size_t(group)] = value;
}

void TFlashingYellowCopy::SetRedToIntergreen(const TIntergreenMatrix &matrix)
{
    ExitRed = GroupProgramEditing::ClampedMaxValue(matrix);
}

void TFlashingYellowCopy::SetDefaults(const TIntergreenMatrix &matrix)
{
    SetRedToIntergreen(matrix);
    ExitFlashing = DefaultFlashing;
}

void TFlashingYellowCopy::Store(TFixedTable<TRGrup, MaxGrup> &grupy, TRC &controller) const
{
    for (int g = 1; g <= fGroupCount; ++g)
        grupy[g].ZM = TakesPart(g);
    controller.TExitSeqR = ExitRed;
    controller.TExitSeqYB = ExitFlashing;
}
