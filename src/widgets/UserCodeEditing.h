// The seam through which a window opens the editor of a text in the user notation (a condition,
// a function body) without depending on the editor's window. The program installs the editor at
// start-up; a window that finds none installed disables its command for editing such a text
// instead of offering a plain text box in its place.
//
// The installed function edits text in place and returns true when the user accepted the edit
// (false leaves text as it was). kind says what the text is, so the editor can offer the right
// names and check it against the right form; parent is the window to centre on and block.
#pragma once

#include <QString>

#include <functional>

class QWidget;

enum TUserCodeKind : int {
    UserCode_Condition = 0, // a condition of a program: an expression
    UserCode_Output24V = 1, // the function driving a 24 V output: a body returning its state
};

using TUserCodeEditor = std::function<bool(QWidget *parent, int kind, QString &text)>;

// The installed editor; empty while none is installed.
inline TUserCodeEditor &UserCodeEditor()
{
    static TUserCodeEditor editor;
    return editor;
}

// Installs an editor (an empty function uninstalls it) and returns the previous one.
inline TUserCodeEditor SetUserCodeEditor(TUserCodeEditor editor)
{
    TUserCodeEditor previous = std::move(UserCodeEditor());
    UserCodeEditor() = std::move(editor);
    return previous;
}

inline bool HasUserCodeEditor()
{
    return bool(UserCodeEditor());
}
