#include "files/ProjectDiff.h"

#include "files/JsonReader.h"
#include "model/Error.h"

#include <QHash>
#include <QStringList>

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>

namespace {

using simdjson::dom::array;
using simdjson::dom::element;
using simdjson::dom::element_type;
using simdjson::dom::object;

// What a section's or a list's elements are called, for "dodany"/"dodana"/"dodane".
enum class TGender { Masculine, Feminine, Neuter };

// One step of the path from an item to a value: a member or a 0-based array position.
struct TStep
{
    std::string_view key;
    qsizetype index = -1;
};

QString text(std::string_view s)
{
    return QString::fromUtf8(s.data(), qsizetype(s.size()));
}

// A text member of an object element; empty when it is missing or no text.
std::string_view textMember(element e, const char *key)
{
    std::string_view value;
    if (e.at_key(key).get(value) != simdjson::SUCCESS)
        return {};
    return value;
}

// The project writer's layout (JsonWriter.h): every member and element on a line of its own,
// indented one tab per level, texts escaped so that they hold no line break or tab. Children of
// a container are found from the lines alone, which lets the comparison skip what is equal
// byte for byte and parse only what is not: two large projects differ in a few places.
struct TChild
{
    std::string_view key; // members only
    std::string_view value;
};

// The children of the container written as value at depth (tabs before its closing bracket);
// false when the text is not in the writer's layout.
bool splitChildren(std::string_view value, size_t depth, std::vector<TChild> &out)
{
    out.clear();
    if (value == "{}" || value == "[]")
        return true;
    if (value.size() < 4 || (value.front() != '{' && value.front() != '[') || value[1] != '\n')
        return false;
    const bool members = value.front() == '{';
    if (value.back() != (members ? '}' : ']'))
        return false;
    const std::string_view end = value.substr(0, value.size() - 1);
    size_t line = 2;
    size_t childStart = std::string_view::npos;
    const auto finish = [&](size_t stop) {
        // The child's text ends before the line break and the separating comma.
        std::string_view text = value.substr(childStart, stop - childStart);
        if (!text.empty() && text.back() == ',')
            text.remove_suffix(1);
        TChild child;
        if (members) {
            if (text.size() < 4 || text.front() != '"')
                return false;
            const size_t close = text.find("\": ", 1);
            if (close == std::string_view::npos)
                return false;
            child.key = text.substr(1, close - 1);
            child.value = text.substr(close + 3);
        } else {
            child.value = text;
        }
        out.push_back(child);
        return true;
    };
    while (line <= end.size()) {
        size_t tabs = 0;
        while (line + tabs < end.size() && end[line + tabs] == '\t')
            ++tabs;
        const char first = line + tabs < end.size() ? end[line + tabs] : '\0';
        if (tabs == depth + 1 && first != '}' && first != ']') {
            // (A line at this depth that closes a bracket ends a child written over lines.)
            if (childStart != std::string_view::npos && !finish(line - 1))
                return false;
            childStart = line + tabs;
        } else if (tabs <= depth) {
            // Only the closing bracket stands at the container's own depth.
            return line + tabs == end.size() && childStart != std::string_view::npos &&
                   finish(line - 1);
        }
        const size_t next = end.find('\n', line);
        if (next == std::string_view::npos)
            return false;
        line = next + 1;
    }
    return false;
}

// One JSON text parsed on its own; the element is valid until the next Parse.
class TParsed
{
public:
    std::optional<element> Parse(std::string_view text)
    {
        element e;
        if (fParser.parse(text.data(), text.size(), true).get(e) != simdjson::SUCCESS)
            throw TError(QStringLiteral("Dokument nie jest poprawnym JSON-em"));
        return e;
    }

private:
    simdjson::dom::parser fParser;
};

std::string_view childValue(const std::vector<TChild> &children, std::string_view key)
{
    for (const TChild &c : children) {
        if (c.key == key)
            return c.value;
    }
    return {};
}

// Names of the groups, detectors and programs of one document, by 1-based number, for lines
// that mention them by number ("K3 [3]", "[2] PrSzczyt").
class TNames
{
public:
    explicit TNames(object root)
    {
        fill(root, "Groups", fGroups);
        fill(root, "Detectors", fDetectors);
        fill(root, "Programs", fPrograms);
    }
    // The same from a document's members in the writer's layout: each item's own "Name" line.
    explicit TNames(const std::vector<TChild> &members)
    {
        fill(members, "Groups", fGroups);
        fill(members, "Detectors", fDetectors);
        fill(members, "Programs", fPrograms);
    }

