// The window "Wyposażenie sprzętowe" driven through its real widgets offscreen: placing modules
// in the cabinet views, applying (groups, detectors and 24 V outputs derived from the modules),
// the settings page's controls and the questions asked on closing.
#include "editing/equipment/EquipmentWindow.h"
#include "editing/equipment/CasketFrame.h"
#include "editing/equipment/ControllerRoleIndependentFrame.h"
#include "editing/equipment/ControllerRoleMasterFrame.h"
#include "editing/equipment/ControllerRoleSlaveFrame.h"
#include "editing/equipment/EquipmentFrame.h"
#include "editing/equipment/SettingsFrame.h"
#include "files/ProjectFile.h"
#include "files/ProjectJson.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "support/MaximalProject.h"
#include "support/ScriptedQuestions.h"
#include "widgets/RadioGroupWidget.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

namespace {

const QString CancelQuestion =
    QStringLiteral("Okno zawiera niezapisane zmiany. Czy chcesz je anulować?");

TModule Module(quint8 id, int address)
{
    TModule module;
    module.Description = TModuleDescription::GetFromId(id);
    module.BaseAddress = address;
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

class TEquipmentWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void newProjectOkGivesCpuChannels();
    void outputModulesInSlotsOneAndTwo();
    void virtualGroupsFollowOutputModules();
    void menuOffersTypesOfSlotKind_data();
    void menuOffersTypesOfSlotKind();
    void deleteKeyEmptiesSelectedSlots();
    void maxiToMiniKeepsHiddenModules();
    void refusedEquipmentKeepsWindowOpen();
    void modulesWithoutSlotListed_data();
    void modulesWithoutSlotListed();
    void everyModuleInASlotListsNone();
    void largeProjectRefusalNamesModulesWithoutSlot();
    void shiftF10OpensTheMenu();
    void policePanelInputs();
    void policePanelExclusivity_data();
    void policePanelExclusivity();
    void unknownAggregationKept();
    void damagedValuesKept_data();
    void damagedValuesKept();
    void slaveRoleRefusesInvalidMedium();
    void settingsStored();
    void cityListOnlyForSunsetDimming();
    void closing_data();
    void closing();
    void applyMarksProjectChanged();
    void okOnTheExampleChangesNothing();

private:
    std::unique_ptr<TEquipmentWindow> Open();
    void Select(TEquipmentWindow &window, const QList<int> &addresses);
    void Place(TEquipmentWindow &window, const QList<int> &addresses, const QString &caption);

    TScript fLog;
    std::unique_ptr<TQuestionsScope> fQuestions;
};

void TEquipmentWindowTest::init()
{
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    fLog = {};
    fQuestions = std::make_unique<TQuestionsScope>(fLog);
}

void TEquipmentWindowTest::cleanup()
{
    fQuestions.reset();
}

std::unique_ptr<TEquipmentWindow> TEquipmentWindowTest::Open()
{
    auto window = std::make_unique<TEquipmentWindow>(GetCurrentProject());
    window->resize(1200, 700);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("window not exposed");
    return window;
}

// Selects the slots the way a user does: a click, then Ctrl+clicks.
void TEquipmentWindowTest::Select(TEquipmentWindow &window, const QList<int> &addresses)
{
    TCasketFrame *casket = window.EquipmentPage()->Casket();
    for (int i = 0; i < addresses.size(); ++i) {
        const QModelIndex index = casket->IndexOfAddress(addresses[i]);
        QVERIFY(index.isValid());
        QTest::mouseClick(casket->viewport(), Qt::LeftButton,
                          i == 0 ? Qt::NoModifier : Qt::ControlModifier,
                          casket->visualRect(index).center());
    }
}

void TEquipmentWindowTest::Place(TEquipmentWindow &window, const QList<int> &addresses,
                                 const QString &caption)
{
    Select(window, addresses);
    TCasketFrame *casket = window.EquipmentPage()->Casket();
    std::unique_ptr<QMenu> menu = casket->CreateMenu(casket->IndexOfAddress(addresses.first()));
    QVERIFY(menu);
    for (QAction *action : menu->actions()) {
        if (action->text() == caption) {
            action->trigger();
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no menu entry %1").arg(caption)));
}

void TEquipmentWindowTest::newProjectOkGivesCpuChannels()
{
    auto window = Open();
    QCOMPARE(window->windowTitle(), QStringLiteral("Wyposażenie sprzętowe"));
    QCOMPARE(window->EquipmentPage()->CasketType()->currentText(),
             QStringLiteral("Velmor midi (32)"));
    QTest::mouseClick(window->OkButton(), Qt::LeftButton);

    QCOMPARE(window->result(), int(QDialog::Accepted));
    const TProject &project = GetCurrentProject();
    QCOMPARE(Addresses(project.Modules()), QList<int>{31});
    QCOMPARE(project.Modules().first().Description.Id, quint8(ModuleId_CPU));
    QCOMPARE(int(rc.IloscGrup), 0);
    QCOMPARE(int(rc.IloscDet), 8);
    QCOMPARE(int(rc.IloscWy24V), 8);
    for (int i = 1; i <= 8; ++i) {
        QCOMPARE(int(Detektory[i].Adr), 31);
        QCOMPARE(int(Detektory[i].Kanal), i - 1);
        QCOMPARE(int(Wy24V[i].Nr), i);
    }
    QCOMPARE(project.IntergreenMatrix().Size(), 0);
}

void TEquipmentWindowTest::outputModulesInSlotsOneAndTwo()
{
    Grupy[3].Sk = 5;
    auto window = Open();
    Place(*window, {2, 1}, QStringLiteral("QX-SG4"));
    TCasketFrame *casket = window->EquipmentPage()->Casket();
    QCOMPARE(casket->IndexOfAddress(1).data().toString(), QStringLiteral("QX-SG4"));
    QCOMPARE(casket->IndexOfAddress(2).data().toString(), QStringLiteral("QX-SG4"));
    QVERIFY(window->windowTitle().endsWith(QStringLiteral(" *")));
    QVERIFY(window->Apply());

    QCOMPARE(Addresses(GetCurrentProject().Modules()), (QList<int>{1, 2, 31}));
    QCOMPARE(int(rc.IloscGrup), 8);
    for (int i = 1; i <= 8; ++i) {
        QCOMPARE(int(Grupy[i].Nr), i);
        QCOMPARE(int(Grupy[i].Modul), i <= 4 ? 0 : 1);
        QCOMPARE(int(Grupy[i].Adr), i <= 4 ? 1 : 2);
        QCOMPARE(int(Grupy[i].Kanal), (i - 1) % 4);
        QCOMPARE(int(Grupy[i].Sk), 0);
    }
    QCOMPARE(int(Detektory[1].Modul), 2);
    QCOMPARE(GetCurrentProject().IntergreenMatrix().Size(), 8);
    QCOMPARE(GetCurrentProject().IntergreenCorMatrix().Size(), 8);
    QCOMPARE(window->windowTitle(), QStringLiteral("Wyposażenie sprzętowe"));
}

void TEquipmentWindowTest::virtualGroupsFollowOutputModules()
{
    auto window = Open();
    Place(*window, {8, 1}, QStringLiteral("QX-SG4"));
    window->EquipmentPage()->VirtualGroups()->setValue(3);
    QTest::mouseClick(window->OkButton(), Qt::LeftButton);

    const TProject &project = GetCurrentProject();
    QCOMPARE(Addresses(project.Modules()), (QList<int>{1, 8, 30, 31}));
    QCOMPARE(project.Modules()[2].Description.Id, quint8(ModuleId_SG4Virtual));
    QCOMPARE(project.Modules()[2].Description.ChannelsCount, 3);
    QCOMPARE(project.VirtualGroupsCount(), 3);
    QCOMPARE(int(rc.IloscGrup), 11);
    for (int i = 9; i <= 11; ++i) {
        QCOMPARE(int(Grupy[i].Adr), 30);
        QCOMPARE(int(Grupy[i].Modul), 2);
        QCOMPARE(int(Grupy[i].Kanal), i - 9);
        QCOMPARE(int(Grupy[i].Nr), i);
    }
}

void TEquipmentWindowTest::menuOffersTypesOfSlotKind_data()
{
    QTest::addColumn<int>("casket");
    QTest::addColumn<int>("address");
    QTest::addColumn<QStringList>("captions");
    const QStringList large{" ", "QX-SG4"};
    const QStringList small{" ", "QX-LD8", "QX-IO16", "QX-VI32"};
    QTest::newRow("mini output slot") << 0 << 4 << large;
    QTest::newRow("mini small slot") << 0 << 32 << small;
    QTest::newRow("midi output slot") << 1 << 8 << large;
    QTest::newRow("midi small slot") << 1 << 39 << small;
    QTest::newRow("maxi lower row") << 2 << 15 << large;
    QTest::newRow("maxi upper row") << 2 << 44 << small;
}

void TEquipmentWindowTest::menuOffersTypesOfSlotKind()
{
    QFETCH(int, casket);
    QFETCH(int, address);
    QFETCH(QStringList, captions);
    auto window = Open();
    window->EquipmentPage()->CasketType()->setCurrentIndex(casket);
    Select(*window, {address});
    TCasketFrame *view = window->EquipmentPage()->Casket();
    std::unique_ptr<QMenu> menu = view->CreateMenu(view->IndexOfAddress(address));
    QVERIFY(menu);
    QStringList offered;
    for (QAction *action : menu->actions())
        offered.append(action->text());
    QCOMPARE(offered, captions);

    // The fixed cells are not slots: nothing to select, no menu over them.
    view->clearSelection();
    for (const TCasketCell &cell : view->Layout().cells()) {
        if (cell.isSlot())
            continue;
        const QModelIndex index = view->model()->index(cell.row, cell.column);
        QVERIFY(!(view->model()->flags(index) & Qt::ItemIsSelectable));
        QVERIFY(!view->CreateMenu(index));
    }
}

void TEquipmentWindowTest::deleteKeyEmptiesSelectedSlots()
{
    GetCurrentProject().Modules() = {Module(ModuleId_SG4, 3), Module(ModuleId_LD8, 33),
                                     Module(ModuleId_LD8, 34)};
    auto window = Open();
    QVERIFY(!window->IsModified());
    Select(*window, {3, 33});
    QTest::keyClick(window->EquipmentPage()->Casket(), Qt::Key_Delete);
    QVERIFY(window->IsModified());
    QVERIFY(window->Apply());
    QCOMPARE(Addresses(GetCurrentProject().Modules()), (QList<int>{31, 34}));
}

void TEquipmentWindowTest::maxiToMiniKeepsHiddenModules()
{
    TProject &project = GetCurrentProject();
    project.SetCasketType(CasketType_Maxi);
    project.Modules() = {Module(ModuleId_SG4, 2),  Module(ModuleId_SG4, 5),
                         Module(ModuleId_SG4, 15), Module(ModuleId_CPU, 31),
                         Module(ModuleId_LD8, 33), Module(ModuleId_IO16, 40),
                         Module(ModuleId_VI32, 44)};
    auto window = Open();
    QComboBox *type = window->EquipmentPage()->CasketType();
    QCOMPARE(type->currentIndex(), 2);
    type->setCurrentIndex(0);
    TCasketFrame *casket = window->EquipmentPage()->Casket();
    QVERIFY(!casket->IndexOfAddress(5).isValid());
    QVERIFY(!casket->IndexOfAddress(40).isValid());
    QCOMPARE(casket->IndexOfAddress(2).data().toString(), QStringLiteral("QX-SG4"));
    QVERIFY(window->IsModified());
    QTest::mouseClick(window->OkButton(), Qt::LeftButton);

    QCOMPARE(project.CasketType(), CasketType_Mini);
    QCOMPARE(Addresses(project.Modules()), (QList<int>{2, 5, 15, 31, 33, 40, 44}));
    QCOMPARE(int(rc.IloscGrup), 12);
}

void TEquipmentWindowTest::refusedEquipmentKeepsWindowOpen()
{
    GetCurrentProject().SetCasketType(CasketType_Maxi);
    auto window = Open();
    QList<int> upperRow;
    for (int address = 44; address >= 32; --address)
        upperRow.append(address);
    Place(*window, upperRow, QStringLiteral("QX-VI32"));
    QTest::mouseClick(window->OkButton(), Qt::LeftButton);

    QCOMPARE(fLog.errors.size(), 1);
    QVERIFY(window->isVisible());
    QVERIFY(window->IsModified());
    QVERIFY(GetCurrentProject().Modules().isEmpty());
    QCOMPARE(int(rc.IloscDet), 0);
    QVERIFY(!GetZmiana());
}

void TEquipmentWindowTest::modulesWithoutSlotListed_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<QStringList>("listed");
    QTest::addColumn<QList<int>>("kept"); // after removing the first and the last listed
    QTest::newRow("mini") << int(CasketType_Mini)
                          << QStringList{"QX-SG4 (adres 0)", "QX-SG4 (adres 5)", "CPU (adres 16)",
                                         "QX-IO16 (adres 40)", "QX-IO16 (adres 50)"}
                          << QList<int>{2, 5, 16, 31, 40};
    QTest::newRow("midi") << int(CasketType_Midi)
                          << QStringList{"QX-SG4 (adres 0)", "CPU (adres 16)", "QX-IO16 (adres 40)",
                                         "QX-IO16 (adres 50)"}
                          << QList<int>{2, 5, 16, 31, 40};
    QTest::newRow("maxi") << int(CasketType_Maxi)
                          << QStringList{"QX-SG4 (adres 0)", "CPU (adres 16)", "QX-IO16 (adres 50)"}
                          << QList<int>{2, 5, 16, 31, 40};
}

// Modules at addresses the cabinet type has no slot for are listed under the drawing, follow a
// change of the type, and can be removed from there; the others are kept.
void TEquipmentWindowTest::modulesWithoutSlotListed()
{
    QFETCH(int, type);
    QFETCH(QStringList, listed);
    QFETCH(QList<int>, kept);
    TProject &project = GetCurrentProject();
    project.SetCasketType(type == CasketType_Midi ? CasketType_Maxi : CasketType_Midi);
    project.Modules() = {Module(ModuleId_SG4, 0),  Module(ModuleId_SG4, 2),
                         Module(ModuleId_SG4, 5),  Module(ModuleId_CPU, 16),
                         Module(ModuleId_CPU, 31), Module(ModuleId_IO16, 40),
                         Module(ModuleId_IO16, 50)};
    project.Modules()[0].Serial = QStringLiteral("S-0");
    listed.first() += QStringLiteral(", nr fabryczny S-0");
    auto window = Open();
    TEquipmentFrame *page = window->EquipmentPage();
    page->CasketType()->setCurrentIndex(type);
    QStringList shown;
    for (int i = 0; i < page->WithoutSlot()->count(); ++i)
        shown << page->WithoutSlot()->item(i)->text();
    QCOMPARE(shown, listed);
    QVERIFY(page->WithoutSlotBox()->isVisible());
    QVERIFY(!page->RemoveWithoutSlot()->isEnabled());

    page->WithoutSlot()->item(0)->setSelected(true);
    page->WithoutSlot()->item(page->WithoutSlot()->count() - 1)->setSelected(true);
    QVERIFY(page->RemoveWithoutSlot()->isEnabled());
    QTest::mouseClick(page->RemoveWithoutSlot(), Qt::LeftButton);
    QCOMPARE(page->WithoutSlot()->count(), listed.size() - 2);
    QVERIFY(window->IsModified());
    QTest::mouseClick(window->OkButton(), Qt::LeftButton);
    QVERIFY(fLog.errors.isEmpty());
    QCOMPARE(Addresses(project.Modules()), kept);
}

// A cabinet with a slot for every module lists none, and the box is gone.
void TEquipmentWindowTest::everyModuleInASlotListsNone()
{
    GetCurrentProject().SetCasketType(CasketType_Maxi);
    GetCurrentProject().Modules() = {Module(ModuleId_SG4, 2), Module(ModuleId_CPU, 31)};
    auto window = Open();
    QCOMPARE(window->EquipmentPage()->WithoutSlot()->count(), 0);
    QVERIFY(!window->EquipmentPage()->WithoutSlotBox()->isVisible());
}

// The largest project: every module is either in the drawing or in the list, and the refusal
// of too many detectors names those without a slot; removing one of them lets OK through.
void TEquipmentWindowTest::largeProjectRefusalNamesModulesWithoutSlot()
{
    BuildMaximalProject();
    int modules = 0; // the project's own, and the CPU the window adds at 31 when none is there
    bool cpu31 = false;
    for (const TModule &m : GetCurrentProject().Modules()) {
        modules += m.Description.Id != ModuleId_SG4Virtual;
        cpu31 |= m.BaseAddress == 31;
    }
    modules += !cpu31;
    auto window = Open();
    TEquipmentFrame *page = window->EquipmentPage();
    TCasketFrame *casket = page->Casket();
    int drawn = 0;
    for (const auto &[address, module] : page->Data().Modules()) {
        if (casket->IndexOfAddress(address).isValid() || address == 31)
            ++drawn;
    }
    QVERIFY(page->WithoutSlot()->count() > 0);
    QCOMPARE(drawn + page->WithoutSlot()->count(), modules);

    QTest::mouseClick(window->OkButton(), Qt::LeftButton);
    QCOMPARE(fLog.errors.size(), 1);
    const QString refusal = fLog.errors.first();
    QVERIFY2(refusal.startsWith(QStringLiteral("Zbyt wiele detektorów")), qPrintable(refusal));
    for (int i = 0; i < page->WithoutSlot()->count(); ++i) {
        const QString label = page->WithoutSlot()->item(i)->text().section(u',', 0, 0);
        QVERIFY2(refusal.contains(label), qPrintable(label));
    }
    QVERIFY(window->isVisible());

    // The second CPU (address 16) is what is too much.
    QList<QListWidgetItem *> cpu =
        page->WithoutSlot()->findItems(QStringLiteral("CPU (adres 16)"), Qt::MatchStartsWith);
    QCOMPARE(cpu.size(), 1);
    cpu.first()->setSelected(true);
    page->WithoutSlot()->setFocus();
    QTest::keyClick(page->WithoutSlot(), Qt::Key_Delete);
    QVERIFY(page->WithoutSlot()->findItems(QStringLiteral("CPU"), Qt::MatchStartsWith).isEmpty());
    QTest::mouseClick(window->OkButton(), Qt::LeftButton);
    QCOMPARE(fLog.errors.size(), 1);
    QVERIFY(!window->isVisible());
}

void TEquipmentWindowTest::shiftF10OpensTheMenu()
{
    auto window = Open();
    TCasketFrame *casket = window->EquipmentPage()->Casket();
    casket->setFocus();
    QStringList offered;
    QTimer::singleShot(0, this, [&offered] {
        auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!menu)
            return;
        for (QAction *a : menu->actions())
            offered << a->text();
        menu->close();
    });
    QTest::keyClick(casket, Qt::Key_F10, Qt::ShiftModifier);
    // The current cell is the leftmost output slot.
    QCOMPARE(offered, (QStringList{" ", "QX-SG4"}));
}

// The numbers are the panel's inputs: both functions of input 2 sit in its own box, and every
// box says in Polish what it does.
void TEquipmentWindowTest::policePanelInputs()
{
    auto window = Open();
    const QList<QCheckBox *> boxes = window->SettingsPage()->findChildren<QCheckBox *>();
    QStringList second;
    for (QCheckBox *box : boxes) {
        if (!box->text().startsWith(u'2'))
            continue;
        auto *group = qobject_cast<QGroupBox *>(box->parentWidget());
        QVERIFY(group);
        QCOMPARE(group->title(), QStringLiteral("Wejście 2 (jedna z funkcji)"));
        second << box->text();
        QVERIFY(box->toolTip().startsWith(QStringLiteral("Wejście 2 pulpitu")));
    }
    QCOMPARE(second, (QStringList{"2 - All red", "2 - Wyłączenie sygnalizacji"}));
}

void TEquipmentWindowTest::policePanelExclusivity_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<int>("bits");
    QTest::newRow("dark after all red")
        << 0 << QStringList{"2 - All red", "2 - Wyłączenie sygnalizacji"} << 0x04;
    QTest::newRow("all red after dark")
        << 0 << QStringList{"2 - Wyłączenie sygnalizacji", "2 - All red"} << 0x02;
    QTest::newRow("all red replaces stored dark") << 0x0D << QStringList{"2 - All red"} << 0x0B;
    QTest::newRow("unchecking leaves neither") << 0x02 << QStringList{"2 - All red"} << 0x00;
    QTest::newRow("other boxes independent")
        << 0 << QStringList{"1 - Przełącza na ŻM", "Ekranowy", "2 - All red"} << 0x0B;
    QTest::newRow("unknown bits cleared") << 0xF0 << QStringList{} << 0x00;
}

