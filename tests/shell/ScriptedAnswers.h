// Test doubles for the shell's two seams: questions answered from a script (and recorded), and
// file dialogs that return prepared names.
#pragma once

#include "model/Questions.h"
#include "shell/ProjectSession.h"

#include <QStringList>

#include <memory>

struct TScript
{
    QList<TAnswer> answers; // consumed in order; Cancel when the script runs out
    QStringList asked;
    QStringList warnings;
    QStringList errors;
    QStringList infos;
    QStringList openNames; // consumed in order; "" (cancel) when out
    QStringList saveNames;
};

class TScriptedQuestions final : public TQuestions
{
public:
    explicit TScriptedQuestions(TScript &script) : fScript(script) {}
    TAnswer ask(const QString &text, TAskButtons) override
    {
        fScript.asked << text;
        return fScript.answers.isEmpty() ? TAnswer::Cancel : fScript.answers.takeFirst();
    }
    void information(const QString &text) override { fScript.infos << text; }
    void warning(const QString &text) override { fScript.warnings << text; }
    void error(const QString &text) override { fScript.errors << text; }

private:
    TScript &fScript;
};

class TScriptedChooser final : public TFileChooser
{
public:
    explicit TScriptedChooser(TScript &script) : fScript(script) {}
    QString openProjectFile(const QString &) override
    {
        return fScript.openNames.isEmpty() ? QString() : fScript.openNames.takeFirst();
    }
    QString saveProjectFile(const QString &) override
    {
        return fScript.saveNames.isEmpty() ? QString() : fScript.saveNames.takeFirst();
    }

private:
    TScript &fScript;
};

// Installs both for the lifetime of the object.
class TScriptScope
{
public:
    explicit TScriptScope(TScript &script)
        : fQuestions(SetQuestions(std::make_unique<TScriptedQuestions>(script))),
          fChooser(SetFileChooser(std::make_unique<TScriptedChooser>(script)))
    {}
    ~TScriptScope()
    {
        SetQuestions(std::move(fQuestions));
        SetFileChooser(std::move(fChooser));
    }

private:
    std::unique_ptr<TQuestions> fQuestions;
    std::unique_ptr<TFileChooser> fChooser;
};
