// Time from process start to the first painted main window: velmora against a bare Qt main
// window built the same way, and against a window with the same menus and side bar built from
// a static list. All run offscreen and quit right after their first paint.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>

#include <algorithm>
#include <vector>

#include <sys/resource.h>

namespace {

// The started programs run offscreen and quit after their first paint.
QProcessEnvironment firstPaintEnvironment()
{
    int argc = 0;
    static QCoreApplication *app = new QCoreApplication(argc, nullptr);
    Q_UNUSED(app);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VELMORA_QUIT_AFTER_PAINT"), QStringLiteral("1"));
    return env;
}

// Besides the wall time, the processor time the started programs used: on a busy machine it is
// the steadier figure.
double childCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// Starts the program and waits for it; false unless it quit cleanly.
bool runOnce(const QProcessEnvironment &env, const char *program, const QStringList &args)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QString::fromUtf8(program), args);
    return process.waitForFinished(60000) && process.exitCode() == 0;
}

void runToFirstPaint(benchmark::State &state, const char *program, const QStringList &args)
{
    const QProcessEnvironment env = firstPaintEnvironment();
    const double cpuBefore = childCpuMs();
    for (auto _ : state) {
        if (!runOnce(env, program, args)) {
            state.SkipWithError("the program did not start and quit cleanly");
            return;
        }
    }
    state.counters["cpu_ms"] = (childCpuMs() - cpuBefore) / double(state.iterations());
}

void BM_BareWindowFirstPaint(benchmark::State &state)
{
    runToFirstPaint(state, VELMORA_BARE_WINDOW, {});
}

void BM_MenusWindowFirstPaint(benchmark::State &state)
{
    runToFirstPaint(state, VELMORA_MENUS_WINDOW, {});
}

void BM_VelmoraFirstPaint(benchmark::State &state)
{
    runToFirstPaint(state, VELMORA_GUI, {});
}

void BM_VelmoraFirstPaintWithExample(benchmark::State &state)
{
    runToFirstPaint(state, VELMORA_GUI, {QStringLiteral(VELMORA_EXAMPLES_DIR "/skrzyzowanie.prg")});
}

// The three programs in turn, round after round, so that a machine that gets busier or quieter
// during the run weighs on all of them alike. Reports the median processor time of each and the
// ratios of velmora to both yardsticks.
void BM_StartupRatios(benchmark::State &state)
{
    const QProcessEnvironment env = firstPaintEnvironment();
    const char *const programs[] = {VELMORA_BARE_WINDOW, VELMORA_MENUS_WINDOW, VELMORA_GUI};
    std::vector<double> times[3];
    for (auto _ : state) {
        for (int i = 0; i < 3; ++i) {
            const double before = childCpuMs();
            if (!runOnce(env, programs[i], {})) {
                state.SkipWithError("the program did not start and quit cleanly");
                return;
            }
            times[i].push_back(childCpuMs() - before);
        }
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    const double bare = median(times[0]);
    const double menus = median(times[1]);
    const double velmora = median(times[2]);
    state.counters["bare_cpu_ms"] = bare;
    state.counters["menus_cpu_ms"] = menus;
    state.counters["velmora_cpu_ms"] = velmora;
    state.counters["to_menus"] = velmora / menus;
    state.counters["to_bare"] = velmora / bare;
}

} // namespace

BENCHMARK(BM_BareWindowFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_MenusWindowFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_VelmoraFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_VelmoraFirstPaintWithExample)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);
BENCHMARK(BM_StartupRatios)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(30);
