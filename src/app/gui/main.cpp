// velmora: the desktop program. Start-up order: the working folder with the C headers and empty
// tables, the current project, the settings, the main window; a project named on the command
// line opens at once. On exit the main window goes (and with it the console link) before the
// working folder is removed.
#include "editing/programs/ProgramFrames.h"
#include "guide/HelpWindow.h"
#include "model/Error.h"
#include "model/Project.h"
#include "model/Questions.h"
#include "settings/Settings.h"
#include "shell/DesktopEditorServices.h"
#include "shell/MainWindow.h"
#include "shell/MessageBoxDialog.h"
#include "shell/StartUp.h"
#include "shell/WorkFolder.h"

#include <QApplication>
#include <QTimer>

#include <cstdio>
#include <memory>

namespace {

// For the start-up benchmark: quit as soon as the main window has been painted once.
class TQuitAfterFirstPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !fDone) {
            fDone = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool fDone = false;
};

// "velmora --help": what the command line takes. Printed before any window or display is
// touched, so that it works in a terminal without a desktop (the manual page is made from it).
const char *const UsageText =
    "Użycie: velmora [PROJEKT.prg]\n"
    "Generator oprogramowania sterownika sygnalizacji świetlnej jednego skrzyżowania: projekt\n"
    "sterownika (wyposażenie, grupy, detektory, czasy międzyzielone, programy, harmonogram,\n"
    "logika użytkownika), program C sterownika, kompilacja, paczka, ładowanie do sterownika,\n"
    "podgląd pracy sterownika i dokumentacja projektu.\n"
    "\n"
    "Argumenty:\n"
    "  PROJEKT.prg\n"
    "      plik projektu otwierany od razu, bez pytań i bez okna \"Identyfikacja projektu\"\n"
    "Opcje:\n"
    "  -h, --help\n"
    "      wypisuje ten opis i kończy pracę\n"
    "  --version\n"
    "      wypisuje wersję programu i kończy pracę\n"
    "Kody wyjścia: 0 powodzenie, 1 nie można utworzyć folderu roboczego\n";

// Handles --help and --version; true when the program should end.
bool answeredCommandLine(int argc, char *argv[])
{
    for (int i = 1; i < argc; ++i) {
        const QByteArray a(argv[i]);
        if (a == "--help" || a == "-h") {
            std::fputs(UsageText, stdout);
            return true;
        }
        if (a == "--version") {
            std::printf("velmora %s\n", qPrintable(ProgramVersion.ToString()));
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (answeredCommandLine(argc, argv))
        return 0;
    QApplication app(argc, argv);
    SetApplicationIdentity();
    LoadQtTranslations();
    // F1 opens the user guide at the chapter of the window it is pressed in.
    InstallHelpKey();

    std::unique_ptr<TWorkFolder> workFolder;
    try {
        workFolder = std::make_unique<TWorkFolder>();
    } catch (const TError &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    StartWithNewProject();
    SetQuestions(std::make_unique<TMessageBoxQuestions>());
    SetFileChooser(std::make_unique<TProjectFileDialogs>());
    // Texts in the user notation open in "Edytor warunków", detectors are chosen in "Wybierz
    // detektory", compiler errors show in their window.
    SetEditorServices(std::make_unique<TDesktopEditorServices>());
    // "Kreator programów" edits every program kind that has an editor frame.
    InstallProgramFrames();

    int result = 0;
    {
        Tm window;
        TQuitAfterFirstPaint quitter;
        if (qEnvironmentVariableIsSet("VELMORA_QUIT_AFTER_PAINT"))
            window.installEventFilter(&quitter);
        window.show();
        // Work a crashed run left behind comes first; the project named on the command line
        // replaces restored work only after the save question.
        if (!qEnvironmentVariableIsSet("VELMORA_QUIT_AFTER_PAINT"))
            window.OfferRecovery();
        const QStringList args = QApplication::arguments();
        if (args.size() > 1)
            window.OpenAtStart(args.at(1));
        result = QApplication::exec();
        window.removeEventFilter(&quitter);
    }
    SetQuestions(nullptr);
    return result;
}
