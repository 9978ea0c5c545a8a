#include "editing/DetectorsFrame.h"

#include "equipment/CheckedCellWidget.h"

#include <QAbstractItemView>
#include <QPushButton>

TDetectorsFrame::TDetectorsFrame(TDetectorsData &data, QWidget *parent)
    : QWidget(parent), fData(data)
{}

QString TDetectorsFrame::CommitView(QAbstractItemView *view)
{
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
