#include "files/legacy/LegacyReaders.h"

#include "model/Error.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <array>

namespace {

constexpr int TPGBytes = MaxFaz * MaxGrupPG;

// Refuses a phase count beyond the 32 phases of a program.
int CheckIleFaz(quint8 ileFaz, const TAnsiString &nazwa)
{
    if (ileFaz > MaxFaz)
        throw TError(QStringLiteral("Plik projektu jest uszkodzony: program %1 ma %2 faz "
                                    "(najwyżej %3).")
                         .arg(AnsiToText(nazwa))
                         .arg(ileFaz)
                         .arg(MaxFaz));
    return ileFaz;
}

int CheckIleDet(quint8 ileDet)
{
    if (ileDet > MaxDetFazy)
        throw TError(QStringLiteral("Plik projektu jest uszkodzony: %1 detektorów w fazie lub "
                                    "grupie programu (najwyżej %2).")
                         .arg(ileDet)
                         .arg(MaxDetFazy));
    return ileDet;
}

} // namespace

TCoordination CoordinationFromOldCodes(quint8 trybPracy, quint8 koordynacja, quint8 zrodloCzasu)
{
    TCoordination c;
    c.Role = ControllerRole_Master;
    c.TimeSynchronization = TimeSynchronization_None;
    c.TBSource = TBSource_None;
    c.MediumIn = CoordinationMedium_RS485;
    c.ProgramSource = ProgramSource_Scheduler;
    c.MediumOut = TCoordinationMediumSet{};
    c.DataExchange = false;
    c.CentralControl = false;

    const auto independent = [&c, koordynacja] {
        c.Role = ControllerRole_Independent;
        c.TBSource = koordynacja == 4   ? TBSource_Time
                     : koordynacja == 5 ? TBSource_In8
                                        : TBSource_None;
    };
    if (trybPracy & 0x01) {
        c.Role = ControllerRole_Master;
        c.TBSource = TBSource_Time;
        if (koordynacja == 1)
            c.MediumOut.Include(CoordinationMedium_RS485);
        else if (koordynacja == 2)
            c.MediumOut.Include(CoordinationMedium_LAN);
        else if (koordynacja == 3)
            c.MediumOut.Include(CoordinationMedium_LAN_Q38);
    } else if (trybPracy & 0x02) {
        c.Role = ControllerRole_Slave;
        switch (koordynacja) {
        case 1:
        case 2:
        case 3:
            c.TBSource = TBSource_Master;
            c.ProgramSource = ProgramSource_Master;
            c.MediumIn = TCoordinationMedium(koordynacja - 1);
            break;
        case 4:
        case 5:
            independent();
            break;
        default:
            c.TBSource = TBSource_None;
            break;
        }
    } else {
        independent();
    }
    c.TimeSynchronization =
        zrodloCzasu <= 4 ? TTimeSynchronization(zrodloCzasu) : TimeSynchronization_None;
    c.DataExchange = trybPracy & 0x10;
    c.CentralControl = trybPracy & 0x08;
    return c;
}

void TRW1_1::Read()
{
    ReadRC();
    ReadModuly();
    ReadGrupy();
    ReadSterowniki();
    ReadTerminy();
    ReadGrupyObce();
    ReadRegJasnosci();
    ReadTMZ();
    ReadDetektory();
    ReadDetektoryObce();
    ReadFunkcje();
    ReadZmienneGlobalne();
    ReadProgramy();
}

