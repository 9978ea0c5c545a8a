#include "editing/EditingFixture.h"
#include "editing/usercode/CodeEditorFrame.h"
#include "editing/usercode/ConditionEditorDialog.h"
#include "editing/usercode/EditorFontSetup.h"
#include "editing/usercode/FindReplaceDialog.h"
#include "editing/usercode/NotationHelpDialog.h"
#include "editing/usercode/QsciIncludes.h"
#include "generation/CompilerDigest.h"
#include "generation/CompilerSetup.h"
#include "generation/Headers.h"
#include "model/Tables.h"
#include "support/FakeEditorServices.h"
#include "support/ScriptedQuestions.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

struct TShownErrors
{
    int count = 0;
    QString caption;
    QString output;
    QString message;
};

} // namespace

class ConditionEditorTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void okReturnsTheTrimmedText_data();
    void okReturnsTheTrimmedText();
    void closingWithOkChecksOnlyWhenAlwaysCompiling_data();
    void closingWithOkChecksOnlyWhenAlwaysCompiling();
    void checkButtonAlwaysCompiles_data();
    void checkButtonAlwaysCompiles();
    void errorLineCountsTheUsersLines();
    void characterThe8BitTextsCannotHoldIsRefused();
    void executeReturnsTextOnlyOnOk();
    void kindsOfTheEditorServices_data();
    void kindsOfTheEditorServices();

    void completionOpensAfterTheDelay_data();
    void completionOpensAfterTheDelay();
    void insertingFromTheListPutsInTheNameAndHint_data();
    void insertingFromTheListPutsInTheNameAndHint();
    void namesRebuiltWhenTheEditorGainsFocus();
    void burstOfResizesRebuildsOnce();
    void ctrlSpaceOpensTheList();
    void stylesOfTheCode_data();
    void stylesOfTheCode();
    void textLosesTrailingSpaces();
    void editorFontFromTheSettings();
    void helpListSearches();
    void replaceAll();
    void searchShortcuts_data();
    void searchShortcuts();

private:
    QTemporaryDir fTemp;
    TScript fLog;
    std::unique_ptr<TQuestionsScope> fQuestions;
    std::unique_ptr<TFakeEditorServicesScope> fServices;
    TShownErrors fShown;
};

void ConditionEditorTest::initTestCase()
{
    QVERIFY(fTemp.isValid());
    WriteCHeaders(fTemp.path());
}

void ConditionEditorTest::init()
{
    BuildEditingFixture();
    CompilerSetup().KatalogTemp = fTemp.path();
    CompilerSetup().KatGCC = QStringLiteral(VELMORA_BINARY_DIR "/src/app/compiler/bin");
    CompilerSetup().ZawszeKompiluj = false;
    fLog = {};
    fShown = TShownErrors{};
    fQuestions = std::make_unique<TQuestionsScope>(fLog);
    fServices = std::make_unique<TFakeEditorServicesScope>();
    fServices->Fake().showCompilerErrors = [this](QWidget *, const QString &caption,
                                                  const TAnsiString &output,
                                                  const QString &message) {
        ++fShown.count;
        fShown.caption = caption;
        fShown.output = AnsiToText(output);
        fShown.message = message;
    };
}

void ConditionEditorTest::cleanup()
{
    fQuestions.reset();
    fServices.reset();
    EditorFontSetup() = TEditorFontSetup{};
}

// The windows name what they edit through the editor services; the editor must check a
// condition as a condition and a function body as code.
void ConditionEditorTest::kindsOfTheEditorServices_data()
{
    QTest::addColumn<int>("services");
    QTest::addColumn<int>("editor");
    QTest::newRow("condition") << int(TUserCodeKind::Condition) << int(ekWarunek);
    QTest::newRow("function body") << int(TUserCodeKind::Function) << int(ekKod);
}

void ConditionEditorTest::kindsOfTheEditorServices()
{
    QFETCH(int, services);
    QFETCH(int, editor);
    QCOMPARE(int(EditorKind(TUserCodeKind(services))), editor);
    QCOMPARE(int(UserCodeKind(TEditorKind(editor))), services);
}

