// The printed documentation of the maximal project: laying it out and showing its first page
// (what a user compares with a PDF viewer opening a file), and the whole PDF against painting
// the finished pages alone (the goal: within 2x).
#include "model/Project.h"
#include "printing/Documentation.h"
#include "printing/PdfExport.h"
#include "support/MaximalProject.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

namespace {

const TProject &maximalProject()
{
    static const bool built = (BuildMaximalProject(), true);
    (void)built;
    return GetCurrentProject();
}

TPrintOptions options()
{
    TPrintOptions o;
    o.PrintDate = QStringLiteral("13.12.2026");
    o.AppVersion = QStringLiteral("1.11.0.0");
    return o;
}

void BM_LayoutMaximal(benchmark::State &state)
{
    const TProject &project = maximalProject();
    int pages = 0;
    for (auto _ : state) {
        const TPrintDocument doc = BuildDocumentation(project, options());
        pages = int(doc.Pages.size());
    }
    state.counters["pages"] = pages;
}

// The preview's first view: the whole layout, then page 1 at 82.4 % on a 96 dpi screen.
void BM_LayoutAndFirstPageMaximal(benchmark::State &state)
{
    const TProject &project = maximalProject();
    for (auto _ : state) {
        const TPrintDocument doc = BuildDocumentation(project, options());
        const double dotsPerMm = 96 / 25.4 * 0.824;
        QImage image(qCeil(210 * dotsPerMm), qCeil(297 * dotsPerMm), QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        PaintPage(painter, doc.Pages.first(), dotsPerMm);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

void BM_PdfWholeMaximal(benchmark::State &state)
{
    const TProject &project = maximalProject();
    qsizetype size = 0;
    for (auto _ : state) {
        const QByteArray pdf = PdfBytes(BuildDocumentation(project, options()));
        size = pdf.size();
    }
    state.counters["pdf_bytes"] = double(size);
}

void BM_PdfPaintOnlyMaximal(benchmark::State &state)
{
    const TPrintDocument doc = BuildDocumentation(maximalProject(), options());
    for (auto _ : state) {
        const QByteArray pdf = PdfBytes(doc);
        benchmark::DoNotOptimize(pdf.constData());
    }
    state.counters["pages"] = int(doc.Pages.size());
}

BENCHMARK(BM_LayoutMaximal)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_LayoutAndFirstPageMaximal)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PdfWholeMaximal)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);
BENCHMARK(BM_PdfPaintOnlyMaximal)
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true);

} // namespace

// Fonts and painting need a GUI application; the offscreen platform needs no display.
int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
