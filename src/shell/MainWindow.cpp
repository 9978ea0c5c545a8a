#include "shell/MainWindow.h"

#include "editing/detectors/DetectorsWindow.h"
#include "editing/equipment/CommunicationDialog.h"
#include "editing/equipment/EquipmentWindow.h"
#include "editing/equipment/Outs24VWindow.h"
#include "editing/groups/GroupsWindow.h"
#include "editing/groups/IntergreenMatrixWindow.h"
#include "editing/programs/ProgramListWindow.h"
#include "editing/usercode/ProgrammingWindow.h"
#include "files/ProjectDiff.h"
#include "files/ProjectJson.h"
#include "generation/Compiler.h"
#include "generation/CompilerErrorsWindow.h"
#include "generation/ExportDialog.h"
#include "generation/Package.h"
#include "generation/PackageCommand.h"
#include "generation/PackageProject.h"
#include "generation/Precompiler.h"
#include "generation/SentPackage.h"
#include "guide/Guide.h"
#include "guide/HelpWindow.h"
#include "import/SCATSImportDialog.h"
#include "link/DebugQueueWindow.h"
#include "link/DebugScreenWindow.h"
#include "link/MapWindow.h"
#include "link/NetConsole2.h"
#include "link/PaskiWindow.h"
#include "link/VarDebugWindow.h"
#include "model/AnsiText.h"
#include "model/Error.h"
#include "model/ErrorMessage.h"
#include "model/Project.h"
#include "model/Questions.h"
#include "model/Tables.h"
#include "printing/PrintDialog.h"
#include "settings/PrintSettings.h"
#include "settings/Settings.h"
#include "shell/AboutDialog.h"
#include "shell/CompareWindow.h"
#include "shell/IdProjektuDialog.h"
#include "shell/KonfiguracjaDialog.h"
#include "shell/ProblemsDock.h"
#include "shell/ProjectDrop.h"
#include "shell/ProjectSummaryWidget.h"
#include "shell/RecentProjects.h"
#include "shell/SafetyGateDialog.h"
#include "shell/ShellIcons.h"
#include "shell/SideBarWidget.h"
#include "shell/StartUp.h"
#include "widgets/MenuAccelerators.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDockWidget>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QScopeGuard>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

namespace {

// The guided steps' commands, in step order.
const char *const StepCommands[TKreator::StepCount] = {
    "Identyfikacja", "Wyposazenie", "Programy", "Komunikacja",  "Detektory",
    "Grupy",         "Wyjscia24V",  "TMZ",      "Programowanie"};

const char *const DisabledReason = "Polecenie będzie dostępne w kolejnej wersji programu";

// A picture that only a menu shows is read from the style's files when that menu first opens:
// every picture read before the first paint delays it.
void iconWhenFirstShown(QMenu *menu, QAction *action, QStyle::StandardPixmap pixmap)
{
    QObject::connect(
        menu, &QMenu::aboutToShow, action,
        [action, pixmap] { action->setIcon(QApplication::style()->standardIcon(pixmap)); },
        Qt::SingleShotConnection);
}

} // namespace

QStringList LiveCommandNames()
{
    return {QStringLiteral("debugZmiennych"), QStringLiteral("debugScreen"),
            QStringLiteral("debugPaski"), QStringLiteral("debugMapaSvg"),
            QStringLiteral("DebugQueuesAction")};
}

