// F1 and "Pomoc" in every window open the user guide at an existing chapter, the chapter that
// explains that window; and every window a chapter names is one of the program's windows.
#include "MainWindowFixture.h"

#include "editing/detectors/DetectorsSelectorDialog.h"
#include "editing/detectors/DetectorsWindow.h"
#include "editing/equipment/CommunicationDialog.h"
#include "editing/equipment/EquipmentWindow.h"
#include "editing/equipment/Outs24VLampDialog.h"
#include "editing/equipment/Outs24VWindow.h"
#include "editing/groups/GroupsWindow.h"
#include "editing/groups/IntergreenMatrixWindow.h"
#include "editing/programs/NewProgramDialog.h"
#include "editing/programs/ProgramFrames.h"
#include "editing/programs/ProgramListWindow.h"
#include "editing/usercode/ConditionEditorDialog.h"
#include "editing/usercode/NotationHelpDialog.h"
#include "editing/usercode/NotationWords.h"
#include "editing/usercode/ProgrammingWindow.h"
#include "generation/CompilerErrorsWindow.h"
#include "generation/ConfirmUploadWindow.h"
#include "generation/ExportDialog.h"
#include "guide/Guide.h"
#include "guide/HelpWindow.h"
#include "import/SCATSImportDialog.h"
#include "link/DebugQueueWindow.h"
#include "link/DebugScreenWindow.h"
#include "link/MapWindow.h"
#include "link/NetConsole2.h"
#include "link/PaskiWindow.h"
#include "link/VarDebugWindow.h"
#include "model/Project.h"
#include "printing/PrintPreviewWindow.h"
#include "shell/IdProjektuDialog.h"
#include "shell/KonfiguracjaDialog.h"
#include "shell/MainWindow.h"

#include <QDialogButtonBox>
#include <QJsonObject>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTest>
#include <QTextBrowser>
#include <QTreeWidget>

#include <functional>

namespace {

struct TMakeContext
{
    TKreator &kreator;
    TNetConsole2 &console;
};

using TMake = std::function<std::unique_ptr<QWidget>(TMakeContext &)>;

template <typename T, typename... Args>
TMake make(Args... args)
{
    return [=](TMakeContext &) { return std::make_unique<T>(args...); };
}

TMake withProject(std::function<std::unique_ptr<QWidget>(TProject &)> f)
{
    return [f](TMakeContext &) { return f(GetCurrentProject()); };
}

// The windows' captions seen by the walk, for the check of the chapters' window names.
QSet<QString> &seenCaptions()
{
    static QSet<QString> captions;
    return captions;
}

// "Pomoc" or "[F1] Pomoc" among the window's buttons.
QPushButton *helpButton(QWidget &window)
{
    for (QPushButton *b : window.findChildren<QPushButton *>()) {
        if (b->text() == QLatin1String("Pomoc") || b->text() == QLatin1String("[F1] Pomoc"))
            return b;
    }
    return nullptr;
}

} // namespace

Q_DECLARE_METATYPE(TMake)

class HelpKeysTest : public QObject, public TMainWindowFixture
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        StartTestProgram();
        InstallProgramFrames();
        InstallHelpKey();
    }
    void init() { StartTest(); }
    void cleanup()
    {
        if (THelpWindow *help = CurrentHelpWindow())
            delete help;
        EndTest();
    }

    void everyWindow_data();
    void everyWindow();
    void chaptersNameExistingWindows();
    void conditionEditorShowsTheWordList();
    void mainMenuOpensTheContents();
    void guideWindowAnswersF1Itself();
};

