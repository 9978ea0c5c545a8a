// The main window "Tm": menus, tool bar, side bar and pop-up menu of every command, the caption
// of the open project and the status bar's connection icon. The project's life is handled by
// TProjectSession; this window turns its commands into dialogs and back.
#pragma once

#include <functional>
#include <memory>

#include "shell/AutoSave.h"
#include "shell/ProjectSession.h"

#include <QHash>
#include <QMainWindow>

class QAction;
class QLabel;
class QMenu;
class QToolBar;
class TfKonfig;
class TfExpProgram;
class TNetConsole2;
class TProblemsDock;
struct TProgramPlace;
class TProjectSummaryWidget;
class TSideBarWidget;

class Tm : public QMainWindow
{
    Q_OBJECT

public:
    explicit Tm(QWidget *parent = nullptr);
    ~Tm() override;

    TProjectSession &Session() { return fSession; }
    TAutoSave &AutoSave() { return fAutoSave; }
    // The settings dialog, built on first use.
    TfKonfig &Konfiguracja();
    TNetConsole2 &Console() { return *fConsole; }
    TSideBarWidget *SideBar() const { return fSideBar; }
    TProjectSummaryWidget *Summary() const { return fSummary; }
    QMenu *StepsMenu() const { return fStepsMenu; }
    // "Problemy" and the status bar's count of findings ("Naruszenia: N", "Brak naruszeń").
    TProblemsDock *Problems() const { return fProblems; }
    QLabel *SafetyStatus() const { return fSafetyStatus; }

    // The command by its name ("NowyProjekt", "Identyfikacja", ...); null when there is none.
    QAction *Command(const QString &name) const { return fCommands.value(name); }
    QList<QAction *> Commands() const { return fCommands.values(); }

    // Opens a project named on the command line (no identification; no question, unless work
    // restored from a crashed run would be replaced).
    void OpenAtStart(const QString &fileName);
    // Offers the recovery copies crashed runs left behind, newest first; true when one was
    // restored.
    bool OfferRecovery();

    // Runs the guided step n: sets the active step and runs its command.
    void RunStep(int step);
    // The identification dialog (step 0).
    void Identyfikacja();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QAction *addCommand(const QString &name, const QString &caption, bool enabled = true);
    void createCommands();
    void createMenus();
    // "Ostatnio otwierane" in "Plik".
    void addRecentMenu(QMenu *file);
    void updateConnection(int state);
    void applySettings();
    void connectToController();
    void kompilacjaProjektu();
    void eksportDoPliku();
    void eksportDoSterownika();
    // "Porównaj z plikiem...".
    void porownajZPlikiem();
    // "Kreator programów", on the page of the program at position at the place (position -1:
    // as the guided step opens it).
    void programowanie(int position, const TProgramPlace &place);
    // The safety check runs again once the current event is done: a store sets the dirty flag
    // before it has written everything, and several stores in a row need one check.
    void scheduleProblemsRefresh();
    // Opens the live window of that command, or closes it when it is open.
    void toggleLiveWindow(const QString &command);
    void DebugWindowDestroyed(const QString &command);

    TProjectSession fSession;
    TAutoSave fAutoSave;
    TNetConsole2 *fConsole;
    TfKonfig *fKonfig = nullptr;
    TfExpProgram *fExport = nullptr; // lives for the run: login and password keep their text
    // The package of the upload in progress, kept beside the project when it is loaded.
    std::shared_ptr<QByteArray> fSentPackage = std::make_shared<QByteArray>();
    QHash<QString, QAction *> fCommands;
    QList<QAction *> fStepActions;
    QToolBar *fToolBar = nullptr;
    QMenu *fStepsMenu = nullptr;
    TSideBarWidget *fSideBar = nullptr;
    TProjectSummaryWidget *fSummary = nullptr;
    QLabel *fConnectionIcon = nullptr;
    QLabel *fConnectionText = nullptr;
    QString fLastRecent; // the file last put on "Ostatnio otwierane"
    TProblemsDock *fProblems = nullptr;
    QLabel *fSafetyStatus = nullptr;
    bool fProblemsPending = false;
    // Per live command, how its window is made (commands without one stay disabled) and the
    // window while it exists.
    QHash<QString, std::function<QWidget *()>> fLiveFactories;
    QHash<QString, QWidget *> fLiveWindows;
};

// The live-window commands (variables, display, diagrams, map, queues).
QStringList LiveCommandNames();
