/*
 * Tests TProject and the value types around it: defaults of a new project, version text, the
 * module type table, cities, coordination media, and the network settings in their text form. The
 * central part is DeriveIoTables. It takes a module list, sorts it by address, and adds a virtual
 * output module for the virtual groups. It then rewrites the global Grupy, Detektory and Wy24V
 * tables and their rc counts, and resizes both intergreen matrices to the group count. If a table
 * would overflow, it leaves everything as it was. SetProject replaces the current project and
 * passes its listeners on to the new one.
 */
#include "model/Project.h"
#include "model/Programs.h"
#include "model/Tables.h"

#include <gtest/gtest.h>

TEST(Project, NewProjectDefaults)
{
    TProject p;
    EXPECT_EQ(p.CasketType(), CasketType_Midi);
    EXPECT_EQ(p.Aggregation(), 15);
    EXPECT_TRUE(p.Modules().isEmpty());
    EXPECT_EQ(p.VirtualGroupsCount(), 0);
    EXPECT_EQ(p.Coordination().Role, ControllerRole_Master);
    EXPECT_EQ(p.Coordination().TimeSynchronization, TimeSynchronization_NTP);
    EXPECT_EQ(p.Coordination().TBSource, TBSource_None);
    EXPECT_EQ(p.Coordination().MediumOut.Bits, 2); // {LAN}
    EXPECT_EQ(p.Coordination().MediumIn, CoordinationMedium_RS485);
    EXPECT_EQ(p.NetworkConfiguration().IpAddress, QStringLiteral("192.168.0."));
    EXPECT_EQ(p.NetworkConfiguration().NetMask, QStringLiteral("255.255.255.0"));
    EXPECT_EQ(p.NetworkConfiguration().GatewayAddress, QStringLiteral("192.168.0.1"));
    EXPECT_EQ(p.NetworkConfiguration().TimeServerAddress, QStringLiteral("192.168.0.1"));
    EXPECT_FALSE(p.NetworkConfiguration().InCorvexVpn);
    // TodayAsText is checked to be non-empty, so the two date checks cannot pass on two empty
    // strings.
    EXPECT_EQ(p.Identification().ProjectDate(), TodayAsText());
    EXPECT_EQ(p.Identification().ProgramDate(), TodayAsText());
    EXPECT_FALSE(TodayAsText().isEmpty());
    EXPECT_EQ(p.Identification().GetProjVersion(), ProgramVersion);
    EXPECT_EQ(p.Dimming().Mode, DimmingMode_None);
    EXPECT_EQ(p.IntergreenMatrix().Size(), 0);
    EXPECT_EQ(p.IntergreenCorMatrix().Size(), 0);
    EXPECT_FALSE(p.IsDirty());
}

TEST(Project, MatricesAreReachedInPlace)
{
    TProject p;
    // IntergreenMatrix and GetIntergreenMatrix reach the same object, so a resize through one
    // shows through the other.
    p.IntergreenMatrix().Resize(2);
    p.GetIntergreenCorMatrix().Resize(3);
    EXPECT_EQ(p.GetIntergreenMatrix().Size(), 2);
    EXPECT_EQ(p.IntergreenCorMatrix().Size(), 3);
}

TEST(Version, Text)
{
    const std::pair<TVersion, const char *> cases[] = {
        {{1, 11, 0, 0}, "1.11.0.0"},
        {{255, 0, 9, 10}, "255.0.9.10"},
        {{0, 0, 0, 0}, "0.0.0.0"},
    };
    for (const auto &[v, text] : cases)
        EXPECT_EQ(v.ToString(), QLatin1String(text));
    EXPECT_EQ(WersjaDanych.ToString(), QStringLiteral("1.11.0.0"));
    EXPECT_EQ(ProgramVersion.Major, 1);
    EXPECT_EQ(ProgramVersion.Minor, 11);
}

