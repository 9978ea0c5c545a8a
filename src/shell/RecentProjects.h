// "Ostatnio otwierane": the project files opened or saved last, newest first, kept in the
// settings file (section "Ostatnie", keys "Plik1" to "Plik8") so that they outlive the run.
#pragma once

#include <QString>
#include <QStringList>

class TIniFile;

inline constexpr int RecentProjectsMax = 8;

// The list with path put first (an earlier entry of the same file goes) and cut to the maximum.
QStringList WithRecentProject(QStringList list, const QString &path);

QStringList ReadRecentProjects(const TIniFile &ini);
void WriteRecentProjects(TIniFile &ini, const QStringList &list);

// The same on the settings file the tool uses.
QStringList RecentProjects();
void AddRecentProject(const QString &path);
void RemoveRecentProject(const QString &path);
