// Time from process start to the first painted main window: velmora against a bare Qt main
// window built the same way, and against a window with the same menus and side bar built from
// a static list. All run offscreen and quit right after their first paint.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdlib>

#include <sys/resource.h>

namespace {

void runToFirstPaint(benchmark::State &state, const char *program, const QStringList &args)
{
    int argc = 0;
    static QCoreApplication *app = new QCoreApplication(argc, nullptr);
    Q_UNUSED(app);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VELMORA_QUIT_AFTER_PAINT"), QStringLiteral("1"));
    // Besides the wall time, the processor time the started programs used: on a busy machine
    // it is the steadier figure.
    const auto childCpuMs = [] {
        rusage usage{};
        getrusage(RUSAGE_CHILDREN, &usage);
        return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
               (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
    };
    const double cpuBefore = childCpuMs();
    for (auto _ : state) {
        QProcess process;
        process.setProcessEnvironment(env);
        process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process.start(QString::fromUtf8(program), args);
        if (!process.waitForFinished(60000) || process.exitCode() != 0) {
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

} // namespace

BENCHMARK(BM_BareWindowFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_MenusWindowFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_VelmoraFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_VelmoraFirstPaintWithExample)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);