TEST(Modules, TypeTable)
{
    const QList<TModuleDescription> all = TModuleDescription::GetAvailable();
    ASSERT_EQ(all.size(), 7);
    // GetAvailable lists the types in this fixed order, which is not sorted by Id.
    const quint8 order[] = {0, 128, 64, 65, 66, 32, 255};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(all[i].Id, order[i]);

    const std::tuple<const char *, quint8, int, int> byName[] = {
        {"qx-ld8", 64, 3, 8},   {"QX-LD8", 64, 3, 8},   {"", 0, 0, 0},
        {"cpu", 32, 0, 8},      {"Qx-Sg4", 128, 6, 4},  {"QX-SG4-WIRTUALNY", 255, 6, 4},
        {"QX-VI32", 66, 3, 32}, {"qx-io16", 65, 3, 16},
    };
    // Name lookup ignores case, so "qx-ld8" and "QX-LD8" give the same type; the empty name gives
    // the Id 0 entry, whose Name is empty too.
    for (const auto &[name, id, height, channels] : byName) {
        const TModuleDescription d = TModuleDescription::GetFromName(QString::fromLatin1(name));
        EXPECT_EQ(d.Id, id) << name;
        EXPECT_EQ(d.Height, height) << name;
        EXPECT_EQ(d.ChannelsCount, channels) << name;
        EXPECT_EQ(TModuleDescription::GetFromId(id).Name.toLower(),
                  QString::fromLatin1(name).toLower());
    }
    EXPECT_EQ(TModuleDescription::GetFromId(0).Description, QStringLiteral("brak modułu"));
}

TEST(Modules, UnknownTypesAreRefused)
{
    // Runs f and returns the TError message, or an empty string if nothing is thrown, so a missing
    // throw also fails the comparison.
    const auto messageOf = [](auto f) {
        try {
            f();
        } catch (const TError &e) {
            return e.message();
        }
        return QString();
    };
    // Ids 129 and 1 are not in the table, and neither is the near-miss name "QX-LD9".
    EXPECT_EQ(messageOf([] { TModuleDescription::GetFromId(129); }),
              QStringLiteral("Module type not found"));
    EXPECT_EQ(messageOf([] { TModuleDescription::GetFromId(1); }),
              QStringLiteral("Module type not found"));
    EXPECT_EQ(messageOf([] { TModuleDescription::GetFromName(QStringLiteral("QX-LD9")); }),
              QStringLiteral("Module name not found"));
}

TEST(Modules, EqualByIdOnly)
{
    TModuleDescription a = TModuleDescription::GetFromId(128);
    TModuleDescription b = a;
    b.Name = QStringLiteral("inna");
    b.ChannelsCount = 99;
    // Both operator== and Comparer look only at Id; different Name and ChannelsCount values are
    // ignored.
    EXPECT_TRUE(a == b);
    EXPECT_TRUE(TModuleDescription::Comparer()(a, b));
    EXPECT_FALSE(a == TModuleDescription::GetFromId(64));
}

TEST(Cities, TableAndLookup)
{
    EXPECT_EQ(Cities.size(), 18u);
    EXPECT_EQ(IndexOfCity(QStringLiteral("Gdańsk")), 0);
    EXPECT_EQ(IndexOfCity(QStringLiteral("Łódź")), 10);
    EXPECT_EQ(Cities[10].Latitude, 5179981);
    // Positions follow the table's own order, not the alphabet: Kraków is last at 17.
    EXPECT_EQ(IndexOfCity(QStringLiteral("Kraków")), 17);
    EXPECT_EQ(Cities[17].Longitude, 1995413);
    EXPECT_EQ(IndexOfCity(QStringLiteral("kraków")), -1); // exact match only
    EXPECT_EQ(IndexOfCity(QString()), -1);
}

