// The guided sequence: which steps are visible and how they are marked after MenuStart for a new
// and a loaded project, and what SetMenu does to the marks and to rc.Menu.
#include "shell/Kreator.h"
#include "model/Tables.h"

#include <QTest>

namespace {

// One character per step: '-' hidden, 'o' not done, 'x' done, 'e' error.
QString layout(const TKreator &k)
{
    QString s;
    for (const TKreatorStep &step : k.Steps()) {
        // Visibility is checked first, so a hidden step shows '-' whatever its mark.
        if (!step.Visible)
            s += u'-';
        else
            s += step.Image == TStepImage::Done    ? u'x'
                 : step.Image == TStepImage::Error ? u'e'
                                                   : u'o';
    }
    return s;
}

} // namespace

class KreatorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void menuStart_data()
    {
        QTest::addColumn<bool>("nowy");
        QTest::addColumn<int>("stored");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("menuAfter");
        // A new project starts at the first step with nothing done, whatever rc.Menu held. Stored
        // 5 still gives "o--------", and rc.Menu becomes -1.
        QTest::newRow("new project") << true << 5 << "o--------" << -1;
        QTest::newRow("loaded, nothing done") << false << -1 << "o--------" << -1;
        // rc.Menu holds the furthest step done, and only the step right after it becomes visible.
        // Stored 0 therefore gives "xo-------".
        QTest::newRow("loaded, identification done") << false << 0 << "xo-------" << 0;
        QTest::newRow("loaded, up to groups") << false << 5 << "xxxxxxo--" << 5;
        QTest::newRow("loaded, next to last") << false << 7 << "xxxxxxxxo" << 7;
        // With all nine steps done, no step is left to show as next.
        QTest::newRow("loaded, all done") << false << 8 << "xxxxxxxxx" << 8;
    }
    void menuStart()
    {
        QFETCH(bool, nowy);
        QFETCH(int, stored);
        QFETCH(QString, expected);
        QFETCH(int, menuAfter);
        TKreator k;
        // Leftovers of a previous layout must not survive.
        k.SetAktywneMenu(8);
        rc.Menu = 8;
        // With rc.Menu at 8 this call marks every step done, so any 'x' surviving the next call
        // would show in the layout.
        k.MenuStart(false);
        rc.Menu = qint8(stored);
        k.MenuStart(nowy);
        QCOMPARE(layout(k), expected);
        // MenuStart also sets the active step to the stored one, or to -1 when nothing is done.
        QCOMPARE(int(rc.Menu), menuAfter);
        QCOMPARE(k.FAktywneMenu(), menuAfter);
    }

    void setMenu_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<int>("active");
        QTest::addColumn<bool>("success");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("menuAfter");
        QTest::newRow("first step done") << -1 << 0 << true << "xo-------" << 0;
        // A failed first step shows 'e', and the next step stays hidden. rc.Menu still becomes 0.
        QTest::newRow("first step failed") << -1 << 0 << false << "e--------" << 0;
        // rc.Menu only grows: redoing step 2 with 5 stored keeps 5.
        QTest::newRow("later step redone keeps the furthest") << 5 << 2 << true << "xxxxxxo--" << 5;
        // A failure marks only the active step 'e'; the steps after it keep their marks.
        QTest::newRow("later step failed") << 5 << 4 << false << "xxxxexo--" << 5;
        // Success on step 6, one past the stored 5, raises rc.Menu to 6 and shows step 7 as next.
        QTest::newRow("next step reached") << 5 << 6 << true << "xxxxxxxo-" << 6;
        QTest::newRow("last step") << 7 << 8 << true << "xxxxxxxxx" << 8;
        // With no active step, SetMenu leaves both the marks and rc.Menu as MenuStart set them.
        QTest::newRow("no step active changes nothing") << 2 << -1 << true << "xxxo-----" << 2;
    }
    void setMenu()
    {
        QFETCH(int, stored);
        QFETCH(int, active);
        QFETCH(bool, success);
        QFETCH(QString, expected);
        QFETCH(int, menuAfter);
        TKreator k;
        rc.Menu = qint8(stored);
        // MenuStart comes before SetAktywneMenu because it resets the active step from rc.Menu.
        k.MenuStart(false);
        k.SetAktywneMenu(active);
        k.SetMenu(success);
        QCOMPARE(layout(k), expected);
        QCOMPARE(int(rc.Menu), menuAfter);
    }
};

QTEST_GUILESS_MAIN(KreatorTest)
#include "KreatorTest.moc"