Tm::Tm(QWidget *parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("Tm"));
    setWindowIcon(ApplicationIcon());
    fConsole = new TNetConsole2(this);
    fConsole->SetAutoReconnect(true);
    connect(fConsole, &TNetConsole2::connectionStatusChanged, this,
            [this](int state, const QString &) { updateConnection(state); });
    // The window's creation starts from empty tables, as New does.
    rc = TRC{};
    CzyscZmienne();

    // The settings are read now; their dialog (printer list, font list) is built when first
    // opened, which keeps the start quick.
    CzytajIni();

    fProblems = new TProblemsDock(this);
    createCommands();
    createMenus();

    fSummary = new TProjectSummaryWidget(this);
    setCentralWidget(fSummary);
    fSummary->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(fSummary, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) { fStepsMenu->popup(fSummary->mapToGlobal(pos)); });

    QList<QAction *> debugActions;
    for (const char *name : {"debugZmiennych", "debugScreen", "debugPaski", "debugMapaSvg"})
        debugActions << Command(QLatin1String(name));
    fSideBar = new TSideBarWidget(fSession.Kreator(), debugActions, this);
    auto *dock = new QDockWidget(QStringLiteral("Kreator projektu"), this);
    dock->setObjectName(QStringLiteral("KreatorDock"));
    dock->setFeatures(QDockWidget::DockWidgetMovable);
    dock->setWidget(fSideBar);
    addDockWidget(Qt::LeftDockWidgetArea, dock);
    connect(fSideBar, &TSideBarWidget::stepChosen, this, &Tm::RunStep);
    fSideBar->StepList()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(fSideBar->StepList(), &QWidget::customContextMenuRequested, this,
            [this](const QPoint &pos) {
                fStepsMenu->popup(fSideBar->StepList()->viewport()->mapToGlobal(pos));
            });

    addDockWidget(Qt::BottomDockWidgetArea, fProblems);
    fProblems->hide();
    fSafetyStatus = new QLabel(this);
    fSafetyStatus->setObjectName(QStringLiteral("NaruszeniaStatus"));
    statusBar()->addPermanentWidget(fSafetyStatus);
    connect(fProblems, &TProblemsDock::refreshed, this, [this](int findings) {
        fSafetyStatus->setText(findings ? QStringLiteral("Naruszenia: %1").arg(findings)
                                        : QStringLiteral("Brak naruszeń"));
    });
    connect(fProblems, &TProblemsDock::placeActivated, this, &Tm::programowanie);

    fConnectionIcon = new QLabel(this);
    fConnectionText = new QLabel(this);
    statusBar()->addPermanentWidget(fConnectionText);
    statusBar()->addPermanentWidget(fConnectionIcon);
    updateConnection(fConsole->ConnectionState());

    connect(&fSession, &TProjectSession::captionChanged, this, [this](const QString &caption) {
        setWindowTitle(caption);
        fSummary->Refresh(fSession.FileName());
        // A project bound to a file (opened, saved as) heads "Ostatnio otwierane".
        if (!fSession.FileName().isEmpty() && fSession.FileName() != fLastRecent) {
            fLastRecent = fSession.FileName();
            AddRecentProject(fLastRecent);
        }
        // Every store of an editor marks the project changed, which comes here.
        scheduleProblemsRefresh();
    });
    AcceptProjectDrops(this, [this](const QString &file) {
        if (file.endsWith(QLatin1String(".vlp"), Qt::CaseInsensitive))
            fSession.OtworzPaczke(file, true);
        else
            fSession.OtworzPlik(file, true);
    });
    connect(&fSession, &TProjectSession::projectReplaced, this, [this] {
        // Only this run's own copy goes: a copy restored at start stays until it is saved.
        fAutoSave.Discard();
        fSummary->Refresh(fSession.FileName());
        scheduleProblemsRefresh();
    });
    connect(&fSession, &TProjectSession::projectSaved, this, [this] {
        fAutoSave.Discard();
        fAutoSave.ReleaseAdopted();
    });
    connect(&fSession.Kreator(), &TKreator::stepsChanged, this, [this] {
        const TKreator::TSteps &steps = fSession.Kreator().Steps();
        for (int i = 0; i < TKreator::StepCount; ++i) {
            fStepActions[i]->setVisible(steps[i].Visible);
            fStepActions[i]->setIcon(StepIcon(steps[i].Image));
        }
    });
    fSession.ShowIdentification = [this] { Identyfikacja(); };
    fAutoSave.CurrentProjectFile = [this] { return fSession.FileName(); };

    // What the first showing does: the caption with no file, a clean flag, the steps laid out.
    SetZmiana(false);
    fSession.SetFileName({});
    fSession.Kreator().MenuStart(false);
    applySettings();
    fProblems->Refresh();

    const QSize available = screen() ? screen()->availableSize() : QSize(1280, 800);
    resize(std::min(1100, available.width() * 9 / 10), std::min(720, available.height() * 9 / 10));
}

