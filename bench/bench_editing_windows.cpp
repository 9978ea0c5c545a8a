// Opening the intergreen and groups windows on the largest project (64 groups, full matrices):
// construction plus the first picture of the window, offscreen, against a plain QTableWidget of
// the same size and texts in a dialog of the same size; and one hover step of the intergreen
// grid (highlight moved, the rows and columns involved repainted).
#include "editing/groups/GroupsWindow.h"
#include "editing/groups/IntergreenMatrixWidget.h"
#include "editing/groups/IntergreenMatrixWindow.h"
#include "model/Project.h"
#include "support/MaximalProject.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>
#include <QTableWidget>
#include <QVBoxLayout>

#include <benchmark/benchmark.h>

namespace {

void EnsureApplication()
{
    static QApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_editing_windows";
        static char *argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)app;
}

void Prepare()
{
    EnsureApplication();
    static bool built = false;
    if (!built) {
        BuildMaximalProject();
        built = true;
    }
}

void BM_IntergreenWindowOpen(benchmark::State &state)
{
    Prepare();
    for (auto _ : state) {
        TIntergreenMatrixWindow window(GetCurrentProject());
        window.show();
        const QPixmap picture = window.grab();
        benchmark::DoNotOptimize(picture.cacheKey());
        window.hide();
    }
}
BENCHMARK(BM_IntergreenWindowOpen)->Unit(benchmark::kMillisecond);

// The anchor: the same 64 x 64 texts and labels copied into a plain table widget.
void BM_PlainTableWidgetOpen(benchmark::State &state)
{
    Prepare();
    const TIntergreenMatrix &matrix = GetCurrentProject().IntergreenMatrix();
    const int n = matrix.Size();
    TIntergreenGroups groups;
    groups.Load(n);
    QSize size;
    {
        TIntergreenMatrixWindow window(GetCurrentProject());
        size = window.size();
    }
    for (auto _ : state) {
        QDialog dialog;
        auto *table = new QTableWidget(n, n, &dialog);
        QStringList labels;
        for (int g = 0; g < n; ++g)
            labels << groups.Label(g);
        table->setHorizontalHeaderLabels(labels);
        table->setVerticalHeaderLabels(labels);
        for (int e = 0; e < n; ++e) {
            for (int s = 0; s < n; ++s)
                table->setItem(e, s,
                               new QTableWidgetItem(IntergreenCellText(matrix.GetValue(e, s))));
        }
        auto *layout = new QVBoxLayout(&dialog);
        layout->addWidget(table);
        dialog.resize(size);
        dialog.show();
        const QPixmap picture = dialog.grab();
        benchmark::DoNotOptimize(picture.cacheKey());
        dialog.hide();
    }
}
BENCHMARK(BM_PlainTableWidgetOpen)->Unit(benchmark::kMillisecond);

void BM_IntergreenHoverStep(benchmark::State &state)
{
    Prepare();
    TIntergreenMatrixWindow window(GetCurrentProject());
    window.show();
    QApplication::processEvents();
    TIntergreenMatrixView *grid = window.MatrixGrid();
    const QPoint a = grid->visualRect(grid->model()->index(3, 5)).center();
    const QPoint b = grid->visualRect(grid->model()->index(4, 6)).center();
    bool first = true;
    for (auto _ : state) {
        const QPoint at = first ? a : b;
        first = !first;
        QMouseEvent move(QEvent::MouseMove, at, grid->viewport()->mapToGlobal(at), Qt::NoButton,
                         Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(grid->viewport(), &move);
        // The repaint happens here, as it would before the next frame.
        QApplication::processEvents();
    }
}
BENCHMARK(BM_IntergreenHoverStep)->Unit(benchmark::kMillisecond);

void BM_GroupsWindowOpen(benchmark::State &state)
{
    Prepare();
    for (auto _ : state) {
        TfGrupy window;
        window.show();
        const QPixmap picture = window.grab();
        benchmark::DoNotOptimize(picture.cacheKey());
        window.hide();
    }
}
BENCHMARK(BM_GroupsWindowOpen)->Unit(benchmark::kMillisecond);

} // namespace
