#include "editing/usercode/NotationWords.h"

#include "generation/Precompiler.h"
#include "model/Tables.h"
#include "support/MaximalProject.h"

#include <gtest/gtest.h>

namespace {

struct TItemCase
{
    const char *entry;
    int kind;
    const char *inserted;
    const char *hint;
    const char *word;
    TWordStyle style;
};

class CompletionItems : public testing::TestWithParam<TItemCase>
{
};

TEST_P(CompletionItems, EntryBecomesItem)
{
    const TItemCase &c = GetParam();
    const TCompletionItem item = CompletionItem(QString::fromUtf8(c.entry), c.kind);
    EXPECT_EQ(item.Shown, QString::fromUtf8(c.entry));
    EXPECT_EQ(item.Inserted, QString::fromUtf8(c.inserted));
    EXPECT_EQ(item.Hint, QString::fromUtf8(c.hint));
    EXPECT_EQ(item.Word, QString::fromUtf8(c.word));
    EXPECT_EQ(item.Style, c.style);
}

INSTANTIATE_TEST_SUITE_P(
    Entries, CompletionItems,
    testing::Values(
        TItemCase{"uchar G1_K", rnWartosc, "G1_K", "", "G1_K", TWordStyle::Value},
        TItemCase{"fun Swieto(schar offset):uchar", rnFunkcja, "Swieto(", "fun Swieto(schar offset",
                  "Swieto", TWordStyle::Function},
        TItemCase{"func WZakresie(VAR, Od, Do):uchar", rnFunkcja, "WZakresie(",
                  "func WZakresie(VAR, Od, Do", "WZakresie", TWordStyle::Function},
        TItemCase{"proc DEBUG(format, ...)", rnProcedura, "DEBUG(", "proc DEBUG(format, ...",
                  "DEBUG", TWordStyle::Function},
        TItemCase{"const sygR", rnStala, "sygR", "", "sygR", TWordStyle::Constant},
        // A phrase: inserted whole, nothing coloured.
        TItemCase{"return = ", rnBrak, "return = ", "", "", TWordStyle::None},
        // Function kind without a parameter list: a plain value of the controller, no "(".
        TItemCase{"void SOTU_Stage", rnFunkcja, "SOTU_Stage", "", "SOTU_Stage",
                  TWordStyle::Function},
        TItemCase{"VDVFrame LSA", rnWartosc, "LSA", "", "LSA", TWordStyle::Value},
        // A foreign controller with an empty name gives a word that is no identifier.
        TItemCase{"uchar _PR", rnWartosc, "_PR", "", "_PR", TWordStyle::Value},
        TItemCase{"uchar ", rnWartosc, "uchar ", "", "", TWordStyle::None},
        TItemCase{"OKR_A", rnWartosc, "OKR_A", "", "OKR_A", TWordStyle::Value}));

TEST(NotationWords, WordsOfTheMaximalProjectByStyle)
{
    BuildMaximalProject();
    const TSortedNames &names = TworzNazwy();
    const TNotationWords words = BuildNotationWords(names);
    ASSERT_EQ(words.Items.size(), names.Count());
    EXPECT_EQ(words.Shown, names.Texts());
    const QList<QByteArray> values = words.ValueWords.split(' ');
    const QList<QByteArray> functions = words.FunctionWords.split(' ');
    const QList<QByteArray> constants = words.ConstantWords.split(' ');
    EXPECT_TRUE(values.contains("TB"));
    EXPECT_TRUE(values.contains(QByteArray(Grupy[1].Nazwa) + "_K"));
    EXPECT_TRUE(functions.contains("Swieto"));
    EXPECT_TRUE(functions.contains("DEBUG"));
    EXPECT_TRUE(constants.contains("sygRY"));
    EXPECT_FALSE(values.contains("Swieto"));
    for (const TCompletionItem &item : words.Items)
        ASSERT_EQ(words.Find(item.Shown), &item) << item.Shown.toStdString();
    EXPECT_EQ(words.Find(QStringLiteral("uchar nic_takiego")), nullptr);
}

struct TTrimCase
{
    const char *name;
    const char *text;
    const char *noTrailing;
    const char *trimmed;
};

class Trimming : public testing::TestWithParam<TTrimCase>
{
};

TEST_P(Trimming, Text)
{
    const TTrimCase &c = GetParam();
    EXPECT_EQ(TrimTrailingSpaces(QString::fromUtf8(c.text)), QString::fromUtf8(c.noTrailing));
    EXPECT_EQ(TrimCode(QString::fromUtf8(c.text)), QString::fromUtf8(c.trimmed));
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Trimming,
    testing::Values(TTrimCase{"empty", "", "", ""},
                    TTrimCase{"leading blank lines and trailing spaces",
                              "\r\n\r\n  return 1;  \r\n \t", "\r\n\r\n  return 1;\r\n",
                              "return 1;"},
                    TTrimCase{"inner lines keep indentation", "if (a)   \n    b = 1;\t\n",
                              "if (a)\n    b = 1;\n", "if (a)   \n    b = 1;"},
                    TTrimCase{"only line breaks", "\r\n\n\r\n", "\r\n\n\r\n", ""},
                    TTrimCase{"polish letters kept", "// żółw  ", "// żółw", "// żółw"}),
    [](const testing::TestParamInfo<TTrimCase> &i) {
        std::string n = i.param.name;
        for (char &ch : n)
            if (!isalnum(static_cast<unsigned char>(ch)))
                ch = '_';
        return n;
    });

TEST(NotationWords, FirstCharacterThe8BitTextsCannotHold)
{
    EXPECT_EQ(FirstUnrepresentable(QStringLiteral("zażółć gęślą jaźń")), QString());
    EXPECT_EQ(FirstUnrepresentable(QStringLiteral("a = 1; // 東京")), QStringLiteral("東"));
    EXPECT_EQ(FirstUnrepresentable(QStringLiteral("x \U0001F600 y")), QStringLiteral("\U0001F600"));
    EXPECT_EQ(FirstUnrepresentable(QString()), QString());
}

} // namespace
