#include "EquipmentWindow.h"

#include "EquipmentFrame.h"
#include "SettingsFrame.h"
#include "model/Error.h"
#include "model/Project.h"
#include "model/Questions.h"
#include "model/Tables.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

const QString Caption = QStringLiteral("Wyposażenie sprzętowe");

// The settings page is taller than a small screen; let it scroll rather than clip.
QWidget *Scrolled(QWidget *page)
{
    auto *area = new QScrollArea;
    area->setWidget(page);
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    return area;
}

} // namespace

TEquipmentWindow::TEquipmentWindow(TProject &project, QWidget *parent) : QDialog(parent)
{
    setSizeGripEnabled(true);
    fEquipment = new TEquipmentFrame(project);
    fSettings = new TSettingsFrame(project);
    fFrames = {fEquipment, fSettings};

    fPages = new QTabWidget(this);
    fPages->addTab(fEquipment, QStringLiteral("&Wyposażenie"));
    fPages->addTab(Scrolled(fSettings), QStringLiteral("&Ustawienia"));

    fButtons = new QDialogButtonBox(
        QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply, this);
    OkButton()->setText(QStringLiteral("OK"));
    CancelButton()->setText(QStringLiteral("Anuluj"));
    ApplyButton()->setText(QStringLiteral("&Zastosuj"));
    connect(fButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(fButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(ApplyButton(), &QAbstractButton::clicked, this, &TEquipmentWindow::Apply);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fPages, 1);
    layout->addWidget(fButtons);

    for (TSaveableFrame *frame : fFrames)
        connect(frame, &TSaveableFrame::ContentChanged, this, &TEquipmentWindow::UpdateCaption);
    UpdateCaption();

    // Open large enough for the whole cabinet and the settings page without scrolling, as far
    // as the screen allows.
    QSize size = sizeHint();
    size.setHeight(qMax(size.height(), fSettings->sizeHint().height() +
                                           fButtons->sizeHint().height() +
                                           4 * fontMetrics().height()));
    if (const QScreen *screen = this->screen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(size);
}

QAbstractButton *TEquipmentWindow::OkButton() const
{
    return fButtons->button(QDialogButtonBox::Ok);
}

QAbstractButton *TEquipmentWindow::ApplyButton() const
{
    return fButtons->button(QDialogButtonBox::Apply);
}

QAbstractButton *TEquipmentWindow::CancelButton() const
{
    return fButtons->button(QDialogButtonBox::Cancel);
}

bool TEquipmentWindow::IsModified() const
{
    for (const TSaveableFrame *frame : fFrames) {
        if (frame->IsModified())
            return true;
    }
    return false;
}

bool TEquipmentWindow::Apply()
{
    try {
        for (TSaveableFrame *frame : fFrames)
            frame->Save();
    } catch (const TError &error) {
        Questions().error(error.message());
        return false;
    }
    // The groups, detectors and outputs were rebuilt: the project differs from its file.
    SetZmiana(true);
    return true;
}

void TEquipmentWindow::accept()
{
    if (Apply())
        QDialog::accept();
}

void TEquipmentWindow::reject()
{
    if (IsModified() &&
        Questions().ask(QStringLiteral("Okno zawiera niezapisane zmiany. Czy chcesz je anulować?"),
                        TAskButtons::YesNo) != TAnswer::Yes)
        return;
    QDialog::reject();
}

void TEquipmentWindow::UpdateCaption()
{
    setWindowTitle(IsModified() ? Caption + QStringLiteral(" *") : Caption);
}

bool ShowEquipmentWindow(QWidget *parent)
{
    TEquipmentWindow window(GetCurrentProject(), parent);
    return window.exec() == QDialog::Accepted;
}
