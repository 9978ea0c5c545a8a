#include "model/AnsiText.h"
#include "model/FixedTable.h"

#include <gtest/gtest.h>

TEST(AnsiText, PolishLettersRoundTrip)
{
    const QString polish = QStringLiteral("Zażółć gęślą jaźń ŻÓŁĆ GĘŚLĄ JAŹŃ");
    const QByteArray ansi = TextToAnsi(polish);
    EXPECT_EQ(ansi.size(), polish.size());
    EXPECT_EQ(quint8(ansi.at(2)), 0xBF); // ż
    EXPECT_EQ(quint8(TextToAnsi(QStringLiteral("Ł")).at(0)), 0xA3);
    EXPECT_EQ(AnsiToText(ansi), polish);
}

TEST(AnsiText, EveryByteSurvivesARoundTrip)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    EXPECT_EQ(TextToAnsi(AnsiToText(all)), all);
}

TEST(AnsiText, CharactersOutsideTheCodePageBecomeQuestionMarks)
{
    EXPECT_EQ(TextToAnsi(QStringLiteral("a\u4e2db")), QByteArray("a?b"));
    EXPECT_FALSE(IsAnsiRepresentable(QStringLiteral("\u4e2d")));
    EXPECT_TRUE(IsAnsiRepresentable(QStringLiteral("źdźbło")));
}

TEST(FixedTable, IsOneBasedAndBoundsChecked)
{
    TFixedTable<int, 3> t;
    t[1] = 10;
    t[3] = 30;
    EXPECT_EQ(t[1], 10);
    EXPECT_EQ(t[3], 30);
    EXPECT_THROW(t[0], TError);
    EXPECT_THROW(t[4], TError);
}
