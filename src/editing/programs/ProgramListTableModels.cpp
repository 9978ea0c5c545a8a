#include "editing/programs/ProgramListTableModels.h"

#include "model/CellRoles.h"

TProgramsTableModel::TProgramsTableModel(TProgramListData &data, QObject *parent)
    : QAbstractTableModel(parent), fData(data)
{}

void TProgramsTableModel::Reload()
{
    beginResetModel();
    endResetModel();
}

void TProgramsTableModel::RefreshAll()
{
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

const QStringList &TProgramsTableModel::CoordinationNames()
{
    static const QStringList names = {QStringLiteral("Brak"),
                                      QStringLiteral("Przez porty komunikacyjne"),
                                      QStringLiteral("DCF77 / GPS"), QStringLiteral("Przez WE 1")};
    return names;
}

QString TProgramsTableModel::Refusal(int row, int column, const QString &text) const
{
    if (column == NazwaColumn)
        return fData.NameError(row, text);
    if (column == NumerColumn) {
        bool ok = false;
        text.trimmed().toInt(&ok);
        return ok ? QString() : QStringLiteral("Nieprawidłowa wartość: liczba całkowita");
    }
    return {};
}

QStringList TProgramsTableModel::Choices(int column) const
{
    return column == KoordynacjaColumn ? CoordinationNames() : QStringList();
}

int TProgramsTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : fData.ProgramCount();
}

int TProgramsTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TProgramsTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    // The rows are numbered by the position column; their headers are only handles to drag.
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return QString();
    static const QStringList headers = {
        QStringLiteral("Nr"),          QStringLiteral("ID"),       QStringLiteral("Nazwa"),
        QStringLiteral("Typ"),         QStringLiteral("Cykl"),     QStringLiteral("Offset"),
        QStringLiteral("Koordynacja"), QStringLiteral("Awaryjny"), QStringLiteral("SOTU")};
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < ColumnCount)
        return headers[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TProgramsTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid())
        return f;
    switch (index.column()) {
    case NrColumn:
    case TypColumn:
        return f;
    case AwaryjnyColumn:
        return fData.CanMarkFail(index.row()) ? f | Qt::ItemIsUserCheckable : f;
    case SOTUColumn:
        return fData.CanMarkSOTU(index.row()) ? f | Qt::ItemIsUserCheckable : f;
    default:
        return f | Qt::ItemIsEditable;
    }
}

QVariant TProgramsTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !IsAnswered(role))
        return {};
    const int r = index.row();
    const TProgramListRow &row = fData.Row(r);
    switch (index.column()) {
    case NrColumn:
        return Shown(role, TProgramListData::Label(r));
    case NumerColumn:
        return Shown(role, row.Numer);
    case NazwaColumn:
        return Shown(role, row.Nazwa);
    case TypColumn:
        return Shown(role, fData.TypeText(r));
    case CyklColumn:
        return Shown(role, int(row.Cykl));
    case OffsetColumn:
        return Shown(role, int(row.Offset));
    case KoordynacjaColumn:
        if (role == Qt::EditRole)
            return int(row.Koordynacja);
        // A mode the list does not know is shown by its number and kept.
        return Shown(role, row.Koordynacja < CoordinationNames().size()
                               ? CoordinationNames()[row.Koordynacja]
                               : QString::number(row.Koordynacja));
    default: {
        const bool marked = index.column() == AwaryjnyColumn ? row.Fail : row.SOTU;
        if (role == Qt::CheckStateRole)
            return marked ? Qt::Checked : Qt::Unchecked;
        if (role == Qt::TextAlignmentRole)
            return int(Qt::AlignCenter);
        return {};
    }
    }
}

