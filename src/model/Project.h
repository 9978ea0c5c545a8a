// The project object: everything about the open project that is not in the controller tables
// or the program list — identification, equipment, network, coordination, dimming, channels,
// reporting points, thresholds and the two intergreen matrices. Exactly one is current.
#pragma once

#include "model/IntergreenGeometry.h"
#include "model/IntergreenMatrix.h"
#include "model/Modules.h"
#include "model/NetworkConfig.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <functional>
#include <memory>
#include <vector>

// Four-part version number.
struct TVersion
{
    quint8 Major = 0;
    quint8 Minor = 0;
    quint8 Release = 0;
    quint8 Build = 0;

    bool operator==(const TVersion &) const = default;
    // "%d.%d.%d.%d", major first, no padding.
    QString ToString() const;
};

// Version of the running program (1.11.0.N from the build).
extern const TVersion ProgramVersion;
// Version of the data format written into the generated code, the package and the upload.
inline constexpr TVersion WersjaDanych{1, 11, 0, 0};

// Today's date as text in the system short date format (the form the project dates are kept in).
QString TodayAsText();

class TIdentification
{
public:
    TIdentification(); // both dates today, fProjVersion = ProgramVersion

    const QString &City() const { return fCity; }
    void SetCity(const QString &v) { fCity = v; }
    const QString &ObjectName() const { return fObjectName; }
    void SetObjectName(const QString &v) { fObjectName = v; }
    const QString &Investor() const { return fInvestor; }
    void SetInvestor(const QString &v) { fInvestor = v; }
    const QString &ProjectDate() const { return fProjectDate; }
    void SetProjectDate(const QString &v) { fProjectDate = v; }
    const QString &Designer() const { return fDesigner; }
    void SetDesigner(const QString &v) { fDesigner = v; }
    const QString &ProjectCompany() const { return fProjectCompany; }
    void SetProjectCompany(const QString &v) { fProjectCompany = v; }
    const QString &ProjectSymbol() const { return fProjectSymbol; }
    void SetProjectSymbol(const QString &v) { fProjectSymbol = v; }
    const QString &ProjectVersion() const { return FProjectVersion; }
    void SetProjectVersion(const QString &v) { FProjectVersion = v; }
    const QString &Programmer() const { return fProgrammer; }
    void SetProgrammer(const QString &v) { fProgrammer = v; }
    const QString &ProgramDate() const { return fProgramDate; }
    void SetProgramDate(const QString &v) { fProgramDate = v; }
    const QString &ProgramCompany() const { return fProgramCompany; }
    void SetProgramCompany(const QString &v) { fProgramCompany = v; }
    const QString &ProgramVersion() const { return fProgramVersion; }
    void SetProgramVersion(const QString &v) { fProgramVersion = v; }
    const QString &Notes() const { return fNotes; }
    void SetNotes(const QString &v) { fNotes = v; }
    const QString &ControllerType() const { return fControllerType; }
    void SetControllerType(const QString &v) { fControllerType = v; }
    // The version record inside the identification, writable in place.
    TVersion &GetProjVersion() { return fProjVersion; }
    const TVersion &GetProjVersion() const { return fProjVersion; }

    bool operator==(const TIdentification &) const = default;

private:
    QString fCity;
    QString fObjectName;
    QString fInvestor;
    QString fProjectDate;
    QString fDesigner;
    QString fProjectCompany;
    QString fProjectSymbol;
    QString FProjectVersion;
    QString fProgrammer;
    QString fProgramDate;
    QString fProgramCompany;
    QString fProgramVersion;
    QString fNotes;
    TVersion fProjVersion;
    QString fControllerType;
};

// Per-project window state; kept for the save-as companion file, holds nothing yet.
class TUserProjectConfig
{
};

class TProject;

// Change listeners of a project, called in registration order.
class TProjectObserver
{
public:
    using TListener = std::function<void(TProject &)>;

    // Returns an id for RemoveListener.
    int AddListener(TListener listener);
    void RemoveListener(int id);
    void NotifyAll(TProject &project) const;
    // Appends the other observer's listeners.
    void AssignListenersFrom(const TProjectObserver &other);
    int Count() const { return int(fListeners.size()); }

private:
    std::vector<std::pair<int, TListener>> fListeners;
    int fNextId = 1;
};

struct TStatisticsChannel
{
    QString Name; // variable name in the generated code
    qint32 FirstLoopIdx = 0;
    qint32 SecondLoopIdx = 0;
    qint32 Distance = 0; // above 0

