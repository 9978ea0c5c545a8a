#include "editing/programs/ProgramListData.h"

#include "generation/Precompiler.h"
#include "model/AnsiText.h"
#include "model/Error.h"
#include "model/Names.h"
#include "model/ScheduleTime.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

namespace {

// Detectors' failure reactions: 0..2 are fixed, from 3 on they name the programs that are not
// the entry program, in list order.
constexpr int FirstFaultProgram = 3;
constexpr quint8 FaultHoldAndLog = 1; // "wzb"

const QString TooManyPrograms = QStringLiteral("Maksymalna ilość programów to %1");
const QString TooManyScheduleRows = QStringLiteral("Maksymalna ilość wpisów w harmonogramie to %1");

bool IsUsableName(const QString &name)
{
    return CzyNazwa(name) && !IsReservedObjectName(TNameCategory::Program, name);
}

} // namespace

void TProgramListData::Load()
{
    fPrograms.clear();
    fDetectors = qMin<int>(rc.IloscDet, MaxDet);
    const int failIdx = rc.NumerProgAw;
    const int sotuIdx = rc.NumerProgSOTU;
    for (int p = 0; p < Programy.Ilosc(); ++p) {
        TProgramListRow row;
        row.Program = Programy.Ptr(p);
        row.Nazwa = AnsiToText(row.Program->Nazwa);
        row.Numer = row.Program->Numer;
        row.Cykl = row.Program->Cykl;
        row.Offset = row.Program->Offset;
        row.Koordynacja = row.Program->Koordynacja;
        row.Fail = p == failIdx;
        row.SOTU = p == sotuIdx;
        row.Times = LoadTimes(p);
        fPrograms.push_back(std::move(row));
    }

    fSchedules.clear();
    const int rows = qMin<int>(rc.IloscTerminow, MaxTerminow);
    for (int r = 1; r <= rows; ++r) {
        TScheduleViewModel row;
        for (int d = 0; d < MaxDni; ++d)
            row.fItems[size_t(d)] = {Terminy[d + 1][r].czas, Terminy[d + 1][r].progr};
        fSchedules.push_back(row);
    }
    Function = AnsiToText(FSetProgram);
    LoadFaultTargets();
}

std::vector<TRekCzasowDetektorow> TProgramListData::LoadTimes(int position) const
{
    std::vector<TRekCzasowDetektorow> times(static_cast<size_t>(fDetectors));
    // Only the first programs have times in the table; the others start without any.
    if (position < MaxProgCzasow && position < rc.IloscProg) {
        for (int d = 1; d <= fDetectors; ++d)
            times[size_t(d - 1)] = DetektoryCzasy[position + 1][d];
    }
    return times;
}

void TProgramListData::LoadFaultTargets()
{
    fFaultTargets.clear();
    std::vector<const TProgram *> listed;
    for (const TProgramListRow &row : fPrograms) {
        if (!IsWE(row.Program.get()))
            listed.push_back(row.Program.get());
    }
    for (int d = 1; d <= fDetectors; ++d) {
        const int k = Detektory[d].Awaria - FirstFaultProgram;
        if (k >= 0 && k < int(listed.size()))
            fFaultTargets.push_back({d, listed[size_t(k)]});
    }
}

QString TProgramListData::Label(int p)
{
    return QStringLiteral("PR%1").arg(p);
}

QStringList TProgramListData::AvailablePrograms() const
{
    QStringList labels;
    for (int p = 0; p < ProgramCount(); ++p)
        labels << Label(p);
    return labels;
}

QString TProgramListData::TypeText(int p) const
{
    return AnsiToText(Row(p).Program->Typ);
}

bool TProgramListData::IsZMRow(int p) const
{
    return IsZM(Row(p).Program.get());
}

bool TProgramListData::IsWERow(int p) const
{
    return IsWE(Row(p).Program.get());
}

int TProgramListData::FailProgramIdx() const
{
    for (int p = 0; p < ProgramCount(); ++p) {
        if (fPrograms[size_t(p)].Fail)
            return p + 1;
    }
    return 0;
}

int TProgramListData::SOTUProgramIdx() const
{
    for (int p = 0; p < ProgramCount(); ++p) {
        if (fPrograms[size_t(p)].SOTU)
            return p + 1;
    }
    return 0;
}

