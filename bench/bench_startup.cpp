// Time from process start to the first painted main window: velmora against a bare Qt main
// window built the same way. Both run offscreen and quit right after their first paint.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <cstdlib>

namespace {

void runToFirstPaint(benchmark::State &state, const char *program, const QStringList &args)
{
    int argc = 0;
    static QCoreApplication *app = new QCoreApplication(argc, nullptr);
    Q_UNUSED(app);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("VELMORA_QUIT_AFTER_PAINT"), QStringLiteral("1"));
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
}

void BM_BareWindowFirstPaint(benchmark::State &state)
{
    runToFirstPaint(state, VELMORA_BARE_WINDOW, {});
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
BENCHMARK(BM_VelmoraFirstPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(BM_VelmoraFirstPaintWithExample)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(20);