    bool operator==(const TStatisticsChannel &) const = default;
};

struct TQueueChannel
{
    QList<qint32> InDetectors;  // not empty
    QList<qint32> OutDetectors; // not empty
    QString Name;

    bool operator==(const TQueueChannel &) const = default;
};

struct TReportingPoint
{
    QString Name;
    qint32 Number = 0; // 0..0xFFFFFF
    QString Description;

    bool operator==(const TReportingPoint &) const = default;
};

struct TStatisticThreshold
{
    QString Name;
    qint32 Threshold = 0; // 1..2550, increasing in list order

    bool operator==(const TStatisticThreshold &) const = default;
};

enum TControllerRole : quint8 {
    ControllerRole_Master = 0,
    ControllerRole_Slave = 1,
    ControllerRole_Independent = 2,
};

enum TTimeSynchronization : quint8 {
    TimeSynchronization_None = 0,
    TimeSynchronization_Master = 1,
    TimeSynchronization_CorvexHub = 2,
    TimeSynchronization_NTP = 3,
    TimeSynchronization_GPS = 4,
};

enum TTBSource : quint8 {
    TBSource_None = 0,
    TBSource_Master = 1,
    TBSource_Time = 2,
    TBSource_In8 = 3
};

enum TCoordinationMedium : quint8 {
    CoordinationMedium_RS485 = 0,
    CoordinationMedium_LAN = 1,
    CoordinationMedium_LAN_Q38 = 2,
};

// Set of media; bit value of a medium m is 1 << m (RS485 = 1, LAN = 2, LAN_Q38 = 4).
struct TCoordinationMediumSet
{
    quint8 Bits = 0;

    static constexpr quint8 Bit(TCoordinationMedium m) { return quint8(1u << m); }
    constexpr bool Contains(TCoordinationMedium m) const { return Bits & Bit(m); }
    constexpr void Include(TCoordinationMedium m) { Bits |= Bit(m); }
    constexpr void Exclude(TCoordinationMedium m) { Bits &= quint8(~Bit(m)); }
    constexpr bool IsEmpty() const { return Bits == 0; }
    bool operator==(const TCoordinationMediumSet &) const = default;
};

enum TProgramSource : quint8 { ProgramSource_Scheduler = 0, ProgramSource_Master = 1 };

struct TCoordination
{
    TControllerRole Role = ControllerRole_Master;
    TTimeSynchronization TimeSynchronization = TimeSynchronization_NTP;
    TTBSource TBSource = TBSource_None;
    bool DataExchange = false;
    TCoordinationMediumSet MediumOut{TCoordinationMediumSet::Bit(CoordinationMedium_LAN)};
    TCoordinationMedium MediumIn = CoordinationMedium_RS485;
    TProgramSource ProgramSource = ProgramSource_Scheduler;
    bool CentralControl = false;

    bool operator==(const TCoordination &) const = default;
};

// "RS-485", "LAN", "LAN (Q38)".
QString CoordinationMediumToString(TCoordinationMedium medium);

enum TDimmingMode : quint8 { DimmingMode_None = 0, DimmingMode_Sensor = 1, DimmingMode_Sunset = 2 };

struct TDimming
{
    TDimmingMode Mode = DimmingMode_None;
    QString City;
    qint32 OnCorrection = 0;  // minutes added to dusk
    qint32 OffCorrection = 0; // minutes added to dawn
    qint32 Latitude = 0;      // hundred-thousandths of a degree
    qint32 Longitude = 0;

    bool operator==(const TDimming &) const = default;
};

struct TCity
{
    QString Name;
    qint32 Latitude = 0;
    qint32 Longitude = 0;
};

// The cities offered for dimming, in list order (also the index of old project files).
extern const std::array<TCity, 18> Cities;
// Index of the city with exactly that name, -1 when none.
int IndexOfCity(const QString &name);

class TProject
{
public:
    TProject();
    ~TProject();
    TProject(const TProject &) = delete;
    TProject &operator=(const TProject &) = delete;

    // A copy of every data field (not the listeners), for windows that edit a working copy.
    std::unique_ptr<TProject> Clone() const;
    // Data fields equal (the listeners and the window state do not count).
    bool SameContent(const TProject &other) const;