    bool HasGroup(qint64 n) const { return n >= 1 && n <= fGroups.size(); }
    bool HasProgram(qint64 position) const { return position >= 0 && position < fPrograms.size(); }
    QString Group(qint64 n) const { return numbered(fGroups, n); }
    QString Detector(qint64 n) const { return numbered(fDetectors, n); }
    // Programs by their position, counted from 0 as the program list and the schedule show them
    // ("PR2"), whereas the document's list counts items from 1.
    QString Program(qint64 position) const
    {
        return ProgramLabel(position, HasProgram(position) ? fPrograms.at(position) : QString());
    }
    static QString ProgramLabel(qint64 position, const QString &name)
    {
        return name.isEmpty() ? QStringLiteral("[%1]").arg(position)
                              : QStringLiteral("[%1] %2").arg(position).arg(name);
    }

private:
    static void fill(object root, const char *section, QStringList &names)
    {
        array list;
        if (root.at_key(section).get(list) != simdjson::SUCCESS)
            return;
        for (element e : list) {
            std::string_view name;
            if (e.at_key("Name").get(name) == simdjson::SUCCESS)
                names.append(text(name));
            else
                names.append(QString());
        }
    }
    static void fill(const std::vector<TChild> &members, std::string_view section,
                     QStringList &names)
    {
        std::vector<TChild> items;
        if (!splitChildren(childValue(members, section), 1, items))
            return;
        TParsed parsed;
        for (const TChild &item : items) {
            QString name;
            const size_t at = item.value.find("\n\t\t\t\"Name\": \"");
            if (at != std::string_view::npos) {
                std::string_view literal = item.value.substr(at + 12);
                literal = literal.substr(0, literal.find('\n'));
                if (!literal.empty() && literal.back() == ',')
                    literal.remove_suffix(1);
                std::string_view decoded;
                if (parsed.Parse(literal)->get(decoded) == simdjson::SUCCESS)
                    name = text(decoded);
            }
            names.append(name);
        }
    }
    static QString numbered(const QStringList &names, qint64 n)
    {
        const QString name = n >= 1 && n <= names.size() ? names.at(n - 1) : QString();
        return name.isEmpty() ? QStringLiteral("[%1]").arg(n)
                              : QStringLiteral("%1 [%2]").arg(name).arg(n);
    }

