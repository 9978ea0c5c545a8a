#include "shell/SafetyGateDialog.h"

#include "model/Project.h"
#include "shell/SafetyFindingsModel.h"
#include "transitions/GeometrySafety.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeView>
#include <QVBoxLayout>

TSafetyGateDialog::TSafetyGateDialog(std::vector<TSafetyViolation> findings,
                                     const TProgramy &programs, QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Naruszenia bezpieczeństwa"));
    const size_t count = findings.size();
    fModel = new TSafetyFindingsModel(programs, this);
    fModel->SetFindings(std::move(findings));

    auto *note = new QLabel(
        QStringLiteral("Projekt narusza bezpieczeństwo sygnalizacji (naruszeń: %1). Program z "
                       "takimi naruszeniami może włączyć kolizyjne grupy.")
            .arg(count),
        this);
    note->setWordWrap(true);

    fView = new QTreeView(this);
    fView->setObjectName(QStringLiteral("Naruszenia"));
    fView->setModel(fModel);
    fView->setHeaderHidden(true);
    fView->setUniformRowHeights(true);
    fView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // A few programs open at once; a project with hundreds of them shows them closed.
    if (fModel->ProgramCount() <= 8)
        fView->expandAll();

    auto *buttons = new QDialogButtonBox(this);
    fContinue =
        buttons->addButton(QStringLiteral("Kontynuuj mimo to"), QDialogButtonBox::AcceptRole);
    fCancel = buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    // Enter answers "Anuluj" wherever the focus is: no button but it becomes the default.
    fContinue->setAutoDefault(false);
    fCancel->setAutoDefault(false);
    fCancel->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addWidget(fView, 1);
    layout->addWidget(buttons);
    resize(720, 420);
    fCancel->setFocus();
}

bool ConfirmSafeToExport(QWidget *parent)
{
    const TProject &project = GetCurrentProject();
    std::vector<TSafetyViolation> findings = CheckProjectSafety(Programy, project);
    if (findings.empty())
        return true;
    TSafetyGateDialog dialog(std::move(findings), Programy, parent);
    return dialog.exec() == QDialog::Accepted;
}
