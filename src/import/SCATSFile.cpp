#include "import/SCATSFile.h"

#include "model/Error.h"

#include <pugixml.hpp>

namespace {

QString Text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The child found by a relative path; a missing one is a required element missing.
pugi::xml_node SelectSingleNode(const pugi::xml_node &node, const char *path)
{
    const pugi::xml_node found = node.select_node(path).node();
    if (!found)
        throw TError(QStringLiteral("Brak wymaganego znacznika ") + Text(path));
    return found;
}

QString GetRequiredNodeContentAsString(const pugi::xml_node &node, const char *path)
{
    return Text(SelectSingleNode(node, path).text().get());
}

qint32 ToInteger(const QString &text, const char *path)
{
    bool ok = false;
    const qint32 value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw TError(QStringLiteral("Niepoprawna liczba całkowita \"%1\" w znaczniku %2")
                         .arg(text, Text(path)));
    return value;
}

qint32 GetRequiredNodeContentAsInteger(const pugi::xml_node &node, const char *path)
{
    return ToInteger(GetRequiredNodeContentAsString(node, path), path);
}

qint32 GetNodeContentAsInteger(const pugi::xml_node &node, const char *path, qint32 fallback)
{
    const pugi::xml_node found = node.select_node(path).node();
    if (!found)
        return fallback;
    return ToInteger(Text(found.text().get()), path);
}

// A time in seconds the programs can hold; checked here, before any arithmetic on it.
qint32 CheckedTime(qint32 value, const char *path)
{
    if (value < 0 || value > SCATSMaxTime)
        throw TError(QStringLiteral("Czas %1 s w znaczniku %2 poza zakresem 0..%3")
                         .arg(value)
                         .arg(Text(path))
                         .arg(SCATSMaxTime));
    return value;
}

bool PhaseItemBelongsToPhase(const QString &aspect)
{
    return aspect.compare(QLatin1String("gruen"), Qt::CaseInsensitive) == 0;
}

} // namespace

TTypGrupy TSCATSFile::GroupTypeFromText(const QString &text)
{
    struct TKind
    {
        const char *text;
        TTypGrupy type;
    };
    static constexpr TKind kinds[] = {
        {"piesza", tgrP},        {"tramwajowa", tgrT}, {"rowerowa", tgrR},      {"strzalka", tgrS},
        {"ostrzegawcza", tgrZO}, {"zolta mig", tgrYB}, {"Migajaca2Kom", tgrYB},
    };
    for (const TKind &kind : kinds) {
        if (text.compare(QLatin1String(kind.text), Qt::CaseInsensitive) == 0)
            return kind.type;
    }
    return tgrK;
}

void TSCATSFile::Load(const QByteArray &bytes)
{
    pugi::xml_document xml;
    const pugi::xml_parse_result parsed = xml.load_buffer(bytes.constData(), size_t(bytes.size()),
                                                          pugi::parse_default, pugi::encoding_auto);
    if (!parsed)
        throw TError(QStringLiteral("Niepoprawny format pliku SCATS: ") +
                     Text(parsed.description()) +
                     QStringLiteral(" (pozycja %1)").arg(qint64(parsed.offset)));

    fGroups.clear();
    fPhases.clear();
    fPhasesTransitions.clear();
    fPhasesMap.clear();
    fGroupsMap.clear();
    fIntergreenMatrix = TIntergreenMatrix();

    try {
        LoadSignalGroups(xml);
        LoadPhases(xml);
        LoadPhasesTransitions(xml);
        LoadIntergreenMatrix(xml);
    } catch (const pugi::xpath_exception &e) {
        // The paths are fixed, so this only guards against a build without XPath support.
        throw TError(QStringLiteral("Niepoprawny format pliku SCATS: ") + Text(e.what()));
    }
}

void TSCATSFile::LoadSignalGroups(const pugi::xml_document &xml)
{
    for (const pugi::xpath_node &match : xml.select_nodes("//SignalgruppeListe/Signalgruppe")) {
        const pugi::xml_node node = match.node();
        auto group = std::make_unique<TSCATSGroup>();
        group->fIdx = int(fGroups.size());
        group->fShortName = GetRequiredNodeContentAsString(node, "BezeichnungKurz");
        group->fMinStoppedTime =
            CheckedTime(GetNodeContentAsInteger(node, "MindestGesperrt", 0), "MindestGesperrt");
        group->fMinRunTime =
            CheckedTime(GetNodeContentAsInteger(node, "MindestFreigabe", 0), "MindestFreigabe");
        group->fGroupType = GroupTypeFromText(GetRequiredNodeContentAsString(node, "AbstrSGTyp"));
        if (fGroupsMap.contains(group->fShortName))
            throw TError(QStringLiteral("Grupa %1 występuje w pliku SCATS więcej niż raz")
                             .arg(group->fShortName));
        // Group positions address the 64 project groups and the 64 group columns of the
        // transition tables; a larger file cannot be imported and must not size a huge matrix.
        if (fGroups.size() >= size_t(SCATSMaxGroups))
            throw TError(QStringLiteral("Plik SCATS zawiera więcej niż %1 grup sygnalizacyjnych")
                             .arg(SCATSMaxGroups));
        fGroupsMap.insert(group->fShortName, group.get());
        fGroups.push_back(std::move(group));
    }
}

