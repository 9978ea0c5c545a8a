#include "support/MaximalProject.h"

#include "model/AnsiText.h"
#include "model/Helpers.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"

namespace {

using namespace MaximalProject;

TAnsiString ansi(const QString &text)
{
    return TextToAnsi(text);
}

// A condition of the user notation is the body of a function that returns its value.
TAnsiString condition(const TAnsiString &expression)
{
    return "return " + expression + ";";
}

TAnsiString numbered(const char *prefix, int n)
{
    return QByteArray(prefix) + QByteArray::number(n);
}

void fillIdentification(TProject &p)
{
    TIdentification &id = p.Identification();
    id.SetCity(QStringLiteral("Łódź"));
    id.SetObjectName(QStringLiteral("Skrzyżowanie Żeromskiego – Piłsudskiego"));
    id.SetInvestor(QStringLiteral("Zarząd Dróg i Transportu w Łodzi"));
    id.SetProjectDate(QStringLiteral("2026-03-14"));
    id.SetDesigner(QStringLiteral("Małgorzata Źdźbło"));
    id.SetProjectCompany(QStringLiteral("Biuro Projektów Ruchu „Świt” sp. z o.o."));
    id.SetProjectSymbol(QStringLiteral("BPR/2026/ŁÓDŹ/17"));
    id.SetProjectVersion(QStringLiteral("wersja 3"));
    id.SetProgrammer(QStringLiteral("Jędrzej Gąsiorowski"));
    id.SetProgramDate(QStringLiteral("2026-04-02"));
    id.SetProgramCompany(QStringLiteral("Sygnalizacje Północ"));
    id.SetProgramVersion(QStringLiteral("1.4 beta"));
    id.SetNotes(QStringLiteral("Uwagi: pętle D1–D8 wymienione.\r\nZasilanie z szafy ZK-2.\r\n"
                               "Znaki \"cudzysłowu\", ukośniki / \\ i tabulator\t."));
    id.SetControllerType(QStringLiteral("QX-2000"));
}

void fillEquipment(TProject &p)
{
    QList<TModule> placed;
    auto place = [&](quint8 typeId, int address, const QString &serial) {
        TModule m;
        m.Description = TModuleDescription::GetFromId(typeId);
        m.BaseAddress = address;
        m.Serial = serial;
        placed.append(m);
    };
    // 15 output modules and 4 virtual groups give the 64 groups; the CPU and four I/O modules
    // give the 72 outputs; with five video and two loop modules 248 detectors.
    for (int i = 0; i < 15; ++i)
        place(ModuleId_SG4, i, QStringLiteral("SG4-%1").arg(1000 + i));
    place(ModuleId_CPU, 16, QStringLiteral("CPU-0001"));
    for (int i = 0; i < 4; ++i)
        place(ModuleId_IO16, 17 + i, QStringLiteral("IO-%1").arg(200 + i));
    for (int i = 0; i < 5; ++i)
        place(ModuleId_VI32, 21 + i, QStringLiteral("VI-%1").arg(300 + i));
    place(ModuleId_LD8, 26, QStringLiteral("LD-400"));
    place(ModuleId_LD8, 27, QStringLiteral("LD-401"));
    p.SetVirtualGroupsCount(4);
    p.SetCasketType(CasketType_Maxi);
    p.SetAggregation(5);
    p.DeriveIoTables(placed);

    // Seven more detectors than the channels: the table holds 255, as an imported project may.
    const TModule &last = p.Modules().last();
    while (rc.IloscDet < Detectors) {
        TDetektor &d = Detektory[++rc.IloscDet];
        d.Adr = quint8(last.BaseAddress);
        d.Modul = quint8(p.Modules().size() - 1);
        d.Kanal = quint8(rc.IloscDet % 8);
        d.Nr = rc.IloscDet;
    }

    WypDod = {
        {ansi(QStringLiteral("Zasilacz")), ansi(QStringLiteral("Zasilacz 24 V")), "Z-17"},
        {ansi(QStringLiteral("Modem")), ansi(QStringLiteral("Łącze GSM")), "M-99"},
        {ansi(QStringLiteral("Czujnik")), ansi(QStringLiteral("Czujnik zmierzchu")), "CZ-1"},
    };
}

void fillProjectSettings(TProject &p)
{
    TNetworkConfiguration &n = p.NetworkConfiguration();
    n.Name = QStringLiteral("LODZ_ZER_PIL");
    n.IpAddress = QStringLiteral("10.20.30.40");
    n.NetMask = QStringLiteral("255.255.0.0");
    n.GatewayAddress = QStringLiteral("10.20.0.1");
    n.TimeServerAddress = QStringLiteral("10.20.0.2");
    n.InCorvexVpn = true;

    TCoordination &c = p.Coordination();
    c.Role = ControllerRole_Slave;
    c.TimeSynchronization = TimeSynchronization_GPS;
    c.TBSource = TBSource_Master;
    c.DataExchange = true;
    c.MediumOut.Include(CoordinationMedium_RS485);
    c.MediumOut.Include(CoordinationMedium_LAN_Q38);
    c.MediumIn = CoordinationMedium_LAN;
    c.ProgramSource = ProgramSource_Master;
    c.CentralControl = true;

    const TCity &city = Cities[10];
    p.Dimming() = {DimmingMode_Sunset, city.Name, -15, 20, city.Latitude, city.Longitude};

    for (int i = 1; i <= 8; ++i)
        p.StatisticsChannels().append(
            {QStringLiteral("Stat_%1").arg(i), 2 * i - 1, 2 * i, 10 * i + 5});
    for (int i = 1; i <= 6; ++i)
        p.QueueChannels().append(
            {{i, i + 8}, {i + 16, i + 24, i + 32}, QStringLiteral("Kolejka_%1").arg(i)});
    for (int i = 1; i <= 5; ++i)
        p.ReportingPoints().append(
            {QStringLiteral("Punkt_%1").arg(i), i == 5 ? 0xFFFFFF : i * 100,
             QStringLiteral("Punkt raportowy nr %1 – wlot północny").arg(i)});
    for (int i = 1; i <= 5; ++i)
        p.StatisticsThresholds().append(
            {QStringLiteral("Próg %1").arg(i), i * 500 + (i == 5 ? 50 : 0)});

    TIntergreenMatrix &base = p.IntergreenMatrix();
    TIntergreenMatrix &cor = p.IntergreenCorMatrix();
    base.Resize(Groups);
    cor.Resize(Groups);
    for (int e = 0; e < Groups; ++e) {
        for (int s = 0; s < Groups; ++s) {
            if (e == s || (e + s) % 7 == 0)
                continue; // no conflict
            base.SetValue(e, s, 1 + (e * 3 + s) % 12);
            if ((e + s) % 5 == 0)
                cor.SetValue(e, s, (e % 2) ? -1 : 2);
        }
    }
    // A correction where the base is empty: the sum has a value.
    cor.SetValue(0, 7, 3);
}

void fillSettingsBlock()
{
    rc.NazwaSter = ansi(QStringLiteral("Sterownik_Łódź_1"));
    rc.RodzajSter = 2;
    rc.Przyciski = 1;
    rc.PulpitPolic = PulpitAuxPP1 | PulpitAuxPP2 | PulpitEkranowy;
    rc.Menu = 7;
    rc.Debug = 1;
    rc.Koordynacja = 2;
    rc.TrybPracy = 2;
    rc.ZrodloCzasu = 4;
    rc.TGBPiesza = 5;
    rc.TGBTramwaj = 2;
    rc.TGBRower = 3;
    rc.TYZoltaMig = 4;
    rc.TRYKolowa = 2;
    rc.TYKolowa = 3;
    rc.TRYKolowa2 = 2;
    rc.TGBKolowa2 = 3;
    rc.TYKolowa2 = 4;
    rc.TExitSeqR = 12;
    rc.TExitSeqYB = 200;
    rc.NrPZM = 0;
    rc.NrPWE = 1;
    rc.NumerProgAw = 2;
    rc.NumerProgSOTU = 3;
}

void fillGroupsAndDetectors()
{
    for (int i = 1; i <= Groups; ++i) {
        TRGrup &g = Grupy[i];
        g.Nazwa = numbered("G", i);
        g.Typ = quint8(1 + (i - 1) % 10);
        g.Sk = quint8(1 + i % 2);
        g.Sygnalizatory = ansi(QStringLiteral("S%1a,S%1b,Ś%1c").arg(i));
        g.ZM = i % 3 != 0;
        g.R1akcja = quint8(i % 5);
        g.R2tot = quint8(1 + i % 3);
        g.R2uszk = 1;
        g.R2akcja = quint8((i + 1) % 5);
        g.Ytot = 2;
        g.Yuszk = 1;
        g.Yakcja = quint8((i + 2) % 5);
        g.Gtot = 3;
        g.Guszk = 2;
        g.Gakcja = quint8((i + 3) % 5);
        g.DetLamp = i % 4 == 0 ? quint8(i) : 255;
        g.NrExt = quint8(i + 100);
    }
    for (int i = 1; i <= Detectors; ++i) {
        TDetektor &d = Detektory[i];
        d.Nazwa = numbered("D", i);
        d.Typ = quint8(i % 5);
        d.Liczy = i % 2 == 0;
        d.Negacja = i % 7 == 0;
        d.Awaria = quint8(i % 6);
        d.Lampka = i % 4 == 0 ? 255 : quint8(i % 73);
        d.NrExt = quint8(i);
        d.Length = quint8(i % 50);
        for (int p = 1; p <= Programs; ++p) {
            TRekCzasowDetektorow &t = DetektoryCzasy[p][i];
            const quint8 v = quint8((p * 7 + i) % 40);
            t = {v,
                 quint8(v + 1),
                 quint8(v + 2),
                 quint8(v + 3),
                 quint8(v + 4),
                 quint8(v + 5),
                 quint8(v + 6),
                 quint8(v + 7),
                 quint8(v + 8),
                 quint8(v + 9),
                 quint8(v + 10),
                 quint8(v + 11),
                 quint8(v + 12),
                 quint8(v + 13),
                 quint8(v + 14)};
        }
    }
}

void fillForeignAndOutputs()
{
    rc.IloscSter = Controllers;
    for (int i = 1; i <= Controllers; ++i)
        Sterowniki[i] = {numbered("Ster", i), "192.168.10." + QByteArray::number(i),
                         ansi(QStringLiteral("Sąsiedni sterownik nr %1 – ul. Źródlana").arg(i))};
    rc.IloscGrupObcych = ForeignGroups;
    for (int i = 1; i <= ForeignGroups; ++i)
        GrupyObce[i] = {numbered("GO", i), quint8(1 + i % 16), quint8(1 + (i - 1) % Controllers)};
    rc.IloscDetObcych = ForeignDetectors;
    for (int i = 1; i <= ForeignDetectors; ++i)
        DetObce[i] = {quint8(1 + (i - 1) % Controllers), quint8(1 + i % 32), numbered("DO", i)};

    for (int i = 1; i <= Outputs; ++i) {
        TWy24V &w = Wy24V[i];
        w.Nazwa = numbered("Wy", i);
        w.TypWyjscia = quint8(i % 4);
        w.TypLampki = quint8(i % 2);
        w.grupa = quint8(1 + (i - 1) % Groups);
        w.Detektor = quint8(i);
        w.Funkcja =
            i % 3 == 0
                ? TAnsiString()
                : condition(ansi(QStringLiteral("D%1 && !G%2 /* ż */").arg(i).arg(1 + i % 64)));
    }
}

void fillScheduleAndVariables()
{
    rc.IloscTerminow = ScheduleSlots;
    for (int day = 1; day <= 7; ++day) {
        for (int slot = 1; slot <= ScheduleSlots; ++slot) {
            // Whole seconds, as the file keeps times to the second.
            const int seconds = (slot - 1) * 4300 + day * 61;
            Terminy[day][slot] = {seconds / 86400.0, quint8((slot + day) % Programs)};
        }
    }

    for (int i = 1; i <= 10; ++i) {
        ZmGlobalne.Add(numbered("zg", i), i % 2 ? "int" : "uchar",
                       ansi(QStringLiteral("zmienna globalna – licznik %1").arg(i)),
                       QByteArray::number(i));
        // The type of an imported variable names the foreign controller it comes from.
        ZmImport.Add(numbered("zi", i), QByteArray::number((i - 1) % Controllers),
                     ansi(QStringLiteral("odbierana z sąsiada")), "0");
        ZmExport.Add(numbered("ze", i), "uchar", ansi(QStringLiteral("wysyłana do sąsiada")), "1");
        UserVars.append({QStringLiteral("uv%1").arg(i), i * (i % 2 ? 1 : -1),
                         QStringLiteral("Zmienna użytkownika nr %1").arg(i), i % 3 == 0});
    }

    FSetProgram = ansi(QStringLiteral("// wybór programu\r\nif (D1) SetNrProgramu(Prog2);\r\n"));
    FPrzedOblicz = ansi(QStringLiteral("zg1 = zg1 + 1; // przed obliczeniami\r\n"));
    FPoOblicz = ansi(QStringLiteral("if (zg1 > 100) zg1 = 0; // po obliczeniach\r\n"));
    FRazNaSek = ansi(QStringLiteral("ze1 = !ze1; // raz na sekundę\r\n"));

    Trends = {true, 123456, 0xDEADBEEF, 4096, 0};
}

void fillWybor(TWybory &wybor, int phase)
{
    for (int k = 1; k <= MaxWybor; ++k)
        wybor[k] = {quint8(1 + (phase + k) % Phases),
                    condition(numbered("D", k) + " && zg1 > " + QByteArray::number(phase))};
}

void fillPhaseGroupProgram(TProgramFazowoGrupowy &p)
{
    p.IleFaz = Phases;
    for (int f = 1; f <= Phases; ++f) {
        TFazyFaza &faza = p.Fazy[f];
        for (int g = 0; g < Groups; ++g)
            SetBit(faza.Grupy, g, (g + f) % 3 == 0);
        faza.IleDet = MaxDetFazy;
        for (int d = 1; d <= MaxDetFazy; ++d)
            faza.Detektory[d] = quint8(1 + (f * 7 + d) % Detectors);
        for (int t = 1; t <= MaxFaz; ++t) {
            for (int g = 1; g <= MaxGrupPG; ++g)
                faza.TPG[t][g] = quint8((f + t + g) % 30);
        }
        faza.Opcje = f == 1 ? (OpcjaFazyPoczatkowa | OpcjaFazyStartowa) : OpcjaFazyZmianaProgramu;
        for (int k = 1; k <= MaxOkresyFG; ++k)
            faza.Okresy[k] = quint8(5 + k + f % 4);
        faza.WarPodtrzymania = condition(numbered("D", f) + " || " + numbered("D", f + 1));
        faza.PrzedWyborem = ansi(QStringLiteral("zg2 = %1; // przed wyborem").arg(f));
        faza.PoWyborze = ansi(QStringLiteral("zg3 = %1; // po wyborze").arg(f));
        fillWybor(faza.Wybor, f);
    }
}

void fillGroupProgram(TProgramGrupowy &p)
{
    p.IleFaz = Phases;
    for (int f = 1; f <= Phases; ++f) {
        TFazaPG &faza = p.Fazy[f];
        faza.Opis = ansi(QStringLiteral("Faza %1 – wlot zachodni, źródło ruchu").arg(f));
        for (int g = 0; g < Groups; ++g)
            SetBit(faza.Grupy, g, (g + f) % 4 == 0);
        faza.Opcje = f % 2 ? 0x20 : 0x01;
        faza.Tmin = quint8(5 + f % 5);
        faza.TMax = quint8(30 + f);
        faza.WarPodtrzymania = condition(numbered("D", f + 10));
        faza.PrzedWyborem = "zg4 = 1;";
        faza.PoWyborze = "zg4 = 0;";
        fillWybor(faza.Wybor, f);
    }
    for (int g = 1; g <= Groups; ++g) {
        TGrupaPG &grupa = p.Grupy[g];
        grupa.NrGrupy = quint8(g);
        for (int k = 1; k <= MaxOkresow; ++k)
            grupa.Okres[k] = {quint8(k + g % 5), quint8(k % 8), condition(numbered("D", k + g)),
                              k % 2 ? TAnsiString("zg5++;") : TAnsiString()};
        grupa.Opcje = quint16(g * 3);
        grupa.IleDet = quint8(g % 33);
        for (int d = 1; d <= grupa.IleDet; ++d)
            grupa.Detektory[d] = quint8(d + g);
        grupa.FDetGlobalne = condition(numbered("D", g) + " && " + numbered("D", g + 64));
        grupa.WarPrzedlGlobalny = condition(numbered("D", g + 128));
        grupa.WarZatrzymaniaGrupy = g % 2 ? condition("zg6 > 3") : TAnsiString();
        grupa.BlokadaStartu = condition(ansi(QStringLiteral("zg7 /* blokada – ż */")));
    }
}

void fillPrograms()
{
    Programy.Clear();
    Programy.Add(std::make_shared<TProgramZM>());

    auto we = std::make_shared<TProgramWE>();
    fillPhaseGroupProgram(*we);
    we->Cykl = 60;
    we->SYB = 5;
    we->SY = 3;
    we->SR = 14;
    Programy.Add(we);

    for (int i = 2; i < Programs - 1; ++i) {
        std::shared_ptr<TProgram> p;
        if (i % 2) {
            auto g = std::make_shared<TProgramGrupowy>();
            fillGroupProgram(*g);
            p = g;
        } else {
            auto fg = std::make_shared<TProgramFazowoGrupowy>();
            fillPhaseGroupProgram(*fg);
            p = fg;
        }
        p->Nazwa = numbered("Prog", i);
        p->Numer = i;
        p->Cykl = quint8(60 + i * 5);
        p->Offset = quint8(i);
        p->Koordynacja = quint8(i % 5);
        Programy.Add(p);
    }
    auto trends = std::make_shared<TProgramTrends>();
    trends->Nazwa = numbered("PrTrends", Programs - 1);
    trends->Numer = Programs - 1;
    trends->Cykl = 90;
    Programy.Add(trends);
    rc.IloscProg = quint8(Programy.Ilosc());
}

} // namespace

void BuildMaximalProject()
{
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    TProject &p = GetCurrentProject();

    fillIdentification(p);
    fillEquipment(p);
    fillProjectSettings(p);
    fillSettingsBlock();
    fillGroupsAndDetectors();
    fillForeignAndOutputs();
    fillScheduleAndVariables();
    fillPrograms();
}
