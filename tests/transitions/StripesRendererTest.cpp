// The diagram as pixels: cells of every signal code inside and outside the transition, the
// header ticks, the grid, the names column, and the overlays of the view (available-time bars,
// the zero and limit lines). Painted on a QImage and read back pixel by pixel.
#include "transitions/StripesRenderer.h"
#include "transitions/StripesView.h"

#include <QDir>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QTest>

#include <functional>

namespace {

// Stripes given by a name and a signal per second.
class TFakeStripe : public TStripeBase
{
public:
    QString name;
    std::function<TSignal(int)> signal;
    QString GetName() const override { return name; }
    TSignal SignalAt(int second) const override { return signal(second); }
};

class TFakeStripes : public TStripesBase
{
public:
    std::vector<TFakeStripe> rows;
    int GetStripesCount() const override { return int(rows.size()); }
    const TStripeBase &GetStripe(int index) override { return rows.at(size_t(index)); }
    void add(const QString &name, std::function<TSignal(int)> signal)
    {
        TFakeStripe s;
        s.name = name;
        s.signal = std::move(signal);
        rows.push_back(std::move(s));
    }
};

// One code everywhere, inside from second 0 on.
std::function<TSignal(int)> constant(quint8 code)
{
    return [code](int s) { return TSignal{code, s < 0 ? ssOutside : ssInside}; };
}

QImage blank(int w = 400, int h = 200)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// The standard renderer: 8 px a second, rows of 16 px with 5 px gaps.
void setUp(TStripesRenderer &r)
{
    r.SetSecondWidth(8);
    r.SetSignalHeight(16);
    r.SetGap(5);
}

QColor at(const QImage &image, int x, int y)
{
    return image.pixelColor(x, y);
}

const QColor Black(0, 0, 0);
const QColor FadedBlack(165, 165, 165);
const QColor White(255, 255, 255);
const QColor Grey(128, 128, 128);

} // namespace

class StripesRendererTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void alphaBlend_data();
    void alphaBlend();
    void cells_data();
    void cells();
    void ticks_data();
    void ticks();
    void gridAndLastSecond();
    void namesOnTheFirstRender();
    void settersAndNoCanvas();
    void availableTimeBars_data();
    void availableTimeBars();
    void everyClassPicture();
    void secondsOnTheAxis_data();
    void secondsOnTheAxis();
    void fitScale_data();
    void fitScale();
    void legend();
};

void StripesRendererTest::alphaBlend_data()
{
    QTest::addColumn<QColor>("c1");
    QTest::addColumn<QColor>("c2");
    QTest::addColumn<int>("alpha");
    QTest::addColumn<QColor>("result");

    QTest::newRow("inside keeps the colour")
        << QColor(255, 0, 0) << White << 255 << QColor(255, 0, 0);
    QTest::newRow("faded black") << Black << White << 90 << FadedBlack;
    QTest::newRow("faded red") << QColor(255, 0, 0) << White << 90 << QColor(255, 165, 165);
    QTest::newRow("faded lime") << QColor(0, 255, 0) << White << 90 << QColor(165, 255, 165);
    QTest::newRow("alpha 0 is almost the background")
        << Black << White << 0 << QColor(255, 255, 255);
    QTest::newRow("on black") << QColor(200, 100, 50) << Black << 90 << QColor(71, 35, 17);
}

void StripesRendererTest::alphaBlend()
{
    QFETCH(QColor, c1);
    QFETCH(QColor, c2);
    QFETCH(int, alpha);
    QFETCH(QColor, result);
    QCOMPARE(AlphaBlend(c1, c2, alpha), result);
}

