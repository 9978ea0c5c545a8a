#include "shell/AutoSave.h"

#include "files/ProjectFile.h"
#include "model/Error.h"
#include "model/ErrorMessage.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "settings/IniFile.h"
#include "settings/Settings.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRandomGenerator>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace {

const QString Section = QStringLiteral("Odzysk");

// The recovery copy holds the whole project: nobody may read it who could not read the project.
QFile::Permissions recoveryPermissions(const QString &projectFile)
{
    const QFile::Permissions owner = QFile::ReadOwner | QFile::WriteOwner;
    if (!projectFile.isEmpty() && QFileInfo::exists(projectFile))
        return QFile::permissions(projectFile) &
               ~QFile::Permissions(QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther |
                                   QFile::ExeUser);
    return owner;
}

bool writeWhole(const QString &path, const QByteArray &bytes, QFile::Permissions permissions)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // Set on the open temporary file, before a byte of the project is in it.
    file.setPermissions(permissions);
    return file.write(bytes) == bytes.size() && file.commit();
}

QString lockPathFor(const QString &index)
{
    QString lock = index;
    lock.chop(4); // ".ini"
    return lock + QStringLiteral(".lock");
}

std::unique_ptr<QLockFile> tryLock(const QString &path)
{
    auto lock = std::make_unique<QLockFile>(path);
    // A live owner keeps its lock however old it is; only a dead owner's lock is stale.
    lock->setStaleLockTime(0);
    if (!lock->tryLock(0))
        return nullptr;
    return lock;
}

} // namespace

TAutoSave::TAutoSave(const QString &dataFolder, QObject *parent)
    : QObject(parent), fDataFolder(dataFolder)
{
    if (fDataFolder.isEmpty()) {
        fDataFolder = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
        if (fDataFolder.isEmpty())
            fDataFolder = QDir::homePath() + QStringLiteral("/.local/share");
        fDataFolder += QStringLiteral("/velmora");
    }
    // The process id names the entry for a person looking at the folder; the random part keeps
    // two instances apart when an id is reused.
    fId = QStringLiteral("%1-%2")
              .arg(QCoreApplication::applicationPid())
              .arg(QRandomGenerator::global()->generate(), 8, 16, QLatin1Char('0'));
    connect(&fTimer, &QTimer::timeout, this,
            [this] { SaveNow(CurrentProjectFile ? CurrentProjectFile() : QString()); });
}

TAutoSave::~TAutoSave() = default;

void TAutoSave::Configure(bool enabled, int minutes)
{
    // Minutes beyond what the settings offer would overflow the timer's milliseconds.
    const int bounded = std::min(minutes, AutoSaveMaxMinutes);
    ConfigureInterval(enabled && minutes > 0, std::chrono::minutes(std::max(bounded, 0)));
}

void TAutoSave::ConfigureInterval(bool enabled, std::chrono::milliseconds period)
{
    if (!enabled || period.count() <= 0) {
        fTimer.stop();
        return;
    }
    fTimer.start(period);
}

QString TAutoSave::indexPath() const
{
    return QDir(fDataFolder).filePath(QStringLiteral("autosave-%1.ini").arg(fId));
}

QString TAutoSave::RecoveryFileFor(const QString &projectFile) const
{
    if (projectFile.isEmpty())
        return QDir(fDataFolder).filePath(QStringLiteral("nowy-projekt-%1.prg.autosave").arg(fId));
    return QStringLiteral("%1.%2.autosave").arg(projectFile, fId);
}

bool TAutoSave::ensureOwnEntry()
{
    if (fOwnLock)
        return true;
    QDir().mkpath(fDataFolder);
    fOwnLock = tryLock(lockPathFor(indexPath()));
    return fOwnLock != nullptr;
}

