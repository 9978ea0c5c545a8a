// The help window: contents, index, search and back/forward lead to the chapters.
#include "guide/HelpWindow.h"
#include "guide/Guide.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextImageFormat>

class HelpWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void contentsOpenChapters()
    {
        THelpWindow window;
        window.ShowChapter(QStringLiteral("detektory"));
        QCOMPARE(window.Chapter(), QStringLiteral("detektory"));
        QVERIFY(window.Browser()->toPlainText().contains(QStringLiteral("Detektory obce")));
        QVERIFY(window.Contents()->currentItem());
        QCOMPARE(window.Contents()->currentItem()->text(),
                 FindGuideChapter(QStringLiteral("detektory"))->Title);
        // An unknown chapter shows the first one rather than nothing.
        window.ShowChapter(QStringLiteral("brak"));
        QCOMPARE(window.Chapter(), QString::fromLatin1(GuideContentsChapter));
        window.Browser()->backward();
        QCOMPARE(window.Chapter(), QStringLiteral("detektory"));
    }

    void linkLeadsToChapter()
    {
        THelpWindow window;
        window.ShowChapter(QStringLiteral("programy"));
        window.Browser()->setSource(QUrl(QStringLiteral("kreator-programow.md")));
        QCOMPARE(window.Chapter(), QStringLiteral("kreator-programow"));
    }

    void indexFilterAndOpen()
    {
        THelpWindow window;
        window.IndexFilter()->setText(QStringLiteral("harmonogram"));
        QListWidgetItem *shown = nullptr;
        for (int i = 0; i < window.Index()->count(); ++i) {
            if (!window.Index()->item(i)->isHidden()) {
                QVERIFY(window.Index()->item(i)->text().contains(QStringLiteral("harmonogram"),
                                                                 Qt::CaseInsensitive));
                shown = shown ? shown : window.Index()->item(i);
            }
        }
        QVERIFY(shown);
        QTest::keyClick(window.IndexFilter(), Qt::Key_Return);
        QCOMPARE(window.Chapter(), QStringLiteral("programy"));
    }

    void searchListsChapters()
    {
        THelpWindow window;
        window.SearchEdit()->setText(QStringLiteral("Sprawdź funkcję"));
        window.Search();
        QVERIFY(window.SearchResults()->count() > 0);
        Q_EMIT window.SearchResults()->itemActivated(window.SearchResults()->item(0));
        QVERIFY(!window.Chapter().isEmpty());
        QVERIFY(window.Browser()->textCursor().hasSelection());

        window.SearchEdit()->setText(QStringLiteral("zzyzx"));
        window.Search();
        QCOMPARE(window.SearchResults()->count(), 1);
        QCOMPARE(window.SearchResults()->item(0)->text(), QStringLiteral("Nie znaleziono"));
    }

    void indexPageReplacesItsNamesake()
    {
        THelpWindow window;
        const int pages = window.Pages()->count();
        window.AddIndexPage(new QLabel(QStringLiteral("a")), QStringLiteral("Słowa"));
        window.AddIndexPage(new QLabel(QStringLiteral("b")), QStringLiteral("Słowa"));
        QCOMPARE(window.Pages()->count(), pages + 1);
        QCOMPARE(qobject_cast<QLabel *>(window.Pages()->currentWidget())->text(),
                 QStringLiteral("b"));
    }

    void picturesLoad()
    {
        THelpWindow window;
        window.ShowChapter(QStringLiteral("pierwsze-kroki"));
        const QVariant image = window.Browser()->document()->resource(
            QTextDocument::ImageResource, QUrl(QStringLiteral("images/okno-glowne.png")));
        QVERIFY(image.isValid());
        // The chapter shows it, narrowed to the reading column.
        int pictures = 0;
        for (QTextBlock b = window.Browser()->document()->begin(); b.isValid(); b = b.next()) {
            for (auto it = b.begin(); !it.atEnd(); ++it) {
                const QTextImageFormat f = it.fragment().charFormat().toImageFormat();
                if (f.isValid()) {
                    ++pictures;
                    QVERIFY(f.width() > 0 && f.width() <= 640);
                }
            }
        }
        QCOMPARE(pictures, 2);
    }
};

QTEST_MAIN(HelpWindowTest)
#include "HelpWindowTest.moc"
