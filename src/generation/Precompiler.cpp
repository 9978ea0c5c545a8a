#include "generation/Precompiler.h"

#include "generation/CommandRunner.h"
#include "model/Error.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSaveFile>
#include <QSet>

#include <algorithm>

TSortedNames Nazwy;
TSortedNames NazwyDefiny;

// --- TSortedNames -------------------------------------------------------------------------

int TSortedNames::Compare(const QString &a, const QString &b)
{
    const int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c != 0 ? c : QString::compare(a, b, Qt::CaseSensitive);
}

bool TSortedNames::Add(const QString &text, int kind)
{
    if (fKeys.contains(text))
        return false;
    fKeys.insert(text);
    fItems.emplace_back(text, kind);
    fSorted = false;
    return true;
}

const std::vector<std::pair<QString, int>> &TSortedNames::sorted() const
{
    if (!fSorted) {
        std::sort(fItems.begin(), fItems.end(),
                  [](const auto &a, const auto &b) { return Compare(a.first, b.first) < 0; });
        fSorted = true;
    }
    return fItems;
}

int TSortedNames::IndexOf(const QString &text) const
{
    const auto &items = sorted();
    const auto at = std::lower_bound(items.begin(), items.end(), text,
                                     [](const std::pair<QString, int> &item, const QString &t) {
                                         return Compare(item.first, t) < 0;
                                     });
    return at != items.end() && at->first == text ? int(at - items.begin()) : -1;
}

QStringList TSortedNames::Texts() const
{
    QStringList out;
    out.reserve(int(fItems.size()));
    for (const auto &item : sorted())
        out.append(item.first);
    return out;
}

// --- EmptyStr -----------------------------------------------------------------------------

// --- TworzNazwy ---------------------------------------------------------------------------

