// Automatic saving: while it is on, a project with unsaved changes is written every period to a
// recovery file — beside the project file, or in the user's data folder for a project never
// saved — and never over the project file itself.
//
// Every running instance owns one recovery entry: a small index in the data folder
// ("autosave-<process id>-<tag>.ini") naming the recovery file it wrote, guarded by a lock file
// held while the instance runs. Another instance therefore never touches it, and the next start
// offers only the entries whose owner is no longer running (a crashed run). An entry taken over
// at start is kept on disk until the restored project has been saved or the user let it go.
#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class QLockFile;

struct TRecoveryInfo
{
    QString RecoveryFile; // the file holding the saved state
    QString ProjectFile;  // the project it belongs to; empty for a project never saved
    QString SavedAt;      // ISO date and time of the last automatic save
    QString Index;        // the entry's index file in the data folder
};

class TAutoSave : public QObject
{
    Q_OBJECT

public:
    // dataFolder holds the entries and the recovery file of unsaved projects (the user's data
    // folder when empty).
    explicit TAutoSave(const QString &dataFolder = {}, QObject *parent = nullptr);
    ~TAutoSave() override;

    // Starts, restarts or stops the timer (period in minutes, at most what the settings offer; 0 or
    // off stops it).
    void Configure(bool enabled, int minutes);
    void ConfigureInterval(bool enabled, std::chrono::milliseconds period);
    bool IsActive() const { return fTimer.isActive(); }
    int IntervalMs() const { return fTimer.interval(); }

    // This instance's recovery file for a project file (empty name: an unsaved project).
    QString RecoveryFileFor(const QString &projectFile) const;

    // Writes the current project to its recovery file when it has unsaved changes. Returns
    // whether a file was written.
    bool SaveNow(const QString &projectFile);
    // Forgets what this instance wrote (after a save, New, Open or a clean exit); entries of
    // other instances, and one taken over at start, stay.
    void Discard();

    // The entries left by instances that are no longer running, newest first. Each returned
    // entry stays reserved for this instance until Adopt, Drop or ReleaseCandidates.
    QList<TRecoveryInfo> PendingRecoveries();
    // The newest of them, or an empty RecoveryFile.
    TRecoveryInfo PendingRecovery();

    // The user restored this entry: it is kept until ReleaseAdopted.
    void Adopt(const TRecoveryInfo &info);
    // The user declined the entry: its files are removed.
    void Drop(const TRecoveryInfo &info);
    // Entries found but neither adopted nor dropped are left for a later start.
    void ReleaseCandidates();
    // The restored project was saved, or the program closed cleanly: the entry taken over at
    // start is removed.
    void ReleaseAdopted();
    bool HasAdopted() const { return !fAdopted.RecoveryFile.isEmpty(); }

    // Set by the main window: the current project's file name.
    std::function<QString()> CurrentProjectFile;

private:
    bool ensureOwnEntry();
    QString indexPath() const;
    static TRecoveryInfo readEntry(const QString &index);
    static void removeEntryFiles(const TRecoveryInfo &info);

    QString fDataFolder;
    QString fId;
    std::unique_ptr<QLockFile> fOwnLock;
    QStringList fWritten; // recovery files this instance wrote
    TRecoveryInfo fAdopted;
    std::shared_ptr<QLockFile> fAdoptedLock;
    QList<std::pair<TRecoveryInfo, std::shared_ptr<QLockFile>>> fCandidates;
    QTimer fTimer;
};
