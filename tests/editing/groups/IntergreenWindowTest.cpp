// The intergreen windows offscreen: entering cells through the grid's editor, "OK" with its
// checks, "Korekta", "Anuluj", the dirty flag, and what the grid shows (checkerboard, fixed
// cells, the hover highlight and which parts a hover move repaints).
#include "editing/groups/IntergreenMatrixWidget.h"
#include "editing/groups/IntergreenMatrixWindow.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "support/MaximalProject.h"
#include "support/ScriptedQuestions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QHeaderView>
#include <QLineEdit>
#include <QPaintEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>
#include <QTimer>

namespace {

// Twelve groups on crossing A except group 7 (crossing B); group 3 has no name.
void Project12()
{
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    rc.IloscGrup = 12;
    for (int i = 1; i <= 12; ++i) {
        Grupy[i].Nr = quint8(i);
        Grupy[i].Sk = i == 7 ? 1 : 0;
        if (i != 3)
            Grupy[i].Nazwa = TextToAnsi(QStringLiteral("Grupa%1").arg(i));
    }
    GetCurrentProject().IntergreenMatrix().Resize(12);
    GetCurrentProject().IntergreenCorMatrix().Resize(12);
    SetZmiana(false);
}

// Records the regions the grid's viewport repaints.
class TPaintSpy : public QObject
{
public:
    QRegion painted;
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent *>(event)->region();
        return false;
    }
};

} // namespace

class TIntergreenWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        Project12();
        fLog = {};
        fQuestions = std::make_unique<TQuestionsScope>(fLog);
    }
    void cleanup() { fQuestions.reset(); }

    void captionAndEditability()
    {
        TIntergreenMatrixWindow window(GetCurrentProject());
        QCOMPARE(window.windowTitle(),
                 QStringLiteral("Tablica minimalnych czasów międzyzielonych"));
        TIntergreenModel *model = window.MatrixGrid()->Model();
        QCOMPARE(model->rowCount(), 12);
        QVERIFY(!(model->flags(model->index(4, 4)) & Qt::ItemIsSelectable));
        QVERIFY(!(model->flags(model->index(4, 4)) & Qt::ItemIsEditable));
        QVERIFY(!(model->flags(model->index(2, 6)) & Qt::ItemIsEditable));
        QVERIFY(model->flags(model->index(2, 5)) & Qt::ItemIsEditable);
        QCOMPARE(model->headerData(0, Qt::Vertical, Qt::DisplayRole).toString(),
                 QStringLiteral("Grupa1 [1] "));
        QVERIFY(!window.CorrectionButton()->isHidden());
    }

    void typedCellsStoredOnOk_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("second");
        QTest::addColumn<QString>("error");
        QTest::newRow("both directions") << "7"
                                         << "5" << QString();
        QTest::newRow("a zero is a conflict") << "0"
                                              << "0" << QString();
        QTest::newRow("one direction only") << "7"
                                            << "" << BaseSymmetryError;
    }
    void typedCellsStoredOnOk()
    {
        QFETCH(QString, first);
        QFETCH(QString, second);
        QFETCH(QString, error);
        TIntergreenMatrixWindow window(GetCurrentProject());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Type(window.MatrixGrid(), 0, 1, first);
        Type(window.MatrixGrid(), 1, 0, second);
        QTest::mouseClick(window.OkButton(), Qt::LeftButton);
        const TIntergreenMatrix &base = GetCurrentProject().IntergreenMatrix();
        if (error.isEmpty()) {
            QVERIFY(fLog.errors.isEmpty());
            QCOMPARE(window.result(), int(QDialog::Accepted));
            QCOMPARE(base.GetValue(0, 1), TNullableInt(first.toInt()));
            QCOMPARE(base.GetValue(1, 0), TNullableInt(second.toInt()));
            QVERIFY(GetZmiana());
        } else {
            QCOMPARE(fLog.errors, QStringList{error});
            QVERIFY(window.isVisible());
            QVERIFY(!base.GetValue(0, 1).HasValue());
            QVERIFY(!GetZmiana());
        }
    }

    void refusedTyping_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("fraction") << "2.5"
                                  << "25";
        QTest::newRow("above a byte") << "255"
                                      << "25";
        QTest::newRow("negative base") << "-3"
                                       << "3";
        QTest::newRow("letters") << "ab"
                                 << "";
    }
    void refusedTyping()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        TIntergreenMatrixWindow window(GetCurrentProject());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Type(window.MatrixGrid(), 0, 1, typed);
        QCOMPARE(window.MatrixGrid()->Model()->index(0, 1).data().toString(), shown);
        // Nor does the model take what the editor would have refused.
        QVERIFY(!window.MatrixGrid()->Model()->setData(window.MatrixGrid()->Model()->index(0, 1),
                                                       typed, Qt::EditRole));
    }

    void cancelChangesNothing()
    {
        TIntergreenMatrixWindow window(GetCurrentProject());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Type(window.MatrixGrid(), 0, 1, QStringLiteral("4"));
        Type(window.MatrixGrid(), 1, 0, QStringLiteral("4"));
        QTest::mouseClick(window.CancelButton(), Qt::LeftButton);
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QVERIFY(!GetCurrentProject().IntergreenMatrix().GetValue(0, 1).HasValue());
        QVERIFY(!GetZmiana());
        QVERIFY(fLog.asked.isEmpty());
    }

    void correction_data()
    {
        QTest::addColumn<QString>("correction");
        QTest::addColumn<bool>("correctionOk");
        QTest::addColumn<QString>("error");
        QTest::newRow("kept on its OK") << "-1" << true << QString();
        QTest::newRow("dropped on its Anuluj") << "-1" << false << QString();
        QTest::newRow("sum -1 refused")
            << "-3" << true
            << QStringLiteral("Czas międzyzielony z korektą dla grupy kończącej Grupa1 [1] i "
                              "grupy rozpoczynającej Grupa2 [2] wynosi -1, a musi mieścić się w "
                              "zakresie od 0 do 254");
        QTest::newRow("one-sided correction") << "" << true << QString();
    }
    void correction()
    {
        QFETCH(QString, correction);
        QFETCH(bool, correctionOk);
        QFETCH(QString, error);
        TIntergreenMatrixWindow window(GetCurrentProject());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        Type(window.MatrixGrid(), 0, 1, QStringLiteral("2"));
        Type(window.MatrixGrid(), 1, 0, QStringLiteral("2"));
        bool seen = false;
        QTimer::singleShot(0, this, [&] {
            auto *dialog =
                qobject_cast<TIntergreenMatrixBaseWindow *>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            seen = true;
            QCOMPARE(dialog->windowTitle(), window.windowTitle());
            if (correction.isEmpty()) {
                // A correction on one side only: (2, 3) gets a value where the base has none.
                Type(dialog->MatrixGrid(), 2, 3, QStringLiteral("3"));
            } else {
                Type(dialog->MatrixGrid(), 0, 1, correction);
            }
            QTest::mouseClick(correctionOk ? dialog->OkButton() : dialog->CancelButton(),
                              Qt::LeftButton);
        });
        QTest::mouseClick(window.CorrectionButton(), Qt::LeftButton);
        QVERIFY(seen);
        QTest::mouseClick(window.OkButton(), Qt::LeftButton);
        const TIntergreenMatrix &cor = GetCurrentProject().IntergreenCorMatrix();
        if (correction.isEmpty()) {
            QCOMPARE(fLog.errors, QStringList{SumSymmetryError});
            QVERIFY(!GetZmiana());
        } else if (!error.isEmpty()) {
            QCOMPARE(fLog.errors, QStringList{error});
            QVERIFY(window.isVisible());
            QVERIFY(!cor.GetValue(0, 1).HasValue());
            QVERIFY(!GetCurrentProject().IntergreenMatrix().GetValue(0, 1).HasValue());
            QVERIFY(!GetZmiana());
        } else {
            QVERIFY(fLog.errors.isEmpty());
            QCOMPARE(cor.GetValue(0, 1),
                     correctionOk ? TNullableInt(correction.toInt()) : TNullableInt());
            QCOMPARE(GetCurrentProject().IntergreenMatrix().GetValue(0, 1), TNullableInt(2));
            QVERIFY(GetZmiana());
        }
    }

    void colours()
    {
        TIntergreenMatrixWindow window(GetCurrentProject());
        window.resize(1000, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TIntergreenMatrixView *grid = window.MatrixGrid();
        const QImage image = grid->viewport()->grab().toImage();
        const QColor fixed = QApplication::palette().color(QPalette::Button);
        // Row group 3, column group 12 lies in another block of ten than column group 5.
        QCOMPARE(Pixel(grid, image, 2, 11), IntergreenShadeB);
        QCOMPARE(Pixel(grid, image, 2, 4), IntergreenShadeA);
        QVERIFY(Pixel(grid, image, 2, 11) != Pixel(grid, image, 2, 4));
        QCOMPARE(Pixel(grid, image, 11, 10), IntergreenShadeA);
        // The diagonal and the cells of groups on two crossings are fixed.
        QCOMPARE(Pixel(grid, image, 4, 4), fixed);
        QCOMPARE(Pixel(grid, image, 2, 6), fixed);
        QCOMPARE(Pixel(grid, image, 6, 2), fixed);
    }

    void hover()
    {
        TIntergreenMatrixWindow window(GetCurrentProject());
        window.resize(1000, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        TIntergreenMatrixView *grid = window.MatrixGrid();
        const auto centre = [grid](int r, int c) {
            return grid->visualRect(grid->model()->index(r, c)).center();
        };
        QTest::mouseMove(grid->viewport(), centre(3, 5));
        QApplication::processEvents();
        const QImage image = grid->viewport()->grab().toImage();
        const QColor a = IntergreenShadeA;
        QCOMPARE(Pixel(grid, image, 3, 5), Darkened(a)); // the cell itself
        QCOMPARE(Pixel(grid, image, 3, 9), Darkened(a)); // its row
        QCOMPARE(Pixel(grid, image, 9, 5), Darkened(a)); // its column
        QCOMPARE(Pixel(grid, image, 5, 3), Darkened(a)); // the mirror cell
        QCOMPARE(Pixel(grid, image, 8, 9), a);           // elsewhere
        QCOMPARE(Pixel(grid, image, 3, 11), Darkened(IntergreenShadeB));
        // The labels of the hovered row and column darken too.
        const QImage rows = grid->verticalHeader()->viewport()->grab().toImage();
        const int labelX = grid->verticalHeader()->width() - 3;
        const int rowY = grid->rowViewportPosition(3) + 2;
        const QColor fixed = QApplication::palette().color(QPalette::Button);
        QCOMPARE(rows.pixelColor(labelX, rowY), Darkened(fixed));
        QCOMPARE(rows.pixelColor(labelX, grid->rowViewportPosition(8) + 2), fixed);

        // The next step repaints the rows and columns involved, not the whole grid.
        TPaintSpy spy;
        grid->viewport()->installEventFilter(&spy);
        QTest::mouseMove(grid->viewport(), centre(3, 6));
        QApplication::processEvents();
        grid->viewport()->removeEventFilter(&spy);
        QVERIFY(!spy.painted.isEmpty());
        const auto cell = [grid](int r, int c) {
            return grid->visualRect(grid->model()->index(r, c));
        };
        QVERIFY(spy.painted.contains(cell(3, 10).center()));
        QVERIFY(spy.painted.contains(cell(10, 6).center()));
        QVERIFY(spy.painted.contains(cell(6, 3).center()));
        QVERIFY(!spy.painted.intersects(cell(10, 10)));
        QVERIFY(!spy.painted.intersects(cell(8, 9)));
    }

    // The grid from the keyboard alone: Tab gives a current cell, typing and F2 edit it, Enter
    // stores and moves on without closing the window.
    void keyboard_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QPoint>("current"); // (column, row) after the keys
        QTest::addColumn<QString>("cell");   // what (ending 1, starting 2) holds then
        QTest::newRow("tab in") << "" << QPoint(1, 0) << "";
        QTest::newRow("digit edits, Enter stores and moves on") << "5\n" << QPoint(2, 0) << "5";
        QTest::newRow("F2 edits") << "[F2]7\n" << QPoint(2, 0) << "7";
        QTest::newRow("Enter without an edit moves on") << "\n" << QPoint(2, 0) << "";
        QTest::newRow("arrows skip the diagonal") << "[Down][Left]" << QPoint(0, 2) << "";
        QTest::newRow("row wraps") << "[End]\n" << QPoint(0, 1) << "";
        QTest::newRow("Escape drops the edit") << "4[Esc]" << QPoint(1, 0) << "";
        // Group 7 is on the other crossing: its cells take no value, and a digit moves nothing.
        QTest::newRow("digit on a cell that cannot be entered")
            << "[Right][Right][Right][Right][Right]5" << QPoint(6, 0) << "";
    }
    void keyboard()
    {
        QFETCH(QString, keys);
        QFETCH(QPoint, current);
        QFETCH(QString, cell);
        TIntergreenMatrixWindow window(GetCurrentProject());
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        TIntergreenMatrixView *grid = window.MatrixGrid();
        grid->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < keys.size(); ++i) {
            QWidget *target = QApplication::focusWidget();
            QVERIFY(target);
            if (keys[i] == u'[') {
                const int end = keys.indexOf(u']', i);
                const QString name = keys.mid(i + 1, end - i - 1);
                const Qt::Key key = name == QLatin1String("F2")      ? Qt::Key_F2
                                    : name == QLatin1String("Down")  ? Qt::Key_Down
                                    : name == QLatin1String("Left")  ? Qt::Key_Left
                                    : name == QLatin1String("Right") ? Qt::Key_Right
                                    : name == QLatin1String("End")   ? Qt::Key_End
                                                                     : Qt::Key_Escape;
                QTest::keyClick(target, key);
                i = end;
            } else if (keys[i] == u'\n') {
                QTest::keyClick(target, Qt::Key_Return);
            } else {
                QTest::keyClick(target, keys[i].toLatin1());
            }
            QApplication::processEvents();
        }
        QVERIFY(window.isVisible());
        QCOMPARE(window.result(), 0);
        QCOMPARE(QPoint(grid->currentIndex().column(), grid->currentIndex().row()), current);
        QCOMPARE(grid->Model()->index(0, 1).data().toString(), cell);
        // The current cell is shown as selected.
        QVERIFY(grid->selectionModel()->isSelected(grid->currentIndex()));
    }

    // 64 groups in a window smaller than the grid: the last columns and rows are reached by
    // keyboard, wheel and scroll bars, and the scroll bars draw their handles.
    void largeMatrixReachable()
    {
        BuildMaximalProject();
        TIntergreenMatrixWindow window(GetCurrentProject());
        window.resize(800, 600);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        TIntergreenMatrixView *grid = window.MatrixGrid();
        QCOMPARE(grid->Model()->columnCount(), MaximalProject::Groups);
        grid->setFocus(Qt::TabFocusReason);
        QTest::keyClick(grid, Qt::Key_End);
        QCOMPARE(grid->currentIndex().column(), MaximalProject::Groups - 1);
        // The last cell of the last column is a group with itself: the one above it, then
        // one step left and down to the last row.
        QTest::keyClick(grid, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(grid->currentIndex().row(), MaximalProject::Groups - 2);
        QTest::keyClick(grid, Qt::Key_Left);
        QTest::keyClick(grid, Qt::Key_Down);
        QCOMPARE(grid->currentIndex().row(), MaximalProject::Groups - 1);
        QApplication::processEvents();
        QVERIFY(grid->viewport()->rect().contains(grid->visualRect(grid->currentIndex())));
        QCOMPARE(grid->horizontalScrollBar()->value(), grid->horizontalScrollBar()->maximum());
        QVERIFY(grid->horizontalScrollBar()->maximum() > 0);

        grid->verticalScrollBar()->setValue(0);
        QWheelEvent wheel(QPointF(20, 20), grid->viewport()->mapToGlobal(QPointF(20, 20)), QPoint(),
                          QPoint(0, -120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(grid->viewport(), &wheel);
        QVERIFY(grid->verticalScrollBar()->value() > 0);

        for (QScrollBar *bar : {grid->horizontalScrollBar(), grid->verticalScrollBar()}) {
            bar->setValue(bar->maximum() / 2);
            QVERIFY(bar->isVisible());
            QStyleOptionSlider option;
            option.initFrom(bar);
            option.orientation = bar->orientation();
            option.minimum = bar->minimum();
            option.maximum = bar->maximum();
            option.sliderPosition = option.sliderValue = bar->value();
            option.pageStep = bar->pageStep();
            option.singleStep = bar->singleStep();
            const QRect handle = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option,
                                                              QStyle::SC_ScrollBarSlider, bar);
            const QImage image = bar->grab().toImage();
            // Beside the handle the groove; the handle itself is drawn in another colour.
            const QPoint inHandle = handle.center();
            const QPoint inGroove = bar->orientation() == Qt::Horizontal
                                        ? QPoint(handle.left() - 6, handle.center().y())
                                        : QPoint(handle.center().x(), handle.top() - 6);
            QVERIFY(image.pixelColor(inHandle) != image.pixelColor(inGroove));
        }
    }

private:
    // Types into a cell through its editor, as the user does, and leaves the cell with Enter.
    static void Type(TIntergreenMatrixView *grid, int row, int column, const QString &text)
    {
        const QModelIndex index = grid->model()->index(row, column);
        grid->setCurrentIndex(index);
        grid->edit(index);
        auto *editor = qobject_cast<QLineEdit *>(grid->indexWidget(index));
        QVERIFY(editor);
        editor->clear();
        QTest::keyClicks(editor, text);
        QTest::keyClick(editor, Qt::Key_Return);
        // The delegate commits a confirmed edit through the event loop.
        QApplication::processEvents();
    }

    static QColor Pixel(TIntergreenMatrixView *grid, const QImage &image, int row, int column)
    {
        const QRect rect = grid->visualRect(grid->model()->index(row, column));
        return image.pixelColor(rect.topLeft() + QPoint(3, 3));
    }

    TScript fLog;
    std::unique_ptr<TQuestionsScope> fQuestions;
};

QTEST_MAIN(TIntergreenWindowTest)
#include "IntergreenWindowTest.moc"
