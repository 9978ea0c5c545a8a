/*
 * Tests the program classes and the TProgramy list. Each kind starts with its own Typ, a fixed or
 * generated Nazwa, and zeroed numbers. Clone is expected to keep the dynamic class: phase-group
 * programs copy phases only up to IleFaz, capped at MaxFaz, while group programs copy all phases
 * and groups. KopiujDo always copies the base fields, but copies a class's own fields only when
 * the destination is that class or derives from it. TProgramy holds shared pointers, so programs
 * taken out survive Clear, and out-of-range positions throw TError. StrayChoices reports the
 * choices the controller would run whose target is not a phase in 1..IleFaz.
 */
#include "model/Programs.h"
#include "model/Tables.h"

#include <gtest/gtest.h>

namespace {

// A phase-group program whose every phase holds recognisable data.
template <typename T>
std::unique_ptr<T> filledPhaseProgram(int ileFaz)
{
    auto p = std::make_unique<T>();
    p->Nazwa = "Zrodlo";
    p->Numer = 7;
    p->Cykl = 90;
    p->Offset = 12;
    p->Koordynacja = 2;
    p->IleFaz = quint8(ileFaz);
    // Every phase up to MaxFaz is filled, not just the first ileFaz, so a copy that stops at
    // IleFaz shows zeros and empty texts beyond that point.
    for (int f = 1; f <= MaxFaz; ++f) {
        p->Fazy[f].Opcje = quint32(f);
        p->Fazy[f].WarPodtrzymania = "D" + QByteArray::number(f);
        // Writing the last element of each nested array catches a copy that stops short of the
        // full array.
        p->Fazy[f].TPG[MaxFaz][MaxGrupPG] = quint8(f);
        p->Fazy[f].Wybor[MaxWybor].Warunek = "w";
    }
    return p;
}

} // namespace

TEST(Programs, NewProgramsOfEachKind)
{
    TProgramGrupowy g;
    TProgramFazowoGrupowy fg;
    TProgramWE we;
    TProgramZM zm;
    TProgramTrends tr;
    // A null name means a generated "Pr" name is expected; TRENDS is expected to start with an
    // empty name.
    const std::tuple<TProgram *, const char *, const char *> cases[] = {
        {&g, "Grupowy", nullptr}, {&fg, "Fazowo-grupowy", nullptr},
        {&we, "PrWE", "PrWE"},    {&zm, "PrZM", "PrZM"},
        {&tr, "TRENDS", ""},
    };
    for (const auto &[p, typ, nazwa] : cases) {
        EXPECT_EQ(p->Typ, typ);
        if (nazwa) {
            EXPECT_EQ(p->Nazwa, nazwa) << typ;
        } else {
            // "Pr" and a number 0..998
            ASSERT_TRUE(p->Nazwa.startsWith("Pr")) << typ;
            bool ok = false;
            // mid(2) skips "Pr", so "Pr42" gives 42 with ok set; a name with no digits leaves ok
            // false.
            const int n = p->Nazwa.mid(2).toInt(&ok);
            EXPECT_TRUE(ok && n >= 0 && n <= 998) << p->Nazwa.constData();
        }
        EXPECT_EQ(p->Numer, 0);
        EXPECT_EQ(p->Cykl, 0);
        EXPECT_EQ(p->IleFaz, 0);
    }
    EXPECT_EQ(we.SYB + we.SY + we.SR, 0);
}

TEST(Programs, ResetLeavesTheTwoSpecialPrograms)
{
    CzyscZmienne();
    // CzyscZmienne resets the global list to the two special programs, PrZM at 0 and PrWE at 1.
    ASSERT_EQ(Programy.Ilosc(), 2);
    EXPECT_TRUE(IsZM(Programy.GetProg(0)));
    EXPECT_EQ(Programy.GetProg(0)->Nazwa, "PrZM");
    EXPECT_TRUE(IsWE(Programy.GetProg(1)));
    EXPECT_TRUE(IsFazowoGrupowy(Programy.GetProg(1)));
    // The WE program's Typ is "PrWE", not the "Fazowo-grupowy" text, even though it counts as a
    // phase-group program.
    EXPECT_EQ(Programy.GetProg(1)->Typ, "PrWE");
}

