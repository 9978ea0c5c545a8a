// The modal editors share one row of buttons: each still offers exactly its own buttons, OK is
// the one default button (no button of the content takes Enter), Enter where the window opens
// means OK, and it opens with the focus where it always did: in its content for the windows
// that made their buttons last, on OK for the others.
#include "MainWindowFixture.h"

#include "editing/detectors/DetectorsWindow.h"
#include "editing/groups/GroupsWindow.h"
#include "editing/groups/IntergreenMatrixWindow.h"
#include "editing/usercode/ProgrammingWindow.h"
#include "model/NewProject.h"
#include "model/Project.h"
#include "settings/Settings.h"
#include "shell/IdProjektuDialog.h"
#include "shell/KonfiguracjaDialog.h"
#include "shell/Kreator.h"
#include "widgets/SaveableForm.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <functional>

namespace {

using TMake = std::function<std::unique_ptr<TSaveableForm>(TKreator &)>;

} // namespace

Q_DECLARE_METATYPE(TMake)

class EditorButtonsTest : public QObject, public TMainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { StartTestProgram(); }
    void init() { StartTest(); }
    void cleanup() { EndTest(); }

    void buttonsDefaultAndFirstFocus_data()
    {
        QTest::addColumn<TMake>("make");
        QTest::addColumn<QStringList>("texts");
        QTest::addColumn<QString>("defaultText");
        QTest::addColumn<bool>("focusInContent");
        QTest::addColumn<bool>("enterAccepts"); // false: the grid takes Enter to move on
        const QStringList withApply = {"&Zastosuj", "Anuluj", "OK"};
        const QStringList withoutApply = {"Anuluj", "OK"};
        QTest::newRow("groups") << TMake([](TKreator &) { return std::make_unique<TfGrupy>(); })
                                << withApply << "OK" << true << true;
        QTest::newRow("intergreen") << TMake([](TKreator &) {
            return std::make_unique<TIntergreenMatrixWindow>(GetCurrentProject());
        }) << QStringList{"&Geometria...", "&Korekta", "Anuluj", "OK"}
                                    << "OK" << true << false;
        QTest::newRow("programs wizard") << TMake([](TKreator &) {
            return std::make_unique<TfProgramowanie>(GetCurrentProject(), nullptr);
        }) << withoutApply << "OK" << true
                                         << true;
        QTest::newRow("identification") << TMake([](TKreator &kreator) {
            return std::make_unique<TIdProjektu>(GetCurrentProject(), kreator);
        }) << QStringList{"Anuluj", "OK", "Pomoc", "Zastosuj"}
                                        << "OK" << true << true;
        QTest::newRow("settings") << TMake([](TKreator &) { return std::make_unique<TfKonfig>(); })
                                  << withoutApply << "OK" << true << true;
        QTest::newRow("detectors, focus on OK")
            << TMake([](TKreator &) { return std::make_unique<TfDetektory>(GetCurrentProject()); })
            << QStringList{"&Zastosuj", "Anuluj", "OK", "Pomoc"} << "OK" << false << true;
    }
    void buttonsDefaultAndFirstFocus()
    {
        QFETCH(TMake, make);
        QFETCH(QStringList, texts);
        QFETCH(QString, defaultText);
        QFETCH(bool, focusInContent);
        QFETCH(bool, enterAccepts);
        TKreator kreator;
        std::unique_ptr<TSaveableForm> window = make(kreator);
        window->show();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));

        QStringList shown;
        QString shownDefault;
        for (QAbstractButton *button : window->Buttons()->buttons()) {
            shown << button->text();
            if (auto *push = qobject_cast<QPushButton *>(button); push && push->isDefault())
                shownDefault = push->text();
        }
        std::sort(shown.begin(), shown.end());
        QCOMPARE(shown, texts);
        QCOMPARE(shownDefault, defaultText);

        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus);
        QVERIFY(window->isAncestorOf(focus));
        if (focusInContent)
            QVERIFY(!window->Buttons()->isAncestorOf(focus));
        else
            QCOMPARE(focus, window->OkButton());

        for (QPushButton *push : window->findChildren<QPushButton *>()) {
            if (push == window->OkButton())
                continue;
            QVERIFY2(!push->isDefault() && !push->autoDefault(), qPrintable(push->text()));
        }
        QTest::keyClick(focus, Qt::Key_Return);
        QApplication::processEvents();
        QCOMPARE(window->result(), enterAccepts ? int(QDialog::Accepted) : 0);
        QCOMPARE(window->isVisible(), !enterAccepts);
    }
};

QTEST_MAIN(EditorButtonsTest)
#include "EditorButtonsTest.moc"
