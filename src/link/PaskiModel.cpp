/*
 * Keeps a bounded, oldest-first list of copied controller states that the diagram grids read by
 * column, where column 0 is the name column and column n shows sample n-1. Add and SetMaxCount
 * trim the front of the list so it never holds more than fMaxCount samples, and Add stores nothing
 * while paused. Markers hold grid column numbers, not samples, so dropping old samples leaves them
 * pointing at whatever now sits in that column, or at nothing. SetNames, Add, SetMarker and
 * SetMaxCount end by rebuilding the status texts from the newest sample and the markers.
 */
#include "link/PaskiModel.h"

#include <algorithm>
#include <cstdlib>

TGroupCellLook GroupCellLook(quint8 state)
{
    TGroupCellLook look;
    // The low three bits choose the fill, and only 1, 2, 4 and 6 have a colour, so 0, 3, 5 and 7
    // stay None; for example 0x19 gives Green, a foot band (0x08) and a stroke (0x10).
    switch (state & 0x07) {
    case 1:
        look.Fill = TGroupCellLook::Green;
        break;
    case 2:
        look.Fill = TGroupCellLook::Amber;
        break;
    case 4:
        look.Fill = TGroupCellLook::Red;
        break;
    case 6:
        look.Fill = TGroupCellLook::RedAmber;
        break;
    default:
        break;
    }
    look.FootBand = (state & 0x08) != 0;
    look.Stroke = (state & 0x70) != 0;
    return look;
}

TDetectorCellLook DetectorCellLook(quint8 state)
{
    // The order of the tests sets precedence: bit 3 beats bit 0, which beats bit 2, so 0x09 is
    // Pink and 0x05 is Blue.
    if (state & 0x08)
        return TDetectorCellLook::Pink;
    if (state & 0x01)
        return TDetectorCellLook::Blue;
    if (state & 0x04)
        return TDetectorCellLook::BlueLowerHalf;
    return TDetectorCellLook::None;
}

// One bare title per panel in TStatusPanel order, so StatusText is valid for every panel before
// any sample arrives.
TPaskiModel::TPaskiModel()
    : fStatus({QStringLiteral("Program"), QStringLiteral("TB"), QStringLiteral("Tp"),
               QStringLiteral("Tk"), QStringLiteral("dT"), QStringLiteral("Faza"),
               QStringLiteral("Okres")})
{}

void TPaskiModel::SetNames(const TNamesInfo &names)
{
    fNames = names;
    // The status is rebuilt so a sample stored before the names arrived gets its program name.
    fReady = true;
    UpdateStatus();
}

bool TPaskiModel::Add(const TControllerState &sample)
{
    if (fPaused)
        return false;
    // At capacity this removes until one slot is free; SetMaxCount has already trimmed, so
    // normally one pass.
    while (Count() >= fMaxCount)
        fData.removeFirst();
    fData.append(sample.Copy());
    UpdateStatus();
    return true;
}

void TPaskiModel::SetMaxCount(int count)
{
    fMaxCount = std::clamp(count, MinMaxCount, MaxMaxCount);
    if (Count() > fMaxCount)
        fData.remove(0, Count() - fMaxCount);
    UpdateMarkerTexts();
}

const TControllerState *TPaskiModel::SampleAt(int column) const
{
    // Column 1 maps to index 0; column 0 and anything past Count give null.
    if (column < 1 || column > Count())
        return nullptr;
    return &fData.at(column - 1);
}

std::optional<quint8> TPaskiModel::GroupAt(int column, int group) const
{
    const TControllerState *s = SampleAt(column);
    if (!s || group < 0 || group >= s->Groups.size())
        return std::nullopt;
    // A sample's array may be shorter than the name list; a missing entry gives nullopt instead of
    // an out-of-range read.
    return quint8(s->Groups.at(group));
}

std::optional<quint8> TPaskiModel::DetectorAt(int column, int detector) const
{
    const TControllerState *s = SampleAt(column);
    if (!s || detector < 0 || detector >= s->Detectors.size())
        return std::nullopt;
    return quint8(s->Detectors.at(detector));
}

std::optional<quint8> TPaskiModel::PeriodAt(int column, int group) const
{
    const TControllerState *s = SampleAt(column);
    if (!s || group < 0 || group >= s->Periods.size())
        return std::nullopt;
    return quint8(s->Periods.at(group));
}

void TPaskiModel::SetMarker(TMarkerButton button, int column)
{
    // Clicking the marker's own column, or a column of 0 or less, clears it; any other column
    // moves it, e.g. start at 5, left click at 5 clears, at 7 moves to 7.
    const auto toggle = [column](std::optional<int> &marker) {
        if (column <= 0 || marker == column)
            marker.reset();
        else
            marker = column;
    };
    switch (button) {
    case LeftButton:
        toggle(fStartMarker);
        break;
    case RightButton:
        toggle(fEndMarker);
        break;
    case MiddleButton:
        fStartMarker.reset();
        fEndMarker.reset();
        break;
    }
    UpdateStatus();
}

std::optional<qint32> TPaskiModel::TBAt(std::optional<int> column) const
{
    if (!column)
        return std::nullopt;
    const TControllerState *s = SampleAt(*column);
    // A marker past the stored history or on a sample without a status block gives nullopt, so the
    // panel shows only its title.
    if (!s || !s->GetState())
        return std::nullopt;
    return s->GetState()->TB;
}

void TPaskiModel::UpdateStatus()
{
    // The program and time counter come from the newest sample; one without a status block
    // leaves them as they were.
    if (!fData.isEmpty()) {
        if (const TControllerStateState *st = fData.last().GetState()) {
            QString name;
            // A negative number is as foreign to the table as one past its end.
            if (st->ProgramNo >= 0 && st->ProgramNo < fNames.Programs.size())
                name = QLatin1Char('(') + fNames.Programs.at(st->ProgramNo).Name + QLatin1Char(')');
            // With ProgramNo 3 and a known name this reads "Program: PR3 (name)"; without a name
            // the text ends in a space.
            fStatus[spProgram] = QStringLiteral("Program: PR%1 %2").arg(st->ProgramNo).arg(name);
            fStatus[spTB] = QStringLiteral("TB: %1").arg(st->TB);
        }
    }
    UpdateMarkerTexts();
}

void TPaskiModel::UpdateMarkerTexts()
{
    const std::optional<qint32> tp = TBAt(fStartMarker);
    const std::optional<qint32> tk = TBAt(fEndMarker);
    fStatus[spTp] = tp ? QStringLiteral("Tp: %1").arg(*tp) : QStringLiteral("Tp");
    fStatus[spTk] = tk ? QStringLiteral("Tk: %1").arg(*tk) : QStringLiteral("Tk");
    // dT needs both markers on stored samples and is their column distance, not a TB difference:
    // markers at 12 and 5 give "dT: 7".
    const bool both =
        fStartMarker && fEndMarker && SampleAt(*fStartMarker) && SampleAt(*fEndMarker);
    fStatus[spDT] = both ? QStringLiteral("dT: %1").arg(std::abs(*fStartMarker - *fEndMarker))
                         : QStringLiteral("dT");
}
