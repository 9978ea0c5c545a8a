// velmora-cli diff of two large projects against a dump of one, each a whole process from start
// to exit: reading two projects and comparing their documents should cost at most about twice
// reading and writing one.
#include "files/ProjectFile.h"
#include "model/Helpers.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "support/MaximalProject.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

namespace {

// Two maximal projects that differ in a group's name, an intergreen time, a phase's groups and a
// transition time.
struct TProjects
{
    QTemporaryDir dir;
    QString a, b;

    TProjects()
    {
        int argc = 0;
        static QCoreApplication *app = new QCoreApplication(argc, nullptr);
        Q_UNUSED(app);
        a = dir.filePath(QStringLiteral("a.prg"));
        b = dir.filePath(QStringLiteral("b.prg"));
        BuildMaximalProject();
        ZapisProjektu(a, GetCurrentProject());
        Grupy[3].Nazwa = "Zmieniona";
        GetCurrentProject().IntergreenMatrix().SetValue(1, 2, 9);
        TProgramFazowoGrupowy *program = nullptr;
        for (int p = 0; p < Programy.Ilosc() && !program; ++p) {
            if (IsFazowoGrupowy(Programy.GetProg(p)) && !IsWE(Programy.GetProg(p)))
                program = Programy.GetProgFazowy(p);
        }
        if (program) {
            SetBit(program->Fazy[1].Grupy, 5, !GetBit(program->Fazy[1].Grupy, 5));
            program->Fazy[2].TPG[1][1] = quint8(program->Fazy[2].TPG[1][1] + 1);
        }
        ZapisProjektu(b, GetCurrentProject());
    }
};

TProjects &projects()
{
    static TProjects p;
    return p;
}

double childCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

// Runs velmora-cli with its output thrown away; the exit code, -1 when it did not finish.
int runCli(const QStringList &args)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(QStringLiteral(VELMORA_CLI), args);
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit)
        return -1;
    return process.exitCode();
}

void BM_DumpProcess(benchmark::State &state)
{
    TProjects &p = projects();
    const double before = childCpuMs();
    for (auto _ : state) {
        if (runCli({QStringLiteral("dump"), p.a}) != 0)
            state.SkipWithError("dump failed");
    }
    state.counters["cpu_ms"] = (childCpuMs() - before) / double(state.iterations());
}

void BM_DiffProcess(benchmark::State &state)
{
    TProjects &p = projects();
    const double before = childCpuMs();
    for (auto _ : state) {
        if (runCli({QStringLiteral("diff"), p.a, p.b}) != 1)
            state.SkipWithError("diff did not find the differences");
    }
    state.counters["cpu_ms"] = (childCpuMs() - before) / double(state.iterations());
}

// Both in turn, so that the load of the machine weighs on both alike; the ratio of the
// processor times is the figure to keep below 2.
void BM_DiffToDumpRatio(benchmark::State &state)
{
    TProjects &p = projects();
    double dumpMs = 0, diffMs = 0;
    for (auto _ : state) {
        double t = childCpuMs();
        runCli({QStringLiteral("dump"), p.a});
        dumpMs += childCpuMs() - t;
        t = childCpuMs();
        runCli({QStringLiteral("diff"), p.a, p.b});
        diffMs += childCpuMs() - t;
    }
    state.counters["dump_cpu_ms"] = dumpMs / double(state.iterations());
    state.counters["diff_cpu_ms"] = diffMs / double(state.iterations());
    state.counters["ratio"] = dumpMs > 0 ? diffMs / dumpMs : 0;
}

} // namespace

BENCHMARK(BM_DumpProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DiffProcess)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DiffToDumpRatio)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);
