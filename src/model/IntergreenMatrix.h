// Square matrix of intergreen times over the project's signal groups: row = group whose green
// ends, column = group whose green starts, an empty cell = no conflict. A value type: copies
// share the cells until one of them is written (copy on write).
#pragma once

#include "model/Nullable.h"

#include <QSharedDataPointer>
#include <QVector>

#include <array>

class TIntergreenMatrixData;

class TIntergreenMatrix
{
public:
    TIntergreenMatrix();
    explicit TIntergreenMatrix(int size);
    TIntergreenMatrix(const TIntergreenMatrix &other);
    TIntergreenMatrix(TIntergreenMatrix &&other) noexcept;
    TIntergreenMatrix &operator=(const TIntergreenMatrix &other);
    TIntergreenMatrix &operator=(TIntergreenMatrix &&other) noexcept;
    ~TIntergreenMatrix();

    // Indices 0..Size()-1; outside that range throws TError.
    TNullableInt GetValue(int ending, int starting) const;
    // Raises MaxValue when the value is present and greater.
    void SetValue(int ending, int starting, const TNullableInt &value);

    int Size() const;
    // Largest value ever stored through SetValue; never lowered.
    int MaxValue() const;

    // Every cell becomes empty; size and MaxValue unchanged.
    void Clear();
    // Keeps the cells with both indices below min(old, n); every other cell is empty.
    void Resize(int n);
    // Copies the overlapping top-left cells of other through SetValue; size unchanged.
    void CopyFrom(const TIntergreenMatrix &other);
    // True when (i, j) has a value exactly when (j, i) has one, for every i != j.
    bool IsSymmetrical() const;

    // Cell-wise nullable sum; throws TError "Macierze są różnych rozmiarów" on different sizes.
    TIntergreenMatrix operator+(const TIntergreenMatrix &other) const;

    // Cells and size equal (MaxValue is history, not content).
    bool operator==(const TIntergreenMatrix &other) const;

    // 64 x 64 table for the controller: cell (e, s) of this matrix, 255 where empty or beyond
    // the size. Values outside 0..254 are clamped, as a byte cannot hold them.
    using TByteTable = std::array<std::array<quint8, 64>, 64>;
    TByteTable ToByteTable() const;

    // Whether two copies still share their cells (for tests of the sharing).
    bool SharesCellsWith(const TIntergreenMatrix &other) const;

private:
    int index(int ending, int starting) const;
    QSharedDataPointer<TIntergreenMatrixData> d;
};

// Base plus correction: the matrix the controller uses.
TIntergreenMatrix CombinedIntergreen(const TIntergreenMatrix &base,
                                     const TIntergreenMatrix &correction);
