// Automatic saving: while it is on, a project with unsaved changes is written every period to a
// recovery file — beside the project file ("<project>.prg.autosave"), or in the user's data
// folder for a project never saved — and never over the project file itself. A small index in
// the data folder remembers which recovery file belongs to which project, so that the next start
// after a crash can offer to restore it. A normal save, New, Open or a clean exit discards it.
#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>

struct TRecoveryInfo
{
    QString RecoveryFile; // the file holding the saved state
    QString ProjectFile;  // the project it belongs to; empty for a project never saved
    QString SavedAt;      // ISO date and time of the last automatic save
};

class TAutoSave : public QObject
{
    Q_OBJECT

public:
    // dataFolder holds the index and the recovery file of unsaved projects (the user's data
    // folder when empty).
    explicit TAutoSave(const QString &dataFolder = {}, QObject *parent = nullptr);

    // Starts, restarts or stops the timer (period in minutes; 0 or off stops it).
    void Configure(bool enabled, int minutes);
    bool IsActive() const { return fTimer.isActive(); }

    // The recovery file for a project file (empty name: the unsaved project's one).
    QString RecoveryFileFor(const QString &projectFile) const;

    // Writes the current project to its recovery file when it has unsaved changes. Returns
    // whether a file was written.
    bool SaveNow(const QString &projectFile);
    // Forgets the recovery file (after a save, New, Open or a clean exit).
    void Discard();

    // What a previous run left behind, if anything (RecoveryFile empty when nothing).
    TRecoveryInfo PendingRecovery() const;

    // Set by the main window: the current project's file name.
    std::function<QString()> CurrentProjectFile;

private:
    QString indexPath() const;

    QString fDataFolder;
    QTimer fTimer;
};
