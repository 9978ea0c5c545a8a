#include "editing/programs/NewProgramDialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TNowyProg::TNowyProg(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Nowy program"));
    fType = new QComboBox(this);
    fType->addItems(
        {QStringLiteral("Grupowy"), QStringLiteral("Fazowo-grupowy"), QStringLiteral("TRENDS")});
    fType->setCurrentIndex(0);
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Typ programu:"), fType);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Anuluj"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
}

int TNowyProg::ProgramType() const
{
    return fType->currentIndex();
}

TRemoveProgramConfirmForm::TRemoveProgramConfirmForm(QWidget *parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Usuwanie programu"));
    auto *text = new QLabel(
        QStringLiteral("Usuwany program używany jest w harmonogramie. Co chcesz zrobić?"), this);
    text->setWordWrap(true);
    fCancel = new QPushButton(QStringLiteral("Anuluj usuwanie programu"), this);
    fRemove =
        new QPushButton(QStringLiteral("Usuń wpisy z harmonogramu zawierające program"), this);
    // Keeping everything is the answer a stray Enter gives.
    fCancel->setDefault(true);
    connect(fCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(fRemove, &QPushButton::clicked, this, &QDialog::accept);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(fCancel);
    buttons->addWidget(fRemove);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addLayout(buttons);
}