bool TProgramsTableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    const int r = index.row();
    TProgramListRow &row = fData.Row(r);
    bool accepted = false;
    switch (index.column()) {
    case NumerColumn: {
        bool ok = false;
        const int number = value.toString().trimmed().toInt(&ok);
        accepted = ok && row.Numer != number;
        if (accepted)
            row.Numer = number;
        break;
    }
    case NazwaColumn: {
        const QString name = value.toString();
        accepted = row.Nazwa != name && fData.NameError(r, name).isEmpty();
        if (accepted)
            row.Nazwa = name;
        break;
    }
    case CyklColumn:
    case OffsetColumn: {
        quint8 &field = index.column() == CyklColumn ? row.Cykl : row.Offset;
        const int number = value.toInt();
        accepted = number >= 0 && number <= MaxCycle && field != number;
        if (accepted)
            field = quint8(number);
        break;
    }
    case KoordynacjaColumn: {
        const int mode = value.toInt();
        accepted = mode >= 0 && mode < CoordinationNames().size() && row.Koordynacja != mode;
        if (accepted)
            row.Koordynacja = quint8(mode);
        break;
    }
    case AwaryjnyColumn:
    case SOTUColumn:
        // A mark moves to the clicked row; clicking the marked row keeps it.
        accepted = role == Qt::CheckStateRole && value.toInt() == Qt::Checked &&
                   (index.column() == AwaryjnyColumn ? fData.SetFail(r) : fData.SetSOTU(r));
        if (accepted)
            RefreshAll();
        break;
    default:
        break;
    }
    if (!accepted)
        return false;
    Q_EMIT dataChanged(this->index(r, 0), this->index(r, ColumnCount - 1));
    Q_EMIT edited();
    return true;
}

TScheduleTableModel::TScheduleTableModel(TProgramListData &data, QObject *parent)
    : QAbstractTableModel(parent), fData(data)
{}

void TScheduleTableModel::Reload()
{
    beginResetModel();
    endResetModel();
}

void TScheduleTableModel::RefreshAll()
{
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

QString TScheduleTableModel::DayName(int day)
{
    static const QStringList names = {QStringLiteral("Poniedziałek"), QStringLiteral("Wtorek"),
                                      QStringLiteral("Środa"),        QStringLiteral("Czwartek"),
                                      QStringLiteral("Piątek"),       QStringLiteral("Sobota"),
                                      QStringLiteral("Niedziela")};
    return names.value(day);
}

QString TScheduleTableModel::Refusal(int column, const QString &text)
{
    if (!IsTimeColumn(column) || TProgramListData::ParseTime(text))
        return {};
    return QStringLiteral("Nieprawidłowy czas: GG:MM, 00:00..23:59");
}

QStringList TScheduleTableModel::Choices(int column) const
{
    return IsTimeColumn(column) ? QStringList() : fData.AvailablePrograms();
}

int TScheduleTableModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : fData.ScheduleRowCount();
}

int TScheduleTableModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TScheduleTableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Vertical && role == Qt::DisplayRole)
        return QString::number(section + 1);
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < ColumnCount)
        return IsTimeColumn(section) ? QStringLiteral("GG:MM") : QStringLiteral("Program");
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TScheduleTableModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid() || (IsTimeColumn(index.column()) && !fData.IsTimeEditable(index.row())))
        return f;
    return f | Qt::ItemIsEditable;
}

QVariant TScheduleTableModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !IsAnswered(role))
        return {};
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    const TScheduleItemViewModel &item =
        fData.Schedule(index.row()).fItems[size_t(DayOf(index.column()))];
    if (IsTimeColumn(index.column()))
        return Shown(role, TProgramListData::TimeText(item.fTime));
    if (role == Qt::EditRole)
        return item.fProg;
    return Shown(role, TProgramListData::Label(item.fProg));
}

bool TScheduleTableModel::setData(const QModelIndex &index, const QVariant &value, int)
{
    if (!index.isValid())
        return false;
    const int r = index.row();
    const int day = DayOf(index.column());
    const TScheduleItemViewModel &item = fData.Schedule(r).fItems[size_t(day)];
    bool accepted = false;
    if (IsTimeColumn(index.column())) {
        const std::optional<double> time = TProgramListData::ParseTime(value.toString());
        accepted = time &&
                   TProgramListData::TimeText(item.fTime) != TProgramListData::TimeText(*time) &&
                   fData.SetScheduleTime(r, day, *time);
    } else {
        const int program = value.toInt();
        accepted = program != item.fProg && fData.SetScheduleProgram(r, day, program);
        // The last row also sets the next day's first program.
        if (accepted)
            RefreshAll();
    }
    if (!accepted)
        return false;
    Q_EMIT dataChanged(this->index(r, 0), this->index(r, ColumnCount - 1));
    Q_EMIT edited();
    return true;
}
