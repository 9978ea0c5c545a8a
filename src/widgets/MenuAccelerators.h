// Alt+letter in menus: every entry of a menu bar or menu answers a letter of its own. Entries
// whose caption brings an accelerator keep it unless an earlier entry of the same menu holds the
// letter; the others get the first free letter that starts a word of their caption, else any
// free letter of it. Commands added later (by any part of the program) are covered too, as the
// keeper watches the menus for entries added or renamed.
#pragma once

#include <QChar>
#include <QList>

class QAction;
class QWidget;

// The accelerator letter of a caption (the character after a single '&'), lower case; a null
// character when it has none.
QChar AcceleratorOf(const QString &caption);

// Gives the entries of one menu level accelerators that differ from each other.
void AssignAccelerators(const QList<QAction *> &entries);

// Keeps it so in a menu bar or menu and all its submenus, now and whenever entries are added
// or changed.
void KeepAcceleratorsUnique(QWidget *menuBarOrMenu);