TEST(Coordination, MediumNames)
{
    EXPECT_EQ(CoordinationMediumToString(CoordinationMedium_RS485), QStringLiteral("RS-485"));
    EXPECT_EQ(CoordinationMediumToString(CoordinationMedium_LAN), QStringLiteral("LAN"));
    EXPECT_EQ(CoordinationMediumToString(CoordinationMedium_LAN_Q38), QStringLiteral("LAN (Q38)"));
    TCoordinationMediumSet set;
    set.Include(CoordinationMedium_LAN_Q38);
    set.Include(CoordinationMedium_RS485);
    EXPECT_EQ(set.Bits, 5);
    // Include and Exclude each set or clear one medium; excluding RS-485 leaves Q38 included.
    set.Exclude(CoordinationMedium_RS485);
    EXPECT_TRUE(set.Contains(CoordinationMedium_LAN_Q38));
    EXPECT_FALSE(set.Contains(CoordinationMedium_RS485));
}

TEST(NetworkConfig, ToStringIsTheSixLines)
{
    TNetworkConfiguration n;
    n.Name = QStringLiteral("SK1");
    n.IpAddress = QStringLiteral("10.0.0.5");
    // ToString writes the six KEY=value lines in this fixed order, with newlines between them but
    // none after the last; the last line takes the public or the VPN server constant depending on
    // the VPN flag.
    const QString expected =
        QStringLiteral("VELMOR_ID=SK1\nIPV4_ADDR=10.0.0.5\nIPV4_MASK=255.255.255.0\n"
                       "IPV4_GATEWAY=192.168.0.1\nNTP_SERV_ADDR=192.168.0.1\n"
                       "CORVEXHUB_ADDR=") +
        QLatin1String(CentralServerPublicAddress);
    EXPECT_EQ(n.ToString(), expected);
    n.InCorvexVpn = true;
    EXPECT_TRUE(n.ToString().endsWith(QLatin1String(CentralServerVpnAddress)));
    EXPECT_FALSE(n.ToString().endsWith(QLatin1Char('\n')));
}

TEST(NetworkConfig, FromString)
{
    struct
    {
        const char *name;
        QString text;
        bool vpn;
    } cases[] = {
        {"public", TNetworkConfiguration().ToString(), false},
        {"vpn", QStringLiteral("CORVEXHUB_ADDR=") + QLatin1String(CentralServerVpnAddress), true},
        {"unknown address", QStringLiteral("CORVEXHUB_ADDR=1.1.1.1"), false},
    };
    for (const auto &c : cases) {
        TNetworkConfiguration n;
        // The flag starts opposite to the expected value, so the check proves that FromString set
        // it.
        n.InCorvexVpn = !c.vpn;
        n.FromString(c.text);
        EXPECT_EQ(n.InCorvexVpn, c.vpn) << c.name;
    }

    TNetworkConfiguration round;
    round.Name = QStringLiteral("A=B"); // the value may hold '='
    round.InCorvexVpn = true;
    TNetworkConfiguration back;
    back.FromString(round.ToString());
    // The name line reads as KEY=A=B, so only a split at the first '=' gives the name back whole.
    EXPECT_EQ(back, round);
}

TEST(NetworkConfig, LineEndsNeverBecomePartOfAValue)
{
    struct
    {
        const char *name;
        QString text;
        QString server;
    } cases[] = {
        {"LF", QStringLiteral("NTP_SERV_ADDR=1.1.1.1\nX=1"), QStringLiteral("1.1.1.1")},
        {"CR LF", QStringLiteral("NTP_SERV_ADDR=1.1.1.1\r\nX=1"), QStringLiteral("1.1.1.1")},
        {"CR CR LF", QStringLiteral("NTP_SERV_ADDR=1.1.1.1\r\r\nX=1"), QStringLiteral("1.1.1.1")},
        {"only CRs", QStringLiteral("NTP_SERV_ADDR=\r\r\na"), QString()},
        {"CR inside", QStringLiteral("NTP_SERV_ADDR=a\rb\r\n"), QStringLiteral("a\rb")},
    };
    // Only a run of CRs just before the LF is dropped: "a\rb\r\n" keeps its inner CR, and "\r\r\n"
    // alone leaves an empty value.
    for (const auto &c : cases) {
        TNetworkConfiguration n;
        n.FromString(c.text);
        EXPECT_EQ(n.TimeServerAddress, c.server) << c.name;
        // What was read comes back unchanged through the text form.
        TNetworkConfiguration back;
        // ToString must write each value as it was read, inner CR included, so FromString reads
        // back an equal configuration.
        back.FromString(n.ToString());
        EXPECT_EQ(back, n) << c.name;
    }
}