void ConditionEditorTest::okReturnsTheTrimmedText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result");
    QTest::newRow("leading blank lines, trailing spaces")
        << QStringLiteral("\r\n\r\n   return Grupa1_K;   \r\n  \r\n")
        << QStringLiteral("return Grupa1_K;");
    QTest::newRow("inner lines kept, their trailing spaces not")
        << QStringLiteral("if (D1)  \r\n  return 1;\r\nreturn 0;")
        << QStringLiteral("if (D1)\r\n  return 1;\r\nreturn 0;");
    QTest::newRow("Polish letters") << QStringLiteral("return 0; // żółte światło")
                                    << QStringLiteral("return 0; // żółte światło");
    QTest::newRow("empty") << QString() << QString();
}

void ConditionEditorTest::okReturnsTheTrimmedText()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    const QList<QPushButton *(TfEditor::*)() const> buttons = {&TfEditor::OkButton,
                                                               &TfEditor::ApplyButton};
    for (auto button : buttons) {
        TfEditor editor(ekWarunek);
        editor.SetText(text);
        editor.show();
        QTest::mouseClick((editor.*button)(), Qt::LeftButton);
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        QCOMPARE(editor.ResultText(), result);
    }
}

void ConditionEditorTest::closingWithOkChecksOnlyWhenAlwaysCompiling_data()
{
    QTest::addColumn<bool>("always");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("compilerThere");
    QTest::addColumn<bool>("closes");
    const QString broken = QStringLiteral("return Grupa1_K +;");
    const QString good = QStringLiteral("if (D1 && Swieto(0)) return Grupa1_K;\r\nreturn sygR;");
    QTest::newRow("off: broken text closes") << false << broken << true << true;
    QTest::newRow("off: compiler never run") << false << broken << false << true;
    QTest::newRow("on: broken text stays open") << true << broken << true << false;
    QTest::newRow("on: good text closes") << true << good << true << true;
    QTest::newRow("on: empty text runs no compiler")
        << true << QStringLiteral("\r\n  \r\n") << false << true;
}

void ConditionEditorTest::closingWithOkChecksOnlyWhenAlwaysCompiling()
{
    QFETCH(bool, always);
    QFETCH(QString, text);
    QFETCH(bool, compilerThere);
    QFETCH(bool, closes);
    CompilerSetup().ZawszeKompiluj = always;
    if (!compilerThere)
        CompilerSetup().KatGCC = fTemp.filePath(QStringLiteral("no-compiler-here"));
    TfEditor editor(ekKod);
    editor.SetText(text);
    editor.show();
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
    QCOMPARE(editor.result() == QDialog::Accepted, closes);
    QCOMPARE(editor.isVisible(), !closes);
    QCOMPARE(fShown.count, closes ? 0 : 1);
    QVERIFY(fLog.errors.isEmpty());
    if (!closes) {
        QCOMPARE(fShown.message, QStringLiteral("Błąd w funkcji"));
        QCOMPARE(fShown.caption, QStringLiteral("Edytor warunków"));
        QVERIFY2(fShown.output.contains(QStringLiteral("error")), qPrintable(fShown.output));
    }
}

void ConditionEditorTest::checkButtonAlwaysCompiles_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("good");
    QTest::newRow("every kind of name")
        << QStringLiteral(
               "licznik = licznik + 1;\r\nif (Grupa1_K == sygG && D1_Stan && S1_PR == Poranny)\r\n"
               "  return WZakresie(TB, 0, 10);\r\nreturn wyslij + odbior + tryb;")
        << true;
    QTest::newRow("unknown name") << QStringLiteral("return Grupa7_K;") << false;
    QTest::newRow("syntax error") << QStringLiteral("return (1;") << false;
}

void ConditionEditorTest::checkButtonAlwaysCompiles()
{
    QFETCH(QString, text);
    QFETCH(bool, good);
    CompilerSetup().ZawszeKompiluj = false;
    TfEditor editor(ekKod);
    editor.SetText(text);
    editor.show();
    QTest::mouseClick(editor.CheckButton(), Qt::LeftButton);
    QVERIFY(editor.isVisible());
    if (good) {
        QCOMPARE(fShown.count, 0);
        QCOMPARE(fLog.infos, QStringList{QStringLiteral("Funkcja nie zawiera błędów.")});
        QVERIFY(fLog.warnings.isEmpty());
    } else {
        QCOMPARE(fShown.count, 1);
        QCOMPARE(fShown.message, QStringLiteral("Błąd w funkcji"));
        QVERIFY(fLog.infos.isEmpty());
        QVERIFY(fLog.warnings.isEmpty());
    }
}

