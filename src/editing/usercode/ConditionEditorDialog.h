// "Edytor warunków": the modal window in which every condition, action and function text of a
// project is edited. The "..." buttons of the program editors, the variables page and the 24 V
// outputs window open it through the editor services, which the desktop program points here.
#pragma once

#include "model/AnsiText.h"
#include "widgets/EditorServices.h"

#include <QDialog>

class QPushButton;
class TfrEditor;

// What the edited text is; the syntax check treats both alike.
enum TEditorKind { ekKod = 0, ekWarunek = 1 };

// The editor services name the two kinds on their own, below this editor.
inline TUserCodeKind UserCodeKind(TEditorKind kind)
{
    return kind == ekWarunek ? TUserCodeKind::Condition : TUserCodeKind::Function;
}
inline TEditorKind EditorKind(TUserCodeKind kind)
{
    return kind == TUserCodeKind::Condition ? ekWarunek : ekKod;
}

class TfEditor : public QDialog
{
    Q_OBJECT

public:
    // Shows the editor modally on text. Returns true when the user closed it with OK or
    // "Zastosuj": text then holds the edited text without spaces or line breaks before or after
    // it. Returns false on "Anuluj", leaving text as it was. With the setting "Zawsze kompiluj"
    // on, OK checks the text with the compiler first and keeps the window open on errors. A
    // text is only accepted when every character fits the project's 8-bit texts, so the
    // TAnsiString overload never loses a character.
    static bool Execute(QWidget *parent, TEditorKind kind, QString &text);
    static bool Execute(QWidget *parent, TEditorKind kind, TAnsiString &text);

    TfEditor(TEditorKind kind, QWidget *parent = nullptr);

    void SetText(const QString &text);
    // The accepted text (after OK).
    QString ResultText() const { return fResult; }

    // "Sprawdź funkcję": always runs the compiler; true when the text has no errors.
    bool CheckFunction();
    // "[F1] Pomoc": the guide's chapter on the notation, with the list of the notation's words
    // (the project's names among them) as its index. F1 anywhere in the window calls it too.
    Q_INVOKABLE void ShowHelp();

    TfrEditor *Frame() const { return fFrame; }
    QPushButton *CheckButton() const { return fCheck; }
    QPushButton *ApplyButton() const { return fApply; }
    QPushButton *OkButton() const { return fOk; }
    QPushButton *CancelButton() const { return fCancel; }
    QPushButton *HelpButton() const { return fHelp; }

    static const QString Caption;

public Q_SLOTS:
    void accept() override;

private:
    // Runs the syntax check; false (after showing why) when the text cannot be taken.
    bool check(bool onlyIfAlways);
    bool refuseUnrepresentable(const QString &text);

    TEditorKind fKind;
    TfrEditor *fFrame = nullptr;
    QPushButton *fCheck = nullptr;
    QPushButton *fHelp = nullptr;
    QPushButton *fApply = nullptr;
    QPushButton *fOk = nullptr;
    QPushButton *fCancel = nullptr;
    QString fResult;
};
