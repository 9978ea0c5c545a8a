// The working copy behind the window "Programy": the program list in the window's order with
// the table's values, the failure and SOTU marks, every program's detector times, the weekly
// schedule and the schedule switching function. Programs are added, cloned, removed and moved
// here; everything that refers to a program by its position (marks, detector times, detectors'
// failure reactions) travels with its program. Store checks everything first and then writes
// the program list, rc, the schedule, the times and the function together, or nothing.
#pragma once

#include "model/Programs.h"
#include "model/Tables.h"

#include <QString>
#include <QStringList>

#include <array>
#include <memory>
#include <optional>
#include <vector>

// One weekday's entry of a schedule row: from fTime (fraction of a day) program fProg runs.
struct TScheduleItemViewModel
{
    double fTime = 0;
    qint32 fProg = 0; // 0-based position in the program list
};

// One schedule row, Monday first.
struct TScheduleViewModel
{
    std::array<TScheduleItemViewModel, MaxDni> fItems{};
};

// One program of the list with the values its table row edits; the program object itself takes
// them only when the list is stored, so "Anuluj" leaves it as it was.
struct TProgramListRow
{
    std::shared_ptr<TProgram> Program;
    QString Nazwa;
    qint32 Numer = 0;
    quint8 Cykl = 0;
    quint8 Offset = 0;
    quint8 Koordynacja = 0;
    bool Fail = false; // the failure program
    bool SOTU = false;
    std::vector<TRekCzasowDetektorow> Times; // detector times, detector d at d - 1
};

class TProgramListData
{
public:
    // The tables and the generator hold detector times for this many programs only.
    static constexpr int MaxPrograms = MaxProgCzasow;
    static constexpr int MaxScheduleRows = MaxTerminow;
    static constexpr int MaxNameLength = 10;

    // Copies Programy, rc, Terminy, DetektoryCzasy, the detectors' failure reactions and
    // FSetProgram.
    void Load();

    // --- Programs --------------------------------------------------------------------------
    int ProgramCount() const { return int(fPrograms.size()); }
    TProgramListRow &Row(int p) { return fPrograms.at(size_t(p)); }
    const TProgramListRow &Row(int p) const { return fPrograms.at(size_t(p)); }
    static QString Label(int p); // "PR" and the 0-based position
    // The labels the schedule's program cells offer, one per program in list order.
    QStringList AvailablePrograms() const;
    QString TypeText(int p) const;
    bool IsZMRow(int p) const;
    bool IsWERow(int p) const;
    bool CanClone(int p) const { return !IsZMRow(p) && !IsWERow(p); }
    bool CanRemove(int p) const { return !IsZMRow(p) && !IsWERow(p); }
    bool CanMarkFail(int p) const { return !IsWERow(p); }
    bool CanMarkSOTU(int p) const { return !IsZMRow(p) && !IsWERow(p); }

    // Row numbers (position + 1) of the marked programs, 0 for none.
    int FailProgramIdx() const;
    int SOTUProgramIdx() const;
    // Moves a mark onto the program at p; a mark is never cleared from the table.
    bool SetFail(int p);
    bool SetSOTU(int p);

    // The name of a program appended now: the last program's name with its trailing number
    // raised (or "1" appended), raised further until no program (ignoring case) and no other
    // object of the project has it; "Pr" is the base when the last name gives no identifier.
    QString NewProgramName() const;
    // "Kopia_" and the name of the program at p, with "_2", "_3", ... while that is taken.
    QString CloneName(int p) const;
    // Why the name cannot be the program at p's, empty when it can.
    QString NameError(int p, const QString &name) const;
    // True when the name is not taken by another program (ignoring case) nor another object.
    bool IsNameFree(const QString &name, int except = -1) const;

    // Appends a new program of the kind chosen in "Nowy program" (0 group, 1 phase-group,
    // 2 TRENDS). Throws TError for another kind and at the limit of programs.
    void AddProgram(int type);
    // Appends a copy of the program at p with its detector times. Throws TError at the limit
    // and for the flashing-yellow and entry programs.
    void CloneProgram(int p);
    // Schedule rows (0-based) in which a day runs the program at p, each once.
    QList<int> ScheduleRowsUsing(int p) const;
    // Removes the program at p with the schedule rows that use it (the last row left keeps its
    // place and runs PR0 on those days instead); later programs' schedule entries move down by
    // one. False, changing nothing, for the flashing-yellow and the entry program.
    bool RemoveProgram(int p);
    // Moves a program to another position; the flashing-yellow program keeps position 0. The
    // schedule keeps its indexes.
    bool MoveProgram(int from, int to);

    // --- Schedule --------------------------------------------------------------------------
    int ScheduleRowCount() const { return int(fSchedules.size()); }
    const TScheduleViewModel &Schedule(int r) const { return fSchedules.at(size_t(r)); }
    // Appends a row at 00:00 running PR0 every day. Throws TError at the limit.
    void AddScheduleRow();
    // Deletes a row when at least two exist; the new first row then starts every day at 00:00.
    bool RemoveScheduleRow(int r);
    // Day 0..6. A change in the last row also becomes the next day's first program, so that
    // the program running at midnight goes on.
    bool SetScheduleProgram(int r, int day, int program);
    // The first row's times are fixed at the start of the day.
    bool SetScheduleTime(int r, int day, double time);
    bool IsTimeEditable(int r) const { return r > 0; }
    // Copies a day's times and programs in every row onto another day.
    bool CopyDay(int from, int to);

    // "hh:mm" to a fraction of a day; nothing for anything but a valid time of day.
    static std::optional<double> ParseTime(const QString &text);
    static QString TimeText(double time);

    QString Function;

    // Every reason the list cannot be stored, in the order the user reads them.
    QStringList Validate() const;
    // Writes everything or, when Validate finds errors, throws TError with the save message and
    // writes nothing. Marks the project changed.
    void Store();

private:
    struct TFaultTarget
    {
        int Detector = 0;
        const TProgram *Program = nullptr;
    };
    void LoadFaultTargets();
    std::vector<TRekCzasowDetektorow> LoadTimes(int position) const;
    void ResetFirstRowTimes();
    void Append(TProgramListRow row);

    std::vector<TProgramListRow> fPrograms;
    std::vector<TScheduleViewModel> fSchedules;
    std::vector<TFaultTarget> fFaultTargets; // detectors whose failure reaction is a program
    int fDetectors = 0;
};