namespace {

void add(const QString &entry, int kind, const QString &line)
{
    if (!entry.isEmpty())
        Nazwy.Add(entry, kind);
    if (!line.isEmpty())
        NazwyDefiny.Add(line);
}

// One pass over the markers, so that a name read from a damaged file that holds "%2" cannot
// take the number's place.
QString fmt(const char *format, const QString &name, int index)
{
    return QString::fromLatin1(format).arg(name, QString::number(index));
}

void addFixedWords()
{
    for (const char *c : {"sygR", "sygY", "sygG", "sygRY", "sygRB", "sygYB", "sygGB"})
        add(QStringLiteral("const ") + QLatin1String(c), rnStala, {});
    add(QStringLiteral("func WZakresie(VAR, Od, Do):uchar"), rnFunkcja, {});
    // The interface has no call for the time as one number: it is read as hours and minutes,
    // 2345 for 23:45.
    add(QStringLiteral("uint Czas"), rnWartosc,
        QStringLiteral("#define Czas ((_w->GetTime()->tm_hour) * 100 + (_w->GetTime()->tm_min))"));
    add(QStringLiteral("slong TB"), rnWartosc, QStringLiteral("#define TB ((_w->GetTB)())"));
    add(QStringLiteral("uchar TC"), rnWartosc, QStringLiteral("#define TC ((_w->GetTC)())"));
    add(QStringLiteral("slong TF"), rnWartosc, QStringLiteral("#define TF ((_w->GetCzasFazy)())"));
    add(QStringLiteral("uchar PR"), rnWartosc, QStringLiteral("#define PR ((_w->GetPR)())"));
    add(QStringLiteral("uchar NS"), rnWartosc,
        QStringLiteral("#define NS ((_w->GetNowaSekunda)())"));
    // A push-button lamp is a 24 V output channel.
    add(QStringLiteral("proc SetLampka(uchar NrL, uchar Stan)"), rnProcedura,
        QStringLiteral("#define SetLampka(L, S) ((_w->SetWy24V)(L, S))"));
    add(QStringLiteral("fun Swieto(schar offset):uchar"), rnFunkcja,
        QStringLiteral("#define Swieto(X) ((_w->GetSwieto)(X))"));
    add(QStringLiteral("fun Faza_W(uchar f):uchar"), rnFunkcja,
        QStringLiteral("#define Faza_W(x) ((_w->GetWzbudzenieFazy)(x))"));
    add(QStringLiteral("uchar Faza"), rnWartosc,
        QStringLiteral("#define Faza ((_w->GetNumerFazy)())"));
    add(QStringLiteral("uchar Faza_P"), rnWartosc,
        QStringLiteral("#define Faza_P ((_w->GetNumerFazyPoprzedniej)())"));
    add(QStringLiteral("uchar Faza_O"), rnWartosc,
        QStringLiteral("#define Faza_O ((_w->GetOkresFazy)())"));
    add(QStringLiteral("uchar Faza_TO"), rnWartosc,
        QStringLiteral("#define Faza_TO ((_w->GetCzasOkresuFazy)())"));
    const std::pair<const char *, const char *> timeWords[] = {
        {"uchar Czas_Rok", "#define Czas_Rok ((_w->GetTime()->tm_year))"},
        {"uchar Czas_Miesiac", "#define Czas_Miesiac ((_w->GetTime()->tm_mon))"},
        {"uchar Czas_Dzien", "#define Czas_Dzien ((_w->GetTime()->tm_mday))"},
        {"uchar Czas_Dzien_tygodnia", "#define Czas_Dzien_tygodnia ((_w->GetTime()->tm_wday))"},
        {"uchar Czas_Dzien_roku", "#define Czas_Dzien_roku ((_w->GetTime()->tm_yday))"},
        {"uchar Czas_Godzina", "#define Czas_Godzina ((_w->GetTime()->tm_hour))"},
        {"uchar Czas_Minuta", "#define Czas_Minuta ((_w->GetTime()->tm_min))"},
        {"uchar Czas_Sekunda", "#define Czas_Sekunda ((_w->GetTime()->tm_sec))"},
        {"schar Czas_Letni", "#define Czas_Letni ((_w->GetTime()->tm_isdst))"},
        {"schar PRz", "#define PRz ((_w->GetPRz()))"},
    };
    for (const auto &[entry, line] : timeWords)
        add(QLatin1String(entry), rnWartosc, QLatin1String(line));
    add(QStringLiteral("return = "), rnBrak, {});
    // "##" lets DEBUG("tekst") with no further argument compile as well.
    add(QStringLiteral("proc DEBUG(format, ...)"), rnProcedura,
        QStringLiteral("#ifdef _DEBUG\n"
                       "#define DEBUG(format,...) ((_w->DebugOutput)(format, ##__VA_ARGS__))\n"
                       "#else\n"
                       "#define DEBUG(format,...)\n"
                       "#endif\n"));
}

void addConstantsAndSotu()
{
    const std::pair<const char *, int> constants[] = {
        {"PROSTO", 1},   {"LEWO", 2},   {"PRAWO", 3}, {"REJESTRACJA", 0},
        {"PRZYJAZD", 1}, {"ODJAZD", 2}, {"DRZWI", 3},
    };
    for (const auto &[name, value] : constants)
        add(QStringLiteral("int ") + QLatin1String(name), rnWartosc,
            fmt("#define %1 %2", QLatin1String(name), value));
    add(QStringLiteral("VDVFrame LSA"), rnWartosc, QStringLiteral("#define LSA (_w->GetVDV())"));

    const std::tuple<const char *, int, const char *> sotu[] = {
        {"SOTU_Force", rnFunkcja, "#define SOTU_Force(x) (_w->StanSOTU.forces & (1 << (x-1)))"},
        {"SOTU_Forces", rnWartosc, "#define SOTU_Forces (_w->StanSOTU.forces)"},
        {"SOTU_WalkHold", rnFunkcja,
         "#define SOTU_WalkHold(x) (_w->StanSOTU.WalkHolds & (1 << (x-1)))"},
        {"SOTU_WalkHolds", rnWartosc, "#define SOTU_WalkHolds (_w->StanSOTU.WalkHolds)"},
        {"SOTU_Extra", rnFunkcja, "#define SOTU_Extra(x) (_w->StanSOTU.extraf & (1 << (x-1)))"},
        {"SOTU_Extras", rnWartosc, "#define SOTU_Extras (_w->StanSOTU.extraf)"},
        {"SOTU_Misc", rnFunkcja, "#define SOTU_Misc(x) (_w->StanSOTU.misc & (1 << (x-1)))"},
        {"SOTU_Miscs", rnWartosc, "#define SOTU_Miscs (_w->StanSOTU.misc)"},
        {"SOTU_Misc_Y", rnFunkcja,
         "#define SOTU_Misc_Y(x, y) (SOTU_Miscs = (SOTU_Miscs & ~(1 << ((x) - 1))) | (!!(y) << "
         "((x) - 1)))"},
        {"SOTU_Misc_0", rnWartosc, "#define SOTU_Misc_0(x) (SOTU_Misc_Y((x), 0))"},
        {"SOTU_Misc_1", rnWartosc, "#define SOTU_Misc_1(x) (SOTU_Misc_Y((x), 1))"},
        {"SOTU_Stage", rnFunkcja, "#define SOTU_Stage (_w->StanSOTU.forceStage)"},
        {"SOTU_Stage_AUTO", rnWartosc, "#define SOTU_Stage_AUTO (0)"},
        {"SOTU_Control", rnFunkcja, "#define SOTU_Control (_w->StanSOTU.Unitcontrol)"},
    };
    for (const auto &[name, kind, line] : sotu)
        add(QStringLiteral("void ") + QLatin1String(name), kind, QLatin1String(line));

    for (int i = 0; i < 12; ++i) {
        const QString letter(QChar(u'A' + i));
        add(QStringLiteral("OKR_") + letter, rnWartosc, fmt("#define OKR_%1 %2", letter, i));
    }
}

} // namespace

