#include "editing/usercode/CodeEditorFrame.h"

#include "editing/usercode/EditorFontSetup.h"
#include "editing/usercode/FindReplaceDialog.h"
#include "generation/Precompiler.h"

#include "editing/usercode/QsciIncludes.h"

#include <QAction>
#include <QEvent>
#include <QFontDatabase>
#include <QLabel>
#include <QShortcut>
#include <QTimer>
#include <QToolBar>
#include <QVBoxLayout>

// C colouring with the controller's short type names as keywords; the project's names are
// coloured through sub-styles of the identifier style, one per kind of name.
class TNotationLexer : public QsciLexerCPP
{
public:
    using QsciLexerCPP::QsciLexerCPP;

    const char *keywords(int set) const override
    {
        if (set == 1)
            return "auto break case char const continue default do double else enum extern "
                   "float for goto if int long register return short signed sizeof static "
                   "struct switch typedef union unsigned void volatile while "
                   "uchar schar uint sint sshort ushort slong ulong";
        return QsciLexerCPP::keywords(set);
    }
};

namespace {

constexpr int UserListId = 1;
constexpr int WordStyleCount = 3; // values, functions, constants, in this order

QFont editorFont()
{
    const TEditorFontSetup &setup = EditorFontSetup();
    bool ok = false;
    int size = setup.Size.trimmed().toInt(&ok);
    if (!ok || size < 4 || size > 72)
        size = 10;
    QFont font = QFontDatabase::hasFamily(setup.Name)
                     ? QFont(setup.Name)
                     : QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPointSize(size);
    font.setFixedPitch(true);
    return font;
}

} // namespace

TfrEditor::TfrEditor(QWidget *parent) : QWidget(parent)
{
    fEditor = new QsciScintilla(this);
    fLexer = new TNotationLexer(fEditor);
    fEditor->setLexer(fLexer);
    fEditor->setUtf8(true);
    fEditor->setEolMode(QsciScintilla::EolWindows);
    fEditor->setWrapMode(QsciScintilla::WrapNone);
    fEditor->setCaretLineVisible(true);
    fEditor->setCaretLineBackgroundColor(QColor(0xff, 0xff, 0xe0));
    fEditor->setEdgeMode(QsciScintilla::EdgeLine);
    fEditor->setEdgeColumn(RightMargin);
    fEditor->setEdgeColor(QColor(0xc0, 0xc0, 0xc0));
    fEditor->setBraceMatching(QsciScintilla::SloppyBraceMatch);
    fEditor->setFolding(QsciScintilla::BoxedTreeFoldStyle);
    fEditor->setMarginLineNumbers(0, true);
    fEditor->setAutoIndent(true);
    fEditor->setTabWidth(4);
    fEditor->setIndentationsUseTabs(false);
    fEditor->setAutoCompletionSource(QsciScintilla::AcsNone);
    // The horizontal scroll bar follows the longest line instead of a fixed 2000 pixels.
    fEditor->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTH, 1);
    fEditor->SendScintilla(QsciScintillaBase::SCI_SETSCROLLWIDTHTRACKING, 1);
    // The list is Nazwy's order (sorted without regard to case); Scintilla searches it as such.
    fEditor->SendScintilla(QsciScintillaBase::SCI_AUTOCSETIGNORECASE, 1);
    fEditor->SendScintilla(QsciScintillaBase::SCI_AUTOCSETORDER, 2 /* SC_ORDER_CUSTOM */);
    fEditor->SendScintilla(QsciScintillaBase::SCI_AUTOCSETMAXHEIGHT, 12);
    // Ctrl+Space opens our list of names, not Scintilla's list of the document's words.
    if (QsciCommand *c = fEditor->standardCommands()->boundTo(
            QKeyCombination(Qt::CTRL | Qt::Key_Space).toCombined()))
        c->setKey(0);
    auto *complete = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Space), fEditor);
    complete->setContext(Qt::WidgetShortcut);
    connect(complete, &QShortcut::activated, this, &TfrEditor::ShowCompletion);

    fFirstWordStyle = int(fEditor->SendScintilla(QsciScintillaBase::SCI_ALLOCATESUBSTYLES,
                                                 QsciLexerCPP::Identifier, WordStyleCount));
    applyFont();

    fToolBar = new QToolBar(this);
    fToolBar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    connect(addAction(QStringLiteral("Kopiuj"), QStringLiteral("edit-copy"), QKeySequence::Copy),
            &QAction::triggered, fEditor, &QsciScintilla::copy);
    connect(addAction(QStringLiteral("Wytnij"), QStringLiteral("edit-cut"), QKeySequence::Cut),
            &QAction::triggered, fEditor, &QsciScintilla::cut);
    connect(addAction(QStringLiteral("Wklej"), QStringLiteral("edit-paste"), QKeySequence::Paste),
            &QAction::triggered, fEditor, &QsciScintilla::paste);
    fToolBar->addSeparator();
    connect(addAction(QStringLiteral("Cofnij"), QStringLiteral("edit-undo"), QKeySequence::Undo),
            &QAction::triggered, fEditor, &QsciScintilla::undo);
    connect(addAction(QStringLiteral("Ponów"), QStringLiteral("edit-redo"), QKeySequence::Redo),
            &QAction::triggered, fEditor, &QsciScintilla::redo);
    fToolBar->addSeparator();
    connect(
        addAction(QStringLiteral("Znajdź ..."), QStringLiteral("edit-find"), QKeySequence::Find),
        &QAction::triggered, this, [this] { openFind(false); });
    connect(addAction(QStringLiteral("Zamień ..."), QStringLiteral("edit-find-replace"),
                      QKeySequence::Replace),
            &QAction::triggered, this, [this] { openFind(true); });

    fHint = new QLabel(this);
    fHint->setTextInteractionFlags(Qt::TextSelectableByMouse);
    fHint->setVisible(false);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(fToolBar);
    layout->addWidget(fEditor, 1);
    layout->addWidget(fHint);

    // Focus and resize events come in bursts (a window opening sends several): one rebuild
    // after the burst is enough.
    fRefreshTimer = new QTimer(this);
    fRefreshTimer->setSingleShot(true);
    fRefreshTimer->setInterval(0);
    connect(fRefreshTimer, &QTimer::timeout, this, &TfrEditor::RefreshNames);

    fCompletionTimer = new QTimer(this);
    fCompletionTimer->setSingleShot(true);
    fCompletionTimer->setInterval(CompletionDelayMs);
    connect(fCompletionTimer, &QTimer::timeout, this, &TfrEditor::ShowCompletion);

    connect(fEditor, &QsciScintillaBase::SCN_CHARADDED, this, [this](int ch) {
        if (ch == '(' || ch == '.')
            fCompletionTimer->start();
    });
    connect(fEditor, &QsciScintilla::userListActivated, this, [this](int id, const QString &shown) {
        if (id == UserListId)
            InsertCompletion(shown);
    });
    connect(fEditor, &QsciScintilla::textChanged, this, &TfrEditor::textChanged);

    fEditor->installEventFilter(this);
    installEventFilter(this);
    setFocusProxy(fEditor);
    RefreshNames();
}

