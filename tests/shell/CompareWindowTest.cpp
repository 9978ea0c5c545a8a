// "Porównaj z plikiem...": the differences as a tree by section, the filter, activation opening
// the section's editor, and the main window's command comparing the open project (with its
// unsaved edits) with a file.
#include "files/ProjectFixtures.h"
#include "support/ScriptedChooser.h"

#include "files/ProjectDiff.h"
#include "files/ProjectFile.h"
#include "files/ProjectJson.h"
#include "model/Error.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "shell/CompareWindow.h"
#include "shell/MainWindow.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

namespace {

// Three differences in two sections and one in a section without an editor.
std::vector<TProjectDifference> threeDifferences()
{
    BuildSmallProject();
    const QByteArray before = SerializeProject(GetCurrentProject());
    Grupy[1].Nazwa = "K1a";
    Grupy[2].Nazwa = "P2a";
    GetCurrentProject().IntergreenMatrix().SetValue(0, 1, 7);
    rc.Debug = 1;
    return CompareProjectDocuments(before, SerializeProject(GetCurrentProject()));
}

QStringList rows(const QTreeWidget *tree)
{
    QStringList out;
    for (int s = 0; s < tree->topLevelItemCount(); ++s) {
        const QTreeWidgetItem *section = tree->topLevelItem(s);
        if (section->isHidden())
            continue;
        out << section->text(0);
        for (int c = 0; c < section->childCount(); ++c) {
            if (!section->child(c)->isHidden())
                out << QStringLiteral("  ") + section->child(c)->text(0);
        }
    }
    return out;
}

} // namespace

class CompareWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void treeBySectionWithFilter()
    {
        const std::vector<TProjectDifference> differences = threeDifferences();
        TCompareWindow window(QStringLiteral("/tmp/inny.prg"), [&] { return differences; });
        QCOMPARE(rows(window.Tree()),
                 (QStringList{"Grupy (2)", "  K1 [1]: Nazwa: \"K1\" -> \"K1a\"",
                              "  P2 [2]: Nazwa: \"P2\" -> \"P2a\"", "Macierz międzyzielonych (1)",
                              "  K1 [1] -> P2 [2]: 5 -> 7", "DEBUG (1)", "  0 -> 1"}));
        QCOMPARE(window.Summary()->text(), QStringLiteral("Różnice: 4"));

        // The filter looks at the whole line, section included, in any case.
        QTest::keyClicks(window.FilterEdit(), QStringLiteral("p2"));
        QCOMPARE(rows(window.Tree()),
                 (QStringList{"Grupy (1)", "  P2 [2]: Nazwa: \"P2\" -> \"P2a\"",
                              "Macierz międzyzielonych (1)", "  K1 [1] -> P2 [2]: 5 -> 7"}));
        QCOMPARE(window.Summary()->text(), QStringLiteral("Różnice: 4 (pokazane: 2)"));
        window.SetFilter(QStringLiteral("debug"));
        QCOMPARE(rows(window.Tree()), (QStringList{"DEBUG (1)", "  0 -> 1"}));
        window.SetFilter(QString());
        QCOMPARE(rows(window.Tree()).size(), 7);
    }

    void activationOpensTheSectionsEditor()
    {
        const std::vector<TProjectDifference> differences = threeDifferences();
        TCompareWindow window(QStringLiteral("/tmp/inny.prg"), [&] { return differences; });
        QSignalSpy edit(&window, &TCompareWindow::editRequested);
        QTreeWidget *tree = window.Tree();
        Q_EMIT tree->itemActivated(tree->topLevelItem(0)->child(1), 0);
        Q_EMIT tree->itemActivated(tree->topLevelItem(1)->child(0), 0);
        // A section's own row and a section without an editor open nothing.
        Q_EMIT tree->itemActivated(tree->topLevelItem(0), 0);
        Q_EMIT tree->itemActivated(tree->topLevelItem(2)->child(0), 0);
        QCOMPARE(edit.size(), 2);
        QCOMPARE(edit.at(0).at(0).toInt(), 5); // "Grupy"
        QCOMPARE(edit.at(1).at(0).toInt(), 7); // "Czasy międzyzielone"
    }

    void sameProjectsAndUnreadableFile()
    {
        TCompareWindow same(QStringLiteral("/tmp/inny.prg"),
                            [] { return std::vector<TProjectDifference>(); });
        QCOMPARE(same.Tree()->topLevelItemCount(), 0);
        QCOMPARE(same.Summary()->text(), QStringLiteral("Projekty nie różnią się."));

        TCompareWindow gone(
            QStringLiteral("/tmp/inny.prg"), []() -> std::vector<TProjectDifference> {
                throw TError(QStringLiteral("Błąd otwierania pliku projektu:\r\nbrak pliku"));
            });
        QCOMPARE(gone.Tree()->topLevelItemCount(), 0);
        QCOMPARE(gone.Summary()->text(),
                 QStringLiteral("Błąd otwierania pliku projektu:\r\nbrak pliku"));
    }

    // The command compares the file (old) with the open project and its unsaved edits (new),
    // and leaves the open project as it was.
    void commandComparesTheOpenProjectWithAFile()
    {
        QTemporaryDir dir;
        Tm window;
        BuildSmallProject();
        const QString file = dir.filePath(QStringLiteral("plik.prg"));
        ZapisProjektu(file, GetCurrentProject());
        Grupy[3].Nazwa = "T3b";
        SetZmiana(true);
        const QByteArray open = SerializeProject(GetCurrentProject());

        TScript script;
        script.openNames = {file};
        TScriptScope scope(script);
        QStringList shown;
        QTimer::singleShot(0, [&shown] {
            auto *compare = qobject_cast<TCompareWindow *>(QApplication::activeModalWidget());
            if (!compare)
                return;
            shown = rows(compare->Tree());
            compare->close();
        });
        window.Command(QStringLiteral("PorownajZPlikiem"))->trigger();
        QCOMPARE(shown, (QStringList{"Grupy (1)", "  T3 [3]: Nazwa: \"T3\" -> \"T3b\""}));
        QCOMPARE(SerializeProject(GetCurrentProject()), open);
        QVERIFY(GetZmiana());
        QVERIFY(script.errors.isEmpty());
    }
};

QTEST_MAIN(CompareWindowTest)
#include "CompareWindowTest.moc"
