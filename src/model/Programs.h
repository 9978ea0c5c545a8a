// The signal programs of the open project: one class per program kind under TProgram, and the
// ordered list Programy that the tables refer to by position (0 = flashing yellow, 1 = entry).
#pragma once

#include "model/AnsiText.h"
#include "model/FixedTable.h"

#include <QtGlobal>

#include <array>
#include <memory>
#include <vector>

// 64 groups packed into 8 bytes, most significant bit of the first byte first (see SetBit).
using TGroupBits = std::array<quint8, 8>;

inline constexpr int MaxFaz = 32;     // phases per program
inline constexpr int MaxGrupPG = 64;  // group entries of a group program
inline constexpr int MaxWybor = 32;   // candidate next phases of a phase
inline constexpr int MaxOkresow = 12; // periods of a group inside a group program
inline constexpr int MaxDetFazy = 32; // detectors of a phase or of a group entry
inline constexpr int MaxOkresyFG = 6; // period times of a phase-group phase

// One candidate next phase; a list of them ends at the first entry with an empty condition.
struct TWybor
{
    quint8 Faza = 0;
    TAnsiString Warunek;
};

using TWybory = TFixedTable<TWybor, MaxWybor>;

// Phase of a group program.
struct TFazaPG
{
    TAnsiString Opis;
    TGroupBits Grupy{};
    quint32 Opcje = 0; // 0x20: program change allowed from this phase
    quint8 Tmin = 0;
    quint8 TMax = 0;
    TAnsiString WarPodtrzymania;
    TAnsiString PrzedWyborem;
    TAnsiString PoWyborze;
    TWybory Wybor;
};

// One of the twelve successive periods of a group inside a group program.
struct TOkresPG
{
    quint8 T = 0;
    quint8 K = 0;
    TAnsiString FDet;
    TAnsiString FZak;
};

// One signal group inside a group program.
struct TGrupaPG
{
    quint8 NrGrupy = 0;
    TFixedTable<TOkresPG, MaxOkresow> Okres;
    quint16 Opcje = 0;
    quint8 IleDet = 0;
    TFixedTable<quint8, MaxDetFazy> Detektory;
    TAnsiString FDetGlobalne;
    TAnsiString WarPrzedlGlobalny;
    TAnsiString WarZatrzymaniaGrupy;
    TAnsiString BlokadaStartu;
};

// Phase-group phase option bits, named after what the controller does with them: 0x80 restarts
// the cycle time at the phase, 0x08 marks the phase the program starts with.
inline constexpr quint32 OpcjaFazyPoczatkowa = 0x80;
inline constexpr quint32 OpcjaFazyZawszeMax = 0x40;
inline constexpr quint32 OpcjaFazyZmianaProgramu = 0x20;
inline constexpr quint32 OpcjaFazyTylkoStart = 0x10;
inline constexpr quint32 OpcjaFazyStartowa = 0x08;

// The phase options as the engineer sees them, in the editors and in the printout (UTF-8).
struct TPhaseOptionLabel
{
    const char *Label;
    quint32 Mask;
};
inline constexpr TPhaseOptionLabel PhaseGroupOptionLabels[] = {
    {"Zerowanie cyklu", OpcjaFazyPoczatkowa},     {"Zawsze do maksimum", OpcjaFazyZawszeMax},
    {"Zmiana programu", OpcjaFazyZmianaProgramu}, {"Tylko sekwencja startowa", OpcjaFazyTylkoStart},
    {"Faza początkowa", OpcjaFazyStartowa},
};
// A group program's phase offers three of them.
inline constexpr TPhaseOptionLabel GroupOptionLabels[] = {
    {"Zerowanie cyklu", OpcjaFazyPoczatkowa},
    {"Zmiana programu", OpcjaFazyZmianaProgramu},
    {"Faza początkowa", OpcjaFazyStartowa},
};

// Phase of a phase-group program.
struct TFazyFaza
{
    TAnsiString Opis;
    TGroupBits Grupy{};
    quint8 IleDet = 0;
    TFixedTable<quint8, MaxDetFazy> Detektory;
    // Green hold time of every group on the move to every target phase: TPG[target][group].
    TFixedTable<TFixedTable<quint8, MaxGrupPG>, MaxFaz> TPG;
    quint32 Opcje = 0;
    TFixedTable<quint8, MaxOkresyFG> Okresy; // minimum time, then T1..T5
    TAnsiString WarPodtrzymania;
    TAnsiString PrzedWyborem;
    TAnsiString PoWyborze;
    TWybory Wybor;
};

// Base of every program kind. Typ names the kind; the project file identifies the class by it.
class TProgram
{
public:
    virtual ~TProgram() = default;

    // A new object of the same class with a copy of every field.
    virtual std::unique_ptr<TProgram> Clone() const = 0;
    // Copies the base fields into dest always, this class's own fields only when dest is of
    // this class or a subclass of it.
    virtual void KopiujDo(TProgram &dest) const;

    TAnsiString Typ;
    qint32 Numer = 0;
    TAnsiString Nazwa;
    quint8 Cykl = 0;
    quint8 Offset = 0;
    quint8 Koordynacja = 0; // 0 none, 1 RS-485, 2 LAN, 3 clock, 4 24 V input
    quint8 IleFaz = 0;

protected:
    TProgram() = default;
    TProgram(const TProgram &) = default;
    TProgram &operator=(const TProgram &) = default;
    void KopiujBazeDo(TProgram &dest) const;
};