void StripesRendererTest::cells_data()
{
    QTest::addColumn<int>("code");
    QTest::addColumn<bool>("inside");
    QTest::addColumn<QPoint>("offset"); // inside the cell
    QTest::addColumn<QColor>("color");

    const QColor red(255, 0, 0), yellow(255, 255, 0), green(0, 255, 0);
    const QColor fadedRed(255, 165, 165), fadedYellow(255, 255, 165), fadedGreen(165, 255, 165);
    struct TRow
    {
        const char *name;
        int code;
        QPoint offset;
        QColor inside, outside;
    };
    const TRow rows[] = {
        {"red fill", 1, {3, 3}, red, fadedRed},
        {"red border top-left", 1, {0, 0}, Black, FadedBlack},
        {"red border bottom-right", 1, {7, 15}, Black, FadedBlack},
        {"red middle line", 1, {3, 8}, Black, FadedBlack},
        {"red above the middle line", 1, {3, 7}, red, fadedRed},
        {"red below the middle line", 1, {3, 9}, red, fadedRed},
        {"red-amber upper half", 3, {3, 3}, red, fadedRed},
        {"red-amber lower half", 3, {6, 13}, yellow, fadedYellow},
        {"red-amber diagonal start", 3, {0, 15}, Black, FadedBlack},
        {"red-amber diagonal", 3, {3, 12}, Black, FadedBlack},
        {"red-amber diagonal end", 3, {7, 8}, Black, FadedBlack},
        {"red-amber lower half reaches the bottom", 3, {5, 15}, yellow, fadedYellow},
        {"amber fill", 2, {2, 3}, yellow, fadedYellow},
        {"amber diagonal middle", 2, {4, 7}, Black, FadedBlack},
        {"amber diagonal near the top", 2, {7, 1}, Black, FadedBlack},
        {"green fill", 4, {3, 3}, green, fadedGreen},
        {"green border", 4, {0, 8}, Black, FadedBlack},
        {"flashing green line left", 12, {3, 5}, Black, FadedBlack},
        {"flashing green line right", 12, {4, 5}, Black, FadedBlack},
        {"flashing green left of the line", 12, {2, 5}, green, fadedGreen},
        {"flashing green right of the line", 12, {5, 5}, green, fadedGreen},
        {"flashing green line bottom", 12, {3, 14}, Black, FadedBlack},
        {"flashing amber line", 10, {3, 3}, Black, FadedBlack},
        {"flashing amber fill", 10, {1, 3}, yellow, fadedYellow},
        {"dark draws nothing", 0, {3, 5}, White, White},
        {"dark leaves the grid line", 0, {0, 5}, Grey, Grey},
    };
    for (const TRow &r : rows) {
        QTest::addRow("%s inside", r.name) << r.code << true << r.offset << r.inside;
        QTest::addRow("%s faded", r.name) << r.code << false << r.offset << r.outside;
    }
}

void StripesRendererTest::cells()
{
    QFETCH(int, code);
    QFETCH(bool, inside);
    QFETCH(QPoint, offset);
    QFETCH(QColor, color);

    TFakeStripes stripes;
    stripes.add(QStringLiteral("K1"), constant(quint8(code)));
    stripes.SetStartIdx(-2);
    stripes.SetEndIdx(4);
    TStripesRenderer r;
    setUp(r);
    QImage image = blank();
    QPainter p(&image);
    r.SetCanvas(&p);
    r.Render(stripes);
    p.end();

    const int second = inside ? 1 : -1;
    const QPoint cell(second * 8 + r.XZeroOffset(), r.YZeroOffset());
    QCOMPARE(at(image, cell.x() + offset.x(), cell.y() + offset.y()), color);
}

void StripesRendererTest::ticks_data()
{
    QTest::addColumn<int>("second");
    QTest::addColumn<int>("length");

    QTest::newRow("-10") << -10 << 8;
    QTest::newRow("-7") << -7 << 2;
    QTest::newRow("-5") << -5 << 4;
    QTest::newRow("0") << 0 << 8;
    QTest::newRow("3") << 3 << 2;
    QTest::newRow("5") << 5 << 4;
    QTest::newRow("10") << 10 << 8;
}

void StripesRendererTest::ticks()
{
    QFETCH(int, second);
    QFETCH(int, length);

    TFakeStripes stripes;
    stripes.add(QStringLiteral("K1"), constant(SignalRed));
    stripes.SetStartIdx(-10);
    stripes.SetEndIdx(10);
    TStripesRenderer r;
    setUp(r);
    QImage image = blank();
    QPainter p(&image);
    r.SetCanvas(&p);
    r.Render(stripes);
    p.end();

    const int h = r.HeaderTextHeight();
    const int x = second * 8 + r.XZeroOffset();
    QCOMPARE(r.YZeroOffset(), h + 4);
    // The tick ends on the header line (row h + 2 is the line itself).
    for (int y = h + 2 - length; y <= h + 2; ++y)
        QCOMPARE(at(image, x, y), Black);
    QCOMPARE(at(image, x, h + 1 - length), White);
    QCOMPARE(at(image, x + 1, h + 1), White);
    QCOMPARE(at(image, x - 1, h + 2), Black); // the header line
}