    TIdentification &Identification() { return *fIdentification; }
    const TIdentification &Identification() const { return *fIdentification; }
    TUserProjectConfig &UserConfig() { return *fUserConfig; }
    bool IsDirty() const { return fIsDirty; }
    void SetIsDirty(bool v) { fIsDirty = v; }
    TProjectObserver &Changed() { return *fChangedObserver; }
    QList<TModule> &Modules() { return fModules; }
    const QList<TModule> &Modules() const { return fModules; }
    QList<TStatisticsChannel> &StatisticsChannels() { return fStatisticsChannels; }
    const QList<TStatisticsChannel> &StatisticsChannels() const { return fStatisticsChannels; }
    QList<TQueueChannel> &QueueChannels() { return fQueueChannels; }
    const QList<TQueueChannel> &QueueChannels() const { return fQueueChannels; }
    TNetworkConfiguration &NetworkConfiguration() { return fNetworkConfiguration; }
    const TNetworkConfiguration &NetworkConfiguration() const { return fNetworkConfiguration; }
    const QString &FilePath() const { return fFilePath; }
    void SetFilePath(const QString &v) { fFilePath = v; }
    QList<TReportingPoint> &ReportingPoints() { return fReportingPoints; }
    const QList<TReportingPoint> &ReportingPoints() const { return fReportingPoints; }
    QList<TStatisticThreshold> &StatisticsThresholds() { return fStatisticsThresholds; }
    const QList<TStatisticThreshold> &StatisticsThresholds() const { return fStatisticsThresholds; }
    // The matrices stored inside the project (callers modify them in place).
    TIntergreenMatrix &IntergreenMatrix() { return fIntergreenMatrix; }
    const TIntergreenMatrix &IntergreenMatrix() const { return fIntergreenMatrix; }
    TIntergreenMatrix &IntergreenCorMatrix() { return fIntergreenCorMatrix; }
    const TIntergreenMatrix &IntergreenCorMatrix() const { return fIntergreenCorMatrix; }
    TIntergreenMatrix &GetIntergreenMatrix() { return fIntergreenMatrix; }
    TIntergreenMatrix &GetIntergreenCorMatrix() { return fIntergreenCorMatrix; }
    TCoordination &Coordination() { return fCoordination; }
    const TCoordination &Coordination() const { return fCoordination; }
    qint32 VirtualGroupsCount() const { return fVirtualGroupsCount; }
    void SetVirtualGroupsCount(qint32 v) { fVirtualGroupsCount = v; }
    TCasketType CasketType() const { return fCasketType; }
    void SetCasketType(TCasketType v) { fCasketType = v; }
    quint8 Aggregation() const { return fAggregation; }
    void SetAggregation(quint8 v) { fAggregation = v; }
    TDimming &Dimming() { return fDimming; }
    const TDimming &Dimming() const { return fDimming; }
    // Streams and conflict points the intergreen times are computed from; empty when the
    // engineer has entered none.
    TIntergreenGeometry &IntergreenGeometry() { return fIntergreenGeometry; }
    const TIntergreenGeometry &IntergreenGeometry() const { return fIntergreenGeometry; }

    // Replaces the module list by the placed modules (plus the virtual-groups module when
    // VirtualGroupsCount > 0), sorted by base address, and rebuilds the module-bound fields and
    // counts of Grupy, Detektory and Wy24V from it; resizes both matrices to the group count
    // and drops the geometry streams of groups beyond it.
    // Throws TError, changing nothing, when the modules give more channels than a table holds.
    void DeriveIoTables(const QList<TModule> &placedModules);

private:
    std::unique_ptr<TIdentification> fIdentification;
    std::unique_ptr<TUserProjectConfig> fUserConfig;
    bool fIsDirty = false;
    std::unique_ptr<TProjectObserver> fChangedObserver;
    QList<TModule> fModules;
    QList<TStatisticsChannel> fStatisticsChannels;
    QList<TQueueChannel> fQueueChannels;
    TNetworkConfiguration fNetworkConfiguration;
    QString fFilePath;
    QList<TReportingPoint> fReportingPoints;
    QList<TStatisticThreshold> fStatisticsThresholds;
    TIntergreenMatrix fIntergreenMatrix;
    TIntergreenMatrix fIntergreenCorMatrix;
    TCoordination fCoordination;
    qint32 fVirtualGroupsCount = 0;
    TCasketType fCasketType = CasketType_Midi;
    quint8 fAggregation = 15;
    TDimming fDimming;
    TIntergreenGeometry fIntergreenGeometry;
};

// The current project; one always exists (created on first use).
TProject &GetCurrentProject();
// Makes project current; it takes over the listeners of the previous one, which is destroyed.
void SetProject(std::unique_ptr<TProject> project);