Tm::~Tm()
{
    // The live windows use the console link until they are gone, so they go first.
    const QList<QWidget *> live = findChildren<QWidget *>(QStringLiteral("LiveWindow"));
    qDeleteAll(live);
    delete fConsole;
    fConsole = nullptr;
}

QAction *Tm::addCommand(const QString &name, const QString &caption, bool enabled)
{
    auto *action = new QAction(caption, this);
    action->setObjectName(name);
    action->setEnabled(enabled);
    if (!enabled)
        action->setStatusTip(QString::fromUtf8(DisabledReason));
    fCommands.insert(name, action);
    return action;
}

void Tm::createCommands()
{
    QStyle *style = QApplication::style();
    // The style's own pictures: looking names up in the desktop's icon theme costs the start
    // more than it adds.
    const auto themed = [style](const char *, QStyle::StandardPixmap pixmap) {
        return style->standardIcon(pixmap);
    };

    QAction *a = addCommand(QStringLiteral("NowyProjekt"), QStringLiteral("&Nowy projekt"));
    a->setShortcut(QKeySequence::New);
    a->setIcon(themed("document-new", QStyle::SP_FileIcon));
    connect(a, &QAction::triggered, this, [this] { fSession.NowyProjekt(); });

    a = addCommand(QStringLiteral("OtworzProjekt"), QStringLiteral("&Otwórz projekt ..."));
    a->setShortcut(QKeySequence::Open);
    a->setIcon(themed("document-open", QStyle::SP_DialogOpenButton));
    connect(a, &QAction::triggered, this, [this] { fSession.OtworzProjekt(); });

    a = addCommand(QStringLiteral("ZapiszProjekt"), QStringLiteral("&Zapisz projekt"));
    a->setShortcut(QKeySequence::Save);
    a->setIcon(themed("document-save", QStyle::SP_DialogSaveButton));
    connect(a, &QAction::triggered, this, [this] { fSession.ZapiszProjekt(); });

    const QIcon saveIcon = a->icon();
    a = addCommand(QStringLiteral("ZapiszJako"), QStringLiteral("Zapisz projekt &jako .."));
    a->setShortcut(QKeySequence::SaveAs);
    a->setIcon(saveIcon);
    connect(a, &QAction::triggered, this, [this] { fSession.ZapiszJako(); });

    a = addCommand(QStringLiteral("Koniec"), QStringLiteral("&Koniec"));
    a->setShortcut(QKeySequence::Quit);
    connect(a, &QAction::triggered, this, &QWidget::close);

    // The guided steps.
    for (int i = 0; i < TKreator::StepCount; ++i) {
        a = addCommand(QLatin1String(StepCommands[i]), TKreator::StepCaption(i));
        connect(a, &QAction::triggered, this, [this, i] { RunStep(i); });
        fStepActions << a;
    }
    fStepActions[0]->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));

    a = addCommand(QStringLiteral("KompilacjaProjektu"), QStringLiteral("&Kompilacja projektu"));
    a->setShortcut(QKeySequence(Qt::Key_F9));
    connect(a, &QAction::triggered, this, &Tm::kompilacjaProjektu);
    a = addCommand(QStringLiteral("PaczkaDoPiku"), QStringLiteral("Do pliku"));
    connect(a, &QAction::triggered, this, &Tm::eksportDoPliku);
    a = addCommand(QStringLiteral("exProgram"), QStringLiteral("Do sterownika"));
    connect(a, &QAction::triggered, this, &Tm::eksportDoSterownika);
    a = addCommand(QStringLiteral("exPlikC"), QStringLiteral("Do pliku CPP"));
    connect(a, &QAction::triggered, this, [this] {
        if (!ConfirmSafeToExport(this))
            return;
        try {
            Questions().information(DoPlikuCPP(GetCurrentProject()));
        } catch (const std::exception &e) {
            Questions().error(ErrorMessage(e));
        }
    });
    a = addCommand(QStringLiteral("impZPaczki"), QStringLiteral("Ze sterownika"));
    connect(a, &QAction::triggered, this, [this] { fSession.OtworzZPaczki(); });
    // This one has no action in this program; it stays visible but disabled.
    addCommand(QStringLiteral("ExportToSimulationFile"), QStringLiteral("Do pliku symulacji"),
               false);
    a = addCommand(QStringLiteral("PorownajZPlikiem"), QStringLiteral("&Porównaj z plikiem..."));
    connect(a, &QAction::triggered, this, &Tm::porownajZPlikiem);
    a = addCommand(QStringLiteral("SCATSImportAction"), QStringLiteral("Z pliku XML201"));
    connect(a, &QAction::triggered, this, [this] {
        SCATSImportCommand(this, GetCurrentProject());
        fSummary->Refresh(fSession.FileName());
        scheduleProblemsRefresh();
    });

    a = addCommand(QStringLiteral("ConnectAction"), QStringLiteral("&Połącz ze sterownikiem"));
    a->setIcon(style->standardIcon(QStyle::SP_DriveNetIcon));
    connect(a, &QAction::triggered, this, &Tm::connectToController);
    const QStringList liveCaptions = {
        QStringLiteral("Debugowanie zmiennych"), QStringLiteral("Display sterownika"),
        QStringLiteral("Diagramy stanów"), QStringLiteral("Mapa skrzyżownia"),
        QStringLiteral("Kolejki")};
    const QStringList liveNames = LiveCommandNames();
    fLiveFactories.insert(QStringLiteral("debugZmiennych"),
                          [this]() -> QWidget * { return new TfVarDebug(fConsole, this); });
    fLiveFactories.insert(QStringLiteral("debugScreen"),
                          [this]() -> QWidget * { return new TfDebugScreen(fConsole, this); });
    fLiveFactories.insert(QStringLiteral("debugPaski"),
                          [this]() -> QWidget * { return new TPaski2(fConsole, this); });
    fLiveFactories.insert(QStringLiteral("debugMapaSvg"),
                          [this]() -> QWidget * { return new TMapWindow(fConsole, this); });
    fLiveFactories.insert(QStringLiteral("DebugQueuesAction"), [this]() -> QWidget * {
        // The window keeps copies: the project may be replaced while it is open.
        QStringList detectors;
        for (int i = 1; i <= rc.IloscDet; ++i)
            detectors << AnsiToText(Detektory[i].Nazwa);
        return new TDebugQueueWindow(fConsole, GetCurrentProject().QueueChannels(), detectors,
                                     this);
    });
    for (int i = 0; i < liveNames.size(); ++i) {
        a = addCommand(liveNames[i], liveCaptions[i], false);
        a->setCheckable(true);
        const QString name = liveNames[i];
        connect(a, &QAction::triggered, this, [this, name] { toggleLiveWindow(name); });
    }

    a = addCommand(QStringLiteral("alKonfiguracja"), QStringLiteral("&Konfiguracja"));
    a->setIcon(themed("preferences-system", QStyle::SP_FileDialogDetailedView));
    a->setShortcut(QKeySequence::Preferences);
    connect(a, &QAction::triggered, this, [this] { Konfiguracja().Execute(TfKonfig::PagePliki); });
    a = addCommand(QStringLiteral("UstStrony"), QStringLiteral("&Ustawienia strony ..."));
    connect(a, &QAction::triggered, this, [this] { Konfiguracja().Execute(TfKonfig::PageWydruk); });
    a = addCommand(QStringLiteral("PodgladWydruku"), QStringLiteral("Podgląd &wydruku"));
    connect(a, &QAction::triggered, this, [this] {
        PodgladWydruku(this, GetCurrentProject(), PrintOptionsFrom(Settings()),
                       Settings().PrintSetup.Printer);
    });
    a = addCommand(QStringLiteral("Drukuj"), QStringLiteral("&Drukuj..."));
    a->setShortcut(QKeySequence::Print);
    connect(a, &QAction::triggered, this, [this] {
        Drukuj(this, GetCurrentProject(), PrintOptionsFrom(Settings()),
               Settings().PrintSetup.Printer);
    });

    a = addCommand(QStringLiteral("pasekStandard"), QStringLiteral("&Standardowy"));
    a->setCheckable(true);
    a->setChecked(true);
    a = fProblems->toggleViewAction();
    a->setObjectName(QStringLiteral("Problemy"));
    a->setText(QStringLiteral("Pro&blemy"));
    fCommands.insert(a->objectName(), a);
    a = addCommand(QStringLiteral("Pomoc"), QStringLiteral("&Podręcznik użytkownika"));
    a->setShortcut(QKeySequence::HelpContents);
    a->setShortcutContext(Qt::WidgetShortcut); // F1 itself goes to the window's chapter
    connect(a, &QAction::triggered, this,
            [this] { ShowGuideChapter(QString::fromLatin1(GuideContentsChapter), this); });
    a = addCommand(QStringLiteral("Action1"), QStringLiteral("&O ..."));
    connect(a, &QAction::triggered, this, [this] { ShowAbout(this); });
}

