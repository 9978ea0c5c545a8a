/*
 * Drives the compiler error dialog TfKompErr under QtTest through Prepare and its More button.
 * Prepare sets the title and message, lists every output line and fills the digest. The More
 * button toggles between a collapsed view and one of ExpandedHeight that shows the list.
 */
#include "generation/CompilerErrorsWindow.h"

#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

class CompilerErrorsWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fillsListAndDigest();
    void moreAndLess();
};

void CompilerErrorsWindowTest::fillsListAndDigest()
{
    TfKompErr window;
    const TAnsiString output = "WA002.c: In function 'Funkcja':\n"
                               "WA002.c:3:3: error: expected ';'\n"
                               "WA002.c:3:9: error: 'x' undeclared\n";
    window.Prepare(QStringLiteral("Kreator faz"), output, QStringLiteral("Błąd w funkcji"));
    QCOMPARE(window.windowTitle(), QStringLiteral("Kreator faz"));
    QCOMPARE(window.MessageLabel()->text(), QStringLiteral("Błąd w funkcji"));
    QCOMPARE(window.OutputList()->count(), 3);
    QCOMPARE(window.OutputList()->item(2)->text(),
             QStringLiteral("WA002.c:3:9: error: 'x' undeclared"));
    QCOMPARE(window.DigestText()->toPlainText(),
             QStringLiteral(" In function 'Funkcja':\n2:3: error: expected ';'"));
}

void CompilerErrorsWindowTest::moreAndLess()
{
    TfKompErr window;
    window.Prepare(QStringLiteral("Błąd"), "a.c:1:1: error: x\n", QStringLiteral("Błąd w funkcji"));
    // The window must be shown and exposed first, otherwise child widgets report isVisible false
    // whatever the expanded state.
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Opens collapsed: only the message and the buttons.
    QVERIFY(!window.IsExpanded());
    QVERIFY(!window.OutputList()->isVisible());
    QCOMPARE(window.MoreButton()->text(), QStringLiteral("Więcej >>"));

    QTest::mouseClick(window.MoreButton(), Qt::LeftButton);
    QVERIFY(window.IsExpanded());
    QCOMPARE(window.height(), TfKompErr::ExpandedHeight);
    QVERIFY(window.OutputList()->isVisible());
    QCOMPARE(window.MoreButton()->text(), QStringLiteral("<< Mniej"));

    QTest::mouseClick(window.MoreButton(), Qt::LeftButton);
    QVERIFY(!window.IsExpanded());
    QVERIFY(!window.OutputList()->isVisible());
    QCOMPARE(window.MoreButton()->text(), QStringLiteral("Więcej >>"));

    // Filling again starts collapsed.
    QTest::mouseClick(window.MoreButton(), Qt::LeftButton);
    // The click just before this expanded the window, so the check below shows that Prepare
    // collapses an expanded window.
    window.Prepare(QStringLiteral("Błąd"), "", QStringLiteral("x"));
    QVERIFY(!window.IsExpanded());
}

QTEST_MAIN(CompilerErrorsWindowTest)
#include "CompilerErrorsWindowTest.moc"
