#include "widgets/MenuAccelerators.h"

#include <QAction>
#include <QActionEvent>
#include <QEvent>
#include <QMenu>
#include <QPointer>
#include <QSet>

namespace {

// The caption an accelerator was chosen for; when the caption is changed by its owner later,
// the entry counts as bringing its own again.
const char ChosenCaption[] = "velmoraChosenAcceleratorCaption";

int acceleratorPosition(const QString &caption)
{
    for (int i = 0; i + 1 < caption.size(); ++i) {
        if (caption[i] != u'&')
            continue;
        if (caption[i + 1] == u'&') {
            ++i; // a literal '&'
            continue;
        }
        return i;
    }
    return -1;
}

QString withoutAccelerator(const QString &caption)
{
    const int at = acceleratorPosition(caption);
    return at < 0 ? caption : caption.left(at) + caption.mid(at + 1);
}

bool chosenHere(const QAction *action)
{
    return action->property(ChosenCaption).toString() == action->text() &&
           !action->text().isEmpty();
}

// The caption with an accelerator on a letter not in used, or the caption unchanged.
QString withFreeLetter(const QString &caption, const QSet<QChar> &used)
{
    const QString plain = withoutAccelerator(caption);
    const auto letterAt = [&plain](int i) {
        return plain[i].isLetterOrNumber() && !(i > 0 && plain[i - 1] == u'&');
    };
    const auto wordStart = [&plain](int i) { return i == 0 || !plain[i - 1].isLetterOrNumber(); };
    for (bool startsOnly : {true, false}) {
        for (int i = 0; i < plain.size(); ++i) {
            if (!letterAt(i) || (startsOnly && !wordStart(i)) || used.contains(plain[i].toLower()))
                continue;
            return plain.left(i) + u'&' + plain.mid(i);
        }
    }
    return caption;
}

class TAcceleratorKeeper : public QObject
{
public:
    explicit TAcceleratorKeeper(QWidget *watched) : QObject(watched) { Watch(watched); }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::ActionAdded:
        case QEvent::ActionChanged:
        case QEvent::ActionRemoved:
            if (!fBusy) {
                auto *widget = static_cast<QWidget *>(watched);
                if (event->type() == QEvent::ActionAdded) {
                    if (QMenu *sub = static_cast<QActionEvent *>(event)->action()->menu())
                        Watch(sub);
                }
                Assign(widget);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void Watch(QWidget *widget)
    {
        if (fWatched.contains(widget))
            return;
        fWatched.insert(widget);
        widget->installEventFilter(this);
        connect(widget, &QObject::destroyed, this,
                [this, widget] { fWatched.remove(static_cast<QWidget *>(widget)); });
        for (QAction *action : widget->actions()) {
            if (QMenu *sub = action->menu())
                Watch(sub);
        }
        Assign(widget);
    }

    void Assign(QWidget *widget)
    {
        fBusy = true;
        AssignAccelerators(widget->actions());
        fBusy = false;
    }

    QSet<QWidget *> fWatched;
    bool fBusy = false;
};

} // namespace

QChar AcceleratorOf(const QString &caption)
{
    const int at = acceleratorPosition(caption);
    return at < 0 ? QChar() : caption[at + 1].toLower();
}

void AssignAccelerators(const QList<QAction *> &entries)
{
    QList<QAction *> actions;
    for (QAction *a : entries) {
        if (!a->isSeparator() && !a->text().isEmpty())
            actions << a;
    }
    QSet<QChar> used;
    QList<QAction *> pending;
    // The captions' own accelerators first, then those chosen here before, in menu order.
    for (bool own : {true, false}) {
        for (QAction *a : std::as_const(actions)) {
            if (chosenHere(a) == own)
                continue;
            const QChar letter = AcceleratorOf(a->text());
            if (!letter.isNull() && !used.contains(letter))
                used.insert(letter);
            else
                pending << a;
        }
    }
    for (QAction *a : std::as_const(actions)) {
        if (!pending.contains(a))
            continue;
        const QString caption = withFreeLetter(a->text(), used);
        const QChar letter = AcceleratorOf(caption);
        if (letter.isNull())
            continue;
        used.insert(letter);
        a->setProperty(ChosenCaption, caption);
        if (caption != a->text())
            a->setText(caption);
    }
}

void KeepAcceleratorsUnique(QWidget *menuBarOrMenu)
{
    new TAcceleratorKeeper(menuBarOrMenu);
}
