#include "widgets/RadioGroupWidget.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QRadioButton>

TRadioGroupWidget::TRadioGroupWidget(const QString &title, const QStringList &captions,
                                     Qt::Orientation orientation, QWidget *parent)
    : QGroupBox(title, parent), fGroup(new QButtonGroup(this))
{
    auto *layout = orientation == Qt::Vertical ? static_cast<QBoxLayout *>(new QVBoxLayout(this))
                                               : new QHBoxLayout(this);
    for (int i = 0; i < captions.size(); ++i) {
        auto *button = new QRadioButton(captions[i], this);
        fGroup->addButton(button, i);
        layout->addWidget(button);
    }
    if (orientation == Qt::Horizontal)
        layout->addStretch();
    connect(fGroup, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            Q_EMIT IndexChanged(id);
    });
}

int TRadioGroupWidget::Index() const
{
    return fGroup->checkedId();
}

void TRadioGroupWidget::SetIndex(int index)
{
    if (QAbstractButton *button = fGroup->button(index)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its last button; lift that for a moment.
    fGroup->setExclusive(false);
    for (QAbstractButton *button : fGroup->buttons())
        button->setChecked(false);
    fGroup->setExclusive(true);
}

QAbstractButton *TRadioGroupWidget::Button(int index) const
{
    return fGroup->button(index);
}

int TRadioGroupWidget::Count() const
{
    return int(fGroup->buttons().size());
}
