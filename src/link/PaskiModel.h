// What the live state diagrams show, without the window: the bounded history of state messages,
// pausing, the two time markers, the status bar's texts and the look of one group or detector
// cell. The diagram window paints from this and forwards its clicks here; tests drive it
// headless.
#pragma once

#include "link/ControllerState.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// How a group state byte is drawn in its cell.
struct TGroupCellLook
{
    enum TFill { None, Green, Amber, Red, RedAmber };
    TFill Fill = None;
    bool FootBand = false; // the flag of bit 3: a blue band along the cell's bottom fifth
    bool Stroke = false;   // any of bits 4 to 6: a black vertical stroke

    bool operator==(const TGroupCellLook &) const = default;
};

// How a detector state digit is drawn in its cell.
enum class TDetectorCellLook { None, Pink, Blue, BlueLowerHalf };

TGroupCellLook GroupCellLook(quint8 state);
TDetectorCellLook DetectorCellLook(quint8 state);

class TPaskiModel
{
public:
    static constexpr int DefaultMaxCount = 300;
    static constexpr int MinMaxCount = 20;
    static constexpr int MaxMaxCount = 500;

    enum TMarkerButton { LeftButton, RightButton, MiddleButton };
    enum TStatusPanel { spProgram, spTB, spTp, spTk, spDT, spFaza, spOkres, StatusPanelCount };

    TPaskiModel();

    // The controller's names; nothing is drawn before they arrive.
    void SetNames(const TNamesInfo &names);
    bool Ready() const { return fReady; }
    const TNamesInfo &Names() const { return fNames; }

    bool Paused() const { return fPaused; }
    void SetPaused(bool paused) { fPaused = paused; }

    // Stores a copy of the sample unless paused, dropping the oldest beyond the history length.
    // Returns whether it was stored.
    bool Add(const TControllerState &sample);

    int MaxCount() const { return fMaxCount; }
    // Clamped to MinMaxCount..MaxMaxCount; a shorter history drops its oldest samples.
    void SetMaxCount(int count);

    int Count() const { return int(fData.size()); }
    // Oldest first.
    const TControllerState &Sample(int index) const { return fData.at(index); }
    // The grids' columns: the name column plus one per sample.
    int ColumnCount() const { return Count() + 1; }
    int GroupRowCount() const { return int(fNames.Groups.size()) + 2; }
    int DetectorRowCount() const { return int(fNames.Detectors.size()) + 2; }

    // The sample shown in a grid column (column 0 is the name column), or none.
    const TControllerState *SampleAt(int column) const;
    // State byte of one group / detector in a column, or none when the column holds no
    // sample or the sample's array is too short.
    std::optional<quint8> GroupAt(int column, int group) const;
    std::optional<quint8> DetectorAt(int column, int detector) const;
    std::optional<quint8> PeriodAt(int column, int group) const;

    // A button released over the grids at this column (already corrected to the nearest
    // boundary by the caller).
    void SetMarker(TMarkerButton button, int column);
    std::optional<int> StartMarker() const { return fStartMarker; }
    std::optional<int> EndMarker() const { return fEndMarker; }

    // The status bar's panels, as last updated.
    const QStringList &StatusTexts() const { return fStatus; }
    QString StatusText(TStatusPanel panel) const { return fStatus.at(panel); }

private:
    void UpdateStatus();
    void UpdateMarkerTexts();
    std::optional<qint32> TBAt(std::optional<int> column) const;

    TNamesInfo fNames;
    bool fReady = false;
    bool fPaused = false;
    int fMaxCount = DefaultMaxCount;
    QList<TControllerState> fData;
    std::optional<int> fStartMarker;
    std::optional<int> fEndMarker;
    QStringList fStatus;
};