void TEquipmentWindowTest::policePanelExclusivity()
{
    QFETCH(int, stored);
    QFETCH(QStringList, clicks);
    QFETCH(int, bits);
    rc.PulpitPolic = quint8(stored);
    auto window = Open();
    window->Pages()->setCurrentIndex(1);
    const QList<QCheckBox *> boxes = window->SettingsPage()->findChildren<QCheckBox *>();
    for (const QString &caption : clicks) {
        auto it = std::find_if(boxes.begin(), boxes.end(),
                               [&](QCheckBox *box) { return box->text() == caption; });
        QVERIFY(it != boxes.end());
        QTest::mouseClick(*it, Qt::LeftButton, {}, QPoint(4, (*it)->height() / 2));
    }
    QTest::mouseClick(window->OkButton(), Qt::LeftButton);
    QCOMPARE(int(rc.PulpitPolic), bits);
}

void TEquipmentWindowTest::unknownAggregationKept()
{
    GetCurrentProject().SetAggregation(7);
    auto window = Open();
    TRadioGroupWidget *aggregation = window->SettingsPage()->Aggregation();
    QCOMPARE(aggregation->Index(), -1);
    for (int i = 0; i < aggregation->Count(); ++i)
        QVERIFY(!aggregation->Button(i)->isChecked());
    QTest::mouseClick(window->OkButton(), Qt::LeftButton);
    QCOMPARE(int(GetCurrentProject().Aggregation()), 7);
}