bool TAutoSave::SaveNow(const QString &projectFile)
{
    if (!GetZmiana())
        return false;
    QByteArray bytes;
    try {
        bytes = ProjectFileBytes(GetCurrentProject());
    } catch (const std::exception &e) {
        qWarning().noquote() << "Automatyczny zapis nie powiódł się:" << ErrorMessage(e);
        return false;
    }
    if (!ensureOwnEntry()) {
        qWarning().noquote() << "Automatyczny zapis: nie można zablokować wpisu"
                             << lockPathFor(indexPath());
        return false;
    }
    const QFile::Permissions permissions = recoveryPermissions(projectFile);
    QString target = RecoveryFileFor(projectFile);
    if (!writeWhole(target, bytes, permissions)) {
        // A project folder that does not take the file (read-only media) falls back to the
        // data folder, so the work is still kept somewhere.
        if (projectFile.isEmpty())
            return false;
        target =
            QDir(fDataFolder)
                .filePath(
                    QStringLiteral("%1.%2.autosave").arg(QFileInfo(projectFile).fileName(), fId));
        if (!writeWhole(target, bytes, permissions))
            return false;
    }
    TIniFile index(indexPath());
    index.writeString(Section, QStringLiteral("Plik"), target);
    index.writeString(Section, QStringLiteral("Projekt"), projectFile);
    index.writeString(Section, QStringLiteral("Czas"),
                      QDateTime::currentDateTime().toString(Qt::ISODateWithMs));
    if (!index.save())
        return false;
    // A project saved under another name since the last period leaves an older copy behind.
    for (const QString &old : std::as_const(fWritten)) {
        if (old != target)
            QFile::remove(old);
    }
    fWritten = {target};
    return true;
}

void TAutoSave::Discard()
{
    for (const QString &file : std::as_const(fWritten))
        QFile::remove(file);
    fWritten.clear();
    QFile::remove(indexPath());
}

TRecoveryInfo TAutoSave::readEntry(const QString &index)
{
    const TIniFile ini(index);
    TRecoveryInfo info;
    info.RecoveryFile = ini.readString(Section, QStringLiteral("Plik"), {});
    info.ProjectFile = ini.readString(Section, QStringLiteral("Projekt"), {});
    info.SavedAt = ini.readString(Section, QStringLiteral("Czas"), {});
    info.Index = index;
    return info;
}

void TAutoSave::removeEntryFiles(const TRecoveryInfo &info)
{
    if (!info.RecoveryFile.isEmpty())
        QFile::remove(info.RecoveryFile);
    if (!info.Index.isEmpty())
        QFile::remove(info.Index);
}

QList<TRecoveryInfo> TAutoSave::PendingRecoveries()
{
    ReleaseCandidates();
    const QDir folder(fDataFolder);
    const QString own = indexPath();
    const QStringList indexes =
        folder.entryList({QStringLiteral("autosave*.ini")}, QDir::Files, QDir::Name);
    for (const QString &name : indexes) {
        const QString index = folder.filePath(name);
        if (index == own || index == fAdopted.Index)
            continue;
        std::shared_ptr<QLockFile> lock = tryLock(lockPathFor(index));
        if (!lock)
            continue; // its owner still runs
        const TRecoveryInfo info = readEntry(index);
        if (info.RecoveryFile.isEmpty() || !QFile::exists(info.RecoveryFile)) {
            // Nothing left to restore: the entry is debris of a run that ended mid-way.
            QFile::remove(index);
            continue;
        }
        fCandidates.emplaceBack(info, std::move(lock));
    }
    std::stable_sort(fCandidates.begin(), fCandidates.end(), [](const auto &a, const auto &b) {
        return QDateTime::fromString(a.first.SavedAt, Qt::ISODateWithMs) >
               QDateTime::fromString(b.first.SavedAt, Qt::ISODateWithMs);
    });
    QList<TRecoveryInfo> result;
    for (const auto &candidate : std::as_const(fCandidates))
        result.append(candidate.first);
    return result;
}

TRecoveryInfo TAutoSave::PendingRecovery()
{
    const QList<TRecoveryInfo> all = PendingRecoveries();
    return all.isEmpty() ? TRecoveryInfo{} : all.first();
}

void TAutoSave::Adopt(const TRecoveryInfo &info)
{
    ReleaseAdopted();
    for (qsizetype i = 0; i < fCandidates.size(); ++i) {
        if (fCandidates[i].first.Index != info.Index)
            continue;
        fAdopted = info;
        // The lock moves over: no other instance may offer the entry while this one holds it.
        fAdoptedLock = fCandidates[i].second;
        fCandidates.removeAt(i);
        return;
    }
}

void TAutoSave::Drop(const TRecoveryInfo &info)
{
    removeEntryFiles(info);
    for (qsizetype i = 0; i < fCandidates.size(); ++i) {
        if (fCandidates[i].first.Index == info.Index) {
            fCandidates.removeAt(i);
            return;
        }
    }
}

void TAutoSave::ReleaseCandidates()
{
    fCandidates.clear();
}

void TAutoSave::ReleaseAdopted()
{
    if (fAdopted.RecoveryFile.isEmpty())
        return;
    removeEntryFiles(fAdopted);
    fAdopted = {};
    fAdoptedLock.reset();
}
