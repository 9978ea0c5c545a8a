// What every test of the main window and its commands starts from: the standard paths and the
// settings file kept away from the user's, a new project before each test, and a script that
// answers the questions and file dialogs and records what was asked.
#pragma once

#include "support/ScriptedChooser.h"

#include "model/NewProject.h"
#include "model/Tables.h"
#include "settings/Settings.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>
#include <memory>

class TMainWindowFixture
{
protected:
    // From the test's initTestCase.
    void StartTestProgram()
    {
        QStandardPaths::setTestModeEnabled(true);
        SetSettingsFilePath(fDir.filePath(QStringLiteral("velmora.ini")));
    }
    // From the test's init: a fresh script, then the new project.
    void StartTest()
    {
        fScript = {};
        fScope = std::make_unique<TScriptScope>(fScript);
        StartWithNewProject();
    }
    // From the test's cleanup.
    void EndTest() { fScope.reset(); }

    TScript fScript;
    QTemporaryDir fDir; // the test's own folder; the settings file lives in it

private:
    std::unique_ptr<TScriptScope> fScope;
};

// The guided steps before step are done, so step is the next one. The main window resets the
// tables when it is created, so this comes after it.
inline void ReachStep(Tm &window, int step)
{
    rc.Menu = qint8(step - 1);
    window.Session().Kreator().MenuStart(false);
}

// Triggers a command whose window is modal; once the window is up, hands it to act (which closes
// it). Returns the window seen, or null when another one came up: that one is closed, so the test
// goes on to fail instead of waiting.
template <typename TWindow>
TWindow *RunWithWindow(QAction *command, const std::function<void(TWindow &)> &act)
{
    TWindow *seen = nullptr;
    QTimer::singleShot(0, [&] {
        seen = qobject_cast<TWindow *>(QApplication::activeModalWidget());
        if (!seen) {
            if (QWidget *other = QApplication::activeModalWidget())
                other->close();
            return;
        }
        act(*seen);
    });
    command->trigger();
    return seen;
}

template <typename TWindow>
TWindow *RunWithWindow(Tm &window, const QString &command,
                       const std::function<void(TWindow &)> &act)
{
    return RunWithWindow<TWindow>(window.Command(command), act);
}