// Values a file may carry but no control can show survive "OK" unchanged.
void TEquipmentWindowTest::damagedValuesKept_data()
{
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("value");
    QTest::newRow("cabinet type") << "casket" << 7;
    QTest::newRow("dimming on-correction") << "on" << 300;
    QTest::newRow("dimming off-correction") << "off" << -200;
    QTest::newRow("dimming mode") << "mode" << 9;
    QTest::newRow("coordination role") << "role" << 5;
}

void TEquipmentWindowTest::damagedValuesKept()
{
    QFETCH(QString, field);
    QFETCH(int, value);
    TProject &project = GetCurrentProject();
    auto read = [&]() -> int {
        if (field == "casket")
            return project.CasketType();
        if (field == "on")
            return project.Dimming().OnCorrection;
        if (field == "off")
            return project.Dimming().OffCorrection;
        if (field == "mode")
            return project.Dimming().Mode;
        return project.Coordination().Role;
    };
    if (field == "casket")
        project.SetCasketType(TCasketType(value));
    else if (field == "on")
        project.Dimming().OnCorrection = value;
    else if (field == "off")
        project.Dimming().OffCorrection = value;
    else if (field == "mode")
        project.Dimming().Mode = TDimmingMode(value);
    else
        project.Coordination().Role = TControllerRole(value);

    auto window = Open();
    QTest::mouseClick(window->OkButton(), Qt::LeftButton);
    QCOMPARE(window->result(), int(QDialog::Accepted));
    QVERIFY(fLog.errors.isEmpty());
    QCOMPARE(read(), value);
}

