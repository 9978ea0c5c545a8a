// The working copy behind the variables page of "Kreator programów": the four variable grids
// (global, exported, imported and user variables) and the three per-cycle functions, as rows of
// texts the way the grids show them. Filling from the tables, the checks run on OK and writing
// back live here, so the page itself only shows and edits the rows.
#pragma once

#include "model/Tables.h"

#include <QList>
#include <QString>
#include <QStringList>

// Types a global variable may have, as its grid offers them.
inline const QStringList GlobalVariableTypes = {QStringLiteral("uchar"), QStringLiteral("schar"),
                                                QStringLiteral("uint"), QStringLiteral("sint"),
                                                QStringLiteral("sshort")};

// The controller's interface holds 16 exported and 128 user variables.
inline constexpr int MaxExportVariables = 16;
inline constexpr int MaxUserVariables = 128;

struct TGlobalVarRow
{
    QString Nazwa;
    QString Typ;
    QString Initial;
    QString Komentarz;

    bool operator==(const TGlobalVarRow &) const = default;
};

struct TExportVarRow
{
    QString Nazwa;
    QString Initial;
    QString Komentarz;

    bool operator==(const TExportVarRow &) const = default;
};

struct TImportVarRow
{
    QString Sterownik; // name of the foreign controller, empty when none
    QString Nazwa;
    QString Numer; // the variable's number on that controller
    QString Komentarz;

    bool operator==(const TImportVarRow &) const = default;
};

struct TUserVarRow
{
    QString Nazwa;
    QString Initial;
    QString Komentarz;
    QString RO = QStringLiteral("N"); // "Y" read-only, "N" not

    bool operator==(const TUserVarRow &) const = default;
};

struct TVariablesPage
{
    QList<TGlobalVarRow> Globalne;
    QList<TExportVarRow> Eksport;
    QList<TImportVarRow> Import;
    QList<TUserVarRow> Uzytkownika;
    QString FPrzedOblicz;
    QString FPoOblicz;
    QString FRazNaSek;
    QStringList Sterowniki; // names of the foreign controllers, in table order

    bool operator==(const TVariablesPage &) const = default;
};

// The tables one page writes.
struct TVariableTables
{
    TZmGlobalne Globalne;
    TZmGlobalne Eksport;
    TZmGlobalne Import;
    QList<TUserVar> Uzytkownika;
};

// One row per table entry in table order; an empty table gives one empty row. An imported
// variable whose controller index names no controller shows an empty controller.
TVariablesPage LoadVariablesPage();

// Every reason the page cannot be stored, as the user reads it; empty when it can.
QStringList VariablesValidationErrors(const TVariablesPage &page);

// The tables the page stands for: rows with an empty name are left out, the imported rows are
// taken in the order of their controller names and name their controller by its 0-based position
// (-1 when it has none), user names are trimmed. An initial value of a user variable that is no
// integer gives 0 (the checks refuse such a page before it is stored).
TVariableTables BuildVariableTables(const TVariablesPage &page);

// Writes the three functions and the four tables. Call only for a page without errors.
void StoreVariablesPage(const TVariablesPage &page);

// The imported rows ordered by controller name (rows of one controller keep their order).
QList<TImportVarRow> SortedImportRows(const QList<TImportVarRow> &rows);

// Checks of one name cell while it is edited; an empty text when the name is accepted.
// A global variable's name must not be empty nor another object's name.
QString GlobalNameError(const QString &name);
// Any other variable's name may be empty (the row is not stored).
QString VariableNameError(const QString &name);

// Puts the page's variables into the tables for as long as it lives, so that the code editor's
// completion shows them; each table is then restored from its own copy, also when the code in
// between throws.
class TVariableTablesSwap
{
public:
    explicit TVariableTablesSwap(const TVariablesPage &page);
    ~TVariableTablesSwap();

    TVariableTablesSwap(const TVariableTablesSwap &) = delete;
    TVariableTablesSwap &operator=(const TVariableTablesSwap &) = delete;

private:
    TZmGlobalne fGlobalne;
    TZmGlobalne fEksport;
    TZmGlobalne fImport;
};
