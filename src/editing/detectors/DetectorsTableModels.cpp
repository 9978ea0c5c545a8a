/*
 * Defines two Qt table models over TDetectorsData. The first covers the own detectors, with
 * attribute columns followed by groups of three time columns for the program chosen by SetProgram.
 * The second covers detectors of other controllers. Views read cells through data and write
 * through setData; each accepted write emits dataChanged for the whole row and then edited, while
 * a value equal to the stored one is refused so that no signal fires. Refusal gives the text check
 * for an editor and Choices the list for combo cells. Both models report at least one row even
 * when the data is empty.
 */
#include "editing/detectors/DetectorsTableModels.h"

#include "model/AnsiText.h"
#include "model/CellRoles.h"
#include "model/Names.h"

namespace {

const QColor AttributeColour(237, 247, 247);

// An empty name is accepted; otherwise CzyNazwa decides, and the message quotes the text.
QString InvalidCellName(const QString &text)
{
    return text.isEmpty() || CzyNazwa(text)
               ? QString()
               : QStringLiteral("Nazwa zmiennej \"%1\" nie jest poprawna").arg(text);
}

// Writes only a changed value and reports whether it did, which setData uses to decide whether to
// emit its signals.
template <typename T>
bool Assign(T &field, const T &value)
{
    if (field == value)
        return false;
    field = value;
    return true;
}

// This function and the two helpers below map a column to a TDetektor member; any column other
// than the one tested yields the other member, so callers pass only their two matching columns.
quint8 TDetektor::*ListedField(int column)
{
    return column == TOwnDetectorsModel::TypeColumn ? &TDetektor::Typ : &TDetektor::Awaria;
}

bool TDetektor::*CheckedField(int column)
{
    return column == TOwnDetectorsModel::CountsColumn ? &TDetektor::Liczy : &TDetektor::Negacja;
}

quint8 TDetektor::*WholeField(int column)
{
    return column == TOwnDetectorsModel::ExtColumn ? &TDetektor::NrExt : &TDetektor::Length;
}

} // namespace

TOwnDetectorsModel::TOwnDetectorsModel(TDetectorsData &data, QObject *parent)
    : QAbstractTableModel(parent), fData(data)
{}

void TOwnDetectorsModel::SetProgram(int k)
{
    // Switching program changes every time cell, so the whole table is repainted.
    fProgram = k;
    RefreshAll();
}

void TOwnDetectorsModel::RefreshAll()
{
    // rowCount is never below one, so the bottom-right index is valid even when there are no
    // detectors.
    Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, ColumnCount - 1));
}

int TOwnDetectorsModel::PeriodOf(int column)
{
    // Each period has three time columns, so column FirstTimeColumn+4 belongs to period 1.
    return (column - FirstTimeColumn) / 3;
}

QColor TOwnDetectorsModel::PeriodHeaderColour(int period)
{
    // Header and data colours swap between even and odd periods, so a period's header stands apart
    // from its cells and neighbouring periods differ.
    return period % 2 == 0 ? QColor(0, 255, 0) : QColor(128, 255, 128);
}

QColor TOwnDetectorsModel::PeriodDataColour(int period)
{
    return period % 2 == 0 ? QColor(128, 255, 128) : QColor(0, 255, 0);
}

QString TOwnDetectorsModel::Refusal(int column, const QString &text)
{
    switch (column) {
    case NameColumn:
        return InvalidCellName(text);
    case ExtColumn:
    case LengthColumn:
        return DetectorCells::ParseWhole(text)
                   ? QString()
                   : QStringLiteral("Nieprawidłowa wartość: liczba całkowita 0..254");
    default:
        // Position and the combo and check-box columns have no text check.
        if (column < FirstTimeColumn || column >= ColumnCount)
            return {};
        // Times are typed in seconds; setData stores the tenths that ParseTime returns in a
        // quint8, so the top of 25,5 s is 255.
        return DetectorCells::ParseTime(text)
                   ? QString()
                   : QStringLiteral("Nieprawidłowa wartość: czas 0..25,5 s");
    }
}

QStringList TOwnDetectorsModel::Choices(int column) const
{
    if (column == TypeColumn)
        return TDetectorsData::TypeNames();
    if (column == FaultColumn)
        return fData.FaultNames();
    return {};
}

int TOwnDetectorsModel::rowCount(const QModelIndex &parent) const
{
    // At least one row is reported so that the view always shows a row; reads and writes check
    // IsRow before touching the data.
    return parent.isValid() ? 0 : qMax(1, fData.RowCount());
}

int TOwnDetectorsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TOwnDetectorsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < ColumnCount) {
        // clang-format off
        static const QStringList attributes = {
            QStringLiteral("Poz"),    QStringLiteral("Nazwa"),  QStringLiteral("Typ"),
            QStringLiteral("Liczy"),  QStringLiteral("Neg."),   QStringLiteral("Awaria"),
            QStringLiteral("Nr ext"), QStringLiteral("Dług. [dm]")};
        // clang-format on
        static const QStringList kinds = {QStringLiteral("O"), QStringLiteral("P"),
                                          QStringLiteral("N")};
        // The time headers repeat O, P and N for each period, so column FirstTimeColumn+4 is
        // headed "P".
        return section < FirstTimeColumn ? attributes[section]
                                         : kinds[(section - FirstTimeColumn) % 3];
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TOwnDetectorsModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    // The position column is read-only; counts and negation are check boxes, and every other
    // column is an editable cell.
    if (!index.isValid() || !IsRow(index.row()) || index.column() == PositionColumn)
        return f;
    const bool checkable = index.column() == CountsColumn || index.column() == NegationColumn;
    return f | (checkable ? Qt::ItemIsUserCheckable : Qt::ItemIsEditable);
}

QVariant TOwnDetectorsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !IsAnswered(role) || !IsRow(index.row()))
        return {};
    const int r = index.row();
    const int column = index.column();
    if (column == PositionColumn)
        return Shown(role, fData.PositionText(r));
    if (column < FirstTimeColumn) {
        if (role == Qt::BackgroundRole)
            return AttributeColour;
        return AttributeData(fData.Row(r).Detector, column, role);
    }
    if (role == Qt::BackgroundRole)
        return PeriodDataColour(PeriodOf(column));
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    // With no programs there is no Times entry to index, so the time cells stay blank.
    if (fData.ProgramCount() == 0)
        return {};
    // Time picks the cell's slot within the current program's times from the cell's offset past
    // the first time column.
    return Shown(role, DetectorCells::TimeText(TDetectorsData::Time(
                           fData.Row(r).Times[size_t(fProgram)], column - FirstTimeColumn)));
}

QVariant TOwnDetectorsModel::AttributeData(const TDetektor &d, int column, int role) const
{
    switch (column) {
    case NameColumn:
        return Shown(role, AnsiToText(d.Nazwa));
    case TypeColumn:
    case FaultColumn: {
        const quint8 value = d.*ListedField(column);
        // The edit role gives the raw index for the combo editor; the display role maps it through
        // Choices and shows nothing for an index past the end of the list.
        if (role == Qt::EditRole)
            return int(value);
        const QStringList list = Choices(column);
        return Shown(role, value < list.size() ? list[value] : QString());
    }
    case CountsColumn:
    case NegationColumn:
        // Check columns answer only the check-state role, so they show no text.
        if (role == Qt::CheckStateRole)
            return d.*CheckedField(column) ? Qt::Checked : Qt::Unchecked;
        return {};
    default:
        // The remaining attribute columns are the Ext number and the length, shown as integers.
        return Shown(role, int(d.*WholeField(column)));
    }
}

bool TOwnDetectorsModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || !IsRow(index.row()) || index.column() == PositionColumn)
        return false;
    const int r = index.row();
    const int column = index.column();
    bool accepted = false;
    if (column < FirstTimeColumn) {
        accepted = SetAttribute(fData.Row(r).Detector, column, value, role);
    } else {
        // Text that does not parse as a time, or a model with no programs, leaves the write
        // refused.
        const std::optional<quint8> tenths = DetectorCells::ParseTime(value.toString());
        if (tenths && fData.ProgramCount() > 0)
            accepted = Assign(TDetectorsData::Time(fData.Row(r).Times[size_t(fProgram)],
                                                   column - FirstTimeColumn),
                              *tenths);
    }
    if (!accepted)
        return false;
    // The whole row is reported as changed, and then edited signals that a real edit happened.
    Q_EMIT dataChanged(this->index(r, 0), this->index(r, ColumnCount - 1));
    Q_EMIT edited();
    return true;
}