TEST(NetworkConfig, FromStringChangesOnlyThePresentLines)
{
    TNetworkConfiguration n;
    n.GatewayAddress = QStringLiteral("1.2.3.4");
    // Unknown keys, a line without '=' and an empty line are skipped; keys absent from the text
    // keep their earlier values, such as the gateway set just above.
    n.FromString(QStringLiteral("VELMOR_ID=X\nFOO=bar\nIPV4_ADDR=10.1.1.1\nbez znaku\n\n"
                                "IPV4_MASK=255.0.0.0"));
    EXPECT_EQ(n.Name, QStringLiteral("X"));
    EXPECT_EQ(n.IpAddress, QStringLiteral("10.1.1.1"));
    EXPECT_EQ(n.NetMask, QStringLiteral("255.0.0.0"));
    EXPECT_EQ(n.GatewayAddress, QStringLiteral("1.2.3.4"));
    EXPECT_EQ(n.TimeServerAddress, QStringLiteral("192.168.0.1"));
    EXPECT_FALSE(n.InCorvexVpn);
}

namespace {

// Builds a module of the given type at a base address, with its channel count and height taken
// from the type table.
TModule module(quint8 id, int address)
{
    TModule m;
    m.Description = TModuleDescription::GetFromId(id);
    m.BaseAddress = address;
    return m;
}

} // namespace

TEST(Equipment, DerivesTheIoTables)
{
    CzyscZmienne();
    TProject p;
    rc.IloscGrup = 9;
    Grupy[1].Nazwa = "K1"; // names stay by index
    Grupy[2].Typ = tgrP;
    // Groups 1 and 2 keep their name and type by index, but the Sk of group 1 is cleared, because
    // before this first derivation no group drove this output.
    Grupy[1].Sk = 3;
    p.SetVirtualGroupsCount(2);
    p.DeriveIoTables({module(ModuleId_LD8, 40), module(ModuleId_SG4, 2), module(ModuleId_IO16, 10),
                      module(ModuleId_CPU, 1)});

    // Sorted: CPU 1, SG4 2, IO16 10, virtual 30, LD8 40.
    ASSERT_EQ(p.Modules().size(), 5);
    EXPECT_EQ(p.Modules()[3].Description.Id, ModuleId_SG4Virtual);
    EXPECT_EQ(p.Modules()[3].BaseAddress, 30);
    // The virtual module gets as many channels as there are virtual groups, here 2.
    EXPECT_EQ(p.Modules()[3].Description.ChannelsCount, 2);

    // Six groups: the four SG4 channels plus two virtual ones. Detectors: 8 from CPU, 16 from IO16
    // and 8 from LD8. Outputs: 8 from CPU and 16 from IO16.
    EXPECT_EQ(rc.IloscGrup, 6);
    EXPECT_EQ(rc.IloscDet, 8 + 16 + 8);
    EXPECT_EQ(rc.IloscWy24V, 8 + 16);

    const std::tuple<int, int, int, int, int> groups[] = {// index, Adr, Modul, Nr, Kanal
                                                          {1, 2, 1, 1, 0},
                                                          {4, 2, 1, 4, 3},
                                                          {5, 30, 3, 5, 0},
                                                          {6, 30, 3, 6, 1}};
    // Modul is the module's position in the sorted list (CPU 0, SG4 1, IO16 2, virtual 3, LD8 4),
    // Nr is the entry index, and Kanal is the channel within its module: for example, detector 24
    // is the 16th IO16 channel, Kanal 15.
    for (const auto &[i, adr, modul, nr, kanal] : groups) {
        EXPECT_EQ(Grupy[i].Adr, adr) << i;
        EXPECT_EQ(Grupy[i].Modul, modul) << i;
        EXPECT_EQ(Grupy[i].Nr, nr) << i;
        EXPECT_EQ(Grupy[i].Kanal, kanal) << i;
        EXPECT_EQ(Grupy[i].Sk, 0) << i;
    }
    EXPECT_EQ(Grupy[1].Nazwa, "K1");
    EXPECT_EQ(Grupy[2].Typ, tgrP);

    const std::tuple<int, int, int, int, int> detectors[] = {{1, 1, 0, 1, 0},
                                                             {9, 10, 2, 9, 0},
                                                             {24, 10, 2, 24, 15},
                                                             {25, 40, 4, 25, 0},
                                                             {32, 40, 4, 32, 7}};
    for (const auto &[i, adr, modul, nr, kanal] : detectors) {
        EXPECT_EQ(Detektory[i].Adr, adr) << i;
        EXPECT_EQ(Detektory[i].Modul, modul) << i;
        EXPECT_EQ(Detektory[i].Nr, nr) << i;
        EXPECT_EQ(Detektory[i].Kanal, kanal) << i;
    }
    EXPECT_EQ(Wy24V[8].Adr, 1);
    EXPECT_EQ(Wy24V[9].Adr, 10);
    EXPECT_EQ(Wy24V[9].Modul, 2);
    EXPECT_EQ(Wy24V[24].Kanal, 15);
    EXPECT_EQ(Wy24V[24].Nr, 24);

    // Both matrices follow the new group count of six.
    EXPECT_EQ(p.IntergreenMatrix().Size(), 6);
    EXPECT_EQ(p.IntergreenCorMatrix().Size(), 6);
}

