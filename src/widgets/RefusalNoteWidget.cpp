#include "widgets/RefusalNoteWidget.h"

#include <QGridLayout>
#include <QLabel>
#include <QStyle>

#include <algorithm>

TRefusalNote::TRefusalNote(QWidget *parent, const QString &text) : QFrame(parent)
{
    setFrameShape(QFrame::Box);
    setAutoFillBackground(true);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, colours.color(QPalette::ToolTipBase));
    colours.setColor(QPalette::WindowText, colours.color(QPalette::ToolTipText));
    setPalette(colours);
    auto *icon = new QLabel(this);
    icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxCritical).pixmap(24, 24));
    fTitle = new QLabel(InvalidValueTitle, this);
    QFont bold = fTitle->font();
    bold.setBold(true);
    fTitle->setFont(bold);
    fText = new QLabel(text, this);
    auto *layout = new QGridLayout(this);
    layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
    layout->addWidget(fTitle, 0, 1);
    layout->addWidget(fText, 1, 1);
    hide();
}

QString TRefusalNote::Title() const
{
    return fTitle->text();
}

QString TRefusalNote::Text() const
{
    return fText->text();
}

void TRefusalNote::ShowUnder(const QRect &cell, QWidget *view)
{
    adjustSize();
    QWidget *area = parentWidget();
    QPoint at = view->mapTo(area, cell.bottomLeft() + QPoint(0, 2));
    at.setX(std::clamp(at.x(), 0, std::max(0, area->width() - width())));
    at.setY(std::clamp(at.y(), 0, std::max(0, area->height() - height())));
    move(at);
    show();
    raise();
}

void TRefusalNote::ShowUnder(const QString &text, const QRect &cell, QWidget *view)
{
    fText->setText(text);
    ShowUnder(cell, view);
}