const TSortedNames &TworzNazwy(const TProject &project)
{
    Nazwy.Clear();
    NazwyDefiny.Clear();

    if (rc.Debug != 0)
        NazwyDefiny.Add(QStringLiteral("#define _DEBUG"));
    addFixedWords();

    // A program's name stands for its position, the number SetNrProgramu returns. A program
    // without a name (a TRENDS program's default) gets no #define.
    for (int p = 0; p < rc.IloscProg; ++p) {
        const TProgram *program = Programy.GetProg(p);
        if (program == nullptr)
            break;
        const QString name = AnsiToText(program->Nazwa);
        if (!name.isEmpty())
            add(QStringLiteral("uchar ") + name, rnWartosc, fmt("#define %1 %2", name, p));
    }

    static const std::pair<const char *, const char *> groupWords[] = {
        {"_K", "#define %1_K ((_w->GetKolorGrupy)(%2))"},
        {"_S", "#define %1_S ((_w->GetStanGrupy)(%2))"},
        {"", "#define %1   ((_w->GetStanGrupy)(%2))"},
        {"_O", "#define %1_O ((_w->GetOkresGrupy)(%2))"},
        {"_W", "#define %1_W ((_w->GetWzbudzenieGrupy)(%2))"},
        {"_TO", "#define %1_TO ((_w->GetCzasOkresuGrupy)(%2))"},
        {"_TG", "#define %1_TG ((_w->GetCzasZielonegoGrupy)(%2))"},
        {"_TR", "#define %1_TR ((_w->GetCzasCzerwonegoGrupy)(%2))"},
        {"_TW", "#define %1_TW ((_w->GetCzasWzbudzeniaGrupy)(%2))"},
    };
    for (int i = 1; i <= std::min<int>(rc.IloscGrup, MaxGrup); ++i) {
        const QString name = AnsiToText(Grupy[i].Nazwa);
        if (name.isEmpty())
            continue;
        for (const auto &[suffix, line] : groupWords)
            add(QStringLiteral("uchar ") + name + QLatin1String(suffix), rnWartosc,
                fmt(line, name, i - 1));
    }

    for (int i = 1; i <= std::min<int>(rc.IloscGrupObcych, MaxGrupObcych); ++i) {
        const QString name = AnsiToText(GrupyObce[i].Nazwa);
        if (name.isEmpty())
            continue;
        add(QStringLiteral("uchar ") + name, rnWartosc,
            fmt("#define %1 ((_w->GetStanGrupyObcej)(%2))", name, i - 1));
        add(QStringLiteral("uchar ") + name + QStringLiteral("_O"), rnWartosc,
            fmt("#define %1_O ((_w->GetOkresGrupyObcej)(%2))", name, i - 1));
    }

    for (int i = 1; i <= std::min<int>(rc.IloscDet, MaxDet); ++i) {
        const QString name = AnsiToText(Detektory[i].Nazwa);
        if (name.isEmpty())
            continue;
        add(QStringLiteral("uchar ") + name, rnWartosc,
            fmt("#define %1 (_w->GetWzbudzenieDetektora)(%2)", name, i - 1));
        add(QStringLiteral("uchar ") + name + QStringLiteral("_Stan"), rnWartosc,
            fmt("#define %1_Stan (_w->GetStanDetektora)(%2)", name, i - 1));
        add(QStringLiteral("uchar ") + name + QStringLiteral("_Lpoj"), rnWartosc,
            fmt("#define %1_Lpoj (_w->GetLicznikDetektora)(%2)", name, i - 1));
    }

    for (int i = 1; i <= std::min<int>(rc.IloscDetObcych, MaxDetObcych); ++i) {
        const QString name = AnsiToText(DetObce[i].Nazwa);
        if (name.isEmpty())
            continue;
        add(QStringLiteral("uchar ") + name, rnWartosc,
            fmt("#define %1 ((_w->GetWzbudzenieDetektoraObcego)(%2))", name, i - 1));
        add(QStringLiteral("uchar ") + name + QStringLiteral("_Stan"), rnWartosc,
            fmt("#define %1_Stan ((_w->GetStanDetektoraObcego)(%2))", name, i - 1));
        add(QStringLiteral("uchar ") + name + QStringLiteral("_Lpoj"), rnWartosc,
            fmt("#define %1_Lpoj ((_w->GetLicznikDetektoraObcego)(%2))", name, i - 1));
    }

    for (int i = 1; i <= std::min<int>(rc.IloscWy24V, MaxWy24V); ++i) {
        const QString name = AnsiToText(Wy24V[i].Nazwa);
        if (!name.isEmpty())
            add(QStringLiteral("uchar ") + name, rnWartosc,
                fmt("#define %1 ((_w->GetWy24V)(%2))", name, i - 1));
    }

    for (int k = 0; k < ZmGlobalne.Count(); ++k) {
        const TRZmGlobalne &v = ZmGlobalne[k];
        const QString name = AnsiToText(v.zmienna);
        if (name.isEmpty())
            continue;
        const QString type = AnsiToText(v.Typ);
        // An empty initial value would leave "= ;", which does not compile.
        QString initial = AnsiToText(v.initial).trimmed();
        if (initial.isEmpty())
            initial = QStringLiteral("0");
        add(type + QLatin1Char(' ') + name, rnWartosc,
            QStringLiteral("%1 %2 = %3;").arg(type, name, initial));
    }

    // Exported variable k is the cell the controller sends to the others, the one InitSO
    // fills with its initial value.
    for (int k = 0; k < ZmExport.Count(); ++k) {
        const TRZmGlobalne &v = ZmExport[k];
        const QString name = AnsiToText(v.zmienna);
        if (!name.isEmpty())
            add(AnsiToText(v.Typ) + QLatin1Char(' ') + name, rnWartosc,
                fmt("#define %1 (_w->ZmienneEksportowe[%2])", name, k));
    }

    for (int k = 0; k < ZmImport.Count(); ++k) {
        const QString name = AnsiToText(ZmImport[k].zmienna);
        if (!name.isEmpty())
            add(QStringLiteral("sint ") + name, rnWartosc,
                fmt("#define %1 ((_w->GetZmiennaObca)(%2))", name, k));
    }

    for (int k = 0; k < UserVars.size(); ++k) {
        const QString name = UserVars.at(k).Name.trimmed();
        if (!name.isEmpty())
            NazwyDefiny.Add(fmt("#define %1 (_w->ZmienneUzytkownika[%2])", name, k));
    }

    const QList<TQueueChannel> &queues = project.QueueChannels();
    for (int k = 0; k < queues.size(); ++k) {
        const QString &name = queues.at(k).Name;
        if (name.isEmpty())
            continue;
        add(QStringLiteral("int ") + name, rnWartosc,
            fmt("#define %1 (_w->GetKolejka(%2))", name, k));
        add(QStringLiteral("void ") + name + QStringLiteral("_ZERO"), rnWartosc,
            fmt("#define %1_ZERO (_w->ClearKolejka(%2))", name, k));
    }

    addConstantsAndSotu();

    for (int i = 1; i <= std::min<int>(rc.IloscSter, MaxSter); ++i) {
        const QString name = AnsiToText(Sterowniki[i].Nazwa);
        add(QStringLiteral("uchar ") + name + QStringLiteral("_PR"), rnWartosc,
            fmt("#define %1_PR ((_w->GetProgramSterownikaObcego)(%2))", name, i - 1));
        add(QStringLiteral("uchar ") + name + QStringLiteral("_FA"), rnWartosc,
            fmt("#define %1_FA ((_w->GetFazaSterownikaObcego)(%2))", name, i - 1));
        add(QStringLiteral("slong ") + name + QStringLiteral("_TB"), rnWartosc,
            fmt("#define %1_TB ((_w->GetTBSterownikaObcego)(%2))", name, i - 1));
    }
    return Nazwy;
}

