#include "widgets/CheckedCellWidget.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QToolTip>

namespace {

const char *const IndexProperty = "checkedCellIndex";
const char *const DelegateProperty = "checkedCellDelegate";

} // namespace

TCheckedCellDelegate::TCheckedCellDelegate(TCheck check, QObject *parent)
    : QStyledItemDelegate(parent), fCheck(std::move(check))
{}

QWidget *TCheckedCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                            const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setProperty(IndexProperty, QVariant::fromValue(QPersistentModelIndex(index)));
    editor->setProperty(DelegateProperty, QVariant::fromValue<const QObject *>(this));
    return editor;
}

void TCheckedCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    static_cast<QLineEdit *>(editor)->setText(index.data(Qt::EditRole).toString());
}

void TCheckedCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                        const QModelIndex &index) const
{
    const QString text = static_cast<QLineEdit *>(editor)->text();
    if (fCheck(index, text).isEmpty())
        model->setData(index, text, Qt::EditRole);
}

QString TCheckedCellDelegate::PendingError(QWidget *editor) const
{
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (!line)
        return QString();
    const QPersistentModelIndex index =
        line->property(IndexProperty).value<QPersistentModelIndex>();
    return index.isValid() ? fCheck(index, line->text()) : QString();
}

QString TCheckedCellDelegate::CommitOpenEditor(QAbstractItemView *view)
{
    const QList<QLineEdit *> editors = view->viewport()->findChildren<QLineEdit *>();
    for (QLineEdit *editor : editors) {
        if (editor->property(DelegateProperty).value<const QObject *>() != this ||
            !editor->isVisible())
            continue;
        const QString error = PendingError(editor);
        if (!error.isEmpty())
            return error;
        Q_EMIT commitData(editor);
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
    return QString();
}

bool TCheckedCellDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QLineEdit *>(object);
    bool leaving = false;
    if (editor && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        leaving = key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Tab ||
                  key == Qt::Key_Backtab;
    } else if (editor && event->type() == QEvent::FocusOut) {
        // Leaving the window (a message box, another application) is not leaving the cell.
        leaving = editor->isActiveWindow();
    }
    if (leaving) {
        const QString error = PendingError(editor);
        if (!error.isEmpty()) {
            editor->setToolTip(error);
            QToolTip::showText(editor->mapToGlobal(QPoint(0, editor->height())), error, editor);
            if (event->type() == QEvent::FocusOut)
                editor->setFocus();
            return true;
        }
        editor->setToolTip(QString());
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

TListCellDelegate::TListCellDelegate(TChoices choices, QObject *parent)
    : QStyledItemDelegate(parent), fChoices(std::move(choices))
{}

QWidget *TListCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                         const QModelIndex &index) const
{
    auto *editor = new QComboBox(parent);
    editor->addItems(fChoices(index));
    // A choice takes effect at once, as in a drop-down cell of a grid.
    connect(editor, &QComboBox::activated, this,
            [this, editor] { Q_EMIT const_cast<TListCellDelegate *>(this)->commitData(editor); });
    return editor;
}

void TListCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    // A stored value outside the list selects nothing and stays until another is chosen.
    static_cast<QComboBox *>(editor)->setCurrentIndex(index.data(Qt::EditRole).toInt());
}

void TListCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                     const QModelIndex &index) const
{
    const int position = static_cast<QComboBox *>(editor)->currentIndex();
    if (position >= 0)
        model->setData(index, position, Qt::EditRole);
}
