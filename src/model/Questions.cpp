#include "model/Questions.h"

#include <QDebug>

namespace {

class TSilentQuestions final : public TQuestions
{
public:
    TAnswer ask(const QString &text, TAskButtons) override
    {
        qInfo().noquote() << "pytanie bez okna:" << text;
        return TAnswer::Cancel;
    }
    void information(const QString &text) override { qInfo().noquote() << text; }
    void warning(const QString &text) override { qWarning().noquote() << text; }
    void error(const QString &text) override { qWarning().noquote() << text; }
};

std::unique_ptr<TQuestions> &current()
{
    static std::unique_ptr<TQuestions> questions = std::make_unique<TSilentQuestions>();
    return questions;
}

} // namespace

TQuestions &Questions()
{
    return *current();
}

std::unique_ptr<TQuestions> SetQuestions(std::unique_ptr<TQuestions> questions)
{
    if (!questions)
        questions = std::make_unique<TSilentQuestions>();
    std::swap(questions, current());
    return questions;
}