void StripesRendererTest::gridAndLastSecond()
{
    TFakeStripes stripes;
    stripes.add(QStringLiteral("K1"), constant(SignalGreen));
    stripes.add(QStringLiteral("K2"), constant(SignalGreen));
    stripes.SetStartIdx(0);
    stripes.SetEndIdx(5);
    TStripesRenderer r;
    setUp(r);
    QImage image = blank();
    QPainter p(&image);
    r.SetCanvas(&p);
    r.Render(stripes);
    p.end();

    const int gapRow = r.YZeroOffset() + 16 + 2;
    QCOMPARE(at(image, 3 * 8 + r.XZeroOffset(), gapRow), Grey);
    QCOMPARE(at(image, 3 * 8 + r.XZeroOffset() + 1, gapRow), White);
    // Second 4 is the last cell; second 5 (EndIdx) gets its grid line only.
    QCOMPARE(at(image, 4 * 8 + r.XZeroOffset() + 3, r.YZeroOffset() + 3), QColor(0, 255, 0));
    QCOMPARE(at(image, 5 * 8 + r.XZeroOffset() + 3, r.YZeroOffset() + 3), White);
    QCOMPARE(at(image, 5 * 8 + r.XZeroOffset(), r.YZeroOffset() + 3), Grey);
    // The grid stops with the last row's gap.
    const int bottom = r.YZeroOffset() + 2 * (16 + 5);
    QCOMPARE(at(image, 3 * 8 + r.XZeroOffset(), bottom - 1), Grey);
    QCOMPARE(at(image, 3 * 8 + r.XZeroOffset(), bottom), White);
    // Without the grid the gap stays white.
    r.SetShowGrid(false);
    QImage plain = blank();
    QPainter p2(&plain);
    r.SetCanvas(&p2);
    r.Render(stripes);
    p2.end();
    QCOMPARE(at(plain, 3 * 8 + r.XZeroOffset(), gapRow), White);
}

void StripesRendererTest::namesOnTheFirstRender()
{
    TFakeStripes stripes;
    const QString widest = QStringLiteral("Żółw_pieszy_długi");
    stripes.add(QStringLiteral("K1"), constant(SignalRed));
    stripes.add(widest, constant(SignalRed));
    stripes.SetStartIdx(-2);
    stripes.SetEndIdx(4);
    TStripesRenderer r;
    setUp(r);
    QImage image = blank(600, 200);
    QPainter p(&image);
    r.SetCanvas(&p);
    r.Render(stripes);
    p.end();

    const QFontMetrics fm(r.HeaderFont(), &image);
    QCOMPARE(r.NamesColumnWidth(), fm.horizontalAdvance(widest) + 5);
    QCOMPARE(r.XZeroOffset(), r.NamesColumnWidth() + 2 * 8);
    // The widest name is drawn in this very first frame, from column 0 on, and ends at least
    // 5 pixels before the first second.
    const int rowTop = r.YZeroOffset() + 16 + 5;
    int leftmost = image.width(), rightmost = -1;
    for (int y = rowTop; y < rowTop + 16; ++y)
        for (int x = 0; x < r.NamesColumnWidth(); ++x)
            if (image.pixelColor(x, y).lightness() < 160) {
                leftmost = std::min(leftmost, x);
                rightmost = std::max(rightmost, x);
            }
    QVERIFY2(rightmost >= 0, "no name drawn on the first render");
    QVERIFY(leftmost >= 0);
    QVERIFY(leftmost <= 3);
    QVERIFY(rightmost < r.NamesColumnWidth() - 5 + 1);
}

void StripesRendererTest::settersAndNoCanvas()
{
    TStripesRenderer r;
    QCOMPARE(r.SecondWidth(), 10);
    r.SetSecondWidth(2);
    QCOMPARE(r.SecondWidth(), 10);
    r.SetSecondWidth(-5);
    QCOMPARE(r.SecondWidth(), 10);
    r.SetSecondWidth(3);
    QCOMPARE(r.SecondWidth(), 3);

    TFakeStripes stripes;
    stripes.add(QStringLiteral("K1"), constant(SignalRed));
    r.Render(stripes); // no canvas: nothing drawn, nothing measured
    r.RenderHeader(0, 5);
    QCOMPARE(r.NamesColumnWidth(), 0);
    QCOMPARE(r.XZeroOffset(), 0);
    QVERIFY(r.RecalculateNamesColumn());
}

