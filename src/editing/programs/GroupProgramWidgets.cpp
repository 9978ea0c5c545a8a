#include "editing/programs/GroupProgramWidgets.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QToolButton>

namespace GroupProgramWidgets {

QToolButton *editButton(QWidget *parent)
{
    auto *b = new QToolButton(parent);
    b->setText(QStringLiteral("..."));
    b->setAutoRaise(true);
    return b;
}

QPlainTextEdit *codeField(QWidget *parent, int lines)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setLineWrapMode(QPlainTextEdit::NoWrap);
    edit->setTabChangesFocus(true);
    const int line = edit->fontMetrics().lineSpacing();
    edit->setFixedHeight(line * lines + 12);
    return edit;
}

QWidget *withButton(QWidget *field, QToolButton *button)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(field, 1);
    row->addWidget(button, 0, Qt::AlignTop);
    return box;
}

} // namespace GroupProgramWidgets
