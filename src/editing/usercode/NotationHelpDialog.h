// The help of the code editor: every word of the notation with its declaration and kind, with a
// search field. "[F1] Pomoc" of "Edytor warunków" shows it as a page of the help window, beside
// the guide's chapter on the notation.
#pragma once

#include <QDialog>

class QLineEdit;
class QTreeWidget;
struct TNotationWords;

// The title of that page in the help window.
inline const QString NotationWordsPage = QStringLiteral("Słowa");

class TNotationHelpDialog : public QDialog
{
    Q_OBJECT

public:
    TNotationHelpDialog(const TNotationWords &words, QWidget *parent = nullptr);

    // Shows only the words whose declaration contains the text (regardless of case).
    void Filter(const QString &text);
    int VisibleCount() const;

    QLineEdit *SearchEdit() const { return fSearch; }
    QTreeWidget *List() const { return fList; }

private:
    QLineEdit *fSearch = nullptr;
    QTreeWidget *fList = nullptr;
};