TfrEditor::~TfrEditor() = default;

QAction *TfrEditor::addAction(const QString &text, const QString &icon, const QKeySequence &key)
{
    QAction *action = fToolBar->addAction(QIcon::fromTheme(icon), text);
    action->setIconText(text); // the buttons keep the "..." of the commands that open a window
    action->setShortcut(key);
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    action->setToolTip(QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText)));
    // The shortcut works wherever the focus is inside the frame.
    QWidget::addAction(action);
    return action;
}

void TfrEditor::applyFont()
{
    const QFont font = editorFont();
    fLexer->setDefaultFont(font);
    fLexer->setFont(font, -1);
    fEditor->setMarginsFont(font);
    fEditor->setMarginWidth(0, QStringLiteral("0000"));
    applyWordStyles();
}

void TfrEditor::applyWordStyles()
{
    if (fFirstWordStyle < 0)
        return;
    const QFont font = fLexer->font(QsciLexerCPP::Identifier);
    const QByteArray family = font.family().toUtf8();
    // Values dark cyan, functions and procedures maroon and bold, constants purple.
    const QColor colours[WordStyleCount] = {QColor(0x00, 0x70, 0x80), QColor(0x80, 0x00, 0x00),
                                            QColor(0x80, 0x00, 0x80)};
    const QByteArray *words[WordStyleCount] = {&fWords.ValueWords, &fWords.FunctionWords,
                                               &fWords.ConstantWords};
    for (int i = 0; i < WordStyleCount; ++i) {
        const int style = fFirstWordStyle + i;
        fEditor->SendScintilla(QsciScintillaBase::SCI_STYLESETFONT, style, family.constData());
        fEditor->SendScintilla(QsciScintillaBase::SCI_STYLESETSIZE, style, font.pointSize());
        fEditor->SendScintilla(QsciScintillaBase::SCI_STYLESETFORE, style, colours[i]);
        fEditor->SendScintilla(QsciScintillaBase::SCI_STYLESETBACK, style,
                               fLexer->paper(QsciLexerCPP::Identifier));
        fEditor->SendScintilla(QsciScintillaBase::SCI_STYLESETBOLD, style, i == 1);
        fEditor->SendScintilla(QsciScintillaBase::SCI_SETIDENTIFIERS, style, words[i]->constData());
    }
    fEditor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
}

