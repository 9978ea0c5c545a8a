// "Kreator programów": the variables page and one page per program of the list, each editing a
// copy. OK checks every page before anything is written, so a page with errors leaves the
// project exactly as it was; "Anuluj" asks before it drops changes.
#pragma once

#include "widgets/SaveableForm.h"

#include <functional>
#include <memory>
#include <vector>

class QTabWidget;
class TTabListButton;
class TProgram;
class TProgramEditorFrame;
struct TProgramPlace;
class TProject;
class TfrZmienneGlob;

class TfProgramowanie : public TSaveableForm
{
    Q_OBJECT

public:
    // onSaved runs after the pages were stored (the main window marks its guided step done and
    // refreshes its menus there).
    TfProgramowanie(TProject &project, std::function<void()> onSaved, QWidget *parent = nullptr);
    ~TfProgramowanie() override;

    // Shows the window modally; true when it was closed with OK and the project changed.
    static bool Execute(QWidget *parent, TProject &project, std::function<void()> onSaved);
    // The same, opened on the page of the program at position in the list, at the place.
    static bool ExecuteAt(QWidget *parent, TProject &project, std::function<void()> onSaved,
                          int position, const TProgramPlace &place);
    // Turns to the page of the program at position in the list and shows the place on it.
    void ShowPlace(int position, const TProgramPlace &place);

    static const QString Caption;

    int PageCount() const;
    TProgramEditorFrame *Page(int index) const;
    TfrZmienneGlob *VariablesPage() const;
    QTabWidget *Pages() const { return fPages; }
    // The button beside the program tabs that lists them all.
    TTabListButton *TabList() const { return fTabList; }
    bool HasChange() const;
    // The pages keep the flags of what was changed.
    bool IsModified() const override { return HasChange(); }

protected:
    // Every page is checked before any is stored: a page with errors must leave the project
    // exactly as it was.
    bool CheckBeforeStore() override;
    void Store() override;
    void showEvent(QShowEvent *event) override;
    // Remembers the window's size in the settings for the next time.
    void done(int result) override;

private:
    void OpenAtRememberedSize();

    void pageChanged(TProgramEditorFrame *page);

    std::function<void()> fOnSaved;
    std::vector<std::unique_ptr<TProgram>> fCopies; // one per program position
    std::vector<TProgramEditorFrame *> fFrames;     // page k edits program position k - 1
    QTabWidget *fPages = nullptr;
    TTabListButton *fTabList = nullptr;
    bool fOpenMaximized = false;
};
