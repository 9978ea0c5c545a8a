// "Porównaj z plikiem...": what differs between the open project (unsaved edits included) and a
// project file or program package, as a tree by section with a filter field. Activating a
// difference opens the editor of its section where the project has one; the tree is computed
// again when the editor closes.
#pragma once

#include "files/ProjectDiff.h"

#include <QDialog>

#include <functional>
#include <vector>

class QLabel;
class QLineEdit;
class QTreeWidget;
class QTreeWidgetItem;

class TCompareWindow : public QDialog
{
    Q_OBJECT

public:
    using TCompute = std::function<std::vector<TProjectDifference>()>;

    // otherFile: what the project is compared with (for the caption); compute: the differences
    // (throws TError when the file cannot be read any more).
    TCompareWindow(const QString &otherFile, TCompute compute, QWidget *parent = nullptr);

    // Computes the differences again and shows them under the current filter.
    void Refresh();
    // Shows only the differences whose line contains the text (any case).
    void SetFilter(const QString &text);

    // The guided step whose editor edits a section of the document; -1 when none does.
    static int EditorStep(const QString &section);

    QTreeWidget *Tree() const { return fTree; }
    QLineEdit *FilterEdit() const { return fFilter; }
    QLabel *Summary() const { return fSummary; }

Q_SIGNALS:
    // A difference was activated whose section has an editor.
    void editRequested(int step);

private:
    void activated(QTreeWidgetItem *item);
    void applyFilter();

    TCompute fCompute;
    std::vector<TProjectDifference> fDifferences;
    QLineEdit *fFilter = nullptr;
    QTreeWidget *fTree = nullptr;
    QLabel *fSummary = nullptr;
};
