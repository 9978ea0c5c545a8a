#include "editing/groups/GroupsWindow.h"

#include "editing/groups/GroupsGridWidget.h"
#include "model/Error.h"
#include "model/Project.h"
#include "model/Questions.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

TfGrupy::TfGrupy(QWidget *parent)
    : TSaveableForm(GetCurrentProject(), QStringLiteral("Grupy sygnalizacyjne"), parent)
{
    SetFirstFocusInContent();
    fData.Load();

    fOwn = new TGroupsGrid(fData);
    connect(fOwn->Model(), &TGroupsModel::refused, this, [] { QApplication::beep(); });

    auto *foreignPage = new QWidget;
    fAdd = new QPushButton(QStringLiteral("Dodaj grupę obcą"));
    fInsert = new QPushButton(QStringLiteral("Wstaw grupę obcą"));
    fRemove = new QPushButton(QStringLiteral("Usuń grupę obcą"));
    auto *tools = new QHBoxLayout;
    tools->addWidget(fAdd);
    tools->addWidget(fInsert);
    tools->addWidget(fRemove);
    tools->addStretch(1);
    fForeign = new TForeignGroupsGrid(fData);
    auto *foreignLayout = new QVBoxLayout(foreignPage);
    foreignLayout->addLayout(tools);
    foreignLayout->addWidget(fForeign, 1);
    connect(fAdd, &QPushButton::clicked, this, [this] { AddForeign(false); });
    connect(fInsert, &QPushButton::clicked, this, [this] { AddForeign(true); });
    connect(fRemove, &QPushButton::clicked, this, &TfGrupy::RemoveForeign);

    fPages = new QTabWidget(this);
    fPages->addTab(fOwn, QStringLiteral("Grupy własne"));
    fPages->addTab(foreignPage, QStringLiteral("Grupy obce"));
    connect(fPages, &QTabWidget::currentChanged, this, &TfGrupy::PageChanging);

    ContentLayout()->addWidget(fPages, 1);
    UpdateForeignState();

    // Wide enough for every column, as far as the screen allows.
    QSize size(fOwn->verticalHeader()->sizeHint().width() + fOwn->horizontalHeader()->length() + 60,
               fOwn->horizontalHeader()->sizeHint().height() +
                   qMin(16, qMax(8, fData.GroupCount())) *
                       fOwn->verticalHeader()->defaultSectionSize() +
                   Buttons()->sizeHint().height() + 90);
    if (const QScreen *screen = this->screen())
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(size);
}

TfGrupy::~TfGrupy()
{
    // The pages read the working copy, which is gone before QWidget deletes children.
    delete fPages;
}

void TfGrupy::CommitEdits()
{
    fOwn->CommitEdit();
    fForeign->CommitEdit();
}

void TfGrupy::Reload()
{
    fData.Load();
    fOwn->Model()->Reload();
    fForeign->Model()->Reload();
    UpdateForeignState();
}

void TfGrupy::Store()
{
    CommitEdits();
    fData.Store();
    fStored = true;
    // The grids show what was stored (the foreign groups in their stored order).
    Reload();
}

QString TfGrupy::CancelQuestion() const
{
    return QStringLiteral("Anulować wprowadzone zmiany ?");
}

void TfGrupy::PageChanging(int index)
{
    if (index == fPage)
        return;
    CommitEdits();
    // Only the page being left must pass: a damaged foreign group must not lock the user out
    // of the page where it can be mended.
    const QStringList errors =
        fData.Validate(fPage == 0 ? TGroupsData::TPart::Own : TGroupsData::TPart::Foreign);
    if (!errors.isEmpty()) {
        Questions().error(errors.first());
        const QSignalBlocker blocker(fPages);
        fPages->setCurrentIndex(fPage);
        return;
    }
    fPage = index;
}

void TfGrupy::AddForeign(bool insert)
{
    CommitEdits();
    const bool wasEmpty = fData.Foreign().isEmpty();
    const int current = fForeign->currentIndex().isValid() ? fForeign->currentIndex().row() : 0;
    try {
        if (insert && !wasEmpty)
            fData.InsertForeign(current);
        else
            fData.AddForeign();
    } catch (const TError &error) {
        Questions().error(error.message());
        return;
    }
    fForeign->Model()->Reload();
    UpdateForeignState();
    const int row = insert && !wasEmpty ? current : int(fData.Foreign().size()) - 1;
    fForeign->setCurrentIndex(fForeign->Model()->index(row, TForeignGroupsModel::ColSterownik));
    fForeign->setFocus();
}

void TfGrupy::RemoveForeign()
{
    CommitEdits();
    if (fData.Foreign().isEmpty())
        return;
    const int current = fForeign->currentIndex().isValid() ? fForeign->currentIndex().row() : 0;
    fData.RemoveForeign(qMin(current, int(fData.Foreign().size()) - 1));
    fForeign->Model()->Reload();
    UpdateForeignState();
}

void TfGrupy::UpdateForeignState()
{
    const bool any = !fData.Foreign().isEmpty();
    fForeign->setEnabled(any);
    fInsert->setEnabled(any);
    fRemove->setEnabled(any);
}

bool ShowGroupsWindow(QWidget *parent)
{
    TfGrupy window(parent);
    window.exec();
    return window.Stored();
}
