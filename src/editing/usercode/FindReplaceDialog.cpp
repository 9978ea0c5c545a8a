#include "editing/usercode/FindReplaceDialog.h"

#include "editing/usercode/QsciIncludes.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

TFindReplaceDialog::TFindReplaceDialog(QsciScintilla *editor, QWidget *parent)
    : QDialog(parent), fEditor(editor)
{
    fSearch = new QLineEdit(this);
    fReplace = new QLineEdit(this);
    fReplaceLabel = new QLabel(QStringLiteral("Zamień na:"), this);
    fCase = new QCheckBox(QStringLiteral("Uwzględniaj wielkość liter"), this);
    fWords = new QCheckBox(QStringLiteral("Tylko całe słowa"), this);
    fStatus = new QLabel(this);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Szukaj:"), fSearch);
    form->addRow(fReplaceLabel, fReplace);

    auto *next = new QPushButton(QStringLiteral("Znajdź następny"), this);
    next->setDefault(true);
    fReplaceButton = new QPushButton(QStringLiteral("Zamień"), this);
    fReplaceAllButton = new QPushButton(QStringLiteral("Zamień wszystkie"), this);
    auto *close = new QPushButton(QStringLiteral("Zamknij"), this);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(next);
    buttons->addWidget(fReplaceButton);
    buttons->addWidget(fReplaceAllButton);
    buttons->addStretch();
    buttons->addWidget(close);

    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(fCase);
    layout->addWidget(fWords);
    layout->addWidget(fStatus);
    layout->addLayout(buttons);

    connect(next, &QPushButton::clicked, this, &TFindReplaceDialog::FindNext);
    connect(fReplaceButton, &QPushButton::clicked, this, &TFindReplaceDialog::ReplaceOne);
    connect(fReplaceAllButton, &QPushButton::clicked, this, &TFindReplaceDialog::ReplaceAll);
    connect(close, &QPushButton::clicked, this, &QDialog::hide);
    // A changed search starts afresh.
    connect(fSearch, &QLineEdit::textChanged, this, [this] { fFound = false; });
}

void TFindReplaceDialog::Open(bool replace)
{
    setWindowTitle(replace ? QStringLiteral("Zamień") : QStringLiteral("Znajdź"));
    fReplaceLabel->setVisible(replace);
    fReplace->setVisible(replace);
    fReplaceButton->setVisible(replace);
    fReplaceAllButton->setVisible(replace);
    if (fEditor->hasSelectedText() && !fEditor->selectedText().contains(QLatin1Char('\n')))
        fSearch->setText(fEditor->selectedText());
    fStatus->clear();
    fFound = false;
    show();
    raise();
    activateWindow();
    fSearch->setFocus();
    fSearch->selectAll();
}

bool TFindReplaceDialog::find(bool fromStart)
{
    if (fSearch->text().isEmpty())
        return false;
    int line = -1;
    int index = -1;
    if (fromStart) {
        line = 0;
        index = 0;
    }
    fFound = fEditor->findFirst(fSearch->text(), false, fCase->isChecked(), fWords->isChecked(),
                                !fromStart, true, line, index, true);
    fStatus->setText(fFound ? QString()
                            : QStringLiteral("Nie znaleziono \"%1\"").arg(fSearch->text()));
    return fFound;
}

bool TFindReplaceDialog::FindNext()
{
    return find(false);
}

void TFindReplaceDialog::ReplaceOne()
{
    if (!fFound && !find(false))
        return;
    fEditor->replace(fReplace->text());
    find(false);
}

int TFindReplaceDialog::ReplaceAll()
{
    if (fSearch->text().isEmpty())
        return 0;
    int count = 0;
    fEditor->beginUndoAction();
    // Search forward only, from the start, so a replacement containing the searched text is not
    // found again.
    bool found = fEditor->findFirst(fSearch->text(), false, fCase->isChecked(), fWords->isChecked(),
                                    false, true, 0, 0, true);
    while (found) {
        fEditor->replace(fReplace->text());
        ++count;
        found = fEditor->findNext();
    }
    fEditor->endUndoAction();
    fFound = false;
    fStatus->setText(QStringLiteral("Zamieniono: %1").arg(count));
    return count;
}
