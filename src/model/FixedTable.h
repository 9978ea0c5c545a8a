// Fixed-capacity, 1-based controller table. Every index is checked: a reader or editor that
// computes a wrong index gets an exception instead of silently writing past the table.
#pragma once

#include "model/Error.h"

#include <array>

template <typename T, int Capacity, int First = 1>
class TFixedTable
{
public:
    static constexpr int first = First;
    static constexpr int last = First + Capacity - 1;
    static constexpr int capacity = Capacity;

    T &operator[](int i) { return fItems[checked(i)]; }
    const T &operator[](int i) const { return fItems[checked(i)]; }

    static constexpr bool contains(int i) { return i >= First && i <= last; }

    void fill(const T &value) { fItems.fill(value); }
    void clear() { fItems.fill(T{}); }

    T *begin() { return fItems.data(); }
    T *end() { return fItems.data() + Capacity; }
    const T *begin() const { return fItems.data(); }
    const T *end() const { return fItems.data() + Capacity; }

private:
    static int checked(int i)
    {
        if (!contains(i))
            throw TError(QStringLiteral("Indeks %1 poza zakresem tablicy %2..%3")
                             .arg(i)
                             .arg(First)
                             .arg(last));
        return i - First;
    }

    std::array<T, Capacity> fItems{};
};
