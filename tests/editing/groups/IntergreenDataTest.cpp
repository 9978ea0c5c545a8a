// The working copy of the intergreen windows without a window: what a cell accepts, which cells
// can be entered, the checkerboard and hover bookkeeping, and the store's checks (both symmetry
// messages, a combined time that does not fit a byte) with nothing changed when refused.
#include "editing/groups/IntergreenData.h"
#include "model/Error.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QTest>

Q_DECLARE_METATYPE(TIntergreenKind)

namespace {

// n groups; groups 1..n-1 on crossing 0, the last on crossing 1; names K1.. except group 3.
void Project(int n)
{
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    rc.IloscGrup = quint8(n);
    for (int i = 1; i <= n; ++i) {
        Grupy[i].Nr = quint8(i);
        Grupy[i].Sk = i == n ? 1 : 0;
        if (i != 3)
            Grupy[i].Nazwa = TextToAnsi(QStringLiteral("K%1").arg(i));
    }
    GetCurrentProject().IntergreenMatrix().Resize(n);
    GetCurrentProject().IntergreenCorMatrix().Resize(n);
    SetZmiana(false);
}

struct TCell
{
    int e, s, v;
};

} // namespace

class TIntergreenDataTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cellEntry_data()
    {
        QTest::addColumn<TIntergreenKind>("kind");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("shown");
        const auto base = TIntergreenKind::Base;
        const auto cor = TIntergreenKind::Correction;
        QTest::newRow("empty: no conflict") << base << "" << true << "";
        QTest::newRow("zero is a conflict") << base << "0" << true << "0";
        QTest::newRow("base 254") << base << "254" << true << "254";
        QTest::newRow("base 255 does not fit") << base << "255" << false << "";
        QTest::newRow("base negative") << base << "-1" << false << "";
        QTest::newRow("fraction with point") << base << "2.5" << false << "";
        QTest::newRow("fraction with comma") << base << "2,5" << false << "";
        QTest::newRow("letters") << base << "abc" << false << "";
        QTest::newRow("blanks around") << base << " 7 " << true << "7";
        QTest::newRow("huge number") << base << "99999999999" << false << "";
        QTest::newRow("correction -254") << cor << "-254" << true << "-254";
        QTest::newRow("correction -255") << cor << "-255" << false << "";
        QTest::newRow("correction 254") << cor << "254" << true << "254";
        QTest::newRow("correction 255") << cor << "255" << false << "";
    }
    void cellEntry()
    {
        QFETCH(TIntergreenKind, kind);
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(QString, shown);
        const std::optional<TNullableInt> value = ParseIntergreenCell(text, kind);
        QCOMPARE(value.has_value(), accepted);
        if (value)
            QCOMPARE(IntergreenCellText(*value), shown);
    }

    void editability()
    {
        Project(5);
        TIntergreenData data;
        data.Load(GetCurrentProject());
        const TIntergreenGroups &groups = data.Groups();
        QVERIFY(!groups.CanEdit(1, 1)); // a group with itself
        QVERIFY(groups.CanEdit(0, 1));  // same crossing
        QVERIFY(!groups.CanEdit(0, 4)); // different crossings
        QVERIFY(!groups.CanEdit(4, 0));
        QVERIFY(!groups.CanEdit(0, 5)); // outside the matrix
        QCOMPARE(groups.Label(0), QStringLiteral("K1 [1] "));
        QCOMPARE(groups.Label(2), QString()); // no name, no label
    }

    void checkerboard()
    {
        // Twelve groups: group 12 lies in the second block of ten, group 5 in the first.
        QVERIFY(!SameCheckerShade(2, 11));
        QVERIFY(SameCheckerShade(2, 4));
        QVERIFY(SameCheckerShade(11, 10));
        QVERIFY(SameCheckerShade(25, 3));
        QVERIFY(!SameCheckerShade(25, 15));
    }

    void hoverRepaint_data()
    {
        QTest::addColumn<QList<int>>("move"); // previous row, column, new row, column
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QList<int>>("columns");
        QTest::newRow("first hover")
            << QList<int>{-1, -1, 3, 5} << QList<int>{3, 5} << QList<int>{5, 3};
        QTest::newRow("along a row")
            << QList<int>{3, 5, 3, 6} << QList<int>{3, 5, 6} << QList<int>{5, 3, 6};
        QTest::newRow("leaving the grid")
            << QList<int>{3, 5, -1, -1} << QList<int>{3, 5} << QList<int>{5, 3};
    }
    void hoverRepaint()
    {
        QFETCH(QList<int>, move);
        QFETCH(QList<int>, rows);
        QFETCH(QList<int>, columns);
        const THoverRepaint repaint = HoverRepaint(move[0], move[1], move[2], move[3]);
        QCOMPARE(repaint.Rows, rows);
        QCOMPARE(repaint.Columns, columns);
    }

    void store_data()
    {
        QTest::addColumn<QList<TCell>>("base");
        QTest::addColumn<QList<TCell>>("correction");
        QTest::addColumn<QString>("error");
        QTest::newRow("symmetrical")
            << QList<TCell>{{0, 1, 5}, {1, 0, 4}} << QList<TCell>{} << QString();
        QTest::newRow("only ending 1 starting 2")
            << QList<TCell>{{0, 1, 5}} << QList<TCell>{} << BaseSymmetryError;
        QTest::newRow("correction adds a one-sided value")
            << QList<TCell>{{0, 1, 5}, {1, 0, 4}} << QList<TCell>{{1, 2, 3}} << SumSymmetryError;
        QTest::newRow("correction giving -1")
            << QList<TCell>{{0, 1, 2}, {1, 0, 2}} << QList<TCell>{{0, 1, -3}}
            << QStringLiteral("Czas międzyzielony z korektą dla grupy kończącej K1 [1] i grupy "
                              "rozpoczynającej K2 [2] wynosi -1, a musi mieścić się w zakresie "
                              "od 0 do 254");
        QTest::newRow("sum above a byte, unnamed group")
            << QList<TCell>{{2, 1, 250}, {1, 2, 250}} << QList<TCell>{{2, 1, 10}}
            << QStringLiteral("Czas międzyzielony z korektą dla grupy kończącej [3] i grupy "
                              "rozpoczynającej K2 [2] wynosi 260, a musi mieścić się w zakresie "
                              "od 0 do 254");
        QTest::newRow("correction lowering to 0")
            << QList<TCell>{{0, 1, 2}, {1, 0, 2}} << QList<TCell>{{0, 1, -2}} << QString();
    }
    void store()
    {
        QFETCH(QList<TCell>, base);
        QFETCH(QList<TCell>, correction);
        QFETCH(QString, error);
        Project(4);
        TProject &project = GetCurrentProject();
        project.IntergreenMatrix().SetValue(2, 3, 6);
        project.IntergreenMatrix().SetValue(3, 2, 6);
        const TIntergreenMatrix storedBase = project.IntergreenMatrix();
        const TIntergreenMatrix storedCor = project.IntergreenCorMatrix();

        TIntergreenData data;
        data.Load(project);
        for (const TCell &c : base)
            data.Base().SetValue(c.e, c.s, c.v);
        for (const TCell &c : correction)
            data.Correction().SetValue(c.e, c.s, c.v);
        QCOMPARE(data.Check(), error);
        if (error.isEmpty()) {
            data.Store(project);
            QVERIFY(GetZmiana());
            QCOMPARE(project.IntergreenMatrix(), data.Base());
            QCOMPARE(project.IntergreenCorMatrix(), data.Correction());
        } else {
            QVERIFY_THROWS_EXCEPTION(TError, data.Store(project));
            QVERIFY(!GetZmiana());
            QCOMPARE(project.IntergreenMatrix(), storedBase);
            QCOMPARE(project.IntergreenCorMatrix(), storedCor);
        }
    }

    void unchangedStoreKeepsFlag()
    {
        Project(3);
        GetCurrentProject().IntergreenMatrix().SetValue(0, 1, 4);
        GetCurrentProject().IntergreenMatrix().SetValue(1, 0, 4);
        TIntergreenData data;
        data.Load(GetCurrentProject());
        data.Store(GetCurrentProject());
        QVERIFY(!GetZmiana());
    }

    void enteredValueRaisesMaxValue()
    {
        Project(3);
        TIntergreenData data;
        data.Load(GetCurrentProject());
        data.Base().SetValue(0, 1, 9);
        data.Base().SetValue(1, 0, 9);
        data.Store(GetCurrentProject());
        QVERIFY(GetCurrentProject().IntergreenMatrix().MaxValue() >= 9);
    }
};

QTEST_GUILESS_MAIN(TIntergreenDataTest)
#include "IntergreenDataTest.moc"