void TRW1_1::ReadRC()
{
    TIdentification &id = fProject.Identification();
    id.SetCity(ReadText());
    id.SetObjectName(ReadText());
    id.SetControllerType(ReadText());
    id.SetInvestor(ReadText());
    id.SetDesigner(ReadText());
    id.SetProjectCompany(ReadText());
    // Old releases kept the project date as year and month only.
    id.SetProjectDate(ReadText() + QStringLiteral("-01"));
    id.SetProjectSymbol(ReadText());
    id.SetProgrammer(ReadText());
    id.SetProgramCompany(ReadText());
    id.SetProgramDate(ReadText());
    id.SetProgramVersion(ReadText());
    id.SetNotes(ReadText());

    fModuleCount = ReadByte();
    rc.IloscDetObcych = ReadByte();
    rc.IloscProgF = ReadByte();
    rc.IloscProg = ReadByte();
    rc.IloscGrup = ReadByte();
    rc.IloscDet = ReadByte();
    rc.IloscSter = ReadByte();
    rc.IloscTerminow = ReadByte();
    rc.IloscGrupObcych = ReadByte();
    // The tables are fixed; a count beyond one would read or write past it later.
    CheckCount(rc.IloscDetObcych, MaxDetObcych, QStringLiteral("detektorów obcych"));
    CheckCount(rc.IloscGrup, MaxGrup, QStringLiteral("grup"));
    CheckCount(rc.IloscDet, MaxDet, QStringLiteral("detektorów"));
    CheckCount(rc.IloscSter, MaxSter, QStringLiteral("sterowników obcych"));
    CheckCount(rc.IloscTerminow, MaxTerminow, QStringLiteral("terminów"));
    CheckCount(rc.IloscGrupObcych, MaxGrupObcych, QStringLiteral("grup obcych"));
    if (rc.IloscDet > 0)
        CheckCount(rc.IloscProg, MaxProgCzasow, QStringLiteral("programów z czasami detektorów"));

    rc.LicznikWarunkow = quint32(ReadInteger());
    Skip(1);
    rc.NrPZM = ReadByte();
    rc.NrPWE = ReadByte();
    rc.RodzajSter = ReadByte();
    rc.COM2 = ReadByte();
    rc.COM3 = ReadByte();
    rc.COM4 = ReadByte();
    rc.USB2 = ReadByte();
    rc.ETH = ReadByte();
    rc.NazwaSter = ReadString();
    rc.WolStr1 = ReadString();
    rc.TGBPiesza = ReadByte();
    rc.TGBTramwaj = ReadByte();
    rc.TRYKolowa = ReadByte();
    rc.TYKolowa = ReadByte();
    rc.Koordynacja = ReadByte();
    rc.TrybPracy = ReadByte();
    rc.PracaSieciowa = ReadByte();
    fProject.SetAggregation(ReadByte());
    rc.Przyciski = ReadByte();
    rc.PulpitPolic = ReadByte();
    rc.Menu = qint8(ReadByte());
    rc.Debug = ReadByte();
    fProject.SetVirtualGroupsCount(ReadByte());
    rc.ZrodloCzasu = ReadByte();
    rc.NumerProgAw = ReadByte();
    ReadBuf(rc.wolne.data(), qsizetype(rc.wolne.size()));

    fProject.Coordination() =
        CoordinationFromOldCodes(rc.TrybPracy, rc.Koordynacja, rc.ZrodloCzasu);
}

void TRW1_1::ReadModuly()
{
    for (int i = 0; i < fModuleCount; ++i) {
        const quint8 id = ReadByte();
        Skip(2);
        const quint8 baseAddress = ReadByte();
        ReadString(); // the name comes from the module type table
        Skip(1);
        TModule module;
        module.Description = TModuleDescription::GetFromId(id);
        module.BaseAddress = baseAddress;
        module.Serial = ReadModuleSerial();
        fProject.Modules().append(module);
    }
}

void TRW1_1::ReadGrupy()
{
    for (int i = 1; i <= rc.IloscGrup; ++i) {
        TRGrup &g = Grupy[i];
        g.Adr = ReadByte();
        g.Nr = ReadByte();
        g.Typ = ReadByte();
        g.Sk = ReadByte();
        // The file counts modules from 1.
        g.Modul = quint8(ReadByte() - 1);
        g.Nazwa = ReadString();
        g.Sygnalizatory = ReadString();
        g.ZM = ReadBoolean();
        g.R1akcja = ReadByte();
        g.R2tot = ReadByte();
        g.R2uszk = ReadByte();
        g.R2akcja = ReadByte();
        g.Ytot = ReadByte();
        g.Yuszk = ReadByte();
        g.Yakcja = ReadByte();
        g.Gtot = ReadByte();
        g.Guszk = ReadByte();
        g.Gakcja = ReadByte();
        g.DetLamp = ReadByte();
    }
}

void TRW1_1::ReadSterowniki()
{
    for (int i = 1; i <= rc.IloscSter; ++i) {
        TSterowniki &s = Sterowniki[i];
        s.IP = ReadString();
        s.Nazwa = ReadString();
        s.Opis = ReadString();
    }
}

void TRW1_1::ReadTerminy()
{
    for (int slot = 1; slot <= rc.IloscTerminow; ++slot) {
        for (int day = 1; day <= MaxDni; ++day) {
            TTermin &t = Terminy[day][slot];
            t.czas = ReadFloat();
            t.progr = ReadByte();
        }
    }
}

void TRW1_1::ReadGrupyObce()
{
    for (int i = 1; i <= rc.IloscGrupObcych; ++i) {
        TRGrupyObce &g = GrupyObce[i];
        g.Nazwa = ReadString();
        g.grupa = ReadByte();
        g.sterownik = ReadByte();
    }
}

