#include "import/SCATSImportDialog.h"

#include "model/Error.h"
#include "model/Questions.h"
#include "model/Tables.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TSCATSImportWindow::TSCATSImportWindow(QWidget *parent)
    : QDialog(parent), fGroups(new QCheckBox(QStringLiteral("Grupy"))),
      fPhases(new QCheckBox(QStringLiteral("Fazy"))),
      fTransitions(new QCheckBox(QStringLiteral("Przejścia międzyfazowe"))),
      fMatrix(new QCheckBox(QStringLiteral("Tablica czasów międzyzielonych"))),
      fPhaseProgram(new QCheckBox(QStringLiteral("Wygeneruj program fazowy"))),
      fGroupProgram(new QCheckBox(QStringLiteral("Wygeneruj program grupowy"))),
      fPhaseProgramName(new QLineEdit(QStringLiteral("S_ProgF"))),
      fGroupProgramName(new QLineEdit(QStringLiteral("S_ProgG")))
{
    setWindowTitle(QStringLiteral("Import z pliku SCATS"));
    setModal(true);

    auto *layout = new QVBoxLayout(this);
    auto *title = new QLabel(QStringLiteral("Wybierz elementy do zaimportowania"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);

    auto *grid = new QGridLayout;
    int row = 0;
    for (QCheckBox *box : {fGroups, fPhases, fTransitions, fMatrix})
        grid->addWidget(box, row++, 0, 1, 2);
    grid->addWidget(fPhaseProgram, row, 0);
    grid->addWidget(fPhaseProgramName, row++, 1);
    grid->addWidget(fGroupProgram, row, 0);
    grid->addWidget(fGroupProgramName, row++, 1);
    layout->addLayout(grid);

    auto *buttons = new QDialogButtonBox;
    buttons->addButton(QStringLiteral("Importuj"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("Anuluj"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    for (QCheckBox *box : {fGroups, fPhases, fTransitions, fMatrix, fPhaseProgram, fGroupProgram})
        box->setChecked(true);
    connect(fGroups, &QCheckBox::clicked, this, &TSCATSImportWindow::ApplyRules);
    connect(fPhases, &QCheckBox::clicked, this, &TSCATSImportWindow::ApplyRules);
    connect(fPhaseProgram, &QCheckBox::toggled, fPhaseProgramName, &QLineEdit::setEnabled);
    connect(fGroupProgram, &QCheckBox::toggled, fGroupProgramName, &QLineEdit::setEnabled);
    ApplyRules();
}

void TSCATSImportWindow::ApplyRules()
{
    const auto enable = [](QCheckBox *box, bool enabled) {
        box->setEnabled(enabled);
        if (!enabled)
            box->setChecked(false);
    };
    enable(fPhases, fGroups->isChecked());
    enable(fTransitions, fGroups->isChecked() && fPhases->isChecked());
    enable(fMatrix, fGroups->isChecked());
    if (fPhases->isChecked()) {
        fPhaseProgram->setChecked(true);
        fPhaseProgram->setEnabled(false);
    } else {
        fPhaseProgram->setEnabled(true);
    }
    fPhaseProgramName->setEnabled(fPhaseProgram->isChecked());
    fGroupProgramName->setEnabled(fGroupProgram->isChecked());
}

TSCATSImportOptions TSCATSImportWindow::Options() const
{
    TSCATSImportOptions options;
    options.ImportGroups = fGroups->isChecked();
    options.ImportDetectors = false;
    options.ImportPhases = fPhases->isChecked();
    options.ImportPhasesTransitions = fTransitions->isChecked();
    options.ImportIntergreenMatrix = fMatrix->isChecked();
    options.CreatePhaseProgram = fPhaseProgram->isChecked();
    options.CreateGroupProgram = fGroupProgram->isChecked();
    options.PhaseProgramName = fPhaseProgramName->text();
    options.GroupProgramName = fGroupProgramName->text();
    return options;
}

bool SCATSImportFromFile(QWidget *parent, TProject &project, const QString &fileName,
                         const TSCATSDialogRunner &runDialog)
{
    try {
        const std::unique_ptr<TSCATSFile> file = OpenSCATS(fileName);
        CheckSCATSGroupCount(*file, rc.IloscGrup);
        TSCATSImportWindow dialog(parent);
        const bool confirmed = runDialog ? runDialog(dialog) : dialog.exec() == QDialog::Accepted;
        if (!confirmed)
            return false;
        TSCATSImport(project).ImportSCATS(*file, dialog.Options());
        return true;
    } catch (const TError &e) {
        Questions().error(e.message());
        return false;
    }
}

void SCATSImportCommand(QWidget *parent, TProject &project)
{
    const QString fileName = QFileDialog::getOpenFileName(
        parent, QString(), QString(), QStringLiteral("SCATS (*.xml);;All files (*)"));
    if (fileName.isEmpty())
        return;
    SCATSImportFromFile(parent, project, fileName);
}
