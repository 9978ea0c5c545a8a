#include "widgets/SaveableForm.h"

#include "model/Error.h"
#include "model/Questions.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

TSaveableForm::TSaveableForm(TProject &project, const QString &caption, QWidget *parent)
    : QDialog(parent), fProject(project), fCaption(caption)
{
    setSizeGripEnabled(true);
    fButtons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    OkButton()->setText(QStringLiteral("OK"));
    CancelButton()->setText(QStringLiteral("Anuluj"));
    ApplyButton()->setText(QStringLiteral("&Zastosuj"));
    connect(fButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(fButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ApplyButton(), &QAbstractButton::clicked, this, &TSaveableForm::Apply);

    auto *layout = new QVBoxLayout(this);
    fContent = new QVBoxLayout;
    fContent->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(fContent, 1);
    layout->addWidget(fButtons);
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
    if (IsModified() && Questions().ask(CancelQuestion(), TAskButtons::YesNo) != TAnswer::Yes)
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
