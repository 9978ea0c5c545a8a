// "Geometria skrzyżowania" offscreen, opened through the intergreen window's "Geometria...":
// the grids and their pick lists, the marks of the times grids, "Przenieś do macierzy", and
// that "Anuluj" changes nothing while "OK" stores the geometry with the matrices.
#include "editing/groups/GeometryWindow.h"
#include "editing/groups/IntergreenMatrixWindow.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "support/ScriptedQuestions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimer>

namespace {

// K1 (vehicle) and P1 (pedestrian) with K1 -> P1 4 s and P1 -> K1 9 s; the geometry has a
// point at (8, 0), which asks 3 + 1.8 = 4.8 -> 5 s for K1 -> P1.
void project()
{
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    rc.IloscGrup = 2;
    Grupy[1].Nazwa = "K1";
    Grupy[1].Typ = tgrK;
    Grupy[2].Nazwa = "P1";
    Grupy[2].Typ = tgrP;
    TProject &p = GetCurrentProject();
    p.IntergreenMatrix().Resize(2);
    p.IntergreenCorMatrix().Resize(2);
    p.IntergreenMatrix().SetValue(0, 1, 4);
    p.IntergreenMatrix().SetValue(1, 0, 9);
    p.IntergreenGeometry().Streams = {DefaultGeometryStream(tgrK, QStringLiteral("K1a"), 1),
                                      DefaultGeometryStream(tgrP, QStringLiteral("P1a"), 2)};
    p.IntergreenGeometry().Points = {{QStringLiteral("K1a"), QStringLiteral("P1a"), 800, 0}};
    SetZmiana(false);
}

// Runs f on the geometry window once the intergreen window's button has opened it.
void withGeometryWindow(TIntergreenMatrixWindow &window,
                        const std::function<void(TGeometryWindow &)> &f)
{
    bool seen = false;
    QTimer::singleShot(0, &window, [&] {
        auto *geometry = qobject_cast<TGeometryWindow *>(QApplication::activeModalWidget());
        QVERIFY(geometry);
        seen = true;
        f(*geometry);
    });
    QTest::mouseClick(window.GeometryButton(), Qt::LeftButton);
    QVERIFY(seen);
}

} // namespace

class GeometryWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        project();
        fLog = {};
        fQuestions = std::make_unique<TQuestionsScope>(fLog);
    }
    void cleanup() { fQuestions.reset(); }

    void gridsAndMarks()
    {
        TGeometryWindow window(GetCurrentProject(), nullptr, GetCurrentProject().IntergreenMatrix(),
                               GetCurrentProject().IntergreenCorMatrix());
        QCOMPARE(window.windowTitle(), QStringLiteral("Geometria skrzyżowania"));
        QAbstractItemModel *streams = window.StreamsGrid()->model();
        QCOMPARE(streams->rowCount(), 2);
        QCOMPARE(streams->index(0, 1).data().toString(), QStringLiteral("K1 [1]"));
        QCOMPARE(streams->index(1, 2).data().toString(), QStringLiteral("1.4"));
        QCOMPARE(window.PointsGrid()->model()->index(0, 2).data().toString(),
                 QStringLiteral("8.0"));
        QAbstractItemModel *computed = window.ComputedGrid()->model();
        QAbstractItemModel *matrix = window.MatrixGrid()->model();
        QCOMPARE(computed->index(0, 1).data().toInt(), 5);
        QCOMPARE(matrix->index(0, 1).data().toInt(), 4);
        // Too short, marked in both grids; the pedestrian's 0 s against 9 s is not.
        const QColor mark = computed->index(0, 1).data(Qt::BackgroundRole).value<QColor>();
        QVERIFY(mark.isValid());
        QCOMPARE(matrix->index(0, 1).data(Qt::BackgroundRole).value<QColor>(), mark);
        QVERIFY(!computed->index(1, 0).data(Qt::BackgroundRole).isValid());
        QVERIFY(computed->index(0, 1)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .endsWith(QStringLiteral("za krótki")));
        QCOMPARE(window.Summary(), QStringLiteral("Par: 2, za krótkich: 1, brakujących: 0"));

        // The group is chosen from the list of groups; a text not on it is refused.
        QVERIFY(!streams->setData(streams->index(0, 1), QStringLiteral("X [7]")));
        QVERIFY(streams->setData(streams->index(1, 1), QStringLiteral("K1 [1]")));
        QCOMPARE(window.Data().Geometry().Streams[1].Group, 1);
        // Both streams in group 1 now: no pair, nothing computed.
        QCOMPARE(window.Summary(), QStringLiteral("Par: 0, za krótkich: 0, brakujących: 0"));
        QVERIFY(window.windowTitle().endsWith(QStringLiteral(" *")));
        // The pick list offers exactly the groups.
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        window.StreamsGrid()->setCurrentIndex(streams->index(0, 1));
        window.StreamsGrid()->edit(streams->index(0, 1));
        auto *combo = window.StreamsGrid()->findChild<QComboBox *>();
        QVERIFY(combo);
        QCOMPARE(combo->count(), 2);
        QCOMPARE(combo->itemText(1), QStringLiteral("P1 [2]"));
    }

    void typedValuesAndRefusals()
    {
        TGeometryWindow window(GetCurrentProject(), nullptr, GetCurrentProject().IntergreenMatrix(),
                               GetCurrentProject().IntergreenCorMatrix());
        QAbstractItemModel *points = window.PointsGrid()->model();
        QVERIFY(points->setData(points->index(0, 2), QStringLiteral("2,5")));
        QCOMPARE(window.Data().Geometry().Points[0].FirstDistance, 250);
        for (const char *refused : {"x", "1.234", "-1", ""})
            QVERIFY2(!points->setData(points->index(0, 3), QString::fromLatin1(refused)), refused);
        QVERIFY(!points->setData(points->index(0, 1), QStringLiteral("nieznany")));
        // 3 + (2.5 + 10) / 10 = 4.25 -> 5 s.
        QCOMPARE(window.ComputedGrid()->model()->index(0, 1).data().toInt(), 5);
    }

    void cancelChangesNothing()
    {
        TIntergreenMatrixWindow window(GetCurrentProject());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        fLog.answers = {TAnswer::Yes}; // "Anuluj" asks before dropping the edits
        withGeometryWindow(window, [](TGeometryWindow &geometry) {
            geometry.TransferToMatrix();
            geometry.AddStream();
            QTest::mouseClick(geometry.CancelButton(), Qt::LeftButton);
            QVERIFY(!geometry.isVisible());
        });
        QCOMPARE(fLog.asked.size(), 1);
        QCOMPARE(window.Matrix().GetValue(0, 1), TNullableInt(4));
        QCOMPARE(GetCurrentProject().IntergreenMatrix().GetValue(0, 1), TNullableInt(4));
        QCOMPARE(GetCurrentProject().IntergreenGeometry().Streams.size(), 2);
        QVERIFY(!GetZmiana());
    }

    void okStoresGeometryAndMatrices()
    {
        TIntergreenMatrixWindow window(GetCurrentProject());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        withGeometryWindow(window, [](TGeometryWindow &geometry) {
            QTest::mouseClick(geometry.TransferButton(), Qt::LeftButton);
            QCOMPARE(geometry.Summary(), QStringLiteral("Par: 2, za krótkich: 0, brakujących: 0"));
            QCOMPARE(geometry.MatrixGrid()->model()->index(0, 1).data().toInt(), 5);
            QTest::mouseClick(geometry.AddStreamButton(), Qt::LeftButton);
            QTest::mouseClick(geometry.OkButton(), Qt::LeftButton);
        });
        const TProject &p = GetCurrentProject();
        QCOMPARE(p.IntergreenGeometry().Streams.size(), 3);
        QCOMPARE(p.IntergreenMatrix().GetValue(0, 1), TNullableInt(5));
        QCOMPARE(p.IntergreenMatrix().GetValue(1, 0), TNullableInt(9));
        QVERIFY(GetZmiana());
        // The intergreen window goes on from what was stored.
        QCOMPARE(window.Matrix().GetValue(0, 1), TNullableInt(5));
        QVERIFY(fLog.errors.isEmpty());
    }

    void okRefusesAnInvalidGeometry()
    {
        fLog.otherwise = TAnswer::Yes;
        TIntergreenMatrixWindow window(GetCurrentProject());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        withGeometryWindow(window, [](TGeometryWindow &geometry) {
            QAbstractItemModel *streams = geometry.StreamsGrid()->model();
            QVERIFY(streams->setData(streams->index(0, 2), QStringLiteral("0")));
            QTest::mouseClick(geometry.OkButton(), Qt::LeftButton);
            QVERIFY(geometry.isVisible());
            geometry.reject();
        });
        QCOMPARE(fLog.errors.size(), 1);
        QVERIFY2(fLog.errors.first().contains(QStringLiteral("prędkość ewakuacji 0.0")),
                 qPrintable(fLog.errors.first()));
        QCOMPARE(GetCurrentProject().IntergreenGeometry().Streams[0].ClearingSpeed, 1000);
        QVERIFY(!GetZmiana());
    }

private:
    TScript fLog;
    std::unique_ptr<TQuestionsScope> fQuestions;
};

QTEST_MAIN(GeometryWindowTest)
#include "GeometryWindowTest.moc"
