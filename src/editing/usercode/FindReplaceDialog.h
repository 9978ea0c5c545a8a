// "Znajdź" and "Zamień" of the code editor: a small modeless window over one QScintilla text.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QsciScintilla;

class TFindReplaceDialog : public QDialog
{
    Q_OBJECT

public:
    TFindReplaceDialog(QsciScintilla *editor, QWidget *parent = nullptr);

    // Shows the window for searching only or for replacing too.
    void Open(bool replace);

    // Finds the next occurrence from the cursor (wrapping round); false when there is none.
    bool FindNext();
    // Replaces the found occurrence and finds the next one.
    void ReplaceOne();
    // Replaces every occurrence; returns how many.
    int ReplaceAll();

    QLineEdit *SearchEdit() const { return fSearch; }
    QLineEdit *ReplaceEdit() const { return fReplace; }

private:
    bool find(bool fromStart);

    QsciScintilla *fEditor;
    QLineEdit *fSearch = nullptr;
    QLineEdit *fReplace = nullptr;
    QLabel *fReplaceLabel = nullptr;
    QCheckBox *fCase = nullptr;
    QCheckBox *fWords = nullptr;
    QPushButton *fReplaceButton = nullptr;
    QPushButton *fReplaceAllButton = nullptr;
    QLabel *fStatus = nullptr;
    bool fFound = false;
};