void TEquipmentWindowTest::slaveRoleRefusesInvalidMedium()
{
    GetCurrentProject().Coordination().MediumIn = TCoordinationMedium(255);
    auto window = Open();
    TSettingsFrame *settings = window->SettingsPage();
    QVERIFY(qobject_cast<TControllerRoleMasterFrame *>(settings->RolePage()));
    settings->Role()->setCurrentIndex(ControllerRole_Slave);

    QCOMPARE(fLog.errors, QStringList{"Invalid medium"});
    QCOMPARE(settings->Role()->currentIndex(), int(ControllerRole_Master));
    QVERIFY(qobject_cast<TControllerRoleMasterFrame *>(settings->RolePage()));

    // The same coordination opened on the slave role reports it and shows no sub-page; the
    // stored coordination is kept.
    fLog.errors.clear();
    window.reset();
    GetCurrentProject().Coordination().Role = ControllerRole_Slave;
    const TCoordination before = GetCurrentProject().Coordination();
    window = Open();
    QCOMPARE(fLog.errors, QStringList{"Invalid medium"});
    QVERIFY(!window->SettingsPage()->RolePage());
    QTest::mouseClick(window->OkButton(), Qt::LeftButton);
    QCOMPARE(GetCurrentProject().Coordination(), before);
}

