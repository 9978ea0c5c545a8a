#include "shell/MessageBoxDialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPushButton>

namespace {

const QString Title = QStringLiteral("Velmora");
const QString ProjectFilter = QStringLiteral("Pliki projektów (*.prg)");

QWidget *dialogParent()
{
    return QApplication::activeWindow();
}

void show(QMessageBox::Icon icon, const QString &text)
{
    QMessageBox box(icon, Title, MessageText(text), QMessageBox::Ok, dialogParent());
    // Messages carry controller replies, file names and compiler output: never markup.
    box.setTextFormat(Qt::PlainText);
    box.button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    box.exec();
}

// A .prg name for a name typed without the extension.
QString withExtension(QString fileName)
{
    if (!fileName.isEmpty() && QFileInfo(fileName).suffix().isEmpty())
        fileName += QStringLiteral(".prg");
    return fileName;
}

} // namespace

QString MessageText(const QString &text)
{
    QString t = text;
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

TAnswer TMessageBoxQuestions::ask(const QString &text, TAskButtons buttons)
{
    QMessageBox box(QMessageBox::Question, Title, MessageText(text), QMessageBox::NoButton,
                    dialogParent());
    box.setTextFormat(Qt::PlainText);
    struct TButton
    {
        QMessageBox::StandardButton button;
        const char *caption;
        TAnswer answer;
    };
    QList<TButton> offered;
    switch (buttons) {
    case TAskButtons::YesNo:
        offered = {{QMessageBox::Yes, "Tak", TAnswer::Yes}, {QMessageBox::No, "Nie", TAnswer::No}};
        break;
    case TAskButtons::YesNoCancel:
        offered = {{QMessageBox::Yes, "Tak", TAnswer::Yes},
                   {QMessageBox::No, "Nie", TAnswer::No},
                   {QMessageBox::Cancel, "Anuluj", TAnswer::Cancel}};
        break;
    case TAskButtons::OkCancel:
        offered = {{QMessageBox::Ok, "OK", TAnswer::Ok},
                   {QMessageBox::Cancel, "Anuluj", TAnswer::Cancel}};
        break;
    }
    for (const TButton &b : offered)
        box.addButton(b.button)->setText(QString::fromUtf8(b.caption));
    box.setDefaultButton(offered.first().button);
    // Closing the box with Escape or the title bar's cross is the cautious answer.
    box.setEscapeButton(offered.last().button);
    const int result = box.exec();
    for (const TButton &b : offered) {
        if (b.button == result)
            return b.answer;
    }
    return buttons == TAskButtons::YesNo ? TAnswer::No : TAnswer::Cancel;
}

void TMessageBoxQuestions::information(const QString &text)
{
    show(QMessageBox::Information, text);
}

void TMessageBoxQuestions::warning(const QString &text)
{
    show(QMessageBox::Warning, text);
}

void TMessageBoxQuestions::error(const QString &text)
{
    show(QMessageBox::Critical, text);
}

QString TProjectFileDialogs::openProjectFile(const QString &current)
{
    return QFileDialog::getOpenFileName(dialogParent(), QStringLiteral("Otwórz projekt"), current,
                                        ProjectFilter);
}

QString TProjectFileDialogs::saveProjectFile(const QString &current)
{
    return withExtension(QFileDialog::getSaveFileName(
        dialogParent(), QStringLiteral("Zapisz projekt jako"), current, ProjectFilter));
}

QString TProjectFileDialogs::openPackageFile(const QString &current)
{
    return QFileDialog::getOpenFileName(dialogParent(), QStringLiteral("Ze sterownika"),
                                        QFileInfo(current).path(),
                                        QStringLiteral("Paczki programu (*.vlp)"));
}

QString TProjectFileDialogs::openCompareFile(const QString &current)
{
    return QFileDialog::getOpenFileName(
        dialogParent(), QStringLiteral("Porównaj z plikiem"), current,
        QStringLiteral("Projekty i paczki programu (*.prg *.vlp);;Pliki projektów (*.prg);;"
                       "Paczki programu (*.vlp)"));
}
