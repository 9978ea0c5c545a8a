// What a code editor does whenever it gains focus or changes size: rebuild the notation's name
// list for the maximal project, turn it into completion items and coloured words, and hand the
// words to the editor. The goal: within one 60 Hz frame (16.7 ms), so focusing never stutters.
// TworzNazwy alone is the part every generation pays as well.
#include "editing/usercode/CodeEditorFrame.h"
#include "editing/usercode/NotationWords.h"
#include "generation/Precompiler.h"
#include "support/MaximalProject.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

void maximalProject()
{
    static const bool built = (BuildMaximalProject(), true);
    (void)built;
}

QApplication &application()
{
    static int argc = 1;
    static char name[] = "bench_editing";
    static char *argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

void BM_TworzNazwyMaximal(benchmark::State &state)
{
    maximalProject();
    for (auto _ : state) {
        const TSortedNames &names = TworzNazwy();
        benchmark::DoNotOptimize(names.Count());
    }
}
BENCHMARK(BM_TworzNazwyMaximal)->Unit(benchmark::kMillisecond);

void BM_CompletionAndStyleWordsMaximal(benchmark::State &state)
{
    maximalProject();
    qsizetype items = 0;
    for (auto _ : state) {
        const TNotationWords words = BuildNotationWords(TworzNazwy());
        items = words.Items.size();
        benchmark::DoNotOptimize(words.ValueWords.size());
    }
    state.counters["items"] = double(items);
}
BENCHMARK(BM_CompletionAndStyleWordsMaximal)->Unit(benchmark::kMillisecond);

// The editor's whole refresh: the above plus the words handed to Scintilla and the text
// coloured again (a function of 40 lines using the project's names).
void BM_EditorRefreshMaximal(benchmark::State &state)
{
    maximalProject();
    application();
    TfrEditor editor;
    QString text;
    for (int i = 0; i < 40; ++i)
        text += QStringLiteral("if (G%1_K == sygG && Swieto(0)) licznik = 0x%2; // linia %1\r\n")
                    .arg(i + 1)
                    .arg(i, 2, 16, QLatin1Char('0'));
    editor.SetText(text);
    for (auto _ : state)
        editor.RefreshNames();
}
BENCHMARK(BM_EditorRefreshMaximal)->Unit(benchmark::kMillisecond);

} // namespace
