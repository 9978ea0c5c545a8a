// Cell editing for the grids of the editing windows: a line editor whose text is checked before
// it reaches the model. A refused text keeps the cell in editing and shows why next to it, so a
// grid never holds a value its table could not store.
#pragma once

#include <QLineEdit>
#include <QStyledItemDelegate>

#include <functional>

class QAbstractItemView;

class TCheckedCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // The check gets the cell and the typed text and returns the reason it is refused, or an
    // empty text when it is accepted.
    using TCheck = std::function<QString(const QModelIndex &index, const QString &text)>;

    explicit TCheckedCellDelegate(TCheck check, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

    // The reason the open editor's text is refused, empty when it is accepted or none is open.
    QString PendingError(QWidget *editor) const;
    // Ends the editing this delegate has open in the view: an accepted text reaches the model and
    // an empty text is returned; a refused one stays in the open editor and its reason is
    // returned. Stores and tab changes call it before they read the model.
    QString CommitOpenEditor(QAbstractItemView *view);

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    TCheck fCheck;
};

// Cell editing by a drop-down list: the cell's edit value is the position in the list.
class TListCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    using TChoices = std::function<QStringList(const QModelIndex &index)>;

    explicit TListCellDelegate(TChoices choices, QObject *parent = nullptr);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

private:
    TChoices fChoices;
};
