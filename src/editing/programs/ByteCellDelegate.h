// The byte cells of the phase-group editor (the phase's period times and the transition grid):
// up to three digits, stored while typed; a value above 255 is refused with the frame's balloon
// and the last accepted text comes back.
#pragma once

#include <QStyledItemDelegate>

class QAbstractItemView;
class TProgFazFrame;

class TByteCellDelegate : public QStyledItemDelegate
{
public:
    TByteCellDelegate(TProgFazFrame *frame, QAbstractItemView *view);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    // A grid of 64 x 32 numbers is repainted on every phase change: a plain background and
    // text instead of the style's full item drawing.
    void paint(QPainter *painter, const QStyleOptionViewItem &option,
               const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

private:
    TProgFazFrame *fFrame;
    QAbstractItemView *fView;
};
