// The compiler-error window: shows what the compiler printed about a user function, the whole
// output in the upper list and, below it, a digest with the first message per line of the
// user's text. It opens collapsed on the message; "Więcej >>" shows the details.
#pragma once

#include "model/AnsiText.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class TfKompErr : public QDialog
{
    Q_OBJECT

public:
    explicit TfKompErr(QWidget *parent = nullptr);

    // Beeps, fills the window and shows it modally.
    static void Execute(const QString &caption, const TAnsiString &output, const QString &message,
                        QWidget *parent = nullptr);

    // Fills the window without showing it (Execute's work, also for tests).
    void Prepare(const QString &caption, const TAnsiString &output, const QString &message);

    bool IsExpanded() const { return height() >= ExpandedThreshold; }
    void ToggleDetails();

    QLabel *MessageLabel() const { return fMessage; }
    QListWidget *OutputList() const { return fOutput; }
    QPlainTextEdit *DigestText() const { return fDigest; }
    QPushButton *MoreButton() const { return fMore; }

    static constexpr int ExpandedHeight = 500;
    static constexpr int ExpandedThreshold = 300;
    static constexpr int CollapsedExtra = 130;

private:
    int CollapsedHeight() const;

    QLabel *fMessage = nullptr;
    QWidget *fDetails = nullptr;
    QListWidget *fOutput = nullptr;
    QPlainTextEdit *fDigest = nullptr;
    QPushButton *fMore = nullptr;
    QPushButton *fClose = nullptr;
};
