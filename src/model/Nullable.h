// An integer that may be empty: an intergreen cell either holds a time or says that the two
// groups do not conflict.
#pragma once

#include "model/Error.h"

#include <QtGlobal>

#include <optional>

class TNullableInt
{
public:
    constexpr TNullableInt() = default;
    constexpr TNullableInt(qint32 value) : fValue(value), fHasValue(true) {}
    constexpr TNullableInt(std::nullopt_t) {}
    constexpr TNullableInt(std::nullptr_t) {}

    // Conversion from a pointer other than "nothing" is refused, as the one from nullptr is the
    // only way to write an explicitly empty value.
    static TNullableInt FromPointer(const void *p)
    {
        if (p)
            throw TError(QStringLiteral("Assigning assigned pointer to Nullable"));
        return {};
    }

    constexpr bool HasValue() const { return fHasValue; }
    qint32 Value() const
    {
        if (!fHasValue)
            throw TError(QStringLiteral("Nullable type has no value"));
        return fValue;
    }
    explicit operator qint32() const { return Value(); }
    // The value, or fallback when empty.
    constexpr qint32 ValueOr(qint32 fallback) const { return fHasValue ? fValue : fallback; }

    friend constexpr bool operator==(const TNullableInt &a, const TNullableInt &b)
    {
        return a.fHasValue == b.fHasValue && (!a.fHasValue || a.fValue == b.fValue);
    }

private:
    qint32 fValue = 0;
    bool fHasValue = false;
};

// empty + empty = empty; otherwise the sum with an empty operand counting as 0.
constexpr TNullableInt AddNullables(const TNullableInt &a, const TNullableInt &b)
{
    if (!a.HasValue() && !b.HasValue())
        return {};
    return a.ValueOr(0) + b.ValueOr(0);
}

constexpr TNullableInt operator+(const TNullableInt &a, const TNullableInt &b)
{
    return AddNullables(a, b);
}
