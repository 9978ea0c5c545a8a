// Answers the tool's questions from a script and records everything it asked or reported, so a
// test can check the texts without a message box blocking the event loop. The shell's tests
// also script the names the open and save dialogs return (support/ScriptedChooser.h).
#pragma once

#include "model/Questions.h"

#include <QList>
#include <QStringList>

#include <memory>
#include <utility>

struct TScript
{
    QList<TAnswer> answers; // taken front first; `otherwise` once they run out
    TAnswer otherwise = TAnswer::Cancel;
    QStringList asked;
    QStringList infos;
    QStringList warnings;
    QStringList errors;
    QStringList openNames; // taken front first; "" (the dialog cancelled) once they run out
    QStringList saveNames;
    QStringList saveProposals; // the names the save dialog was opened with
};

class TScriptedQuestions final : public TQuestions
{
public:
    explicit TScriptedQuestions(TScript &script) : fScript(script) {}

    TAnswer ask(const QString &text, TAskButtons) override
    {
        fScript.asked.append(text);
        return fScript.answers.isEmpty() ? fScript.otherwise : fScript.answers.takeFirst();
    }
    void information(const QString &text) override { fScript.infos.append(text); }
    void warning(const QString &text) override { fScript.warnings.append(text); }
    void error(const QString &text) override { fScript.errors.append(text); }

private:
    TScript &fScript;
};

// Installs the scripted questions for its lifetime and then puts back whatever answered before,
// so one test's script never answers the next test's questions.
class TQuestionsScope
{
public:
    explicit TQuestionsScope(TScript &script)
        : fPrevious(SetQuestions(std::make_unique<TScriptedQuestions>(script)))
    {}
    ~TQuestionsScope() { SetQuestions(std::move(fPrevious)); }
    TQuestionsScope(const TQuestionsScope &) = delete;
    TQuestionsScope &operator=(const TQuestionsScope &) = delete;

private:
    std::unique_ptr<TQuestions> fPrevious;
};