void Tm::createMenus()
{
    QMenuBar *bar = menuBar();
    QMenu *file = bar->addMenu(QStringLiteral("&Plik"));
    for (const char *name : {"NowyProjekt", "OtworzProjekt", "ZapiszProjekt", "ZapiszJako"})
        file->addAction(Command(QLatin1String(name)));
    addRecentMenu(file);
    file->addSeparator();
    file->addAction(Command(QStringLiteral("PorownajZPlikiem")));
    file->addSeparator();
    file->addAction(Command(QStringLiteral("UstStrony")));
    file->addAction(Command(QStringLiteral("PodgladWydruku")));
    file->addAction(Command(QStringLiteral("Drukuj")));
    file->addSeparator();
    file->addAction(Command(QStringLiteral("Koniec")));
    iconWhenFirstShown(file, Command(QStringLiteral("Koniec")), QStyle::SP_DialogCloseButton);

    QMenu *project = bar->addMenu(QStringLiteral("P&rojekt"));
    for (QAction *step : fStepActions)
        project->addAction(step);

    QMenu *program = bar->addMenu(QStringLiteral("Pro&gram sterownika"));
    program->addAction(Command(QStringLiteral("KompilacjaProjektu")));
    QMenu *exportMenu = program->addMenu(QStringLiteral("&Eksport"));
    for (const char *name : {"PaczkaDoPiku", "exProgram", "exPlikC", "ExportToSimulationFile"})
        exportMenu->addAction(Command(QLatin1String(name)));
    QMenu *importMenu = program->addMenu(QStringLiteral("&Import"));
    importMenu->addAction(Command(QStringLiteral("impZPaczki")));
    importMenu->addAction(Command(QStringLiteral("SCATSImportAction")));

    QMenu *test = bar->addMenu(QStringLiteral("&Testowanie"));
    test->addAction(Command(QStringLiteral("ConnectAction")));
    test->addSeparator();
    for (const QString &name : LiveCommandNames())
        test->addAction(Command(name));

    QMenu *tools = bar->addMenu(QStringLiteral("&Narzędzia"));
    tools->addAction(Command(QStringLiteral("alKonfiguracja")));

    QMenu *view = bar->addMenu(QStringLiteral("&Widok"));
    QMenu *bars = view->addMenu(QStringLiteral("&Paski narzędzi"));
    bars->addAction(Command(QStringLiteral("pasekStandard")));
    view->addAction(Command(QStringLiteral("Problemy")));

    QMenu *help = bar->addMenu(QStringLiteral("Pomo&c"));
    help->addAction(Command(QStringLiteral("Pomoc")));
    help->addAction(Command(QStringLiteral("Action1")));
    iconWhenFirstShown(help, Command(QStringLiteral("Action1")), QStyle::SP_MessageBoxInformation);

    fToolBar = addToolBar(QStringLiteral("Standardowy"));
    fToolBar->setObjectName(QStringLiteral("pasekStandard"));
    fToolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    for (const char *name : {"NowyProjekt", "OtworzProjekt", "ZapiszProjekt", "", "ConnectAction",
                             "", "alKonfiguracja"}) {
        if (*name)
            fToolBar->addAction(Command(QLatin1String(name)));
        else
            fToolBar->addSeparator();
    }
    QAction *toggle = Command(QStringLiteral("pasekStandard"));
    connect(toggle, &QAction::toggled, fToolBar, &QToolBar::setVisible);
    connect(fToolBar, &QToolBar::visibilityChanged, toggle, &QAction::setChecked);

    fStepsMenu = new QMenu(this);
    for (QAction *step : fStepActions)
        fStepsMenu->addAction(step);

    // Every entry answers a letter of its own, also those added to the menus later.
    KeepAcceleratorsUnique(bar);
    KeepAcceleratorsUnique(fStepsMenu);
}