bool TProgramListData::SetFail(int p)
{
    if (p < 0 || p >= ProgramCount() || !CanMarkFail(p) || Row(p).Fail)
        return false;
    for (TProgramListRow &row : fPrograms)
        row.Fail = false;
    Row(p).Fail = true;
    return true;
}

bool TProgramListData::SetSOTU(int p)
{
    if (p < 0 || p >= ProgramCount() || !CanMarkSOTU(p) || Row(p).SOTU)
        return false;
    for (TProgramListRow &row : fPrograms)
        row.SOTU = false;
    Row(p).SOTU = true;
    return true;
}

bool TProgramListData::IsNameFree(const QString &name, int except) const
{
    for (int p = 0; p < ProgramCount(); ++p) {
        if (p != except && fPrograms[size_t(p)].Nazwa.compare(name, Qt::CaseInsensitive) == 0)
            return false;
    }
    return !SzukajNazwy(bezPR, name);
}

QString TProgramListData::NewProgramName() const
{
    QString base = QStringLiteral("Pr");
    qint64 number = 1;
    if (!fPrograms.empty()) {
        const QString last = fPrograms.back().Nazwa;
        static const QRegularExpression form(QStringLiteral("(.*[^0-9])([0-9]{0,10})"));
        const QRegularExpressionMatch m = form.match(last);
        if (m.hasMatch() && !m.captured(2).isEmpty()) {
            base = m.captured(1);
            number = m.captured(2).toLongLong() + 1;
        } else {
            base = last;
        }
        // A base that no number turns into an identifier (empty, a digit first, a space).
        if (!IsUsableName(base + QLatin1Char('1')))
            base = QStringLiteral("Pr"), number = 1;
    }
    for (;; ++number) {
        const QString name = base + QString::number(number);
        if (IsUsableName(name) && IsNameFree(name))
            return name;
    }
}

QString TProgramListData::CloneName(int p) const
{
    const QString first = QStringLiteral("Kopia_") + Row(p).Nazwa;
    QString name = first;
    for (int n = 2; !IsNameFree(name); ++n)
        name = first + QStringLiteral("_%1").arg(n);
    return name;
}

QString TProgramListData::NameError(int p, const QString &name) const
{
    if (!IsUsableName(name))
        return QStringLiteral("Podana nazwa jest niepoprawna.");
    if (!IsNameFree(name, p))
        return QStringLiteral("Wpisana nazwa już istnieje (%1).").arg(name);
    return QString();
}

void TProgramListData::Append(TProgramListRow row)
{
    if (ProgramCount() >= MaxPrograms)
        throw TError(TooManyPrograms.arg(MaxPrograms));
    fPrograms.push_back(std::move(row));
}

void TProgramListData::AddProgram(int type)
{
    TProgramListRow row;
    switch (type) {
    case 0:
        row.Program = std::make_shared<TProgramGrupowy>();
        break;
    case 1:
        row.Program = std::make_shared<TProgramFazowoGrupowy>();
        break;
    case 2:
        row.Program = std::make_shared<TProgramTrends>();
        break;
    default:
        throw TError(QStringLiteral("Nieprawidłowy typ programu"));
    }
    if (ProgramCount() >= MaxPrograms)
        throw TError(TooManyPrograms.arg(MaxPrograms));
    row.Nazwa = NewProgramName();
    row.Numer = row.Program->Numer;
    row.Cykl = row.Program->Cykl;
    row.Offset = row.Program->Offset;
    row.Koordynacja = row.Program->Koordynacja;
    row.Times.resize(size_t(fDetectors));
    Append(std::move(row));
}

void TProgramListData::CloneProgram(int p)
{
    if (p < 0 || p >= ProgramCount() || !CanClone(p))
        throw TError(QStringLiteral("Tego programu nie można sklonować."));
    const TProgramListRow &source = Row(p);
    TProgramListRow row = source;
    row.Program = std::shared_ptr<TProgram>(source.Program->Clone());
    row.Nazwa = CloneName(p);
    row.Fail = false;
    row.SOTU = false;
    Append(std::move(row));
}

