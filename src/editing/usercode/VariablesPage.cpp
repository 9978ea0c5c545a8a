#include "editing/usercode/VariablesPage.h"

#include "editing/usercode/NotationWords.h"
#include "generation/Precompiler.h"
#include "model/AnsiText.h"
#include "model/Names.h"

#include <algorithm>

namespace {

QString text(const TAnsiString &ansi)
{
    return AnsiToText(ansi);
}

QString controllerName(const TAnsiString &typ)
{
    bool ok = false;
    const int index = QString::fromLatin1(typ).trimmed().toInt(&ok);
    if (!ok || index < 0 || index >= rc.IloscSter)
        return QString();
    return text(Sterowniki[index + 1].Nazwa);
}

// A name of another kind of object: the page checks clashes among its own variables itself,
// from its grids rather than from the tables it is about to replace.
bool isOtherObjectName(const QString &name)
{
    return SzukajNazwyGrupy(name) || SzukajNazwyGrupyObce(name) || SzukajNazwyDetektora(name) ||
           SzukajNazwyDetektoraObcego(name) || SzukajNazwyProgramu(name) || SzukajNazwyOut24V(name);
}

bool isIdentifier(const QString &name)
{
    return CzyNazwa(name) && !IsReservedObjectName(TNameCategory::Variable, name);
}

QString invalidName(const QString &name)
{
    return QStringLiteral("Nazwa \"%1\" jest nieprawidłowa").arg(name);
}

} // namespace

TVariablesPage LoadVariablesPage()
{
    TVariablesPage page;
    page.FPrzedOblicz = text(FPrzedOblicz);
    page.FPoOblicz = text(FPoOblicz);
    page.FRazNaSek = text(FRazNaSek);
    for (int i = 1; i <= rc.IloscSter; ++i)
        page.Sterowniki.append(text(Sterowniki[i].Nazwa));

    for (const TRZmGlobalne &v : ZmGlobalne)
        page.Globalne.append(
            TGlobalVarRow{text(v.zmienna), text(v.Typ), text(v.initial), text(v.komentarz)});
    for (const TRZmGlobalne &v : ZmExport)
        page.Eksport.append(TExportVarRow{text(v.zmienna), text(v.initial), text(v.komentarz)});
    for (const TRZmGlobalne &v : ZmImport)
        page.Import.append(TImportVarRow{controllerName(v.Typ), text(v.zmienna), text(v.initial),
                                         text(v.komentarz)});
    for (const TUserVar &v : UserVars)
        page.Uzytkownika.append(
            TUserVarRow{v.Name, QString::number(v.InitialValue), v.Description,
                        v.ReadOnly ? QStringLiteral("Y") : QStringLiteral("N")});

    if (page.Globalne.isEmpty())
        page.Globalne.append(TGlobalVarRow{});
    if (page.Eksport.isEmpty())
        page.Eksport.append(TExportVarRow{});
    if (page.Import.isEmpty())
        page.Import.append(TImportVarRow{});
    if (page.Uzytkownika.isEmpty())
        page.Uzytkownika.append(TUserVarRow{});
    return page;
}

QStringList VariablesValidationErrors(const TVariablesPage &page)
{
    QStringList errors;

    // Every variable of every grid becomes a C name of the one generated file.
    QStringList names;
    for (const TGlobalVarRow &r : page.Globalne)
        names.append(r.Nazwa);
    for (const TExportVarRow &r : page.Eksport)
        names.append(r.Nazwa);
    for (const TImportVarRow &r : page.Import)
        names.append(r.Nazwa);
    for (const TUserVarRow &r : page.Uzytkownika)
        names.append(r.Nazwa.trimmed());

    QStringList repeated;
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.at(i).isEmpty())
            continue;
        for (qsizetype j = 0; j < names.size(); ++j)
            if (j != i && names.at(j) == names.at(i))
                repeated.append(names.at(i));
    }
    if (!repeated.isEmpty())
        errors.append(QStringLiteral("Powtarzające się nazwy zmiennych: ") +
                      repeated.join(QStringLiteral(", ")));

    QStringList reported;
    for (const QString &name : std::as_const(names)) {
        if (name.isEmpty() || reported.contains(name))
            continue;
        if (!isIdentifier(name)) {
            errors.append(invalidName(name));
            reported.append(name);
        } else if (isOtherObjectName(name)) {
            errors.append(QStringLiteral("Nazwa: \"%1\" już istnieje").arg(name));
            reported.append(name);
        }
    }

    const auto named = [](const auto &rows) {
        return std::count_if(rows.begin(), rows.end(),
                             [](const auto &r) { return !r.Nazwa.trimmed().isEmpty(); });
    };
    if (named(page.Eksport) > MaxExportVariables)
        errors.append(QStringLiteral("Zmiennych eksportowanych może być najwyżej %1")
                          .arg(MaxExportVariables));
    if (named(page.Uzytkownika) > MaxUserVariables)
        errors.append(
            QStringLiteral("Zmiennych użytkownika może być najwyżej %1").arg(MaxUserVariables));

    for (const TUserVarRow &r : page.Uzytkownika) {
        const QString name = r.Nazwa.trimmed();
        bool ok = false;
        r.Initial.trimmed().toInt(&ok);
        if (!name.isEmpty() && !ok)
            errors.append(
                QStringLiteral("Wartość początkowa zmiennej \"%1\" musi być liczbą całkowitą")
                    .arg(name));
    }

    // The tables keep 8-bit texts: a character they cannot hold would be stored as "?".
    QStringList texts = {page.FPrzedOblicz, page.FPoOblicz, page.FRazNaSek};
    for (const TGlobalVarRow &r : page.Globalne)
        texts << r.Initial << r.Komentarz;
    for (const TExportVarRow &r : page.Eksport)
        texts << r.Initial << r.Komentarz;
    for (const TImportVarRow &r : page.Import)
        texts << r.Numer << r.Komentarz;
    for (const QString &t : std::as_const(texts)) {
        const QString bad = FirstUnrepresentable(t);
        if (!bad.isEmpty()) {
            errors.append(
                QStringLiteral("Znak \"%1\" nie może być zapisany w projekcie (tekst \"%2\")")
                    .arg(bad, t.left(40)));
            break;
        }
    }
    return errors;
}