void Tm::addRecentMenu(QMenu *file)
{
    QMenu *recent = file->addMenu(QStringLiteral("O&statnio otwierane"));
    recent->setObjectName(QStringLiteral("OstatnioOtwierane"));
    // Filled when it opens: another running copy may have changed the list.
    connect(recent, &QMenu::aboutToShow, this, [this, recent] {
        recent->clear();
        const QStringList files = RecentProjects();
        for (int i = 0; i < files.size(); ++i) {
            const QString path = files.at(i);
            QAction *open = recent->addAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path));
            connect(open, &QAction::triggered, this, [this, path] {
                if (!QFileInfo::exists(path)) {
                    RemoveRecentProject(path);
                    Questions().error(QStringLiteral("Nie znaleziono pliku %1").arg(path));
                    return;
                }
                fSession.OtworzPlik(path, true);
            });
        }
        if (files.isEmpty())
            recent->addAction(QStringLiteral("(pusta lista)"))->setEnabled(false);
    });
}

TfKonfig &Tm::Konfiguracja()
{
    if (!fKonfig) {
        fKonfig = new TfKonfig(this);
        connect(fKonfig, &TfKonfig::settingsChanged, this, &Tm::applySettings);
    }
    return *fKonfig;
}

void Tm::RunStep(int step)
{
    if (step < 0 || step >= TKreator::StepCount)
        return;
    QAction *action = fStepActions[step];
    if (!action->isEnabled())
        return;
    fSession.Kreator().SetAktywneMenu(step);
    switch (step) {
    case 0:
        Identyfikacja();
        break;
    case 1:
        // The window marks the project changed itself when it stores the equipment.
        if (ShowEquipmentWindow(this))
            fSession.Kreator().SetMenu(true);
        fSummary->Refresh(fSession.FileName());
        break;
    case 2:
        // Every store, "Zastosuj" as well, completes the step and renames programs in the
        // notation at once; the window marks the project changed itself.
        ShowProgramListWindow(this, [this] {
            fSession.Kreator().SetMenu(true);
            fSummary->Refresh(fSession.FileName());
            TworzNazwy();
        });
        break;
    case 5:
        // The windows mark the project changed themselves when a store changed it.
        if (ShowGroupsWindow(this))
            fSession.Kreator().SetMenu(true);
        // The user notation follows the groups' names.
        TworzNazwy();
        fSummary->Refresh(fSession.FileName());
        break;
    case 7:
        if (ShowIntergreenMatrixWindow(this))
            fSession.Kreator().SetMenu(true);
        break;
    case 3:
        // Closing the dialog in any way completes the step.
        ShowCommunicationDialog(this);
        fSession.Kreator().SetMenu(true);
        break;
    case 4:
        if (ShowDetectorsWindow(this))
            fSession.Kreator().SetMenu(true);
        TworzNazwy();
        break;
    case 6:
        if (ShowOuts24VWindow(this)) {
            fSession.Kreator().SetMenu(true);
            TworzNazwy();
        }
        break;
    case 8:
        programowanie(-1, TProgramPlace{});
        break;
    default:
        break;
    }
    // The intergreen window leaves the dirty flag as it is: its stores are not seen otherwise.
    scheduleProblemsRefresh();
}