void TRW1_1::ReadRegJasnosci()
{
    TDimming dimming;
    dimming.Mode = TDimmingMode(ReadByte());
    const quint8 city = ReadByte();
    if (city >= Cities.size())
        throw TError(QStringLiteral("Plik projektu jest uszkodzony: nieznane miasto regulacji "
                                    "jasności (indeks %1, najwyżej %2).")
                         .arg(city)
                         .arg(Cities.size() - 1));
    dimming.City = Cities[city].Name;
    dimming.OnCorrection = ReadInteger();
    dimming.OffCorrection = ReadInteger();
    dimming.Longitude = ReadInteger();
    dimming.Latitude = ReadInteger();
    fProject.Dimming() = dimming;
}

void TRW1_1::ReadTMZ()
{
    const int n = rc.IloscGrup;
    for (TIntergreenMatrix *matrix :
         {&fProject.IntergreenMatrix(), &fProject.IntergreenCorMatrix()}) {
        matrix->Resize(n);
        for (int e = 1; e <= n; ++e) {
            for (int s = 1; s <= n; ++s) {
                const quint8 b = ReadByte();
                matrix->SetValue(e - 1, s - 1, b == 255 ? TNullableInt() : TNullableInt(b));
            }
        }
    }
}

void TRW1_1::ReadDetektor(TDetektor &d)
{
    d.Adr = ReadByte();
    d.Nr = ReadByte();
    d.Modul = quint8(ReadByte() - 1);
    d.Nazwa = ReadString();
    d.Typ = ReadByte();
    d.Liczy = ReadBoolean();
    d.Negacja = ReadBoolean();
    d.Awaria = ReadByte();
}

void TRW1_1::ReadDetektory()
{
    for (int i = 1; i <= rc.IloscDet; ++i)
        ReadDetektor(Detektory[i]);
    for (int p = 1; p <= rc.IloscProg && rc.IloscDet > 0; ++p) {
        for (int d = 1; d <= rc.IloscDet; ++d) {
            TRekCzasowDetektorow &t = DetektoryCzasy[p][d];
            for (quint8 *field : {&t.TO1, &t.TP1, &t.TN1, &t.TO2, &t.TP2, &t.TN2, &t.TO3, &t.TP3,
                                  &t.TN3, &t.TO4, &t.TP4, &t.TN4, &t.TO5, &t.TP5, &t.TN5})
                *field = ReadByte();
        }
    }
}

void TRW1_1::ReadDetektoryObce()
{
    for (int i = 1; i <= rc.IloscDetObcych; ++i) {
        TRDetObcych &d = DetObce[i];
        d.sterownik = ReadByte();
        d.Detektor = ReadByte();
        d.Nazwa = ReadString();
    }
}

void TRW1_1::ReadFunkcje()
{
    FSetProgram = ReadString();
    FPrzedOblicz = ReadString();
    FPoOblicz = ReadString();
}

void TRW1_1::ReadZmienneGlobalne()
{
    const int count = ReadByte();
    ZmGlobalne.Clear();
    for (int i = 0; i < count; ++i) {
        const TAnsiString name = ReadString();
        const TAnsiString type = ReadString();
        const TAnsiString initial = ReadString();
        const TAnsiString comment = ReadZmiennaKomentarz();
        ZmGlobalne.Add(name, type, comment, initial);
    }
}

std::unique_ptr<TProgram> TRW1_1::CreateProgram(const TAnsiString &kind)
{
    if (kind == TypFazowoGrupowy)
        return std::make_unique<TProgramFazowoGrupowy>();
    if (kind == TypGrupowy)
        return std::make_unique<TProgramGrupowy>();
    if (kind == TypPrZM)
        return std::make_unique<TProgramZM>();
    if (kind == TypPrWE)
        return std::make_unique<TProgramWE>();
    return nullptr;
}

void TRW1_1::ReadProgramy()
{
    Programy.Clear();
    for (int i = 0; i < rc.IloscProg; ++i) {
        const TAnsiString kind = ReadString();
        std::unique_ptr<TProgram> created = CreateProgram(kind);
        // Without the class the record's length is unknown, so the rest cannot be read in step.
        if (!created)
            throw TError(QStringLiteral("Plik projektu jest uszkodzony: nieznany rodzaj programu "
                                        "\"%1\" (program %2).")
                             .arg(AnsiToText(kind))
                             .arg(i + 1));
        created->Typ = kind;
        TProgram &program = *created;
        Programy.Add(std::move(created));
        ReadProgram(program);
    }
    ReadProgramyTrailer();
}