void TEquipmentWindowTest::settingsStored()
{
    auto window = Open();
    window->Pages()->setCurrentIndex(1);
    TSettingsFrame *settings = window->SettingsPage();
    QTest::mouseClick(settings->Aggregation()->Button(5), Qt::LeftButton);
    QTest::mouseClick(settings->PushButton()->Button(1), Qt::LeftButton);
    settings->SignalTime(TSettingsFrame::KolowaY)->setValue(4);
    settings->SignalTime(TSettingsFrame::TramwajGB)->setValue(6);
    settings->SignalTime(TSettingsFrame::Kolowa2RY)->setValue(7);
    settings->DimmingMode()->Button(DimmingMode_Sunset)->click();
    settings->City()->setCurrentText(QStringLiteral("Łódź"));
    settings->OnCorrection()->setValue(-20);
    settings->OffCorrection()->setValue(15);
    settings->Role()->setCurrentIndex(ControllerRole_Independent);
    auto *page = settings->RolePage();
    QVERIFY(qobject_cast<TControllerRoleIndependentFrame *>(page));
    page->findChild<TRadioGroupWidget *>(QStringLiteral("tbSource"))->Button(2)->click();
    page->findChild<TRadioGroupWidget *>(QStringLiteral("timeSync"))->Button(3)->click();
    settings->DataExchange()->click();
    QVERIFY(window->windowTitle().endsWith(QStringLiteral(" *")));
    QTest::mouseClick(window->OkButton(), Qt::LeftButton);

    const TProject &project = GetCurrentProject();
    QCOMPARE(int(project.Aggregation()), 60);
    QCOMPARE(int(rc.Przyciski), 0);
    QCOMPARE(int(rc.TYKolowa), 4);
    QCOMPARE(int(rc.TGBTramwaj), 6);
    QCOMPARE(int(rc.TRYKolowa2), 7);
    QCOMPARE(int(rc.TRYKolowa), 1); // untouched default
    QCOMPARE(project.Dimming().Mode, DimmingMode_Sunset);
    QCOMPARE(project.Dimming().City, QStringLiteral("Łódź"));
    QCOMPARE(project.Dimming().Latitude, 5179981);
    QCOMPARE(project.Dimming().Longitude, 1941145);
    QCOMPARE(project.Dimming().OnCorrection, -20);
    QCOMPARE(project.Dimming().OffCorrection, 15);
    const TCoordination &c = project.Coordination();
    QCOMPARE(c.Role, ControllerRole_Independent);
    QCOMPARE(c.TBSource, TBSource_In8);
    QCOMPARE(c.TimeSynchronization, TimeSynchronization_GPS);
    QVERIFY(c.MediumOut.IsEmpty());
    QVERIFY(c.DataExchange);
    QVERIFY(!c.CentralControl);
}