void ConditionEditorTest::errorLineCountsTheUsersLines()
{
    TfEditor editor(ekKod);
    editor.SetText(QStringLiteral("licznik = 1;\r\nlicznik = licznik + 1;\r\nlicznik = ;\r\n"
                                  "return licznik;"));
    QVERIFY(!editor.CheckFunction());
    QCOMPARE(fShown.count, 1);
    const QStringList digest = CompilerDigest(fShown.output);
    const QStringList errors = digest.filter(QStringLiteral("error"));
    QVERIFY2(!errors.isEmpty(), qPrintable(fShown.output));
    QVERIFY2(errors.first().startsWith(QStringLiteral("3:")), qPrintable(digest.join('\n')));
}

void ConditionEditorTest::characterThe8BitTextsCannotHoldIsRefused()
{
    CompilerSetup().ZawszeKompiluj = true;
    TfEditor editor(ekKod);
    editor.SetText(QStringLiteral("return 1; // 東京"));
    editor.show();
    QTest::mouseClick(editor.OkButton(), Qt::LeftButton);
    QVERIFY(editor.isVisible());
    QCOMPARE(fLog.errors.size(), 1);
    QVERIFY2(fLog.errors.first().contains(QStringLiteral("\"東\"")),
             qPrintable(fLog.errors.first()));
    QCOMPARE(fShown.count, 0);
    // The check button refuses it as well, rather than compiling a "?" in its place.
    QVERIFY(!editor.CheckFunction());
    QCOMPARE(fLog.errors.size(), 2);
}

void ConditionEditorTest::executeReturnsTextOnlyOnOk()
{
    const auto pressLater = [](bool ok) {
        QTimer::singleShot(0, [ok] {
            auto *editor = qobject_cast<TfEditor *>(QApplication::activeModalWidget());
            QVERIFY(editor);
            editor->Frame()->Editor()->append(QStringLiteral("  \r\n"));
            QTest::mouseClick(ok ? editor->OkButton() : editor->CancelButton(), Qt::LeftButton);
        });
    };
    QString text = QStringLiteral("  return D1;");
    pressLater(false);
    QVERIFY(!TfEditor::Execute(nullptr, ekWarunek, text));
    QCOMPARE(text, QStringLiteral("  return D1;"));

    TAnsiString ansi = TextToAnsi(QStringLiteral("\r\nreturn 1; // źle"));
    pressLater(true);
    QVERIFY(TfEditor::Execute(nullptr, ekKod, ansi));
    QCOMPARE(AnsiToText(ansi), QStringLiteral("return 1; // źle"));
}

void ConditionEditorTest::completionOpensAfterTheDelay_data()
{
    QTest::addColumn<QString>("typed");
    QTest::newRow("bracket") << QStringLiteral("Swieto(");
    QTest::newRow("dot") << QStringLiteral("LSA.");
}

void ConditionEditorTest::completionOpensAfterTheDelay()
{
    QFETCH(QString, typed);
    TfrEditor frame;
    frame.resize(500, 300);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.Editor()->setFocus();
    QTest::keyClicks(frame.Editor(), typed);
    // Not at once: the list waits for the delay (a timer, so only the event loop opens it).
    QVERIFY(!frame.IsCompletionOpen());
    QTRY_VERIFY_WITH_TIMEOUT(frame.IsCompletionOpen(), 2000);
    QVERIFY(frame.Words().Shown.contains(QStringLiteral("uchar Grupa1_K")));
    QVERIFY(frame.Words().Shown.contains(QStringLiteral("uchar Poranny")));
    QVERIFY(frame.Words().Shown.contains(QStringLiteral("sint wyslij")));
}

