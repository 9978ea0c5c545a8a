// The live windows' drawing, offscreen.
//  - A full repaint of the state diagrams at 1920 x 1080 (both grids, 64 groups above and 255
//    detectors below, 500 samples, W 5, H 15, "Okresy" and "Znaczniki" on, scrolled to the
//    newest sample): within 4 ms for plan-like data (a quarter of a 60 Hz frame) and within
//    16.7 ms when every cell differs from its neighbour.
//  - Appending a sample to a full history and repainting: the same goals, as it happens on
//    every state message.
//  - A state applied to a map of 64 group and 255 detector elements and the map repainted:
//    within 16.7 ms.
#include "link/CrossMapPanelWidget.h"
#include "link/PaskiGridWidget.h"

#include <QApplication>
#include <QImage>
#include <QJsonObject>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

void EnsureApplication()
{
    static QApplication *application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_live_windows";
        static char *argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    Q_UNUSED(application);
}

constexpr int Groups = 64;
constexpr int Detectors = 255;
constexpr int Samples = 500;

QString Hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex());
}

// One state message: plan-like (groups cycling through their aspects at their own offsets,
// detectors pulsing) or with every cell differing from its left neighbour.
TControllerState MakeSample(int index, bool planLike)
{
    QByteArray groups(Groups, 0), periods(Groups, 0);
    QString detectors(Detectors, QLatin1Char('0'));
    for (int g = 0; g < Groups; ++g) {
        if (planLike) {
            const int t = (index + g * 7) % 60;
            groups[g] = char(t < 20 ? 0x01 : t < 23 ? 0x02 : t < 58 ? 0x04 : 0x06);
            periods[g] = char((index / 30 + g) % 4);
        } else {
            groups[g] = char((index + g) % 2 ? 0x19 : 0x0E);
            periods[g] = char((index + g) % 5);
        }
    }
    for (int d = 0; d < Detectors; ++d) {
        int digit;
        if (planLike)
            digit = (index + d) % (7 + d % 5) < 2 ? 1 : 0;
        else
            digit = (index + d) % 2 ? 9 : 4;
        detectors[d] = QLatin1Char("0123456789abcdef"[digit]);
    }
    const QJsonObject json{{"g", Hex(groups)},
                           {"ds", detectors},
                           {"o", Hex(periods)},
                           {"s", QJsonObject{{"tb", index}, {"f", index / 25 % 6}, {"p", 1}}}};
    TControllerState s;
    s.FromJson(json);
    return s;
}

struct TDiagrams
{
    TPaskiModel model;
    TPaskiGridLayout top, bottom;
    TPaskiGridView view;
    QImage image{1920, 1080, QImage::Format_ARGB32_Premultiplied};

    explicit TDiagrams(bool planLike)
    {
        TNamesInfo names;
        for (int g = 1; g <= Groups; ++g)
            names.Groups.append({QStringLiteral("K%1").arg(g)});
        for (int d = 1; d <= Detectors; ++d)
            names.Detectors.append({QStringLiteral("D%1").arg(d)});
        names.Programs.append({QStringLiteral("Dzienny")});
        model.SetMaxCount(Samples);
        model.SetNames(names);
        for (int i = 0; i < Samples; ++i)
            model.Add(MakeSample(i, planLike));
        view.ShowPeriods = true;
        view.ShowTimeLines = true;
        // The window's two grids: the screen less tool bar, splitter and status bar, halved.
        for (TPaskiGridLayout *l : {&top, &bottom}) {
            l->CellWidth = 5;
            l->CellHeight = 15;
            l->Viewport = QSize(1900, 500);
        }
        top.RowCount = model.GroupRowCount();
        bottom.RowCount = model.DetectorRowCount();
        Relayout();
    }

    void Relayout()
    {
        for (TPaskiGridLayout *l : {&top, &bottom}) {
            l->ColumnCount = model.ColumnCount();
            l->ScrollX = std::max(0, l->ContentWidth() - l->Viewport.width());
        }
    }

