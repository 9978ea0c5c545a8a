// The desktop forms of the two seams the shell asks the user through: message boxes for
// Questions() and the project file dialogs for FileChooser(). Installed at start-up.
#pragma once

#include "model/Questions.h"
#include "shell/ProjectSession.h"

class QWidget;

class TMessageBoxQuestions final : public TQuestions
{
public:
    TAnswer ask(const QString &text, TAskButtons buttons) override;
    void information(const QString &text) override;
    void warning(const QString &text) override;
    void error(const QString &text) override;
};

class TProjectFileDialogs final : public TFileChooser
{
public:
    QString openProjectFile(const QString &current) override;
    QString saveProjectFile(const QString &current) override;
    QString openPackageFile(const QString &current) override;
    QString openCompareFile(const QString &current) override;
};

// The messages' texts keep the tool's "\r" and "\r\n" line breaks; a message box wants "\n".
QString MessageText(const QString &text);