QList<TImportVarRow> SortedImportRows(const QList<TImportVarRow> &rows)
{
    QList<TImportVarRow> sorted = rows;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TImportVarRow &a, const TImportVarRow &b) {
                         return QString::compare(a.Sterownik, b.Sterownik) < 0;
                     });
    return sorted;
}

TVariableTables BuildVariableTables(const TVariablesPage &page)
{
    TVariableTables t;
    for (const TGlobalVarRow &r : page.Globalne)
        if (!r.Nazwa.isEmpty())
            t.Globalne.Add(TextToAnsi(r.Nazwa), TextToAnsi(r.Typ), TextToAnsi(r.Komentarz),
                           TextToAnsi(r.Initial));
    for (const TExportVarRow &r : page.Eksport)
        if (!r.Nazwa.isEmpty())
            t.Eksport.Add(TextToAnsi(r.Nazwa), "sint", TextToAnsi(r.Komentarz),
                          TextToAnsi(r.Initial));
    for (const TImportVarRow &r : SortedImportRows(page.Import)) {
        if (r.Nazwa.isEmpty())
            continue;
        const qsizetype index = r.Sterownik.isEmpty() ? -1 : page.Sterowniki.indexOf(r.Sterownik);
        t.Import.Add(TextToAnsi(r.Nazwa), QByteArray::number(index), TextToAnsi(r.Komentarz),
                     TextToAnsi(r.Numer));
    }
    for (const TUserVarRow &r : page.Uzytkownika) {
        const QString name = r.Nazwa.trimmed();
        if (name.isEmpty())
            continue;
        TUserVar v;
        v.Name = name;
        v.InitialValue = r.Initial.trimmed().toInt();
        v.Description = r.Komentarz;
        v.ReadOnly = r.RO == QLatin1String("Y");
        t.Uzytkownika.append(v);
    }
    return t;
}

void StoreVariablesPage(const TVariablesPage &page)
{
    TVariableTables t = BuildVariableTables(page);
    FPrzedOblicz = TextToAnsi(page.FPrzedOblicz);
    FPoOblicz = TextToAnsi(page.FPoOblicz);
    FRazNaSek = TextToAnsi(page.FRazNaSek);
    ZmGlobalne = std::move(t.Globalne);
    ZmExport = std::move(t.Eksport);
    ZmImport = std::move(t.Import);
    UserVars = std::move(t.Uzytkownika);
}

QString GlobalNameError(const QString &name)
{
    if (name.isEmpty())
        return QStringLiteral("Nazwa zmiennej nie może być pusta");
    if (!isIdentifier(name))
        return invalidName(name);
    if (SzukajNazwy(bezZmGlob, name))
        return QStringLiteral("Nazwa: \"%1\" już istnieje").arg(name);
    return QString();
}

QString VariableNameError(const QString &name)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty() || isIdentifier(trimmed))
        return QString();
    return invalidName(trimmed);
}

TVariableTablesSwap::TVariableTablesSwap(const TVariablesPage &page)
    : fGlobalne(ZmGlobalne), fEksport(ZmExport), fImport(ZmImport)
{
    TVariableTables t = BuildVariableTables(page);
    ZmGlobalne = std::move(t.Globalne);
    ZmExport = std::move(t.Eksport);
    ZmImport = std::move(t.Import);
}

TVariableTablesSwap::~TVariableTablesSwap()
{
    ZmGlobalne = std::move(fGlobalne);
    ZmExport = std::move(fEksport);
    ZmImport = std::move(fImport);
}
