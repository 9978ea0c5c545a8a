// Base of the modal editing windows that work on a copy of the project's data: the buttons
// "OK" (store and close), "Zastosuj" (store) and "Anuluj" (close), the caption's marker of
// unsaved changes, and the question before closing with unsaved changes are the same in every
// such window and live here.
#pragma once

#include <QDialog>

class QAbstractButton;
class QDialogButtonBox;
class QVBoxLayout;
class TProject;

class TSaveableForm : public QDialog
{
    Q_OBJECT

public:
    // The caption is the window's own text, followed by " *" while it holds unsaved changes.
    TSaveableForm(TProject &project, const QString &caption, QWidget *parent = nullptr);

    // Stores the copy into the model; false (after showing the error) when it was refused, and
    // then the window keeps the user's entries.
    bool Apply();
    virtual bool IsModified() const { return fModified; }
    void SetAsModified();
    void SetAsNotModified();

    QAbstractButton *OkButton() const;
    QAbstractButton *ApplyButton() const;
    QAbstractButton *CancelButton() const;

    void accept() override;
    void reject() override;

protected:
    // Writes the copy into the model; throws TError, storing nothing, when it is refused.
    virtual void Store() = 0;
    // The question asked before closing with unsaved changes.
    virtual QString CancelQuestion() const;
    // Where a subclass puts its content, above the buttons.
    QVBoxLayout *ContentLayout() const { return fContent; }
    TProject &Project() const { return fProject; }
    // Shows or drops the marker; subclasses whose pages keep their own flags call it when a
    // page reports a change.
    void UpdateCaption();
    QDialogButtonBox *Buttons() const { return fButtons; }

private:
    TProject &fProject;
    QString fCaption;
    bool fModified = false;
    QVBoxLayout *fContent;
    QDialogButtonBox *fButtons;
};
