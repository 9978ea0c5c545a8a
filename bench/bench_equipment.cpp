// Applying the equipment page: the working copy is loaded from the project and stored back,
// which rebuilds the groups, detectors and 24 V outputs and resizes both intergreen matrices.
// Measured on a maxi cabinet filled to what the tables hold.
#include "editing/equipment/EquipmentData.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <benchmark/benchmark.h>

namespace {

void FillMaxiCabinet(TEquipmentData &data)
{
    data.SetCasketType(CasketType_Maxi);
    data.SetVirtualGroupsCount(4);
    for (int address = 1; address <= 15; ++address)
        data.Place(QStringLiteral("QX-SG4"), address); // 60 groups
    // 4 × 16 I/O (72 outputs with the CPU), 5 video and 2 loop modules: 248 detectors.
    const char *small[] = {"QX-IO16", "QX-IO16", "QX-IO16", "QX-IO16", "QX-VI32", "QX-VI32",
                           "QX-VI32", "QX-VI32", "QX-VI32", "QX-LD8",  "QX-LD8"};
    int address = 32;
    for (const char *name : small)
        data.Place(QString::fromLatin1(name), address++);
}

void BM_ApplyFullMaxiCabinet(benchmark::State &state)
{
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    TEquipmentData start;
    start.Load(GetCurrentProject());
    FillMaxiCabinet(start);
    start.Store(GetCurrentProject());

    for (auto _ : state) {
        TEquipmentData data;
        data.Load(GetCurrentProject());
        data.Store(GetCurrentProject());
        benchmark::DoNotOptimize(rc.IloscGrup);
    }
    state.counters["groups"] = rc.IloscGrup;
    state.counters["detectors"] = rc.IloscDet;
    state.counters["outputs"] = rc.IloscWy24V;
}
BENCHMARK(BM_ApplyFullMaxiCabinet);

} // namespace
