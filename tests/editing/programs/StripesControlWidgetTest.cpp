// The stripes control driven as a user drives it: QTest mouse events on the offscreen widget,
// the cursor it shows, what it paints mid-drag and after the release, and what it reports.
#include "editing/programs/StripesControlWidget.h"

#include <QImage>
#include <QScrollArea>
#include <QSignalSpy>
#include <QTest>

namespace {

// Vehicle end at 3 (amber 3), vehicle start at 9 (red-amber 2, 5 s after the end), pedestrian
// start at 12.
void fill(TStripesControl &control)
{
    control.BeginUpdate();
    TStripesDiagram &d = control.Diagram();
    const auto add = [&](std::unique_ptr<TGroupStripe2> s, const char *name, int evac, int hold) {
        TGroupStripe2 &added = d.Add(std::move(s));
        added.SetName(QString::fromUtf8(name));
        added.SetEvacuationTime(evac);
        added.SetHoldTime(hold);
    };
    add(std::make_unique<TKEndingGroupStripe>(), "K1", 3, 3);
    add(std::make_unique<TKStartingGroupStripe>(), "K2", 2, 9);
    add(std::make_unique<TPStartingGroup>(), "P_długa_nazwa", 0, 12);
    d.AddCollision(0, 1, 5);
    d.UpdateGroups();
    control.EndUpdate();
}

int countColor(const QImage &image, const QColor &color)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) == color)
                ++n;
    return n;
}

QPoint gripOf(TStripesControl &control, int row, int second)
{
    const TStripesGeometry g = control.View().Geometry();
    return QPoint(g.ColumnOf(second), g.YZeroOffset + row * (g.SignalHeight + g.Gap) + 6);
}

} // namespace

class StripesControlWidgetTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sizeFollowsTheDiagram();
    void cursors();
    void gripDragShowsViolationUntilRelease();
    void limitLineDragShifts();
};

void StripesControlWidgetTest::sizeFollowsTheDiagram()
{
    QScrollArea area;
    auto *control = new TStripesControl;
    fill(*control);
    area.setWidget(control);
    area.resize(200, 100);
    area.show();
    QVERIFY(QTest::qWaitForWindowExposed(&area));

    const QSize hint = control->sizeHint();
    QCOMPARE(control->size(), hint);
    const TStripesGeometry g = control->View().Geometry();
    // Seconds -2..14 (interphase 12 + 2): one pixel past the last second's column.
    QCOMPARE(hint.width(), 8 * 14 + g.XZeroOffset + 1);
    QCOMPARE(hint.height(), 3 * (16 + 5) + g.YZeroOffset);

    // A later limit line makes the diagram wider, outside any paint event.
    control->Diagram().Stripe(2).SetHoldTime(20);
    control->Diagram().UpdateGroups();
    QCOMPARE(control->sizeHint().width(), 8 * 22 + g.XZeroOffset + 1);
    QCOMPARE(control->size(), control->sizeHint());
}

void StripesControlWidgetTest::cursors()
{
    TStripesControl control;
    fill(control);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));

    QTest::mouseMove(&control, gripOf(control, 1, 9));
    QCOMPARE(control.cursor().shape(), Qt::SplitHCursor);
    QTest::mouseMove(&control, gripOf(control, 1, 9) + QPoint(20, 0));
    QCOMPARE(control.cursor().shape(), Qt::ArrowCursor);
    QTest::mouseMove(&control, gripOf(control, 0, 12));
    QCOMPARE(control.cursor().shape(), Qt::SizeHorCursor);
}

void StripesControlWidgetTest::gripDragShowsViolationUntilRelease()
{
    TStripesControl control;
    fill(control);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));
    QSignalSpy moved(&control, &TStripesControl::afterMove);
    const QColor darkRed(139, 0, 0);

    QCOMPARE(countColor(control.grab().toImage(), darkRed), 0);
    QTest::mouseMove(&control, gripOf(control, 1, 9));
    QTest::mousePress(&control, Qt::LeftButton, {}, gripOf(control, 1, 9));
    QTest::mouseMove(&control, gripOf(control, 1, 6));
    QCOMPARE(control.Diagram().Stripe(1).HoldTime(), 6);
    QCOMPARE(control.Diagram().Stripe(1).AvailableTime(), -2);
    QVERIFY2(countColor(control.grab().toImage(), darkRed) > 0, "no violation bar mid-drag");

    QTest::mouseRelease(&control, Qt::LeftButton, {}, gripOf(control, 1, 6));
    QCOMPARE(control.Diagram().Stripe(1).HoldTime(), 8);
    QCOMPARE(countColor(control.grab().toImage(), darkRed), 0);
    QVERIFY(moved.size() >= 2);
    QCOMPARE(moved.last().at(0).toInt(), 1);
}

void StripesControlWidgetTest::limitLineDragShifts()
{
    TStripesControl control;
    fill(control);
    control.show();
    QVERIFY(QTest::qWaitForWindowExposed(&control));

    QTest::mouseMove(&control, gripOf(control, 0, 12));
    QTest::mousePress(&control, Qt::LeftButton, {}, gripOf(control, 0, 12));
    QTest::mouseMove(&control, gripOf(control, 0, 15));
    QTest::mouseRelease(&control, Qt::LeftButton, {}, gripOf(control, 0, 15));
    QCOMPARE(control.Diagram().InterphaseTime(), 15);
    QCOMPARE(control.Diagram().Stripe(0).HoldTime(), 6);
    QCOMPARE(control.Diagram().Stripe(1).HoldTime(), 12);
}

QTEST_MAIN(StripesControlWidgetTest)
#include "StripesControlWidgetTest.moc"
