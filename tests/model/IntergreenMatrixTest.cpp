#include "model/IntergreenMatrix.h"

#include <gtest/gtest.h>

namespace {

const TNullableInt empty;

QString message(const std::function<void()> &f)
{
    try {
        f();
    } catch (const TError &e) {
        return e.message();
    }
    return QString();
}

} // namespace

TEST(Nullable, ValueEmptinessAndErrors)
{
    EXPECT_FALSE(empty.HasValue());
    EXPECT_FALSE(TNullableInt(nullptr).HasValue());
    EXPECT_TRUE(TNullableInt(0).HasValue());
    EXPECT_EQ(TNullableInt(-4).Value(), -4);
    EXPECT_EQ(qint32(TNullableInt(9)), 9);
    EXPECT_EQ(message([] { empty.Value(); }), QStringLiteral("Nullable type has no value"));
    int x = 0;
    EXPECT_EQ(message([&] { TNullableInt::FromPointer(&x); }),
              QStringLiteral("Assigning assigned pointer to Nullable"));
    EXPECT_FALSE(TNullableInt::FromPointer(nullptr).HasValue());
}

TEST(Nullable, EqualityAndAddition)
{
    const std::tuple<TNullableInt, TNullableInt, bool, TNullableInt> cases[] = {
        // a, b, a == b, a + b
        {empty, empty, true, empty}, {3, empty, false, 3}, {empty, 2, false, 2},
        {5, -1, false, 4},           {0, empty, false, 0}, {7, 7, true, 14},
    };
    for (const auto &[a, b, equal, sum] : cases) {
        EXPECT_EQ(a == b, equal);
        const TNullableInt s = AddNullables(a, b);
        EXPECT_EQ(s.HasValue(), sum.HasValue());
        EXPECT_EQ(s, sum);
        EXPECT_EQ(a + b, sum);
    }
}

TEST(IntergreenMatrix, NewAndResized)
{
    TIntergreenMatrix m;
    EXPECT_EQ(m.Size(), 0);
    m.Resize(4);
    EXPECT_EQ(m.Size(), 4);
    for (int e = 0; e < 4; ++e)
        for (int s = 0; s < 4; ++s)
            EXPECT_FALSE(m.GetValue(e, s).HasValue());
    EXPECT_THROW(m.GetValue(4, 0), TError);
    EXPECT_THROW(m.SetValue(0, -1, 1), TError);
    EXPECT_THROW(m.Resize(-1), TError);
}

TEST(IntergreenMatrix, GrowingAndShrinkingKeepsTheTopLeft)
{
    TIntergreenMatrix m(2);
    m.SetValue(0, 0, 1);
    m.SetValue(0, 1, 2);
    m.SetValue(1, 0, 3);
    m.SetValue(1, 1, 4);
    m.Resize(3);
    EXPECT_EQ(m.GetValue(0, 1), TNullableInt(2));
    EXPECT_EQ(m.GetValue(1, 0), TNullableInt(3));
    EXPECT_EQ(m.GetValue(1, 1), TNullableInt(4));
    int emptyCells = 0;
    for (int e = 0; e < 3; ++e)
        for (int s = 0; s < 3; ++s)
            emptyCells += !m.GetValue(e, s).HasValue();
    EXPECT_EQ(emptyCells, 5);
    m.SetValue(2, 2, 9);
    m.Resize(2);
    m.Resize(3);
    EXPECT_FALSE(m.GetValue(2, 2).HasValue()); // a shrink forgets the cut cells
    EXPECT_EQ(m.GetValue(0, 0), TNullableInt(1));
}

TEST(IntergreenMatrix, Symmetry)
{
    const std::tuple<const char *, std::vector<std::pair<int, int>>, bool> cases[] = {
        {"empty", {}, true},
        {"one side", {{0, 1}}, false},
        {"both sides", {{0, 1}, {1, 0}}, true},
        {"diagonal only", {{2, 2}}, true},
        {"far pair one side", {{0, 2}, {2, 0}, {1, 2}}, false},
    };
    for (const auto &[name, cells, symmetrical] : cases) {
        TIntergreenMatrix m(3);
        int v = 1;
        for (const auto &[e, s] : cells)
            m.SetValue(e, s, v++); // different numbers on the two sides
        EXPECT_EQ(m.IsSymmetrical(), symmetrical) << name;
    }
}

