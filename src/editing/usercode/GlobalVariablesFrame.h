// The first page of "Kreator programów", "[Zmienne globalne]": the controller program's global,
// exported, imported and user variables in four grids, and the three per-cycle functions. The
// page edits rows of texts (TVariablesPage); filling, checking and storing are the working
// copy's.
#pragma once

#include "editing/usercode/ProgramEditorFrame.h"
#include "editing/usercode/VariablesPage.h"
#include "widgets/RefusalNoteWidget.h"

#include <functional>

class QFrame;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableWidget;

class TfrZmienneGlob : public TProgramEditorFrame
{
    Q_OBJECT

public:
    enum TGrid { GridGlobalne, GridEksport, GridImport, GridUzytkownika, GridCount };
    enum TFunction { FunPrzedOblicz, FunPoOblicz, FunRazNaSek, FunctionCount };

    TfrZmienneGlob(QWidget *parent, TProject *project);

    // Fills the page from the tables; the filling is no change.
    void Execute();
    // The page as it stands.
    TVariablesPage CurrentPage() const;
    void GetValidationErrors(QStringList &errors) const override;
    // Writes the functions and the variables into the tables (dest is not used).
    void Save(TProgram *dest) override;

    // The buttons' work.
    void AddRow(TGrid grid);
    void RemoveRow(TGrid grid);
    // "...": edits the function text in "Edytor warunków" (through the editor services) with
    // the page's variables in the tables, so that the completion offers them.
    void EditFunction(TFunction function);

    QTabWidget *Tabs() const { return fTabs; }
    QTableWidget *Grid(TGrid grid) const { return fGrids[grid]; }
    QPushButton *AddButton(TGrid grid) const { return fAdd[grid]; }
    QPushButton *RemoveButton(TGrid grid) const { return fRemove[grid]; }
    QPlainTextEdit *FunctionField(TFunction function) const { return fFunctions[function]; }
    QPushButton *FunctionButton(TFunction function) const { return fFunctionButtons[function]; }
    // The note under a refused cell: its title, its message.
    QFrame *RefusalNote() const { return fRefusal; }
    QString RefusalTitle() const;
    QString RefusalText() const;

    // Shows a refused cell's message; used by the cells' editors.
    void ShowRefusal(const QString &message, const QRect &cell, QWidget *view);
    void HideRefusal();

    // Column of each grid's name.
    static int NameColumn(TGrid grid);

private:
    void fill(const TVariablesPage &page);
    void renumber(TGrid grid);

    QTabWidget *fTabs = nullptr;
    QTableWidget *fGrids[GridCount] = {};
    QPushButton *fAdd[GridCount] = {};
    QPushButton *fRemove[GridCount] = {};
    QPlainTextEdit *fFunctions[FunctionCount] = {};
    QPushButton *fFunctionButtons[FunctionCount] = {};
    QStringList fSterowniki;
    TRefusalNote *fRefusal = nullptr;
};