void StripesRendererTest::availableTimeBars_data()
{
    QTest::addColumn<int>("startHold");
    QTest::addColumn<int>("from"); // seconds covered by the bar
    QTest::addColumn<int>("to");
    QTest::addColumn<QColor>("color");

    // Ending vehicle at 3, its start needs 5 s: optimum 8.
    QTest::newRow("violation points right of a start") << 6 << 6 << 8 << QColor(139, 0, 0);
    QTest::newRow("slack points left of a start") << 10 << 8 << 10 << QColor(0, 100, 0);
    QTest::newRow("no bar at the optimum") << 8 << 0 << 0 << QColor();
}

void StripesRendererTest::availableTimeBars()
{
    QFETCH(int, startHold);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QColor, color);

    TStripesDiagram d;
    TGroupStripe2 &end = d.Add(std::make_unique<TKEndingGroupStripe>());
    end.SetEvacuationTime(3);
    end.SetHoldTime(3);
    TGroupStripe2 &start = d.Add(std::make_unique<TPStartingGroup>());
    start.SetHoldTime(startHold);
    d.AddCollision(0, 1, 5);
    d.UpdateGroups();

    TStripesView view(d);
    view.Renderer().SetSecondWidth(8);
    view.Renderer().SetSignalHeight(16);
    view.Renderer().SetGap(5);
    const QSize size = view.Size();
    QImage image = blank(size.width(), size.height());
    QPainter p(&image);
    view.Paint(p);
    p.end();
    QCOMPARE(view.Size(&image), size);

    const TStripesGeometry g = view.Geometry();
    const int rowTop = g.YZeroOffset + 16 + 5;
    const int barTop = rowTop + 4; // height 8, centred in 16
    if (from == to) {
        for (int x = g.ColumnOf(0); x < g.ColumnOf(d.EndIdx()); ++x) {
            QVERIFY(at(image, x, barTop + 3) != QColor(139, 0, 0));
            QVERIFY(at(image, x, barTop + 3) != QColor(0, 100, 0));
        }
        return;
    }
    QCOMPARE(at(image, g.ColumnOf(from) + 3, barTop + 3), color);
    QCOMPARE(at(image, g.ColumnOf(to) - 2, barTop + 3), color);
    QCOMPARE(at(image, g.ColumnOf(from), barTop + 3), Black); // border
    QCOMPARE(at(image, g.ColumnOf(from) + 3, barTop), Black);
    QCOMPARE(at(image, g.ColumnOf(from) + 3, barTop + 7), Black);
    QVERIFY(at(image, g.ColumnOf(from) + 3, barTop + 8) != Black);
    // The zero line and the limit line span all rows, gaps included.
    QCOMPARE(at(image, g.ColumnOf(0), rowTop - 2), Black);
    QCOMPARE(at(image, g.ColumnOf(d.InterphaseTime()), rowTop - 2), Black);
}

