#include "model/IntergreenMatrix.h"

#include "model/Error.h"

class TIntergreenMatrixData : public QSharedData
{
public:
    QVector<TNullableInt> cells; // row-major: starting + ending * size
    int size = 0;
    int maxValue = 0;
};

TIntergreenMatrix::TIntergreenMatrix() : d(new TIntergreenMatrixData) {}

TIntergreenMatrix::TIntergreenMatrix(int size) : TIntergreenMatrix()
{
    Resize(size);
}

TIntergreenMatrix::TIntergreenMatrix(const TIntergreenMatrix &other) = default;
TIntergreenMatrix::TIntergreenMatrix(TIntergreenMatrix &&other) noexcept = default;
TIntergreenMatrix &TIntergreenMatrix::operator=(const TIntergreenMatrix &other) = default;
TIntergreenMatrix &TIntergreenMatrix::operator=(TIntergreenMatrix &&other) noexcept = default;
TIntergreenMatrix::~TIntergreenMatrix() = default;

int TIntergreenMatrix::index(int ending, int starting) const
{
    const int n = d->size;
    if (ending < 0 || ending >= n || starting < 0 || starting >= n)
        throw TError(QStringLiteral("Komórka (%1, %2) poza macierzą %3×%3")
                         .arg(ending)
                         .arg(starting)
                         .arg(n));
    return starting + ending * n;
}

TNullableInt TIntergreenMatrix::GetValue(int ending, int starting) const
{
    return d->cells.at(index(ending, starting));
}

void TIntergreenMatrix::SetValue(int ending, int starting, const TNullableInt &value)
{
    const int i = index(ending, starting);
    // Writing the value a shared cell already holds must not detach the copies.
    const TIntergreenMatrixData *shared = d.constData();
    if (shared->cells.at(i) == value && shared->maxValue >= value.ValueOr(0))
        return;
    d->cells[i] = value;
    if (value.HasValue() && value.Value() > d->maxValue)
        d->maxValue = value.Value();
}

int TIntergreenMatrix::Size() const
{
    return d->size;
}

int TIntergreenMatrix::MaxValue() const
{
    return d->maxValue;
}

void TIntergreenMatrix::Clear()
{
    d->cells.fill(TNullableInt());
}

void TIntergreenMatrix::Resize(int n)
{
    if (n < 0)
        throw TError(QStringLiteral("Nieprawidłowy rozmiar macierzy: %1").arg(n));
    const int old = d->size;
    if (n == old)
        return;
    QVector<TNullableInt> cells(qsizetype(n) * n);
    const int keep = qMin(old, n);
    for (int e = 0; e < keep; ++e) {
        for (int s = 0; s < keep; ++s)
            cells[s + e * n] = d->cells.at(s + e * old);
    }
    d->cells = std::move(cells);
    d->size = n;
}

void TIntergreenMatrix::CopyFrom(const TIntergreenMatrix &other)
{
    if (&other == this)
        return;
    const int keep = qMin(Size(), other.Size());
    for (int e = 0; e < keep; ++e) {
        for (int s = 0; s < keep; ++s)
            SetValue(e, s, other.GetValue(e, s));
    }
}

bool TIntergreenMatrix::IsSymmetrical() const
{
    const int n = d->size;
    for (int i = 0; i < n; ++i) {
        for (int j = i + 1; j < n; ++j) {
            if (d->cells.at(j + i * n).HasValue() != d->cells.at(i + j * n).HasValue())
                return false;
        }
    }
    return true;
}

TIntergreenMatrix TIntergreenMatrix::operator+(const TIntergreenMatrix &other) const
{
    if (Size() != other.Size())
        throw TError(QStringLiteral("Macierze są różnych rozmiarów"));
    TIntergreenMatrix sum(Size());
    const qsizetype count = d->cells.size();
    for (qsizetype i = 0; i < count; ++i)
        sum.d->cells[i] = AddNullables(d->cells.at(i), other.d->cells.at(i));
    return sum;
}

bool TIntergreenMatrix::operator==(const TIntergreenMatrix &other) const
{
    return d == other.d || (d->size == other.d->size && d->cells == other.d->cells);
}

TIntergreenMatrix::TByteTable TIntergreenMatrix::ToByteTable() const
{
    TByteTable table;
    for (auto &row : table)
        row.fill(255);
    const int n = qMin(Size(), 64);
    for (int e = 0; e < n; ++e) {
        for (int s = 0; s < n; ++s) {
            const TNullableInt v = d->cells.at(s + e * Size());
            if (v.HasValue())
                table[size_t(e)][size_t(s)] = quint8(qBound(0, v.Value(), 254));
        }
    }
    return table;
}

bool TIntergreenMatrix::SharesCellsWith(const TIntergreenMatrix &other) const
{
    return d.constData() == other.d.constData();
}

TIntergreenMatrix CombinedIntergreen(const TIntergreenMatrix &base,
                                     const TIntergreenMatrix &correction)
{
    return base + correction;
}
