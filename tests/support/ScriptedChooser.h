// The file dialogs of the project's lifecycle answered from the same script as the questions:
// the open dialogs (project, package, file to compare with) and save return the prepared names
// in turn; what save proposed is recorded.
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
    QString saveProjectFile(const QString &current) override
    {
        fScript.saveProposals.append(current);
        return fScript.saveNames.isEmpty() ? QString() : fScript.saveNames.takeFirst();
    }
    QString openPackageFile(const QString &current) override { return openProjectFile(current); }
    QString openCompareFile(const QString &current) override { return openProjectFile(current); }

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
