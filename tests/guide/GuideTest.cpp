// The guide's text as the program carries it: every chapter readable with a title, links and
// pictures that lead somewhere, the window table pointing at chapters that exist, the index and
// the search.
#include "guide/Guide.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

class GuideTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void chaptersAreReadable()
    {
        QVERIFY(!GuideChapters().isEmpty());
        QVERIFY(FindGuideChapter(QString::fromLatin1(GuideContentsChapter)));
        for (const TGuideChapter &c : GuideChapters()) {
            QVERIFY2(!c.Title.isEmpty(), qPrintable(c.Id));
            QVERIFY2(!GuideChapterText(c.Id).isEmpty(), qPrintable(c.Id));
            QVERIFY2(!c.Keywords.isEmpty(), qPrintable(c.Id));
            QCOMPARE(GuideChapterIdOfUrl(GuideChapterUrl(c.Id)), c.Id);
        }
        // A text in the resources that no chapter lists would never be shown.
        const QStringList texts =
            QDir(QStringLiteral(":/velmora/guide")).entryList({QStringLiteral("*.md")});
        QCOMPARE(texts.size(), GuideChapters().size());
        QVERIFY(GuideChapterText(QStringLiteral("brak")).isEmpty());
        QVERIFY(GuideChapterIdOfUrl(QUrl(QStringLiteral("qrc:/velmora/guide/brak.md"))).isEmpty());
        QVERIFY(GuideChapterIdOfUrl(QUrl(QStringLiteral("https://velmora.pl/a.md"))).isEmpty());
    }

    void linksAndPicturesExist()
    {
        static const QRegularExpression link(QStringLiteral("(?<!!)\\[[^\\]]*\\]\\(([^)#]+)\\)"));
        static const QRegularExpression picture(QStringLiteral("!\\[[^\\]]*\\]\\(([^)]+)\\)"));
        for (const TGuideChapter &c : GuideChapters()) {
            const QString text = GuideChapterText(c.Id);
            for (const QRegularExpressionMatch &m : link.globalMatch(text)) {
                const QString target = m.captured(1);
                QVERIFY2(target.endsWith(QLatin1String(".md")), qPrintable(c.Id + ": " + target));
                QVERIFY2(FindGuideChapter(target.chopped(3)), qPrintable(c.Id + ": " + target));
            }
            for (const QRegularExpressionMatch &m : picture.globalMatch(text)) {
                QVERIFY2(QFile::exists(QStringLiteral(":/velmora/guide/") + m.captured(1)),
                         qPrintable(c.Id + ": " + m.captured(1)));
            }
        }
    }

    void windowTableLeadsToChapters()
    {
        for (const QString &name : GuideMappedClasses())
            QVERIFY2(FindGuideChapter(GuideChapterForClasses({name})), qPrintable(name));
    }

    void windowTable_data()
    {
        QTest::addColumn<QStringList>("classes");
        QTest::addColumn<QString>("chapter");
        QTest::newRow("own class")
            << QStringList{"TfDetektory", "TSaveableForm", "QDialog"} << "detektory";
        QTest::newRow("base class")
            << QStringList{"TPaski2", "TLiveWindow", "QWidget"} << "okna-na-zywo";
        QTest::newRow("unknown window")
            << QStringList{"QMessageBox", "QDialog"} << "pierwsze-kroki";
        QTest::newRow("nothing") << QStringList{} << "pierwsze-kroki";
    }
    void windowTable()
    {
        QFETCH(QStringList, classes);
        QFETCH(QString, chapter);
        QCOMPARE(GuideChapterForClasses(classes), chapter);
    }

    void indexIsSortedAndLeadsToChapters()
    {
        const QList<TGuideIndexEntry> index = GuideIndex();
        QVERIFY(!index.isEmpty());
        for (const TGuideIndexEntry &e : index)
            QVERIFY2(FindGuideChapter(e.ChapterId), qPrintable(e.Keyword));
        // Polish order: "łado..." after "lampka", before "mapa".
        QStringList keys;
        for (const TGuideIndexEntry &e : index)
            keys << e.Keyword.toLower();
        const auto pos = [&](const QString &prefix) {
            for (int i = 0; i < keys.size(); ++i) {
                if (keys.at(i).startsWith(prefix))
                    return i;
            }
            return -1;
        };
        QVERIFY(pos(QStringLiteral("lampka")) >= 0);
        QVERIFY(pos(QStringLiteral("lampka")) < pos(QStringLiteral("ładowanie")));
        QVERIFY(pos(QStringLiteral("ładowanie")) < pos(QStringLiteral("mapa")));
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("firstChapter"); // empty: nothing found
        QTest::newRow("one word, any case") << "KOMPILATORA"
                                            << "problemy";
        QTest::newRow("two words, both needed") << "harmonogram GG:MM"
                                                << "programy";
        QTest::newRow("word nowhere") << "zzyzx"
                                      << "";
        QTest::newRow("blank") << "   "
                               << "";
    }
    void search()
    {
        QFETCH(QString, query);
        QFETCH(QString, firstChapter);
        const QList<TGuideSearchHit> hits = SearchGuide(query);
        if (firstChapter.isEmpty()) {
            QVERIFY(hits.isEmpty());
            return;
        }
        QVERIFY(!hits.isEmpty());
        bool found = false;
        for (const TGuideSearchHit &h : hits)
            found = found || h.ChapterId == firstChapter;
        QVERIFY(found);
        for (int i = 1; i < hits.size(); ++i)
            QVERIFY(hits.at(i - 1).Count >= hits.at(i).Count);
    }
};

QTEST_GUILESS_MAIN(GuideTest)
#include "GuideTest.moc"
