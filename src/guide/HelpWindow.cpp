#include "guide/HelpWindow.h"

#include "guide/Guide.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

QPointer<THelpWindow> theWindow;

// The chapter id a list item leads to.
constexpr int ChapterRole = Qt::UserRole + 1;

QListWidgetItem *chapterItem(const QString &text, const QString &chapter)
{
    auto *item = new QListWidgetItem(text);
    item->setData(ChapterRole, chapter);
    return item;
}

class THelpKeyFilter : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_F1 || key->modifiers() != Qt::NoModifier ||
            !watched->isWidgetType())
            return false;
        if (event->type() == QEvent::ShortcutOverride) {
            // The key goes to the filter as a key press, not to a shortcut of the window.
            event->accept();
            return true;
        }
        QWidget *window = static_cast<QWidget *>(watched)->window();
        if (window->metaObject()->indexOfMethod("ShowHelp()") >= 0)
            QMetaObject::invokeMethod(window, "ShowHelp");
        else
            ShowHelpFor(window);
        return true;
    }
};

} // namespace

THelpWindow::THelpWindow(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("THelpWindow"));
    setWindowTitle(QStringLiteral("Pomoc - podręcznik użytkownika"));
    setAttribute(Qt::WA_DeleteOnClose);

    fPages = new QTabWidget(this);
    fContents = new QListWidget(fPages);
    for (const TGuideChapter &c : GuideChapters())
        fContents->addItem(chapterItem(c.Title, c.Id));
    fPages->addTab(fContents, QStringLiteral("&Spis treści"));

    auto *indexPage = new QWidget(fPages);
    auto *indexLayout = new QVBoxLayout(indexPage);
    fIndexFilter = new QLineEdit(indexPage);
    fIndexFilter->setPlaceholderText(QStringLiteral("Wpisz szukane słowo"));
    fIndexFilter->setClearButtonEnabled(true);
    fIndex = new QListWidget(indexPage);
    for (const TGuideIndexEntry &e : GuideIndex()) {
        const TGuideChapter *c = FindGuideChapter(e.ChapterId);
        QListWidgetItem *item = chapterItem(e.Keyword, e.ChapterId);
        item->setToolTip(c ? c->Title : QString());
        fIndex->addItem(item);
    }
    indexLayout->addWidget(fIndexFilter);
    indexLayout->addWidget(fIndex, 1);
    fPages->addTab(indexPage, QStringLiteral("&Indeks"));

    auto *searchPage = new QWidget(fPages);
    auto *searchLayout = new QVBoxLayout(searchPage);
    auto *searchRow = new QHBoxLayout;
    fSearch = new QLineEdit(searchPage);
    fSearch->setPlaceholderText(QStringLiteral("Słowa do wyszukania"));
    auto *searchButton = new QPushButton(QStringLiteral("S&zukaj"), searchPage);
    searchRow->addWidget(fSearch, 1);
    searchRow->addWidget(searchButton);
    fResults = new QListWidget(searchPage);
    searchLayout->addLayout(searchRow);
    searchLayout->addWidget(fResults, 1);
    fPages->addTab(searchPage, QStringLiteral("Sz&ukaj"));

    fBrowser = new QTextBrowser(this);
    fBrowser->setOpenExternalLinks(true);
    fBack = new QPushButton(QStringLiteral("&Wstecz"), this);
    fForward = new QPushButton(QStringLiteral("&Dalej"), this);
    auto *close = new QPushButton(QStringLiteral("Zamknij"), this);
    fBack->setEnabled(false);
    fForward->setEnabled(false);

    auto *splitter = new QSplitter(this);
    splitter->addWidget(fPages);
    splitter->addWidget(fBrowser);
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({260, 640});
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(fBack);
    buttons->addWidget(fForward);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(splitter, 1);
    layout->addLayout(buttons);
    resize(960, 680);

    const auto open = [this](QListWidgetItem *item) {
        if (item)
            ShowChapter(item->data(ChapterRole).toString());
    };
    connect(fContents, &QListWidget::itemActivated, this, open);
    connect(fContents, &QListWidget::itemClicked, this, open);
    connect(fIndex, &QListWidget::itemActivated, this, open);
    connect(fIndex, &QListWidget::itemClicked, this, open);
    connect(fIndexFilter, &QLineEdit::textChanged, this, &THelpWindow::filterIndex);
    connect(fIndexFilter, &QLineEdit::returnPressed, this, [this, open] {
        for (int i = 0; i < fIndex->count(); ++i) {
            if (!fIndex->item(i)->isHidden()) {
                open(fIndex->item(i));
                return;
            }
        }
    });
    const auto openHit = [this](QListWidgetItem *item) {
        if (!item)
            return;
        ShowChapter(item->data(ChapterRole).toString());
        // The first occurrence of the first word is selected, so the reader sees where it is.
        const QStringList words = fSearch->text().simplified().split(QLatin1Char(' '));
        if (!words.isEmpty())
            fBrowser->find(words.first());
    };
    connect(fResults, &QListWidget::itemActivated, this, openHit);
    connect(fResults, &QListWidget::itemClicked, this, openHit);
    connect(fSearch, &QLineEdit::returnPressed, this, &THelpWindow::Search);
    connect(searchButton, &QPushButton::clicked, this, &THelpWindow::Search);
    connect(fBrowser, &QTextBrowser::sourceChanged, this, &THelpWindow::sourceChanged);
    connect(fBrowser, &QTextBrowser::backwardAvailable, fBack, &QWidget::setEnabled);
    connect(fBrowser, &QTextBrowser::forwardAvailable, fForward, &QWidget::setEnabled);
    connect(fBack, &QPushButton::clicked, fBrowser, &QTextBrowser::backward);
    connect(fForward, &QPushButton::clicked, fBrowser, &QTextBrowser::forward);
    connect(close, &QPushButton::clicked, this, &QWidget::close);
}

