#include "model/ReservedNames.h"

#include <QRegularExpression>
#include <QSet>

namespace {

const QSet<QString> &reservedWords()
{
    static const QSet<QString> words = [] {
        QSet<QString> set;
        const char *const lists[] = {
            // C keywords (C11 and the GNU ones the compiler knows without underscores).
            "auto break case char const continue default do double else enum extern float for "
            "goto if inline int long register restrict return short signed sizeof static struct "
            "switch typedef union unsigned void volatile while _Bool _Complex _Imaginary "
            "_Alignas _Alignof _Atomic _Generic _Noreturn _Static_assert _Thread_local asm "
            "typeof",
            // Predefined by the compiler for Linux targets.
            "linux unix",
            // "Typy.h".
            "uchar schar ushort sshort uint sint ulong slong ulong64 slong64 constStr fd_t "
            "STR_KROTKI STR_SREDNI STR_DLUGI",
            // "TypyNet.h".
            "TPracaSieciowa koordynacja_we koordynacja_wy wymiana_danych zrodlo_czasu monitoring "
            "KO_NONE WD_NONE TSRC_NONE KO_SIMPLE_INPUT KO_REALTIME_CLOCK KO_Q38_RAW_RS485 "
            "KO_Q38_UDP_ETH KO_VLM_UDP_ETH WD_UDP_BCAST_ETH TSRC_MASTER TSRC_CHUB TSRC_NTP "
            "TSRC_GPS CHUB_ETHERNET",
            // "TypyAPP.h": the interface, the members the notation reaches and what user code
            // reads from the returned structures.
            "TZmienneAPP MAX_ZMIENNYCH_EXPORTOWYCH MAX_ZMIENNYCH_UZYTKOWNIKA WZakresie "
            "TCzasSterownika TStanSOTU SetLampka GetLicznikDet tm_month "
            "GetTime GetTB GetTC GetCzasFazy GetPR GetPRz DebugOutput GetNowaSekunda SetWy24V "
            "GetWy24V GetSwieto GetNumerFazy GetNumerFazyPoprzedniej GetWzbudzenieFazy "
            "GetOkresFazy GetCzasOkresuFazy GetKolorGrupy GetStanGrupy GetOkresGrupy "
            "GetCzasOkresuGrupy GetCzasZielonegoGrupy GetCzasCzerwonegoGrupy "
            "GetCzasWzbudzeniaGrupy GetWzbudzenieGrupy SetKolorGrupy GetStanGrupyObcej "
            "GetOkresGrupyObcej GetWzbudzenieDetektora GetStanDetektora GetLicznikDetektora "
            "GetWzbudzenieDetektoraObcego GetStanDetektoraObcego GetLicznikDetektoraObcego "
            "GetProgramSterownikaObcego GetFazaSterownikaObcego GetTBSterownikaObcego "
            "ZmienneEksportowe ZmienneUzytkownika GetZmiennaObca SetGrupa SetTor AddLog "
            "GetKolejka ClearKolejka GetVDV StanSOTU "
            "tm tm_sec tm_min tm_hour tm_mday tm_mon tm_year tm_wday tm_yday tm_isdst tm_gmtoff "
            "tm_zone "
            "VDVFrame punkt priorytet kierunek linia kurs petla dlugosc opoznienie typ_meldunku "
            "timestamp "
            "forces WalkHolds ConflictDetected LampFault forceStage SOTUstage dimMode resetDets "
            "exitFault SOTUcontrol Unitcontrol greens dets progMode extraf misc",
            // "TypySO.h": types and constants.
            "TTMZ TRegJasnosci TTermin STermin TCzasyDetektora TGrupa TSterObcy TGrupaObca "
            "TDetObcy TDetektor TKolejka TKanalPomiarowy TProgStatystyki TPrzejscia TSpisModulow "
            "TModul TGrupaTrends TDaneTrends TWy24V TZmiennaObca TZmiennaUzytkownika "
            "TPunktMeldunkowy TProgram TZmienneSO TProgramFG TFazyFaza TProgramG TFazaG TGrupaG "
            "tpZM tpFG tpGR tpTR detNO detPP detDI detDP detBL TRYB_NADRZEDNY TRYB_KOORDYNOWANY "
            "TRYB_HARMONOGRAM TRYB_CENTR_STER TRYB_WYM_DAN PRZEJSCIA_BRAK PRZEJSCIA_DP "
            "PRZEJSCIA_OUT MAX_GRUP MAX_DET MAXFAZ MAX_DET_W_KOLEJCE opFPoc opZMax opZPrg opTSSt "
            "opF1 opWWF opTB0 sygR sygY sygG sygRY sygRB sygYB sygGB sygVR OKRES_ZATRZYMANY "
            "OKRES_CZERWONE_ROZSZERZONE OKRES_ZOLTO_CZERWONE OKRES_ZIELONE_MINIMALNE "
            "OKRES_ZIELONE_G1 OKRES_ZIELONE_G2 OKRES_ZIELONE_G3 OKRES_ZIELONE_G4 "
            "OKRES_ZIELONE_G5 OKRES_ZIELONE_ROZSZERZONE OKRES_ZIELONE_MIGAJACE OKRES_ZOLTE "
            "OKRES_CZERWONE_MINIMALNE TWybor TOkresG SCzasDetektora TDetektorKolejki SPrzejscie "
            "TFunkcjaWarunku TFunkcjaAkcji MAX_DET_OBCYCH MAX_GRUP_OBCYCH MAX_STEROWNIKOW "
            "MAX_PROGRAMOW MAX_TERMINOW MAX_WY24V MAX_MODULOW MAX_WYBOROW MAX_OKRESOW "
            "MAX_DET_FAZY VELMORA_TYPY_H VELMORA_TYPYAPP_H VELMORA_TYPYNET_H VELMORA_TYPYSO_H",
            // The generated file and the syntax-check file.
            "_typyh _w _so ws n TMZ RegJasnosci Terminy Programy Grupy SterObce GrupyObce "
            "DetObce Detektory QueueChannels StatisticChannels StatisticThresholds SetNrProgramu "
            "PrzedObliczeniami PoObliczeniach RazNaSekunde Przejscia SpisModulow Moduly "
            "PracaSieciowa GrupaTrends DaneTrends Wy24V ZmObce UserVars ReportingPoints "
            "AfterVDVFrame ZmienneSO InitSO so_init so_end "
            "Funkcja PoWyborze PrzedWyborem WarunekPodtrzymania Warunek",
            // Fixed words of the notation.
            "Czas TB TC TF PR NS SetLampka Swieto Faza_W Faza Faza_P Faza_O Faza_TO Czas_Rok "
            "Czas_Miesiac Czas_Dzien Czas_Dzien_tygodnia Czas_Dzien_roku Czas_Godzina "
            "Czas_Minuta Czas_Sekunda Czas_Letni PRz DEBUG _DEBUG PROSTO LEWO PRAWO REJESTRACJA "
            "PRZYJAZD ODJAZD DRZWI LSA SOTU_Force SOTU_Forces SOTU_WalkHold SOTU_WalkHolds "
            "SOTU_Extra SOTU_Extras SOTU_Misc SOTU_Miscs SOTU_Misc_Y SOTU_Misc_0 SOTU_Misc_1 "
            "SOTU_Stage SOTU_Stage_AUTO SOTU_Control OKR_A OKR_B OKR_C OKR_D OKR_E OKR_F OKR_G "
            "OKR_H OKR_I OKR_J OKR_K OKR_L",
        };
        for (const char *list : lists)
            for (const QString &w :
                 QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts))
                set.insert(w);
        return set;
    }();
    return words;
}

// Names of the generated tables and functions that carry a number.
const QRegularExpression &generatedPattern()
{
    static const QRegularExpression re(QStringLiteral(
        "^(?:CzasyDetektoraP\\d+|ProgramFG\\d+|ProgramGR\\d+|_fWy24V_\\d+"
        "|_WpP\\d+F\\d+|_PrP\\d+F\\d+|_PoP\\d+F\\d+|_War\\d+P\\d+F\\d+|_PrzWP\\d+F\\d+"
        "|_PoWP\\d+F\\d+|_W\\d+P\\d+F\\d+|_FD\\d+P\\d+G\\d+|_FK\\d+P\\d+G\\d+|_FDGP\\d+G\\d+"
        "|_WPGP\\d+G\\d+|_WZGP\\d+G\\d+|_BSGP\\d+G\\d+)$"));
    return re;
}

} // namespace

bool IsReservedName(const QString &name)
{
    return reservedWords().contains(name) || name.startsWith(QLatin1String("__")) ||
           generatedPattern().match(name).hasMatch();
}