bool TOwnDetectorsModel::SetAttribute(TDetektor &d, int column, const QVariant &value, int role)
{
    switch (column) {
    case NameColumn:
        // The name is compared and stored as ANSI bytes, after conversion from the edited text.
        return Assign(d.Nazwa, TextToAnsi(value.toString()));
    case TypeColumn:
    case FaultColumn: {
        quint8 &field = d.*ListedField(column);
        if (field == value.toInt())
            return false;
        field = quint8(value.toInt());
        return true;
    }
    case CountsColumn:
    case NegationColumn:
        // Check columns change only through the check-state role; any other role leaves them as
        // they are.
        return role == Qt::CheckStateRole &&
               Assign(d.*CheckedField(column), value.toInt() == Qt::Checked);
    default: {
        // Text that does not parse becomes -1 and is refused, as is a value equal to the one
        // already stored.
        const int whole = DetectorCells::ParseWhole(value.toString()).value_or(-1);
        quint8 &field = d.*WholeField(column);
        if (whole < 0 || field == whole)
            return false;
        field = quint8(whole);
        return true;
    }
    }
}

TForeignDetectorsModel::TForeignDetectorsModel(TDetectorsData &data, QObject *parent)
    : QAbstractTableModel(parent), fData(data)
{}

void TForeignDetectorsModel::Reload()
{
    // An empty reset pair makes the views re-read the row count and every cell after rows are
    // added or removed.
    beginResetModel();
    endResetModel();
}

QString TForeignDetectorsModel::Refusal(int column, const QString &text)
{
    if (column == NumberColumn)
        return DetectorCells::ParseWhole(text, 99) && text.trimmed().size() <= 2
                   ? QString()
                   : QStringLiteral("Nieprawidłowa wartość: numer 0..99");
    if (column == NameColumn)
        return InvalidCellName(text);
    return {};
}

QStringList TForeignDetectorsModel::Choices(int column) const
{
    // Only the controller column is a combo, filled with the controller names.
    return column == ControllerColumn ? fData.ControllerNames : QStringList();
}

int TForeignDetectorsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : qMax(1, int(fData.Foreign.size()));
}

int TForeignDetectorsModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant TForeignDetectorsModel::headerData(int section, Qt::Orientation orientation,
                                            int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < ColumnCount) {
        static const QStringList headers = {
            QString(), QStringLiteral("Sterownik"), QStringLiteral("Opis sterownika"),
            QStringLiteral("Nr det."), QStringLiteral("Nazwa detektora")};
        return headers[section];
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

Qt::ItemFlags TForeignDetectorsModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (!index.isValid() || !IsRow(index.row()))
        return f;
    if (index.column() == ControllerColumn || index.column() == NumberColumn ||
        index.column() == NameColumn)
        f |= Qt::ItemIsEditable;
    return f;
}

QVariant TForeignDetectorsModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !IsAnswered(role) || !IsRow(index.row()))
        return {};
    const TForeignDetectorRow &row = fData.Foreign[index.row()];
    switch (index.column()) {
    case ControllerColumn:
        // The controller is stored as an index: the edit role returns it for the combo, and the
        // display role maps it to a name, or to nothing when it is out of range.
        if (role == Qt::EditRole)
            return row.Controller;
        return Shown(role, row.Controller >= 0 && row.Controller < fData.ControllerNames.size()
                               ? fData.ControllerNames[row.Controller]
                               : QString());
    // The description column is read-only and is derived from the same controller index.
    case DescriptionColumn:
        return Shown(role,
                     row.Controller >= 0 && row.Controller < fData.ControllerDescriptions.size()
                         ? fData.ControllerDescriptions[row.Controller]
                         : QString());
    case NumberColumn:
        return Shown(role, row.Number);
    case NameColumn:
        return Shown(role, row.Name);
    default:
        return {};
    }
}

// The role is ignored, so a write through any role to an editable column is taken.
bool TForeignDetectorsModel::setData(const QModelIndex &index, const QVariant &value, int)
{
    if (!index.isValid() || !IsRow(index.row()))
        return false;
    TForeignDetectorRow &row = fData.Foreign[index.row()];
    bool accepted = false;
    switch (index.column()) {
    case ControllerColumn:
        accepted = Assign(row.Controller, value.toInt());
        break;
    case NumberColumn:
        accepted = Assign(row.Number, value.toString());
        break;
    case NameColumn:
        accepted = Assign(row.Name, value.toString());
        break;
    default:
        break;
    }
    if (!accepted)
        return false;
    Q_EMIT dataChanged(this->index(index.row(), 0), this->index(index.row(), ColumnCount - 1));
    Q_EMIT edited();
    return true;
}
