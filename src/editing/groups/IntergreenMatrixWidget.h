// The grid of an intergreen matrix: ending groups down, starting groups across, their labels
// written along the headers, a 10 x 10 checkerboard that helps find a group, and a highlight of
// the row, the column and the mirror cell under the mouse. A table view over the matrix itself
// (no copy of the cells into items), so a 64 x 64 matrix opens and repaints quickly.
#pragma once

#include "editing/groups/IntergreenData.h"

#include <QAbstractTableModel>
#include <QColor>
#include <QTableView>

class TIntergreenModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    TIntergreenModel(TIntergreenMatrix &matrix, const TIntergreenGroups &groups,
                     TIntergreenKind kind, QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    TIntergreenKind Kind() const { return fKind; }
    const TIntergreenGroups &Groups() const { return fGroups; }
    // The matrix was replaced: every cell is read again.
    void Reset();

    // The cell under the mouse, (-1, -1) when none. Only the colours read it; the view repaints.
    void SetHover(int row, int column);
    int HoverRow() const { return fHoverRow; }
    int HoverColumn() const { return fHoverColumn; }

    // Cells whose value breaks a program: drawn in the safety mark's colour, the programs as
    // their tool tip.
    void SetMarks(TIntergreenMarks marks);
    const TIntergreenMarks &Marks() const { return fMarks; }

    // The colour of a data cell and of a label, highlight included.
    QColor CellColour(int ending, int starting) const;
    QColor LabelColour(Qt::Orientation orientation, int section) const;

private:
    TIntergreenMatrix &fMatrix;
    const TIntergreenGroups &fGroups;
    TIntergreenKind fKind;
    int fHoverRow = -1;
    int fHoverColumn = -1;
    TIntergreenMarks fMarks;
};

class TIntergreenMatrixView : public QTableView
{
    Q_OBJECT

public:
    TIntergreenMatrixView(TIntergreenMatrix &matrix, const TIntergreenGroups &groups,
                          TIntergreenKind kind, QWidget *parent = nullptr);

    TIntergreenModel *Model() const { return fModel; }
    // Rebuilds after the matrix was replaced (size and labels may differ).
    void Rebuild();
    // Ends an edit in progress, storing what it holds when the cell accepts it.
    void CommitEdit();
    // The size that shows the whole matrix, bounded by the caller.
    QSize FullSize() const;

    // The first cell that can be entered, so that the keyboard has somewhere to start.
    QModelIndex FirstCell() const;

protected:
    bool viewportEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    // No search by typing: a digit on a cell that cannot be entered would jump to some cell
    // whose value starts with it.
    void keyboardSearch(const QString &) override {}

private:
    void MoveHover(int row, int column);
    // Enter: to the next cell of the row, then to the start of the next row.
    void MoveOn();

    TIntergreenModel *fModel;
    QWidget *fCorner = nullptr;
};

// The base colours of the grid.
inline const QColor IntergreenShadeA(237, 247, 247); // blocks of the same parity
inline const QColor IntergreenShadeB(211, 237, 242);
// Every channel 15 darker, not below 0.
QColor Darkened(const QColor &colour);
