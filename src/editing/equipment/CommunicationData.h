// The working copy behind the communication dialog: the controller's own network settings and
// the cooperating controllers. Foreign groups, foreign detectors and imported variables refer to
// a cooperating controller by its position, so storing renumbers them when rows are removed or
// dropped, and refuses to drop a controller that one of them still uses.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TProject;

struct TCooperatingRow
{
    QString Ip;
    QString Name; // becomes C macros: an identifier of at most 8 characters
    QString Description;
    int Origin = -1; // 0-based position in Sterowniki it was loaded from, -1 for a new row
};

class TCommunicationData
{
public:
    static constexpr int MaxNameLength = 8;

    QString ControllerName;
    QString IpAddress;
    QString NetMask;
    QString GatewayAddress;
    QString TimeServerAddress;
    bool InCorvexVpn = false;
    QList<TCooperatingRow> Rows; // at least one, as the grid shows it

    void Load(const TProject &project);

    // Appends an empty row; false, adding nothing, when the table of controllers is full.
    bool AddRow();
    // Removes the row, but never the last one. Refuses (returning the message, removing nothing)
    // a controller that foreign objects still use.
    QString RemoveRow(int row);

    // A row is kept when both its address and its name are given; the others are dropped.
    static bool IsKept(const TCooperatingRow &row);
    // Names of the foreign groups, foreign detectors and imported variables using the stored
    // controller at this 0-based position.
    static QStringList UsersOf(int origin);
    // Every error, in row order: names, capacity and controllers dropped while still used.
    QStringList Errors() const;

    // Checks first and throws TError with the first error, changing nothing; otherwise writes
    // the network settings, the controllers and the renumbered references. Marks the project
    // changed and returns true only when something differs from what was stored.
    bool Store(TProject &project) const;
};
