// A titled group of radio buttons whose choice is an index; -1 means none is checked, which
// the settings pages need for stored values they have no button for.
#pragma once

#include <QGroupBox>

class QAbstractButton;
class QButtonGroup;

class TRadioGroupWidget : public QGroupBox
{
    Q_OBJECT

public:
    TRadioGroupWidget(const QString &title, const QStringList &captions,
                      Qt::Orientation orientation = Qt::Vertical, QWidget *parent = nullptr);

    int Index() const;
    // Checks button index, or none for an index outside the buttons.
    void SetIndex(int index);
    QAbstractButton *Button(int index) const;
    int Count() const;

Q_SIGNALS:
    void IndexChanged(int index);

private:
    QButtonGroup *fGroup;
};