TEST(Programs, GetProgOutsideTheListGivesNone)
{
    CzyscZmienne();
    EXPECT_EQ(Programy.GetProg(-1), nullptr);
    EXPECT_EQ(Programy.GetProg(Programy.Ilosc()), nullptr);
    EXPECT_NE(Programy.GetProg(Programy.Ilosc() - 1), nullptr);
    // Views of the wrong class, or of no program, are refused rather than miscast.
    EXPECT_THROW(Programy.GetProgGrupowy(0), TError);
    EXPECT_THROW(Programy.GetProgWE(0), TError);
    EXPECT_THROW(Programy.GetProgTrends(5), TError);
    EXPECT_NO_THROW(Programy.GetProgFazowy(1));
    EXPECT_NO_THROW(Programy.GetProgWE(1));
}

TEST(Programs, CloneCopiesOnlyThePhasesInUse)
{
    auto src = filledPhaseProgram<TProgramFazowoGrupowy>(3);
    // Clone returns a base pointer; the cast checks the class, and IsWE being false shows the copy
    // was not promoted to the subclass.
    std::unique_ptr<TProgram> copy = src->Clone();
    auto *fg = dynamic_cast<TProgramFazowoGrupowy *>(copy.get());
    ASSERT_NE(fg, nullptr);
    EXPECT_FALSE(IsWE(fg));
    EXPECT_EQ(fg->Nazwa, "Zrodlo");
    EXPECT_EQ(fg->Numer, 7);
    EXPECT_EQ(fg->Offset, 12);
    EXPECT_EQ(fg->IleFaz, 3);
    for (int f = 1; f <= MaxFaz; ++f) {
        // With IleFaz 3, phases 1..3 carry the source data and phases 4..MaxFaz come back with
        // their defaults.
        const bool used = f <= 3;
        EXPECT_EQ(fg->Fazy[f].Opcje, used ? quint32(f) : 0u) << f;
        EXPECT_EQ(fg->Fazy[f].TPG[MaxFaz][MaxGrupPG], used ? f : 0) << f;
        EXPECT_EQ(fg->Fazy[f].Wybor[MaxWybor].Warunek.isEmpty(), !used) << f;
    }
}

TEST(Programs, ClonesKeepTheirClassAndOwnFields)
{
    auto we = filledPhaseProgram<TProgramWE>(2);
    we->SYB = 5;
    we->SY = 3;
    we->SR = 14;
    auto weCopy = we->Clone();
    auto *w = dynamic_cast<TProgramWE *>(weCopy.get());
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->SYB, 5);
    EXPECT_EQ(w->SY, 3);
    EXPECT_EQ(w->SR, 14);
    EXPECT_EQ(w->Fazy[2].WarPodtrzymania, "D2");
    // IleFaz 2 means the "D3" in phase 3 was not copied.
    EXPECT_TRUE(w->Fazy[3].WarPodtrzymania.isEmpty());

    TProgramGrupowy g;
    g.Fazy[32].Opis = "ostatnia";
    g.Grupy[64].Okres[12].FZak = "koniec";
    auto gCopy = g.Clone(); // all 32 phases and 64 groups, whatever IleFaz says
    auto *gc = dynamic_cast<TProgramGrupowy *>(gCopy.get());
    ASSERT_NE(gc, nullptr);
    EXPECT_EQ(gc->Fazy[32].Opis, "ostatnia");
    EXPECT_EQ(gc->Grupy[64].Okres[12].FZak, "koniec");

    TProgramZM zm;
    zm.Grupy[7] = 0x81;
    // A dynamic_cast to a reference throws std::bad_cast if the clone lost its class, which fails
    // the test.
    EXPECT_EQ(dynamic_cast<TProgramZM &>(*zm.Clone()).Grupy[7], 0x81);

    TProgramTrends tr;
    tr.NrProgTrends = 9;
    tr.TypProgTrens = "noc";
    auto trCopy = tr.Clone();
    EXPECT_EQ(dynamic_cast<TProgramTrends &>(*trCopy).NrProgTrends, 9);
    EXPECT_EQ(dynamic_cast<TProgramTrends &>(*trCopy).TypProgTrens, "noc");
}

