// "Identyfikacja projektu": the texts that name the intersection, its designer and programmer,
// the two dates and the notes. Opened as the first guided step and after opening a project.
#pragma once

#include <QDialog>

class QDateEdit;
class QDialogButtonBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class TKreator;
class TProject;

class TIdProjektu : public QDialog
{
    Q_OBJECT

public:
    TIdProjektu(TProject &project, TKreator &kreator, QWidget *parent = nullptr);

    // Stores every field into the project ("Zastosuj", and "OK" before closing).
    void Apply();
    // The dates that could not be read when the dialog opened ("" when all were fine).
    const QString &DateMessage() const { return fDateMessage; }

    QLineEdit *Field(const QString &name) const;
    QDateEdit *ProjectDate() const { return fProjectDate; }
    QDateEdit *ProgramDate() const { return fProgramDate; }
    QPlainTextEdit *Notes() const { return fNotes; }
    QDialogButtonBox *Buttons() const { return fButtons; }

    void accept() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    QLineEdit *addLine(class QFormLayout *form, const QString &label, const QString &value);
    void load();

    TProject &fProject;
    TKreator &fKreator;
    QList<QLineEdit *> fLines;
    QDateEdit *fProjectDate;
    QDateEdit *fProgramDate;
    QPlainTextEdit *fNotes;
    QLabel *fVersion;
    QDialogButtonBox *fButtons;
    QString fDateMessage;
    QString fShownNotes;
    bool fDateMessageShown = false;
    bool fEdited = false;
};
