// The working copy of the window "Grupy sygnalizacyjne": the descriptions of the project's own
// signal groups (the groups themselves, their outputs and numbers, come from the equipment) and
// the list of foreign groups. The window edits only this copy; Store writes all of it into the
// tables or, at the first error, nothing.
#pragma once

#include "model/Names.h"
#include "model/Tables.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

class TProject;

// The texts the groups window offers in its drop-down cells, by stored code.
extern const std::array<QString, 4> SkrzyzowaniaGrup; // "A".."D" (Sk 0..3)
extern const std::array<QString, 5> AkcjeGrup;        // lamp-failure actions
// (and the group types, TypyGrupOkna in model/Names.h)

// Columns of the own groups grid.
enum TGroupColumn {
    gcPozNr = 0,
    gcSk,
    gcTyp,
    gcNazwa,
    gcSygnalizatory,
    gcR1akcja,
    gcR2regula,
    gcR2akcja,
    gcYregula,
    gcYakcja,
    gcGregula,
    gcGakcja,
    gcNrExt,
    GroupColumnCount
};

// One foreign group as the window edits it: the controller by its 0-based position in
// Sterowniki (-1 when none is chosen), the group number in that controller (0 when not given)
// and the name the user logic uses.
struct TForeignGroupRow
{
    int Sterownik = -1;
    int Grupa = 0;
    QString Nazwa;

    bool operator==(const TForeignGroupRow &) const = default;
};

// A lamp-failure rule "a z b": a burnt-out lamps of b trigger the action.
struct TLampRule
{
    quint8 Uszk = 1;
    quint8 Tot = 1;
};

// Reads a rule as typed in the grid: one digit, " z ", one digit; both non-zero and the total
// not below the burnt-out count. Empty when the entry is refused.
std::optional<TLampRule> ParseLampRule(const QString &text);
QString LampRuleText(quint8 uszk, quint8 tot);

class TGroupsData
{
public:
    static constexpr int MaxForeign = MaxGrupObcych;

    // Copies the groups and foreign groups; every lamp count of 0 becomes 1.
    void Load();

    int GroupCount() const { return fGroupCount; }
    // Group of row r (1-based): the slot fields (Adr, Nr, Modul, Kanal) belong to the position,
    // the description to what was moved there.
    const TRGrup &Group(int r) const { return fGroups[r]; }
    TRGrup &Group(int r) { return fGroups[r]; }

    // The grid's texts and edits, column by column. SetCell returns false (changing nothing)
    // when the entry is refused; an invalid name is kept as "Błąd nazwy !", which no store
    // accepts, so the user sees what was wrong.
    QString CellText(int r, int column) const;
    bool SetCell(int r, int column, const QString &text);
    // Moves the description of row from to row to (1-based); the slots stay in place.
    void MoveGroup(int from, int to);

    QList<TForeignGroupRow> &Foreign() { return fForeign; }
    const QList<TForeignGroupRow> &Foreign() const { return fForeign; }
    // Adds an empty row at the end, or before row i (0-based). Throws TError at the capacity.
    void AddForeign();
    void InsertForeign(int i);
    void RemoveForeign(int i);

    // Every error, own groups first, in the order Store would meet them; or the errors of the
    // own or the foreign rows only.
    enum class TPart { All, Own, Foreign };
    QStringList Validate(TPart part = TPart::All) const;
    // Writes both tables and rc.IloscGrupObcych when everything passes; throws TError with the
    // first error otherwise, leaving the tables as they were. Marks the project changed when
    // the tables differ from what they were.
    void Store() const;

private:
    QStringList errors(bool firstOnly, TPart part) const;

    TFixedTable<TRGrup, MaxGrup> fGroups;
    int fGroupCount = 0;
    QList<TForeignGroupRow> fForeign;
};

// The messages of the name checks.
QString NameExistsMessage(const QString &name);
QString InvalidNameMessage(const QString &name);
inline const QString ForeignGroupsError = QStringLiteral("Błędy w opisie grup obcych ! ");
inline const QString BadNameText = QStringLiteral("Błąd nazwy !");
