#include "editing/usercode/ProgrammingWindow.h"

#include "editing/usercode/GlobalVariablesFrame.h"
#include "editing/usercode/ProgramEditorFrame.h"
#include "generation/Precompiler.h"
#include "model/AnsiText.h"
#include "model/Error.h"
#include "model/Programs.h"
#include "model/Questions.h"
#include "model/Tables.h"
#include "settings/WindowSizes.h"
#include "widgets/TabListButton.h"

#include <QScreen>
#include <QTabBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// The key of the window's size in the settings file.
const QString SizeKey = QStringLiteral("KreatorProgramow");

} // namespace

const QString TfProgramowanie::Caption = QStringLiteral("Kreator programów");

TfProgramowanie::TfProgramowanie(TProject &project, std::function<void()> onSaved, QWidget *parent)
    : TSaveableForm(project, Caption, parent, TButtons::OkCancel), fOnSaved(std::move(onSaved))
{
    SetFirstFocusInContent();
    setSizeGripEnabled(false);
    fPages = new QTabWidget(this);
    // Twenty programs do not fit in one row of tabs: the bar scrolls, and the button beside it
    // lists them all.
    fPages->setUsesScrollButtons(true);
    fPages->setElideMode(Qt::ElideNone);
    fTabList = new TTabListButton(fPages->tabBar(), fPages);
    fPages->setCornerWidget(fTabList, Qt::TopRightCorner);

    auto *variables = new TfrZmienneGlob(fPages, &project);
    variables->Execute();
    fFrames.push_back(variables);
    fPages->addTab(variables, QStringLiteral("[Zmienne globalne]"));

    for (int p = 0; p < rc.IloscProg; ++p) {
        const TProgram *program = Programy.GetProg(p);
        if (!program)
            break;
        fCopies.push_back(program->Clone());
        TProgram &copy = *fCopies.back();
        TProgramEditorFrame *frame = nullptr;
        if (ProgramFrameFactory())
            frame = ProgramFrameFactory()(fPages, project, copy, p);
        if (!frame)
            frame = new TProgramNotEditedFrame(fPages, &project, &copy);
        fFrames.push_back(frame);
        fPages->addTab(frame, QStringLiteral("[PR%1 - %2] %3")
                                  .arg(p)
                                  .arg(program->Numer)
                                  .arg(AnsiToText(program->Nazwa)));
    }
    for (TProgramEditorFrame *frame : fFrames)
        connect(frame, &TProgramEditorFrame::OnHasChangeChange, this,
                &TfProgramowanie::pageChanged);

    ContentLayout()->addWidget(fPages, 1);
    // The window opens in the first grid, where Enter confirms a cell or the window.
    variables->Grid(TfrZmienneGlob::GridGlobalne)->setFocus();
    OpenAtRememberedSize();

    // Syntax checks made from the pages compile against the names as they are now.
    try {
        TworzPlikiDoKompilacji();
    } catch (const TError &e) {
        Questions().error(e.message());
    }
}

void TfProgramowanie::OpenAtRememberedSize()
{
    // As the user left it; the first time most of the screen, as large programs need the room.
    const QSize available = screen() ? screen()->availableGeometry().size() : QSize(1280, 800);
    const TWindowSize stored = ReadWindowSize(SizeKey);
    QSize size = stored.Size.isValid() ? stored.Size : available * 0.9;
    resize(size.boundedTo(available).expandedTo(QSize(640, 480)));
    fOpenMaximized = stored.Maximized;
}

void TfProgramowanie::showEvent(QShowEvent *event)
{
    if (fOpenMaximized) {
        fOpenMaximized = false;
        setWindowState(windowState() | Qt::WindowMaximized);
    }
    TSaveableForm::showEvent(event);
}

void TfProgramowanie::done(int result)
{
    TWindowSize size;
    size.Maximized = isMaximized();
    size.Size = size.Maximized ? normalGeometry().size() : this->size();
    if (size.Size.isValid())
        WriteWindowSize(SizeKey, size);
    TSaveableForm::done(result);
}

TfProgramowanie::~TfProgramowanie()
{
    // The frames point into the copies: they go first.
    delete fPages;
}

bool TfProgramowanie::Execute(QWidget *parent, TProject &project, std::function<void()> onSaved)
{
    TfProgramowanie window(project, std::move(onSaved), parent);
    return window.exec() == QDialog::Accepted;
}

bool TfProgramowanie::ExecuteAt(QWidget *parent, TProject &project, std::function<void()> onSaved,
                                int position, const TProgramPlace &place)
{
    TfProgramowanie window(project, std::move(onSaved), parent);
    window.ShowPlace(position, place);
    return window.exec() == QDialog::Accepted;
}

void TfProgramowanie::ShowPlace(int position, const TProgramPlace &place)
{
    // Page 0 is the variables; page k edits program position k - 1.
    TProgramEditorFrame *page = Page(position + 1);
    if (position < 0 || !page)
        return;
    fPages->setCurrentIndex(position + 1);
    page->ShowPlace(place);
}

int TfProgramowanie::PageCount() const
{
    return int(fFrames.size());
}

TProgramEditorFrame *TfProgramowanie::Page(int index) const
{
    return index >= 0 && index < PageCount() ? fFrames[size_t(index)] : nullptr;
}

TfrZmienneGlob *TfProgramowanie::VariablesPage() const
{
    return static_cast<TfrZmienneGlob *>(fFrames.front());
}

bool TfProgramowanie::HasChange() const
{
    for (const TProgramEditorFrame *frame : fFrames)
        if (frame->HasChange())
            return true;
    return false;
}

void TfProgramowanie::pageChanged(TProgramEditorFrame *page)
{
    // Once shown, the marker stays while the window is open.
    if (page->HasChange())
        UpdateCaption();
}

bool TfProgramowanie::CheckBeforeStore()
{
    for (int k = 0; k < PageCount(); ++k) {
        TProgramEditorFrame *frame = fFrames[size_t(k)];
        if (!frame->ApplyOwnChecks()) {
            fPages->setCurrentIndex(k);
            return false;
        }
        QStringList errors;
        frame->GetValidationErrors(errors);
        if (!errors.isEmpty()) {
            fPages->setCurrentIndex(k);
            QString message = QStringLiteral("Nie można zapisać programu z powodu następujących "
                                             "błędów:\r\n");
            for (const QString &e : std::as_const(errors))
                message += QStringLiteral(" - ") + e + QStringLiteral("\r\n");
            Questions().error(message);
            return false;
        }
    }
    return true;
}

void TfProgramowanie::Store()
{
    for (int k = 0; k < PageCount(); ++k)
        fFrames[size_t(k)]->Save(k == 0 ? nullptr : Programy.GetProg(k - 1));
    SetZmiana(true);
    if (fOnSaved)
        fOnSaved();
}