void Tm::programowanie(int position, const TProgramPlace &place)
{
    fSession.Kreator().SetAktywneMenu(8);
    // The window marks the project changed itself when it stores the pages.
    if (TfProgramowanie::ExecuteAt(
            this, GetCurrentProject(), [this] { fSession.Kreator().SetMenu(true); }, position,
            place)) {
        TworzNazwy();
        fSummary->Refresh(fSession.FileName());
    }
    scheduleProblemsRefresh();
}

void Tm::scheduleProblemsRefresh()
{
    if (fProblemsPending)
        return;
    fProblemsPending = true;
    QTimer::singleShot(0, this, [this] {
        fProblemsPending = false;
        fProblems->Refresh();
    });
}

void Tm::Identyfikacja()
{
    fSession.Kreator().SetAktywneMenu(0);
    TIdProjektu dialog(GetCurrentProject(), fSession.Kreator(), this);
    dialog.exec();
    fSummary->Refresh(fSession.FileName());
}

void Tm::OpenAtStart(const QString &fileName)
{
    // Work restored from a crashed run is never replaced without the save question.
    if (fAutoSave.HasAdopted() && GetZmiana() && !fSession.NowyProjekt())
        return;
    fSession.OtworzPrzyStarcie(fileName);
}

bool Tm::OfferRecovery()
{
    const QList<TRecoveryInfo> pending = fAutoSave.PendingRecoveries();
    for (const TRecoveryInfo &info : pending) {
        const QString name =
            info.ProjectFile.isEmpty() ? QStringLiteral("nowy projekt") : info.ProjectFile;
        const QString question =
            QStringLiteral("Program nie został poprawnie zamknięty.\rZnaleziono automatycznie "
                           "zapisaną kopię projektu (%1) z %2.\rCzy przywrócić niezapisane zmiany?")
                .arg(name, QLocale::system().toString(
                               QDateTime::fromString(info.SavedAt, Qt::ISODateWithMs),
                               QLocale::ShortFormat));
        if (Questions().ask(question, TAskButtons::YesNo) != TAnswer::Yes) {
            fAutoSave.Drop(info);
            continue;
        }
        const bool restored = fSession.Przywroc(info.RecoveryFile, info.ProjectFile);
        if (restored)
            fAutoSave.Adopt(info);
        // Copies not asked about (or one that could not be read) wait for the next start.
        fAutoSave.ReleaseCandidates();
        return restored;
    }
    fAutoSave.ReleaseCandidates();
    return false;
}

