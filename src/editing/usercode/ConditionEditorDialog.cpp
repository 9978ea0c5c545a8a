#include "editing/usercode/ConditionEditorDialog.h"

#include "editing/usercode/CodeEditorFrame.h"
#include "editing/usercode/NotationHelpDialog.h"
#include "editing/usercode/NotationWords.h"
#include "generation/Precompiler.h"
#include "guide/HelpWindow.h"
#include "model/Error.h"
#include "model/Questions.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

const QString TfEditor::Caption = QStringLiteral("Edytor warunków");

namespace {

// The function name the check compiles the text under.
const QString CheckedFunction = QStringLiteral("Funkcja");
const QString FunctionError = QStringLiteral("Błąd w funkcji");

} // namespace

TfEditor::TfEditor(TEditorKind kind, QWidget *parent) : QDialog(parent), fKind(kind)
{
    setWindowTitle(Caption);
    fFrame = new TfrEditor(this);

    fCheck = new QPushButton(QStringLiteral("Sprawdź funkcję"), this);
    fHelp = new QPushButton(QStringLiteral("[F1] Pomoc"), this);
    fApply = new QPushButton(QStringLiteral("Zastosuj"), this);
    fOk = new QPushButton(QStringLiteral("OK"), this);
    fCancel = new QPushButton(QStringLiteral("Anuluj"), this);
    // Enter in the code makes a new line; elsewhere it means OK, and no other button takes it.
    for (QPushButton *b : {fCheck, fHelp, fApply, fCancel}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    fOk->setAutoDefault(false);
    fOk->setDefault(true);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(fCheck);
    buttons->addWidget(fHelp);
    buttons->addStretch();
    buttons->addWidget(fApply);
    buttons->addWidget(fOk);
    buttons->addWidget(fCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fFrame, 1);
    layout->addLayout(buttons);
    resize(760, 480);

    connect(fCheck, &QPushButton::clicked, this, &TfEditor::CheckFunction);
    connect(fHelp, &QPushButton::clicked, this, &TfEditor::ShowHelp);
    connect(fApply, &QPushButton::clicked, this, &TfEditor::accept);
    connect(fOk, &QPushButton::clicked, this, &TfEditor::accept);
    connect(fCancel, &QPushButton::clicked, this, &TfEditor::reject);
    auto *f1 = new QShortcut(QKeySequence(Qt::Key_F1), this);
    connect(f1, &QShortcut::activated, this, &TfEditor::ShowHelp);
}

void TfEditor::SetText(const QString &text)
{
    fFrame->SetText(text);
}

bool TfEditor::refuseUnrepresentable(const QString &text)
{
    const QString bad = FirstUnrepresentable(text);
    if (bad.isEmpty())
        return false;
    Questions().error(
        QStringLiteral("Znak \"%1\" nie może być zapisany w projekcie. Usuń go z tekstu.")
            .arg(bad));
    return true;
}

bool TfEditor::check(bool onlyIfAlways)
{
    const QString text = fFrame->Text();
    if (refuseUnrepresentable(text))
        return false;
    TAnsiString output;
    try {
        SyntaxCheck(CheckedFunction, fKind, TextToAnsi(text), output, onlyIfAlways);
    } catch (const TError &e) {
        Questions().error(e.message());
        return false;
    }
    if (output.isEmpty())
        return true;
    EditorServices().ShowCompilerErrors(this, Caption, output, FunctionError);
    return false;
}

bool TfEditor::CheckFunction()
{
    if (!check(false))
        return false;
    Questions().information(QStringLiteral("Funkcja nie zawiera błędów."));
    return true;
}

void TfEditor::accept()
{
    if (!check(true))
        return;
    fResult = TrimCode(fFrame->Text());
    QDialog::accept();
}

void TfEditor::ShowHelp()
{
    fFrame->RefreshNames();
    THelpWindow *help = ShowHelpFor(this);
    auto *words = new TNotationHelpDialog(fFrame->Words());
    // Inside the help window the list has no buttons of its own: the window closes it.
    if (auto *close = words->findChild<QDialogButtonBox *>())
        close->hide();
    help->AddIndexPage(words, NotationWordsPage);
}

bool TfEditor::Execute(QWidget *parent, TEditorKind kind, QString &text)
{
    TfEditor editor(kind, parent);
    editor.SetText(text);
    if (editor.exec() != QDialog::Accepted)
        return false;
    text = editor.ResultText();
    return true;
}

bool TfEditor::Execute(QWidget *parent, TEditorKind kind, TAnsiString &text)
{
    QString t = AnsiToText(text);
    if (!Execute(parent, kind, t))
        return false;
    text = TextToAnsi(t);
    return true;
}
