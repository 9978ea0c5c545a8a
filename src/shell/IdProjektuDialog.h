// "Identyfikacja projektu": the texts that name the intersection, its designer and programmer,
// the two dates and the notes. Opened as the first guided step and after opening a project.
#pragma once

#include "widgets/SaveableForm.h"

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TKreator;
class TProject;

class TIdProjektu : public TSaveableForm
{
    Q_OBJECT

public:
    TIdProjektu(TProject &project, TKreator &kreator, QWidget *parent = nullptr);

    // The dates that could not be read when the dialog opened ("" when all were fine).
    const QString &DateMessage() const { return fDateMessage; }

    QLineEdit *Field(const QString &name) const;
    QDateEdit *ProjectDate() const { return fProjectDate; }
    QDateEdit *ProgramDate() const { return fProgramDate; }
    QPlainTextEdit *Notes() const { return fNotes; }

protected:
    // Stores every field into the project ("Zastosuj", and "OK" before closing).
    void Store() override;
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *addLine(class QFormLayout *form, const QString &label, const QString &value);
    void load();

    TKreator &fKreator;
    QList<QLineEdit *> fLines;
    QDateEdit *fProjectDate;
    QDateEdit *fProgramDate;
    QPlainTextEdit *fNotes;
    QLabel *fVersion;
    QString fDateMessage;
    QString fShownNotes;
    bool fDateMessageShown = false;
    bool fEdited = false;
};