TEST(Equipment, AGroupOnTheSameOutputKeepsItsCrossing)
{
    struct
    {
        const char *name;
        int virtualBefore, virtualAfter;
        QList<TModule> before, after;
        QList<int> crossings; // Sk of groups 1.. after the rebuild
    } cases[] = {
        {"the same equipment applied again",
         0,
         0,
         {module(ModuleId_SG4, 1)},
         {module(ModuleId_SG4, 1)},
         {1, 2, 3, 4}},
        {"an output module added after the others",
         0,
         0,
         {module(ModuleId_SG4, 1)},
         {module(ModuleId_SG4, 1), module(ModuleId_SG4, 2)},
         {1, 2, 3, 4, 0, 0, 0, 0}},
        // The old descriptions stay by index, but these entries now drive other outputs.
        {"an output module added in front",
         0,
         0,
         {module(ModuleId_SG4, 2)},
         {module(ModuleId_SG4, 1), module(ModuleId_SG4, 2)},
         {0, 0, 0, 0, 0, 0, 0, 0}},
        {"the module moved to another address",
         0,
         0,
         {module(ModuleId_SG4, 1)},
         {module(ModuleId_SG4, 3)},
         {0, 0, 0, 0}},
        {"fewer virtual groups",
         3,
         2,
         {module(ModuleId_SG4, 1)},
         {module(ModuleId_SG4, 1)},
         {1, 2, 3, 4, 5, 6}},
        // An entry beyond the old count holds a stale crossing that belongs to no group.
        {"more virtual groups",
         1,
         3,
         {module(ModuleId_SG4, 1)},
         {module(ModuleId_SG4, 1)},
         {1, 2, 3, 4, 5, 0, 0}},
    };
    // Each case derives once, stamps Sk = i on every entry up to MaxGrup, then derives again; a
    // group keeps its stamp only where it drives the same output as before, otherwise Sk becomes
    // 0.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CzyscZmienne();
        TProject p;
        p.SetVirtualGroupsCount(c.virtualBefore);
        p.DeriveIoTables(c.before);
        // Stamping past the current count also puts values into entries that hold no group, and
        // the rebuild must not carry those over.
        for (int i = 1; i <= MaxGrup; ++i)
            Grupy[i].Sk = quint8(i);
        p.SetVirtualGroupsCount(c.virtualAfter);
        p.DeriveIoTables(c.after);
        ASSERT_EQ(rc.IloscGrup, c.crossings.size());
        for (int i = 1; i <= rc.IloscGrup; ++i)
            EXPECT_EQ(Grupy[i].Sk, c.crossings.at(i - 1)) << i;
    }
}

