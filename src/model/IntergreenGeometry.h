// The intersection's geometry for computing intergreen times: the traffic streams (each served
// by one signal group) and the conflict points where two streams of different groups cross.
// Decimal values are kept in hundredths (10.0 m/s is 1000), as the file holds them with at most
// two decimal places: what is stored is exactly what the engineer typed.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QtGlobal>

struct TGeometryStream
{
    QString Name;             // identifier, unique among the streams
    int Group = 1;            // 1-based signal group
    qint32 ClearingSpeed = 0; // m/s, hundredths
    qint32 EnteringSpeed = 0; // m/s, hundredths
    qint32 Length = 0;        // the clearing vehicle's length in m, hundredths
    qint32 ClearanceTime = 0; // the clearing stream's yellow (or what stands for it), s, hundredths

    bool operator==(const TGeometryStream &) const = default;
};

struct TConflictPoint
{
    // The two streams and the distance from each one's stop line to the point (m, hundredths).
    QString First;
    QString Second;
    qint32 FirstDistance = 0;
    qint32 SecondDistance = 0;

    bool operator==(const TConflictPoint &) const = default;
};

// Allowed ranges, in hundredths.
inline constexpr qint32 MinGeometrySpeed = 10;    // 0.1 m/s
inline constexpr qint32 MaxGeometrySpeed = 5000;  // 50 m/s
inline constexpr qint32 MaxGeometryLength = 5000; // 50 m
inline constexpr qint32 MaxClearanceTime = 3000;  // 30 s
inline constexpr qint32 MaxPointDistance = 50000; // 500 m
inline constexpr int MaxStreamNameLength = 16;
// Enough for every stream of 64 groups and every pair of them.
inline constexpr int MaxGeometryStreams = 256;
inline constexpr int MaxConflictPoints = 4096;

struct TIntergreenGeometry
{
    QList<TGeometryStream> Streams;
    QList<TConflictPoint> Points;

    // No streams: the project holds no geometry (and the file no member for it).
    bool IsEmpty() const { return Streams.isEmpty(); }
    // Position of the stream with that name, -1 when none.
    int IndexOfStream(const QString &name) const;
    // Removes the streams of groups above groupCount and the points that named them (the
    // equipment took those groups away).
    void DropGroupsAbove(int groupCount);

    bool operator==(const TIntergreenGeometry &) const = default;
};

// A new stream of a group of that type (TTypGrupy), with the values the regulation on traffic
// signals gives for its kind of road user.
TGeometryStream DefaultGeometryStream(quint8 groupType, const QString &name, int group);

// Every error of the geometry, each naming its element ("Strumienie[2] (K1a): ..."), for
// groupCount signal groups. Empty when it can be stored.
QStringList ValidateGeometry(const TIntergreenGeometry &geometry, int groupCount);
// Whether the text is a stream name: an identifier of at most MaxStreamNameLength characters.
bool IsStreamName(const QString &name);

// Hundredths as the file and the windows show them: "10.0", "8.25", "0.0".
QString CentiToText(qint32 hundredths);
// A decimal with at most two places ("8.25", "8,25", "10"); false for anything else.
bool CentiFromText(const QString &text, qint32 *hundredths);
// The value as a double (for the calculation).
inline double CentiToDouble(qint32 hundredths)
{
    return hundredths / 100.0;
}