const TSCATSGroup *TSCATSFile::GetGroupFromName(const QString &name) const
{
    for (const auto &group : fGroups) {
        if (group->fShortName == name)
            return group.get();
    }
    throw TError(QStringLiteral("Grupa ") + name + QStringLiteral(" nie została znaleziona"));
}

int TSCATSFile::GetGroupIdxFromName(const QString &name) const
{
    const TSCATSGroup *group = fGroupsMap.value(name);
    if (!group)
        throw TError(QStringLiteral("Groupa ") + name + QStringLiteral(" nie została znaleziona"));
    return group->fIdx;
}

void TSCATSFile::LoadPhases(const pugi::xml_document &xml)
{
    for (const pugi::xpath_node &match : xml.select_nodes("//PhaseListe/Phase")) {
        const pugi::xml_node node = match.node();
        auto phase = std::make_unique<TSCATSPhase>();
        phase->fIdx = int(fPhases.size());
        phase->fName = GetRequiredNodeContentAsString(node, "BezeichnungKurz");
        for (const pugi::xpath_node &item : node.select_nodes("PhasenElementeintrag")) {
            const QString aspect = GetRequiredNodeContentAsString(item.node(), "Signalbild");
            const TSCATSGroup *group =
                GetGroupFromName(GetRequiredNodeContentAsString(item.node(), "Signalgruppe"));
            if (PhaseItemBelongsToPhase(aspect))
                phase->fStartingGroups.append(group);
            else
                phase->fEndingGroups.append(group);
        }
        if (fPhasesMap.contains(phase->fName))
            throw TError(
                QStringLiteral("Faza %1 występuje w pliku SCATS więcej niż raz").arg(phase->fName));
        // A phase-group program holds 32 phases and its transition tables 32 target phases.
        if (fPhases.size() >= size_t(SCATSMaxPhases))
            throw TError(
                QStringLiteral("Plik SCATS zawiera więcej niż %1 faz").arg(SCATSMaxPhases));
        fPhasesMap.insert(phase->fName, phase.get());
        fPhases.push_back(std::move(phase));
    }
}

void TSCATSFile::LoadPhasesTransitions(const pugi::xml_document &xml)
{
    const auto phaseNamed = [this](const QString &name, const QString &transition) {
        const TSCATSPhase *phase = fPhasesMap.value(name);
        if (!phase)
            throw TError(QStringLiteral("Faza %1 przejścia %2 nie została znaleziona")
                             .arg(name, transition));
        return phase;
    };
    for (const pugi::xpath_node &match :
         xml.select_nodes("//PhasenuebergangListe/Phasenuebergang")) {
        const pugi::xml_node node = match.node();
        auto transitions = std::make_unique<TSCATSPhaseTransitions>();
        const QString from = GetRequiredNodeContentAsString(node, "VonPhase");
        const QString to = GetRequiredNodeContentAsString(node, "NachPhase");
        transitions->fName = GetRequiredNodeContentAsString(node, "BezeichnungKurz");
        transitions->fFromPhase = phaseNamed(from, transitions->fName);
        transitions->fToPhase = phaseNamed(to, transitions->fName);
        for (const pugi::xpath_node &element : node.select_nodes("Schaltinformation/PUeElement")) {
            const pugi::xml_node item = element.node();
            // Only the first switching time of an element counts.
            const pugi::xml_node schaltzeit = item.child("Schaltzeit");
            if (!schaltzeit)
                continue;
            const QString groupName = GetRequiredNodeContentAsString(item, "Signalgruppe");
            const TSCATSGroup *group = fGroupsMap.value(groupName);
            if (!group)
                throw TError(QStringLiteral("Grupa %1 przejścia %2 nie została znaleziona")
                                 .arg(groupName, transitions->fName));
            const qint32 time = CheckedTime(
                GetRequiredNodeContentAsInteger(schaltzeit, "Schaltzeitpunkt"), "Schaltzeitpunkt");
            transitions->fTransitions.push_back({group, time});
        }
        fPhasesTransitions.push_back(std::move(transitions));
    }
}

void TSCATSFile::LoadIntergreenMatrix(const pugi::xml_document &xml)
{
    const pugi::xml_node node =
        xml.select_node("//ZwischenzeitenmatrixListe/SicherheitsrelevanteZwischenzeitenmatrix")
            .node();
    if (!node)
        return;
    fIntergreenMatrix.Resize(int(fGroups.size()));
    for (const pugi::xpath_node &match : node.select_nodes("ZwiZt")) {
        const pugi::xml_node cell = match.node();
        const int clearing = GetGroupIdxFromName(GetRequiredNodeContentAsString(cell, "Raeumer"));
        const int entering = GetGroupIdxFromName(GetRequiredNodeContentAsString(cell, "Einfahrer"));
        fIntergreenMatrix.SetValue(clearing, entering,
                                   TNullableInt(GetRequiredNodeContentAsInteger(cell, "T")));
    }
}