void HelpKeysTest::everyWindow_data()
{
    QTest::addColumn<TMake>("make");
    QTest::addColumn<QString>("chapter");

    // clang-format off
    QTest::newRow("main window") << make<Tm>() << "pierwsze-kroki";
    QTest::newRow("identification") << TMake([](TMakeContext &c) {
        return std::make_unique<TIdProjektu>(GetCurrentProject(), c.kreator);
    }) << "identyfikacja";
    QTest::newRow("equipment") << withProject([](TProject &p) {
        return std::make_unique<TEquipmentWindow>(p); }) << "wyposazenie";
    QTest::newRow("programs") << withProject([](TProject &p) {
        return std::make_unique<TfProgramy>(p); }) << "programy";
    QTest::newRow("new program") << make<TNowyProg>() << "programy";
    QTest::newRow("program removal") << make<TRemoveProgramConfirmForm>() << "programy";
    QTest::newRow("communication") << withProject([](TProject &p) {
        return std::make_unique<TfKomunikacja>(p); }) << "komunikacja";
    QTest::newRow("detectors") << withProject([](TProject &p) {
        return std::make_unique<TfDetektory>(p); }) << "detektory";
    QTest::newRow("detector chooser") << make<TDetectorsSelector>(
        QStringList{QStringLiteral("D1")}, QStringList{}) << "detektory";
    QTest::newRow("groups") << make<TfGrupy>() << "grupy";
    QTest::newRow("24 V outputs") << withProject([](TProject &p) {
        return std::make_unique<TOuts24VWindow>(p); }) << "wyjscia-24v";
    QTest::newRow("push-button lamp") << make<TfTypLampki>(0, 0, 0) << "wyjscia-24v";
    QTest::newRow("intergreen") << withProject([](TProject &p) {
        return std::make_unique<TIntergreenMatrixWindow>(p); }) << "czasy-miedzyzielone";
    QTest::newRow("program wizard") << withProject([](TProject &p) {
        return std::make_unique<TfProgramowanie>(p, [] {}); }) << "kreator-programow";
    QTest::newRow("condition editor") << make<TfEditor>(ekWarunek) << "notacja";
    QTest::newRow("notation words") << TMake([](TMakeContext &) {
        return std::make_unique<TNotationHelpDialog>(TNotationWords{}); }) << "notacja";
    QTest::newRow("settings") << make<TfKonfig>() << "konfiguracja";
    QTest::newRow("compiler errors") << make<TfKompErr>() << "generowanie";
    QTest::newRow("export") << TMake([](TMakeContext &) {
        return std::make_unique<TfExpProgram>([] { return QString(); }, [](QIODevice &) {});
    }) << "generowanie";
    QTest::newRow("upload confirmation") << make<TConfirmWindow>(QJsonObject{}, QJsonObject{})
                                         << "generowanie";
    QTest::newRow("print preview") << make<TPrintPreviewWindow>(TPrintDocument{}, -1)
                                   << "drukowanie";
    QTest::newRow("SCATS import") << make<TSCATSImportWindow>() << "import-scats";
    QTest::newRow("variables debug") << TMake([](TMakeContext &c) {
        return std::make_unique<TfVarDebug>(&c.console, nullptr); }) << "okna-na-zywo";
    QTest::newRow("controller display") << TMake([](TMakeContext &c) {
        return std::make_unique<TfDebugScreen>(&c.console, nullptr); }) << "okna-na-zywo";
    QTest::newRow("state diagrams") << TMake([](TMakeContext &c) {
        return std::make_unique<TPaski2>(&c.console, nullptr); }) << "okna-na-zywo";
    QTest::newRow("map") << TMake([](TMakeContext &c) {
        return std::make_unique<TMapWindow>(&c.console, nullptr); }) << "okna-na-zywo";
    QTest::newRow("queues") << TMake([](TMakeContext &c) {
        return std::make_unique<TDebugQueueWindow>(&c.console, QList<TQueueChannel>{},
                                                   QStringList{}, nullptr);
    }) << "okna-na-zywo";
    // clang-format on
}

