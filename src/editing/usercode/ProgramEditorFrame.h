// The pages of "Kreator programów": every page is a program editor frame working on a copy of
// what it edits. The window asks each page for its own checks and its errors before anything
// is stored, then lets every page save. The editors of the program kinds register themselves
// through ProgramFrameFactory(); a program without an editor gets a page saying so and is left
// as it is.
#pragma once

#include <QWidget>

#include <functional>

class QLabel;
class TProgram;
class TProject;

// A place in a program that a window points the user to (a finding of the safety check): the
// phase, the destination of a transition from it and a group, each 0 when not part of it.
struct TProgramPlace
{
    int Phase = 0;
    int Destination = 0;
    int Group = 0;
};

class TProgramEditorFrame : public QWidget
{
    Q_OBJECT

public:
    // program: the copy the frame edits (nullptr for a page that edits no program).
    TProgramEditorFrame(QWidget *parent, TProject *project, TProgram *program);

    TProgram *Prog() const { return fProgram; }
    TProject *Project() const { return fProject; }

    bool HasChange() const { return fHasChange; }
    // Ignored while the frame fills its view; otherwise stores the flag and tells the host.
    void SetHasChange(bool value);

    virtual bool CanClose() const { return true; }
    // The page's own checks, run into its copy when the window is confirmed and before anything
    // is stored. A page whose checks fail shows why itself and returns false; the window then
    // stays open on it.
    virtual bool ApplyOwnChecks() { return true; }
    // Appends every reason the page cannot be stored.
    virtual void GetValidationErrors(QStringList &errors) const;
    // Stores the page: the base copies the edited program into dest when both exist.
    virtual void Save(TProgram *dest);
    // Shows the place: its phase, its transition and its group's row, as far as the page has
    // them. The base shows nothing more than itself.
    virtual void ShowPlace(const TProgramPlace &) {}

Q_SIGNALS:
    void OnHasChangeChange(TProgramEditorFrame *sender);

protected:
    bool fUpdatingView = false;

private:
    TProject *fProject;
    TProgram *fProgram;
    bool fHasChange = false;
};

// The page of a program this window does not edit; saving leaves the program as it is.
class TProgramNotEditedFrame : public TProgramEditorFrame
{
    Q_OBJECT

public:
    TProgramNotEditedFrame(QWidget *parent, TProject *project, TProgram *program);

    QString Message() const;
    void Save(TProgram *dest) override;

private:
    QLabel *fMessage = nullptr;
};

// Creates the editor frame of a program copy at a position of the program list, or returns
// nullptr when the program's kind has no editor here.
using TProgramFrameFactory = std::function<TProgramEditorFrame *(QWidget *parent, TProject &project,
                                                                 TProgram &copy, int position)>;

// The factory "Kreator programów" uses; empty until the program editors install theirs.
TProgramFrameFactory &ProgramFrameFactory();
