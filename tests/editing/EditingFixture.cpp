#include "editing/EditingFixture.h"

#include "model/AnsiText.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <memory>

void BuildEditingFixture()
{
    rc = TRC{};
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());

    rc.IloscGrup = 2;
    Grupy[1].Nazwa = "Grupa1";
    Grupy[2].Nazwa = "G2";
    rc.IloscDet = 1;
    Detektory[1].Nazwa = "D1";
    rc.IloscSter = 2;
    Sterowniki[1].Nazwa = "S1";
    Sterowniki[2].Nazwa = "S2";

    ZmGlobalne.Add("licznik", "uchar", TextToAnsi(QStringLiteral("liczy żądania")), "0");
    ZmExport.Add("wyslij", "sint", "", "5");
    ZmImport.Add("odbior", "1", "", "3");
    UserVars.append(TUserVar{QStringLiteral("tryb"), 2, QStringLiteral("tryb pracy"), true});
    FPrzedOblicz = "licznik = 0;";

    Programy.GetProg(0)->Nazwa = "PZM";
    Programy.GetProg(1)->Nazwa = "PWE";
    Programy.GetProg(1)->Numer = 1;
    auto grupowy = std::make_shared<TProgramGrupowy>();
    grupowy->Nazwa = "Poranny";
    grupowy->Numer = 2;
    Programy.Add(grupowy);
    auto fazowy = std::make_shared<TProgramFazowoGrupowy>();
    fazowy->Nazwa = "Dzienny";
    fazowy->Numer = 3;
    Programy.Add(fazowy);
    auto trends = std::make_shared<TProgramTrends>();
    trends->Nazwa = "Trendy";
    trends->Numer = 4;
    Programy.Add(trends);
    rc.IloscProg = 5;
    SetZmiana(false);
}