TEST(Equipment, AStaleVirtualModuleIsReplaced)
{
    CzyscZmienne();
    TProject p;
    p.SetVirtualGroupsCount(4);
    p.DeriveIoTables({module(ModuleId_SG4, 0)});
    EXPECT_EQ(rc.IloscGrup, 8);
    p.SetVirtualGroupsCount(0);
    // The project's own list still holds the old virtual module; with the virtual count at 0, that
    // module must be dropped, leaving only the SG4.
    p.DeriveIoTables(p.Modules());
    EXPECT_EQ(p.Modules().size(), 1);
    EXPECT_EQ(rc.IloscGrup, 4);
}

TEST(Equipment, MoreChannelsThanATableHoldsChangeNothing)
{
    const std::pair<quint8, int> cases[] = {
        {ModuleId_SG4, 17}, // 68 groups
        {ModuleId_VI32, 8}, // 256 detectors
        {ModuleId_IO16, 5}, // 80 outputs
    };
    for (const auto &[id, count] : cases) {
        CzyscZmienne();
        TProject p;
        // A first, valid derivation sets a known state: one module, 8 detectors and no groups.
        p.DeriveIoTables({module(ModuleId_LD8, 63)});
        QList<TModule> modules;
        for (int i = 0; i < count; ++i)
            modules.append(module(id, i));
        // Each list overflows its table, so the derivation must throw TError and leave the state
        // from the LD8 derivation fully in place.
        EXPECT_THROW(p.DeriveIoTables(modules), TError) << int(id);
        EXPECT_EQ(p.Modules().size(), 1);
        EXPECT_EQ(rc.IloscDet, 8);
        EXPECT_EQ(rc.IloscGrup, 0);
    }
}

TEST(CurrentProject, SetProjectHandsOverTheListeners)
{
    std::vector<int> calls;
    TProject &first = GetCurrentProject();
    // Both listeners are registered on the first project; after SetProject, notifying the new
    // project must call them in the order they were added.
    const int id = first.Changed().AddListener([&](TProject &) { calls.push_back(1); });
    first.Changed().AddListener([&](TProject &) { calls.push_back(2); });

    auto next = std::make_unique<TProject>();
    TProject *raw = next.get();
    SetProject(std::move(next));
    EXPECT_EQ(&GetCurrentProject(), raw);
    GetCurrentProject().Changed().NotifyAll(GetCurrentProject());
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));

    GetCurrentProject().Changed().RemoveListener(id);
    calls.clear();
    GetCurrentProject().Changed().NotifyAll(GetCurrentProject());
    EXPECT_EQ(calls, (std::vector<int>{2}));
    // A null project is refused with TError.
    EXPECT_THROW(SetProject(nullptr), TError);
    SetProject(std::make_unique<TProject>());
}

TEST(CurrentProject, CloneHasTheSameContent)
{
    TProject p;
    p.Identification().SetCity(QStringLiteral("Łódź"));
    p.IntergreenMatrix().Resize(2);
    p.IntergreenMatrix().SetValue(0, 1, 3);
    p.QueueChannels().append({{1}, {2}, QStringLiteral("Q")});
    auto copy = p.Clone();
    EXPECT_TRUE(copy->SameContent(p));
    // Clone copies deeply: changing the copy's matrix leaves the original's value at 3, and the
    // two no longer compare as the same content.
    copy->IntergreenMatrix().SetValue(0, 1, 4);
    EXPECT_FALSE(copy->SameContent(p));
    EXPECT_EQ(p.IntergreenMatrix().GetValue(0, 1), TNullableInt(3));
}
