#include "widgets/SaveableForm.h"

#include "model/Error.h"
#include "model/Questions.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TSaveableForm::TSaveableForm(TProject &project, const QString &caption, QWidget *parent,
                             TButtons buttons)
    : TSaveableForm(caption, parent, buttons)
{
    fProject = &project;
}

TSaveableForm::TSaveableForm(const QString &caption, QWidget *parent, TButtons buttons)
    : QDialog(parent), fProject(nullptr), fCaption(caption)
{
    setSizeGripEnabled(true);
    QDialogButtonBox::StandardButtons standard = QDialogButtonBox::Ok | QDialogButtonBox::Cancel;
    if (buttons == TButtons::OkApplyCancel)
        standard |= QDialogButtonBox::Apply;
    fButtons = new QDialogButtonBox(standard, this);
    OkButton()->setText(QStringLiteral("OK"));
    CancelButton()->setText(QStringLiteral("Anuluj"));
    connect(fButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(fButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    if (QAbstractButton *apply = ApplyButton()) {
        apply->setText(QStringLiteral("&Zastosuj"));
        connect(apply, &QAbstractButton::clicked, this, &TSaveableForm::Apply);
    }

    auto *layout = new QVBoxLayout(this);
    fContent = new QVBoxLayout;
    fContent->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(fContent, 1);
    fButtonRow = new QHBoxLayout;
    fButtonRow->addWidget(fButtons);
    layout->addLayout(fButtonRow);
    setWindowTitle(fCaption);
}

QAbstractButton *TSaveableForm::OkButton() const
{
    return fButtons->button(QDialogButtonBox::Ok);
}

QAbstractButton *TSaveableForm::ApplyButton() const
{
    return fButtons->button(QDialogButtonBox::Apply);
}

QAbstractButton *TSaveableForm::CancelButton() const
{
    return fButtons->button(QDialogButtonBox::Cancel);
}

void TSaveableForm::SetAsModified()
{
    fModified = true;
    UpdateCaption();
}

void TSaveableForm::SetAsNotModified()
{
    fModified = false;
    UpdateCaption();
}

bool TSaveableForm::Apply()
{
    if (!CheckBeforeStore())
        return false;
    try {
        Store();
    } catch (const TError &error) {
        Questions().error(error.message());
        return false;
    }
    SetAsNotModified();
    return true;
}

void TSaveableForm::accept()
{
    if (Apply())
        QDialog::accept();
}

void TSaveableForm::reject()
{
    if (AsksBeforeCancel() && Questions().ask(CancelQuestion(), TAskButtons::YesNo) != TAnswer::Yes)
        return;
    QDialog::reject();
}

QString TSaveableForm::CancelQuestion() const
{
    return QStringLiteral("Okno zawiera niezapisane zmiany. Czy chcesz je anulować?");
}

void TSaveableForm::UpdateCaption()
{
    setWindowTitle(IsModified() ? fCaption + QStringLiteral(" *") : fCaption);
}

void TSaveableForm::MakeOkTheDefault()
{
    auto *ok = qobject_cast<QPushButton *>(OkButton());
    for (QPushButton *push : findChildren<QPushButton *>()) {
        if (push == ok)
            continue;
        push->setAutoDefault(false);
        push->setDefault(false);
    }
    if (ok)
        ok->setDefault(true);
}

void TSaveableForm::FocusContent()
{
    // The buttons exist before any content does, so they lead the focus chain and would take
    // the focus when the window opens; a window that asked for it starts in the content
    // instead, as a window that builds its buttons last does.
    if (!fFocusContent || focusWidget())
        return;
    for (QWidget *w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        if ((w->focusPolicy() & Qt::TabFocus) && !fButtons->isAncestorOf(w) &&
            w->isVisibleTo(this) && w->isEnabled()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void TSaveableForm::showEvent(QShowEvent *event)
{
    FocusContent();
    QDialog::showEvent(event);
    // The button box makes its first accepting button the default whenever it is shown, which
    // happens just before this; the content's buttons exist by now.
    MakeOkTheDefault();
}