void TEquipmentWindowTest::cityListOnlyForSunsetDimming()
{
    GetCurrentProject().Dimming().City = QStringLiteral("Toruń");
    auto window = Open();
    window->Pages()->setCurrentIndex(1);
    TSettingsFrame *settings = window->SettingsPage();
    QCOMPARE(settings->City()->currentText(), QStringLiteral("Toruń"));
    QVERIFY(!settings->City()->isVisible());
    settings->DimmingMode()->Button(DimmingMode_Sunset)->click();
    QVERIFY(settings->City()->isVisible());
    settings->DimmingMode()->Button(DimmingMode_Sensor)->click();
    QVERIFY(!settings->City()->isVisible());
}

void TEquipmentWindowTest::closing_data()
{
    QTest::addColumn<bool>("modify");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");
    QTest::newRow("unchanged closes at once") << false << int(TAnswer::No) << false << true;
    QTest::newRow("changed, Yes discards") << true << int(TAnswer::Yes) << true << true;
    QTest::newRow("changed, No stays open") << true << int(TAnswer::No) << true << false;
}

void TEquipmentWindowTest::closing()
{
    QFETCH(bool, modify);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, closed);
    auto window = Open();
    if (modify)
        window->EquipmentPage()->VirtualGroups()->setValue(2);
    fLog.answers = {TAnswer(answer)};
    QTest::mouseClick(window->CancelButton(), Qt::LeftButton);

    QCOMPARE(fLog.asked, asked ? QStringList{CancelQuestion} : QStringList{});
    QCOMPARE(window->isVisible(), !closed);
    QCOMPARE(GetCurrentProject().VirtualGroupsCount(), 0);
    QVERIFY(GetCurrentProject().Modules().isEmpty());
    QVERIFY(!GetZmiana());
}

