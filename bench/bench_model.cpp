// Costs of the model operations that editors and the generator repeat: building the maximal
// project, copying the program list as an editor opens, combining the intergreen matrices and
// copying them (which must not copy cells), and the name search behind every name cell.
#include "model/Names.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "support/MaximalProject.h"

#include <benchmark/benchmark.h>

static void BM_BuildMaximalProject(benchmark::State &state)
{
    for (auto _ : state)
        BuildMaximalProject();
}
BENCHMARK(BM_BuildMaximalProject)->Unit(benchmark::kMillisecond);

static void BM_CloneMaximalProgramList(benchmark::State &state)
{
    BuildMaximalProject();
    for (auto _ : state) {
        TProgramy copy = Programy.Clone();
        benchmark::DoNotOptimize(copy.Ilosc());
    }
}
BENCHMARK(BM_CloneMaximalProgramList)->Unit(benchmark::kMillisecond);

static void BM_CombineIntergreen64(benchmark::State &state)
{
    BuildMaximalProject();
    const TProject &p = GetCurrentProject();
    for (auto _ : state) {
        const TIntergreenMatrix sum =
            CombinedIntergreen(p.IntergreenMatrix(), p.IntergreenCorMatrix());
        benchmark::DoNotOptimize(sum.ToByteTable());
    }
}
BENCHMARK(BM_CombineIntergreen64)->Unit(benchmark::kMicrosecond);

static void BM_CopyIntergreenThenWriteOneCell(benchmark::State &state)
{
    BuildMaximalProject();
    const TIntergreenMatrix &base = GetCurrentProject().IntergreenMatrix();
    for (auto _ : state) {
        TIntergreenMatrix copy = base; // shares the cells
        if (state.range(0))
            copy.SetValue(3, 4, 99); // first write separates
        benchmark::DoNotOptimize(copy.MaxValue());
    }
}
BENCHMARK(BM_CopyIntergreenThenWriteOneCell)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

static void BM_SzukajNazwyMiss(benchmark::State &state)
{
    BuildMaximalProject();
    const QString name = QStringLiteral("nieznana_nazwa");
    for (auto _ : state)
        benchmark::DoNotOptimize(SzukajNazwy(bezNONE, name));
}
BENCHMARK(BM_SzukajNazwyMiss)->Unit(benchmark::kMicrosecond);
