// The code editor of the user notation, placed in every window that edits a condition, an
// action or a function: C colouring with the project's names in their own styles, completion of
// those names with their declarations, a parameter hint, search and replace. The names come from
// TworzNazwy and are rebuilt whenever the editor gains focus or changes size, so an object renamed
// in another window is offered at once.
#pragma once

#include "editing/usercode/NotationWords.h"

#include <QWidget>

class QAction;
class QLabel;
class QTimer;
class QToolBar;
class QsciScintilla;
class TNotationLexer;
class TFindReplaceDialog;

class TfrEditor : public QWidget
{
    Q_OBJECT

public:
    // What a character of the code is shown as.
    enum class TCodeStyle {
        Other,
        Comment,
        Number,
        Keyword,
        Operator,
        String,
        Value,
        Function,
        Constant
    };

    explicit TfrEditor(QWidget *parent = nullptr);
    ~TfrEditor() override;

    // The text without trailing spaces on its lines.
    QString Text() const;
    void SetText(const QString &text);

    // Rebuilds the completion list and the coloured words from the current project at once.
    void RefreshNames();
    // Opens the completion list at the cursor.
    void ShowCompletion();
    // Inserts the item shown as that declaration, as choosing it from the list does.
    void InsertCompletion(const QString &shown);

    const TNotationWords &Words() const { return fWords; }
    TCodeStyle StyleAt(int position);
    // The list of names open at the cursor.
    bool IsCompletionOpen() const;

    QsciScintilla *Editor() const { return fEditor; }
    QLabel *HintLabel() const { return fHint; }
    QToolBar *ToolBar() const { return fToolBar; }

    static constexpr int CompletionDelayMs = 100;
    static constexpr int RightMargin = 80;

Q_SIGNALS:
    void textChanged();
    // The names were rebuilt (for tests and the help list).
    void namesRefreshed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void applyFont();
    void applyWordStyles();
    void openFind(bool replace);
    QAction *addAction(const QString &text, const QString &icon, const QKeySequence &key);

    QsciScintilla *fEditor = nullptr;
    TNotationLexer *fLexer = nullptr;
    QToolBar *fToolBar = nullptr;
    QLabel *fHint = nullptr;
    QTimer *fRefreshTimer = nullptr;
    QTimer *fCompletionTimer = nullptr;
    TFindReplaceDialog *fFind = nullptr;
    TNotationWords fWords;
    int fFirstWordStyle = -1; // the first of the three word styles, -1 before they exist
};
