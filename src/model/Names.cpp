/*
 * Checks that names are C identifiers and searches the in-use entries of every category for a
 * clash, which TValidator turns into user messages. The per-category searches walk the global
 * tables up to the counts kept in rc, clamped to each table's capacity. SzukajNazwy runs them in
 * category code order and skips the category being edited, so an object does not clash with its
 * own name. The three group-type columns are copied out of GroupTypeNames during static
 * initialisation.
 */
#include "model/Names.h"

#include "model/ReservedNames.h"

#include "model/Programs.h"
#include "model/Tables.h"

namespace {

// Only ASCII letters and '_' pass, so a Polish letter such as 'ł' makes the whole name invalid.
bool isIdentStart(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
}

bool isIdentChar(QChar c)
{
    const char16_t u = c.unicode();
    return isIdentStart(c) || (u >= '0' && u <= '9');
}

// Compares in UTF-16, as the user typed the name as text.
bool sameName(const TAnsiString &stored, const QString &s)
{
    return AnsiToText(stored) == s;
}

// Tables are read from index 1. The count comes from rc and is clamped to the table's capacity, so
// a count larger than the table cannot read past its end.
template <typename Table, typename NameOf>
bool searchTable(const Table &table, int count, const QString &s, NameOf nameOf)
{
    count = qMin(count, Table::capacity);
    for (int i = 1; i <= count; ++i) {
        if (sameName(nameOf(table[i]), s))
            return true;
    }
    return false;
}

// Variable lists are searched whole, with no count from rc.
bool searchVariables(const TZmGlobalne &list, const QString &s)
{
    for (const TRZmGlobalne &z : list) {
        if (sameName(z.zmienna, s))
            return true;
    }
    return false;
}

} // namespace

bool CzyNazwa(const QString &s)
{
    if (s.isEmpty() || !isIdentStart(s.front()))
        return false;
    for (QChar c : s) {
        if (!isIdentChar(c))
            return false;
    }
    return true;
}

bool SzukajNazwyGrupy(const QString &s)
{
    return searchTable(Grupy, rc.IloscGrup, s, [](const TRGrup &g) { return g.Nazwa; });
}

bool SzukajNazwyGrupyObce(const QString &s)
{
    return searchTable(GrupyObce, rc.IloscGrupObcych, s,
                       [](const TRGrupyObce &g) { return g.Nazwa; });
}

bool SzukajNazwyDetektora(const QString &s)
{
    return IndexOfDetektor(s) != 0;
}

bool SzukajNazwyDetektoraObcego(const QString &s)
{
    return searchTable(DetObce, rc.IloscDetObcych, s, [](const TRDetObcych &d) { return d.Nazwa; });
}

bool SzukajNazwyProgramu(const QString &s)
{
    // Programs sit 0-based in Programy, unlike the 1-based tables. The count is bounded by both
    // rc.IloscProg and the list size.
    const int count = qMin<int>(rc.IloscProg, Programy.Ilosc());
    for (int i = 0; i < count; ++i) {
        if (sameName(Programy.GetProg(i)->Nazwa, s))
            return true;
    }
    return false;
}

bool SzukajZmiennychGlobalnych(const QString &s)
{
    return searchVariables(ZmGlobalne, s);
}

bool SzukajNazwyOut24V(const QString &s)
{
    return searchTable(Wy24V, rc.IloscWy24V, s, [](const TWy24V &w) { return w.Nazwa; });
}

bool SzukajNazwyZmExport(const QString &s)
{
    return searchVariables(ZmExport, s);
}

bool SzukajNazwyZmImport(const QString &s)
{
    return searchVariables(ZmImport, s);
}

// The table is indexed by Tbez code, and slot 0 is never called because the loop starts at bezGR.
// With bez == bezDET (3), every category but the detectors is searched; with bezNONE, all nine
// are.
bool SzukajNazwy(Tbez bez, const QString &s)
{
    using TSearch = bool (*)(const QString &);
    // In code order: the search stops at the first category that knows the name.
    static constexpr TSearch searches[] = {
        nullptr,
        SzukajNazwyGrupy,
        SzukajNazwyGrupyObce,
        SzukajNazwyDetektora,
        SzukajNazwyDetektoraObcego,
        SzukajNazwyProgramu,
        SzukajZmiennychGlobalnych,
        SzukajNazwyOut24V,
        SzukajNazwyZmExport,
        SzukajNazwyZmImport,
    };
    for (int code = bezGR; code <= bezZmImport; ++code) {
        if (code != bez && searches[code](s))
            return true;
    }
    return false;
}

