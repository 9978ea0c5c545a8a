#include "editing/equipment/EquipmentWindow.h"

#include "editing/equipment/EquipmentFrame.h"
#include "editing/equipment/SettingsFrame.h"
#include "model/Error.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QDialogButtonBox>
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

TEquipmentWindow::TEquipmentWindow(TProject &project, QWidget *parent)
    : TSaveableForm(project, Caption, parent)
{
    fEquipment = new TEquipmentFrame(project);
    fSettings = new TSettingsFrame(project);
    fFrames = {fEquipment, fSettings};

    fPages = new QTabWidget(this);
    fPages->addTab(fEquipment, QStringLiteral("&Wyposażenie"));
    fPages->addTab(Scrolled(fSettings), QStringLiteral("&Ustawienia"));
    ContentLayout()->addWidget(fPages);

    for (TSaveableFrame *frame : fFrames)
        connect(frame, &TSaveableFrame::ContentChanged, this, &TEquipmentWindow::UpdateCaption);
    UpdateCaption();

    // Open large enough for the whole cabinet and the settings page without scrolling, as far
    // as the screen allows.
    QSize size = sizeHint();
    size.setHeight(qMax(size.height(), fSettings->sizeHint().height() +
                                           Buttons()->sizeHint().height() +
                                           4 * fontMetrics().height()));
    if (const QScreen *screen = this->screen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(size);
}

bool TEquipmentWindow::IsModified() const
{
    for (const TSaveableFrame *frame : fFrames) {
        if (frame->IsModified())
            return true;
    }
    return TSaveableForm::IsModified();
}

void TEquipmentWindow::Store()
{
    for (TSaveableFrame *frame : fFrames)
        frame->Save();
    // The groups, detectors and outputs were rebuilt: the project differs from its file.
    SetZmiana(true);
}

bool ShowEquipmentWindow(QWidget *parent)
{
    TEquipmentWindow window(GetCurrentProject(), parent);
    return window.exec() == QDialog::Accepted;
}
