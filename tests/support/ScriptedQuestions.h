// Answers the window's questions from a script and records everything it asked or reported, so
// a test can check the texts without a message box blocking the event loop.
#pragma once

#include "model/Questions.h"

#include <QList>
#include <QStringList>

struct TQuestionLog
{
    QStringList asked;
    QStringList errors;
    QStringList other;      // information and warnings
    QList<TAnswer> answers; // taken front first; Cancel when empty
};

class TScriptedQuestions final : public TQuestions
{
public:
    explicit TScriptedQuestions(TQuestionLog &log) : fLog(log) {}

    TAnswer ask(const QString &text, TAskButtons) override
    {
        fLog.asked.append(text);
        return fLog.answers.isEmpty() ? TAnswer::Cancel : fLog.answers.takeFirst();
    }
    void information(const QString &text) override { fLog.other.append(text); }
    void warning(const QString &text) override { fLog.other.append(text); }
    void error(const QString &text) override { fLog.errors.append(text); }

private:
    TQuestionLog &fLog;
};
