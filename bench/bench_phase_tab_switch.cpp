// Switching the phase tab of the phase-group program editor on the largest program (64 groups,
// 32 phases, full intergreen matrices): the whole view refreshed from the program copy and one
// offscreen picture of the frame, with the transition grid and with the timing diagram shown.
// The goal is one frame of a 60 Hz screen, 16.7 ms.
#include "editing/programs/PhaseGroupProgramFrame.h"
#include "editing/programs/StripesControlWidget.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "support/MaximalProject.h"

#include <QApplication>
#include <QPixmap>
#include <QTabBar>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void EnsureApplication()
{
    static QApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_phase_tab_switch";
        static char *argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)app;
}

// A copy of the first phase-group program (not the entry program) with all 32 phases.
std::unique_ptr<TProgram> LargestProgram()
{
    EnsureApplication();
    static bool built = false;
    if (!built) {
        BuildMaximalProject();
        built = true;
    }
    for (int i = 0; i < Programy.Ilosc(); ++i) {
        const TProgram *p = Programy.GetProg(i);
        if (IsFazowoGrupowy(p) && !IsWE(p) && p->IleFaz == MaximalProject::Phases)
            return p->Clone();
    }
    return nullptr;
}

void SwitchTabs(benchmark::State &state, TEditorType editor)
{
    std::unique_ptr<TProgram> program = LargestProgram();
    if (!program) {
        state.SkipWithError("no phase-group program with 32 phases");
        return;
    }
    TProgFazFrame frame(nullptr, GetCurrentProject(), *program);
    frame.resize(1100, 760);
    frame.SetEditorType(editor);
    frame.show();
    QApplication::processEvents();
    int tab = 0;
    for (auto _ : state) {
        tab = (tab + 1) % MaximalProject::Phases;
        frame.Tabs()->setCurrentIndex(tab);
        const QPixmap picture = frame.grab();
        benchmark::DoNotOptimize(picture.cacheKey());
    }
    state.counters["groups"] = frame.EditorStripes()->Diagram().Count();
}

void BM_PhaseTabSwitchGrid(benchmark::State &state)
{
    SwitchTabs(state, etGrid);
}
BENCHMARK(BM_PhaseTabSwitchGrid)->Unit(benchmark::kMillisecond);

void BM_PhaseTabSwitchDiagram(benchmark::State &state)
{
    SwitchTabs(state, etStripes);
}
BENCHMARK(BM_PhaseTabSwitchDiagram)->Unit(benchmark::kMillisecond);

} // namespace