void Tm::kompilacjaProjektu()
{
    TAnsiString output;
    try {
        output = KompilacjaProjektuWKatalogu(GetCurrentProject());
    } catch (const std::exception &e) {
        Questions().error(ErrorMessage(e));
        return;
    }
    // The output also stays in the project's ".ERR" file; a compile that printed nothing
    // succeeded, and saying so is better than saying nothing.
    if (output.trimmed().isEmpty())
        statusBar()->showMessage(QStringLiteral("Kompilacja zakończona pomyślnie."), 10000);
    else
        TfKompErr::Execute(QStringLiteral("Kompilacja projektu"), output,
                           QStringLiteral("Kompilator zwrócił komunikaty. Szczegóły w pliku *.ERR"),
                           this);
}

void Tm::eksportDoPliku()
{
    if (!ConfirmSafeToExport(this))
        return;
    // The package carries the project file as saved, so it is saved first.
    if (!fSession.ZapiszProjekt())
        return;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const auto restore = qScopeGuard([] { QApplication::restoreOverrideCursor(); });
    EksportDoPliku(CompilerSetup(), GetCurrentProject());
}

void Tm::eksportDoSterownika()
{
    if (!ConfirmSafeToExport(this))
        return;
    if (!fExport) {
        const auto compile = [] {
            return KompilacjaDoPaczki(CompilerSetup(), GetCurrentProject());
        };
        // The package sent is kept beside the project once the controller keeps the program;
        // the next upload counts the changes against it.
        const auto writePackage = CopyingPackageWriter(
            [](QIODevice &out) {
                TVLMPackage::WriteToStream(out,
                                           PackageSourceFromProject(CompilerSetup().KatalogTemp));
            },
            fSentPackage);
        fExport = new TfExpProgram(compile, writePackage, this);
        fExport->fChanges = [this] { return ChangesSinceSent(fSession.FileName(), *fSentPackage); };
    }
    fSentPackage->clear();
    fExport->prepare();
    if (fExport->exec() != QDialog::Accepted)
        return;
    try {
        KeepSentPackage(fSession.FileName(), *fSentPackage);
    } catch (const std::exception &e) {
        Questions().warning(ErrorMessage(e));
    }
}

