// The message to show for any exception a command caught: a TError's own text, a plain
// statement for exhausted memory, the library's text otherwise.
#pragma once

#include "model/Error.h"
#include "model/ErrorMessage.h"

#include <QString>

#include <exception>
#include <new>

inline QString ErrorMessage(const std::exception &e)
{
    if (const auto *error = dynamic_cast<const TError *>(&e))
        return error->message();
    if (dynamic_cast<const std::bad_alloc *>(&e))
        return QStringLiteral("Za mało pamięci do wykonania operacji.");
    return QString::fromLocal8Bit(e.what());
}
