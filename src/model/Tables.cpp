#include "model/Tables.h"

#include "model/Programs.h"

TRC rc;
TFixedTable<TRGrup, MaxGrup> Grupy;
TFixedTable<TDetektor, MaxDet> Detektory;
TFixedTable<TFixedTable<TRekCzasowDetektorow, MaxDet>, MaxProgCzasow> DetektoryCzasy;
TFixedTable<TRDetObcych, MaxDetObcych> DetObce;
TFixedTable<TRGrupyObce, MaxGrupObcych> GrupyObce;
TFixedTable<TSterowniki, MaxSter> Sterowniki;
TFixedTable<TFixedTable<TTermin, MaxTerminow>, MaxDni> Terminy;
TFixedTable<TWy24V, MaxWy24V> Wy24V;
TTrends Trends;
TZmGlobalne ZmGlobalne;
TZmGlobalne ZmImport;
TZmGlobalne ZmExport;
QList<TUserVar> UserVars;
QList<TWypDod> WypDod;

TAnsiString FSetProgram;
TAnsiString FPrzedOblicz;
TAnsiString FPoOblicz;
TAnsiString FRazNaSek;

TAnsiString PlikProjektu;
TAnsiString KatalogProjektu;
bool fZmiana = false;

namespace {

std::function<void()> &captionRefresh()
{
    static std::function<void()> refresh;
    return refresh;
}

} // namespace

void TZmGlobalne::Add(const TAnsiString &nazwa, const TAnsiString &typ,
                      const TAnsiString &komentarz, const TAnsiString &initial)
{
    fItems.push_back(TRZmGlobalne{nazwa, typ, initial, komentarz});
}

const TRZmGlobalne &TZmGlobalne::at(int i) const
{
    if (i < 0 || i >= Count())
        throw TError(
            QStringLiteral("Indeks zmiennej %1 poza zakresem 0..%2").arg(i).arg(Count() - 1));
    return fItems[size_t(i)];
}

TAnsiString TZmGlobalne::GetNazwa(int i) const
{
    return at(i).zmienna;
}

TAnsiString TZmGlobalne::GetTyp(int i) const
{
    return at(i).Typ;
}

TAnsiString TZmGlobalne::GetInitial(int i) const
{
    return at(i).initial;
}

TAnsiString TZmGlobalne::GetKomentarz(int i) const
{
    return at(i).komentarz;
}

TRZmGlobalne &TZmGlobalne::operator[](int i)
{
    return const_cast<TRZmGlobalne &>(at(i));
}

const TRZmGlobalne &TZmGlobalne::operator[](int i) const
{
    return at(i);
}

void TZmGlobalne::Delete(int i)
{
    at(i);
    fItems.erase(fItems.begin() + i);
}

void CzyscZmienne()
{
    ZmGlobalne.Clear();
    ZmImport.Clear();
    ZmExport.Clear();
    UserVars.clear();
    fZmiana = false;
    PlikProjektu.clear();
    KatalogProjektu.clear();

    rc = TRC{};
    Grupy.clear();
    for (TRGrup &g : Grupy)
        g.DetLamp = 255;

    GrupyObce.clear();
    Sterowniki.clear();

    // Whoever still holds a program (an open editor's list) keeps it; the rest are freed here.
    Programy.Clear();
    Programy.Init();

    Terminy.clear();
    DetektoryCzasy.clear();

    Detektory.clear();
    for (TDetektor &d : Detektory)
        d.Lampka = 255;

    DetObce.clear();
    Wy24V.clear();
    FSetProgram.clear();
    FPrzedOblicz.clear();
    FPoOblicz.clear();
    FRazNaSek.clear();
    WypDod.clear();
    Trends = TTrends{};

    rc.TExitSeqR = 10;
    rc.TExitSeqYB = 180;
    rc.TRYKolowa = 1;
    rc.TYKolowa = 3;
    rc.TGBPiesza = 4;
    rc.TGBTramwaj = 3;
    rc.TGBRower = 4;
    rc.TYZoltaMig = 3;
    rc.TRYKolowa2 = 2;
    rc.TGBKolowa2 = 4;
    rc.TYKolowa2 = 3;
    rc.TrybPracy = 4;
    rc.NumerProgAw = 0;
    rc.NumerProgSOTU = 255;
    rc.ZrodloCzasu = 3;
    // The list now holds the two special programs; the count follows the list, and the entry
    // program the controller starts with is the one at position 1, so a new project can be
    // generated before the program list was ever edited.
    rc.IloscProg = quint8(Programy.Ilosc());
    rc.NrPWE = 1;
}

bool SetZmiana(bool b)
{
    fZmiana = b;
    if (captionRefresh())
        captionRefresh()();
    return fZmiana;
}

bool GetZmiana()
{
    return fZmiana;
}

void SetCaptionRefresh(std::function<void()> refresh)
{
    captionRefresh() = std::move(refresh);
}