void Tm::porownajZPlikiem()
{
    const QString other = FileChooser().openCompareFile(fSession.FileName());
    if (other.isEmpty())
        return;
    // What is in the file is the old state, the open project with its edits the new one.
    const TCompareWindow::TCompute compute = [other] {
        return CompareProjectDocuments(ProjectDocumentOfFile(other),
                                       SerializeProject(GetCurrentProject()));
    };
    try {
        ProjectDocumentOfFile(other);
    } catch (const std::exception &e) {
        Questions().error(ErrorMessage(e));
        return;
    }
    TCompareWindow window(other, compute, this);
    connect(&window, &TCompareWindow::editRequested, this, [this, &window](int step) {
        RunStep(step);
        window.Refresh();
    });
    window.exec();
}

void Tm::applySettings()
{
    const TSettings &s = Settings();
    fAutoSave.Configure(s.AutoSaveEnabled, s.AutoSaveTime);
    fConsole->SetServiceUser(s.ConsoleUser.isEmpty() ? TNetConsole2::DefaultServiceUser()
                                                     : s.ConsoleUser);
    fConsole->SetServicePassword(
        s.ConsolePassword.isEmpty() ? TNetConsole2::DefaultServicePassword() : s.ConsolePassword);
    ApplyCompilerSettings();
}

void Tm::connectToController()
{
    fConsole->SetIpAddress(GetCurrentProject().NetworkConfiguration().IpAddress);
    fConsole->Connect([this](const QString &error) {
        if (!error.isEmpty()) {
            Questions().error(QStringLiteral("Błąd połączenia: ") + error);
            return;
        }
        fConsole->LoginService();
    });
}

void Tm::updateConnection(int state)
{
    // Automatic reconnection follows the project that is open now.
    if (state == csDisconnected && fConsole)
        fConsole->SetIpAddress(GetCurrentProject().NetworkConfiguration().IpAddress);
    const int image = state == csConnected ? 1 : state == csConnecting ? 3 : 2;
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize);
    fConnectionIcon->setPixmap(ConnectionIcon(image).pixmap(size, size));
    const QString text = state == csConnected    ? QStringLiteral("Połączono")
                         : state == csConnecting ? QStringLiteral("Łączenie…")
                                                 : QStringLiteral("Brak połączenia");
    fConnectionText->setText(text);
    fConnectionIcon->setToolTip(text);
    Command(QStringLiteral("ConnectAction"))->setEnabled(state == csDisconnected);
    for (const QString &name : LiveCommandNames()) {
        QAction *live = Command(name);
        const bool built = fLiveFactories.contains(name);
        live->setEnabled(built && state == csConnected);
        live->setStatusTip(built ? QString() : QString::fromUtf8(DisabledReason));
    }
}

void Tm::toggleLiveWindow(const QString &command)
{
    QAction *action = Command(command);
    if (QWidget *open = fLiveWindows.value(command)) {
        // The window is freed a moment later; it counts as gone once it agreed to close.
        if (open->close())
            DebugWindowDestroyed(command);
        return;
    }
    const auto factory = fLiveFactories.value(command);
    if (!factory || !fConsole->Connected()) {
        action->setChecked(false);
        return;
    }
    QWidget *window = factory();
    fLiveWindows.insert(command, window);
    connect(window, &QObject::destroyed, this, [this, command, window] {
        if (fLiveWindows.value(command) == window)
            DebugWindowDestroyed(command);
    });
    action->setChecked(true);
    window->show();
}

void Tm::DebugWindowDestroyed(const QString &command)
{
    fLiveWindows.remove(command);
    if (QAction *action = Command(command))
        action->setChecked(false);
}

void Tm::closeEvent(QCloseEvent *event)
{
    if (!fSession.MozeZamknac()) {
        event->ignore();
        return;
    }
    OpenIni();
    CloseIni();
    fAutoSave.Discard();
    fAutoSave.ReleaseAdopted();
    event->accept();
}
