// The safety check as the editors run it and as velmora-cli runs it.
//  - One program of 64 groups and 32 phases with full matrices (every pair of groups in
//    conflict): checked on every edit, so it must fit in one 60 Hz frame (16 ms), with or
//    without making the checker first; one transition of it alone.
//  - "velmora-cli check" against "velmora-cli dump" of the maximal project, each as a whole
//    process: the processor time of both, round after round, and their ratio (at most 2).
#include "files/ProjectFile.h"
#include "model/Helpers.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "support/MaximalProject.h"
#include "transitions/SafetyCheck.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <vector>

#include <sys/resource.h>

namespace {

struct TLargestProgram
{
    TIntergreenMatrix Base{MaxGrup};
    TIntergreenMatrix Correction{MaxGrup};
    TProgramFazowoGrupowy Program;
};

// 64 groups of every type, every ordered pair with a time of 1..12 s (some corrected), 32
// phases of random members and hold times.
const TLargestProgram &largestProgram()
{
    static const TLargestProgram *largest = [] {
        auto *p = new TLargestProgram;
        std::mt19937 random(25);
        CzyscZmienne();
        rc.IloscGrup = MaxGrup;
        const quint8 types[] = {tgrK, tgrP, tgrT, tgrS, tgrR, tgrGB, tgrYB, tgrK2, tgrZO};
        for (int g = 1; g <= MaxGrup; ++g) {
            Grupy[g].Nr = quint8(g);
            Grupy[g].Typ = types[g % 9];
            Grupy[g].Nazwa = "G" + QByteArray::number(g);
        }
        for (int e = 0; e < MaxGrup; ++e)
            for (int s = 0; s < MaxGrup; ++s) {
                if (e == s)
                    continue;
                p->Base.SetValue(e, s, int(random() % 12) + 1);
                if (random() % 8 == 0)
                    p->Correction.SetValue(e, s, 1);
            }
        p->Program.Nazwa = "Najwiekszy";
        p->Program.IleFaz = MaxFaz;
        for (int f = 1; f <= MaxFaz; ++f)
            for (int g = 0; g < MaxGrup; ++g) {
                SetBit(p->Program.Fazy[f].Grupy, g, random() % 4 == 0);
                for (int t = 1; t <= MaxFaz; ++t)
                    p->Program.Fazy[f].TPG[t][g + 1] = quint8(random() % 40);
            }
        return p;
    }();
    return *largest;
}

void BM_CheckOneProgram(benchmark::State &state)
{
    const TLargestProgram &p = largestProgram();
    const TSafetyChecker checker(TSafetyInput{p.Base, p.Correction});
    size_t found = 0;
    for (auto _ : state) {
        const auto violations = checker.CheckProgram(2, p.Program);
        found = violations.size();
        benchmark::DoNotOptimize(violations.data());
    }
    state.counters["violations"] = double(found);
}

// As an editor that makes the checker anew for the matrices it holds.
void BM_CheckOneProgramWithChecker(benchmark::State &state)
{
    const TLargestProgram &p = largestProgram();
    for (auto _ : state) {
        const TSafetyChecker checker(TSafetyInput{p.Base, p.Correction});
        benchmark::DoNotOptimize(checker.CheckProgram(2, p.Program).data());
    }
}

void BM_CheckOneTransition(benchmark::State &state)
{
    const TLargestProgram &p = largestProgram();
    const TSafetyChecker checker(TSafetyInput{p.Base, p.Correction});
    for (auto _ : state)
        benchmark::DoNotOptimize(checker.CheckTransition(2, p.Program, 1, 2).data());
}

double childCpuMs()
{
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
}

const QString &maximalFile()
{
    static const QString path = [] {
        BuildMaximalProject();
        const QString dir = QDir::temp().filePath(QStringLiteral("velmora-bench"));
        QDir().mkpath(dir);
        const QString file = QDir(dir).filePath(QStringLiteral("maximal-safety.prg"));
        QFile::remove(file);
        ZapisProjektu(file, GetCurrentProject());
        return file;
    }();
    return path;
}

// Runs velmora-cli with its output thrown away; the exit code.
int runCli(const QStringList &args)
{
    QProcess process;
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(QStringLiteral(VELMORA_CLI), args);
    return process.waitForFinished(600000) ? process.exitCode() : -1;
}

// check and dump in turn, round after round, so that a machine that gets busier or quieter
// weighs on both alike; the medians of their processor times and the ratio.
void BM_CheckToDumpRatio(benchmark::State &state)
{
    int argc = 0;
    static QCoreApplication *app = new QCoreApplication(argc, nullptr);
    Q_UNUSED(app);
    const QString &path = maximalFile();
    std::vector<double> check, dump;
    for (auto _ : state) {
        double before = childCpuMs();
        if (runCli({QStringLiteral("check"), path}) != 1) {
            state.SkipWithError("check did not report the maximal project's violations");
            return;
        }
        check.push_back(childCpuMs() - before);
        before = childCpuMs();
        if (runCli({QStringLiteral("dump"), path}) != 0) {
            state.SkipWithError("dump failed");
            return;
        }
        dump.push_back(childCpuMs() - before);
    }
    const auto median = [](std::vector<double> v) {
        std::sort(v.begin(), v.end());
        return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
    };
    state.counters["check_cpu_ms"] = median(check);
    state.counters["dump_cpu_ms"] = median(dump);
    state.counters["check_to_dump"] = median(check) / median(dump);
}

} // namespace

BENCHMARK(BM_CheckOneProgram)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckOneProgramWithChecker)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckOneTransition)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckToDumpRatio)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(7);
