#include "model/TablesAside.h"

#include "model/Programs.h"
#include "model/Tables.h"

#include <utility>

struct TTablesAside::TSaved
{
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
    TProgramy Programy;
};

namespace {

// Exchanges every table with its copy in saved; applied twice it is the identity, so moving
// aside and putting back cannot forget a table the other direction knows.
template <typename TSavedTables>
void exchange(TSavedTables &saved)
{
    using std::swap;
    swap(saved.rc, ::rc);
    swap(saved.Grupy, ::Grupy);
    swap(saved.Detektory, ::Detektory);
    swap(saved.DetektoryCzasy, ::DetektoryCzasy);
    swap(saved.DetObce, ::DetObce);
    swap(saved.GrupyObce, ::GrupyObce);
    swap(saved.Sterowniki, ::Sterowniki);
    swap(saved.Terminy, ::Terminy);
    swap(saved.Wy24V, ::Wy24V);
    swap(saved.Trends, ::Trends);
    swap(saved.ZmGlobalne, ::ZmGlobalne);
    swap(saved.ZmImport, ::ZmImport);
    swap(saved.ZmExport, ::ZmExport);
    swap(saved.UserVars, ::UserVars);
    swap(saved.WypDod, ::WypDod);
    swap(saved.FSetProgram, ::FSetProgram);
    swap(saved.FPrzedOblicz, ::FPrzedOblicz);
    swap(saved.FPoOblicz, ::FPoOblicz);
    swap(saved.FRazNaSek, ::FRazNaSek);
    swap(saved.PlikProjektu, ::PlikProjektu);
    swap(saved.KatalogProjektu, ::KatalogProjektu);
    swap(saved.fZmiana, ::fZmiana);
    swap(saved.Programy, ::Programy);
}

} // namespace

TTablesAside::TTablesAside() : fSaved(std::make_unique<TSaved>())
{
    exchange(*fSaved);
    // The reset runs on the empty tables just swapped in: it leaves the new-project state
    // without touching what was set aside (emptying the program list frees nothing held there).
    CzyscZmienne();
}

TTablesAside::~TTablesAside()
{
    exchange(*fSaved);
}
