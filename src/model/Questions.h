// The seam through which the tool asks the user something or tells them something. Windows and
// commands never call QMessageBox directly: they go through Questions(), so that the desktop
// program shows real message boxes (installed at start-up) while tests answer from a script.
#pragma once

#include <QString>

#include <memory>

enum class TAnswer { Yes, No, Cancel, Ok };

enum class TAskButtons {
    YesNo,       // "Tak" / "Nie"
    YesNoCancel, // "Tak" / "Nie" / "Anuluj"
    OkCancel     // "OK" / "Anuluj"
};

class TQuestions
{
public:
    virtual ~TQuestions() = default;

    // A question; the answer is one of the buttons offered (Cancel also when the box is closed).
    virtual TAnswer ask(const QString &text, TAskButtons buttons) = 0;
    virtual void information(const QString &text) = 0;
    virtual void warning(const QString &text) = 0;
    virtual void error(const QString &text) = 0;
};

// The current implementation. Before one is installed, questions are answered Cancel and
// messages go to the debug output, so core code running without a window never blocks.
TQuestions &Questions();

// Installs a new implementation and returns the previous one (tests restore it).
std::unique_ptr<TQuestions> SetQuestions(std::unique_ptr<TQuestions> questions);
