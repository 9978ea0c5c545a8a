#include "editing/usercode/ProgrammingWindow.h"

#include "editing/usercode/GlobalVariablesFrame.h"
#include "editing/usercode/ProgramEditorFrame.h"
#include "generation/Precompiler.h"
#include "model/AnsiText.h"
#include "model/Error.h"
#include "model/Programs.h"
#include "model/Questions.h"
#include "model/Tables.h"

#include <QTabWidget>
#include <QVBoxLayout>

const QString TfProgramowanie::Caption = QStringLiteral("Kreator programów");

TfProgramowanie::TfProgramowanie(TProject &project, std::function<void()> onSaved, QWidget *parent)
    : TSaveableForm(project, Caption, parent, TButtons::OkCancel), fOnSaved(std::move(onSaved))
{
    SetFirstFocusInContent();
    setSizeGripEnabled(false);
    // The code editors on the pages take Enter for themselves.
    SetWithoutDefaultButton();
    fPages = new QTabWidget(this);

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
    resize(900, 640);

    // Syntax checks made from the pages compile against the names as they are now.
    try {
        TworzPlikiDoKompilacji();
    } catch (const TError &e) {
        Questions().error(e.message());
    }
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
