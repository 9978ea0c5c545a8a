#include "shell/RecentProjects.h"

#include "settings/IniFile.h"
#include "settings/Settings.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString Section = QStringLiteral("Ostatnie");

QString key(int i)
{
    return QStringLiteral("Plik%1").arg(i + 1);
}

// Two spellings of the same file are one entry.
QString canonical(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

} // namespace

QStringList WithRecentProject(QStringList list, const QString &path)
{
    const QString file = canonical(path);
    list.removeIf([&](const QString &p) { return canonical(p) == file; });
    list.prepend(file);
    while (list.size() > RecentProjectsMax)
        list.removeLast();
    return list;
}

QStringList ReadRecentProjects(const TIniFile &ini)
{
    QStringList list;
    for (int i = 0; i < RecentProjectsMax; ++i) {
        const QString path = ini.readString(Section, key(i), QString()).trimmed();
        if (!path.isEmpty() && !list.contains(path))
            list << path;
    }
    return list;
}

void WriteRecentProjects(TIniFile &ini, const QStringList &list)
{
    for (int i = 0; i < RecentProjectsMax; ++i)
        ini.writeString(Section, key(i), list.value(i));
}

QStringList RecentProjects()
{
    const QStringList list = ReadRecentProjects(OpenIni());
    CloseIni();
    return list;
}

void AddRecentProject(const QString &path)
{
    TIniFile &ini = OpenIni();
    WriteRecentProjects(ini, WithRecentProject(ReadRecentProjects(ini), path));
    CloseIni();
}

void RemoveRecentProject(const QString &path)
{
    TIniFile &ini = OpenIni();
    QStringList list = ReadRecentProjects(ini);
    const QString file = canonical(path);
    list.removeIf([&](const QString &p) { return canonical(p) == file; });
    WriteRecentProjects(ini, list);
    CloseIni();
}
