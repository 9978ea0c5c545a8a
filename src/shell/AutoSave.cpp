#include "shell/AutoSave.h"

#include "files/ProjectFile.h"
#include "model/Error.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "shell/IniFile.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

const QString Section = QStringLiteral("Odzysk");

bool writeWhole(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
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
    connect(&fTimer, &QTimer::timeout, this,
            [this] { SaveNow(CurrentProjectFile ? CurrentProjectFile() : QString()); });
}

void TAutoSave::Configure(bool enabled, int minutes)
{
    if (!enabled || minutes <= 0) {
        fTimer.stop();
        return;
    }
    fTimer.start(minutes * 60 * 1000);
}

QString TAutoSave::indexPath() const
{
    return QDir(fDataFolder).filePath(QStringLiteral("autosave.ini"));
}

QString TAutoSave::RecoveryFileFor(const QString &projectFile) const
{
    if (projectFile.isEmpty())
        return QDir(fDataFolder).filePath(QStringLiteral("nowy-projekt.prg.autosave"));
    return projectFile + QStringLiteral(".autosave");
}

bool TAutoSave::SaveNow(const QString &projectFile)
{
    if (!GetZmiana())
        return false;
    QByteArray bytes;
    try {
        bytes = ProjectFileBytes(GetCurrentProject());
    } catch (const TError &e) {
        qWarning().noquote() << "Automatyczny zapis nie powiódł się:" << e.message();
        return false;
    }
    QString target = RecoveryFileFor(projectFile);
    if (!writeWhole(target, bytes)) {
        // A project folder that does not take the file (read-only media) falls back to the
        // data folder, so the work is still kept somewhere.
        if (projectFile.isEmpty())
            return false;
        target = QDir(fDataFolder)
                     .filePath(QFileInfo(projectFile).fileName() + QStringLiteral(".autosave"));
        if (!writeWhole(target, bytes))
            return false;
    }
    QDir().mkpath(fDataFolder);
    TIniFile index(indexPath());
    index.writeString(Section, QStringLiteral("Plik"), target);
    index.writeString(Section, QStringLiteral("Projekt"), projectFile);
    index.writeString(Section, QStringLiteral("Czas"),
                      QDateTime::currentDateTime().toString(Qt::ISODate));
    return index.save();
}

void TAutoSave::Discard()
{
    const TRecoveryInfo info = PendingRecovery();
    if (!info.RecoveryFile.isEmpty())
        QFile::remove(info.RecoveryFile);
    QFile::remove(indexPath());
}

TRecoveryInfo TAutoSave::PendingRecovery() const
{
    if (!QFile::exists(indexPath()))
        return {};
    const TIniFile index(indexPath());
    TRecoveryInfo info;
    info.RecoveryFile = index.readString(Section, QStringLiteral("Plik"), {});
    info.ProjectFile = index.readString(Section, QStringLiteral("Projekt"), {});
    info.SavedAt = index.readString(Section, QStringLiteral("Czas"), {});
    if (info.RecoveryFile.isEmpty() || !QFile::exists(info.RecoveryFile))
        return {};
    return info;
}
