// The equipment page's working copy: what it takes from the project, how placing a module type
// changes it, and that storing either changes the project completely or not at all.
#include "editing/equipment/EquipmentData.h"
#include "model/Error.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QTest>

namespace {

TModule Module(quint8 id, int address, const QString &serial = QString())
{
    TModule module;
    module.Description = TModuleDescription::GetFromId(id);
    module.BaseAddress = address;
    module.Serial = serial;
    return module;
}

QList<int> Addresses(const QList<TModule> &modules)
{
    QList<int> list;
    for (const TModule &m : modules)
        list.append(m.BaseAddress);
    return list;
}

} // namespace

class TEquipmentDataTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void loadSkipsVirtualModuleAndAddsCpu();
    void loadKeepsAnExistingCpu();
    void place_data();
    void place();
    void placeUnknownNameFails();
    void storeBuildsModuleList();
    void storeRefusingLeavesProjectUnchanged();
    void plainCaption_data();
    void plainCaption();
};

void TEquipmentDataTest::init()
{
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
}

void TEquipmentDataTest::loadSkipsVirtualModuleAndAddsCpu()
{
    TProject &project = GetCurrentProject();
    project.Modules() = {Module(ModuleId_SG4, 1), Module(ModuleId_SG4Virtual, 30)};
    project.SetVirtualGroupsCount(4);
    project.SetCasketType(CasketType_Maxi);

    TEquipmentData data;
    data.Load(project);
    QCOMPARE(Addresses(data.ModuleList()), (QList<int>{1, 31}));
    QCOMPARE(data.NameAt(31), QStringLiteral("CPU"));
    QCOMPARE(data.VirtualGroupsCount(), 4);
    QCOMPARE(data.CasketType(), CasketType_Maxi);
}

void TEquipmentDataTest::loadKeepsAnExistingCpu()
{
    TProject &project = GetCurrentProject();
    project.Modules() = {Module(ModuleId_CPU, 31, QStringLiteral("CPU-0042"))};
    TEquipmentData data;
    data.Load(project);
    QCOMPARE(data.ModuleList().size(), 1);
    QCOMPARE(data.ModuleList().first().Serial, QStringLiteral("CPU-0042"));
}

void TEquipmentDataTest::place_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<int>("address");
    QTest::addColumn<bool>("changed");
    QTest::addColumn<QString>("nameAfter");
    QTest::addColumn<QString>("serialAfter");

    // The fixture holds QX-LD8 (serial "S-33") at 33; 34 is empty.
    QTest::newRow("new module in empty slot") << "QX-IO16" << 34 << true << "QX-IO16"
                                              << "";
    QTest::newRow("retype keeps serial") << "QX-VI32" << 33 << true << "QX-VI32"
                                         << "S-33";
    QTest::newRow("same type changes nothing") << "QX-LD8" << 33 << false << "QX-LD8"
                                               << "S-33";
    QTest::newRow("blank removes module") << " " << 33 << true << ""
                                          << "";
    QTest::newRow("blank over empty slot") << " " << 34 << false << ""
                                           << "";
    QTest::newRow("accelerator and blanks ignored") << " &QX-LD8 " << 34 << true << "QX-LD8"
                                                    << "";
    QTest::newRow("name in lower case") << "qx-sg4" << 2 << true << "QX-SG4"
                                        << "";
}

void TEquipmentDataTest::place()
{
    QFETCH(QString, caption);
    QFETCH(int, address);
    QFETCH(bool, changed);
    QFETCH(QString, nameAfter);
    QFETCH(QString, serialAfter);

    GetCurrentProject().Modules() = {Module(ModuleId_LD8, 33, QStringLiteral("S-33"))};
    TEquipmentData data;
    data.Load(GetCurrentProject());
    QCOMPARE(data.Place(caption, address), changed);
    QCOMPARE(data.NameAt(address), nameAfter);
    const auto it = data.Modules().find(address);
    if (it != data.Modules().end()) {
        QCOMPARE(it->second.BaseAddress, address);
        QCOMPARE(it->second.Serial, serialAfter);
    }
}

void TEquipmentDataTest::placeUnknownNameFails()
{
    TEquipmentData data;
    data.Load(GetCurrentProject());
    try {
        data.Place(QStringLiteral("QX-XX"), 33);
        QFAIL("no error");
    } catch (const TError &error) {
        QCOMPARE(error.message(), QStringLiteral("Module name not found"));
    }
    QCOMPARE(data.NameAt(33), QString());
}

void TEquipmentDataTest::storeBuildsModuleList()
{
    TEquipmentData data;
    data.Load(GetCurrentProject());
    data.Place(QStringLiteral("QX-SG4"), 2);
    data.Place(QStringLiteral("QX-LD8"), 35);
    data.SetVirtualGroupsCount(2);
    data.SetCasketType(CasketType_Mini);
    data.Store(GetCurrentProject());

    const TProject &project = GetCurrentProject();
    QCOMPARE(Addresses(project.Modules()), (QList<int>{2, 30, 31, 35}));
    QCOMPARE(project.Modules()[1].Description.Id, quint8(ModuleId_SG4Virtual));
    QCOMPARE(project.Modules()[1].Description.ChannelsCount, 2);
    QCOMPARE(project.CasketType(), CasketType_Mini);
    QCOMPARE(project.VirtualGroupsCount(), 2);
    QCOMPARE(int(rc.IloscGrup), 6);
    QCOMPARE(int(rc.IloscDet), 16);
    QCOMPARE(int(rc.IloscWy24V), 8);
}

void TEquipmentDataTest::storeRefusingLeavesProjectUnchanged()
{
    TProject &project = GetCurrentProject();
    TEquipmentData data;
    data.Load(project);
    data.Store(project); // CPU only
    // Thirteen video modules give 416 detectors; the table holds 255.
    data.SetCasketType(CasketType_Maxi);
    data.SetVirtualGroupsCount(5);
    for (int address = 32; address <= 44; ++address)
        data.Place(QStringLiteral("QX-VI32"), address);
    QVERIFY_THROWS_EXCEPTION(TError, data.Store(project));
    QCOMPARE(Addresses(project.Modules()), (QList<int>{31}));
    QCOMPARE(project.CasketType(), CasketType_Midi);
    QCOMPARE(project.VirtualGroupsCount(), 0);
    QCOMPARE(int(rc.IloscDet), 8);
}

void TEquipmentDataTest::plainCaption_data()
{
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QString>("plain");
    QTest::newRow("blank") << " "
                           << "";
    QTest::newRow("accelerator") << "QX-&LD8"
                                 << "QX-LD8";
    QTest::newRow("surrounding blanks") << "  QX-SG4\t"
                                        << "QX-SG4";
}

void TEquipmentDataTest::plainCaption()
{
    QFETCH(QString, caption);
    QFETCH(QString, plain);
    QCOMPARE(PlainCaption(caption), plain);
}

QTEST_GUILESS_MAIN(TEquipmentDataTest)
#include "EquipmentDataTest.moc"
