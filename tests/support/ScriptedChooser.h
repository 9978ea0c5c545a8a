// The file dialogs of the project's lifecycle answered from the same script as the questions:
// open and save return the prepared names in turn.
#pragma once

#include "shell/ProjectSession.h"
#include "support/ScriptedQuestions.h"

#include <memory>
#include <utility>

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

// Installs the scripted questions and file dialogs for its lifetime, then restores both.
class TScriptScope
{
public:
    explicit TScriptScope(TScript &script)
        : fQuestions(script), fPrevious(SetFileChooser(std::make_unique<TScriptedChooser>(script)))
    {}
    ~TScriptScope() { SetFileChooser(std::move(fPrevious)); }
    TScriptScope(const TScriptScope &) = delete;
    TScriptScope &operator=(const TScriptScope &) = delete;

private:
    TQuestionsScope fQuestions;
    std::unique_ptr<TFileChooser> fPrevious;
};