int IndexOfDetektor(const QString &s)
{
    // Detectors use the 1-based Detektory table, so index 0 can serve as the not-found result.
    const int count = qMin<int>(rc.IloscDet, MaxDet);
    for (int i = 1; i <= count; ++i) {
        if (sameName(Detektory[i].Nazwa, s))
            return i;
    }
    return 0;
}

bool TValidator::IsVariableName(const QString &name, QString *error)
{
    // A reserved name is a valid identifier that would still break the generated program.
    if (CzyNazwa(name) && !IsReservedName(name))
        return true;
    if (error)
        *error = QStringLiteral("Nazwa \"%1\" jest nieprawidłowa").arg(name);
    return false;
}

// The order matters. An empty name passes before any check. An invalid name reports the
// invalid-name message rather than a clash. further is checked before the project-wide search,
// which covers all nine categories.
bool TValidator::IsValidVarName(const QString &name, QString *error, const QStringList &further)
{
    if (name.isEmpty())
        return true;
    if (!IsVariableName(name, error))
        return false;
    if (further.contains(name) || SzukajNazwy(bezNONE, name)) {
        if (error)
            *error = QStringLiteral("Nazwa \"%1\" jest już użyta w projekcie").arg(name);
        return false;
    }
    return true;
}

// One row per group type (index = the type code), read across: how the printed documentation,
// the group program editor and "Grupy" name it.
// clang-format off
const std::array<TGroupTypeName, 11> GroupTypeNames = {{
    {QString(),                         QString(),                           QString()},
    {QStringLiteral("Kołowa"),             QStringLiteral("Kołowa"),             QStringLiteral("Kołowa")},
    {QStringLiteral("Piesza"),             QStringLiteral("Piesza"),             QStringLiteral("Piesza")},
    {QStringLiteral("Tramwaj"),            QStringLiteral("Tramwajowa"),         QStringLiteral("Tramwajowa")},
    {QStringLiteral("Strzałka"),           QStringLiteral("Strzałka"),           QStringLiteral("Strzałka")},
    {QStringLiteral("Rowerowa"),           QStringLiteral("Rowerowa"),           QStringLiteral("Rowerowa")},
    {QStringLiteral("Zielona mig"),        QStringLiteral("Zielona migająca"),   QStringLiteral("Zielona mig.")},
    {QStringLiteral("Żółta mig"),          QStringLiteral("Żółta migająca"),     QStringLiteral("Żółta mig.")},
    {QStringLiteral("Wirtualna"),          QStringLiteral("Wirtualna"),          QStringLiteral("Wirtualna")},
    {QStringLiteral("Kołowa GB"),          QStringLiteral("Kołowa GB"),          QStringLiteral("Kołowa2")},
    {QStringLiteral("Żółta ostrzegawcza"), QStringLiteral("Żółta ostrzegawcza"), QStringLiteral("Żółta ostrzegawcza")},
}};
// clang-format on

namespace {

// Copies one column, chosen by member pointer, from every row of GroupTypeNames into a table
// indexed by the same type code.
std::array<QString, 11> groupTypeColumn(QString TGroupTypeName::*column)
{
    std::array<QString, 11> names;
    for (size_t i = 0; i < names.size(); ++i)
        names[i] = GroupTypeNames[i].*column;
    return names;
}

} // namespace

// Defined after GroupTypeNames in this file, so they are filled from it.
const std::array<QString, 11> TypyGrup = groupTypeColumn(&TGroupTypeName::Printed);
const std::array<QString, 11> NazwyTG = groupTypeColumn(&TGroupTypeName::Editor);
const std::array<QString, 11> TypyGrupOkna = groupTypeColumn(&TGroupTypeName::Window);

// Index 0 holds no name, as in cTypWy24, so code 1 is the first named action.
const std::array<QString, 5> Akcje = {
    QString(),
    QStringLiteral("BK"),
    QStringLiteral("SYGN"),
    QStringLiteral("ŻM"),
    QStringLiteral("WYŁ"),
};

const std::array<QString, 4> cTypWy24 = {
    QString(),
    QStringLiteral("Lampka"),
    QStringLiteral("Normalne"),
    QStringLiteral("Migające"),
};

// These two tables give code 0 a name, unlike Akcje and cTypWy24.
const std::array<QString, 2> cTypLampki = {
    QStringLiteral("Włącz"),
    QStringLiteral("Czekaj"),
};

const std::array<QString, 2> TypPrzycisku = {
    QStringLiteral("WŁĄCZ"),
    QStringLiteral("CZEKAJ"),
};