const TSortedNames &TworzNazwy()
{
    return TworzNazwy(GetCurrentProject());
}

// --- Check header and syntax check ---------------------------------------------------------

namespace {

QByteArray readWhole(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw TError(QStringLiteral("Nie można odczytać pliku \"%1\": %2")
                         .arg(QDir::toNativeSeparators(path), f.errorString()));
    return f.readAll();
}

void writeWhole(const QString &path, const QByteArray &bytes)
{
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw TError(QStringLiteral("Nie można zapisać pliku \"%1\": %2")
                         .arg(QDir::toNativeSeparators(path), f.errorString()));
}

} // namespace

QString TworzPlikiDoKompilacji(const TCompilerSetup &setup, const TProject &project)
{
    const QDir temp(setup.KatalogTemp);
    const QString plikInclude = temp.filePath(CheckHeaderName);
    TworzNazwy(project);
    QByteArray bytes;
    for (const char *header : {"Typy.h", "TypyAPP.h", "TypySO.h"})
        bytes += readWhole(temp.filePath(QLatin1String(header)));
    for (const QString &line : NazwyDefiny.Texts())
        bytes += TextToAnsi(line) + "\r\n";
    bytes += "struct TZmienneAPP *_w;\r\nTZmienneSO* _so;\r\n";
    QFile::remove(plikInclude);
    writeWhole(plikInclude, bytes);
    return plikInclude;
}