    void Repaint()
    {
        QPainter p(&image);
        PaintPaskiGrid(p, model, TPaskiGridKind::Groups, top, view);
        p.translate(0, 540);
        PaintPaskiGrid(p, model, TPaskiGridKind::Detectors, bottom, view);
    }
};

void BM_DiagramsRepaint(benchmark::State &state)
{
    EnsureApplication();
    TDiagrams d(state.range(0) != 0);
    for (auto _ : state) {
        d.Repaint();
        benchmark::DoNotOptimize(d.image.constBits());
    }
    state.SetLabel(state.range(0) ? "plan-like" : "every cell differs");
}
BENCHMARK(BM_DiagramsRepaint)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_DiagramsAppendAndRepaint(benchmark::State &state)
{
    EnsureApplication();
    const bool planLike = state.range(0) != 0;
    TDiagrams d(planLike);
    QList<TControllerState> incoming;
    for (int i = 0; i < 64; ++i)
        incoming.append(MakeSample(Samples + i, planLike));
    int next = 0;
    for (auto _ : state) {
        d.model.Add(incoming.at(next++ % incoming.size()));
        d.Relayout();
        d.Repaint();
        benchmark::DoNotOptimize(d.image.constBits());
    }
    state.SetLabel(planLike ? "plan-like" : "every cell differs");
}
BENCHMARK(BM_DiagramsAppendAndRepaint)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// 64 groups along the top, 255 detectors in a grid below, with the four layers.
QByteArray LargeMap()
{
    QByteArray svg = "<svg xmlns='http://www.w3.org/2000/svg' width='1000' height='800' "
                     "viewBox='0 0 1000 800'>";
    for (int g = 1; g <= Groups; ++g)
        svg += QStringLiteral("<rect id='group_%1' x='%2' y='10' width='12' height='30' "
                              "style='stroke:#333;fill:#ddd'/>")
                   .arg(g)
                   .arg(10 + (g - 1) * 15)
                   .toLatin1();
    for (int d = 1; d <= Detectors; ++d)
        svg += QStringLiteral("<rect id='detector_%1' x='%2' y='%3' width='40' height='25' "
                              "style='stroke:#1a1a60;fill:#f4f4f4'/>")
                   .arg(d)
                   .arg(10 + (d - 1) % 20 * 49)
                   .arg(60 + (d - 1) / 20 * 50)
                   .toLatin1();
    for (const char *layer : {"detectorsName", "detectorsNumber", "groupsName", "groupsNumber"}) {
        svg += QByteArray("<g id='") + layer + "'>";
        for (int d = 1; d <= Detectors; ++d)
            svg += QStringLiteral("<text x='%1' y='%2' style='font-size:9px'>%3</text>")
                       .arg(12 + (d - 1) % 20 * 49)
                       .arg(96 + (d - 1) / 20 * 50)
                       .arg(d)
                       .toLatin1();
        svg += "</g>";
    }
    return svg + "</svg>";
}

void BM_MapStateAndRepaint(benchmark::State &state)
{
    EnsureApplication();
    TCrossMapPanel panel;
    panel.resize(1000, 800);
    if (!panel.LoadFromString(LargeMap()).isEmpty()) {
        state.SkipWithError("map refused");
        return;
    }
    panel.SetDetectorsNameVisible(true);
    panel.SetDetectorsNumberVisible(true);
    panel.SetGroupsNameVisible(true);
    panel.SetGroupsNumberVisible(true);
    TCrossMapState states[2];
    for (int i = 0; i < 2; ++i) {
        const TControllerState s = MakeSample(i * 11, true);
        states[i].groups = s.Groups;
        states[i].inductions = s.Detectors;
    }
    QImage image(panel.size(), QImage::Format_ARGB32_Premultiplied);
    int next = 0;
    for (auto _ : state) {
        panel.SetState(states[next++ % 2]);
        QPainter p(&image);
        panel.Render(p);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_MapStateAndRepaint)->Unit(benchmark::kMillisecond);

} // namespace
