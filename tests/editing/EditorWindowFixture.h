// What the tests of an editor's window share: the window over the current project, shown as its
// command shows it; the questions it asks answered from a script (fLog) that records them too;
// and a grid's cells read and typed into as a user types.
#pragma once

#include "support/ScriptedQuestions.h"

#include "model/Project.h"

#include <QCoreApplication>
#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <memory>

template <typename TWindow>
class TEditorWindowFixture
{
protected:
    // From the test's init, once its project is built: a fresh script.
    void StartTest()
    {
        fLog = {};
        fQuestions = std::make_unique<TQuestionsScope>(fLog);
    }
    // From the test's cleanup.
    void EndTest() { fQuestions.reset(); }

    static std::unique_ptr<TWindow> Open()
    {
        auto window = std::make_unique<TWindow>(GetCurrentProject());
        window->show();
        return window;
    }

    TScript fLog;

private:
    std::unique_ptr<TQuestionsScope> fQuestions;
};

// The editor the view opens on the cell, or null when it opens none.
inline QLineEdit *OpenEditor(QTableView *view, int row, int column)
{
    // An editor closed before is deleted later; it must not be taken for the new one.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QModelIndex index = view->model()->index(row, column);
    view->setCurrentIndex(index);
    view->edit(index);
    for (QLineEdit *editor : view->viewport()->findChildren<QLineEdit *>()) {
        if (editor->isVisible())
            return editor;
    }
    return nullptr;
}

// Types into the editor in place of its text as a user would; Return ends the edit.
inline void TypeInto(QLineEdit *editor, const QString &text, bool end = true)
{
    editor->clear();
    QTest::keyClicks(editor, text);
    if (end) {
        QTest::keyClick(editor, Qt::Key_Return);
        // The view commits a finished edit from the event loop.
        QCoreApplication::processEvents();
    }
}

// Types into the cell; Return ends the edit.
inline void Type(QTableView *view, int row, int column, const QString &text, bool end = true)
{
    QLineEdit *editor = OpenEditor(view, row, column);
    QVERIFY(editor);
    TypeInto(editor, text, end);
}

inline QString Cell(QTableView *view, int row, int column)
{
    return view->model()->index(row, column).data().toString();
}
