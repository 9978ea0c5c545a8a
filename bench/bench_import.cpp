// Speed of the two ways outside data enters a project: reading an old binary project file and
// loading and importing a SCATS XML201 file, each at the largest size the tables hold.
#include "files/legacy/LegacyFileWriter.h"
#include "import/SCATSXml.h"

#include "files/LegacyReader.h"
#include "import/SCATSImport.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <benchmark/benchmark.h>

namespace {

// 64 groups, 255 detectors, 20 programs of 32 phases each: the largest old file.
LegacyFixture::TOldProject LargestOldProject()
{
    LegacyFixture::TOldProject p = LegacyFixture::Sample();
    p.Modules.clear();
    p.Groups.clear();
    for (int i = 1; i <= 64; ++i) {
        LegacyFixture::TGroupRec g;
        g.Nazwa = "G" + QByteArray::number(i);
        g.Nr = i;
        p.Groups.append(g);
    }
    p.Detectors.clear();
    for (int i = 1; i <= 255; ++i) {
        LegacyFixture::TDetectorRec d;
        d.Nazwa = "D" + QByteArray::number(i);
        d.Nr = i;
        p.Detectors.append(d);
    }
    p.BaseMatrix = QByteArray(64 * 64, char(3));
    p.CorMatrix = QByteArray(64 * 64, char(255));
    LegacyFixture::TProgramRec fg;
    fg.Kind = "Fazowo-grupowy";
    for (int f = 0; f < 32; ++f)
        fg.FgPhases.append(LegacyFixture::TFgPhaseRec());
    p.Programs = {LegacyFixture::TProgramRec(), p.Programs[1]};
    while (p.Programs.size() < 20) {
        fg.Nazwa = "P" + QByteArray::number(p.Programs.size());
        p.Programs.append(fg);
    }
    return p;
}

void BM_LegacyRead1_10(benchmark::State &state)
{
    QByteArray data(LegacyHeaderSize, '\0');
    data[0] = 1;
    data[1] = 10;
    data += LegacyFixture::Body(10, LargestOldProject());
    for (auto _ : state) {
        CzyscZmienne();
        TProject project;
        ReadLegacyProject(110, data, project);
        benchmark::DoNotOptimize(Programy.Ilosc());
    }
    state.SetBytesProcessed(state.iterations() * data.size());
}
BENCHMARK(BM_LegacyRead1_10)->Unit(benchmark::kMillisecond);

// 64 groups, 32 phases with every group listed, a transition from every phase to the next
// with every group, and a full intergreen matrix.
QByteArray LargestScatsFile()
{
    using namespace SCATSXml;
    QString groups, phases, transitions;
    QStringList cells;
    QStringList phaseEntries, transitionEntries;
    for (int g = 1; g <= 64; ++g) {
        groups += Group(QStringLiteral("S%1").arg(g), QStringLiteral("piesza"), 3, 8);
        phaseEntries.append(QStringLiteral("S%1:%2").arg(g).arg(g % 2 ? "gruen" : "rot"));
        transitionEntries.append(QStringLiteral("S%1:%2").arg(g).arg(g % 7));
        for (int h = 1; h <= 64; ++h)
            cells.append(QStringLiteral("S%1:S%2:%3").arg(g).arg(h).arg((g + h) % 9));
    }
    for (int f = 1; f <= 32; ++f) {
        phases += Phase(QStringLiteral("F%1").arg(f), phaseEntries);
        transitions += Transition(QStringLiteral("T%1").arg(f), QStringLiteral("F%1").arg(f),
                                  QStringLiteral("F%1").arg(f % 32 + 1), transitionEntries);
    }
    return Document(groups, phases, transitions, Matrix(cells));
}

void BM_SCATSLoad(benchmark::State &state)
{
    const QByteArray xml = LargestScatsFile();
    for (auto _ : state) {
        TSCATSFile file;
        file.Load(xml);
        benchmark::DoNotOptimize(file.Groups().size());
    }
    state.SetBytesProcessed(state.iterations() * xml.size());
}
BENCHMARK(BM_SCATSLoad)->Unit(benchmark::kMillisecond);

void BM_SCATSImport(benchmark::State &state)
{
    TSCATSFile file;
    file.Load(LargestScatsFile());
    for (auto _ : state) {
        state.PauseTiming();
        CzyscZmienne();
        rc.IloscGrup = MaxGrup;
        TProject project;
        state.ResumeTiming();
        TSCATSImport(project).ImportSCATS(file, TSCATSImportOptions());
    }
}
BENCHMARK(BM_SCATSImport)->Unit(benchmark::kMicrosecond);

} // namespace