TEST(IntergreenMatrix, MaxValueIsNeverLowered)
{
    TIntergreenMatrix m(2);
    m.SetValue(0, 1, 7);
    m.SetValue(0, 1, 3);
    EXPECT_EQ(m.MaxValue(), 7);
    m.Clear();
    EXPECT_EQ(m.MaxValue(), 7);
    EXPECT_FALSE(m.GetValue(0, 1).HasValue());
    m.Resize(5);
    EXPECT_EQ(m.MaxValue(), 7);
    m.SetValue(1, 1, empty);
    m.SetValue(1, 0, -3);
    EXPECT_EQ(m.MaxValue(), 7);
}

TEST(IntergreenMatrix, CombinedWithTheCorrection)
{
    TIntergreenMatrix base(2), cor(2);
    base.SetValue(0, 1, 5); // with empty correction
    cor.SetValue(1, 0, 2);  // empty base
    base.SetValue(1, 1, 5);
    cor.SetValue(1, 1, -1);
    const TIntergreenMatrix sum = CombinedIntergreen(base, cor);
    EXPECT_EQ(sum.Size(), 2);
    EXPECT_EQ(sum.GetValue(0, 1), TNullableInt(5));
    EXPECT_EQ(sum.GetValue(1, 0), TNullableInt(2));
    EXPECT_EQ(sum.GetValue(1, 1), TNullableInt(4));
    EXPECT_FALSE(sum.GetValue(0, 0).HasValue());

    const TIntergreenMatrix::TByteTable table = sum.ToByteTable();
    EXPECT_EQ(table[0][0], 255); // both empty
    EXPECT_EQ(table[0][1], 5);
    EXPECT_EQ(table[1][1], 4);
    EXPECT_EQ(table[2][2], 255); // beyond the size
    EXPECT_EQ(table[63][63], 255);

    EXPECT_EQ(message([&] { base + TIntergreenMatrix(3); }),
              QStringLiteral("Macierze są różnych rozmiarów"));
}

TEST(IntergreenMatrix, ByteTableKeepsValuesInAByte)
{
    TIntergreenMatrix m(2);
    m.SetValue(0, 1, 300);
    m.SetValue(1, 0, -2);
    const auto table = m.ToByteTable();
    EXPECT_EQ(table[0][1], 254); // not 255, which would read as "no conflict"
    EXPECT_EQ(table[1][0], 0);
}

TEST(IntergreenMatrix, CopiesAreIndependentValues)
{
    TIntergreenMatrix a(3);
    a.SetValue(0, 1, 4);
    TIntergreenMatrix b = a;
    EXPECT_TRUE(b.SharesCellsWith(a));
    b.SetValue(0, 1, 4); // the same value: no need to separate
    EXPECT_TRUE(b.SharesCellsWith(a));
    b.SetValue(0, 1, 6);
    EXPECT_FALSE(b.SharesCellsWith(a));
    EXPECT_EQ(a.GetValue(0, 1), TNullableInt(4));
    EXPECT_EQ(b.GetValue(0, 1), TNullableInt(6));

    TIntergreenMatrix c = a;
    c.Resize(4);
    EXPECT_EQ(a.Size(), 3);
    TIntergreenMatrix d = a;
    d.Clear();
    EXPECT_EQ(a.GetValue(0, 1), TNullableInt(4));
    EXPECT_FALSE(a == d);
    EXPECT_TRUE(a == TIntergreenMatrix(a));
}

TEST(IntergreenMatrix, CopyFromTheOverlap)
{
    TIntergreenMatrix small(2), big(3);
    small.SetValue(1, 1, 8);
    big.SetValue(2, 2, 1);
    big.SetValue(0, 0, 3);
    big.CopyFrom(small);
    EXPECT_EQ(big.Size(), 3);
    EXPECT_EQ(big.GetValue(1, 1), TNullableInt(8));
    EXPECT_FALSE(big.GetValue(0, 0).HasValue()); // copied empty cell
    EXPECT_EQ(big.GetValue(2, 2), TNullableInt(1));
    EXPECT_EQ(big.MaxValue(), 8);

    big.SetValue(0, 1, 9);
    small.CopyFrom(big);
    EXPECT_EQ(small.Size(), 2);
    EXPECT_EQ(small.GetValue(0, 1), TNullableInt(9));
    small.CopyFrom(small);
    EXPECT_EQ(small.GetValue(0, 1), TNullableInt(9));
}
