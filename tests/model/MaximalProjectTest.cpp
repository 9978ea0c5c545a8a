/*
 * Checks BuildMaximalProject, which fills the shared global tables (rc counts, the 1-based name
 * tables, Programy and the variable lists) and the current project up to their Max limits. One
 * test checks that each count reaches its limit, that both intergreen matrices reach size 64, and
 * that the two special programs stay at positions 0 and 1. Another collects every name the build
 * made and requires each to pass CzyNazwa, to be distinct, and to avoid a handful of C keywords.
 * The last builds twice and expects the second build to start over rather than add to the first.
 */
#include "support/MaximalProject.h"
#include "model/Names.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QSet>

#include <gtest/gtest.h>

TEST(MaximalProject, FillsEveryCapacity)
{
    BuildMaximalProject();
    EXPECT_EQ(rc.IloscGrup, MaxGrup);
    EXPECT_EQ(rc.IloscDet, MaxDet);
    EXPECT_EQ(rc.IloscProg, MaxProgCzasow);
    EXPECT_EQ(Programy.Ilosc(), MaxProgCzasow);
    EXPECT_EQ(rc.IloscTerminow, MaxTerminow);
    EXPECT_EQ(rc.IloscSter, MaxSter);
    EXPECT_EQ(rc.IloscGrupObcych, MaxGrupObcych);
    EXPECT_EQ(rc.IloscDetObcych, MaxDetObcych);
    EXPECT_EQ(rc.IloscWy24V, MaxWy24V);
    EXPECT_EQ(GetCurrentProject().IntergreenMatrix().Size(), 64);
    EXPECT_EQ(GetCurrentProject().IntergreenCorMatrix().Size(), 64);
    EXPECT_TRUE(IsZM(Programy.GetProg(0)));
    EXPECT_TRUE(IsWE(Programy.GetProg(1)));
    for (int i = 0; i < Programy.Ilosc(); ++i) {
        const TProgram *p = Programy.GetProg(i);
        // The loop covers the whole list, so the WE program at position 1, which counts as a
        // phase-group program, must also hold MaxFaz phases.
        if (IsGrupowy(p) || IsFazowoGrupowy(p)) {
            EXPECT_EQ(p->IleFaz, MaxFaz) << i;
        }
    }
}

TEST(MaximalProject, NamesAreUniqueIdentifiers)
{
    BuildMaximalProject();
    QStringList names;
    for (int i = 1; i <= rc.IloscGrup; ++i)
        names << AnsiToText(Grupy[i].Nazwa);
    for (int i = 1; i <= rc.IloscDet; ++i)
        names << AnsiToText(Detektory[i].Nazwa);
    for (int i = 1; i <= rc.IloscGrupObcych; ++i)
        names << AnsiToText(GrupyObce[i].Nazwa);
    for (int i = 1; i <= rc.IloscDetObcych; ++i)
        names << AnsiToText(DetObce[i].Nazwa);
    for (int i = 1; i <= rc.IloscWy24V; ++i)
        names << AnsiToText(Wy24V[i].Nazwa);
    for (int i = 0; i < Programy.Ilosc(); ++i)
        names << AnsiToText(Programy.GetProg(i)->Nazwa);
    for (const TZmGlobalne *list : {&ZmGlobalne, &ZmImport, &ZmExport})
        for (const TRZmGlobalne &z : *list)
            names << AnsiToText(z.zmienna);
    for (const TUserVar &v : UserVars)
        names << v.Name;
    for (const QString &n : names)
        EXPECT_TRUE(CzyNazwa(n)) << n.toStdString();
    // Building a set drops duplicates, so equal sizes mean no two names collide, even across
    // categories.
    EXPECT_EQ(QSet<QString>(names.begin(), names.end()).size(), names.size());
    for (const char *keyword : {"int", "if", "for", "while", "return", "char", "do"})
        EXPECT_FALSE(names.contains(QLatin1String(keyword)));
}

TEST(MaximalProject, RebuildingStartsFromScratch)
{
    BuildMaximalProject();
    const TProject *first = &GetCurrentProject();
    BuildMaximalProject();
    // Fixed counts after a second build show that it does not append to what the first build left
    // behind.
    EXPECT_EQ(ZmGlobalne.Count(), 10);
    EXPECT_EQ(Programy.Ilosc(), 20);
    EXPECT_EQ(GetCurrentProject().StatisticsChannels().size(), 8);
    (void)first;
}
