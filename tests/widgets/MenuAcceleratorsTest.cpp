// The accelerators of one menu level: own letters kept, clashes and missing ones given the first
// free letter (a word's first before any other), and entries added or renamed later covered.
#include "widgets/MenuAccelerators.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

class MenuAcceleratorsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void assign_data()
    {
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("own letters kept") << QStringList{"&Plik", "P&rojekt", "&Widok"}
                                          << QStringList{"&Plik", "P&rojekt", "&Widok"};
        QTest::newRow("clash: the later one moves to a word start")
            << QStringList{"&Plik", "P&rojekt", "P&rogram sterownika"}
            << QStringList{"&Plik", "P&rojekt", "Program &sterownika"};
        QTest::newRow("missing: first letter, else the next free one")
            << QStringList{"Do pliku", "Do sterownika", "Do pliku CPP"}
            << QStringList{"&Do pliku", "Do &sterownika", "Do &pliku CPP"};
        QTest::newRow("no word start free: any letter")
            << QStringList{"&Abc", "&Bca", "Abd"} << QStringList{"&Abc", "&Bca", "Ab&d"};
        QTest::newRow("case does not make a letter free")
            << QStringList{"&kolejki", "Kompilacja"} << QStringList{"&kolejki", "K&ompilacja"};
        QTest::newRow("a literal ampersand is no accelerator")
            << QStringList{"A && B", "&Alfa"} << QStringList{"A && &B", "&Alfa"};
        QTest::newRow("Polish letters")
            << QStringList{"&Zapisz", "Żółte"} << QStringList{"&Zapisz", "&Żółte"};
    }
    void assign()
    {
        QFETCH(QStringList, captions);
        QFETCH(QStringList, expected);
        QMenu menu;
        for (const QString &c : captions)
            menu.addAction(c);
        menu.addSeparator();
        AssignAccelerators(menu.actions());
        QStringList shown;
        for (QAction *a : menu.actions()) {
            if (!a->isSeparator())
                shown << a->text();
        }
        QCOMPARE(shown, expected);
    }

    void keptWhenMenusChange()
    {
        QMenuBar bar;
        QMenu *file = bar.addMenu(QStringLiteral("&Plik"));
        file->addAction(QStringLiteral("&Nowy"));
        KeepAcceleratorsUnique(&bar);
        // A menu and entries added after the keeper started.
        QMenu *project = bar.addMenu(QStringLiteral("&Projekt"));
        QAction *later = file->addAction(QStringLiteral("Nowe okno"));
        QAction *step = project->addAction(QStringLiteral("Wyposażenie"));
        QMenu *sub = project->addMenu(QStringLiteral("Eksport"));
        QAction *inSub = sub->addAction(QStringLiteral("Do pliku"));
        QCOMPARE(bar.actions().at(1)->text(), QStringLiteral("P&rojekt"));
        QCOMPARE(later->text(), QStringLiteral("Nowe &okno"));
        QCOMPARE(step->text(), QStringLiteral("&Wyposażenie"));
        QCOMPARE(sub->menuAction()->text(), QStringLiteral("&Eksport"));
        QCOMPARE(inSub->text(), QStringLiteral("&Do pliku"));
        // Renamed by its owner: it is given a letter again, and the others keep theirs.
        step->setText(QStringLiteral("Eksploatacja"));
        QCOMPARE(step->text(), QStringLiteral("E&ksploatacja"));
        QCOMPARE(sub->menuAction()->text(), QStringLiteral("&Eksport"));
    }
};

QTEST_MAIN(MenuAcceleratorsTest)
#include "MenuAcceleratorsTest.moc"
