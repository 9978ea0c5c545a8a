// The code text fields both pages of the group program editor are made of: a plain text field a
// given number of lines high and the "..." button that opens it in the editor beside it.
#pragma once

class QPlainTextEdit;
class QToolButton;
class QWidget;

namespace GroupProgramWidgets {

QToolButton *editButton(QWidget *parent);
QPlainTextEdit *codeField(QWidget *parent, int lines);
// A text field with its "..." button beside it.
QWidget *withButton(QWidget *field, QToolButton *button);

} // namespace GroupProgramWidgets