TEST(Programs, IleFazAboveTheCapacityCopiesAtMostAllPhases)
{
    // IleFaz 255 is above MaxFaz, so the copy must cap at MaxFaz: phase 32, the last, arrives with
    // Opcje 32 and nothing past the array is touched.
    auto src = filledPhaseProgram<TProgramFazowoGrupowy>(255);
    auto copy = src->Clone();
    EXPECT_EQ(dynamic_cast<TProgramFazowoGrupowy &>(*copy).Fazy[32].Opcje, 32u);
}

TEST(Programs, KopiujDoCopiesOwnFieldsOnlyIntoTheSameClass)
{
    TProgramGrupowy g;
    g.Nazwa = "Grupowy1";
    g.Cykl = 80;
    g.IleFaz = 4;
    g.Fazy[1].Opis = "faza";

    TProgramFazowoGrupowy fg;
    fg.Fazy[1].Opcje = 0x80;
    // Group program into a phase-group program: the classes differ, so only base fields move and
    // the phase options stay as they were.
    g.KopiujDo(fg);
    EXPECT_EQ(fg.Nazwa, "Grupowy1");
    EXPECT_EQ(fg.Typ, "Grupowy"); // the kind text is a base field
    EXPECT_EQ(fg.Cykl, 80);
    EXPECT_EQ(fg.IleFaz, 4);
    EXPECT_EQ(fg.Fazy[1].Opcje, 0x80u); // untouched

    TProgramGrupowy g2;
    // Into the same class, the class's own fields, here a phase description, are copied too.
    g.KopiujDo(g2);
    EXPECT_EQ(g2.Fazy[1].Opis, "faza");

    // A phase-group program into an entry program (a subclass): phases copied, times kept.
    auto src = filledPhaseProgram<TProgramFazowoGrupowy>(2);
    TProgramWE we;
    we.SR = 20;
    we.Fazy[3].Opcje = 99;
    src->KopiujDo(we);
    EXPECT_EQ(we.IleFaz, 2);
    EXPECT_EQ(we.Fazy[2].Opcje, 2u);
    EXPECT_EQ(we.Fazy[3].Opcje, 99u); // beyond IleFaz the destination keeps its own
    EXPECT_EQ(we.SR, 20);

    // An entry program into a plain phase-group program: phases yes, the entry times have
    // nowhere to go.
    TProgramWE we2;
    we2.IleFaz = 1;
    we2.Fazy[1].Opcje = 5;
    we2.SYB = 3;
    TProgramFazowoGrupowy fg2;
    we2.KopiujDo(fg2);
    EXPECT_EQ(fg2.Fazy[1].Opcje, 5u);
}

TEST(ProgramList, EmptyingDoesNotDestroyHeldPrograms)
{
    TProgramy list;
    list.Init();
    list.Add(std::make_shared<TProgramGrupowy>());
    // The program list window's reorder: take the programs, empty, add them back.
    std::vector<TProgramy::TPtr> taken = list.Items();
    // taken[2] is the group program added after the two from Init.
    std::weak_ptr<TProgram> watch = taken[2];
    list.Clear();
    EXPECT_FALSE(watch.expired());
    list.Add(taken[2]);
    list.Add(taken[0]);
    list.Add(taken[1]);
    taken.clear();
    EXPECT_EQ(list.Ilosc(), 3);
    EXPECT_TRUE(IsGrupowy(list.GetProg(0)));
    // The programs were re-added in the order 2, 0, 1, so the watched group program is now at
    // position 0.
    EXPECT_EQ(list.IndexOf(watch.lock().get()), 0);

    // Deleting for good frees the program once nothing holds it.
    list.Extract(0);
    EXPECT_TRUE(watch.expired());
}