QString TworzPlikiDoKompilacji()
{
    return TworzPlikiDoKompilacji(CompilerSetup(), GetCurrentProject());
}

bool SyntaxCheck(const QString &functionName, int kind, const TAnsiString &text,
                 TAnsiString &result, bool onlyIfAlways, const TCompilerSetup &setup,
                 const TProject &project)
{
    Q_UNUSED(kind) // conditions and code are checked alike
    if (onlyIfAlways && !setup.ZawszeKompiluj)
        return false;
    TworzPlikiDoKompilacji(setup, project);
    result.clear();
    if (EmptyStr(text))
        return true;

    // The header is named without its folder: it lies beside the source, and a folder whose
    // path has characters outside the code page could not be written into 8-bit text. The
    // #line makes the function head line 1, so the user's first line is line 2 and the error
    // window's digest (one less) shows it as 1, as the editor does.
    const QString source = QDir(setup.KatalogTemp).filePath(CheckSourceName);
    QByteArray bytes = "#include \"" + CheckHeaderName.toLatin1() + "\"\r\n#line 1\r\n";
    bytes += "char " + TextToAnsi(functionName) + "(void) {\r\n";
    bytes += text;
    bytes += "\r\n};\r\n";
    writeWhole(source, bytes);
    result = SystemCMD({setup.CompilerPath(), {source, QStringLiteral("-fsyntax-only")}});
    QFile::remove(source);
    return true;
}

