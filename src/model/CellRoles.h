// Small rules shared by the editors' table models: which item roles a cell answers at all, and
// a value shown and edited as it is.
#pragma once

#include <QVariant>

// value for the display and edit roles, nothing for the others.
inline QVariant Shown(int role, const QVariant &value)
{
    return role == Qt::DisplayRole || role == Qt::EditRole ? value : QVariant();
}

// A view asks for a dozen roles per painted cell; only these are ever answered.
inline bool IsAnswered(int role)
{
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
    case Qt::CheckStateRole:
    case Qt::BackgroundRole:
    case Qt::TextAlignmentRole:
        return true;
    default:
        return false;
    }
}