void TEquipmentWindowTest::applyMarksProjectChanged()
{
    SetZmiana(false);
    auto window = Open();
    QTest::mouseClick(window->ApplyButton(), Qt::LeftButton);
    QVERIFY(GetZmiana());
    QVERIFY(window->isVisible());
    // Applied changes are no longer unsaved changes of the window.
    QTest::mouseClick(window->CancelButton(), Qt::LeftButton);
    QVERIFY(fLog.asked.isEmpty());
    QVERIFY(!window->isVisible());
}

// The bundled example is a finished project: its cabinet shows every module it holds, and OK
// without a change gives back exactly the project that was opened.
void TEquipmentWindowTest::okOnTheExampleChangesNothing()
{
    QFile example(QStringLiteral(VELMORA_SOURCE_DIR "/examples/skrzyzowanie.json"));
    QVERIFY(example.open(QIODevice::ReadOnly));
    OdczytDokumentuProjektu(example.readAll(), GetCurrentProject());
    const QByteArray before = SerializeProject(GetCurrentProject());
    QCOMPARE(int(rc.IloscGrup), 12);
    QCOMPARE(int(rc.IloscDet), 16);

    auto window = Open();
    TCasketFrame *casket = window->EquipmentPage()->Casket();
    for (const TModule &module : GetCurrentProject().Modules()) {
        // The CPU is the view's fixed cell at address 31.
        if (module.Description.Id == ModuleId_CPU)
            continue;
        const QModelIndex cell = casket->IndexOfAddress(module.BaseAddress);
        QVERIFY2(cell.isValid(), qPrintable(QString::number(module.BaseAddress)));
        QCOMPARE(cell.data().toString(), module.Description.Name);
    }
    QTest::mouseClick(window->OkButton(), Qt::LeftButton);
    QVERIFY(!window->isVisible());
    QCOMPARE(SerializeProject(GetCurrentProject()), before);
}

QTEST_MAIN(TEquipmentWindowTest)
#include "EquipmentWindowTest.moc"
