// A small writer of the old binary project format, for building test files of any release in
// code. It writes what the old releases wrote, section by section, from a plain description;
// counts come from the list sizes unless a test overrides them to build a damaged file.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <array>
#include <optional>

namespace LegacyFixture {

// Primitives of the old format (little-endian, strings as a 32-bit length and the bytes).
class TWriter
{
public:
    void Byte(int v) { fData.append(char(quint8(v))); }
    void Boolean(bool v) { Byte(v ? 1 : 0); }
    void Integer(qint32 v);
    void Float(double v);
    void String(const QByteArray &bytes);
    // Text encoded as Windows-1250.
    void Text(const QString &text);
    void Block(const QByteArray &bytes) { fData.append(bytes); }
    const QByteArray &Data() const { return fData; }

private:
    QByteArray fData;
};

struct TModuleRec
{
    int Id = 128;
    int BaseAddress = 0;
    QString Serial; // from 1.6
};

struct TGroupRec
{
    int Adr = 0, Nr = 1, Typ = 1, Sk = 0;
    int StoredModul = 1; // counted from 1 in the file
    int Kanal = 0;       // from 1.7
    QByteArray Nazwa = "G1";
    QByteArray Sygnalizatory;
    bool ZM = false;
    std::array<quint8, 10>
        Akcje{}; // R1akcja, R2tot, R2uszk, R2akcja, Ytot, Yuszk, Yakcja, Gtot, Guszk, Gakcja
    int DetLamp = 255;
    std::array<quint8, 18> Trends{}; // from 1.8: okr_g, okr_f, okr_a, okr_u
};

struct TDetectorRec
{
    int Adr = 0, Nr = 1;
    int StoredModul = 1;
    int Kanal = 0; // from 1.7
    QByteArray Nazwa = "D1";
    int Typ = 2;
    bool Liczy = false, Negacja = false;
    int Awaria = 0;
    int Lampka = 0; // from 1.6
    int NrExt = 0;  // from 1.8
};

struct TFgPhaseRec
{
    std::array<quint8, 8> Grupy{};
    int IleDet = 0;
    std::array<quint8, 32> Detektory{};
    QByteArray TPG = QByteArray(2048, '\0'); // target phase major
    qint32 Opcje = 0;
    std::array<quint8, 6> Okresy{};
    QByteArray WarPodtrzymania, PrzedWyborem, PoWyborze;
    QByteArray Opis; // stored apart: after the programs (1.5-1.7) or in the trailer (1.10)
};

struct TPgPhaseRec
{
    QByteArray Opis;
    std::array<quint8, 8> Grupy{};
    qint32 Opcje = 0;
    int Tmin = 0, TMax = 0;
};

struct TPgGroupRec
{
    int NrGrupy = 1;
    // Per period: colour, time.
    std::array<std::pair<quint8, quint8>, 12> Okres{};
    qint32 Opcje = 0;
    QList<quint8> Detektory;
    std::optional<int> IleDet; // overrides Detektory.size() for a damaged file
    QByteArray FDetGlobalne;
};

struct TProgramRec
{
    QByteArray Kind = "PrZM";
    QByteArray Nazwa = "PrZM";
    int Cykl = 0, Offset = 0, Koordynacja = 0;
    qint32 Numer = 0;
    std::optional<int> IleFaz;   // overrides the phase count for a damaged file
    int SYB = 0, SY = 0, SR = 0; // entry program
    QList<TFgPhaseRec> FgPhases;
    QList<TPgPhaseRec> PgPhases;
    QList<TPgGroupRec> PgGroups; // one per group of the project
    QByteArray TypProgTrens;     // TRENDS program
    int NrProgTrends = 0;
};

struct TVariableRec
{
    QByteArray Name, Type, Initial, Comment;
};

struct TUserVarRec
{
    QString Name;
    qint32 InitialValue = 0;
    QString Description;
    bool ReadOnly = false;
};

struct TOutputRec
{
    int Adr = 0, Nr = 1, Modul = 0, Kanal = 0, TypWyjscia = 1, TypLampki = 0, Grupa = 1,
        Detektor = 1;
    QByteArray Nazwa = "W1", Funkcja;
};

struct TOldProject
{
    // Identification, in file order.
    QString City = QStringLiteral("Kraków"), ObjectName = QStringLiteral("Rondo"), ControllerType,
            Investor, Designer, ProjectCompany, ProjectDate = QStringLiteral("2009-04"),
            ProjectSymbol, Programmer, ProgramCompany, ProgramDate, ProgramVersion, Notes;

    QList<TModuleRec> Modules;
    QList<TGroupRec> Groups;
    QList<TDetectorRec> Detectors;
    QList<QByteArray> Controllers;      // names; IP and description derived
    QList<QByteArray> ForeignGroups;    // names
    QList<QByteArray> ForeignDetectors; // names
    int ScheduleSlots = 0;
    QList<TProgramRec> Programs;
    // Count overrides for damaged files.
    std::optional<int> IloscGrup, IloscDet, IloscProg, IloscSter, IloscTerminow, IloscGrupObcych,
        IloscDetObcych, IloscWy24V, TrendsColourCount;

    int IloscProgF = 0;
    int NrPZM = 0, NrPWE = 1;
    QByteArray NazwaSter = "S1";
    int TGBPiesza = 5, TGBTramwaj = 6, TRYKolowa = 2, TYKolowa = 3;
    int Koordynacja = 0, TrybPracy = 0, ZrodloCzasu = 3;
    int Aggregation = 5, Przyciski = 1, PulpitPolic = 0, Menu = -1, Debug = 0;
    int VirtualGroups = 0, NumerProgAw = 0;
    QByteArray LokalIP = "10.0.0.5"; // from 1.4

    int DimmingMode = 2, CityIndex = 17;
    qint32 OnCorrection = -5, OffCorrection = 7, Longitude = 1995413, Latitude = 5007183;

    // n x n bytes each, ending group major; empty means every cell 255.
    QByteArray BaseMatrix, CorMatrix;

    QByteArray Functions[4] = {"fs();", "przed();", "po();", "raz();"};
    QList<TVariableRec> Globals, Exported, Imported;

    bool TrendsJest = true;
    quint32 TrendsIdSk = 7, TrendsCrc = 0xABCDEF01, TrendsLen = 100;
    QList<TOutputRec> Outputs;
    QString NetworkText = QStringLiteral("VELMOR_ID=K1\nIPV4_ADDR=10.1.2.3");

    // 1.10 trailer.
    std::array<quint8, 6> Signals{
        9, 8, 7, 6, 5, 4}; // TGBRower, TGBPiesza, TYZoltaMig, TRYKolowa2, TGBKolowa2, TYKolowa2
    int ExitSeqR = 11, ExitSeqYB = 12;
    std::optional<QList<TUserVarRec>> UserVars; // absent: the file ends after the exit sequence
};

// The body of a file of the given release (1..10 = releases 1.1 .. 1.10), without the header.
QByteArray Body(int release, const TOldProject &project);
// The whole file: compressed container with the release's version header.
QByteArray File(int release, const TOldProject &project);

// A small project with one of everything: two modules, two groups, two detectors, a foreign
// controller, group and detector, two schedule slots, the flashing-yellow and entry programs,
// a phase-group program and a group program.
TOldProject Sample();

} // namespace LegacyFixture
