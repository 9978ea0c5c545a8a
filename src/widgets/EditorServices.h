// What the windows need from editors that sit above them in the build: "Edytor warunków" for a
// text in the user notation, the detector chooser and the view of compiler errors. The desktop
// program installs the real ones once at start-up and a test installs a fake, so a window never
// depends on those editors' windows. While none is installed, nothing can be edited or chosen
// (a window that offers such a command disables it) and compiler errors show as a plain error.
#pragma once

#include "model/AnsiText.h"

#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

// What an edited text is, so the editor offers the right names and checks the right form.
enum class TUserCodeKind : int {
    Condition = 0, // a condition: an expression
    Function = 1,  // a function body, e.g. the one driving a 24 V output
};

class TEditorServices
{
public:
    virtual ~TEditorServices() = default;

    // Whether EditUserCode can edit anything at all.
    virtual bool CanEditUserCode() const { return false; }
    // Edits text in place; true when the user accepted the edit (false leaves text as it was).
    // parent is the window to centre on and block.
    virtual bool EditUserCode(QWidget *parent, TUserCodeKind kind, QString &text);
    // The same for a text of the project, which keeps only what its 8-bit texts can hold.
    bool EditAnsiUserCode(QWidget *parent, TUserCodeKind kind, TAnsiString &text);
    // "Wybierz detektory": chooses from available, starting from chosen; true when accepted,
    // and then chosen holds the choice.
    virtual bool ChooseDetectors(QWidget *parent, const QStringList &available,
                                 QStringList &chosen);
    // Shows what the compiler reported about a text that did not compile.
    virtual void ShowCompilerErrors(QWidget *parent, const QString &caption,
                                    const TAnsiString &output, const QString &message);
};

// The installed services (the defaults described above while none is).
TEditorServices &EditorServices();
// Installs services (null restores the defaults) and returns the previously installed ones.
std::unique_ptr<TEditorServices> SetEditorServices(std::unique_ptr<TEditorServices> services);
