// Base of the modal editing windows that work on a copy of the project's data (or of the tool's
// settings): the buttons "OK" (store and close), "Zastosuj" (store) and "Anuluj" (close), the
// caption's marker of unsaved changes, and the question before closing with unsaved changes are
// the same in every such window and live here.
#pragma once

#include <QDialog>

class QAbstractButton;
class QDialogButtonBox;
class QHBoxLayout;
class QVBoxLayout;
class TProject;

class TSaveableForm : public QDialog
{
    Q_OBJECT

public:
    // Windows whose every store closes them offer no "Zastosuj".
    enum class TButtons { OkApplyCancel, OkCancel };

    // The caption is the window's own text, followed by " *" while it holds unsaved changes.
    TSaveableForm(TProject &project, const QString &caption, QWidget *parent = nullptr,
                  TButtons buttons = TButtons::OkApplyCancel);
    // A window over the tool's own settings, which has no project to offer.
    TSaveableForm(const QString &caption, QWidget *parent = nullptr,
                  TButtons buttons = TButtons::OkApplyCancel);

    // Stores the copy into the model; false (after showing the error) when it was refused, and
    // then the window keeps the user's entries.
    bool Apply();
    virtual bool IsModified() const { return fModified; }
    void SetAsModified();
    void SetAsNotModified();

    QAbstractButton *OkButton() const;
    // Null in a window without "Zastosuj".
    QAbstractButton *ApplyButton() const;
    QAbstractButton *CancelButton() const;
    QDialogButtonBox *Buttons() const { return fButtons; }

    void accept() override;
    void reject() override;

protected:
    // Checks the copy before anything is stored; false (after showing why) keeps the window
    // open and the model untouched. For checks that show more than one message.
    virtual bool CheckBeforeStore() { return true; }
    // Writes the copy into the model; throws TError, storing nothing, when it is refused.
    virtual void Store() = 0;
    // Whether "Anuluj" asks before closing: by default only when there is something to lose.
    virtual bool AsksBeforeCancel() const { return IsModified(); }
    // The question asked before closing with unsaved changes.
    virtual QString CancelQuestion() const;
    // Where a subclass puts its content, above the buttons.
    QVBoxLayout *ContentLayout() const { return fContent; }
    // The row of the buttons, for a note beside them.
    QHBoxLayout *ButtonRow() const { return fButtonRow; }
    // Only for a window over the project.
    TProject &Project() const
    {
        Q_ASSERT(fProject);
        return *fProject;
    }
    // Shows or drops the marker; subclasses whose pages keep their own flags call it when a
    // page reports a change.
    void UpdateCaption();
    // For windows that open with the focus in their content rather than on OK (the buttons are
    // made before any content, so they lead the focus chain otherwise).
    void SetFirstFocusInContent() { fFocusContent = true; }

    void showEvent(QShowEvent *event) override;

private:
    void FocusContent();
    // Enter means OK: OK is the default button and no other button of the window takes Enter
    // when it has the focus (a focused push button of a dialog would otherwise become the
    // default). Fields that take Enter themselves (code, multi-line texts) keep it.
    void MakeOkTheDefault();

    TProject *fProject;
    QString fCaption;
    bool fModified = false;
    bool fFocusContent = false;
    QVBoxLayout *fContent;
    QHBoxLayout *fButtonRow;
    QDialogButtonBox *fButtons;
};
