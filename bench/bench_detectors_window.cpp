// Opening the detectors window on the largest project (255 detectors, 20 programs): building the
// window and painting it the first time, against a plain QTableWidget holding the same texts in
// the same size, and switching the program tab (the grid repaints with another program's times).
#include "editing/detectors/DetectorsData.h"
#include "editing/detectors/DetectorsWindow.h"
#include "model/Project.h"
#include "support/MaximalProject.h"

#include <QApplication>
#include <QPixmap>
#include <QTabBar>
#include <QTableView>
#include <QTableWidget>

#include <benchmark/benchmark.h>

namespace {

constexpr QSize WindowSize(1280, 800);

void EnsureApplication()
{
    static QApplication *application = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_detectors_window";
        static char *argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    Q_UNUSED(application);
}

void Prepare()
{
    EnsureApplication();
    static bool built = false;
    if (!built) {
        BuildMaximalProject();
        built = true;
    }
}

// The program shown in both: the first one with detector times to show.
constexpr int ShownProgram = 2;

void BM_DetectorsWindowOpen(benchmark::State &state)
{
    Prepare();
    for (auto _ : state) {
        TfDetektory window(GetCurrentProject());
        window.ProgramTabs()->setCurrentIndex(ShownProgram);
        window.resize(WindowSize);
        QPixmap picture = window.grab();
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(BM_DetectorsWindowOpen)->Unit(benchmark::kMillisecond);

void BM_PlainTableWidgetOpen(benchmark::State &state)
{
    Prepare();
    TDetectorsData data;
    data.Load(GetCurrentProject());
    for (auto _ : state) {
        QTableWidget table(data.RowCount(), TfDetektory::FirstTimeColumn + 15);
        for (int r = 0; r < data.RowCount(); ++r) {
            const TDetektor &d = data.Row(r).Detector;
            const QString texts[TfDetektory::FirstTimeColumn] = {
                data.PositionText(r),
                QString::fromLatin1(d.Nazwa),
                TDetectorsData::TypeNames().value(d.Typ),
                QString(),
                QString(),
                data.FaultNames().value(d.Awaria),
                QString::number(d.NrExt),
                QString::number(d.Length)};
            for (int c = 0; c < TfDetektory::FirstTimeColumn; ++c)
                table.setItem(r, c, new QTableWidgetItem(texts[c]));
            for (int c = 0; c < 15; ++c)
                table.setItem(r, TfDetektory::FirstTimeColumn + c,
                              new QTableWidgetItem(DetectorCells::TimeText(
                                  TDetectorsData::Time(data.Row(r).Times[ShownProgram], c))));
        }
        table.resize(WindowSize);
        QPixmap picture = table.grab();
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(BM_PlainTableWidgetOpen)->Unit(benchmark::kMillisecond);

void BM_DetectorsProgramSwitch(benchmark::State &state)
{
    Prepare();
    TfDetektory window(GetCurrentProject());
    window.resize(WindowSize);
    window.show();
    int program = ShownProgram;
    for (auto _ : state) {
        program = program == ShownProgram ? ShownProgram + 1 : ShownProgram;
        window.ProgramTabs()->setCurrentIndex(program);
        QPixmap picture = window.OwnGrid()->viewport()->grab();
        benchmark::DoNotOptimize(picture);
    }
}
BENCHMARK(BM_DetectorsProgramSwitch)->Unit(benchmark::kMillisecond);

} // namespace
