// velmora: the desktop program. Start-up order: the working folder with the C headers and empty
// tables, the current project, the settings, the main window; a project named on the command
// line opens at once. On exit the main window goes (and with it the console link) before the
// working folder is removed.
#include "editing/programs/ProgramFrames.h"
#include "model/Error.h"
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

} // namespace

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    SetApplicationIdentity();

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