void HelpKeysTest::everyWindow()
{
    QFETCH(TMake, make);
    QFETCH(QString, chapter);
    QVERIFY(FindGuideChapter(chapter));
    TKreator kreator;
    TNetConsole2 console;
    TMakeContext context{kreator, console};
    std::unique_ptr<QWidget> window = make(context);
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    seenCaptions().insert(window->windowTitle());

    // F1 wherever the focus is.
    QWidget *target = window->focusWidget() ? window->focusWidget() : window.get();
    QTest::keyClick(target, Qt::Key_F1);
    QVERIFY(CurrentHelpWindow());
    QCOMPARE(CurrentHelpWindow()->Chapter(), chapter);
    QVERIFY(!CurrentHelpWindow()->Browser()->toPlainText().isEmpty());
    delete CurrentHelpWindow();

    // The window's "Pomoc" button, where it has one, is enabled and opens the same chapter.
    if (QPushButton *help = helpButton(*window)) {
        QVERIFY(help->isEnabled());
        help->click();
        QVERIFY(CurrentHelpWindow());
        QCOMPARE(CurrentHelpWindow()->Chapter(), chapter);
        delete CurrentHelpWindow();
    }
}

void HelpKeysTest::chaptersNameExistingWindows()
{
    // The walk above saw every window; a chapter naming a caption none of them has is stale.
    QVERIFY(!seenCaptions().isEmpty());
    for (const TGuideChapter &c : GuideChapters()) {
        for (const QString &window : c.Windows) {
            // The main window's caption carries the version and file after this text.
            const bool seen = std::any_of(
                seenCaptions().begin(), seenCaptions().end(), [&](const QString &caption) {
                    return caption == window || caption.startsWith(window + QLatin1Char(' '));
                });
            if (!seen)
                QFAIL(qPrintable(QStringLiteral("chapter \"%1\" names the window \"%2\", which "
                                                "the program does not have")
                                     .arg(c.Id, window)));
        }
    }
}

void HelpKeysTest::conditionEditorShowsTheWordList()
{
    TfEditor editor(ekWarunek);
    editor.show();
    QVERIFY(QTest::qWaitForWindowExposed(&editor));
    editor.HelpButton()->click();
    THelpWindow *help = CurrentHelpWindow();
    QVERIFY(help);
    QCOMPARE(help->Chapter(), QStringLiteral("notacja"));
    // The word list is the chapter's index: a page of the help window, with the words.
    QTabWidget *pages = help->Pages();
    QCOMPARE(pages->tabText(pages->currentIndex()), NotationWordsPage);
    auto *words = pages->currentWidget()->findChild<QTreeWidget *>();
    QVERIFY(words);
    QVERIFY(words->topLevelItemCount() > 0);
    // Asking again keeps one such page.
    editor.HelpButton()->click();
    int wordPages = 0;
    for (int i = 0; i < CurrentHelpWindow()->Pages()->count(); ++i)
        wordPages += CurrentHelpWindow()->Pages()->tabText(i) == NotationWordsPage;
    QCOMPARE(wordPages, 1);
}

void HelpKeysTest::mainMenuOpensTheContents()
{
    Tm window;
    QAction *guide = window.Command(QStringLiteral("Pomoc"));
    QVERIFY(guide);
    QVERIFY(guide->isEnabled());
    guide->trigger();
    QVERIFY(CurrentHelpWindow());
    QCOMPARE(CurrentHelpWindow()->Chapter(), QString::fromLatin1(GuideContentsChapter));
    QCOMPARE(CurrentHelpWindow()->Contents()->count(), GuideChapters().size());
}

void HelpKeysTest::guideWindowAnswersF1Itself()
{
    // F1 in the help window keeps it where the reader is.
    TfDetektory detectors(GetCurrentProject());
    THelpWindow *help = ShowHelpFor(&detectors);
    help->ShowChapter(QStringLiteral("problemy"));
    QTest::keyClick(help->Browser(), Qt::Key_F1);
    QCOMPARE(CurrentHelpWindow(), help);
    QCOMPARE(help->Chapter(), QStringLiteral("problemy"));
}

QTEST_MAIN(HelpKeysTest)
#include "HelpKeysTest.moc"
