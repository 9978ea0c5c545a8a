#include "model/Project.h"

#include "model/BuildVersion.h"
#include "model/Error.h"
#include "model/Tables.h"

#include <QDate>
#include <QLocale>

#include <algorithm>

const TVersion ProgramVersion{quint8(VelmoraBuild::Major), quint8(VelmoraBuild::Minor),
                              quint8(VelmoraBuild::Release), quint8(VelmoraBuild::Build)};

QString TVersion::ToString() const
{
    return QStringLiteral("%1.%2.%3.%4").arg(Major).arg(Minor).arg(Release).arg(Build);
}

QString TodayAsText()
{
    return QLocale::system().toString(QDate::currentDate(), QLocale::ShortFormat);
}

TIdentification::TIdentification()
    : fProjectDate(TodayAsText()), fProgramDate(fProjectDate), fProjVersion(::ProgramVersion)
{}

int TProjectObserver::AddListener(TListener listener)
{
    const int id = fNextId++;
    fListeners.emplace_back(id, std::move(listener));
    return id;
}

void TProjectObserver::RemoveListener(int id)
{
    std::erase_if(fListeners, [id](const auto &l) { return l.first == id; });
}

void TProjectObserver::NotifyAll(TProject &project) const
{
    // A listener may remove itself; call a snapshot.
    const auto listeners = fListeners;
    for (const auto &l : listeners)
        l.second(project);
}

void TProjectObserver::AssignListenersFrom(const TProjectObserver &other)
{
    for (const auto &l : other.fListeners)
        AddListener(l.second);
}

QString CoordinationMediumToString(TCoordinationMedium medium)
{
    switch (medium) {
    case CoordinationMedium_RS485:
        return QStringLiteral("RS-485");
    case CoordinationMedium_LAN:
        return QStringLiteral("LAN");
    case CoordinationMedium_LAN_Q38:
        return QStringLiteral("LAN (Q38)");
    }
    return QString();
}

const std::array<TCity, 18> Cities = {{
    {QStringLiteral("Gdańsk"), 5442651, 1858415},
    {QStringLiteral("Olsztyn"), 5381688, 2044770},
    {QStringLiteral("Szczecin"), 5348627, 1449873},
    {QStringLiteral("Bydgoszcz"), 5317346, 1799935},
    {QStringLiteral("Białystok"), 5316416, 2312216},
    {QStringLiteral("Toruń"), 5303792, 1854005},
    {QStringLiteral("Gorzów Wlkp."), 5278068, 1518315},
    {QStringLiteral("Poznań"), 5245310, 1689804},
    {QStringLiteral("Warszawa"), 5226270, 2104303},
    {QStringLiteral("Zielona Góra"), 5197872, 1545803},
    {QStringLiteral("Łódź"), 5179981, 1941145},
    {QStringLiteral("Lublin"), 5128442, 2252669},
    {QStringLiteral("Wrocław"), 5115767, 1695746},
    {QStringLiteral("Kielce"), 5091046, 2055710},
    {QStringLiteral("Opole"), 5069561, 1788896},
    {QStringLiteral("Katowice"), 5028413, 1894654},
    {QStringLiteral("Rzeszów"), 5008453, 2195182},
    {QStringLiteral("Kraków"), 5007183, 1995413},
}};

int IndexOfCity(const QString &name)
{
    for (size_t i = 0; i < Cities.size(); ++i) {
        if (Cities[i].Name == name)
            return int(i);
    }
    return -1;
}

TProject::TProject()
    : fIdentification(std::make_unique<TIdentification>()),
      fUserConfig(std::make_unique<TUserProjectConfig>()),
      fChangedObserver(std::make_unique<TProjectObserver>())
{}

TProject::~TProject() = default;

std::unique_ptr<TProject> TProject::Clone() const
{
    auto copy = std::make_unique<TProject>();
    *copy->fIdentification = *fIdentification;
    copy->fIsDirty = fIsDirty;
    copy->fModules = fModules;
    copy->fStatisticsChannels = fStatisticsChannels;
    copy->fQueueChannels = fQueueChannels;
    copy->fNetworkConfiguration = fNetworkConfiguration;
    copy->fFilePath = fFilePath;
    copy->fReportingPoints = fReportingPoints;
    copy->fStatisticsThresholds = fStatisticsThresholds;
    copy->fIntergreenMatrix = fIntergreenMatrix;
    copy->fIntergreenCorMatrix = fIntergreenCorMatrix;
    copy->fCoordination = fCoordination;
    copy->fVirtualGroupsCount = fVirtualGroupsCount;
    copy->fCasketType = fCasketType;
    copy->fAggregation = fAggregation;
    copy->fDimming = fDimming;
    copy->fIntergreenGeometry = fIntergreenGeometry;
    return copy;
}

bool TProject::SameContent(const TProject &o) const
{
    return *fIdentification == *o.fIdentification && fModules == o.fModules &&
           fStatisticsChannels == o.fStatisticsChannels && fQueueChannels == o.fQueueChannels &&
           fNetworkConfiguration == o.fNetworkConfiguration &&
           fReportingPoints == o.fReportingPoints &&
           fStatisticsThresholds == o.fStatisticsThresholds &&
           fIntergreenMatrix == o.fIntergreenMatrix &&
           fIntergreenCorMatrix == o.fIntergreenCorMatrix && fCoordination == o.fCoordination &&
           fVirtualGroupsCount == o.fVirtualGroupsCount && fCasketType == o.fCasketType &&
           fAggregation == o.fAggregation && fDimming == o.fDimming &&
           fIntergreenGeometry == o.fIntergreenGeometry;
}

