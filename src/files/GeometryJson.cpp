#include "files/GeometryJson.h"

#include "files/JsonReader.h"
#include "files/JsonWriter.h"
#include "model/IntergreenGeometry.h"

#include <QSet>

void WriteGeometry(TJsonWriter &w, const TIntergreenGeometry &geometry)
{
    if (geometry.IsEmpty())
        return;
    w.BeginObject("IntergreenGeometry");
    w.BeginArray("Streams");
    for (const TGeometryStream &s : geometry.Streams) {
        w.BeginObject();
        w.String("Name", s.Name);
        w.Int("Group", s.Group);
        w.Hundredths("ClearingSpeed", s.ClearingSpeed);
        w.Hundredths("EnteringSpeed", s.EnteringSpeed);
        w.Hundredths("Length", s.Length);
        w.Hundredths("ClearanceTime", s.ClearanceTime);
        w.EndObject();
    }
    w.EndArray();
    w.BeginArray("ConflictPoints");
    for (const TConflictPoint &p : geometry.Points) {
        w.BeginObject();
        w.BeginArray("Streams");
        w.String(p.First);
        w.String(p.Second);
        w.EndArray();
        w.BeginArray("Distances");
        w.Hundredths(p.FirstDistance);
        w.Hundredths(p.SecondDistance);
        w.EndArray();
        w.EndObject();
    }
    w.EndArray();
    w.EndObject();
}

void ReadGeometry(const TJsonIn &root, TIntergreenGeometry &geometry, int groupCount)
{
    geometry = TIntergreenGeometry();
    const std::optional<TJsonIn> in = root.OptObject("IntergreenGeometry");
    if (!in)
        return;
    const TJsonArray streams = in->ReqArray("Streams", MaxGeometryStreams);
    const QString streamsPath = in->PathOf("Streams");
    QSet<QString> names;
    for (qsizetype i = 0; i < streams.size(); ++i) {
        const TJsonIn s = ElementObject(streams, i, streamsPath);
        TGeometryStream stream;
        stream.Name = s.String("Name");
        if (!IsStreamName(stream.Name))
            FailAt(s.PathOf("Name"),
                   QStringLiteral("\"%1\" nie jest identyfikatorem o długości 1..%2")
                       .arg(stream.Name)
                       .arg(MaxStreamNameLength));
        if (names.contains(stream.Name))
            FailAt(s.PathOf("Name"), QStringLiteral("strumień \"%1\" powtórzony").arg(stream.Name));
        names.insert(stream.Name);
        if (!s.Has("Group"))
            FailAt(s.PathOf("Group"), QStringLiteral("brak wartości"));
        if (groupCount < 1)
            FailAt(s.PathOf("Group"), QStringLiteral("projekt nie ma grup sygnalizacyjnych"));
        stream.Group = int(s.Int("Group", 1, groupCount));
        stream.ClearingSpeed = s.Hundredths("ClearingSpeed", MinGeometrySpeed, MaxGeometrySpeed);
        stream.EnteringSpeed = s.Hundredths("EnteringSpeed", MinGeometrySpeed, MaxGeometrySpeed);
        stream.Length = s.Hundredths("Length", 0, MaxGeometryLength);
        stream.ClearanceTime = s.Hundredths("ClearanceTime", 0, MaxClearanceTime);
        geometry.Streams.append(stream);
    }
    const TJsonArray points =
        in->OptArray("ConflictPoints", MaxConflictPoints).value_or(TJsonArray());
    const QString pointsPath = in->PathOf("ConflictPoints");
    for (qsizetype i = 0; i < points.size(); ++i) {
        const TJsonIn p = ElementObject(points, i, pointsPath);
        const auto pair = p.OptArray("Streams", 2);
        if (!pair || pair->size() != 2)
            FailAt(p.PathOf("Streams"), QStringLiteral("oczekiwano dwóch strumieni"));
        const auto distances = p.OptArray("Distances", 2);
        if (!distances || distances->size() != 2)
            FailAt(p.PathOf("Distances"), QStringLiteral("oczekiwano dwóch odległości"));
        TConflictPoint point;
        const QString pairPath = p.PathOf("Streams");
        point.First = ElementString(*pair, 0, pairPath);
        point.Second = ElementString(*pair, 1, pairPath);
        for (int k = 0; k < 2; ++k) {
            const QString &name = k == 0 ? point.First : point.Second;
            if (!names.contains(name))
                FailAt(ElementPath(pairPath, k),
                       QStringLiteral("nieznany strumień \"%1\"").arg(name));
        }
        const int first = geometry.IndexOfStream(point.First);
        const int second = geometry.IndexOfStream(point.Second);
        if (first == second)
            FailAt(pairPath, QStringLiteral("punkt strumienia z nim samym"));
        if (geometry.Streams[first].Group == geometry.Streams[second].Group)
            FailAt(
                pairPath,
                QStringLiteral("strumienie tej samej grupy %1").arg(geometry.Streams[first].Group));
        const QString distancesPath = p.PathOf("Distances");
        point.FirstDistance = ElementHundredths(*distances, 0, 0, MaxPointDistance, distancesPath);
        point.SecondDistance = ElementHundredths(*distances, 1, 0, MaxPointDistance, distancesPath);
        geometry.Points.append(point);
    }
}