QList<int> TProgramListData::ScheduleRowsUsing(int p) const
{
    QList<int> rows;
    for (int r = 0; r < ScheduleRowCount(); ++r) {
        const auto &items = fSchedules[size_t(r)].fItems;
        if (std::any_of(items.begin(), items.end(),
                        [p](const TScheduleItemViewModel &i) { return i.fProg == p; }))
            rows << r;
    }
    return rows;
}

void TProgramListData::ResetFirstRowTimes()
{
    if (!fSchedules.empty()) {
        for (TScheduleItemViewModel &item : fSchedules.front().fItems)
            item.fTime = 0;
    }
}

bool TProgramListData::RemoveProgram(int p)
{
    if (p < 0 || p >= ProgramCount() || !CanRemove(p))
        return false;
    const QList<int> used = ScheduleRowsUsing(p);
    if (!used.isEmpty()) {
        if (used.size() >= ScheduleRowCount()) {
            // Every row uses it: the first stays, running PR0 where it ran the program.
            fSchedules.resize(1);
            for (TScheduleItemViewModel &item : fSchedules.front().fItems) {
                if (item.fProg == p)
                    item.fProg = 0;
            }
        } else {
            for (auto r = used.crbegin(); r != used.crend(); ++r)
                fSchedules.erase(fSchedules.begin() + *r);
            // Another row became the first one: its day starts at midnight.
            if (used.first() == 0)
                ResetFirstRowTimes();
        }
    }
    fPrograms.erase(fPrograms.begin() + p);
    for (TScheduleViewModel &row : fSchedules) {
        for (TScheduleItemViewModel &item : row.fItems) {
            if (item.fProg > p)
                --item.fProg;
        }
    }
    return true;
}

bool TProgramListData::MoveProgram(int from, int to)
{
    const int n = ProgramCount();
    if (from <= 0 || from >= n || to <= 0 || to >= n || from == to)
        return false;
    TProgramListRow row = std::move(fPrograms[size_t(from)]);
    fPrograms.erase(fPrograms.begin() + from);
    fPrograms.insert(fPrograms.begin() + to, std::move(row));
    return true;
}

void TProgramListData::AddScheduleRow()
{
    if (ScheduleRowCount() >= MaxScheduleRows)
        throw TError(TooManyScheduleRows.arg(MaxScheduleRows));
    fSchedules.push_back(TScheduleViewModel{});
}

bool TProgramListData::RemoveScheduleRow(int r)
{
    if (ScheduleRowCount() < 2 || r < 0 || r >= ScheduleRowCount())
        return false;
    fSchedules.erase(fSchedules.begin() + r);
    if (r == 0)
        ResetFirstRowTimes();
    return true;
}

bool TProgramListData::SetScheduleProgram(int r, int day, int program)
{
    if (r < 0 || r >= ScheduleRowCount() || day < 0 || day >= MaxDni || program < 0)
        return false;
    fSchedules[size_t(r)].fItems[size_t(day)].fProg = program;
    if (r == ScheduleRowCount() - 1)
        fSchedules.front().fItems[size_t((day + 1) % MaxDni)].fProg = program;
    return true;
}

bool TProgramListData::SetScheduleTime(int r, int day, double time)
{
    if (!IsTimeEditable(r) || r >= ScheduleRowCount() || day < 0 || day >= MaxDni)
        return false;
    fSchedules[size_t(r)].fItems[size_t(day)].fTime = time;
    return true;
}

bool TProgramListData::CopyDay(int from, int to)
{
    if (from < 0 || from >= MaxDni || to < 0 || to >= MaxDni || from == to)
        return false;
    for (TScheduleViewModel &row : fSchedules)
        row.fItems[size_t(to)] = row.fItems[size_t(from)];
    return true;
}

std::optional<double> TProgramListData::ParseTime(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{1,2}):(\\d{2})\\s*$"));
    const QRegularExpressionMatch m = form.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    const int hour = m.captured(1).toInt();
    const int minute = m.captured(2).toInt();
    if (hour > 23 || minute > 59)
        return std::nullopt;
    return (hour * 60 + minute) / 1440.0;
}

QString TProgramListData::TimeText(double time)
{
    return ScheduleTimeText(time);
}

