// The live state diagrams: the grid renderer painted into images, and the window against the
// loopback console double with shortened delays.
#include "ConsoleDouble.h"

#include "link/PaskiGridWidget.h"
#include "link/PaskiWindow.h"

#include <QImage>
#include <QJsonArray>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

namespace {

// Paints TPaskiModel into images through PaintPaskiGrid and checks single pixels, then drives a
// TPaski2 window against the console double. Row 0 carries the time axis, row 1 the phase, and
// entries start at row 2; column 0 holds the names. So entry e of sample s sits in CellRect(s + 1,
// e + 2). NamesJson and StateJson build the JSON the double sends, and Sample and Names parse that
// same JSON into model inputs. Each test gets a fresh listening double and a console connected to
// it, made in init and released in cleanup.
QJsonObject NamesJson(int groups, int detectors)
{
    QJsonArray g, d;
    for (int i = 1; i <= groups; ++i)
        g.append(QJsonObject{{"n", QStringLiteral("K%1").arg(i)}});
    for (int i = 1; i <= detectors; ++i)
        d.append(QJsonObject{{"n", QStringLiteral("D%1").arg(i)}});
    return {{"g", g}, {"d", d}, {"p", QJsonArray{QJsonObject{{"n", "Dzienny"}}}}};
}

// As the cases below read them, group states are two hex digits per group and detector states one
// digit per detector. So "0104" is group 1 at 0x01 and group 2 at 0x04, and "80" is detector 1 at
// 8 and detector 2 at 0.
QJsonObject StateJson(int tb, const QString &groups, const QString &detectors, int phase = 0)
{
    return {{"s", QJsonObject{{"g", groups},
                              {"ds", detectors},
                              {"s", QJsonObject{{"tb", tb}, {"f", phase}, {"p", 0}}}}}};
}

TControllerState Sample(int tb, const QString &groups, const QString &detectors)
{
    TControllerState s;
    // Parses only the inner "s" object, the same part a received state message carries.
    const QString error = s.FromJson(StateJson(tb, groups, detectors).value("s").toObject());
    Q_ASSERT(error.isEmpty());
    return s;
}

TNamesInfo Names(int groups, int detectors)
{
    TNamesInfo names;
    names.FromJson(NamesJson(groups, detectors));
    return names;
}

QImage Paint(const TPaskiModel &model, TPaskiGridKind kind, const TPaskiGridLayout &layout,
             const TPaskiGridView &view = {})
{
    // The image is exactly the layout's viewport, so pixel coordinates equal viewport coordinates.
    QImage image(layout.Viewport, QImage::Format_RGB32);
    QPainter p(&image);
    PaintPaskiGrid(p, model, kind, layout, view);
    return image;
}

// Cells of 12 x 20 pixels, which the probe offsets in cellColours assume. The row count follows
// the kind, groups or detectors.
TPaskiGridLayout LayoutFor(const TPaskiModel &model, TPaskiGridKind kind)
{
    TPaskiGridLayout l;
    l.CellWidth = 12;
    l.CellHeight = 20;
    l.ColumnCount = model.ColumnCount();
    l.RowCount = kind == TPaskiGridKind::Groups ? model.GroupRowCount() : model.DetectorRowCount();
    l.Viewport = QSize(300, 200);
    return l;
}

} // namespace

class LiveDiagramsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Names for 4 groups and 3 detectors are put on the double before any window exists to ask for
    // them.
    void init()
    {
        fDouble = std::make_unique<TConsoleDouble>();
        QVERIFY(fDouble->Listen());
        fDouble->Names = NamesJson(4, 3);
        fConsole = ConnectedConsole(*fDouble);
        QVERIFY(fConsole);
    }

    // The console goes before the double it is connected to, the reverse of init.
    void cleanup()
    {
        fConsole.reset();
        fDouble.reset();
    }

    // Probes are offsets inside a 12 x 20 cell.
    void cellColours_data()
    {
        QTest::addColumn<bool>("groups");
        QTest::addColumn<QString>("states");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QPoint>("probe");
        QTest::addColumn<QColor>("colour");
        const bool g = true;
        // Probe points: at x 5 the 0x11 stroke shows while x 1 is still green, the foot band lies
        // at y 17 below the aspect area, y 19 is the bottom grid line and x 11 the right cell
        // edge.
        QTest::newRow("green") << g << "01" << 0 << QPoint(2, 4) << PaskiColours::Green;
        QTest::newRow("red") << g << "04" << 0 << QPoint(2, 4) << PaskiColours::Red;
        QTest::newRow("amber") << g << "02" << 0 << QPoint(1, 2) << PaskiColours::Amber;
        QTest::newRow("amber diagonal") << g << "02" << 0 << QPoint(0, 14) << QColor(Qt::black);
        QTest::newRow("0x0E red half") << g << "0E" << 0 << QPoint(2, 3) << PaskiColours::Red;
        QTest::newRow("0x0E amber half") << g << "0E" << 0 << QPoint(9, 14) << PaskiColours::Amber;
        QTest::newRow("0x0E foot band") << g << "0E" << 0 << QPoint(2, 17) << PaskiColours::Blue;
        QTest::newRow("0x11 green") << g << "11" << 0 << QPoint(1, 8) << PaskiColours::Green;
        QTest::newRow("0x11 stroke") << g << "11" << 0 << QPoint(5, 8) << QColor(Qt::black);
        QTest::newRow("0x08 no aspect") << g << "08" << 0 << QPoint(2, 4) << QColor(Qt::white);
        QTest::newRow("0x08 foot band") << g << "08" << 0 << QPoint(2, 17) << PaskiColours::Blue;
        // Entry 1 of a one-group state has no value and stays white, like entry 2 of a
        // one-detector state below.
        QTest::newRow("short group array") << g << "01" << 1 << QPoint(2, 4) << QColor(Qt::white);
        QTest::newRow("bottom line") << g << "01" << 0 << QPoint(3, 19) << PaskiColours::GridLine;
        QTest::newRow("right edge") << g << "01" << 0 << QPoint(11, 5) << PaskiColours::CellEdge;
        QTest::newRow("detector 8") << !g << "8" << 0 << QPoint(2, 10) << PaskiColours::Pink;
        QTest::newRow("detector 9") << !g << "9" << 0 << QPoint(2, 10) << PaskiColours::Pink;
        QTest::newRow("detector 1") << !g << "1" << 0 << QPoint(2, 10) << PaskiColours::Blue;
        QTest::newRow("detector 1 top") << !g << "1" << 0 << QPoint(2, 1) << QColor(Qt::white);
        QTest::newRow("detector 4 upper") << !g << "4" << 0 << QPoint(2, 6) << QColor(Qt::white);
        QTest::newRow("detector 4 lower") << !g << "4" << 0 << QPoint(2, 15) << PaskiColours::Blue;
        QTest::newRow("detector 2") << !g << "2" << 0 << QPoint(2, 10) << QColor(Qt::white);
        QTest::newRow("short detector array")
            << !g << "1" << 2 << QPoint(2, 10) << QColor(Qt::white);
    }

    void cellColours()
    {
        QFETCH(bool, groups);
        QFETCH(QString, states);
        QFETCH(int, entry);
        QFETCH(QPoint, probe);
        QFETCH(QColor, colour);
        TPaskiModel model;
        model.SetNames(Names(3, 3));
        // The same state twice, then a different one: the probed cell sits in a merged run.
        const QString other = groups ? QStringLiteral("00") : QStringLiteral("0");
        for (const QString &s : {states, states, other})
            model.Add(groups ? Sample(1, s, {}) : Sample(1, {}, s));
        const TPaskiGridKind kind = groups ? TPaskiGridKind::Groups : TPaskiGridKind::Detectors;
        const TPaskiGridLayout l = LayoutFor(model, kind);
        const QImage image = Paint(model, kind, l);
        // Both columns of the run are probed, so a colour drawn only at the start or end of a run
        // would fail.
        for (int column : {1, 2}) {
            const QPoint at = l.CellRect(column, entry + 2).topLeft() + probe;
            QCOMPARE(image.pixelColor(at), colour);
        }
    }

    // Fourteen samples with TB 8..21 fill columns 1..14, so column c holds TB c + 7.
    void axisHoverAndMarkers()
    {
        TPaskiModel model;
        model.SetNames(Names(2, 1));
        for (int tb = 8; tb <= 21; ++tb)
            model.Add(Sample(tb, QStringLiteral("0101"), QStringLiteral("0")));
        model.SetMarker(TPaskiModel::LeftButton, 3);
        model.SetMarker(TPaskiModel::RightButton, 6);
        const TPaskiGridLayout l = LayoutFor(model, TPaskiGridKind::Groups);
        TPaskiGridView view;
        view.ShowTimeLines = true;
        // Hover is given as a column and a grid row: column 5 and row 3, which is entry 1.
        view.Hover = QPoint(5, 3);
        const QImage image = Paint(model, TPaskiGridKind::Groups, l, view);
        // Column 3 holds TB 10: a full tick in the axis and a solid time line in the cells.
        QCOMPARE(image.pixelColor(l.ColumnLeft(3), 2), PaskiColours::Tick);
        QCOMPARE(image.pixelColor(l.ColumnLeft(3), l.RowTop(2) + 5), PaskiColours::TimeLine);
        // TB 15 (column 8): a tick from the middle down only, a dotted line in the cells.
        QCOMPARE(image.pixelColor(l.ColumnLeft(8), 2), PaskiColours::Fixed);
        QCOMPARE(image.pixelColor(l.ColumnLeft(8), 12), PaskiColours::Tick);
        // Markers sit just left of their columns, over the whole height.
        QCOMPARE(image.pixelColor(l.ColumnLeft(3) - 1, l.RowTop(3) + 5), PaskiColours::StartMarker);
        QCOMPARE(image.pixelColor(l.ColumnLeft(6) - 1, l.RowTop(2) + 5), PaskiColours::EndMarker);
        // The hovered cell lights its column's phase cell and its row's name cell.
        QCOMPARE(image.pixelColor(l.CellRect(5, 1).center()), PaskiColours::FixedHover);
        QCOMPARE(image.pixelColor(l.CellRect(0, 3).topLeft() + QPoint(2, 2)),
                 PaskiColours::FixedHover);
        // Row 2 is not hovered, so its name cell keeps the plain fixed colour.
        QCOMPARE(image.pixelColor(l.CellRect(0, 2).topLeft() + QPoint(2, 2)), PaskiColours::Fixed);

        // A sample without a status block: no tick, time or phase in its column.
        TControllerState bare;
        QVERIFY(bare.FromJson(QJsonObject{{"g", "0101"}}).isEmpty());
        model.Add(bare);
        TPaskiGridLayout wide = LayoutFor(model, TPaskiGridKind::Groups);
        wide.Viewport = QSize(400, 200);
        const QImage withBare = Paint(model, TPaskiGridKind::Groups, wide);
        const QRect phase = wide.CellRect(model.ColumnCount() - 1, 1);
        // Stops before phase.right(), because a cell's last pixel column is its edge line, drawn
        // in CellEdge.
        for (int x = phase.left(); x < phase.right(); ++x) {
            QCOMPARE(withBare.pixelColor(x, 2), PaskiColours::Fixed);
            QCOMPARE(withBare.pixelColor(x, phase.center().y()), PaskiColours::Fixed);
        }
        // The bare sample still carries groups, so its group cell is drawn green.
        QCOMPARE(
            withBare.pixelColor(wide.CellRect(model.ColumnCount() - 1, 2).topLeft() + QPoint(2, 4)),
            PaskiColours::Green);

        // Before the names nothing at all is drawn.
        TPaskiModel empty;
        empty.Add(Sample(10, QStringLiteral("01"), {}));
        const QImage blank = Paint(empty, TPaskiGridKind::Groups, l);
        QCOMPARE(blank.pixelColor(l.CellRect(1, 2).center()), QColor(Qt::white));
        QCOMPARE(blank.pixelColor(5, 5), QColor(Qt::white));
    }

    // Once the names arrive the window sends a message containing rs, and states then arrive as
    // columns. The test follows them through the colours, a mouse marker, the count field,
    // pausing, a dropped and restored link, and closing.
    void windowFollowsTheLink()
    {
        auto *w = new TPaski2(fConsole.get(), nullptr);
        QPointer<TPaski2> guard(w);
        w->resize(700, 600);
        w->show();
        QTRY_VERIFY(w->Model().Ready());
        QTRY_VERIFY(!fDouble->MessagesWith(QStringLiteral("rs")).isEmpty());
        QVERIFY(!w->MessageLabel()->isVisible());

        // TB 40 in phase 2 with group 1 at 0x01, group 2 at 0x04 and detector 1 at 8: green, red
        // and pink cells in column 1.
        fDouble->SendMessage(StateJson(40, QStringLiteral("0104"), QStringLiteral("80"), 2));
        QTRY_COMPARE(w->Model().Count(), 1);
        QCOMPARE(w->StatusPanel(TPaskiModel::spProgram)->text(),
                 QStringLiteral("Program: PR0 (Dzienny)"));
        QCOMPARE(w->StatusPanel(TPaskiModel::spTB)->text(), QStringLiteral("TB: 40"));
        const TPaskiGridLayout top = w->TopGrid()->Layout();
        QImage image = w->TopGrid()->viewport()->grab().toImage();
        QCOMPARE(image.pixelColor(top.CellRect(1, 2).center() - QPoint(0, 3)), PaskiColours::Green);
        QCOMPARE(image.pixelColor(top.CellRect(1, 3).center() - QPoint(0, 3)), PaskiColours::Red);
        const TPaskiGridLayout bottom = w->BottomGrid()->Layout();
        image = w->BottomGrid()->viewport()->grab().toImage();
        QCOMPARE(image.pixelColor(bottom.CellRect(1, 2).center()), PaskiColours::Pink);
        QCOMPARE(image.pixelColor(bottom.CellRect(1, 3).center()), QColor(Qt::white));

        // A marker placed with the mouse on the newest column.
        QTest::mouseClick(w->TopGrid()->viewport(), Qt::LeftButton, {},
                          top.CellRect(1, 2).topLeft() + QPoint(1, 2));
        // The click lands in column 1, the only sample, so its TB 40 appears in Tp.
        QCOMPARE(w->Model().StartMarker(), std::optional<int>(1));
        QCOMPARE(w->StatusPanel(TPaskiModel::spTp)->text(), QStringLiteral("Tp: 40"));

        // "Ilość:" applies when the field is left; older samples go.
        w->CountEdit()->setValue(20);
        // 25 more samples with TB 41..65; under a cap of 20 the kept run is TB 46..65, with the
        // newest at index 19.
        for (int i = 0; i < 25; ++i)
            fDouble->SendMessage(StateJson(41 + i, QStringLiteral("0101"), QStringLiteral("00")));
        QTRY_COMPARE(w->Model().Count(), 20);
        QTRY_COMPARE(w->Model().Sample(19).GetState()->TB, 65);
        // 21 columns including the name column. The scroll bar at its maximum means the view
        // follows the newest column.
        QCOMPARE(w->TopGrid()->Layout().ColumnCount, 21);
        QCOMPARE(w->TopGrid()->horizontalScrollBar()->value(),
                 w->TopGrid()->horizontalScrollBar()->maximum());

        // While paused, TB 99 is received but not added; the wait gives it time to arrive.
        w->PauseButton()->setChecked(true);
        fDouble->SendMessage(StateJson(99, QStringLiteral("0101"), QStringLiteral("00")));
        QTest::qWait(100);
        QCOMPARE(w->Model().Sample(19).GetState()->TB, 65);
        w->PauseButton()->setChecked(false);

        // Dropping the client shows the link label but keeps the history. The console reconnects
        // by itself, and the next state lands as the newest sample.
        fDouble->CloseClient();
        QTRY_VERIFY(w->LinkStatusLabel()->isVisibleTo(w));
        QCOMPARE(w->Model().Count(), 20);
        QTRY_COMPARE(fConsole->ConnectionState(), csConnected);
        fDouble->SendMessage(StateJson(100, QStringLiteral("0101"), QStringLiteral("00")));
        QTRY_COMPARE(w->Model().Sample(19).GetState()->TB, 100);
        QVERIFY(!w->LinkStatusLabel()->isVisibleTo(w));

        // Closing deletes the window, as the guard turning null shows, and leaves no handler on
        // the console's state event.
        w->close();
        QTRY_VERIFY(guard.isNull());
        QCOMPARE(fConsole->OnControllerState().Count(), 0);
    }

    void namesFailure_data()
    {
        QTest::addColumn<bool>("silent");
        QTest::addColumn<QString>("message");
        QTest::newRow("refused") << false << "Błąd: Brak nazw";
        QTest::newRow("silent") << true << "Błąd: Przekroczono czas oczekiwania na nazwy";
    }

    // A refusal shows "Błąd: " plus the refusal text, and a silent double lets the names time-out
    // fire instead. Either way the model stays not ready and no message containing rs goes out.
    void namesFailure()
    {
        QFETCH(bool, silent);
        QFETCH(QString, message);
        fDouble->RefuseNames = QStringLiteral("Brak nazw");
        fDouble->Silent = silent;
        TPaski2 w(fConsole.get(), nullptr);
        w.show();
        QTRY_COMPARE(w.MessageLabel()->text(), message);
        QVERIFY(w.MessageLabel()->isVisible());
        QVERIFY(!w.Model().Ready());
        QTest::qWait(50);
        QVERIFY(fDouble->MessagesWith(QStringLiteral("rs")).isEmpty());
    }

    void closedBeforeTheNames()
    {
        // Waits until the double has the rnames request, so the window closes while it is still
        // unanswered.
        fDouble->Silent = true;
        auto *w = new TPaski2(fConsole.get(), nullptr);
        QPointer<TPaski2> guard(w);
        w->show();
        QTRY_VERIFY(!fDouble->MessagesWith(QStringLiteral("rnames")).isEmpty());
        w->close();
        QTRY_VERIFY(guard.isNull());
        // The time-out fires into a window that is gone.
        QTest::qWait(LiveWindowTimings().NamesTimeout + 100);
        // Neither the late time-out nor the closed window leaves a reply pending on the console.
        QCOMPARE(fConsole->PendingReplies(), 0);
    }

private:
    // Loopback console double the window talks to, fresh for each test.
    std::unique_ptr<TConsoleDouble> fDouble;
    // Console connected to fDouble; released before it.
    std::unique_ptr<TNetConsole2> fConsole;
};

QTEST_MAIN(LiveDiagramsTest)
#include "LiveDiagramsTest.moc"
