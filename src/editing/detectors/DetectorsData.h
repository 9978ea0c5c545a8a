// The working copy behind the detectors window: own detectors with their times in every program,
// foreign detectors, queue and statistics channels, vehicle categories and reporting points.
// The window edits only this copy; Store checks all of it first and then writes the tables and
// the project's lists together, or nothing.
#pragma once

#include "model/Tables.h"

#include <QList>
#include <QLocale>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class TProject;

// Cell texts of the detector grids. Times are kept in tenths of a second in one byte, so a time
// cell takes 0..25.5 s; the text is rounded on its decimal digits (half to the even neighbour),
// never through a binary fraction, so "0,35" gives 4 and "0,25" gives 2.
namespace DetectorCells {
// Tenths of a second for a time text; an empty text is 0. Either decimal separator is taken.
std::optional<quint8> ParseTime(const QString &text, const QLocale &locale = QLocale());
// "2,5" for 25 in a Polish locale; empty for 0, which the grid shows as an empty cell.
QString TimeText(quint8 tenths, const QLocale &locale = QLocale());
// A whole number 0..maximum; an empty text is 0; a fraction or sign is refused.
std::optional<int> ParseWhole(const QString &text, int maximum = 254);
} // namespace DetectorCells

// One own-detector row. A row can be moved to another slot: it carries its name, attributes and
// the times of every program; the physical fields (Adr, Nr, Modul, Kanal) stay with the slot.
struct TDetectorRow
{
    TDetektor Detector;
    std::array<TRekCzasowDetektorow, MaxProgCzasow> Times{};
    int Origin = 0; // the slot the row was loaded from: channels refer to detectors by it
};

struct TForeignDetectorRow
{
    int Controller = -1; // 0-based position in Sterowniki, -1 when none is chosen
    QString Number;      // the detector's number in that controller, as typed
    QString Name;
};

// Channel rows refer to own detectors by their row's Origin, so a detector renamed or moved in
// the same window stays the channel's detector.
struct TQueueRow
{
    QString Name;
    QList<int> In;
    QList<int> Out;
};

struct TStatisticsRow
{
    QString Name;
    int First = 0; // Origin, 0 when none
    int Second = 0;
    QString Distance; // centimetres
};

struct TCategoryRow
{
    QString Name;
    QString Threshold; // centimetres
};

struct TReportingPointRow
{
    QString Number;
    QString Name;
    QString Description;
};

class TDetectorsData
{
public:
    static constexpr int TimeColumns = 15; // O, P, N of five periods

    // Copies the tables and the project's lists; every list of rows gets one blank row at the
    // end, as the grids show it.
    void Load(const TProject &project);

    // Own detectors, in grid order (row r is stored into slot r + 1).
    int RowCount() const { return int(fRows.size()); }
    TDetectorRow &Row(int r) { return fRows[size_t(r)]; }
    const TDetectorRow &Row(int r) const { return fRows[size_t(r)]; }
    void MoveRow(int from, int to);
    // "%2d.%d [%2d] " of the slot the row r lands in.
    QString PositionText(int r) const;
    static quint8 &Time(TRekCzasowDetektorow &times, int column); // column 0..14
    static quint8 Time(const TRekCzasowDetektorow &times, int column);

    // Programs with detector times, in list order.
    int ProgramCount() const { return int(fPrograms.size()); }
    QString ProgramCaption(int k) const; // "[P%d] %s"
    QString ProgramName(int k) const;
    bool ProgramHidesTimes(int k) const;   // flashing yellow has no detector times to edit
    static const QStringList &TypeNames(); // "", "PP", "DI", "DP", "BL"
    const QStringList &FaultNames() const { return fFaultNames; }

    // Foreign detectors; an empty list is the disabled grid.
    QList<TForeignDetectorRow> Foreign;
    QStringList ControllerNames;
    QStringList ControllerDescriptions;
    bool AddForeign(); // false, adding nothing, when the table is full
    void RemoveForeign(int row);

    // Frames' rows.
    QList<TQueueRow> Queues;
    QList<TStatisticsRow> Statistics;
    QList<TCategoryRow> Categories;
    QList<TReportingPointRow> Points;

    // Name of the detector a channel refers to, empty when the origin names none.
    QString DetectorName(int origin) const;
    // Origin of the first own detector with exactly this name, 0 when none.
    int OriginOfName(const QString &name) const;
    QString DetectorNames(const QList<int> &origins) const; // joined with ","
    // Named own detectors, in grid order; statistics loops only offer DI, DP and BL.
    QList<int> NamedDetectors(bool loopsOnly) const;

    // Every error of a frame, in row order.
    QStringList QueueErrors() const;
    QStringList StatisticsErrors() const;
    QStringList PointsErrors() const;
    // The text of the close dialog, empty when no frame has an error.
    QString FramesErrorText() const;
    // The first error of the own and foreign detectors, empty when there is none.
    QString DetectorsError() const;

    // Checks everything, then writes the tables and lists. Throws TError with the frames' close
    // text or the first detector error, changing nothing. Marks the project changed and returns
    // true only when something differs from what was stored.
    bool Store(TProject &project) const;

private:
    QString OwnNameError(int r) const;
    QString ForeignNameError(int row) const;
    bool NameUsedElsewhere(const QString &name) const;
    int RowOfOrigin(int origin) const;
    int ModuleOf(int origin) const;

    std::vector<TDetectorRow> fRows;
    std::vector<TDetektor> fSlots; // physical fields per slot
    QList<quint8> fModuleTypes;    // type id of each module of the project, by position
    struct TProgramInfo
    {
        QString Name;
        bool HidesTimes = false;
    };
    std::vector<TProgramInfo> fPrograms;
    QStringList fFaultNames;
};
