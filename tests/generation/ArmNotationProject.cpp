/*
 * Builds, in the global tables and a new current TProject, one project that exercises the
 * generator's whole user notation. Modules are placed first because DeriveIoTables sets the group,
 * detector and 24 V output counts that every later loop and index relies on. A layout with fewer
 * than three groups or detectors, or fewer than two outputs, throws TError. The rest fills names,
 * neighbouring controllers, foreign objects, variables, optional tables, schedules, intergreen
 * values, programs of every kind and the user functions. Their texts carry quotes, backslashes,
 * Polish letters and mixed line ends to test escaping.
 */
#include "ArmNotationProject.h"

#include "model/Error.h"
#include "model/Modules.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"

namespace {

// Converts to the ANSI encoding the model's text fields hold. It is used wherever a text contains
// non-ASCII letters.
TAnsiString A(const QString &s)
{
    return TextToAnsi(s);
}

} // namespace

void BuildNotationProject()
{
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    TProject &p = GetCurrentProject();
    // The city and notes carry quotes, a backslash and mixed CR, LF and CRLF, all of which the
    // generated strings must escape.
    p.Identification().SetCity(QStringLiteral("Gdańsk \"Wrzeszcz\" \\ 1"));
    p.Identification().SetNotes(QStringLiteral("Linia 1\r\nLinia 2 \"cytat\"\nLF i CR\r."));

    QList<TModule> placed;
    // Each module takes its description from its id and its base address. Only the resulting list
    // matters, since DeriveIoTables builds the tables from it.
    auto place = [&](quint8 id, int address) {
        TModule m;
        m.Description = TModuleDescription::GetFromId(id);
        m.BaseAddress = address;
        placed.append(m);
    };
    place(ModuleId_SG4, 0);
    place(ModuleId_CPU, 1);
    place(ModuleId_LD8, 2);
    p.DeriveIoTables(placed);
    // Later code writes Grupy[3] and refers to G3, D3-free D2 and L2, so fewer channels would
    // index past the derived tables.
    if (rc.IloscGrup < 3 || rc.IloscDet < 3 || rc.IloscWy24V < 2)
        throw TError(QStringLiteral("za mało kanałów modułów"));
    rc.Debug = 1; // DEBUG(...) calls the controller

    for (int i = 1; i <= rc.IloscGrup; ++i)
        Grupy[i].Nazwa = "G" + QByteArray::number(i);
    // The signal head text mixes a quoted word and a backslash to exercise escaping.
    Grupy[2].Sygnalizatory = A(QStringLiteral("S2 \"lewy\", S2\\b"));
    for (int i = 1; i <= rc.IloscDet; ++i)
        Detektory[i].Nazwa = "D" + QByteArray::number(i);
    for (int i = 1; i <= rc.IloscWy24V; ++i)
        Wy24V[i].Nazwa = "L" + QByteArray::number(i);
    Wy24V[1].Funkcja = "return D1 && G1_K == sygG;";

    rc.IloscSter = 2;
    Sterowniki[1] = {"S1", "10.0.0.2", A(QStringLiteral("Sąsiad"))};
    Sterowniki[2] = {"", "10.0.0.3", ""}; // unnamed: lines "#define _PR" etc.
    rc.IloscGrupObcych = 1;
    // GO1 and DO1 are referenced from the user functions below, so these names must match those
    // texts.
    GrupyObce[1] = {"GO1", 2, 1};
    rc.IloscDetObcych = 1;
    DetObce[1] = {1, 3, "DO1"};

    // Empty initial values check that generation copes with a missing initializer. ex2's empty
    // value is expected to load as 0.
    ZmGlobalne.Add("zg1", "uchar", "", ""); // empty initial value
    ZmGlobalne.Add("zg2", "sshort", "", "-7");
    ZmExport.Add("ex1", "sint", "", "5");
    ZmExport.Add("ex2", "sint", "", ""); // empty initial value
    ZmImport.Add("im1", "0", "", "4");
    UserVars.append({QStringLiteral("uv1"), 11, QStringLiteral("opis \"x\""), true});

    p.QueueChannels().append({{1, 2}, {3}, QStringLiteral("K1")});
    p.StatisticsChannels().append({QStringLiteral("Stat1"), 1, 2, 55});
    p.StatisticsThresholds().append({QStringLiteral("Prog1"), 300});
    p.ReportingPoints().append({QStringLiteral("Pkt1"), 77, QStringLiteral("opis")});
    Trends = {true, 42, 0x12345678, 100, 0};
    rc.IloscTerminow = 2;
    // Both schedule entries are set for each of the seven days. 6.5/24 and 22.0/24 are fractions
    // of a day, that is 6:30 and 22:00.
    for (int d = 1; d <= 7; ++d) {
        Terminy[d][1] = {6.5 / 24, 1};
        Terminy[d][2] = {22.0 / 24, 2};
    }

    // Both matrices are sized to the group count before any values are set. Cell (1,0) is set in
    // each, so the combined table the loader checks depends on both.
    p.IntergreenMatrix().Resize(rc.IloscGrup);
    p.IntergreenCorMatrix().Resize(rc.IloscGrup);
    p.IntergreenMatrix().SetValue(0, 1, 5);
    p.IntergreenMatrix().SetValue(1, 0, 7);
    p.IntergreenCorMatrix().SetValue(1, 0, 2);
    p.IntergreenCorMatrix().SetValue(2, 0, 3);

    // Programs: flashing yellow, entry, phase-group, group, TRENDS.
    Programy.GetProg(0)->Nazwa = "PZM";
    TProgramWE *we = Programy.GetProgWE(1);
    we->Nazwa = "PWE";
    we->Numer = 1;
    we->IleFaz = 2;
    we->SYB = 5;
    we->SY = 3;
    we->SR = 2;
    // The two entry phases select each other through 3 - f: phase 1 selects 2 and phase 2 selects
    // 1.
    for (int f = 1; f <= 2; ++f) {
        we->Fazy[f].WarPodtrzymania = "return D1 || D2_Stan;";
        we->Fazy[f].Wybor[1] = {quint8(3 - f), "return D1;"};
    }
    auto fg = std::make_shared<TProgramFazowoGrupowy>();
    fg->Nazwa = "PFG";
    fg->Numer = 2;
    fg->IleFaz = 3;
    for (int f = 1; f <= 3; ++f) {
        fg->Fazy[f].PrzedWyborem = "zg1 = Faza;";
        fg->Fazy[f].PoWyborze = "DEBUG(\"faza %d\", Faza);";
        fg->Fazy[f].Wybor[2] = {2, "return Faza_W(2) && TF > 5;"};
        fg->Fazy[f].Wybor[3] = {3, "\r\n"}; // only a line break: no function
    }
    // A condition beyond IleFaz has no function; nothing may refer to one.
    fg->Fazy[1].Wybor[5] = {1, "return 1;"};
    fg->Fazy[5].WarPodtrzymania = "return 1;";
    Programy.Add(fg);
    auto gr = std::make_shared<TProgramGrupowy>();
    gr->Nazwa = "PGR";
    gr->Numer = 3;
    gr->IleFaz = 2;
    gr->Fazy[1].Opis = A(QStringLiteral("Faza \"pierwsza\" – ż"));
    gr->Fazy[1].Wybor[1] = {2, "return G1_TG > 10;"};
    gr->Fazy[2].Wybor[7] = {1, "return G2_TR > 3 || G3_TW > 0;"};
    gr->Grupy[1].Okres[1] = {5, 1, "return D1;", "zg2 = G1_O;"};
    gr->Grupy[1].FDetGlobalne = "return D1_Lpoj > 3";
    gr->Grupy[2].WarPrzedlGlobalny = "return DO1;";
    gr->Grupy[2].WarZatrzymaniaGrupy = "return GO1_O == OKR_C;";
    gr->Grupy[3].BlokadaStartu = "return S1_FA == 2;";
    Programy.Add(gr);
    auto trends = std::make_shared<TProgramTrends>();
    trends->Numer = 4; // unnamed, as a TRENDS program is by default
    Programy.Add(trends);
    // The count is taken after the three Add calls, so it covers the flashing-yellow, entry,
    // phase-group, group and TRENDS programs. NrPWE 1 matches the program fetched with
    // GetProgWE(1).
    rc.IloscProg = quint8(Programy.Ilosc());
    rc.NrPZM = 0;
    rc.NrPWE = 1;
    rc.NumerProgAw = 0;
    rc.NumerProgSOTU = 2;

    // The program names returned here (PZM, PFG, PGR) must match the Nazwa values set above.
    FSetProgram = "if (Czas >= 2200 || Czas < 600) return PZM;\r\n"
                  "if (Swieto(0) || Swieto(-1)) return PFG;\r\n"
                  "if (n == PGR) return n;";
    FPrzedOblicz = "ex1 = ex1 + 1; uv1 = im1; zg1 = NS; // komentarz na końcu";
    // Lines are joined with CRLF as in the editor. The final casts keep the compiler from warning
    // about unused a, c and t, because the syntax check allows no message at all.
    FPoOblicz =
        "uchar a = 0; slong t = 0; uint c = Czas;\r\n"
        "t = TB + TC + TF + PR + NS + PRz;\r\n"
        "a += Faza + Faza_P + Faza_O + Faza_TO + Faza_W(1);\r\n"
        "a += Czas_Rok + Czas_Miesiac + Czas_Dzien + Czas_Dzien_tygodnia + Czas_Dzien_roku;\r\n"
        "a += Czas_Godzina + Czas_Minuta + Czas_Sekunda + Czas_Letni;\r\n"
        "SetLampka(1, 1);\r\n"
        "DEBUG(\"t=%ld\", t); DEBUG(\"sam tekst\");\r\n"
        "if (WZakresie(TB, 50, 10)) a++;\r\n"
        "a += G1 + G1_K + G1_S + G1_O + G1_W; t += G1_TO + G1_TG + G1_TR + G1_TW;\r\n"
        "a += GO1 + GO1_O + D1 + D1_Stan + D1_Lpoj + DO1 + DO1_Stan + DO1_Lpoj + L1 + L2;\r\n"
        "zg2 = a; ex2 = a; t += im1; uv1 = t; t += K1; K1_ZERO;\r\n"
        "a += S1_PR + S1_FA + _PR + _FA; t += S1_TB + _TB;\r\n"
        "a += PROSTO + LEWO + PRAWO + REJESTRACJA + PRZYJAZD + ODJAZD + DRZWI;\r\n"
        "if (LSA.linia == 5 && LSA.kierunek == PROSTO && LSA.typ_meldunku == ODJAZD) a++;\r\n"
        "if (SOTU_Force(1) || SOTU_WalkHold(2) || SOTU_Extra(3) || SOTU_Misc(4)) a++;\r\n"
        "t += SOTU_Forces + SOTU_WalkHolds + SOTU_Extras + SOTU_Miscs;\r\n"
        "SOTU_Misc_0(1); SOTU_Misc_1(2); SOTU_Misc_Y(3, a);\r\n"
        "if (SOTU_Stage == SOTU_Stage_AUTO || SOTU_Control) a++;\r\n"
        "a += OKR_A + OKR_L + sygR + sygY + sygG + sygRY + sygRB + sygYB + sygGB;\r\n"
        "a += PZM + PWE + PFG + PGR;\r\n"
        "(void)c; (void)a; (void)t;";
    // The comment line holds Polish letters, so the text goes through A before it is stored.
    FRazNaSek = A(QStringLiteral("// raz na sekundę: zażółć gęślą jaźń\r\nzg1++;"));
}