inline const TAnsiString TypGrupowy = QByteArrayLiteral("Grupowy");
inline const TAnsiString TypFazowoGrupowy = QByteArrayLiteral("Fazowo-grupowy");
inline const TAnsiString TypPrWE = QByteArrayLiteral("PrWE");
inline const TAnsiString TypPrZM = QByteArrayLiteral("PrZM");
inline const TAnsiString TypTrends = QByteArrayLiteral("TRENDS");

class TProgramGrupowy : public TProgram
{
public:
    TProgramGrupowy();
    TProgramGrupowy(const TProgramGrupowy &other) = default;

    std::unique_ptr<TProgram> Clone() const override;
    void KopiujDo(TProgram &dest) const override;

    TFixedTable<TFazaPG, MaxFaz> Fazy;
    TFixedTable<TGrupaPG, MaxGrupPG> Grupy;
};

class TProgramFazowoGrupowy : public TProgram
{
public:
    TProgramFazowoGrupowy();
    // Copies only the first IleFaz phases; the copy's other phases stay zero.
    TProgramFazowoGrupowy(const TProgramFazowoGrupowy &other);

    std::unique_ptr<TProgram> Clone() const override;
    void KopiujDo(TProgram &dest) const override;

    TFixedTable<TFazyFaza, MaxFaz> Fazy;

protected:
    // Copies the first IleFaz phases of this program into dest (IleFaz already set).
    void KopiujFazyDo(TProgramFazowoGrupowy &dest) const;
};

// The entry program: a phase-group program with the start sequence times.
class TProgramWE : public TProgramFazowoGrupowy
{
public:
    TProgramWE();
    TProgramWE(const TProgramWE &other) = default;

    std::unique_ptr<TProgram> Clone() const override;
    void KopiujDo(TProgram &dest) const override;

    quint8 SYB = 0; // flashing yellow before the start
    quint8 SY = 0;  // yellow before the start
    quint8 SR = 0;  // red before the start
};

// The flashing-yellow program. Grupy is kept but not used: the groups' ZM flags decide.
class TProgramZM : public TProgram
{
public:
    TProgramZM();
    TProgramZM(const TProgramZM &other) = default;

    std::unique_ptr<TProgram> Clone() const override;
    void KopiujDo(TProgram &dest) const override;

    TGroupBits Grupy{};
};

class TProgramTrends : public TProgram
{
public:
    TProgramTrends();
    TProgramTrends(const TProgramTrends &other) = default;

    std::unique_ptr<TProgram> Clone() const override;
    void KopiujDo(TProgram &dest) const override;

    quint8 NrProgTrends = 0;
    TAnsiString TypProgTrens;
};

// Ordered list of programs. Entries are shared pointers: emptying the list (as the program list
// window does to store a new order) never destroys a program somebody still holds, and a program
// no longer held anywhere is freed exactly once.
class TProgramy
{
public:
    using TPtr = std::shared_ptr<TProgram>;

    // nullptr when i is negative or not below the count.
    TProgram *GetProg(int i) const;
    // The program at position i viewed as the named class; throws TError when it is not one.
    TProgramGrupowy *GetProgGrupowy(int i) const;
    TProgramFazowoGrupowy *GetProgFazowy(int i) const; // also a TProgramWE
    TProgramWE *GetProgWE(int i) const;
    TProgramTrends *GetProgTrends(int i) const;

    int Ilosc() const { return int(fItems.size()); }

    // Appends a new flashing-yellow and a new entry program.
    void Init();
    // A new list of Clones of these programs, in order.
    TProgramy Clone() const;

    void Add(TPtr program);
    void Insert(int i, TPtr program);
    // Removes the entry at i and returns it; the caller decides whether it lives on.
    TPtr Extract(int i);
    void Move(int from, int to);
    // Empties the list; programs still held elsewhere live on.
    void Clear() { fItems.clear(); }
    int IndexOf(const TProgram *program) const;
    const TPtr &Ptr(int i) const;

    const std::vector<TPtr> &Items() const { return fItems; }

private:
    std::vector<TPtr> fItems;
};

// The program list of the open project.
extern TProgramy Programy;

// A next-phase choice that reaches the controller (its phase and its place among the program's
// first IleFaz, its condition not empty) but leads to a phase the program does not have.
struct TStrayChoice
{
    int Phase = 0;  // 1-based
    int Choice = 0; // 1-based place in the phase's Wybor
    int Target = 0; // the stored Faza, 0 or beyond IleFaz

    bool operator==(const TStrayChoice &) const = default;
};

// Those of a group, phase-group or entry program, by phase and choice; none for other kinds.
std::vector<TStrayChoice> StrayChoices(const TProgram &program);

// Whether the class of the program is (or derives from) the named one.
bool IsGrupowy(const TProgram *p);
bool IsFazowoGrupowy(const TProgram *p); // true for TProgramWE too
bool IsWE(const TProgram *p);
bool IsZM(const TProgram *p);
bool IsTrends(const TProgram *p);
