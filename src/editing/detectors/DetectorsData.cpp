/*
 * Holds the detectors window's working copy and the checks and conversions around it. Load copies
 * the global detector, time, controller and foreign-detector tables and the project's channel
 * lists into rows. MoveRow reorders only those rows, while the physical slot fields stay put. The
 * grids edit the rows through the cell parsers. Store runs every frame and detector check, builds
 * the new table contents, compares them with what is stored, and writes only when something
 * differs.
 */
#include "editing/detectors/DetectorsData.h"

#include "model/AnsiText.h"
#include "model/Error.h"
#include "model/Names.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/ReservedNames.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstring>

namespace {

// Upper bound for a reporting point number; ParseWhole refuses a larger text.
constexpr int MaxReportingPoint = 16777215;
// Largest category threshold accepted by the checks; Store also gives it to the last category.
constexpr int MaxThreshold = 2550;

QString ExistsMessage(const QString &name)
{
    return QStringLiteral("Nazwa: \"%1\" już istnieje").arg(name);
}

QString InvalidNameMessage(const QString &name)
{
    return QStringLiteral("Nazwa zmiennej \"%1\" nie jest poprawna\r\nNazwa musi zaczynać się od "
                          "litery i zawierać następujące znaki: [A..Z a..z 0..9 _ ]")
        .arg(name);
}

// A valid identifier must pass CzyNazwa and must not be a reserved name.
bool IsIdentifier(const QString &name)
{
    return CzyNazwa(name) && !IsReservedName(name);
}

QString MissingDetectorMessage(const QString &channel, int origin)
{
    return QStringLiteral("Kanał \"%1\": detektor nr %2 nie istnieje lub nie ma nazwy")
        .arg(channel)
        .arg(origin);
}

bool SameDetector(const TDetektor &a, const TDetektor &b)
{
    // Compares field by field, including the physical fields, so that Store sees a moved row as a
    // change.
    return a.Adr == b.Adr && a.Nr == b.Nr && a.Modul == b.Modul && a.Kanal == b.Kanal &&
           a.Nazwa == b.Nazwa && a.Typ == b.Typ && a.Liczy == b.Liczy && a.Negacja == b.Negacja &&
           a.Awaria == b.Awaria && a.Lampka == b.Lampka && a.NrExt == b.NrExt &&
           a.Length == b.Length;
}

bool SameTimes(const TRekCzasowDetektorow &a, const TRekCzasowDetektorow &b)
{
    // The byte comparison below assumes the 15 one-byte time fields fill the struct with no
    // padding; the build fails if that size changes.
    static_assert(sizeof(TRekCzasowDetektorow) == 15);
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool SameForeign(const TRDetObcych &a, const TRDetObcych &b)
{
    return a.sterownik == b.sterownik && a.Detektor == b.Detektor && a.Nazwa == b.Nazwa;
}

} // namespace

namespace DetectorCells {

std::optional<quint8> ParseTime(const QString &text, const QLocale &locale)
{
    // An empty or blank cell means 0, which TimeText shows as an empty cell again.
    QString t = text.trimmed();
    if (t.isEmpty())
        return quint8(0);
    // Both separators are read: a time has no thousands to group, and a user of a Polish
    // system still types "1.5" now and then.
    t.replace(locale.decimalPoint(), QStringLiteral("."));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // Accepts digits with at most one '.', and either side may be empty, so ".5" gives 5 and "5."
    // gives 50; a sign, a letter or a second separator fails the match.
    static const QRegularExpression form(QStringLiteral("^(\\d*)(?:\\.(\\d*))?$"));
    const QRegularExpressionMatch m = form.match(t);
    if (!m.hasMatch())
        return std::nullopt;
    QString whole = m.captured(1);
    const QString fraction = m.captured(2);
    if (whole.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    // Leading zeros are stripped so that "007" counts as one digit and gives 70, and the length
    // check below only counts significant digits.
    while (whole.size() > 1 && whole.startsWith(QLatin1Char('0')))
        whole.remove(0, 1);
    // More than three whole digits cannot fit 25.5 s, and refusing them here keeps toInt from
    // overflowing.
    if (whole.size() > 3)
        return std::nullopt;
    // The first fractional digit is taken exactly; later digits only decide the rounding.
    int tenths = whole.toInt() * 10 + (fraction.isEmpty() ? 0 : fraction[0].digitValue());
    const QString rest = fraction.mid(1);
    if (!rest.isEmpty()) {
        const int first = rest[0].digitValue();
        const bool moreAfterFirst =
            rest.mid(1).contains(QRegularExpression(QStringLiteral("[1-9]")));
        // Rounds half to even on the digits themselves. For "25.55", tenths is 250 + 5 = 255, the
        // rest is "5" and 255 is odd, so it becomes 256 and is refused by the range check below.
        if (first > 5 || (first == 5 && moreAfterFirst) || (first == 5 && tenths % 2 == 1))
            ++tenths;
    }
    if (tenths > 255)
        return std::nullopt;
    return quint8(tenths);
}

QString TimeText(quint8 tenths, const QLocale &locale)
{
    if (tenths == 0)
        return QString();
    // Leaves out a trailing ",0", so 30 shows as "3" and 25 shows as "2,5".
    QString text = QString::number(tenths / 10);
    if (tenths % 10)
        text += locale.decimalPoint() + QString::number(tenths % 10);
    return text;
}

std::optional<int> ParseWhole(const QString &text, int maximum)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return 0;
    // Only plain digits are accepted, so "-1", "+3", "1.0" and "1 000" all return nullopt.
    static const QRegularExpression digits(QStringLiteral("^\\d+$"));
    if (!digits.match(t).hasMatch())
        return std::nullopt;
    while (t.size() > 1 && t.startsWith(QLatin1Char('0')))
        t.remove(0, 1);
    // Nine significant digits keep toInt inside int, because 999999999 < 2^31, before the maximum
    // is compared.
    if (t.size() > 9)
        return std::nullopt;
    const int value = t.toInt();
    if (value > maximum)
        return std::nullopt;
    return value;
}

} // namespace DetectorCells

using DetectorCells::ParseWhole;

void TDetectorsData::Load(const TProject &project)
{
    fRows.clear();
    fSlots.clear();
    // The detector and time tables are indexed from 1, so grid row i - 1 holds slot i; Origin
    // records i so that channels keep pointing at the same detector after a move.
    const int count = qMin<int>(rc.IloscDet, MaxDet);
    for (int i = 1; i <= count; ++i) {
        TDetectorRow row;
        row.Detector = Detektory[i];
        for (int p = 0; p < MaxProgCzasow; ++p)
            row.Times[size_t(p)] = DetektoryCzasy[p + 1][i];
        row.Origin = i;
        fRows.push_back(row);
        // fSlots keeps the loaded physical fields per slot and never moves, while fRows can be
        // reordered.
        fSlots.push_back(Detektory[i]);
    }

    fModuleTypes.clear();
    for (const TModule &m : project.Modules())
        fModuleTypes.append(m.Description.Id);

    fPrograms.clear();
    // Index 0 is the empty choice, then the two fixed entries, then one entry for each program
    // that is not IsWE, labelled with its position in Programy.
    fFaultNames = {QString(), QStringLiteral("wzb"), QStringLiteral("nwzb")};
    for (int i = 0; i < Programy.Ilosc(); ++i) {
        const TProgram *program = Programy.GetProg(i);
        if (!IsWE(program))
            fFaultNames << QStringLiteral("Pr%1-%2").arg(i).arg(AnsiToText(program->Nazwa));
    }
    // Only the first programs that have a time table are listed, bounded by rc.IloscProg, the
    // program list and MaxProgCzasow.
    const int programs = qMin(qMin<int>(rc.IloscProg, Programy.Ilosc()), MaxProgCzasow);
    for (int i = 0; i < programs; ++i) {
        const TProgram *program = Programy.GetProg(i);
        fPrograms.push_back({AnsiToText(program->Nazwa), IsZM(program)});
    }

    ControllerNames.clear();
    ControllerDescriptions.clear();
    // Sterowniki is indexed from 1, while ControllerNames is 0-based;
    // TForeignDetectorRow::Controller indexes this list.
    for (int i = 1; i <= qMin<int>(rc.IloscSter, MaxSter); ++i) {
        ControllerNames << AnsiToText(Sterowniki[i].Nazwa);
        ControllerDescriptions << AnsiToText(Sterowniki[i].Opis);
    }
    Foreign.clear();
    for (int i = 1; i <= qMin<int>(rc.IloscDetObcych, MaxDetObcych); ++i) {
        const TRDetObcych &d = DetObce[i];
        Foreign.append({d.sterownik, QString::number(d.Detektor), AnsiToText(d.Nazwa)});
    }

    Queues.clear();
    for (const TQueueChannel &c : project.QueueChannels())
        Queues.append({c.Name, c.InDetectors, c.OutDetectors});
    // Every channel list ends with one blank row for the grid; the checks and Store skip blank
    // rows, so it is never stored.
    Queues.append(TQueueRow{});
    Statistics.clear();
    for (const TStatisticsChannel &c : project.StatisticsChannels())
        Statistics.append({c.Name, c.FirstLoopIdx, c.SecondLoopIdx, QString::number(c.Distance)});
    Statistics.append(TStatisticsRow{});
    Categories.clear();
    for (const TStatisticThreshold &t : project.StatisticsThresholds())
        Categories.append({t.Name, QString::number(t.Threshold)});
    Categories.append(TCategoryRow{});
    Points.clear();
    for (const TReportingPoint &p : project.ReportingPoints())
        Points.append({QString::number(p.Number), p.Name, p.Description});
    Points.append(TReportingPointRow{});
}

void TDetectorsData::MoveRow(int from, int to)
{
    const int n = RowCount();
    // Out-of-range indices and a move onto itself do nothing.
    if (from < 0 || from >= n || to < 0 || to >= n || from == to)
        return;
    const auto first = fRows.begin();
    // Moves one row and shifts the rows between. With A,B,C,D: from 1 to 3 gives A,C,D,B, and from
    // 3 to 1 gives A,D,B,C. Only fRows rotate, so slot r keeps its physical fields.
    if (from < to)
        std::rotate(first + from, first + from + 1, first + to + 1);
    else
        std::rotate(first + to, first + from, first + from + 1);
}

QString TDetectorsData::PositionText(int r) const
{
    const TDetektor &slot = fSlots[size_t(r)];
    // A module index outside the project's module list is looked up as ModuleId_None.
    const quint8 type =
        slot.Modul < fModuleTypes.size() ? fModuleTypes[slot.Modul] : quint8(ModuleId_None);
    return QString::asprintf("%2d.%d [%2d] ", slot.Adr, DetectorTerminal(type, slot.Kanal),
                             slot.Nr);
}

quint8 &TDetectorsData::Time(TRekCzasowDetektorow &t, int column)
{
    // The pointer array maps column k to field k in grid order, O, P, N for each of the five
    // periods.
    quint8 *const fields[TimeColumns] = {&t.TO1, &t.TP1, &t.TN1, &t.TO2, &t.TP2,
                                         &t.TN2, &t.TO3, &t.TP3, &t.TN3, &t.TO4,
                                         &t.TP4, &t.TN4, &t.TO5, &t.TP5, &t.TN5};
    if (column < 0 || column >= TimeColumns)
        throw TError(QStringLiteral("Kolumna czasu %1 poza zakresem").arg(column));
    return *fields[column];
}

quint8 TDetectorsData::Time(const TRekCzasowDetektorow &times, int column)
{
    // Casting away const only reuses the lookup; the value is returned by copy, so nothing is
    // written.
    return Time(const_cast<TRekCzasowDetektorow &>(times), column);
}

QString TDetectorsData::ProgramCaption(int k) const
{
    return QStringLiteral("[P%1] %2").arg(k).arg(fPrograms[size_t(k)].Name);
}

QString TDetectorsData::ProgramName(int k) const
{
    return fPrograms[size_t(k)].Name;
}

bool TDetectorsData::ProgramHidesTimes(int k) const
{
    return fPrograms[size_t(k)].HidesTimes;
}

const QStringList &TDetectorsData::TypeNames()
{
    static const QStringList names = {QString(), QStringLiteral("PP"), QStringLiteral("DI"),
                                      QStringLiteral("DP"), QStringLiteral("BL")};
    return names;
}

bool TDetectorsData::AddForeign()
{
    // The foreign table holds at most MaxDetObcych entries, so the grid refuses to grow past it.
    if (Foreign.size() >= MaxDetObcych)
        return false;
    Foreign.append(TForeignDetectorRow{});
    return true;
}

void TDetectorsData::RemoveForeign(int row)
{
    if (row >= 0 && row < Foreign.size())
        Foreign.removeAt(row);
}

int TDetectorsData::RowOfOrigin(int origin) const
{
    // Linear search, because rows can move and Origin is the only stable key; -1 when no row came
    // from that slot.
    for (int r = 0; r < RowCount(); ++r) {
        if (fRows[size_t(r)].Origin == origin)
            return r;
    }
    return -1;
}

int TDetectorsData::ModuleOf(int origin) const
{
    const int r = RowOfOrigin(origin);
    return r < 0 ? -1 : fSlots[size_t(r)].Modul;
}

QString TDetectorsData::DetectorName(int origin) const
{
    const int r = RowOfOrigin(origin);
    // Empty both for an unknown origin and for a row whose name is empty.
    return r < 0 ? QString() : AnsiToText(fRows[size_t(r)].Detector.Nazwa);
}

int TDetectorsData::OriginOfName(const QString &name) const
{
    if (name.isEmpty())
        return 0;
    // Compares the stored ANSI bytes, so the match is exact and case-sensitive; an empty name
    // never matches an unnamed row.
    const QByteArray ansi = TextToAnsi(name);
    for (const TDetectorRow &row : fRows) {
        if (row.Detector.Nazwa == ansi)
            return row.Origin;
    }
    return 0;
}

QString TDetectorsData::DetectorNames(const QList<int> &origins) const
{
    QStringList names;
    for (int origin : origins) {
        const QString name = DetectorName(origin);
        // An origin without a name shows as "?N", so a broken reference stays visible in the cell.
        names << (name.isEmpty() ? QStringLiteral("?%1").arg(origin) : name);
    }
    return names.join(QLatin1Char(','));
}

QList<int> TDetectorsData::NamedDetectors(bool loopsOnly) const
{
    QList<int> origins;
    for (const TDetectorRow &row : fRows) {
        if (row.Detector.Nazwa.isEmpty())
            continue;
        // Types 2..4 are the TypeNames entries DI, DP and BL.
        if (loopsOnly && (row.Detector.Typ < 2 || row.Detector.Typ > 4))
            continue;
        origins << row.Origin;
    }
    return origins;
}

QStringList TDetectorsData::QueueErrors() const
{
    QStringList errors;
    for (const TQueueRow &row : Queues) {
        const QString name = row.Name.trimmed();
        // A queue row with a blank name is skipped entirely, including its detector lists; Store
        // drops such rows too.
        if (name.isEmpty())
            continue;
        if (!IsIdentifier(name))
            errors << QStringLiteral("Nazwa zmiennej \"%1\" jest nieprawidłowa").arg(name);
        if (row.In.isEmpty())
            errors << QStringLiteral("Brak pętli najazdowych");
        if (row.Out.isEmpty())
            errors << QStringLiteral("Brak pętli zjazdowych");
        // Every In and Out origin must still name an own detector; each failing origin adds its
        // own message.
        for (int origin : row.In + row.Out) {
            if (DetectorName(origin).isEmpty())
                errors << MissingDetectorMessage(name, origin);
        }
    }
    return errors;
}

QStringList TDetectorsData::StatisticsErrors() const
{
    QStringList errors;
    for (const TStatisticsRow &row : Statistics) {
        const QString name = row.Name.trimmed();
        // A statistics row with nothing filled in is ignored; any filled field makes the whole row
        // subject to every check.
        if (name.isEmpty() && row.First == 0 && row.Second == 0 && row.Distance.trimmed().isEmpty())
            continue;
        bool loopsKnown = true;
        const std::pair<int, const char *> loops[] = {{row.First, "najazdowej"},
                                                      {row.Second, "zjazdowej"}};
        for (const auto &[origin, kind] : loops) {
            if (origin == 0) {
                errors << QStringLiteral("Kanał \"%1\": nie wybrano pętli %2")
                              .arg(name, QLatin1String(kind));
                loopsKnown = false;
            } else if (DetectorName(origin).isEmpty()) {
                errors << MissingDetectorMessage(name, origin);
                loopsKnown = false;
            }
        }
        // The module comparison runs only when both loops resolved, so a missing loop does not
        // also produce a module error.
        if (loopsKnown && ModuleOf(row.First) != ModuleOf(row.Second))
            errors << QStringLiteral("Detektor \"%1\" znajduje się na innym module niż detektor "
                                     "\"%2\"")
                          .arg(DetectorName(row.First), DetectorName(row.Second));
        if (!IsIdentifier(name))
            errors << QStringLiteral("Nazwa zmiennej \"%1\" jest nieprawidłowa").arg(name);
        // An empty distance parses as 0 and is reported the same way as a zero distance.
        const std::optional<int> distance = ParseWhole(row.Distance, 999999999);
        if (!distance || *distance <= 0)
            errors << QStringLiteral("Odległość musi być większa od zera");
    }

    const int m = int(Categories.size());
    int previous = 0;
    for (int j = 0; j < m; ++j) {
        const TCategoryRow &row = Categories[j];
        const std::optional<int> parsed = ParseWhole(row.Threshold, 999999999);
        const int threshold = parsed.value_or(0);
        // A blank category resets previous, so ordering starts again after a gap in the list.
        if (row.Name.trimmed().isEmpty() && row.Threshold.trimmed().isEmpty()) {
            previous = 0;
            continue;
        }
        if (row.Name.trimmed().isEmpty())
            errors << QStringLiteral("Nazwa kategorii nie może być pusta");
        // The checks are exclusive, so one row reports at most one threshold problem. The last
        // list row is exempt from the zero and order checks, and the first only from the order
        // check. A bad value still sets previous to 0.
        if (!parsed || threshold > MaxThreshold)
            errors << QStringLiteral("Próg nie może być większy od 2550");
        else if (j != m - 1 && threshold == 0)
            errors << QStringLiteral("Próg musi być większy od zera");
        else if (j != 0 && j != m - 1 && threshold <= previous)
            errors << QStringLiteral("Próg nie może być mniejszy od poprzedniego");
        previous = threshold;
    }
    return errors;
}

QStringList TDetectorsData::PointsErrors() const
{
    QStringList errors;
    for (const TReportingPointRow &row : Points) {
        // A row without a number is skipped even when its name is filled, and Store drops it as
        // well.
        if (row.Number.trimmed().isEmpty())
            continue;
        const std::optional<int> number = ParseWhole(row.Number, MaxReportingPoint);
        if (!number)
            errors << QStringLiteral("Numer posterunku jest większy niż dopuszczalne maksimum");
        if (row.Name.trimmed().isEmpty())
            errors << QStringLiteral("Nazwa posterunku jest wymagana");
    }
    return errors;
}

QString TDetectorsData::FramesErrorText() const
{
    // The groups are listed in this order, and each group's errors keep their row order.
    const std::pair<QString, QStringList> groups[] = {
        {QStringLiteral("Statystyka"), StatisticsErrors()},
        {QStringLiteral("Kolejki"), QueueErrors()},
        {QStringLiteral("Punkty meldunkowe"), PointsErrors()},
    };
    QStringList lines;
    for (const auto &[key, errors] : groups) {
        for (const QString &error : errors)
            lines << QStringLiteral("   [%1] %2").arg(key, error);
    }
    if (lines.isEmpty())
        return QString();
    return QStringLiteral("Nie można zamknąć okna z powodu następujących błędów: \r\n") +
           lines.join(QStringLiteral("\r\n"));
}

bool TDetectorsData::NameUsedElsewhere(const QString &name) const
{
    // Own and foreign detectors are checked against this window's copies, not the tables.
    return SzukajNazwyGrupy(name) || SzukajNazwyGrupyObce(name) || SzukajNazwyProgramu(name) ||
           SzukajZmiennychGlobalnych(name) || SzukajNazwyOut24V(name) ||
           SzukajNazwyZmExport(name) || SzukajNazwyZmImport(name);
}

// An empty or blank name is allowed, and the duplicate check runs before the identifier check.
QString TDetectorsData::OwnNameError(int r) const
{
    const QString name = AnsiToText(fRows[size_t(r)].Detector.Nazwa);
    if (name.trimmed().isEmpty())
        return QString();
    const QByteArray ansi = fRows[size_t(r)].Detector.Nazwa;
    bool duplicate = NameUsedElsewhere(name);
    // Only earlier rows are compared, so the second and later holders of a name report the error
    // and the first does not. Each foreign row is checked as well.
    for (int other = 0; other < r && !duplicate; ++other)
        duplicate = fRows[size_t(other)].Detector.Nazwa == ansi;
    for (const TForeignDetectorRow &foreign : Foreign)
        duplicate = duplicate || foreign.Name == name;
    if (duplicate)
        return ExistsMessage(name);
    if (!IsIdentifier(name))
        return InvalidNameMessage(name);
    return QString();
}

QString TDetectorsData::ForeignNameError(int row) const
{
    const QString name = Foreign[row].Name;
    if (name.trimmed().isEmpty())
        return QString();
    // A foreign name also clashes with any own detector of the same name, and with earlier foreign
    // rows.
    bool duplicate = NameUsedElsewhere(name) || OriginOfName(name) != 0;
    for (int other = 0; other < row && !duplicate; ++other)
        duplicate = Foreign[other].Name == name;
    if (duplicate)
        return ExistsMessage(name);
    if (!IsIdentifier(name))
        return InvalidNameMessage(name);
    return QString();
}

QString TDetectorsData::DetectorsError() const
{
    for (int r = 0; r < RowCount(); ++r) {
        const QString error = OwnNameError(r);
        if (!error.isEmpty())
            return error;
    }
    // Only the first error is returned: own rows in grid order, then the foreign count, then each
    // foreign row's name, number and controller.
    if (Foreign.size() > MaxDetObcych)
        return QStringLiteral("Za dużo detektorów obcych: %1 (najwięcej %2)")
            .arg(Foreign.size())
            .arg(MaxDetObcych);
    for (int row = 0; row < Foreign.size(); ++row) {
        const QString error = ForeignNameError(row);
        if (!error.isEmpty())
            return error;
        const TForeignDetectorRow &foreign = Foreign[row];
        // The empty test is needed because ParseWhole reads an empty text as 0.
        if (!ParseWhole(foreign.Number, 99) || foreign.Number.trimmed().isEmpty())
            return QStringLiteral("Błędny numer detektora: \"%1\"").arg(foreign.Number);
        if (foreign.Controller < 0 || foreign.Controller > 255)
            return QStringLiteral("Nie wybrano sterownika detektora obcego \"%1\"")
                .arg(foreign.Name);
    }
    return QString();
}

bool TDetectorsData::Store(TProject &project) const
{
    const QString framesError = FramesErrorText();
    // Both checks throw before anything is built or written, so a failing Store leaves the tables
    // and the project untouched.
    if (!framesError.isEmpty())
        throw TError(framesError);
    const QString detectorsError = DetectorsError();
    if (!detectorsError.isEmpty())
        throw TError(detectorsError);

    // Everything is checked: build the new contents, then compare and write.
    std::vector<TDetektor> detectors;
    for (int r = 0; r < RowCount(); ++r) {
        // Name, attributes and times follow the row, while address, number, module and channel
        // come from the slot the row now sits in.
        TDetektor d = fRows[size_t(r)].Detector;
        const TDetektor &slot = fSlots[size_t(r)];
        d.Adr = slot.Adr;
        d.Nr = slot.Nr;
        d.Modul = slot.Modul;
        d.Kanal = slot.Kanal;
        detectors.push_back(d);
    }

    QList<TForeignDetectorRow> foreign = Foreign;
    // A row whose controller index is outside ControllerNames gets an empty name and so sorts
    // before all named controllers.
    auto controllerName = [this](const TForeignDetectorRow &row) {
        return row.Controller >= 0 && row.Controller < ControllerNames.size()
                   ? ControllerNames[row.Controller]
                   : QString();
    };
    // The stable sort groups the foreign table by controller name, and rows under the same name
    // keep their grid order.
    std::stable_sort(foreign.begin(), foreign.end(),
                     [&](const TForeignDetectorRow &a, const TForeignDetectorRow &b) {
                         return controllerName(a) < controllerName(b);
                     });
    std::vector<TRDetObcych> foreignTable;
    for (const TForeignDetectorRow &row : foreign)
        foreignTable.push_back({quint8(row.Controller),
                                quint8(ParseWhole(row.Number, 99).value_or(0)),
                                TextToAnsi(row.Name)});

    // Converts a channel's origin to the slot its row is stored into, r + 1; it gives -1 when no
    // row has that origin.
    auto slotOf = [this](int origin) {
        const int r = RowOfOrigin(origin);
        return r < 0 ? -1 : r + 1;
    };
    auto slotsOf = [&](const QList<int> &origins) {
        QList<qint32> slots;
        for (int origin : origins)
            slots << slotOf(origin);
        return slots;
    };
    QList<TQueueChannel> queues;
    for (const TQueueRow &row : Queues) {
        if (!row.Name.trimmed().isEmpty())
            queues.append({slotsOf(row.In), slotsOf(row.Out), row.Name.trimmed()});
    }
    QList<TStatisticsChannel> statistics;
    for (const TStatisticsRow &row : Statistics) {
        if (row.Name.trimmed().isEmpty() && row.First == 0 && row.Second == 0 &&
            row.Distance.trimmed().isEmpty())
            continue;
        statistics.append({row.Name.trimmed(), slotOf(row.First), slotOf(row.Second),
                           ParseWhole(row.Distance, 999999999).value_or(0)});
    }
    QList<TStatisticThreshold> thresholds;
    for (const TCategoryRow &row : Categories) {
        if (row.Name.trimmed().isEmpty() && row.Threshold.trimmed().isEmpty())
            continue;
        // Blank categories are dropped, so the thresholds are stored without gaps.
        thresholds.append({row.Name, ParseWhole(row.Threshold, MaxThreshold).value_or(0)});
    }
    // The last category takes every vehicle longer than the one before it.
    if (!thresholds.isEmpty())
        thresholds.last().Threshold = MaxThreshold;
    QList<TReportingPoint> points;
    for (const TReportingPointRow &row : Points) {
        if (!row.Number.trimmed().isEmpty())
            points.append(
                {row.Name, ParseWhole(row.Number, MaxReportingPoint).value_or(0), row.Description});
    }

    // A different count or list already decides the result; the per-slot loops below only run
    // while nothing differs yet.
    bool changed =
        int(foreignTable.size()) != rc.IloscDetObcych || queues != project.QueueChannels() ||
        statistics != project.StatisticsChannels() ||
        thresholds != project.StatisticsThresholds() || points != project.ReportingPoints();
    for (int r = 0; r < RowCount() && !changed; ++r) {
        changed = !SameDetector(detectors[size_t(r)], Detektory[r + 1]);
        for (int p = 0; p < MaxProgCzasow && !changed; ++p)
            changed = !SameTimes(fRows[size_t(r)].Times[size_t(p)], DetektoryCzasy[p + 1][r + 1]);
    }
    for (int i = 0; i < int(foreignTable.size()) && !changed; ++i)
        changed = !SameForeign(foreignTable[size_t(i)], DetObce[i + 1]);
    if (!changed)
        return false;

    // Writes every slot 1..RowCount together with its times for all programs, then the foreign
    // table, its count and the project lists.
    for (int r = 0; r < RowCount(); ++r) {
        Detektory[r + 1] = detectors[size_t(r)];
        for (int p = 0; p < MaxProgCzasow; ++p)
            DetektoryCzasy[p + 1][r + 1] = fRows[size_t(r)].Times[size_t(p)];
    }
    for (int i = 0; i < int(foreignTable.size()); ++i)
        DetObce[i + 1] = foreignTable[size_t(i)];
    rc.IloscDetObcych = quint8(foreignTable.size());
    project.QueueChannels() = queues;
    project.StatisticsChannels() = statistics;
    project.StatisticsThresholds() = thresholds;
    project.ReportingPoints() = points;
    // Flags the project as changed only on this path; an unchanged Store returns false without
    // touching the flag.
    SetZmiana(true);
    return true;
}