bool SyntaxCheck(const QString &functionName, int kind, const TAnsiString &text,
                 TAnsiString &result, bool onlyIfAlways)
{
    return SyntaxCheck(functionName, kind, text, result, onlyIfAlways, CompilerSetup(),
                       GetCurrentProject());
}

// --- Reserved names -------------------------------------------------------------------------

QStringList DerivedNames(TNameCategory category, const QString &name)
{
    auto with = [&name](std::initializer_list<const char *> suffixes) {
        QStringList out;
        for (const char *s : suffixes)
            out.append(name + QLatin1String(s));
        return out;
    };
    switch (category) {
    case TNameCategory::Group:
        return with({"", "_K", "_S", "_O", "_W", "_TO", "_TG", "_TR", "_TW"});
    case TNameCategory::ForeignGroup:
        return with({"", "_O"});
    case TNameCategory::Detector:
    case TNameCategory::ForeignDetector:
        return with({"", "_Stan", "_Lpoj"});
    case TNameCategory::QueueChannel:
        return with({"", "_ZERO"});
    case TNameCategory::ForeignController:
        return with({"_PR", "_FA", "_TB"});
    case TNameCategory::Program:
    case TNameCategory::Output24V:
    case TNameCategory::Variable:
        break;
    }
    return {name};
}

bool IsReservedObjectName(TNameCategory category, const QString &name)
{
    if (name.isEmpty())
        return false;
    const QStringList names = DerivedNames(category, name);
    return std::any_of(names.begin(), names.end(), IsReservedName);
}

QStringList ReservedNamesInProject(const TProject &project)
{
    QStringList found;
    auto check = [&found](TNameCategory category, const QString &name) {
        if (IsReservedObjectName(category, name) && !found.contains(name))
            found.append(name);
    };
    for (int p = 0; p < std::min(int(rc.IloscProg), Programy.Ilosc()); ++p)
        check(TNameCategory::Program, AnsiToText(Programy.GetProg(p)->Nazwa));
    for (int i = 1; i <= std::min<int>(rc.IloscGrup, MaxGrup); ++i)
        check(TNameCategory::Group, AnsiToText(Grupy[i].Nazwa));
    for (int i = 1; i <= std::min<int>(rc.IloscGrupObcych, MaxGrupObcych); ++i)
        check(TNameCategory::ForeignGroup, AnsiToText(GrupyObce[i].Nazwa));
    for (int i = 1; i <= std::min<int>(rc.IloscDet, MaxDet); ++i)
        check(TNameCategory::Detector, AnsiToText(Detektory[i].Nazwa));
    for (int i = 1; i <= std::min<int>(rc.IloscDetObcych, MaxDetObcych); ++i)
        check(TNameCategory::ForeignDetector, AnsiToText(DetObce[i].Nazwa));
    for (int i = 1; i <= std::min<int>(rc.IloscWy24V, MaxWy24V); ++i)
        check(TNameCategory::Output24V, AnsiToText(Wy24V[i].Nazwa));
    for (const TZmGlobalne *list : {&ZmGlobalne, &ZmExport, &ZmImport})
        for (const TRZmGlobalne &v : *list)
            check(TNameCategory::Variable, AnsiToText(v.zmienna));
    for (const TUserVar &v : UserVars)
        check(TNameCategory::Variable, v.Name.trimmed());
    for (const TQueueChannel &q : project.QueueChannels())
        check(TNameCategory::QueueChannel, q.Name);
    for (int i = 1; i <= std::min<int>(rc.IloscSter, MaxSter); ++i)
        check(TNameCategory::ForeignController, AnsiToText(Sterowniki[i].Nazwa));
    return found;
}

void CheckReservedNames(const TProject &project)
{
    const QStringList found = ReservedNamesInProject(project);
    if (!found.isEmpty())
        throw TError(QStringLiteral("Nazwa \"%1\" jest nieprawidłowa: program sterownika "
                                    "używa jej na własne potrzeby. Zmień ją przed generowaniem.")
                         .arg(found.first()));
}