void TRW1_1::ReadProgram(TProgram &program)
{
    program.Nazwa = ReadString();
    program.Cykl = ReadByte();
    program.Offset = ReadByte();
    program.Koordynacja = ReadByte();
    program.Numer = ReadInteger();
    program.IleFaz = quint8(CheckIleFaz(ReadByte(), program.Nazwa));
    if (auto *we = dynamic_cast<TProgramWE *>(&program)) {
        we->SYB = ReadByte();
        we->SY = ReadByte();
        we->SR = ReadByte();
    }
    if (auto *fg = dynamic_cast<TProgramFazowoGrupowy *>(&program))
        ReadFazyFG(*fg);
    else if (auto *pg = dynamic_cast<TProgramGrupowy *>(&program))
        ReadFazyPG(*pg);
    else
        ReadProgramExtra(program);
}

void TRW1_1::ReadProgramExtra(TProgram &)
{
    // A flashing-yellow program has no further data.
}

void TRW1_1::ReadFazyFG(TProgramFazowoGrupowy &program)
{
    for (int f = 1; f <= program.IleFaz; ++f) {
        TFazyFaza &faza = program.Fazy[f];
        ReadBuf(faza.Grupy.data(), qsizetype(faza.Grupy.size()));
        faza.IleDet = quint8(CheckIleDet(ReadByte()));
        for (int d = 1; d <= MaxDetFazy; ++d)
            faza.Detektory[d] = ReadByte();
        std::array<quint8, TPGBytes> tpg;
        ReadBuf(tpg.data(), TPGBytes);
        for (int target = 1; target <= MaxFaz; ++target) {
            for (int g = 1; g <= MaxGrupPG; ++g)
                faza.TPG[target][g] = tpg[size_t((target - 1) * MaxGrupPG + (g - 1))];
        }
        faza.Opcje = quint32(ReadInteger());
        for (int o = 1; o <= MaxOkresyFG; ++o)
            faza.Okresy[o] = ReadByte();
        faza.WarPodtrzymania = ReadString();
        faza.PrzedWyborem = ReadString();
        faza.PoWyborze = ReadString();
        for (int w = 1; w <= program.IleFaz; ++w) {
            faza.Wybor[w].Faza = ReadByte();
            faza.Wybor[w].Warunek = ReadString();
        }
    }
}

void TRW1_1::ReadFazyPG(TProgramGrupowy &program)
{
    for (int f = 1; f <= program.IleFaz; ++f) {
        TFazaPG &faza = program.Fazy[f];
        faza.Opis = ReadString();
        ReadBuf(faza.Grupy.data(), qsizetype(faza.Grupy.size()));
        faza.Opcje = quint32(ReadInteger());
        faza.Tmin = ReadByte();
        faza.TMax = ReadByte();
        faza.WarPodtrzymania = ReadString();
        faza.PrzedWyborem = ReadString();
        faza.PoWyborze = ReadString();
        for (int w = 1; w <= program.IleFaz; ++w) {
            faza.Wybor[w].Faza = ReadByte();
            faza.Wybor[w].Warunek = ReadString();
        }
    }
    for (int g = 1; g <= rc.IloscGrup; ++g) {
        TGrupaPG &grupa = program.Grupy[g];
        grupa.NrGrupy = ReadByte();
        for (int o = 1; o <= MaxOkresow; ++o) {
            TOkresPG &okres = grupa.Okres[o];
            // Colour first, then time.
            okres.K = ReadByte();
            okres.T = ReadByte();
            okres.FDet = ReadString();
            okres.FZak = ReadString();
        }
        grupa.Opcje = quint16(ReadInteger());
        grupa.IleDet = quint8(CheckIleDet(ReadByte()));
        for (int d = 1; d <= grupa.IleDet; ++d)
            grupa.Detektory[d] = ReadByte();
        grupa.FDetGlobalne = ReadString();
        grupa.WarPrzedlGlobalny = ReadString();
        grupa.WarZatrzymaniaGrupy = ReadString();
        grupa.BlokadaStartu = ReadString();
    }
}

void TRW1_1::ReadOpisyFaz()
{
    for (const TProgramy::TPtr &ptr : Programy.Items()) {
        auto *fg = dynamic_cast<TProgramFazowoGrupowy *>(ptr.get());
        if (!fg)
            continue;
        for (int f = 1; f <= fg->IleFaz; ++f)
            fg->Fazy[f].Opis = ReadString();
    }
}