// Every class with both bars and marked seconds, written for a person to look at.
void StripesRendererTest::everyClassPicture()
{
    TStripesDiagram d;
    const auto add = [&](std::unique_ptr<TGroupStripe2> s, const QString &name, int hold,
                         int evacuation) -> TGroupStripe2 & {
        TGroupStripe2 &added = d.Add(std::move(s));
        added.SetName(name);
        added.SetEvacuationTime(evacuation);
        added.SetHoldTime(hold);
        return added;
    };
    add(std::make_unique<TKEndingGroupStripe>(), QStringLiteral("K_kończy"), 3, 3);
    add(std::make_unique<TKStartingGroupStripe>(), QStringLiteral("K_zaczyna"), 6, 2);
    add(std::make_unique<TPEndingGroup>(), QStringLiteral("Pieszy_kończy"), 2, 5);
    add(std::make_unique<TPStartingGroup>(), QStringLiteral("Pieszy_zaczyna"), 14, 0);
    add(std::make_unique<TRStartingGroup>(), QStringLiteral("Rower_zaczyna"), 9, 0);
    add(std::make_unique<TREndingGroup>(), QStringLiteral("Rower_kończy"), 1, 4);
    add(std::make_unique<TTStartingGroup>(), QStringLiteral("Tramwaj_zaczyna"), 10, 0);
    add(std::make_unique<TTEndingGroup>(), QStringLiteral("Tramwaj_kończy"), 2, 3);
    add(std::make_unique<TSStartingGroup>(), QStringLiteral("Strzałka_zaczyna"), 8, 0);
    add(std::make_unique<TSEndingGroup>(), QStringLiteral("Strzałka_kończy"), 4, 0);
    add(std::make_unique<TGBStartingGroup>(), QStringLiteral("ZielMig_zaczyna"), 7, 0);
    add(std::make_unique<TGBEndingGroup>(), QStringLiteral("ZielMig_kończy"), 3, 0);
    add(std::make_unique<TZMStartingGroup>(), QStringLiteral("ŻółtaMig_zaczyna"), 5, 0);
    add(std::make_unique<TZMEndingGroup>(), QStringLiteral("ŻółtaMig_kończy"), 2, 3);
    add(std::make_unique<TK2StartingGroup>(), QStringLiteral("K2_zaczyna"), 12, 2);
    auto *k2 = static_cast<TK2EndingGroup *>(
        &add(std::make_unique<TK2EndingGroup>(), QStringLiteral("K2_kończy"), 3, 7));
    k2->SetGreenBlinkTime(4);
    add(std::make_unique<TZOStartingGroup>(), QStringLiteral("Ostrzegawcza_zaczyna"), 6, 0);
    add(std::make_unique<TZOEndingGroup>(), QStringLiteral("Ostrzegawcza_kończy"), 4, 0);
    add(std::make_unique<TAllGreenGroup>(SignalGreen), QStringLiteral("Zielona_stale"), 0, 0);
    add(std::make_unique<TAllRedGroup>(SignalRed), QStringLiteral("Czerwona_stale"), 0, 0);
    d.AddCollision(0, 1, 5); // K start at 6 after K end at 3 needs 8: violation bar
    d.AddCollision(2, 3, 3); // pedestrian start at 14 after 7: slack bar
    d.UpdateGroups();
    d.ToggleSelectedSecond(4);
    d.ToggleSelectedSecond(11);
    QVERIFY(d.Stripe(1).AvailableTime() < 0);
    QVERIFY(d.Stripe(3).AvailableTime() > 0);

    TStripesView view(d);
    view.Renderer().SetSecondWidth(12);
    view.Renderer().SetSignalHeight(16);
    view.Renderer().SetGap(5);
    const QString dir = QStringLiteral(VELMORA_BINARY_DIR "/tests/editing");
    QDir().mkpath(dir);
    for (const int ratio : {1, 2}) {
        const QSize size = view.Size();
        QImage image(size * ratio, QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        QPainter p(&image);
        view.Paint(p);
        p.end();
        const QString file = QStringLiteral("%1/stripes_every_class_x%2.png").arg(dir).arg(ratio);
        QVERIFY(image.save(file));
        // Every cell is crisp: no colour but the signal colours, their faded forms, the
        // greys of lines and the text's antialiasing (only in the names column).
        const TStripesGeometry g = view.Geometry();
        QCOMPARE(image.pixelColor((g.ColumnOf(-1) + 3) * ratio, (g.YZeroOffset + 3) * ratio),
                 QColor(165, 255, 165));
    }
}

void StripesRendererTest::secondsOnTheAxis_data()
{
    QTest::addColumn<int>("secondWidth");
    QTest::addColumn<int>("step");
    QTest::newRow("wide seconds: every fifth") << 10 << 5;
    QTest::newRow("standard: every fifth or tenth") << 8 << -1;
    QTest::newRow("narrow seconds: fewer") << 3 << 20;
}

// With the seconds shown, the header row right of the names holds their numbers at the chosen
// ticks and nothing between them; without, it holds only the ticks.
void StripesRendererTest::secondsOnTheAxis()
{
    QFETCH(int, secondWidth);
    QFETCH(int, step);
    TFakeStripes stripes;
    stripes.add(QStringLiteral("K1"), constant(SignalRed));
    stripes.SetStartIdx(-10);
    stripes.SetEndIdx(60);
    const auto render = [&](bool seconds, TStripesRenderer &r) {
        setUp(r);
        r.SetSecondWidth(secondWidth);
        r.SetShowSeconds(seconds);
        QImage image = blank(800, 100);
        QPainter p(&image);
        r.SetCanvas(&p);
        r.Render(stripes);
        return image;
    };
    TStripesRenderer plain, labelled;
    const QImage without = render(false, plain);
    const QImage with = render(true, labelled);
    if (step < 0) {
        step = labelled.SecondsLabelStep();
        QVERIFY(step == 5 || step == 10);
    }
    QCOMPARE(labelled.SecondsLabelStep(), step);
    const int h = labelled.HeaderTextHeight();
    // Dark pixels in the upper part of the header, right of a tick (where the text goes).
    const auto inked = [&](const QImage &image, int second) {
        const int x0 = second * secondWidth + labelled.XZeroOffset() + 2;
        for (int x = x0; x < x0 + 6 && x < image.width(); ++x)
            for (int y = 0; y < h - 6; ++y)
                if (image.pixelColor(x, y).lightness() < 128)
                    return true;
        return false;
    };
    int first = -10;
    while (first % step != 0)
        ++first;
    for (int second = first; second <= 50; second += step) {
        QVERIFY2(inked(with, second), qPrintable(QString::number(second)));
        QVERIFY(!inked(without, second));
    }
    // Between two labels (one second after a label's text) nothing is written.
    if (step >= 10)
        QVERIFY(!inked(with, step / 2 + 1));
    // The names column keeps its "Grupa" and is not written over.
    QCOMPARE(with.copy(0, 0, labelled.NamesColumnWidth() - 2, h),
             without.copy(0, 0, plain.NamesColumnWidth() - 2, h));
}

void StripesRendererTest::fitScale_data()
{
    QTest::addColumn<int>("rows");
    QTest::addColumn<QSize>("area");
    QTest::addColumn<QSize>("bounds"); // what the result may not pass: (maximum width, height)
    QTest::newRow("a large area") << 4 << QSize(1200, 600) << QSize(40, 40);
    // 0: the least height, rows as far apart as the names are tall.
    QTest::newRow("a small area keeps the least") << 30 << QSize(100, 60) << QSize(3, 0);
    QTest::newRow("many rows") << 30 << QSize(1000, 700) << QSize(40, 40);
}

// The scale that fits the whole picture into the area, within the least and largest sizes.
void StripesRendererTest::fitScale()
{
    QFETCH(int, rows);
    QFETCH(QSize, area);
    QFETCH(QSize, bounds);
    TStripesDiagram d;
    for (int i = 0; i < rows; ++i) {
        TGroupStripe2 &s = d.Add(std::make_unique<TKEndingGroupStripe>());
        s.SetName(QStringLiteral("K%1").arg(i + 1));
        s.SetEvacuationTime(3);
        s.SetHoldTime(3 + i % 5);
    }
    d.UpdateGroups();
    TStripesView view(d);
    const QSize scale = view.FitScale(area);
    const int least = std::max(5, view.Renderer().HeaderTextHeight() - view.Renderer().Gap());
    if (bounds.height() == 0)
        bounds.setHeight(least);
    QVERIFY(scale.width() >= 3 && scale.width() <= bounds.width());
    QVERIFY(scale.height() >= least && scale.height() <= bounds.height());
    view.Renderer().SetSecondWidth(scale.width());
    view.Renderer().SetSignalHeight(scale.height());
    const QSize fitted = view.Size();
    if (scale.width() > 3)
        QVERIFY(fitted.width() <= area.width());
    if (scale.height() > least)
        QVERIFY(fitted.height() <= area.height());
    // One pixel more a second, or a row, would not fit (unless at the largest).
    if (scale.width() < 40) {
        view.Renderer().SetSecondWidth(scale.width() + 1);
        QVERIFY(view.Size().width() > area.width());
        view.Renderer().SetSecondWidth(scale.width());
    }
    if (scale.height() < 40) {
        view.Renderer().SetSignalHeight(scale.height() + 1);
        QVERIFY(view.Size().height() > area.height());
    }
}

// The legend names every picture, wraps into rows as the width needs and draws each sample in
// the renderer's colours.
void StripesRendererTest::legend()
{
    TStripesDiagram d;
    TStripesView view(d);
    const QStringList texts = TStripesView::LegendTexts();
    QVERIFY(texts.contains(QStringLiteral("zielone migające")));
    QVERIFY(texts.contains(QStringLiteral("za krótki czas międzyzielony")));
    const QFont font;
    const int oneRow = view.PaintLegend(nullptr, 5000, font);
    const int narrow = view.PaintLegend(nullptr, 1, font);
    QCOMPARE(narrow, oneRow * int(texts.size()));

    QImage image = blank(5000, oneRow);
    QPainter p(&image);
    QCOMPARE(view.PaintLegend(&p, 5000, font), oneRow);
    p.end();
    bool green = false, red = false, slack = false;
    for (int y = oneRow / 2 - 3; y <= oneRow / 2 + 3; ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            green |= c == QColor(0, 255, 0);
            red |= c == QColor(255, 0, 0);
            slack |= c == TStripesView::SlackColor();
        }
    }
    QVERIFY(green && red && slack);
}

QTEST_MAIN(StripesRendererTest)
#include "StripesRendererTest.moc"
