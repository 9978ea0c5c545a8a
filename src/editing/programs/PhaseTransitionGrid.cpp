#include "editing/programs/PhaseTransitionGrid.h"

#include "editing/programs/PhaseGroupEditing.h"
#include "model/AnsiText.h"
#include "model/Helpers.h"
#include "model/IntergreenMatrix.h"
#include "model/Programs.h"
#include "model/Tables.h"

#include <QBrush>

#include <algorithm>

using namespace PhaseGroupEditing;

TPhaseTransitionGridModel::TPhaseTransitionGridModel(TProgramFazowoGrupowy &program,
                                                     const TIntergreenMatrix &base, QObject *parent)
    : QAbstractTableModel(parent), fProgram(program), fBase(base)
{
    fGroups = std::clamp<int>(rc.IloscGrup, 0, MaxGrupPG);
    fPhases = std::clamp<int>(fProgram.IleFaz, 0, MaxFaz);
}

void TPhaseTransitionGridModel::SetCurrentPhase(int phase)
{
    fCurrent = std::clamp(phase, 1, MaxFaz);
    Reload();
}

void TPhaseTransitionGridModel::Reload()
{
    beginResetModel();
    fGroups = std::clamp<int>(rc.IloscGrup, 0, MaxGrupPG);
    fPhases = std::clamp<int>(fProgram.IleFaz, 0, MaxFaz);
    fMarks = fChecker ? TPhaseSafetyMarks(*fChecker, fProgram, fCurrent) : TPhaseSafetyMarks();
    endResetModel();
}

void TPhaseTransitionGridModel::SetSafetyChecker(const TSafetyChecker *checker)
{
    fChecker = checker;
    Reload();
}

void TPhaseTransitionGridModel::refreshMarks()
{
    if (!fChecker)
        return;
    TPhaseSafetyMarks marks(*fChecker, fProgram, fCurrent);
    const bool before = !fMarks.Empty();
    fMarks = std::move(marks);
    // One change may mark or clear cells anywhere in the grid (a hold time of an ending group
    // moves every start after it).
    if ((before || !fMarks.Empty()) && fGroups > 0)
        Q_EMIT dataChanged(index(0, 0), index(fGroups - 1, fPhases),
                           {Qt::BackgroundRole, Qt::ToolTipRole});
}

int TPhaseTransitionGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : fGroups;
}

int TPhaseTransitionGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : fPhases + 1;
}

QVariant TPhaseTransitionGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const int g = index.row() + 1;
    const int column = index.column();
    const TFazyFaza &phase = fProgram.Fazy[fCurrent];
    if (column == MembershipColumn) {
        if (role == Qt::DisplayRole)
            return GetBit(phase.Grupy, g - 1) ? QStringLiteral("Y") : QStringLiteral("N");
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        if (role == Qt::BackgroundRole && fMarks.MemberMarked(g))
            return QBrush(SafetyMarkColour);
        if (role == Qt::ToolTipRole && fMarks.MemberMarked(g))
            return fMarks.MemberToolTip(g);
        return {};
    }
    if (fMarks.CellMarked(column, g)) {
        if (role == Qt::BackgroundRole)
            return QBrush(SafetyMarkColour);
        if (role == Qt::ToolTipRole)
            return fMarks.CellToolTip(column, g);
    }
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return QString::number(phase.TPG[column][g]);
    case Qt::TextAlignmentRole:
        return int(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        switch (TransitionKind(fProgram, fCurrent, column, g)) {
        case TTransitionKind::GreenEnds:
            return QBrush(GreenEndsColour);
        case TTransitionKind::GreenBegins:
            return QBrush(GreenBeginsColour);
        case TTransitionKind::None:
            return QBrush(Qt::white);
        }
        return {};
    default:
        return {};
    }
}

QVariant TPhaseTransitionGridModel::headerData(int section, Qt::Orientation orientation,
                                               int role) const
{
    if (role != Qt::DisplayRole)
        return {};
    if (orientation == Qt::Vertical) {
        if (section < 0 || section >= fGroups)
            return {};
        return QStringLiteral("%1 [%2]")
            .arg(AnsiToText(Grupy[section + 1].Nazwa))
            .arg(section + 1, 2);
    }
    if (section == MembershipColumn)
        return QStringLiteral("Należy\ndo fazy");
    return QStringLiteral("Do\n[%1]").arg(section, 2);
}

Qt::ItemFlags TPhaseTransitionGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    if (index.column() == MembershipColumn)
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsEditable;
}

bool TPhaseTransitionGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::EditRole)
        return false;
    const int g = index.row() + 1;
    TFazyFaza &phase = fProgram.Fazy[fCurrent];
    if (index.column() == MembershipColumn) {
        if (ToggleMember(phase, g, fBase) == TMembership::Refused) {
            Q_EMIT membershipRefused(g);
            return false;
        }
        // The colours of the whole row follow the membership.
        Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), fPhases));
        refreshMarks();
        Q_EMIT edited();
        return true;
    }
    const std::optional<quint8> parsed = ParseByteCell(value.toString());
    if (!parsed)
        return false;
    quint8 &stored = phase.TPG[index.column()][g];
    if (stored != *parsed) {
        stored = *parsed;
        Q_EMIT dataChanged(index, index);
        refreshMarks();
        Q_EMIT edited();
    }
    return true;
}