TEST(ProgramList, CloneIsDeep)
{
    TProgramy list;
    list.Init();
    TProgramy copy = list.Clone();
    ASSERT_EQ(copy.Ilosc(), 2);
    // Different addresses show the programs themselves were copied, not only the pointers.
    EXPECT_NE(copy.GetProg(0), list.GetProg(0));
    EXPECT_TRUE(IsZM(copy.GetProg(0)));
    EXPECT_TRUE(IsWE(copy.GetProg(1)));
    copy.GetProg(1)->Nazwa = "inna";
    EXPECT_EQ(list.GetProg(1)->Nazwa, "PrWE");
}

TEST(ProgramList, PositionsAreChecked)
{
    TProgramy list;
    list.Init();
    // On a two-entry list, inserting at 3 and extracting or moving to 2 all throw, and a null
    // program is refused.
    EXPECT_THROW(list.Insert(3, std::make_shared<TProgramZM>()), TError);
    EXPECT_THROW(list.Extract(2), TError);
    EXPECT_THROW(list.Move(0, 2), TError);
    EXPECT_THROW(list.Add(nullptr), TError);
    // With two entries, moving 0 to 1 swaps them, which brings the WE program to the front.
    list.Move(0, 1);
    EXPECT_TRUE(IsWE(list.GetProg(0)));
    list.Insert(0, std::make_shared<TProgramTrends>());
    EXPECT_TRUE(IsTrends(list.GetProg(0)));
    // IndexOf gives -1 for a pointer that is not in the list.
    EXPECT_EQ(list.IndexOf(nullptr), -1);
}

// Only choices the controller runs count: a phase and a place among the first IleFaz, a
// condition that is not empty (control characters only are none), a target outside 1..IleFaz.
TEST(Programs, StrayChoicesAreTheOnesTheControllerWouldRun)
{
    struct TCase
    {
        const char *name;
        int phase;
        int choice;
        TWybor stored;
        bool stray;
    };
    // With IleFaz 3, a target of 4 or 0 is stray while 3 and 1 are real phases; a phase or place
    // of 4 lies outside the first three, so even target 9 there is not reported.
    const TCase cases[] = {
        {"target beyond the phases", 1, 1, {4, "return 1;"}, true},
        {"no target", 2, 3, {0, "return 1;"}, true},
        {"last phase", 1, 2, {3, "return 1;"}, false},
        {"first phase", 3, 1, {1, "return 1;"}, false},
        {"condition of line breaks only", 1, 1, {9, "\r\n"}, false},
        {"one space is a condition", 1, 1, {9, " "}, true},
        {"place beyond the phases", 1, 4, {9, "return 1;"}, false},
        {"phase beyond the phases", 4, 1, {9, "return 1;"}, false},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.name);
        TProgramFazowoGrupowy fg;
        TProgramGrupowy g;
        // Both phase-based kinds get the same data and must give the same result.
        fg.IleFaz = g.IleFaz = 3;
        fg.Fazy[c.phase].Wybor[c.choice] = c.stored;
        g.Fazy[c.phase].Wybor[c.choice] = c.stored;
        const std::vector<TStrayChoice> expected =
            c.stray ? std::vector<TStrayChoice>{{c.phase, c.choice, c.stored.Faza}}
                    : std::vector<TStrayChoice>{};
        EXPECT_EQ(StrayChoices(fg), expected);
        EXPECT_EQ(StrayChoices(g), expected);
    }
}

TEST(Programs, StrayChoicesInPhaseAndChoiceOrder)
{
    TProgramWE we;
    we.IleFaz = 2;
    we.Fazy[2].Wybor[1] = {5, "a"};
    we.Fazy[1].Wybor[2] = {0, "b"};
    we.Fazy[1].Wybor[1] = {3, "c"};
    // The order is by phase, then by choice place, not the order of assignment: {1, 1, 3} comes
    // first though it was set last.
    EXPECT_EQ(StrayChoices(we), (std::vector<TStrayChoice>{{1, 1, 3}, {1, 2, 0}, {2, 1, 5}}));
    TProgramZM zm;
    zm.IleFaz = 2;
    // With no choices stored, the ZM program reports nothing even with IleFaz set.
    EXPECT_TRUE(StrayChoices(zm).empty());
}
