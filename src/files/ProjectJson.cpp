#include "files/ProjectJson.h"

#include "files/GeometryJson.h"
#include "files/JsonReader.h"
#include "files/JsonWriter.h"
#include "files/ProgramJson.h"
#include "files/ProjectRanges.h"
#include "model/NetworkFields.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QLocale>
#include <QStringList>
#include <QTime>

#include <cmath>
#include <limits>

namespace {

constexpr qint64 kInt32Min = std::numeric_limits<qint32>::min();
constexpr qint64 kInt32Max = std::numeric_limits<qint32>::max();
constexpr qint64 kUInt32Max = std::numeric_limits<quint32>::max();
constexpr int kDni = MaxDni;
constexpr int kCzasowNaDetektor = 15;
// Value of an enumeration whose stored name is missing or unknown.
constexpr quint8 kNoMember = 255;

// Member names of the enumerations, by value.
const char *const kCasketNames[] = {"CasketType_Mini", "CasketType_Midi", "CasketType_Maxi"};
const char *const kRoleNames[] = {"ControllerRole_Master", "ControllerRole_Slave",
                                  "ControllerRole_Independent"};
const char *const kTimeSyncNames[] = {"TimeSynchronization_None", "TimeSynchronization_Master",
                                      "TimeSynchronization_CorvexHub", "TimeSynchronization_NTP",
                                      "TimeSynchronization_GPS"};
const char *const kTBSourceNames[] = {"TBSource_None", "TBSource_Master", "TBSource_Time",
                                      "TBSource_In8"};
const char *const kMediumNames[] = {"CoordinationMedium_RS485", "CoordinationMedium_LAN",
                                    "CoordinationMedium_LAN_Q38"};
const char *const kProgramSourceNames[] = {"ProgramSource_Scheduler", "ProgramSource_Master"};

template <size_t N>
QString enumName(const char *const (&names)[N], quint8 value)
{
    return value < N ? QString::fromLatin1(names[value]) : QString();
}

template <size_t N>
quint8 enumValue(const char *const (&names)[N], const QString &name)
{
    for (size_t i = 0; i < N; ++i) {
        if (name == QLatin1StringView(names[i]))
            return quint8(i);
    }
    return kNoMember;
}

// Writing.

void writeIdentification(TJsonWriter &w, const TIdentification &id)
{
    w.BeginObject("Identification");
    w.BeginObject("Version");
    w.Int("Major", ProgramVersion.Major);
    w.Int("Minor", ProgramVersion.Minor);
    w.Int("Release", ProgramVersion.Release);
    w.Int("Build", ProgramVersion.Build);
    w.EndObject();
    w.String("City", id.City());
    w.String("Object", id.ObjectName());
    w.String("Investor", id.Investor());
    w.BeginObject("Project");
    w.String("Author", id.Designer());
    w.String("Company", id.ProjectCompany());
    w.String("Date", id.ProjectDate());
    w.String("Symbol", id.ProjectSymbol());
    w.EndObject();
    w.BeginObject("Program");
    w.String("Author", id.Programmer());
    w.String("Company", id.ProgramCompany());
    w.String("Date", id.ProgramDate());
    w.String("Version", id.ProgramVersion());
    w.EndObject();
    w.String("Notes", id.Notes());
    w.EndObject();
}

void writeNetwork(TJsonWriter &w, const TNetworkConfiguration &n)
{
    w.BeginObject("Network");
    w.String("Name", n.Name);
    w.String("IpAddress", n.IpAddress);
    w.String("NetMask", n.NetMask);
    w.String("GatewayAddress", n.GatewayAddress);
    w.String("TimeServerAddress", n.TimeServerAddress);
    w.Bool("InCorvexVpn", n.InCorvexVpn);
    w.EndObject();
}

void writeModules(TJsonWriter &w, const TProject &project)
{
    w.BeginObject("Modules");
    w.String("CasketType", enumName(kCasketNames, project.CasketType()));
    w.Int("VirtualGroupsCount", project.VirtualGroupsCount());
    w.BeginArray("Base");
    for (const TModule &m : project.Modules()) {
        w.BeginObject();
        w.String("Name", m.Description.Name);
        w.Int("BaseAddr", m.BaseAddress);
        w.String("Serial", m.Serial);
        w.EndObject();
    }
    w.EndArray();
    w.BeginArray("Additional");
    for (const TWypDod &d : WypDod) {
        w.BeginObject();
        w.Ansi("Type", d.Typ);
        w.Ansi("Name", d.Nazwa);
        w.Ansi("Serial", d.NrFabr);
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

void writeLampRule(TJsonWriter &w, const char *key, quint8 action, quint8 total, quint8 broken)
{
    w.BeginObject(key);
    w.Int("Action", action);
    w.Int("Total", total);
    w.Int("Broken", broken);
    w.EndObject();
}

void writeGroups(TJsonWriter &w)
{
    w.BeginArray("Groups");
    for (int i = 1; i <= qMin<int>(rc.IloscGrup, MaxGrup); ++i) {
        const TRGrup &g = Grupy[i];
        w.BeginObject();
        w.Int("Addr", g.Adr);
        w.Int("Nr", g.Nr);
        w.Int("Type", g.Typ);
        w.Int("Crossing", g.Sk);
        w.Int("Module", g.Modul);
        w.Int("Channel", g.Kanal);
        w.Ansi("Name", g.Nazwa);
        w.Ansi("Lamps", g.Sygnalizatory);
        w.Bool("ZM", g.ZM);
        w.BeginObject("R1");
        w.Int("Action", g.R1akcja);
        w.EndObject();
        writeLampRule(w, "R2", g.R2akcja, g.R2tot, g.R2uszk);
        writeLampRule(w, "Y", g.Yakcja, g.Ytot, g.Yuszk);
        writeLampRule(w, "G", g.Gakcja, g.Gtot, g.Guszk);
        w.Int("DetLamp", g.DetLamp);
        w.Int("Ext", g.NrExt);
        w.EndObject();
    }
    w.EndArray();
}

void writeControllers(TJsonWriter &w)
{
    w.BeginArray("Controllers");
    for (int i = 1; i <= qMin<int>(rc.IloscSter, MaxSter); ++i) {
        w.BeginObject();
        w.Ansi("Ip", Sterowniki[i].IP);
        w.Ansi("Name", Sterowniki[i].Nazwa);
        w.Ansi("Description", Sterowniki[i].Opis);
        w.EndObject();
    }
    w.EndArray();
}

void writeSchedule(TJsonWriter &w)
{
    w.BeginArray("Schedule");
    for (int s = 1; s <= qMin<int>(rc.IloscTerminow, MaxTerminow); ++s) {
        w.BeginObject();
        w.BeginArray("Time");
        for (int d = 1; d <= kDni; ++d)
            w.String(ScheduleTimeToText(Terminy[d][s].czas));
        w.EndArray();
        w.BeginArray("Program");
        for (int d = 1; d <= kDni; ++d)
            w.Int(Terminy[d][s].progr);
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
}

void writeForeignGroups(TJsonWriter &w)
{
    w.BeginArray("ForeignGroups");
    for (int i = 1; i <= qMin<int>(rc.IloscGrupObcych, MaxGrupObcych); ++i) {
        w.BeginObject();
        w.Ansi("Name", GrupyObce[i].Nazwa);
        w.Int("Group", GrupyObce[i].grupa);
        w.Int("Controller", GrupyObce[i].sterownik);
        w.EndObject();
    }
    w.EndArray();
}

void writeDimming(TJsonWriter &w, const TDimming &d)
{
    w.BeginObject("Dimming");
    w.Int("Mode", d.Mode);
    w.String("City", d.City);
    w.Int("OnCorrection", d.OnCorrection);
    w.Int("OffCorrection", d.OffCorrection);
    w.Int("Longitude", d.Longitude);
    w.Int("Latitude", d.Latitude);
    w.EndObject();
}

void writeMatrix(TJsonWriter &w, const char *key, const TIntergreenMatrix &m)
{
    w.BeginArray(key);
    for (int e = 0; e < m.Size(); ++e) {
        w.BeginArray();
        for (int s = 0; s < m.Size(); ++s) {
            const TNullableInt v = m.GetValue(e, s);
            if (v.HasValue())
                w.Int(v.Value());
            else
                w.Null();
        }
        w.EndArray();
    }
    w.EndArray();
}

void writeDetectors(TJsonWriter &w)
{
    const int programs = qMin<int>(rc.IloscProg, MaxProgCzasow);
    w.BeginArray("Detectors");
    for (int i = 1; i <= qMin<int>(rc.IloscDet, MaxDet); ++i) {
        const TDetektor &d = Detektory[i];
        w.BeginObject();
        w.Int("Addr", d.Adr);
        w.Int("Nr", d.Nr);
        w.Int("Module", d.Modul);
        w.Int("Channel", d.Kanal);
        w.Ansi("Name", d.Nazwa);
        w.Int("Type", d.Typ);
        w.Bool("IsCounting", d.Liczy);
        w.Bool("IsNegated", d.Negacja);
        w.Int("Fault", d.Awaria);
        w.Int("Lamp", d.Lampka);
        w.Int("Ext", d.NrExt);
        w.Int("Length", d.Length);
        w.BeginArray("Times");
        for (int p = 1; p <= programs; ++p) {
            const TRekCzasowDetektorow &t = DetektoryCzasy[p][i];
            const quint8 values[kCzasowNaDetektor] = {t.TO1, t.TP1, t.TN1, t.TO2, t.TP2,
                                                      t.TN2, t.TO3, t.TP3, t.TN3, t.TO4,
                                                      t.TP4, t.TN4, t.TO5, t.TP5, t.TN5};
            w.BeginArray();
            for (quint8 v : values)
                w.Int(v);
            w.EndArray();
        }
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
}

void writeForeignDetectors(TJsonWriter &w)
{
    w.BeginArray("ForeignDetectors");
    for (int i = 1; i <= qMin<int>(rc.IloscDetObcych, MaxDetObcych); ++i) {
        w.BeginObject();
        w.Int("Controller", DetObce[i].sterownik);
        w.Int("Detector", DetObce[i].Detektor);
        w.Ansi("Name", DetObce[i].Nazwa);
        w.EndObject();
    }
    w.EndArray();
}

void writeVariables(TJsonWriter &w, const char *key, const TZmGlobalne &list)
{
    w.BeginArray(key);
    for (const TRZmGlobalne &v : list) {
        w.BeginObject();
        w.Ansi("Name", v.zmienna);
        w.Ansi("Type", v.Typ);
        w.Ansi("Comment", v.komentarz);
        w.Ansi("InitValue", v.initial);
        w.EndObject();
    }
    w.EndArray();
}

void writeUserVariables(TJsonWriter &w)
{
    w.BeginArray("UserVariables");
    for (const TUserVar &v : UserVars) {
        w.BeginObject();
        w.String("Name", v.Name);
        w.Int("InitValue", v.InitialValue);
        w.String("Description", v.Description);
        w.Bool("ReadOnly", v.ReadOnly);
        w.EndObject();
    }
    w.EndArray();
}

void writeTrends(TJsonWriter &w)
{
    w.BeginObject("Trends");
    w.Bool("Enabled", Trends.Jest);
    w.Int("CrossingId", Trends.IdSk);
    w.Int("CRC", Trends.StgCRC);
    w.Int("Length", Trends.StgLen);
    w.EndObject();
}

void writeOuts24V(TJsonWriter &w)
{
    w.BeginArray("Outs24V");
    for (int i = 1; i <= qMin<int>(rc.IloscWy24V, MaxWy24V); ++i) {
        const TWy24V &o = Wy24V[i];
        w.BeginObject();
        w.Int("Addr", o.Adr);
        w.Int("Nr", o.Nr);
        w.Int("Module", o.Modul);
        w.Int("Channel", o.Kanal);
        w.Int("InputType", o.TypWyjscia);
        w.Int("LampType", o.TypLampki);
        w.Int("Group", o.grupa);
        w.Int("Detector", o.Detektor);
        w.Ansi("Name", o.Nazwa);
        w.Ansi("Function", o.Funkcja);
        w.EndObject();
    }
    w.EndArray();
}

void writeIntList(TJsonWriter &w, const char *key, const QList<qint32> &list)
{
    if (list.isEmpty())
        return;
    w.BeginArray(key);
    for (qint32 v : list)
        w.Int(v);
    w.EndArray();
}

void writeChannels(TJsonWriter &w, const TProject &project)
{
    w.BeginArray("StatisticsChannels");
    for (const TStatisticsChannel &c : project.StatisticsChannels()) {
        w.BeginObject();
        w.String("Name", c.Name);
        w.Int("FirstLoopIdx", c.FirstLoopIdx);
        w.Int("SecondLoopIdx", c.SecondLoopIdx);
        w.Int("Distance", c.Distance);
        w.EndObject();
    }
    w.EndArray();
    w.BeginArray("QueueChannels");
    for (const TQueueChannel &c : project.QueueChannels()) {
        w.BeginObject();
        w.String("Name", c.Name);
        writeIntList(w, "InDetectors", c.InDetectors);
        writeIntList(w, "OutDetectors", c.OutDetectors);
        w.EndObject();
    }
    w.EndArray();
    w.BeginArray("ReportingPoints");
    for (const TReportingPoint &p : project.ReportingPoints()) {
        w.BeginObject();
        w.String("Name", p.Name);
        w.Int("Number", p.Number);
        w.String("Description", p.Description);
        w.EndObject();
    }
    w.EndArray();
    w.BeginArray("StatisticThresholds");
    for (const TStatisticThreshold &t : project.StatisticsThresholds()) {
        w.BeginObject();
        w.String("Name", t.Name);
        w.Int("Threshold", t.Threshold);
        w.EndObject();
    }
    w.EndArray();
}

void writeCoordination(TJsonWriter &w, const TCoordination &c)
{
    w.BeginObject("Coordination");
    w.String("Role", enumName(kRoleNames, c.Role));
    w.String("TimeSource", enumName(kTimeSyncNames, c.TimeSynchronization));
    w.String("TBSynchronization", enumName(kTBSourceNames, c.TBSource));
    w.String("MediumIn", enumName(kMediumNames, c.MediumIn));
    w.String("ProgramSource", enumName(kProgramSourceNames, c.ProgramSource));
    QStringList media;
    for (quint8 m = 0; m < std::size(kMediumNames); ++m) {
        if (c.MediumOut.Contains(TCoordinationMedium(m)))
            media.append(QString::fromLatin1(kMediumNames[m]));
    }
    w.String("MediumOut", media.join(QLatin1Char(',')));
    w.Bool("DataExchange", c.DataExchange);
    w.Bool("CentralControl", c.CentralControl);
    w.EndObject();
}

void writeScalars(TJsonWriter &w, const TProject &project)
{
    w.BeginObject("UserFunctions");
    w.Ansi("SetProgram", FSetProgram);
    w.Ansi("BeforeCalculations", FPrzedOblicz);
    w.Ansi("AfterCalculations", FPoOblicz);
    w.Ansi("OncePerSecond", FRazNaSek);
    w.EndObject();

    w.BeginObject("Controller");
    w.Int("Aggregation", project.Aggregation());
    w.Int("ButtonType", rc.Przyciski);
    w.Int("PolicemanPanel", rc.PulpitPolic);
    w.Ansi("Name", rc.NazwaSter);
    w.Int("TimeSource", rc.ZrodloCzasu);
    w.Int("WorkMode", rc.TrybPracy);
    w.Int("Coordination", rc.Koordynacja);
    w.String("Type", project.Identification().ControllerType());
    w.Int("IntType", rc.RodzajSter);
    w.BeginObject("Signals");
    w.BeginObject("Vehicular");
    w.Int("RY", rc.TRYKolowa);
    w.Int("Y", rc.TYKolowa);
    w.EndObject();
    w.BeginObject("Vehicular2");
    w.Int("RY", rc.TRYKolowa2);
    w.Int("Y", rc.TYKolowa2);
    w.Int("GB", rc.TGBKolowa2);
    w.EndObject();
    w.Int("Pedestrians", rc.TGBPiesza);
    w.Int("Tram", rc.TGBTramwaj);
    w.Int("Bicycle", rc.TGBRower);
    w.Int("YellowBlink", rc.TYZoltaMig);
    w.Int("ExitSequenceR", rc.TExitSeqR);
    w.Int("ExitSequenceYB", rc.TExitSeqYB);
    w.EndObject();
    w.EndObject();

    w.Int("Debug", rc.Debug);
    w.Int("Menu", rc.Menu);
    w.Int("YellowProgramNr", rc.NrPZM);
    w.Int("EnterProgramNr", rc.NrPWE);
    w.Int("FailProgramNr", rc.NumerProgAw);
    w.Int("SOTUProgramNr", rc.NumerProgSOTU);
}

// Reading. Each section fills the tables and the project; counts go into the settings block
// being read (block), which reaches rc only when the whole document was read.

void readIdentification(const TJsonIn &root, TIdentification &id)
{
    const TJsonIn in = root.ReqObject("Identification");
    if (const auto v = in.OptObject("Version")) {
        // Checked for form only: the container header names the version that counts.
        v->Byte("Major");
        v->Byte("Minor");
        v->Byte("Release");
        v->Byte("Build");
    }
    id.SetCity(in.String("City"));
    id.SetObjectName(in.String("Object"));
    id.SetInvestor(in.String("Investor"));
    const TJsonIn project = in.OptObject("Project").value_or(TJsonIn({}, in.PathOf("Project")));
    id.SetDesigner(project.String("Author"));
    id.SetProjectCompany(project.String("Company"));
    id.SetProjectDate(project.String("Date"));
    id.SetProjectSymbol(project.String("Symbol"));
    const TJsonIn program = in.OptObject("Program").value_or(TJsonIn({}, in.PathOf("Program")));
    id.SetProgrammer(program.String("Author"));
    id.SetProgramCompany(program.String("Company"));
    id.SetProgramDate(program.String("Date"));
    id.SetProgramVersion(program.String("Version"));
    id.SetNotes(in.String("Notes"));
}

void readNetwork(const TJsonIn &root, TNetworkConfiguration &n)
{
    // A missing section leaves every field empty, as a missing member does.
    const TJsonIn in = root.OptObject("Network").value_or(TJsonIn({}, QStringLiteral("Network")));
    n.Name = in.String("Name");
    n.IpAddress = in.String("IpAddress");
    n.NetMask = in.String("NetMask");
    n.GatewayAddress = in.String("GatewayAddress");
    n.TimeServerAddress = in.String("TimeServerAddress");
    n.InCorvexVpn = in.Bool("InCorvexVpn");
    const QString broken = NetworkFieldWithLineBreak(n);
    if (!broken.isEmpty())
        FailAt(in.PathOf(broken.toLatin1().constData()),
               QStringLiteral("znak końca wiersza w ustawieniu sieci"));
}

void readModules(const TJsonIn &root, TProject &project)
{
    const TJsonIn in = root.ReqObject("Modules");
    project.SetCasketType(TCasketType(enumValue(kCasketNames, in.String("CasketType"))));
    project.SetVirtualGroupsCount(in.Int32("VirtualGroupsCount"));
    // The bus has addresses 0..63; more modules than that cannot be placed.
    const TJsonArray base = in.ReqArray("Base", MaxBaseModules);
    const TJsonArray additional = in.ReqArray("Additional", std::numeric_limits<int>::max());
    QList<TModule> modules;
    const QString basePath = in.PathOf("Base");
    for (qsizetype i = 0; i < base.size(); ++i) {
        const TJsonIn m = ElementObject(base, i, basePath);
        TModule module;
        module.Description = TModuleDescription::GetFromName(m.String("Name"));
        if (module.Description.Id == ModuleId_SG4Virtual)
            module.Description.ChannelsCount = project.VirtualGroupsCount();
        module.BaseAddress = m.Int32("BaseAddr");
        module.Serial = m.String("Serial");
        modules.append(module);
    }
    project.Modules() = modules;
    const QString additionalPath = in.PathOf("Additional");
    for (qsizetype i = 0; i < additional.size(); ++i) {
        const TJsonIn d = ElementObject(additional, i, additionalPath);
        WypDod.append(TWypDod{d.Ansi("Type"), d.Ansi("Name"), d.Ansi("Serial")});
    }
}

void readLampRule(const TJsonIn &g, const char *key, quint8 &action, quint8 *total, quint8 *broken)
{
    const auto rule = g.OptObject(key);
    if (!rule) {
        action = 0;
        if (total)
            *total = 0;
        if (broken)
            *broken = 0;
        return;
    }
    action = rule->Byte("Action");
    if (total)
        *total = rule->Byte("Total");
    if (broken)
        *broken = rule->Byte("Broken");
}

void readGroups(const TJsonIn &root, TRC &block)
{
    const TJsonArray groups = root.OptArray("Groups", MaxGrup).value_or(TJsonArray());
    const QString path = root.PathOf("Groups");
    for (qsizetype i = 0; i < groups.size(); ++i) {
        const TJsonIn in = ElementObject(groups, i, path);
        TRGrup &g = Grupy[int(i) + 1];
        g.Adr = in.Byte("Addr");
        g.Nr = in.Byte("Nr");
        g.Typ = in.Byte("Type");
        g.Sk = in.Byte("Crossing");
        g.Modul = in.Byte("Module");
        g.Kanal = in.Byte("Channel");
        g.Nazwa = in.Ansi("Name");
        g.Sygnalizatory = in.Ansi("Lamps");
        g.ZM = in.Bool("ZM");
        readLampRule(in, "R1", g.R1akcja, nullptr, nullptr);
        readLampRule(in, "R2", g.R2akcja, &g.R2tot, &g.R2uszk);
        readLampRule(in, "Y", g.Yakcja, &g.Ytot, &g.Yuszk);
        readLampRule(in, "G", g.Gakcja, &g.Gtot, &g.Guszk);
        g.DetLamp = in.Byte("DetLamp");
        g.NrExt = in.Byte("Ext");
    }
    block.IloscGrup = quint8(groups.size());
}

void readControllers(const TJsonIn &root, TRC &block)
{
    const TJsonArray list = root.ReqArray("Controllers", MaxSter);
    const QString path = root.PathOf("Controllers");
    for (qsizetype i = 0; i < list.size(); ++i) {
        const TJsonIn in = ElementObject(list, i, path);
        TSterowniki &s = Sterowniki[int(i) + 1];
        s.IP = in.Ansi("Ip");
        s.Nazwa = in.Ansi("Name");
        s.Opis = in.Ansi("Description");
    }
    block.IloscSter = quint8(list.size());
}

void readSchedule(const TJsonIn &root, TRC &block)
{
    const TJsonArray list = root.ReqArray("Schedule", MaxTerminow);
    const QString path = root.PathOf("Schedule");
    for (qsizetype i = 0; i < list.size(); ++i) {
        const TJsonIn in = ElementObject(list, i, path);
        const int slot = int(i) + 1;
        if (const auto times = in.OptArray("Time", kDni)) {
            const QString timePath = in.PathOf("Time");
            for (qsizetype d = 0; d < times->size(); ++d) {
                const QString text = ElementString(*times, d, timePath);
                double czas = 0;
                if (!ScheduleTimeFromText(text, &czas))
                    FailAt(ElementPath(timePath, d),
                           QStringLiteral("\"%1\" nie jest godziną").arg(text));
                Terminy[int(d) + 1][slot].czas = czas;
            }
        }
        if (const auto programs = in.OptArray("Program", kDni)) {
            const QString programPath = in.PathOf("Program");
            for (qsizetype d = 0; d < programs->size(); ++d)
                Terminy[int(d) + 1][slot].progr =
                    quint8(ElementInt(*programs, d, 0, 255, programPath));
        }
    }
    block.IloscTerminow = quint8(list.size());
}

void readForeignGroups(const TJsonIn &root, TRC &block)
{
    const TJsonArray list = root.ReqArray("ForeignGroups", MaxGrupObcych);
    const QString path = root.PathOf("ForeignGroups");
    for (qsizetype i = 0; i < list.size(); ++i) {
        const TJsonIn in = ElementObject(list, i, path);
        TRGrupyObce &g = GrupyObce[int(i) + 1];
        g.Nazwa = in.Ansi("Name");
        g.grupa = in.Byte("Group");
        g.sterownik = in.Byte("Controller");
    }
    block.IloscGrupObcych = quint8(list.size());
}

void readDimming(const TJsonIn &root, TDimming &d)
{
    const TJsonIn in = root.ReqObject("Dimming");
    d.Mode = TDimmingMode(in.Byte("Mode"));
    d.City = in.String("City");
    d.OnCorrection = in.Int32("OnCorrection");
    d.OffCorrection = in.Int32("OffCorrection");
    d.Longitude = in.Int32("Longitude");
    d.Latitude = in.Int32("Latitude");
}

void readMatrix(const TJsonIn &in, const char *key, TIntergreenMatrix &m, int groupCount)
{
    const TJsonArray rows = in.ReqArray(key, MaxGrup);
    const QString path = in.PathOf(key);
    std::vector<TJsonArray> cells;
    cells.reserve(size_t(rows.size()));
    int size = groupCount;
    for (qsizetype e = 0; e < rows.size(); ++e) {
        cells.push_back(ElementArray(rows, e, MaxGrup, path));
        size = qMax(size, int(cells.back().size()));
    }
    // Rows longer than the group count (or more of them) grow the matrix so that no stored
    // cell is lost.
    size = qMax(size, int(rows.size()));
    m.Resize(size);
    for (size_t e = 0; e < cells.size(); ++e) {
        const TJsonArray &row = cells[e];
        const QString rowPath = ElementPath(path, qsizetype(e));
        for (qsizetype s = 0; s < row.size(); ++s) {
            m.SetValue(
                int(e), int(s),
                ElementIsNull(row, s)
                    ? TNullableInt()
                    : TNullableInt(qint32(ElementInt(row, s, kInt32Min, kInt32Max, rowPath))));
        }
    }
}

void readIntergreen(const TJsonIn &root, TProject &project, const TRC &block)
{
    const TJsonIn in = root.ReqObject("IntergreenMatrix");
    project.IntergreenMatrix().Resize(block.IloscGrup);
    project.IntergreenCorMatrix().Resize(block.IloscGrup);
    readMatrix(in, "Base", project.IntergreenMatrix(), block.IloscGrup);
    readMatrix(in, "Correction", project.IntergreenCorMatrix(), block.IloscGrup);
}

void readDetectors(const TJsonIn &root, TRC &block)
{
    const TJsonArray list = root.ReqArray("Detectors", MaxDet);
    const QString path = root.PathOf("Detectors");
    for (qsizetype i = 0; i < list.size(); ++i) {
        const TJsonIn in = ElementObject(list, i, path);
        const int det = int(i) + 1;
        TDetektor &d = Detektory[det];
        d.Adr = in.Byte("Addr");
        d.Nr = in.Byte("Nr");
        d.Modul = in.Byte("Module");
        d.Kanal = in.Byte("Channel");
        d.Nazwa = in.Ansi("Name");
        d.Typ = quint8(in.Int("Type", 0, MaxDetectorType));
        d.Liczy = in.Bool("IsCounting");
        d.Negacja = in.Bool("IsNegated");
        d.Awaria = in.Byte("Fault");
        d.Lampka = in.Byte("Lamp");
        d.NrExt = in.Byte("Ext");
        d.Length = in.Byte("Length");
        const auto times = in.OptArray("Times", MaxProgCzasow);
        if (!times)
            continue;
        const QString timesPath = in.PathOf("Times");
        for (qsizetype p = 0; p < times->size(); ++p) {
            const TJsonArray t = ElementArray(*times, p, kCzasowNaDetektor, timesPath);
            quint8 v[kCzasowNaDetektor] = {};
            for (qsizetype k = 0; k < t.size(); ++k) {
                qint64 n;
                v[k] = PlainElementInt(t, k, 0, 255, &n)
                           ? quint8(n)
                           : quint8(ElementInt(t, k, 0, 255, ElementPath(timesPath, p)));
            }
            DetektoryCzasy[int(p) + 1][det] =
                TRekCzasowDetektorow{v[0], v[1], v[2],  v[3],  v[4],  v[5],  v[6], v[7],
                                     v[8], v[9], v[10], v[11], v[12], v[13], v[14]};
        }
    }
    block.IloscDet = quint8(list.size());
}

void readForeignDetectors(const TJsonIn &root, TRC &block)
{
    const TJsonArray list = root.ReqArray("ForeignDetectors", MaxDetObcych);
    const QString path = root.PathOf("ForeignDetectors");
    for (qsizetype i = 0; i < list.size(); ++i) {
        const TJsonIn in = ElementObject(list, i, path);
        TRDetObcych &d = DetObce[int(i) + 1];
        d.sterownik = in.Byte("Controller");
        d.Detektor = in.Byte("Detector");
        d.Nazwa = in.Ansi("Name");
    }
    block.IloscDetObcych = quint8(list.size());
}

// Replaces the list when the member is an array; leaves it as it is otherwise.
void readVariables(const TJsonIn &root, const char *key, TZmGlobalne &list)
{
    const auto present = root.OptArray(key, std::numeric_limits<int>::max());
    if (!present)
        return;
    const TJsonArray &array = *present;
    const QString path = root.PathOf(key);
    TZmGlobalne read;
    for (qsizetype i = 0; i < array.size(); ++i) {
        const TJsonIn in = ElementObject(array, i, path);
        read.Add(in.Ansi("Name"), in.Ansi("Type"), in.Ansi("Comment"), in.Ansi("InitValue"));
    }
    list = read;
}

void readUserVariables(const TJsonIn &root)
{
    const TJsonArray list =
        root.OptArray("UserVariables", std::numeric_limits<int>::max()).value_or(TJsonArray());
    const QString path = root.PathOf("UserVariables");
    for (qsizetype i = 0; i < list.size(); ++i) {
        const TJsonIn in = ElementObject(list, i, path);
        UserVars.append(TUserVar{in.String("Name"), in.Int32("InitValue"), in.String("Description"),
                                 in.Bool("ReadOnly")});
    }
}

void readTrends(const TJsonIn &root)
{
    const TJsonIn in = root.ReqObject("Trends");
    // Unsigned 32-bit values; a writer that held them signed is understood too.
    auto u32 = [&](const char *key) { return quint32(in.Int(key, kInt32Min, kUInt32Max)); };
    Trends.Jest = in.Bool("Enabled");
    Trends.IdSk = u32("CrossingId");
    Trends.StgCRC = u32("CRC");
    Trends.StgLen = u32("Length");
}

void readOuts24V(const TJsonIn &root, TRC &block)
{
    const TJsonArray list = root.ReqArray("Outs24V", MaxWy24V);
    const QString path = root.PathOf("Outs24V");
    for (qsizetype i = 0; i < list.size(); ++i) {
        const TJsonIn in = ElementObject(list, i, path);
        TWy24V &o = Wy24V[int(i) + 1];
        o.Adr = in.Byte("Addr");
        o.Nr = in.Byte("Nr");
        o.Modul = in.Byte("Module");
        o.Kanal = in.Byte("Channel");
        o.TypWyjscia = in.Byte("InputType");
        o.TypLampki = in.Has("LampType") ? in.Byte("LampType") : in.Byte("TypLampki");
        o.grupa = in.Byte("Group");
        o.Detektor = in.Byte("Detector");
        o.Nazwa = in.Ansi("Name");
        o.Funkcja = in.Ansi("Function");
    }
    block.IloscWy24V = quint8(list.size());
}

QList<qint32> readIntList(const TJsonIn &in, const char *key)
{
    QList<qint32> result;
    const auto a = in.OptArray(key, std::numeric_limits<int>::max());
    if (!a)
        return result;
    const QString path = in.PathOf(key);
    for (qsizetype i = 0; i < a->size(); ++i)
        result.append(qint32(ElementInt(*a, i, kInt32Min, kInt32Max, path)));
    return result;
}

void readChannels(const TJsonIn &root, TProject &project)
{
    constexpr qsizetype kAny = std::numeric_limits<int>::max();
    auto each = [&](const char *key, auto &&read) {
        const TJsonArray list = root.OptArray(key, kAny).value_or(TJsonArray());
        const QString path = root.PathOf(key);
        for (qsizetype i = 0; i < list.size(); ++i)
            read(ElementObject(list, i, path));
    };
    each("StatisticsChannels", [&](const TJsonIn &in) {
        project.StatisticsChannels().append(
            TStatisticsChannel{in.String("Name"), in.Int32("FirstLoopIdx"),
                               in.Int32("SecondLoopIdx"), in.Int32("Distance")});
    });
    each("QueueChannels", [&](const TJsonIn &in) {
        project.QueueChannels().append(TQueueChannel{
            readIntList(in, "InDetectors"), readIntList(in, "OutDetectors"), in.String("Name")});
    });
    each("ReportingPoints", [&](const TJsonIn &in) {
        project.ReportingPoints().append(
            TReportingPoint{in.String("Name"), in.Int32("Number"), in.String("Description")});
    });
    each("StatisticThresholds", [&](const TJsonIn &in) {
        project.StatisticsThresholds().append(
            TStatisticThreshold{in.String("Name"), in.Int32("Threshold")});
    });
}

void readCoordination(const TJsonIn &root, TCoordination &c)
{
    const auto in = root.OptObject("Coordination");
    if (!in) {
        c = TCoordination{
            TControllerRole(0),       TTimeSynchronization(0), TTBSource(0),      false,
            TCoordinationMediumSet{}, TCoordinationMedium(0),  TProgramSource(0), false};
        return;
    }
    c.Role = TControllerRole(enumValue(kRoleNames, in->String("Role")));
    c.TimeSynchronization =
        TTimeSynchronization(enumValue(kTimeSyncNames, in->String("TimeSource")));
    c.TBSource = TTBSource(enumValue(kTBSourceNames, in->String("TBSynchronization")));
    c.MediumIn = TCoordinationMedium(enumValue(kMediumNames, in->String("MediumIn")));
    c.ProgramSource = TProgramSource(enumValue(kProgramSourceNames, in->String("ProgramSource")));
    c.MediumOut = TCoordinationMediumSet{};
    const QStringList media = in->String("MediumOut").split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const QString &name : media) {
        const quint8 m = enumValue(kMediumNames, name);
        if (m != kNoMember)
            c.MediumOut.Include(TCoordinationMedium(m));
    }
    c.DataExchange = in->Bool("DataExchange");
    c.CentralControl = in->Bool("CentralControl");
}

void readScalars(const TJsonIn &root, TProject &project, TRC &block)
{
    const TJsonIn functions =
        root.OptObject("UserFunctions").value_or(TJsonIn({}, QStringLiteral("UserFunctions")));
    FSetProgram = functions.Ansi("SetProgram");
    FPrzedOblicz = functions.Ansi("BeforeCalculations");
    FPoOblicz = functions.Ansi("AfterCalculations");
    FRazNaSek = functions.Ansi("OncePerSecond");

    const TJsonIn controller =
        root.OptObject("Controller").value_or(TJsonIn({}, QStringLiteral("Controller")));
    project.SetAggregation(controller.Byte("Aggregation"));
    block.Przyciski = controller.Byte("ButtonType");
    block.PulpitPolic = controller.Byte("PolicemanPanel");
    block.NazwaSter = controller.Ansi("Name");
    block.ZrodloCzasu = controller.Byte("TimeSource");
    block.TrybPracy = controller.Byte("WorkMode");
    block.Koordynacja = controller.Byte("Coordination");
    project.Identification().SetControllerType(controller.String("Type"));
    block.RodzajSter = controller.Byte("IntType");
    const TJsonIn signals =
        controller.OptObject("Signals").value_or(TJsonIn({}, controller.PathOf("Signals")));
    const TJsonIn vehicular =
        signals.OptObject("Vehicular").value_or(TJsonIn({}, signals.PathOf("Vehicular")));
    block.TRYKolowa = vehicular.Byte("RY");
    block.TYKolowa = vehicular.Byte("Y");
    const TJsonIn vehicular2 =
        signals.OptObject("Vehicular2").value_or(TJsonIn({}, signals.PathOf("Vehicular2")));
    block.TRYKolowa2 = vehicular2.Byte("RY");
    block.TYKolowa2 = vehicular2.Byte("Y");
    block.TGBKolowa2 = vehicular2.Byte("GB");
    block.TGBPiesza = signals.Byte("Pedestrians");
    block.TGBTramwaj = signals.Byte("Tram");
    block.TGBRower = signals.Byte("Bicycle");
    block.TYZoltaMig = signals.Byte("YellowBlink");
    block.TExitSeqR = signals.Byte("ExitSequenceR");
    block.TExitSeqYB = signals.Byte("ExitSequenceYB");

    block.Debug = root.Byte("Debug");
    // Signed; a writer that kept it as a byte stored 255 for -1.
    block.Menu = qint8(quint8(root.Int("Menu", -128, 255)));
    block.NrPZM = root.Byte("YellowProgramNr");
    block.NrPWE = root.Byte("EnterProgramNr");
    block.NumerProgAw = root.Byte("FailProgramNr");
    block.NumerProgSOTU = root.Byte("SOTUProgramNr");
}

} // namespace

QString ScheduleTimeToText(double dayFraction)
{
    const int seconds = qBound(0, int(std::lround(dayFraction * 86400.0)), 86399);
    return QTime(0, 0).addSecs(seconds).toString(QStringLiteral("HH:mm:ss"));
}

bool ScheduleTimeFromText(const QString &text, double *dayFraction)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        *dayFraction = 0;
        return true;
    }
    QTime time;
    for (const char *format : {"HH:mm:ss", "H:mm:ss", "H:mm"}) {
        time = QTime::fromString(t, QLatin1StringView(format));
        if (time.isValid())
            break;
    }
    const QLocale locale = QLocale::system();
    if (!time.isValid())
        time = locale.toTime(t, QLocale::ShortFormat);
    if (!time.isValid())
        time = locale.toTime(t, QLocale::LongFormat);
    if (!time.isValid())
        return false;
    *dayFraction = (time.msecsSinceStartOfDay() / 1000) / 86400.0;
    return true;
}

QByteArray SerializeProject(const TProject &project)
{
    return SerializeProject(project, QByteArrayView());
}

namespace {

// The size of the last document read or written: a project is mostly saved about as large as
// it was opened, so the writer's buffer is reserved once instead of grown by copies.
thread_local qsizetype lastDocumentSize = 0;

} // namespace

QByteArray SerializeProject(const TProject &project, QByteArrayView prefix)
{
    TJsonWriter w(prefix, lastDocumentSize + lastDocumentSize / 16);
    w.BeginObject();
    writeIdentification(w, project.Identification());
    writeNetwork(w, project.NetworkConfiguration());
    writeModules(w, project);
    writeGroups(w);
    writeControllers(w);
    writeSchedule(w);
    writeForeignGroups(w);
    writeDimming(w, project.Dimming());
    w.BeginObject("IntergreenMatrix");
    writeMatrix(w, "Base", project.IntergreenMatrix());
    writeMatrix(w, "Correction", project.IntergreenCorMatrix());
    w.EndObject();
    WriteGeometry(w, project.IntergreenGeometry());
    writeDetectors(w);
    writeForeignDetectors(w);
    writeVariables(w, "GlobalVariables", ZmGlobalne);
    writeVariables(w, "ImportedVariables", ZmImport);
    writeVariables(w, "ExportedVariables", ZmExport);
    writeUserVariables(w);
    WritePrograms(w, Programy, rc.IloscProg, rc.IloscGrup);
    writeTrends(w);
    writeOuts24V(w);
    writeChannels(w, project);
    writeCoordination(w, project.Coordination());
    writeScalars(w, project);
    w.EndObject();
    QByteArray document = w.Result();
    lastDocumentSize = document.size() - prefix.size();
    return document;
}

void DeserializeProject(const QByteArray &document, TProject &project, TDocumentText text)
{
    lastDocumentSize = document.size();
    const TJsonDocument parsed = ParseProjectJson(document, text);
    const TJsonIn root(parsed.Root(), QString());
    TRC block;
    readIdentification(root, project.Identification());
    readNetwork(root, project.NetworkConfiguration());
    readModules(root, project);
    readGroups(root, block);
    readControllers(root, block);
    readSchedule(root, block);
    readForeignGroups(root, block);
    readDimming(root, project.Dimming());
    readIntergreen(root, project, block);
    ReadGeometry(root, project.IntergreenGeometry(), block.IloscGrup);
    const TJsonArray programs = root.ReqArray("Programs", MaxPrograms);
    ReadPrograms(programs, QStringLiteral("Programs"), Programy, block.IloscGrup);
    block.IloscProg = quint8(programs.size());
    readDetectors(root, block);
    readForeignDetectors(root, block);
    readVariables(root, "GlobalVariables", ZmGlobalne);
    readVariables(root, "ImportedVariables", ZmImport);
    readVariables(root, "ExportedVariables", ZmExport);
    readUserVariables(root);
    readTrends(root);
    readOuts24V(root, block);
    readChannels(root, project);
    readCoordination(root, project.Coordination());
    readScalars(root, project, block);
    rc = block;
}
