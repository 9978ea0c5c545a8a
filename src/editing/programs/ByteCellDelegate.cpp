#include "editing/programs/ByteCellDelegate.h"

#include "editing/programs/PhaseGroupEditing.h"
#include "editing/programs/PhaseGroupProgramFrame.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpressionValidator>
#include <QStyle>

using namespace PhaseGroupEditing;

TByteCellDelegate::TByteCellDelegate(TProgFazFrame *frame, QAbstractItemView *view)
    : QStyledItemDelegate(view), fFrame(frame), fView(view)
{}

QWidget *TByteCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                         const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setMaxLength(3);
    editor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    editor->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,3}")), editor));
    const QPersistentModelIndex cell(index);
    auto *accepted = new QString(index.data(Qt::EditRole).toString());
    connect(editor, &QObject::destroyed, editor, [accepted] { delete accepted; });
    connect(editor, &QLineEdit::textEdited, editor, [this, editor, cell, accepted] {
        if (!ParseByteCell(editor->text())) {
            fFrame->ShowRefusal(fView->visualRect(cell), fView->viewport());
            editor->setText(*accepted);
            return;
        }
        fFrame->HideRefusal();
        *accepted = editor->text();
        fView->model()->setData(cell, editor->text(), Qt::EditRole);
    });
    return editor;
}

void TByteCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const QVariant background = index.data(Qt::BackgroundRole);
    if (selected)
        painter->fillRect(option.rect, option.palette.brush(QPalette::Highlight));
    else if (background.canConvert<QBrush>())
        painter->fillRect(option.rect, background.value<QBrush>());
    const QVariant alignment = index.data(Qt::TextAlignmentRole);
    painter->setPen(option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(option.font);
    painter->drawText(option.rect.adjusted(3, 0, -3, 0),
                      alignment.isValid() ? alignment.toInt()
                                          : int(Qt::AlignRight | Qt::AlignVCenter),
                      index.data(Qt::DisplayRole).toString());
    if (option.state & QStyle::State_HasFocus) {
        painter->setPen(QPen(option.palette.color(QPalette::Highlight), 1, Qt::DotLine));
        painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
}

void TByteCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *line = static_cast<QLineEdit *>(editor);
    const QString value = index.data(Qt::EditRole).toString();
    // The view hands every stored keystroke back here: what is being typed stays.
    const bool opening = !line->property("filled").toBool();
    const std::optional<quint8> typed = ParseByteCell(line->text());
    if (!opening && typed && QString::number(*typed) == value)
        return;
    line->setText(value);
    if (opening) {
        line->setProperty("filled", true);
        line->selectAll(); // typing into a cell replaces its value
    }
}

void TByteCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                     const QModelIndex &index) const
{
    const QString text = static_cast<QLineEdit *>(editor)->text();
    if (ParseByteCell(text))
        model->setData(index, text, Qt::EditRole);
}