QStringList TProgramListData::Validate() const
{
    QStringList errors;
    auto minutes = [](double time) {
        const TScheduleTime t = DecodeScheduleTime(time);
        return t.Hour * 60 + t.Minute;
    };
    for (int r = 1; r < ScheduleRowCount(); ++r) {
        for (int d = 0; d < MaxDni; ++d) {
            if (minutes(fSchedules[size_t(r)].fItems[size_t(d)].fTime) <
                minutes(fSchedules[size_t(r - 1)].fItems[size_t(d)].fTime))
                errors << QStringLiteral("Niechronologiczne ułożenie zmian programu (dzień: %1)")
                              .arg(d + 1);
        }
    }
    for (int r = 0; r < ScheduleRowCount(); ++r) {
        for (int d = 0; d < MaxDni; ++d) {
            const int program = fSchedules[size_t(r)].fItems[size_t(d)].fProg;
            if (program < 0 || program >= ProgramCount())
                errors << QStringLiteral("Harmonogram (dzień: %1, wiersz: %2) wskazuje "
                                         "nieistniejący program %3")
                              .arg(d + 1)
                              .arg(r + 1)
                              .arg(Label(program));
        }
    }
    if (ProgramCount() > MaxPrograms)
        errors << TooManyPrograms.arg(MaxPrograms);
    if (ScheduleRowCount() > MaxScheduleRows)
        errors << TooManyScheduleRows.arg(MaxScheduleRows);
    for (int p = 0; p < ProgramCount(); ++p) {
        // A nameless program (a TRENDS program's default) gets no C name at all; the cell
        // never lets a name become empty, so such a name is what the file held.
        if (Row(p).Nazwa.isEmpty())
            continue;
        const QString error = NameError(p, Row(p).Nazwa);
        if (!error.isEmpty())
            errors << QStringLiteral("%1 \"%2\": %3").arg(Label(p), Row(p).Nazwa, error);
    }
    return errors;
}

void TProgramListData::Store()
{
    const QStringList errors = Validate();
    if (!errors.isEmpty())
        throw TError(QStringLiteral("Nie można zapisać zmian z powodu następujących błędów:\n") +
                     errors.join(QLatin1Char('\n')));

    const int n = ProgramCount();
    rc.IloscProg = quint8(n);
    rc.NumerProgAw = quint8(FailProgramIdx() - 1);
    rc.NumerProgSOTU = quint8(SOTUProgramIdx() - 1);

    // New failure reactions first, while the old list still says what they named.
    std::vector<const TProgram *> listed;
    for (const TProgramListRow &row : fPrograms) {
        if (!IsWE(row.Program.get()))
            listed.push_back(row.Program.get());
    }
    for (const TFaultTarget &target : fFaultTargets) {
        const auto at = std::find(listed.begin(), listed.end(), target.Program);
        Detektory[target.Detector].Awaria =
            at == listed.end() ? FaultHoldAndLog
                               : quint8(FirstFaultProgram + int(at - listed.begin()));
    }

    Programy.Clear();
    for (int p = 0; p < n; ++p) {
        const TProgramListRow &row = fPrograms[size_t(p)];
        TProgram &program = *row.Program;
        program.Nazwa = TextToAnsi(row.Nazwa);
        program.Numer = row.Numer;
        program.Cykl = row.Cykl;
        program.Offset = row.Offset;
        program.Koordynacja = row.Koordynacja;
        Programy.Add(row.Program);
        if (IsWE(&program))
            rc.NrPWE = quint8(p);
    }
    // Positions past the list are cleared, so a program added later starts without times.
    for (int p = 0; p < MaxProgCzasow; ++p) {
        for (int d = 1; d <= fDetectors; ++d)
            DetektoryCzasy[p + 1][d] =
                p < n ? fPrograms[size_t(p)].Times[size_t(d - 1)] : TRekCzasowDetektorow{};
    }

    rc.IloscTerminow = quint8(ScheduleRowCount());
    for (int r = 0; r < ScheduleRowCount(); ++r) {
        for (int d = 0; d < MaxDni; ++d) {
            const TScheduleItemViewModel &item = fSchedules[size_t(r)].fItems[size_t(d)];
            Terminy[d + 1][r + 1] = {item.fTime, quint8(item.fProg)};
        }
    }
    FSetProgram = TextToAnsi(Function);
    SetZmiana(true);
    LoadFaultTargets();
}
