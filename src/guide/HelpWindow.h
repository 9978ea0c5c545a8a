// The help window: the user guide in a text browser, with its contents, index and search beside
// it. F1 in any window and every "Pomoc" button open it at the chapter of the window they were
// pressed in (Guide.h holds which chapter that is).
#pragma once

#include <QUrl>
#include <QWidget>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QTextBrowser;

class THelpWindow : public QWidget
{
    Q_OBJECT

public:
    explicit THelpWindow(QWidget *parent = nullptr);

    void ShowChapter(const QString &id);
    // The chapter shown now.
    QString Chapter() const;
    // Adds a page beside the contents, index and search (the condition editor's word list); the
    // window owns it. A page of the same title replaces the earlier one.
    void AddIndexPage(QWidget *page, const QString &title);

    QTextBrowser *Browser() const { return fBrowser; }
    QTabWidget *Pages() const { return fPages; }
    QListWidget *Contents() const { return fContents; }
    QListWidget *Index() const { return fIndex; }
    QLineEdit *IndexFilter() const { return fIndexFilter; }
    QLineEdit *SearchEdit() const { return fSearch; }
    QListWidget *SearchResults() const { return fResults; }

    // Runs the search of the search page's text and lists the chapters found.
    void Search();

private:
    void filterIndex(const QString &text);
    void sourceChanged(const QUrl &url);

    QTabWidget *fPages;
    QListWidget *fContents;
    QLineEdit *fIndexFilter;
    QListWidget *fIndex;
    QLineEdit *fSearch;
    QListWidget *fResults;
    QTextBrowser *fBrowser;
    QPushButton *fBack;
    QPushButton *fForward;
    QUrl fUrl; // the chapter shown, resolved (the browser keeps a link's relative form)
};

// Opens the guide at a chapter, over the window `from` (a window of a modal dialog as well: the
// help window then belongs to it, so that it takes input while the dialog is open). Returns the
// help window shown.
THelpWindow *ShowGuideChapter(const QString &chapter, QWidget *from);
// Opens the guide at the chapter of the window `from` belongs to.
THelpWindow *ShowHelpFor(QWidget *from);
// The help window while one is open, else null.
THelpWindow *CurrentHelpWindow();
// The chapter of the window that a widget belongs to: its class or a base class in the table of
// Guide.h, else the window it was opened from, up to the main window.
QString GuideChapterForWidget(const QWidget *widget);

// Makes F1 open the help in every window of the application. A window with an invokable
// ShowHelp() (a window that adds to the help, as the condition editor adds its word list) has
// that called instead.
void InstallHelpKey();
