// The note that opens under a table cell whose typed value was refused: the critical icon, the
// title "Nieprawidłowa wartość" and the reason. It lies over its parent and stays inside it.
#pragma once

#include <QFrame>

class QLabel;

// The title of every refusal of a typed value.
inline const QString InvalidValueTitle = QStringLiteral("Nieprawidłowa wartość");

class TRefusalNote : public QFrame
{
    Q_OBJECT

public:
    explicit TRefusalNote(QWidget *parent, const QString &text = {});

    QString Title() const;
    QString Text() const;

    // Shows the note under the cell (a rectangle in view's coordinates), moved left or up as far
    // as it takes to stay within the parent.
    void ShowUnder(const QRect &cell, QWidget *view);
    void ShowUnder(const QString &text, const QRect &cell, QWidget *view);

private:
    QLabel *fTitle;
    QLabel *fText;
};
