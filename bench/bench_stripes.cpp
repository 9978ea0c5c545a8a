// The transition diagram and the safety check.
//  - A full redraw of the largest diagram (64 stripes, seconds -2..300) happens on every mouse
//    move of a drag, so it must fit in one 60 Hz frame (16.7 ms); the anchor fills the same
//    cells as plain rectangles.
//  - "velmora-cli check" of the maximal project (every program with 32 phases, so 992
//    transitions each) against reading that project (the same as BM_Open of bench_files).
#include "files/ProjectFile.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "support/MaximalProject.h"
#include "transitions/SafetyCheck.h"
#include "transitions/StripesDiagram.h"
#include "transitions/StripesView.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <random>

namespace {

// 64 stripes of every class, the last transition ending at 298 (so EndIdx is 300).
void fillLargest(TStripesDiagram &d)
{
    std::mt19937 random(12);
    const quint8 types[] = {tgrK, tgrP, tgrT, tgrS, tgrR, tgrGB, tgrYB, tgrK2, tgrZO};
    for (int i = 0; i < 64; ++i) {
        std::unique_ptr<TGroupStripe2> s;
        if (i % 16 == 14)
            s = std::make_unique<TAllGreenGroup>(SignalGreen);
        else if (i % 16 == 15)
            s = std::make_unique<TAllRedGroup>(SignalRed);
        else
            s = NewGroupStripe(types[i % 9], i % 2 == 0);
        TGroupStripe2 &added = d.Add(std::move(s));
        added.SetName(QStringLiteral("Grupa_%1").arg(i + 1));
        added.SetEvacuationTime(int(random() % 5));
        if (auto *k2 = dynamic_cast<TK2EndingGroup *>(&added))
            k2->SetGreenBlinkTime(2);
        added.SetHoldTime(int(random() % 250));
    }
    // The latest red start possible: an ending stripe held to 255 with a 43 s transition.
    d.Stripe(0).SetEvacuationTime(43);
    d.Stripe(0).SetHoldTime(255);
    for (int i = 0; i + 1 < 64; i += 2)
        d.AddCollision(i, i + 1, 5);
    d.UpdateGroups();
}

void BM_RedrawLargestDiagram(benchmark::State &state)
{
    TStripesDiagram d;
    fillLargest(d);
    TStripesView view(d);
    view.Renderer().SetSecondWidth(8);
    view.Renderer().SetSignalHeight(16);
    view.Renderer().SetGap(5);
    const QSize size = view.Size();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        view.Paint(p);
    }
    state.counters["cells"] = double(d.Count() * (d.EndIdx() - d.StartIdx()));
    state.counters["end"] = d.EndIdx();
}

// The anchor: the same cells, each one fillRect of its colour.
void BM_FillSameCellsPlain(benchmark::State &state)
{
    TStripesDiagram d;
    fillLargest(d);
    TStripesView view(d);
    view.Renderer().SetSecondWidth(8);
    view.Renderer().SetSignalHeight(16);
    view.Renderer().SetGap(5);
    const QSize size = view.Size();
    const TStripesGeometry g = view.Geometry();
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    const QColor colours[] = {Qt::red, Qt::yellow, Qt::green};
    for (auto _ : state) {
        image.fill(Qt::white);
        QPainter p(&image);
        for (int i = 0; i < d.Count(); ++i)
            for (int s = d.StartIdx(); s < d.EndIdx(); ++s)
                p.fillRect(g.ColumnOf(s), g.YZeroOffset + i * (g.SignalHeight + g.Gap),
                           g.SecondWidth, g.SignalHeight, colours[(i + s) % 3]);
    }
}

const QString &maximalFile()
{
    static const QString path = [] {
        BuildMaximalProject();
        const QString dir = QDir::temp().filePath(QStringLiteral("velmora-bench"));
        QDir().mkpath(dir);
        const QString file = QDir(dir).filePath(QStringLiteral("maximal-check.prg"));
        QFile::remove(file);
        ZapisProjektu(file, GetCurrentProject());
        return file;
    }();
    return path;
}

void openFresh(const QString &path)
{
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    OdczytProjektu(path, GetCurrentProject());
}

// The anchor: reading the maximal project (as BM_Open/maximal of bench_files).
void BM_OpenMaximal(benchmark::State &state)
{
    const QString &path = maximalFile();
    for (auto _ : state)
        openFresh(path);
}

// What "velmora-cli check" does: read, check, format the lines.
void BM_CheckMaximal(benchmark::State &state)
{
    const QString &path = maximalFile();
    size_t violations = 0;
    for (auto _ : state) {
        openFresh(path);
        const TProject &project = GetCurrentProject();
        const auto found =
            CheckSignalSafety(Programy, project.IntergreenMatrix(), project.IntergreenCorMatrix());
        benchmark::DoNotOptimize(FormatViolations(found, Programy));
        violations = found.size();
    }
    state.counters["violations"] = double(violations);
}

// The check alone, the project already read.
void BM_CheckOnlyMaximal(benchmark::State &state)
{
    openFresh(maximalFile());
    const TProject &project = GetCurrentProject();
    for (auto _ : state)
        benchmark::DoNotOptimize(
            CheckSignalSafety(Programy, project.IntergreenMatrix(), project.IntergreenCorMatrix()));
}

void args(benchmark::internal::Benchmark *b)
{
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->DisplayAggregatesOnly(true);
}

} // namespace

BENCHMARK(BM_RedrawLargestDiagram)->Apply(args);
BENCHMARK(BM_FillSameCellsPlain)->Apply(args);
BENCHMARK(BM_OpenMaximal)->Apply(args);
BENCHMARK(BM_CheckMaximal)->Apply(args);
BENCHMARK(BM_CheckOnlyMaximal)->Apply(args);

// Fonts need a GUI application: the offscreen one unless a display was chosen.
int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