QString TfrEditor::Text() const
{
    return TrimTrailingSpaces(fEditor->text());
}

void TfrEditor::SetText(const QString &text)
{
    fEditor->setText(text);
    fEditor->convertEols(QsciScintilla::EolWindows);
    fEditor->setModified(false);
    fEditor->SendScintilla(QsciScintillaBase::SCI_EMPTYUNDOBUFFER);
}

void TfrEditor::RefreshNames()
{
    fRefreshTimer->stop();
    fWords = BuildNotationWords(TworzNazwy());
    applyWordStyles();
    Q_EMIT namesRefreshed();
}

void TfrEditor::ShowCompletion()
{
    fCompletionTimer->stop();
    if (fWords.Shown.isEmpty())
        return;
    fEditor->showUserList(UserListId, fWords.Shown);
}

bool TfrEditor::IsCompletionOpen() const
{
    return fEditor->isListActive();
}

void TfrEditor::InsertCompletion(const QString &shown)
{
    const TCompletionItem *item = fWords.Find(shown);
    if (!item)
        return;
    // Scintilla positions count bytes of UTF-8; its own word search finds a name begun before
    // the list was opened, which is then completed rather than repeated.
    const long pos = fEditor->SendScintilla(QsciScintillaBase::SCI_GETCURRENTPOS);
    const long start = fEditor->SendScintilla(QsciScintillaBase::SCI_WORDSTARTPOSITION, pos, 1L);
    QByteArray typed(int(pos - start), '\0');
    if (pos > start) {
        for (long p = start; p < pos; ++p)
            typed[int(p - start)] =
                char(fEditor->SendScintilla(QsciScintillaBase::SCI_GETCHARAT, p));
    }
    const bool completes = !typed.isEmpty() &&
                           item->Inserted.startsWith(QString::fromUtf8(typed), Qt::CaseInsensitive);
    fEditor->SendScintilla(QsciScintillaBase::SCI_SETSEL, completes ? start : pos, pos);
    fEditor->SendScintilla(QsciScintillaBase::SCI_REPLACESEL, 0UL,
                           item->Inserted.toUtf8().constData());
    fHint->setText(item->Hint);
    fHint->setVisible(!item->Hint.isEmpty());
}

TfrEditor::TCodeStyle TfrEditor::StyleAt(int position)
{
    fEditor->SendScintilla(QsciScintillaBase::SCI_COLOURISE, 0, -1);
    // Scintilla hands the style byte back as a signed char: the word styles lie above 127.
    const int style =
        int(fEditor->SendScintilla(QsciScintillaBase::SCI_GETSTYLEAT, position)) & 0xff;
    if (fFirstWordStyle >= 0 && style >= fFirstWordStyle &&
        style < fFirstWordStyle + WordStyleCount)
        return TCodeStyle(int(TCodeStyle::Value) + style - fFirstWordStyle);
    switch (style) {
    case QsciLexerCPP::Comment:
    case QsciLexerCPP::CommentLine:
    case QsciLexerCPP::CommentDoc:
    case QsciLexerCPP::CommentLineDoc:
        return TCodeStyle::Comment;
    case QsciLexerCPP::Number:
        return TCodeStyle::Number;
    case QsciLexerCPP::Keyword:
        return TCodeStyle::Keyword;
    case QsciLexerCPP::Operator:
        return TCodeStyle::Operator;
    case QsciLexerCPP::DoubleQuotedString:
    case QsciLexerCPP::SingleQuotedString:
        return TCodeStyle::String;
    default:
        return TCodeStyle::Other;
    }
}

void TfrEditor::openFind(bool replace)
{
    if (!fFind)
        fFind = new TFindReplaceDialog(fEditor, this);
    fFind->Open(replace);
}

bool TfrEditor::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == fEditor && event->type() == QEvent::FocusIn) ||
        (watched == this && event->type() == QEvent::Resize))
        fRefreshTimer->start();
    return QWidget::eventFilter(watched, event);
}
