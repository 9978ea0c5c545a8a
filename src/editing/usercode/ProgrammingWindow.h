// "Kreator programów": the variables page and one page per program of the list, each editing a
// copy. OK checks every page before anything is written, so a page with errors leaves the
// project exactly as it was; "Anuluj" asks before it drops changes.
#pragma once

#include <QDialog>

#include <functional>
#include <memory>
#include <vector>

class QPushButton;
class QTabWidget;
class TProgram;
class TProgramEditorFrame;
class TProject;
class TfrZmienneGlob;

class TfProgramowanie : public QDialog
{
    Q_OBJECT

public:
    // onSaved runs after the pages were stored (the main window marks its guided step done and
    // refreshes its menus there).
    TfProgramowanie(TProject &project, std::function<void()> onSaved, QWidget *parent = nullptr);
    ~TfProgramowanie() override;

    // Shows the window modally; true when it was closed with OK and the project changed.
    static bool Execute(QWidget *parent, TProject &project, std::function<void()> onSaved);

    static const QString Caption;

    int PageCount() const;
    TProgramEditorFrame *Page(int index) const;
    TfrZmienneGlob *VariablesPage() const;
    QTabWidget *Pages() const { return fPages; }
    QPushButton *OkButton() const { return fOk; }
    QPushButton *CancelButton() const { return fCancel; }
    bool HasChange() const;

public Q_SLOTS:
    void accept() override;
    void reject() override;

private:
    void pageChanged(TProgramEditorFrame *page);

    TProject &fProject;
    std::function<void()> fOnSaved;
    std::vector<std::unique_ptr<TProgram>> fCopies; // one per program position
    std::vector<TProgramEditorFrame *> fFrames;     // page k edits program position k - 1
    bool fChangeShown = false;
    QTabWidget *fPages = nullptr;
    QPushButton *fOk = nullptr;
    QPushButton *fCancel = nullptr;
};
