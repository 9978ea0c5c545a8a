#include "shell/IdProjektuDialog.h"

#include "guide/HelpWindow.h"
#include "model/Project.h"
#include "model/Questions.h"
#include "model/Tables.h"
#include "shell/Kreator.h"
#include "shell/ProjectDates.h"

#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

struct TTextField
{
    const char *name;
    const char *label;
    const QString &(TIdentification::*get)() const;
    void (TIdentification::*set)(const QString &);
    bool program; // in the "Oprogramowanie" group
};

const TTextField TextFields[] = {
    {"miasto", "Miejscowość:", &TIdentification::City, &TIdentification::SetCity, false},
    {"obiekt", "Obiekt:", &TIdentification::ObjectName, &TIdentification::SetObjectName, false},
    {"inwestor", "Inwestor:", &TIdentification::Investor, &TIdentification::SetInvestor, false},
    {"projektant", "Projektant:", &TIdentification::Designer, &TIdentification::SetDesigner, false},
    {"firmaProjektowa", "Firma projektowa:", &TIdentification::ProjectCompany,
     &TIdentification::SetProjectCompany, false},
    {"symbol", "Symbol projektu:", &TIdentification::ProjectSymbol,
     &TIdentification::SetProjectSymbol, false},
    {"programista", "Programista:", &TIdentification::Programmer, &TIdentification::SetProgrammer,
     true},
    {"firmaProgramujaca", "Firma programująca:", &TIdentification::ProgramCompany,
     &TIdentification::SetProgramCompany, true},
    {"wersjaProgramu", "Wersja programu:", &TIdentification::ProgramVersion,
     &TIdentification::SetProgramVersion, true},
};

QDateEdit *makeDate(QWidget *parent)
{
    auto *edit = new QDateEdit(parent);
    edit->setCalendarPopup(true);
    edit->setDisplayFormat(QLocale::system().dateFormat(QLocale::ShortFormat));
    return edit;
}

} // namespace

TIdProjektu::TIdProjektu(TProject &project, TKreator &kreator, QWidget *parent)
    : TSaveableForm(project, QStringLiteral("Identyfikacja projektu"), parent), fKreator(kreator)
{
    SetFirstFocusInContent();
    setSizeGripEnabled(false);
    QVBoxLayout *layout = ContentLayout();
    auto *groups = new QHBoxLayout;
    layout->addLayout(groups);

    auto *projectBox = new QGroupBox(QStringLiteral("Projekt"), this);
    auto *projectForm = new QFormLayout(projectBox);
    auto *programBox = new QGroupBox(QStringLiteral("Oprogramowanie"), this);
    auto *programForm = new QFormLayout(programBox);
    groups->addWidget(projectBox, 1);
    groups->addWidget(programBox, 1);

    const TIdentification &id = Project().Identification();
    for (const TTextField &f : TextFields) {
        QLineEdit *line = addLine(f.program ? programForm : projectForm, QString::fromUtf8(f.label),
                                  (id.*f.get)());
        line->setObjectName(QLatin1String(f.name));
    }
    fProjectDate = makeDate(projectBox);
    fProjectDate->setObjectName(QStringLiteral("dataProjektu"));
    projectForm->insertRow(4, QStringLiteral("Data projektu:"), fProjectDate);
    fProgramDate = makeDate(programBox);
    fProgramDate->setObjectName(QStringLiteral("dataProgramu"));
    programForm->insertRow(2, QStringLiteral("Data programu:"), fProgramDate);

    auto *notesLabel = new QLabel(QStringLiteral("&Uwagi:"), this);
    fNotes = new QPlainTextEdit(this);
    fNotes->setTabChangesFocus(true);
    fNotes->setPlainText(id.Notes());
    notesLabel->setBuddy(fNotes);
    layout->addWidget(notesLabel);
    layout->addWidget(fNotes, 1);

    fVersion =
        new QLabel(QStringLiteral("Utworzono Velmora v") + id.GetProjVersion().ToString(), this);
    fVersion->setEnabled(false);

    ApplyButton()->setText(QStringLiteral("Zastosuj"));
    QPushButton *help = Buttons()->addButton(QDialogButtonBox::Help);
    help->setText(QStringLiteral("Pomoc"));
    connect(help, &QPushButton::clicked, this, [this] { ShowHelpFor(this); });
    ButtonRow()->insertWidget(0, fVersion);
    ButtonRow()->insertStretch(1);

    load();
    resize(760, 480);
}

QLineEdit *TIdProjektu::addLine(QFormLayout *form, const QString &label, const QString &value)
{
    auto *line = new QLineEdit(value, form->parentWidget());
    form->addRow(label, line);
    fLines << line;
    connect(line, &QLineEdit::textEdited, this, [this] { fEdited = true; });
    return line;
}

QLineEdit *TIdProjektu::Field(const QString &name) const
{
    for (QLineEdit *line : fLines) {
        if (line->objectName() == name)
            return line;
    }
    return nullptr;
}

void TIdProjektu::load()
{
    const TIdentification &id = Project().Identification();
    QList<TDateProblem> problems;
    const auto setDate = [&](QDateEdit *edit, const QString &stored, const QString &label) {
        const std::optional<QDate> date = ParseProjectDate(stored);
        edit->setDate(date ? *date : QDate::currentDate());
        if (!date)
            problems << TDateProblem{label, stored};
    };
    setDate(fProjectDate, id.ProjectDate(), QStringLiteral("Data projektu: "));
    setDate(fProgramDate, id.ProgramDate(), QStringLiteral("Data programu: "));
    if (!problems.isEmpty())
        fDateMessage = DateProblemsMessage(problems);
    // Connected after loading so that only the user's edits count as changes.
    for (QDateEdit *edit : {fProjectDate, fProgramDate})
        connect(edit, &QDateEdit::userDateChanged, this, [this] { fEdited = true; });
    fShownNotes = fNotes->toPlainText();
    connect(fNotes, &QPlainTextEdit::textChanged, this, [this] { fEdited = true; });
}

void TIdProjektu::showEvent(QShowEvent *event)
{
    TSaveableForm::showEvent(event);
    if (!fDateMessage.isEmpty() && !fDateMessageShown) {
        fDateMessageShown = true;
        Questions().warning(fDateMessage);
    }
}

void TIdProjektu::Store()
{
    TIdentification &id = Project().Identification();
    for (int i = 0; i < fLines.size(); ++i)
        (id.*TextFields[i].set)(fLines[i]->text());
    id.SetProjectDate(FormatProjectDate(fProjectDate->date()));
    id.SetProgramDate(FormatProjectDate(fProgramDate->date()));
    // The editor turns stored line breaks into its own; untouched notes keep the stored text.
    const QString notes = fNotes->toPlainText();
    if (notes != fShownNotes) {
        id.SetNotes(notes.trimmed());
        fShownNotes = notes;
    }
    Project().SetIsDirty(true);
    if (fEdited) {
        SetZmiana(true);
        fEdited = false;
    }
    fKreator.SetAktywneMenu(0);
    fKreator.SetMenu(true);
}
