// The working copy of "Geometria skrzyżowania": new streams with their type's values and a free
// name, renames and removals carried into the points, "Przenieś do macierzy", and the store that
// writes everything or nothing.
#include "editing/groups/GeometryData.h"
#include "model/AnsiText.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QTest>

namespace {

// K1 (vehicle), P1 (pedestrian), T1 (tram); matrix K1 <-> P1 4 / 9.
TProject &project()
{
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    rc.IloscGrup = 3;
    const char *names[] = {"K1", "P1", "T1"};
    const quint8 types[] = {tgrK, tgrP, tgrT};
    for (int g = 1; g <= 3; ++g) {
        Grupy[g].Nazwa = names[g - 1];
        Grupy[g].Typ = types[g - 1];
    }
    TProject &p = GetCurrentProject();
    p.IntergreenMatrix().Resize(3);
    p.IntergreenCorMatrix().Resize(3);
    p.IntergreenMatrix().SetValue(0, 1, 4);
    p.IntergreenMatrix().SetValue(1, 0, 9);
    SetZmiana(false);
    return p;
}

} // namespace

class GeometryDataTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void newStreams()
    {
        TProject &p = project();
        TGeometryData data;
        data.Load(p, p.IntergreenMatrix(), p.IntergreenCorMatrix());
        QCOMPARE(data.GroupLabels(), (QStringList{"K1 [1]", "P1 [2]", "T1 [3]"}));
        data.AddStream(1);
        data.AddStream(1);
        data.AddStream(2);
        data.AddStream(3);
        const QList<TGeometryStream> &s = data.Geometry().Streams;
        QCOMPARE(s.size(), 4);
        QCOMPARE(s[0], DefaultGeometryStream(tgrK, QStringLiteral("K1a"), 1));
        QCOMPARE(s[1].Name, QStringLiteral("K1b"));
        QCOMPARE(s[2], DefaultGeometryStream(tgrP, QStringLiteral("P1a"), 2));
        QCOMPARE(s[3], DefaultGeometryStream(tgrT, QStringLiteral("T1a"), 3));
        QVERIFY(data.Validate().isEmpty());
    }

    void renameAndRemoveReachThePoints()
    {
        TProject &p = project();
        TGeometryData data;
        data.Load(p, p.IntergreenMatrix(), p.IntergreenCorMatrix());
        QVERIFY(!data.AddPoint()); // no two streams of different groups yet
        data.AddStream(1);
        data.AddStream(2);
        data.AddStream(3);
        QVERIFY(data.AddPoint());
        QVERIFY(data.AddPoint());
        data.Geometry().Points[1].Second = QStringLiteral("T1a");
        QVERIFY(data.RenameStream(0, QStringLiteral("K1_prosto")));
        QCOMPARE(data.Geometry().Points[0].First, QStringLiteral("K1_prosto"));
        QCOMPARE(data.Geometry().Points[1].First, QStringLiteral("K1_prosto"));
        QVERIFY(!data.RenameStream(0, QStringLiteral("P1a")));   // another stream's
        QVERIFY(!data.RenameStream(0, QStringLiteral("1 zły"))); // no identifier
        QCOMPARE(data.Geometry().Streams[0].Name, QStringLiteral("K1_prosto"));
        data.RemoveStream(1);
        QCOMPARE(data.Geometry().Points.size(), 1);
        QCOMPARE(data.Geometry().Points[0].Second, QStringLiteral("T1a"));
    }

    void transferAndCompare()
    {
        TProject &p = project();
        TGeometryData data;
        data.Load(p, p.IntergreenMatrix(), p.IntergreenCorMatrix());
        data.AddStream(1);
        data.AddStream(2);
        data.AddStream(3);
        // K1a-P1a at (2, 0): K1 -> P1 4.2 -> 5 (matrix 4); K1a-T1a: no matrix time.
        data.Geometry().Points = {{"K1a", "P1a", 200, 0}, {"K1a", "T1a", 1000, 1000}};
        data.Recompute();
        QCOMPARE(data.ComputedTime(1, 2), TNullableInt(5));
        QCOMPARE(data.MatrixTime(1, 2), TNullableInt(4));
        QVERIFY(!data.MatrixTime(1, 3).HasValue());
        QVERIFY(data.ComputedTime(1, 3).HasValue());
        QVERIFY(!data.ComputedTime(2, 3).HasValue());
        QCOMPARE(data.TransferToMatrix(), 3);
        QCOMPARE(data.MatrixTime(1, 2), TNullableInt(5));
        QCOMPARE(data.MatrixTime(2, 1), TNullableInt(9)); // never lowered
        QCOMPARE(data.MatrixTime(1, 3), data.ComputedTime(1, 3));
        QCOMPARE(data.MatrixTime(3, 1), data.ComputedTime(3, 1));
        // Only the copy changed.
        QCOMPARE(p.IntergreenMatrix().GetValue(0, 1), TNullableInt(4));
    }

    void storeAllOrNothing()
    {
        TProject &p = project();
        TGeometryData data;
        data.Load(p, p.IntergreenMatrix(), p.IntergreenCorMatrix());
        data.AddStream(1);
        data.AddStream(2);
        data.AddPoint();
        data.Geometry().Streams[1].ClearingSpeed = 0; // refused
        QVERIFY_THROWS_EXCEPTION(TError, data.Store(p));
        QVERIFY(p.IntergreenGeometry().IsEmpty());
        QVERIFY(!GetZmiana());

        data.Geometry().Streams[1].ClearingSpeed = 140;
        data.TransferToMatrix();
        data.Store(p);
        QCOMPARE(p.IntergreenGeometry(), data.Geometry());
        QCOMPARE(p.IntergreenMatrix().GetValue(0, 1), TNullableInt(4)); // 3 + 1.0 = 4 enough
        QVERIFY(GetZmiana());

        // Storing what is already there changes nothing.
        SetZmiana(false);
        TGeometryData again;
        again.Load(p, p.IntergreenMatrix(), p.IntergreenCorMatrix());
        again.Store(p);
        QVERIFY(!GetZmiana());
    }
};

QTEST_GUILESS_MAIN(GeometryDataTest)
#include "GeometryDataTest.moc"