    QStringList fGroups;
    QStringList fDetectors;
    QStringList fPrograms;
};

// clang-format off
// The sections as the engineer knows them; a section not listed keeps its document name.
const QHash<QString, QString> kSectionLabels = {
    {"Identification", "Identyfikacja"},       {"Network", "Sieć"},
    {"Modules", "Wyposażenie"},                {"Groups", "Grupy"},
    {"Controllers", "Sterowniki obce"},        {"Schedule", "Harmonogram"},
    {"ForeignGroups", "Grupy obce"},           {"Dimming", "Ściemnianie"},
    {"IntergreenMatrix", "Macierz międzyzielonych"},
    {"Detectors", "Detektory"},                {"ForeignDetectors", "Detektory obce"},
    {"GlobalVariables", "Zmienne globalne"},   {"ImportedVariables", "Zmienne importowane"},
    {"ExportedVariables", "Zmienne eksportowane"},
    {"UserVariables", "Zmienne użytkownika"},  {"Programs", "Programy"},
    {"Trends", "TRENDS"},                      {"Outs24V", "Wyjścia 24V"},
    {"StatisticsChannels", "Kanały statystyk"}, {"QueueChannels", "Kanały kolejek"},
    {"ReportingPoints", "Punkty raportowania"}, {"StatisticThresholds", "Progi statystyk"},
    {"Coordination", "Koordynacja"},           {"UserFunctions", "Funkcje użytkownika"},
    {"Controller", "Sterownik"},               {"Debug", "DEBUG"},
    {"Menu", "Ukończone kroki"},               {"YellowProgramNr", "Program żółty migający"},
    {"EnterProgramNr", "Program wejściowy"},   {"FailProgramNr", "Program awaryjny"},
    {"SOTUProgramNr", "Program SOTU"},
};

// Members by their place in the document ("#" stands for any array position). An empty label
// leaves the step out of the line (its position's label says it all); a member not listed keeps
// its document name.
const QHash<QString, QString> kMemberLabels = {
    {"Identification/City", "Miasto"}, {"Identification/Object", "Obiekt"},
    {"Identification/Investor", "Inwestor"}, {"Identification/Notes", "Uwagi"},
    {"Identification/Project", "Projekt"}, {"Identification/Program", "Program"},
    {"Identification/Project/Author", "Projektant"}, {"Identification/Project/Company", "Firma"},
    {"Identification/Project/Date", "Data"}, {"Identification/Project/Symbol", "Symbol"},
    {"Identification/Program/Author", "Programista"}, {"Identification/Program/Company", "Firma"},
    {"Identification/Program/Date", "Data"}, {"Identification/Program/Version", "Wersja"},
    {"Identification/Version", "Wersja Velmora"},
    {"Network/Name", "Nazwa"}, {"Network/IpAddress", "Adres IP"}, {"Network/NetMask", "Maska"},
    {"Network/GatewayAddress", "Brama"}, {"Network/TimeServerAddress", "Serwer czasu"},
    {"Network/InCorvexVpn", "W sieci VPN"},
    {"Modules/CasketType", "Szafa"}, {"Modules/VirtualGroupsCount", "Grupy wirtualne"},
    {"Modules/Base", ""}, {"Modules/Additional", ""},
    {"Modules/#/#/Name", "Nazwa"}, {"Modules/#/#/BaseAddr", "Adres"},
    {"Modules/#/#/Serial", "Numer fabryczny"}, {"Modules/#/#/Type", "Typ"},
    {"Groups/#/Name", "Nazwa"}, {"Groups/#/Type", "Typ"}, {"Groups/#/Lamps", "Sygnalizatory"},
    {"Groups/#/Addr", "Adres"}, {"Groups/#/Module", "Moduł"}, {"Groups/#/Channel", "Kanał"},
    {"Groups/#/Crossing", "Skrzyżowanie"}, {"Groups/#/ZM", "Żółte migające"},
    {"Groups/#/DetLamp", "Lampka detektora"},
    {"Controllers/#/Name", "Nazwa"}, {"Controllers/#/Ip", "Adres IP"},
    {"Controllers/#/Description", "Opis"},
    {"Schedule/#/Time", ""}, {"Schedule/#/Program", ""},
    {"ForeignGroups/#/Name", "Nazwa"}, {"ForeignGroups/#/Group", "Grupa"},
    {"ForeignGroups/#/Controller", "Sterownik"},
    {"Dimming/Mode", "Tryb"}, {"Dimming/City", "Miasto"},
    {"Dimming/OnCorrection", "Korekta włączenia"}, {"Dimming/OffCorrection", "Korekta wyłączenia"},
    {"Dimming/Longitude", "Długość geograficzna"}, {"Dimming/Latitude", "Szerokość geograficzna"},
    {"IntergreenMatrix/Base", ""}, {"IntergreenMatrix/Correction", "korekta"},
    {"Detectors/#/Name", "Nazwa"}, {"Detectors/#/Type", "Typ"}, {"Detectors/#/Addr", "Adres"},
    {"Detectors/#/Module", "Moduł"}, {"Detectors/#/Channel", "Kanał"},
    {"Detectors/#/IsCounting", "Liczący"}, {"Detectors/#/IsNegated", "Negacja"},
    {"Detectors/#/Fault", "Awaria"}, {"Detectors/#/Lamp", "Lampka"},
    {"Detectors/#/Length", "Długość"}, {"Detectors/#/Times", ""},
    {"ForeignDetectors/#/Name", "Nazwa"}, {"ForeignDetectors/#/Controller", "Sterownik"},
    {"ForeignDetectors/#/Detector", "Detektor"},
    {"GlobalVariables/#/Type", "Typ"}, {"GlobalVariables/#/Comment", "Komentarz"},
    {"GlobalVariables/#/InitValue", "Wartość początkowa"},
    {"ImportedVariables/#/Type", "Typ"}, {"ImportedVariables/#/Comment", "Komentarz"},
    {"ImportedVariables/#/InitValue", "Wartość początkowa"},
    {"ExportedVariables/#/Type", "Typ"}, {"ExportedVariables/#/Comment", "Komentarz"},
    {"ExportedVariables/#/InitValue", "Wartość początkowa"},
    {"UserVariables/#/InitValue", "Wartość początkowa"},
    {"UserVariables/#/Description", "Opis"}, {"UserVariables/#/ReadOnly", "Tylko do odczytu"},
    {"Programs/#/Type", "typ"}, {"Programs/#/Name", "nazwa"}, {"Programs/#/Cycle", "cykl"},
    {"Programs/#/Offset", "offset"}, {"Programs/#/Coordination", "koordynacja"},
    {"Programs/#/Nr", "numer"}, {"Programs/#/Phases", ""}, {"Programs/#/Groups", ""},
    {"Programs/#/Phases/#/Groups", "grupy"}, {"Programs/#/Phases/#/Detectors", "detektory"},
    {"Programs/#/Phases/#/TPG", ""}, {"Programs/#/Phases/#/Periods", ""},
    {"Programs/#/Phases/#/Options", "opcje"}, {"Programs/#/Phases/#/Conditions", ""},
    {"Programs/#/Phases/#/BeforeChoice", "przed wyborem"},
    {"Programs/#/Phases/#/AfterChoice", "po wyborze"},
    {"Programs/#/Phases/#/HoldCondition", "warunek podtrzymania"},
    {"Programs/#/Phases/#/KeepCondition", "warunek podtrzymania"},
    {"Programs/#/Phases/#/Description", "opis"}, {"Programs/#/Phases/#/Tmin", "Tmin"},
    {"Programs/#/Phases/#/Tmax", "Tmax"},
    {"Programs/#/Phases/#/Conditions/#/Phase", "faza"},
    {"Programs/#/Phases/#/Conditions/#/Condition", "warunek"},
    {"Programs/#/Groups/#/Nr", "numer"}, {"Programs/#/Groups/#/Options", "opcje"},
    {"Programs/#/Groups/#/DetectorsFunction", "funkcja detektorów"},
    {"Programs/#/Groups/#/BeforeCondition", "warunek przedłużenia"},
    {"Programs/#/Groups/#/StopCondition", "warunek zatrzymania"},
    {"Programs/#/Groups/#/StartBlockade", "blokada startu"},
    {"Programs/#/Groups/#/Detectors", "detektory"}, {"Programs/#/Groups/#/Periods", ""},
    {"Programs/#/Groups/#/Periods/#/Color", "kolor"},
    {"Programs/#/Groups/#/Periods/#/Time", "czas"},
    {"Programs/#/Groups/#/Periods/#/DetectorFunction", "funkcja detektora"},
    {"Programs/#/Groups/#/Periods/#/EndFunction", "funkcja zakończenia"},
    {"Trends/Enabled", "Włączone"},
    {"Outs24V/#/Name", "Nazwa"}, {"Outs24V/#/Function", "Funkcja"},
    {"Outs24V/#/Group", "Grupa"}, {"Outs24V/#/Detector", "Detektor"},
    {"Outs24V/#/InputType", "Typ wyjścia"}, {"Outs24V/#/LampType", "Typ lampki"},
    {"Outs24V/#/Addr", "Adres"}, {"Outs24V/#/Module", "Moduł"}, {"Outs24V/#/Channel", "Kanał"},
    {"StatisticsChannels/#/Name", "Nazwa"}, {"StatisticsChannels/#/Distance", "Odległość"},
    {"QueueChannels/#/Name", "Nazwa"},
    {"QueueChannels/#/InDetectors", "Detektory wjazdu"},
    {"QueueChannels/#/OutDetectors", "Detektory wyjazdu"},
    {"ReportingPoints/#/Name", "Nazwa"}, {"ReportingPoints/#/Number", "Numer"},
    {"ReportingPoints/#/Description", "Opis"},
    {"StatisticThresholds/#/Name", "Nazwa"}, {"StatisticThresholds/#/Threshold", "Próg"},
    {"Coordination/Role", "Rola"}, {"Coordination/TimeSource", "Źródło czasu"},
    {"Coordination/ProgramSource", "Źródło programu"},
    {"Controller/Name", "Nazwa"}, {"Controller/Type", "Typ"},
    {"Controller/WorkMode", "Tryb pracy"}, {"Controller/TimeSource", "Źródło czasu"},
    {"Controller/ButtonType", "Przyciski"}, {"Controller/PolicemanPanel", "Pulpit policyjny"},
    {"Controller/Aggregation", "Agregacja"}, {"Controller/Signals", "Sygnały"},
    {"UserFunctions/SetProgram", "Wybór programu"},
    {"UserFunctions/BeforeCalculations", "Przed obliczeniami"},
    {"UserFunctions/AfterCalculations", "Po obliczeniach"},
    {"UserFunctions/OncePerSecond", "Raz na sekundę"},
};
// clang-format on

const QHash<QString, TGender> kGenders = {
    {QStringLiteral("Groups"), TGender::Feminine},
    {QStringLiteral("ForeignGroups"), TGender::Feminine},
    {QStringLiteral("GlobalVariables"), TGender::Feminine},
    {QStringLiteral("ImportedVariables"), TGender::Feminine},
    {QStringLiteral("ExportedVariables"), TGender::Feminine},
    {QStringLiteral("UserVariables"), TGender::Feminine},
    {QStringLiteral("Programs/#/Phases"), TGender::Feminine},
    {QStringLiteral("Programs/#/Groups"), TGender::Feminine},
    {QStringLiteral("Outs24V"), TGender::Neuter},
    {QStringLiteral("Modules/Additional"), TGender::Neuter},
};

const char *const kDays[] = {"poniedziałek", "wtorek", "środa",    "czwartek",
                             "piątek",       "sobota", "niedziela"};
const char *const kDetectorTimes[] = {"TO1", "TP1", "TN1", "TO2", "TP2", "TN2", "TO3", "TP3",
                                      "TN3", "TO4", "TP4", "TN4", "TO5", "TP5", "TN5"};

bool isKeyedByName(std::string_view schema)
{
    return schema == "GlobalVariables" || schema == "ImportedVariables" ||
           schema == "ExportedVariables" || schema == "UserVariables";
}

// Lists whose elements are a set, shown as what joined and what left it.
enum class TSetKind { None, GroupBits, Detectors };

TSetKind setKind(std::string_view schema)
{
    if (schema == "Programs/#/Phases/#/Groups")
        return TSetKind::GroupBits;
    if (schema == "Programs/#/Phases/#/Detectors" || schema == "Programs/#/Groups/#/Detectors" ||
        schema == "QueueChannels/#/InDetectors" || schema == "QueueChannels/#/OutDetectors")
        return TSetKind::Detectors;
    return TSetKind::None;
}

// Values that name a program by its 0-based position.
bool isProgramPosition(std::string_view schema)
{
    return schema == "Schedule/#/Program/#" || schema == "YellowProgramNr" ||
           schema == "EnterProgramNr" || schema == "FailProgramNr" || schema == "SOTUProgramNr";
}

QString quoted(std::string_view s)
{
    QString out;
    out.reserve(qsizetype(s.size()) + 2);
    out += u'"';
    for (const QChar c : text(s)) {
        switch (c.unicode()) {
        case u'"':
            out += QStringLiteral("\\\"");
            break;
        case u'\\':
            out += QStringLiteral("\\\\");
            break;
        case u'\n':
            out += QStringLiteral("\\n");
            break;
        case u'\r':
            out += QStringLiteral("\\r");
            break;
        case u'\t':
            out += QStringLiteral("\\t");
            break;
        default:
            if (c.unicode() < 32)
                out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    out += u'"';
    return out;
}

QByteArray json(const std::optional<element> &e)
{
    if (!e)
        return QByteArrayLiteral("null");
    const std::string s = simdjson::minify(*e);
    return QByteArray(s.data(), qsizetype(s.size()));
}

bool isNull(const std::optional<element> &e)
{
    return !e || e->is_null();
}

std::optional<qint64> integer(const std::optional<element> &e)
{
    int64_t v = 0;
    if (e && e->get_int64().get(v) == simdjson::SUCCESS)
        return qint64(v);
    return std::nullopt;
}

bool same(element a, element b);

bool allZero(element e)
{
    array list;
    if (e.get(list) != simdjson::SUCCESS)
        return false;
    for (element v : list) {
        if (integer(v).value_or(1) != 0)
            return false;
    }
    return true;
}

bool sameScalar(element a, element b)
{
    switch (a.type()) {
    case element_type::STRING:
        return std::string_view(a) == std::string_view(b);
    case element_type::INT64:
        return int64_t(a) == int64_t(b);
    case element_type::BOOL:
        return bool(a) == bool(b);
    case element_type::NULL_VALUE:
        return true;
    default:
        return simdjson::minify(a) == simdjson::minify(b);
    }
}

bool same(element a, element b)
{
    if (a.type() != b.type())
        return false;
    if (a.type() == element_type::ARRAY) {
        const array x = a, y = b;
        if (x.size() != y.size())
            return false;
        auto j = y.begin();
        for (element e : x) {
            if (!same(e, *j))
                return false;
            ++j;
        }
        return true;
    }
    if (a.type() == element_type::OBJECT) {
        const object x = a, y = b;
        if (x.size() != y.size())
            return false;
        auto j = y.begin();
        for (const auto &member : x) {
            // The writer writes every object of a kind with the same members in the same order.
            if (member.key != j.key() || !same(member.value, j.value()))
                return false;
            ++j;
        }
        return true;
    }
    return sameScalar(a, b);
}

class TComparison
{
public:
    TComparison(object a, object b) : fA(a), fB(b), fNamesA(a), fNamesB(b) {}
    TComparison(const std::vector<TChild> &a, const std::vector<TChild> &b) : fNamesA(a), fNamesB(b)
    {}

    // The documents' members in the writer's layout: what is equal as text is equal, the rest is
    // parsed and compared, a list item by item.
    std::vector<TProjectDifference> RunOnText(const std::vector<TChild> &a,
                                              const std::vector<TChild> &b)
    {
        for (const TChild &member : a) {
            const auto other = std::find_if(b.begin(), b.end(),
                                            [&](const TChild &c) { return c.key == member.key; });
            if (other == b.end())
                sectionText(member.key, member.value, {});
            else if (other->value != member.value)
                sectionText(member.key, member.value, other->value);
        }
        for (const TChild &member : b) {
            if (std::none_of(a.begin(), a.end(),
                             [&](const TChild &c) { return c.key == member.key; }))
                sectionText(member.key, {}, member.value);
        }
        return std::move(fOut);
    }

    std::vector<TProjectDifference> Run()
    {
        for (const auto &member : fA) {
            element other;
            const bool inB = fB.at_key(member.key).get(other) == simdjson::SUCCESS;
            section(member.key, member.value, inB ? std::optional<element>(other) : std::nullopt);
        }
        for (const auto &member : fB) {
            element other;
            if (fA.at_key(member.key).get(other) != simdjson::SUCCESS)
                section(member.key, std::nullopt, member.value);
        }
        return std::move(fOut);
    }

private:
    // A top-level member that differs, from its texts (empty: the document lacks it).
    void sectionText(std::string_view key, std::string_view a, std::string_view b)
    {
        TParsed pa, pb;
        std::vector<TChild> ia, ib;
        const bool positional = !isKeyedByName(key) && !a.empty() && !b.empty() &&
                                a.front() == '[' && b.front() == '[' && splitChildren(a, 1, ia) &&
                                splitChildren(b, 1, ib);
        if (!positional) {
            section(key, a.empty() ? std::nullopt : pa.Parse(a),
                    b.empty() ? std::nullopt : pb.Parse(b));
            return;
        }
        startSection(key);
        for (size_t n = 0; n < std::max(ia.size(), ib.size()); ++n) {
            if (n < ia.size() && n < ib.size() && ia[n].value == ib[n].value)
                continue;
            const std::optional<element> ea =
                n < ia.size() ? pa.Parse(ia[n].value) : std::optional<element>();
            const std::optional<element> eb =
                n < ib.size() ? pb.Parse(ib[n].value) : std::optional<element>();
            startItem(QString::number(n + 1), true, itemLabel(qsizetype(n), ea ? *ea : *eb));
            item(ea, eb);
        }
    }

    void startSection(std::string_view key)
    {
        fSection = text(key);
        fSectionLabel = kSectionLabels.value(fSection, fSection);
        fSchema.assign(key);
        fItem.clear();
        fItemLabel.clear();
        fItemIsNumber = false;
        fInItem = false;
        fPath.clear();
    }

    // One top-level member.
    void section(std::string_view key, std::optional<element> a, std::optional<element> b)
    {
        startSection(key);
        const element_type kind = (a ? *a : *b).type();
        if (kind == element_type::ARRAY)
            items(a, b);
        else
            value(a, b);
    }

    // The elements of a section that is a list: each is an item of its own.
    void items(std::optional<element> a, std::optional<element> b)
    {
        const std::optional<array> x = asArray(a), y = asArray(b);
        if (isKeyedByName(fSchema)) {
            keyedItems(x, y);
            return;
        }
        const qsizetype nx = x ? qsizetype(x->size()) : 0, ny = y ? qsizetype(y->size()) : 0;
        array::iterator i = x ? x->begin() : array::iterator(),
                        j = y ? y->begin() : array::iterator();
        for (qsizetype n = 0; n < qMax(nx, ny); ++n) {
            const std::optional<element> ea = n < nx ? std::optional<element>(*i) : std::nullopt;
            const std::optional<element> eb = n < ny ? std::optional<element>(*j) : std::nullopt;
            startItem(QString::number(n + 1), true, itemLabel(n, ea ? *ea : *eb));
            item(ea, eb);
            if (n < nx)
                ++i;
            if (n < ny)
                ++j;
        }
    }

    void keyedItems(const std::optional<array> &x, const std::optional<array> &y)
    {
        const auto nameOf = [](element e) { return textMember(e, "Name"); };
        const auto find = [&](const std::optional<array> &list, std::string_view name) {
            std::optional<element> found;
            if (list) {
                for (element e : *list) {
                    if (nameOf(e) == name) {
                        found = e;
                        break;
                    }
                }
            }
            return found;
        };
        if (x) {
            for (element ea : *x) {
                const QString name = text(nameOf(ea));
                startItem(name, false, name);
                item(ea, find(y, nameOf(ea)));
            }
        }
        if (y) {
            for (element eb : *y) {
                if (find(x, nameOf(eb)))
                    continue;
                const QString name = text(nameOf(eb));
                startItem(name, false, name);
                item(std::nullopt, eb);
            }
        }
    }

    void startItem(const QString &item, bool isNumber, const QString &label)
    {
        fInItem = true;
        fItem = item;
        fItemIsNumber = isNumber;
        fItemLabel = label;
    }

    void item(std::optional<element> a, std::optional<element> b)
    {
        const std::string saved = fSchema;
        fSchema += "/#";
        if (isNull(a) || isNull(b)) {
            if (!isNull(a) || !isNull(b))
                wholeElement(a, b);
        } else if (fSection == QLatin1String("Programs") && !sameType(*a, *b)) {
            // Another kind of program in this position: its members mean other things.
            report(a, b,
                   QStringLiteral("zastąpiony (typ %1 -> %2)")
                       .arg(quoted(textMember(*a, "Type")), quoted(textMember(*b, "Type"))));
        } else {
            value(a, b);
        }
        fSchema = saved;
    }

    static bool sameType(element a, element b)
    {
        return textMember(a, "Type") == textMember(b, "Type");
    }

    // Any value at the current path.
    void value(std::optional<element> a, std::optional<element> b)
    {
        if (isNull(a) && isNull(b))
            return;
        if (isNull(a) || isNull(b) || a->type() != b->type()) {
            // A list or object on one side only is compared with an empty one, so that what it
            // holds shows element by element.
            const element present = isNull(a) ? *b : *a;
            if ((isNull(a) || isNull(b)) &&
                (present.type() == element_type::ARRAY || present.type() == element_type::OBJECT)) {
                if (present.type() == element_type::ARRAY)
                    arrays(a, b);
                else
                    objects(asObject(a), asObject(b));
                return;
            }
            changed(a, b);
            return;
        }
        switch (a->type()) {
        case element_type::OBJECT:
            objects(asObject(a), asObject(b));
            return;
        case element_type::ARRAY:
            arrays(a, b);
            return;
        default:
            if (!sameScalar(*a, *b))
                changed(a, b);
            return;
        }
    }

    void objects(const std::optional<object> &x, const std::optional<object> &y)
    {
        const auto member = [](const std::optional<object> &o, std::string_view key) {
            element e;
            if (o && o->at_key(key).get(e) == simdjson::SUCCESS)
                return std::optional<element>(e);
            return std::optional<element>();
        };
        if (x) {
            for (const auto &m : *x) {
                enter(m.key);
                value(m.value, member(y, m.key));
                leave();
            }
        }
        if (y) {
            for (const auto &m : *y) {
                if (member(x, m.key))
                    continue;
                enter(m.key);
                value(std::nullopt, m.value);
                leave();
            }
        }
    }

    // Lists inside an item: by position, except sets. An object on one side only is added or
    // removed as a whole, and so is a list of values, except a row of the intergreen matrix:
    // the matrix grows with the groups, and a cell that does not exist is an empty one.
    void arrays(std::optional<element> a, std::optional<element> b)
    {
        const std::optional<array> x = asArray(a), y = asArray(b);
        const TSetKind kind = setKind(fSchema);
        if (kind != TSetKind::None) {
            if (!a || !b || !same(*a, *b))
                setChanged(kind, x, y, a, b);
            return;
        }
        const bool matrix =
            fSchema == "IntergreenMatrix/Base" || fSchema == "IntergreenMatrix/Correction";
        const qsizetype nx = x ? qsizetype(x->size()) : 0, ny = y ? qsizetype(y->size()) : 0;
        array::iterator i = x ? x->begin() : array::iterator(),
                        j = y ? y->begin() : array::iterator();
        const std::string saved = fSchema;
        fSchema += "/#";
        for (qsizetype n = 0; n < qMax(nx, ny); ++n) {
            const std::optional<element> ea = n < nx ? std::optional<element>(*i) : std::nullopt;
            const std::optional<element> eb = n < ny ? std::optional<element>(*j) : std::nullopt;
            fPath.push_back(TStep{{}, n});
            const element_type kindOf = !isNull(ea)   ? ea->type()
                                        : !isNull(eb) ? eb->type()
                                                      : element_type::NULL_VALUE;
            const bool oneSide = isNull(ea) != isNull(eb);
            // A program added or removed brings or takes its list of detector times; times that
            // were never set are no change of their own.
            const bool unsetTimes =
                oneSide && fSchema == "Detectors/#/Times/#" && allZero(isNull(ea) ? *eb : *ea);
            const bool whole =
                kindOf == element_type::OBJECT || (kindOf == element_type::ARRAY && !matrix);
            if (oneSide && whole && !unsetTimes)
                wholeElement(ea, eb);
            else if (!unsetTimes)
                value(ea, eb);
            fPath.pop_back();
            if (n < nx)
                ++i;
            if (n < ny)
                ++j;
        }
        fSchema = saved;
    }

    void enter(std::string_view key)
    {
        fPath.push_back(TStep{key, -1});
        fSchema += '/';
        fSchema += key;
    }
    void leave()
    {
        fSchema.resize(fSchema.size() - fPath.back().key.size() - 1);
        fPath.pop_back();
    }

    static std::optional<array> asArray(const std::optional<element> &e)
    {
        array a;
        if (e && e->get(a) == simdjson::SUCCESS)
            return a;
        return std::nullopt;
    }
    static std::optional<object> asObject(const std::optional<element> &e)
    {
        object o;
        if (e && e->get(o) == simdjson::SUCCESS)
            return o;
        return std::nullopt;
    }

    // Reporting.

    static QString addedWord(TGender gender, bool added)
    {
        switch (gender) {
        case TGender::Feminine:
            return added ? QStringLiteral("dodana") : QStringLiteral("usunięta");
        case TGender::Neuter:
            return added ? QStringLiteral("dodane") : QStringLiteral("usunięte");
        case TGender::Masculine:
            break;
        }
        return added ? QStringLiteral("dodany") : QStringLiteral("usunięty");
    }

    // An item, or an element of a list inside one, that one side has and the other not.
    void wholeElement(std::optional<element> a, std::optional<element> b)
    {
        const QString schema = text(fSchema).chopped(2);
        report(a, b, addedWord(kGenders.value(schema, TGender::Masculine), isNull(a)));
    }

    void changed(std::optional<element> a, std::optional<element> b)
    {
        report(a, b, QStringLiteral("%1 -> %2").arg(valueText(a, fNamesA), valueText(b, fNamesB)));
    }

    void setChanged(TSetKind kind, const std::optional<array> &x, const std::optional<array> &y,
                    std::optional<element> a, std::optional<element> b)
    {
        const QList<qint64> before = members(kind, x), after = members(kind, y);
        QStringList changes;
        for (qint64 n : after) {
            if (!before.contains(n))
                changes << QStringLiteral("+") + reference(kind, n, fNamesB);
        }
        for (qint64 n : before) {
            if (!after.contains(n))
                changes << QStringLiteral("-") + reference(kind, n, fNamesA);
        }
        if (changes.isEmpty()) {
            // The same members in another order.
            changed(a, b);
            return;
        }
        report(a, b, changes.join(QStringLiteral(", ")));
    }

    static QString reference(TSetKind kind, qint64 n, const TNames &names)
    {
        return kind == TSetKind::GroupBits ? names.Group(n) : names.Detector(n);
    }

    static QList<qint64> members(TSetKind kind, const std::optional<array> &list)
    {
        QList<qint64> out;
        if (!list)
            return out;
        int byte = 0;
        for (element e : *list) {
            const std::optional<qint64> v = integer(e);
            if (kind == TSetKind::Detectors) {
                if (v && *v != 0)
                    out << *v;
            } else if (v) {
                // Eight groups a byte, the first group in the most significant bit.
                for (int bit = 0; bit < 8; ++bit) {
                    if (*v & (0x80 >> bit))
                        out << qint64(byte * 8 + bit + 1);
                }
            }
            ++byte;
        }
        return out;
    }

    QString valueText(const std::optional<element> &e, const TNames &names) const
    {
        if (isNull(e))
            return QStringLiteral("brak");
        switch (e->type()) {
        case element_type::STRING:
            return quoted(std::string_view(*e));
        case element_type::BOOL:
            return bool(*e) ? QStringLiteral("tak") : QStringLiteral("nie");
        case element_type::INT64: {
            const qint64 v = int64_t(*e);
            if (isProgramPosition(fSchema))
                return v == 255 ? QStringLiteral("brak") : names.Program(v);
            if (fSchema == "Outs24V/#/Group" && v > 0)
                return names.Group(v);
            return QString::number(v);
        }
        default:
            return text(json(e).toStdString());
        }
    }

    void report(std::optional<element> a, std::optional<element> b, const QString &change)
    {
        TProjectDifference d;
        d.Section = fSection;
        d.Item = fItem;
        d.ItemIsNumber = fItemIsNumber;
        QStringList field;
        for (const TStep &s : fPath)
            field << (s.index < 0 ? text(s.key) : QString::number(s.index + 1));
        d.Field = field.join(u'.');
        d.Old = json(isNull(a) ? std::nullopt : a);
        d.New = json(isNull(b) ? std::nullopt : b);
        d.SectionLabel = fSectionLabel;
        QStringList parts;
        if (!fItemLabel.isEmpty())
            parts << fItemLabel;
        parts << pathLabels();
        parts << change;
        d.Detail = parts.join(QStringLiteral(": "));
        fOut.push_back(std::move(d));
    }

    // The labels of the path's steps, as the line shows them.
    QStringList pathLabels() const
    {
        QStringList labels;
        std::string schema = fSection.toStdString();
        if (fInItem)
            schema += "/#";
        for (size_t k = 0; k < fPath.size(); ++k) {
            const TStep &s = fPath[k];
            QString label;
            if (s.index < 0) {
                schema += '/';
                schema += s.key;
                const QString key = text(schema);
                label = kMemberLabels.contains(key) ? kMemberLabels.value(key) : text(s.key);
            } else {
                label = positionLabel(schema, k);
                schema += "/#";
            }
            if (!label.isEmpty())
                labels << label;
        }
        return labels;
    }

    // The label of the list position at step k of the path, in the list at schema.
    QString positionLabel(const std::string &schema, size_t k) const
    {
        const qsizetype n = fPath[k].index + 1;
        const auto previous = [&](size_t back) { return fPath[k - back].index + 1; };
        if (schema == "Programs/#/Phases")
            return QStringLiteral("faza %1").arg(n);
        if (schema == "Programs/#/Groups")
            return QStringLiteral("grupa %1").arg(group(n));
        if (schema == "Programs/#/Phases/#/Periods" || schema == "Programs/#/Groups/#/Periods")
            return QStringLiteral("okres %1").arg(n);
        if (schema == "Programs/#/Phases/#/Conditions")
            return QStringLiteral("warunek %1").arg(n);
        if (schema == "Programs/#/Phases/#/TPG") {
            const qsizetype phase = (n - 1) / 64 + 1, group = (n - 1) % 64 + 1;
            return QStringLiteral("przejście do fazy %1: %2").arg(phase).arg(this->group(group));
        }
        if (schema == "Detectors/#/Times")
            return QStringLiteral("czasy w programie %1")
                .arg(fNamesA.HasProgram(n - 1) ? fNamesA.Program(n - 1) : fNamesB.Program(n - 1));
        if (schema == "Detectors/#/Times/#" && n <= qsizetype(std::size(kDetectorTimes)))
            return QString::fromLatin1(kDetectorTimes[n - 1]);
        if ((schema == "Schedule/#/Time" || schema == "Schedule/#/Program") &&
            n <= qsizetype(std::size(kDays)))
            return QStringLiteral("%1: %2").arg(QString::fromUtf8(kDays[n - 1]),
                                                schema == "Schedule/#/Time"
                                                    ? QStringLiteral("godzina")
                                                    : QStringLiteral("program"));
        if (schema == "IntergreenMatrix/Base" || schema == "IntergreenMatrix/Correction")
            return {};
        if (schema == "IntergreenMatrix/Base/#" || schema == "IntergreenMatrix/Correction/#")
            return QStringLiteral("%1 -> %2").arg(group(previous(1)), group(n));
        if (schema == "Modules/Base")
            return QStringLiteral("moduł %1").arg(n);
        if (schema == "Modules/Additional")
            return QStringLiteral("wyposażenie dodatkowe %1").arg(n);
        return QStringLiteral("[%1]").arg(n);
    }

    // A group of the first document, or of the second when it is new there.
    QString group(qint64 n) const
    {
        return fNamesA.HasGroup(n) ? fNamesA.Group(n) : fNamesB.Group(n);
    }

    // The label of an item of a list section.
    QString itemLabel(qsizetype index, element e) const
    {
        const qsizetype n = index + 1;
        const QString name = text(textMember(e, "Name"));
        if (fSection == QLatin1String("Programs"))
            return TNames::ProgramLabel(index, name);
        if (fSection == QLatin1String("Schedule"))
            return QStringLiteral("wiersz %1").arg(n);
        return name.isEmpty() ? QStringLiteral("[%1]").arg(n)
                              : QStringLiteral("%1 [%2]").arg(name).arg(n);
    }

    object fA;
    object fB;
    TNames fNamesA;
    TNames fNamesB;
    std::vector<TProjectDifference> fOut;

    QString fSection;
    QString fSectionLabel;
    QString fItem;
    QString fItemLabel;
    bool fItemIsNumber = false;
    bool fInItem = false;
    std::vector<TStep> fPath; // inside the item
    std::string fSchema;      // the section, then "#" for positions and the member names
};

} // namespace

std::vector<TProjectDifference> CompareProjectDocuments(const QByteArray &a, const QByteArray &b)
{
    if (a == b)
        return {};
    std::vector<TChild> x, y;
    if (splitChildren(std::string_view(a.constData(), size_t(a.size())), 0, x) &&
        splitChildren(std::string_view(b.constData(), size_t(b.size())), 0, y))
        return TComparison(x, y).RunOnText(x, y);
    try {
        const TJsonDocument x = ParseProjectJson(a, TDocumentText::Utf8);
        const TJsonDocument y = ParseProjectJson(b, TDocumentText::Utf8);
        return TComparison(x.Root().object, y.Root().object).Run();
    } catch (const TJsonFormatError &e) {
        throw TError(e.detail);
    }
}

namespace {

// A JSON string in UTF-8, as simdjson writes the values: only what must be escaped is.
void appendJsonText(QByteArray &out, const QString &s)
{
    out += '"';
    for (const char c : s.toUtf8()) {
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (uchar(c) < 32)
                out += QStringLiteral("\\u%1").arg(uchar(c), 4, 16, QLatin1Char('0')).toLatin1();
            else
                out += c;
        }
    }
    out += '"';
}

} // namespace

QByteArray DifferencesToJson(const std::vector<TProjectDifference> &differences)
{
    QByteArray out = QByteArrayLiteral("{\"differences\": [");
    bool first = true;
    for (const TProjectDifference &d : differences) {
        out += first ? "\n    " : ",\n    ";
        first = false;
        out += "{\"section\": ";
        appendJsonText(out, d.Section);
        out += ", \"item\": ";
        if (d.ItemIsNumber)
            out += d.Item.toLatin1();
        else if (d.Item.isEmpty())
            out += "null";
        else
            appendJsonText(out, d.Item);
        out += ", \"field\": ";
        appendJsonText(out, d.Field);
        out += ", \"old\": ";
        out += d.Old;
        out += ", \"new\": ";
        out += d.New;
        out += '}';
    }
    out += first ? "]}\n" : "\n]}\n";
    return out;
}

QString DifferencesToText(const std::vector<TProjectDifference> &differences)
{
    QString out;
    for (const TProjectDifference &d : differences) {
        out += d.Line();
        out += u'\n';
    }
    return out;
}
