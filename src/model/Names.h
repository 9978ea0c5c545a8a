// Names of the project's objects. Groups, detectors, programs, variables and outputs are emitted
// as C names by the generator, so every name must be a C identifier unique across all of these
// categories. Also the display-name tables of the controller codes.
#pragma once

#include "model/AnsiText.h"

#include <QString>
#include <QStringList>

#include <array>

// True when s is a C identifier of ASCII letters, digits and '_' not starting with a digit.
bool CzyNazwa(const QString &s);

// Category left out of a name search (the one the caller is editing).
enum Tbez {
    bezNONE = 0,
    bezGR = 1,
    bezGRO = 2,
    bezDET = 3,
    bezDETO = 4,
    bezPR = 5,
    bezZmGlob = 6,
    bezOut24V = 7,
    bezZmExport = 8,
    bezZmImport = 9,
};

// True when s already names an in-use object of any category except bez.
bool SzukajNazwy(Tbez bez, const QString &s);

// Exact, case-sensitive search in one category (in-use entries only).
bool SzukajNazwyGrupy(const QString &s);
bool SzukajNazwyGrupyObce(const QString &s);
bool SzukajNazwyDetektora(const QString &s);
bool SzukajNazwyDetektoraObcego(const QString &s);
bool SzukajNazwyProgramu(const QString &s);
bool SzukajZmiennychGlobalnych(const QString &s);
bool SzukajNazwyOut24V(const QString &s);
bool SzukajNazwyZmExport(const QString &s);
bool SzukajNazwyZmImport(const QString &s);

// 1-based index of the first in-use detector named s, 0 when none.
int IndexOfDetektor(const QString &s);

// Validation of variable-like names with the user's message.
class TValidator
{
public:
    // True when the whole name is a C identifier; otherwise error gets
    // "Nazwa \"<name>\" jest nieprawidłowa".
    static bool IsVariableName(const QString &name, QString *error = nullptr);
    // An empty name is valid. Otherwise the name must be an identifier and must not be one of
    // further nor the name of any variable, group, detector, program or 24 V output; a clash
    // gives "Nazwa \"<name>\" jest już użyta w projekcie".
    static bool IsValidVarName(const QString &name, QString *error = nullptr,
                               const QStringList &further = {});
};

// The names of a group type (its code, tgrK..., indexes the tables below).
struct TGroupTypeName
{
    QString Printed; // short, in the printed documentation
    QString Editor;  // in the group program editor
    QString Window;  // in "Grupy"
};
extern const std::array<TGroupTypeName, 11> GroupTypeNames;

// Display names by code (index = byte value).
extern const std::array<QString, 11> TypyGrup;     // GroupTypeNames' Printed column
extern const std::array<QString, 11> NazwyTG;      // GroupTypeNames' Editor column
extern const std::array<QString, 11> TypyGrupOkna; // GroupTypeNames' Window column
extern const std::array<QString, 5> Akcje;         // lamp-failure actions
extern const std::array<QString, 4> cTypWy24;      // 24 V output types
extern const std::array<QString, 2> cTypLampki;    // push-button lamp kinds
extern const std::array<QString, 2> TypPrzycisku;  // rc.Przyciski in the documentation

// The name for a code, or an empty text when the code is outside the table (stored files may
// hold any byte).
template <size_t N>
QString NameOf(const std::array<QString, N> &table, int code)
{
    return code >= 0 && size_t(code) < N ? table[size_t(code)] : QString();
}
