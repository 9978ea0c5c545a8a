// The four C headers the tool carries: their text as written and writing them into a folder.
#include "generation/Headers.h"

#include "model/Error.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(Headers, EveryHeaderEndsAtItsMarkerWithACarriageReturn)
{
    ASSERT_EQ(CHeaderNames(), (QStringList{"Typy.h", "TypyAPP.h", "TypyNet.h", "TypySO.h"}));
    for (const QString &name : CHeaderNames()) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray text = CHeaderText(name);
        ASSERT_FALSE(text.isEmpty());
        EXPECT_TRUE(text.endsWith("\n//END/\r"));
        EXPECT_EQ(text.count("//END/"), 1);
        // The generated file guards itself with _typyh.
        EXPECT_FALSE(text.contains("_typyh"));
    }
    EXPECT_TRUE(CHeaderText(QStringLiteral("Brak.h")).isEmpty());
}

TEST(Headers, DeclareWhatTheGeneratedProgramUses)
{
    const QByteArray so = CHeaderText(QStringLiteral("TypySO.h"));
    // Tables the generator declares const are reached through pointers to const.
    for (const char *member :
         {"const TDaneTrends *DaneTrends;", "const TTermin *Terminy;", "const TTMZ *TMZ;",
          "const TGrupa *Grupy;", "const TGrupaTrends *grupy;"})
        EXPECT_TRUE(so.contains(member)) << member;
    const QByteArray app = CHeaderText(QStringLiteral("TypyAPP.h"));
    for (const char *member :
         {"struct TZmienneAPP {", "sshort ZmienneEksportowe[MAX_ZMIENNYCH_EXPORTOWYCH];",
          "sint ZmienneUzytkownika[MAX_ZMIENNYCH_UZYTKOWNIKA];",
          "#define MAX_ZMIENNYCH_EXPORTOWYCH 16"})
        EXPECT_TRUE(app.contains(member)) << member;
}

TEST(Headers, WriteReplacesExistingFiles)
{
    QTemporaryDir dir;
    {
        QFile old(dir.filePath(QStringLiteral("Typy.h")));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("stary nagłówek, dłuższy niż nowy? nie, ale inny");
    }
    WriteCHeaders(dir.path());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files),
              (QStringList{"Typy.h", "TypyAPP.h", "TypyNet.h", "TypySO.h"}));
    for (const QString &name : CHeaderNames()) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), CHeaderText(name)) << name.toStdString();
    }
}

TEST(Headers, MissingFolderIsAnError)
{
    QTemporaryDir dir;
    EXPECT_THROW(WriteCHeaders(dir.filePath(QStringLiteral("nie/ma"))), TError);
}
