/*
 * Builds a two-list chooser in which names move between an available list and a chosen list using
 * four buttons. The result is the chosen list read from top to bottom. The caller passes both name
 * lists, runs exec and, on acceptance, reads GetSelectedDetectors. Both lists allow extended
 * selection, so the single-arrow buttons move every marked name at once.
 */
#include "editing/detectors/DetectorsSelectorDialog.h"

#include <QDialogButtonBox>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

TDetectorsSelector::TDetectorsSelector(const QStringList &available, const QStringList &chosen,
                                       QWidget *parent)
    : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Wybierz detektory"));
    fAvailable = new QListWidget(this);
    fChosen = new QListWidget(this);
    for (QListWidget *list : {fAvailable, fChosen})
        list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // A name that is already chosen is left out of the available list so it cannot be picked
    // twice; the chosen list keeps the caller's order.
    for (const QString &name : available) {
        if (!chosen.contains(name))
            fAvailable->addItem(name);
    }
    fChosen->addItems(chosen);

    // Makes a button with a tool tip that runs the given action when clicked, keeping the four
    // arrow buttons uniform.
    auto button = [this](const QString &text, const QString &hint, auto action) {
        auto *b = new QPushButton(text, this);
        b->setToolTip(hint);
        connect(b, &QPushButton::clicked, this, action);
        return b;
    };
    auto *buttons = new QVBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(button(QStringLiteral(">"), QStringLiteral("Przenieś zaznaczone"),
                              [this] { MoveMarked(fAvailable, fChosen); }));
    buttons->addWidget(button(QStringLiteral(">>"), QStringLiteral("Przenieś wszystkie"),
                              [this] { MoveAll(fAvailable, fChosen); }));
    buttons->addWidget(button(QStringLiteral("<"), QStringLiteral("Usuń zaznaczone"),
                              [this] { MoveMarked(fChosen, fAvailable); }));
    buttons->addWidget(button(QStringLiteral("<<"), QStringLiteral("Usuń wszystkie"),
                              [this] { MoveAll(fChosen, fAvailable); }));
    buttons->addStretch(1);

    auto *grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Dostępne detektory"), this), 0, 0);
    grid->addWidget(new QLabel(QStringLiteral("Wybrane detektory"), this), 0, 2);
    grid->addWidget(fAvailable, 1, 0);
    grid->addLayout(buttons, 1, 1);
    grid->addWidget(fChosen, 1, 2);

    auto *box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    // The texts are set explicitly, giving the dialog's buttons their Polish captions.
    box->button(QDialogButtonBox::Ok)->setText(QStringLiteral("OK"));
    box->button(QDialogButtonBox::Cancel)->setText(QStringLiteral("Anuluj"));
    connect(box, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(box, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid, 1);
    layout->addWidget(box);
}

QStringList TDetectorsSelector::GetSelectedDetectors() const
{
    QStringList names;
    // Reads the chosen list in the order shown, which the caller stores as the loop order.
    for (int i = 0; i < fChosen->count(); ++i)
        names << fChosen->item(i)->text();
    return names;
}

void TDetectorsSelector::MoveMarked(QListWidget *from, QListWidget *to)
{
    // Walked from the last item, so several marked names arrive in reverse order.
    for (int i = from->count() - 1; i >= 0; --i) {
        // takeItem shifts the later items down, so walking backwards keeps the indices still to be
        // visited valid.
        if (from->item(i)->isSelected())
            to->addItem(from->takeItem(i));
    }
}

void TDetectorsSelector::MoveAll(QListWidget *from, QListWidget *to)
{
    // Always takes the first item, so names keep their relative order when appended to the other
    // list.
    while (from->count() > 0)
        to->addItem(from->takeItem(0));
}