void THelpWindow::ShowChapter(const QString &id)
{
    const QString chapter = FindGuideChapter(id) ? id : QString::fromLatin1(GuideContentsChapter);
    if (Chapter() != chapter)
        fBrowser->setSource(GuideChapterUrl(chapter), QTextDocument::MarkdownResource);
}

QString THelpWindow::Chapter() const
{
    return GuideChapterIdOfUrl(fUrl);
}

void THelpWindow::AddIndexPage(QWidget *page, const QString &title)
{
    for (int i = 0; i < fPages->count(); ++i) {
        if (fPages->tabText(i) == title) {
            QWidget *old = fPages->widget(i);
            fPages->removeTab(i);
            old->deleteLater();
            break;
        }
    }
    page->setParent(fPages);
    page->setWindowFlags(Qt::Widget);
    fPages->addTab(page, title);
    fPages->setCurrentWidget(page);
}

void THelpWindow::Search()
{
    fResults->clear();
    for (const TGuideSearchHit &hit : SearchGuide(fSearch->text())) {
        const TGuideChapter *c = FindGuideChapter(hit.ChapterId);
        fResults->addItem(
            chapterItem(QStringLiteral("%1 (%2)").arg(c->Title).arg(hit.Count), hit.ChapterId));
    }
    if (fResults->count() == 0)
        fResults->addItem(QStringLiteral("Nie znaleziono"));
}

void THelpWindow::filterIndex(const QString &text)
{
    const QString t = text.trimmed();
    for (int i = 0; i < fIndex->count(); ++i) {
        QListWidgetItem *item = fIndex->item(i);
        item->setHidden(!t.isEmpty() && !item->text().startsWith(t, Qt::CaseInsensitive) &&
                        !item->text().contains(t, Qt::CaseInsensitive));
    }
}

void THelpWindow::sourceChanged(const QUrl &url)
{
    FitGuidePictures(*fBrowser->document(), 640);
    // A link between chapters is relative to the chapter it was in.
    fUrl = fUrl.resolved(url);
    const QString id = Chapter();
    for (int i = 0; i < fContents->count(); ++i) {
        if (fContents->item(i)->data(ChapterRole).toString() == id) {
            fContents->setCurrentRow(i);
            break;
        }
    }
    const TGuideChapter *c = FindGuideChapter(id);
    setWindowTitle(c ? QStringLiteral("Pomoc - ") + c->Title
                     : QStringLiteral("Pomoc - podręcznik użytkownika"));
}

THelpWindow *ShowGuideChapter(const QString &chapter, QWidget *from)
{
    QWidget *owner = from ? from->window() : nullptr;
    if (owner && owner->objectName() == QLatin1String("THelpWindow"))
        owner = owner->parentWidget() ? owner->parentWidget()->window() : nullptr;
    // Under a modal window, only the modal window's own windows take input: the help window
    // belongs to the window it was asked from.
    if (theWindow && theWindow->parentWidget() != owner) {
        theWindow->close();
        theWindow = nullptr;
    }
    if (!theWindow)
        theWindow = new THelpWindow(owner);
    theWindow->ShowChapter(chapter);
    theWindow->show();
    theWindow->raise();
    theWindow->activateWindow();
    return theWindow;
}

THelpWindow *ShowHelpFor(QWidget *from)
{
    if (from && from->window() == theWindow)
        return theWindow;
    return ShowGuideChapter(GuideChapterForWidget(from), from);
}

THelpWindow *CurrentHelpWindow()
{
    return theWindow;
}

QString GuideChapterForWidget(const QWidget *widget)
{
    const QStringList mapped = GuideMappedClasses();
    for (const QWidget *w = widget ? widget->window() : nullptr; w;
         w = w->parentWidget() ? w->parentWidget()->window() : nullptr) {
        QStringList classes;
        for (const QMetaObject *m = w->metaObject(); m; m = m->superClass())
            classes << QLatin1String(m->className());
        for (const QString &name : classes) {
            if (mapped.contains(name))
                return GuideChapterForClasses({name});
        }
    }
    return QString::fromLatin1(GuideContentsChapter);
}

void InstallHelpKey()
{
    static THelpKeyFilter *filter = nullptr;
    if (filter)
        return;
    filter = new THelpKeyFilter(qApp);
    qApp->installEventFilter(filter);
}
