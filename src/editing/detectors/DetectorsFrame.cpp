/*
 * Provides the shared base of the detector list pages: it keeps a reference to the window's
 * working copy, ends pending cell edits, and builds the Add/Remove button rows.
 */
#include "editing/detectors/DetectorsFrame.h"

#include "widgets/CheckedCellWidget.h"

#include <QAbstractItemView>
#include <QHBoxLayout>
#include <QPushButton>

TDetectorsFrame::TDetectorsFrame(TDetectorsData &data, QWidget *parent)
    : QWidget(parent), fData(data)
{}

QString TDetectorsFrame::CommitView(QAbstractItemView *view)
{
    // Searches the view's child delegates and stops at the first one whose open editor refuses its
    // text; the other delegates stay uncommitted.
    const QList<TCheckedCellDelegate *> delegates = view->findChildren<TCheckedCellDelegate *>();
    for (TCheckedCellDelegate *delegate : delegates) {
        const QString error = delegate->CommitOpenEditor(view);
        if (!error.isEmpty())
            return error;
    }
    return QString();
}

QPushButton *TDetectorsFrame::ToolButton(const QString &text, const QString &hint, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setToolTip(hint);
    return button;
}

QHBoxLayout *TDetectorsFrame::AddRemoveRow(const QString &what, const std::function<void()> &add,
                                           const std::function<void()> &remove, bool named)
{
    QPushButton *a = ToolButton(QStringLiteral("Dodaj"), QStringLiteral("Dodaj ") + what, this);
    QPushButton *r = ToolButton(QStringLiteral("Usuń"), QStringLiteral("Usuń ") + what, this);
    if (named) {
        a->setObjectName(QStringLiteral("add"));
        r->setObjectName(QStringLiteral("remove"));
    }
    // With the frame as the connection context, the callbacks are dropped when the frame is
    // destroyed.
    connect(a, &QPushButton::clicked, this, add);
    connect(r, &QPushButton::clicked, this, remove);
    // The layout is returned without a parent, so the caller must insert it into its own layout.
    auto *row = new QHBoxLayout;
    row->addWidget(a);
    row->addWidget(r);
    row->addStretch(1);
    return row;
}