void ConditionEditorTest::insertingFromTheListPutsInTheNameAndHint_data()
{
    QTest::addColumn<QString>("before");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("after");
    QTest::addColumn<QString>("hint");
    QTest::newRow("function") << QStringLiteral("return ")
                              << QStringLiteral("fun Swieto(schar offset):uchar")
                              << QStringLiteral("return Swieto(")
                              << QStringLiteral("fun Swieto(schar offset");
    QTest::newRow("value after a bracket")
        << QStringLiteral("Faza_W(") << QStringLiteral("uchar Grupa1_K")
        << QStringLiteral("Faza_W(Grupa1_K") << QString();
    QTest::newRow("after Polish letters")
        << QStringLiteral("// żółć\r\nź = Gru") << QStringLiteral("uchar Grupa1_TW")
        << QStringLiteral("// żółć\r\nź = Grupa1_TW") << QString();
    QTest::newRow("begun name completed")
        << QStringLiteral("x = Gru") << QStringLiteral("uchar Grupa1_TW")
        << QStringLiteral("x = Grupa1_TW") << QString();
}

void ConditionEditorTest::insertingFromTheListPutsInTheNameAndHint()
{
    QFETCH(QString, before);
    QFETCH(QString, shown);
    QFETCH(QString, after);
    QFETCH(QString, hint);
    TfrEditor frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.Editor()->setFocus();
    frame.SetText(before);
    frame.Editor()->SendScintilla(QsciScintillaBase::SCI_DOCUMENTEND);
    frame.ShowCompletion();
    QVERIFY(frame.IsCompletionOpen());
    // Chosen in the list as the user does: the list selects by the declaration's beginning.
    const QByteArray prefix = shown.toUtf8();
    frame.Editor()->SendScintilla(QsciScintillaBase::SCI_AUTOCSELECT, 0UL, prefix.constData());
    frame.Editor()->SendScintilla(QsciScintillaBase::SCI_AUTOCCOMPLETE);
    QTRY_COMPARE(frame.Text(), after);
    QCOMPARE(frame.HintLabel()->text(), hint);
    QCOMPARE(frame.HintLabel()->isVisible(), !hint.isEmpty());
    // The cursor stands after what was inserted.
    const long end = frame.Editor()->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    QCOMPARE(frame.Editor()->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS), end);
}

void ConditionEditorTest::namesRebuiltWhenTheEditorGainsFocus()
{
    TfrEditor frame;
    QLineEdit other;
    frame.show();
    other.show();
    QVERIFY(!frame.Words().Shown.contains(QStringLiteral("uchar Nowa_K")));
    Grupy[2].Nazwa = "Nowa";
    other.activateWindow();
    other.setFocus();
    frame.activateWindow();
    frame.Editor()->setFocus();
    QTRY_VERIFY(frame.Words().Shown.contains(QStringLiteral("uchar Nowa_K")));
    QVERIFY(!frame.Words().Shown.contains(QStringLiteral("uchar G2_K")));
}

void ConditionEditorTest::burstOfResizesRebuildsOnce()
{
    TfrEditor frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QCoreApplication::processEvents();
    QSignalSpy refreshed(&frame, &TfrEditor::namesRefreshed);
    for (int i = 0; i < 5; ++i)
        frame.resize(400 + 10 * i, 300);
    QTRY_COMPARE(refreshed.count(), 1);
    QTest::qWait(50);
    QCOMPARE(refreshed.count(), 1);
}

void ConditionEditorTest::ctrlSpaceOpensTheList()
{
    TfrEditor frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.Editor()->setFocus();
    QTest::keyClicks(frame.Editor(), QStringLiteral("x = "));
    QTest::keyClick(frame.Editor(), Qt::Key_Space, Qt::ControlModifier);
    QVERIFY(frame.IsCompletionOpen());
    // The shortcut does not type a space.
    QCOMPARE(frame.Editor()->text(), QStringLiteral("x = "));
}

void ConditionEditorTest::stylesOfTheCode_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<int>("style");
    QTest::newRow("line comment") << QStringLiteral("uwaga") << int(TfrEditor::TCodeStyle::Comment);
    QTest::newRow("block comment") << QStringLiteral("blok") << int(TfrEditor::TCodeStyle::Comment);
    QTest::newRow("hex number") << QStringLiteral("0x1F") << int(TfrEditor::TCodeStyle::Number);
    QTest::newRow("group name") << QStringLiteral("Grupa1_K") << int(TfrEditor::TCodeStyle::Value);
    QTest::newRow("variable") << QStringLiteral("licznik") << int(TfrEditor::TCodeStyle::Value);
    QTest::newRow("function") << QStringLiteral("Swieto") << int(TfrEditor::TCodeStyle::Function);
    QTest::newRow("procedure") << QStringLiteral("DEBUG") << int(TfrEditor::TCodeStyle::Function);
    QTest::newRow("constant") << QStringLiteral("sygR") << int(TfrEditor::TCodeStyle::Constant);
    QTest::newRow("C keyword") << QStringLiteral("return") << int(TfrEditor::TCodeStyle::Keyword);
    QTest::newRow("unknown name") << QStringLiteral("obcy") << int(TfrEditor::TCodeStyle::Other);
}