namespace {

bool addsGroups(quint8 id)
{
    return id == ModuleId_SG4 || id == ModuleId_SG4Virtual;
}

bool addsDetectors(quint8 id)
{
    return id == ModuleId_LD8 || id == ModuleId_VI32 || id == ModuleId_IO16 || id == ModuleId_CPU;
}

bool addsOutputs(quint8 id)
{
    return id == ModuleId_IO16 || id == ModuleId_CPU;
}

void checkCount(int count, int capacity, const QString &what)
{
    if (count > capacity)
        throw TError(QStringLiteral("Zbyt wiele %1 w wyposażeniu: %2 (najwięcej %3)")
                         .arg(what)
                         .arg(count)
                         .arg(capacity));
}

} // namespace

void TProject::DeriveIoTables(const QList<TModule> &placedModules)
{
    QList<TModule> modules;
    for (const TModule &m : placedModules) {
        // The virtual module follows the virtual groups count; a stale one is not kept.
        if (m.Description.Id != ModuleId_SG4Virtual)
            modules.append(m);
    }
    if (fVirtualGroupsCount > 0) {
        TModule virtualModule;
        virtualModule.Description = TModuleDescription::GetFromId(ModuleId_SG4Virtual);
        virtualModule.Description.ChannelsCount = fVirtualGroupsCount;
        virtualModule.BaseAddress = VirtualModuleBaseAddress;
        modules.append(virtualModule);
    }
    std::stable_sort(modules.begin(), modules.end(), [](const TModule &a, const TModule &b) {
        return a.BaseAddress < b.BaseAddress;
    });

    // Check first, so that equipment the tables cannot hold changes nothing.
    int groups = 0, detectors = 0, outputs = 0;
    for (const TModule &m : modules) {
        const int channels = qMax(0, m.Description.ChannelsCount);
        if (addsGroups(m.Description.Id))
            groups += channels;
        if (addsDetectors(m.Description.Id))
            detectors += channels;
        if (addsOutputs(m.Description.Id))
            outputs += channels;
    }
    checkCount(groups, MaxGrup, QStringLiteral("grup sygnalizacyjnych"));
    checkCount(detectors, MaxDet, QStringLiteral("detektorów"));
    checkCount(outputs, MaxWy24V, QStringLiteral("wyjść 24 V"));
    checkCount(int(modules.size()), 256, QStringLiteral("modułów"));

    fModules = modules;
    // A group still driven by the same module channel is the same signal head: its crossing
    // (Sk), set by the engineer in the groups editor, survives a rebuild like its other
    // descriptions do; only a group that now sits on another output starts without one.
    const int oldGroupCount = rc.IloscGrup;
    rc.IloscGrup = 0;
    rc.IloscDet = 0;
    rc.IloscWy24V = 0;
    quint8 nrGroup = 0, nrDetector = 0, nrOutput = 0;
    for (int position = 0; position < int(fModules.size()); ++position) {
        const TModule &m = fModules[position];
        const quint8 id = m.Description.Id;
        const quint8 address = quint8(m.BaseAddress);
        for (int channel = 0; channel < m.Description.ChannelsCount; ++channel) {
            if (addsGroups(id)) {
                TRGrup &g = Grupy[++rc.IloscGrup];
                const bool sameOutput =
                    rc.IloscGrup <= oldGroupCount && g.Adr == address && g.Kanal == quint8(channel);
                g.Adr = address;
                g.Modul = quint8(position);
                g.Nr = ++nrGroup;
                g.Kanal = quint8(channel);
                if (!sameOutput)
                    g.Sk = 0;
            }
            if (addsDetectors(id)) {
                TDetektor &d = Detektory[++rc.IloscDet];
                d.Adr = address;
                d.Kanal = quint8(channel);
                d.Nr = ++nrDetector;
                d.Modul = quint8(position);
            }
            if (addsOutputs(id)) {
                TWy24V &w = Wy24V[++rc.IloscWy24V];
                w.Adr = address;
                w.Kanal = quint8(channel);
                w.Modul = quint8(position);
                w.Nr = ++nrOutput;
            }
        }
    }
    fIntergreenMatrix.Resize(rc.IloscGrup);
    fIntergreenCorMatrix.Resize(rc.IloscGrup);
    fIntergreenGeometry.DropGroupsAbove(rc.IloscGrup);
}

namespace {

std::unique_ptr<TProject> &currentProject()
{
    static std::unique_ptr<TProject> project;
    return project;
}

} // namespace

TProject &GetCurrentProject()
{
    auto &current = currentProject();
    if (!current)
        current = std::make_unique<TProject>();
    return *current;
}

void SetProject(std::unique_ptr<TProject> project)
{
    if (!project)
        throw TError(QStringLiteral("Brak projektu"));
    auto &current = currentProject();
    if (current && current.get() != project.get())
        project->Changed().AssignListenersFrom(current->Changed());
    current = std::move(project);
}