void ConditionEditorTest::stylesOfTheCode()
{
    QFETCH(QString, word);
    QFETCH(int, style);
    TfrEditor frame;
    const QString text =
        QStringLiteral("// uwaga\r\n/* blok\r\n */ if (Swieto(0x1F) && obcy) DEBUG(\"x\");\r\n"
                       "return Grupa1_K + licznik + sygR;");
    frame.SetText(text);
    const int position = int(text.toUtf8().indexOf(word.toUtf8()));
    QVERIFY(position >= 0);
    QCOMPARE(int(frame.StyleAt(position)), style);
}

void ConditionEditorTest::textLosesTrailingSpaces()
{
    TfrEditor frame;
    frame.SetText(QStringLiteral("a = 1;   \nb = 2;\t\n"));
    // Line ends are those of the controller's files.
    QCOMPARE(frame.Text(), QStringLiteral("a = 1;\r\nb = 2;\r\n"));
}

void ConditionEditorTest::editorFontFromTheSettings()
{
    EditorFontSetup().Name = QStringLiteral("Font That Is Not Installed");
    EditorFontSetup().Size = QStringLiteral("14");
    TfrEditor frame;
    const QFont font = frame.Editor()->lexer()->font(QsciLexerCPP::Identifier);
    QCOMPARE(font.pointSize(), 14);
    QCOMPARE(font.family(), QFontDatabase::systemFont(QFontDatabase::FixedFont).family());
}

void ConditionEditorTest::helpListSearches()
{
    TfrEditor frame;
    TNotationHelpDialog help(frame.Words());
    QCOMPARE(help.VisibleCount(), int(frame.Words().Items.size()));
    QTest::keyClicks(help.SearchEdit(), QStringLiteral("swieto"));
    QCOMPARE(help.VisibleCount(), 1);
    help.SearchEdit()->setText(QStringLiteral("Grupa1_"));
    QCOMPARE(help.VisibleCount(), 8);
}

void ConditionEditorTest::replaceAll()
{
    TfrEditor frame;
    frame.SetText(QStringLiteral("D1 = D1 + D12;"));
    TFindReplaceDialog find(frame.Editor());
    find.Open(true);
    find.SearchEdit()->setText(QStringLiteral("D1"));
    find.ReplaceEdit()->setText(QStringLiteral("D1_Stan"));
    QCOMPARE(find.ReplaceAll(), 3);
    QCOMPARE(frame.Text(), QStringLiteral("D1_Stan = D1_Stan + D1_Stan2;"));
    frame.Editor()->undo();
    QCOMPARE(frame.Text(), QStringLiteral("D1 = D1 + D12;"));
}

void ConditionEditorTest::searchShortcuts_data()
{
    QTest::addColumn<QKeySequence>("keys");
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("replacing");
    QTest::newRow("find") << QKeySequence(QKeySequence::Find) << QStringLiteral("Znajdź") << false;
    QTest::newRow("replace") << QKeySequence(QKeySequence::Replace) << QStringLiteral("Zamień")
                             << true;
}

void ConditionEditorTest::searchShortcuts()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, title);
    QFETCH(bool, replacing);
    TfrEditor frame;
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    frame.activateWindow();
    frame.Editor()->setFocus();
    QTRY_VERIFY(frame.Editor()->hasFocus());
    QTest::keySequence(frame.Editor(), keys);
    auto *find = frame.findChild<TFindReplaceDialog *>();
    QVERIFY(find);
    QTRY_VERIFY(find->isVisible());
    QCOMPARE(find->windowTitle(), title);
    QCOMPARE(find->ReplaceEdit()->isVisible(), replacing);
}

QTEST_MAIN(ConditionEditorTest)
#include "ConditionEditorTest.moc"
