/*
 * Implements the program classes and the global list Programy. KopiujDo always copies the base
 * fields and adds a class's own fields only when the destination has that class as its dynamic
 * type. Clone goes through the copy constructors. TProgramy holds programs by 0-based position:
 * GetProg returns nullptr outside the range, while the typed getters and the editing calls throw
 * TError.
 */
#include "model/Programs.h"

#include "model/Error.h"
#include "model/Helpers.h"

#include <QRandomGenerator>

#include <algorithm>

TProgramy Programy;

namespace {

// "Pr" and a random number 0..998; editors replace it with the next free name at once.
TAnsiString randomProgramName()
{
    return QByteArrayLiteral("Pr") + QByteArray::number(QRandomGenerator::global()->bounded(999));
}

// Clamps IleFaz to MaxFaz so that loops over Fazy stay inside the array whatever count is stored.
int usedPhases(const TProgram &p)
{
    return qMin<int>(p.IleFaz, MaxFaz);
}

} // namespace

// Copies only the fields common to every program class; the KopiujDo overrides add the rest.
void TProgram::KopiujBazeDo(TProgram &dest) const
{
    dest.Typ = Typ;
    dest.Numer = Numer;
    dest.Nazwa = Nazwa;
    dest.Cykl = Cykl;
    dest.Offset = Offset;
    dest.Koordynacja = Koordynacja;
    dest.IleFaz = IleFaz;
}

void TProgram::KopiujDo(TProgram &dest) const
{
    KopiujBazeDo(dest);
}

TProgramGrupowy::TProgramGrupowy()
{
    Typ = TypGrupowy;
    Nazwa = randomProgramName();
}

std::unique_ptr<TProgram> TProgramGrupowy::Clone() const
{
    return std::make_unique<TProgramGrupowy>(*this);
}

void TProgramGrupowy::KopiujDo(TProgram &dest) const
{
    KopiujBazeDo(dest);
    // When dest is of another class, only the base fields arrive, and no error is raised.
    if (auto *d = dynamic_cast<TProgramGrupowy *>(&dest)) {
        d->Fazy = Fazy;
        d->Grupy = Grupy;
    }
}

TProgramFazowoGrupowy::TProgramFazowoGrupowy()
{
    Typ = TypFazowoGrupowy;
    Nazwa = randomProgramName();
}

// Copies the base part and then phases 1..IleFaz only. The other Fazy slots, index 0 included,
// stay as Fazy's construction leaves them, so Clone carries only the used phases.
TProgramFazowoGrupowy::TProgramFazowoGrupowy(const TProgramFazowoGrupowy &other) : TProgram(other)
{
    other.KopiujFazyDo(*this);
}

void TProgramFazowoGrupowy::KopiujFazyDo(TProgramFazowoGrupowy &dest) const
{
    const int n = usedPhases(*this);
    for (int i = 1; i <= n; ++i)
        dest.Fazy[i] = Fazy[i];
}

std::unique_ptr<TProgram> TProgramFazowoGrupowy::Clone() const
{
    return std::make_unique<TProgramFazowoGrupowy>(*this);
}

void TProgramFazowoGrupowy::KopiujDo(TProgram &dest) const
{
    KopiujBazeDo(dest);
    if (auto *d = dynamic_cast<TProgramFazowoGrupowy *>(&dest))
        KopiujFazyDo(*d);
}

TProgramWE::TProgramWE()
{
    Typ = TypPrWE;
    Nazwa = TypPrWE;
}

std::unique_ptr<TProgram> TProgramWE::Clone() const
{
    return std::make_unique<TProgramWE>(*this);
}

void TProgramWE::KopiujDo(TProgram &dest) const
{
    // Through the base-class call, a TProgramFazowoGrupowy destination gets the base and phase
    // data. Only a TProgramWE destination also gets SYB, SY and SR.
    TProgramFazowoGrupowy::KopiujDo(dest);
    if (auto *d = dynamic_cast<TProgramWE *>(&dest)) {
        d->SYB = SYB;
        d->SY = SY;
        d->SR = SR;
    }
}

TProgramZM::TProgramZM()
{
    Typ = TypPrZM;
    Nazwa = TypPrZM;
}

std::unique_ptr<TProgram> TProgramZM::Clone() const
{
    return std::make_unique<TProgramZM>(*this);
}

void TProgramZM::KopiujDo(TProgram &dest) const
{
    KopiujBazeDo(dest);
    if (auto *d = dynamic_cast<TProgramZM *>(&dest))
        d->Grupy = Grupy;
}

TProgramTrends::TProgramTrends()
{
    Typ = TypTrends;
}

std::unique_ptr<TProgram> TProgramTrends::Clone() const
{
    return std::make_unique<TProgramTrends>(*this);
}

void TProgramTrends::KopiujDo(TProgram &dest) const
{
    KopiujBazeDo(dest);
    if (auto *d = dynamic_cast<TProgramTrends *>(&dest)) {
        d->NrProgTrends = NrProgTrends;
        d->TypProgTrens = TypProgTrens;
    }
}

// These test by dynamic_cast, so a null pointer gives false. IsFazowoGrupowy is also true for a
// TProgramWE, which derives from TProgramFazowoGrupowy.
bool IsGrupowy(const TProgram *p)
{
    return dynamic_cast<const TProgramGrupowy *>(p) != nullptr;
}

bool IsFazowoGrupowy(const TProgram *p)
{
    return dynamic_cast<const TProgramFazowoGrupowy *>(p) != nullptr;
}

bool IsWE(const TProgram *p)
{
    return dynamic_cast<const TProgramWE *>(p) != nullptr;
}

bool IsZM(const TProgram *p)
{
    return dynamic_cast<const TProgramZM *>(p) != nullptr;
}

bool IsTrends(const TProgram *p)
{
    return dynamic_cast<const TProgramTrends *>(p) != nullptr;
}

TProgram *TProgramy::GetProg(int i) const
{
    if (i < 0 || i >= Ilosc())
        return nullptr;
    return fItems[size_t(i)].get();
}

namespace {

template <typename T>
T *viewAs(const TProgramy &list, int i, const char *kind)
{
    // For an out-of-range i, GetProg returns nullptr, so this throws the same wrong-kind message
    // as for a program of another class. GetProgFazowy also accepts a TProgramWE.
    auto *p = dynamic_cast<T *>(list.GetProg(i));
    if (!p)
        throw TError(QStringLiteral("Program na pozycji %1 nie jest programem %2")
                         .arg(i)
                         .arg(QLatin1String(kind)));
    return p;
}

} // namespace

TProgramGrupowy *TProgramy::GetProgGrupowy(int i) const
{
    return viewAs<TProgramGrupowy>(*this, i, "grupowym");
}

TProgramFazowoGrupowy *TProgramy::GetProgFazowy(int i) const
{
    return viewAs<TProgramFazowoGrupowy>(*this, i, "fazowo-grupowym");
}

TProgramWE *TProgramy::GetProgWE(int i) const
{
    return viewAs<TProgramWE>(*this, i, "wejściowym");
}

TProgramTrends *TProgramy::GetProgTrends(int i) const
{
    return viewAs<TProgramTrends>(*this, i, "TRENDS");
}

// Appends to whatever the list already holds, ZM first and WE second; the list is not cleared.
void TProgramy::Init()
{
    Add(std::make_unique<TProgramZM>());
    Add(std::make_unique<TProgramWE>());
}

// Each program is copied through its virtual Clone, so the copy holds programs of the same
// classes.
TProgramy TProgramy::Clone() const
{
    TProgramy copy;
    copy.fItems.reserve(fItems.size());
    for (const TPtr &p : fItems)
        copy.fItems.push_back(p->Clone());
    return copy;
}

void TProgramy::Add(TPtr program)
{
    if (!program)
        throw TError(QStringLiteral("Brak programu do dodania"));
    fItems.push_back(std::move(program));
}

void TProgramy::Insert(int i, TPtr program)
{
    if (!program)
        throw TError(QStringLiteral("Brak programu do dodania"));
    if (i < 0 || i > Ilosc())
        throw TError(QStringLiteral("Pozycja programu %1 poza zakresem 0..%2").arg(i).arg(Ilosc()));
    fItems.insert(fItems.begin() + i, std::move(program));
}

const TProgramy::TPtr &TProgramy::Ptr(int i) const
{
    if (i < 0 || i >= Ilosc())
        throw TError(
            QStringLiteral("Pozycja programu %1 poza zakresem 0..%2").arg(i).arg(Ilosc() - 1));
    return fItems[size_t(i)];
}

TProgramy::TPtr TProgramy::Extract(int i)
{
    // Ptr checks i before the erase, so an out-of-range i throws and leaves the list unchanged.
    TPtr p = Ptr(i);
    fItems.erase(fItems.begin() + i);
    return p;
}

void TProgramy::Move(int from, int to)
{
    TPtr p = Ptr(from);
    // to is checked against the size before the erase, and it remains a valid insert position
    // afterwards. Example with three programs: Move(0, 2) erases position 0, leaving two, then
    // inserts at 2, the end.
    if (to < 0 || to >= Ilosc())
        throw TError(
            QStringLiteral("Pozycja programu %1 poza zakresem 0..%2").arg(to).arg(Ilosc() - 1));
    fItems.erase(fItems.begin() + from);
    fItems.insert(fItems.begin() + to, std::move(p));
}

// Matches by pointer identity, not by content, and gives -1 when the list does not hold that
// object.
int TProgramy::IndexOf(const TProgram *program) const
{
    for (int i = 0; i < Ilosc(); ++i) {
        if (fItems[size_t(i)].get() == program)
            return i;
    }
    return -1;
}

namespace {

template <typename TPhases>
void collectStrayChoices(const TPhases &phases, int phaseCount, std::vector<TStrayChoice> &out)
{
    for (int f = 1; f <= phaseCount; ++f) {
        const TWybory &choices = phases[f].Wybor;
        // A phase's choices are read only up to the phase count and never beyond MaxWybor. A
        // choice is stray when its condition is not EmptyStr and its target lies outside
        // 1..phaseCount. With three phases, a target of 0 or 5 is reported as {phase, choice,
        // target}.
        for (int c = 1; c <= std::min(phaseCount, MaxWybor); ++c) {
            const TWybor &choice = choices[c];
            if (!EmptyStr(choice.Warunek) && (choice.Faza < 1 || choice.Faza > phaseCount))
                out.push_back({f, c, choice.Faza});
        }
    }
}

} // namespace

std::vector<TStrayChoice> StrayChoices(const TProgram &program)
{
    std::vector<TStrayChoice> out;
    const int phases = std::min<int>(program.IleFaz, MaxFaz);
    // A TProgramWE takes the phase-group branch. A program of neither class gives an empty list.
    if (const auto *g = dynamic_cast<const TProgramGrupowy *>(&program))
        collectStrayChoices(g->Fazy, phases, out);
    else if (const auto *fg = dynamic_cast<const TProgramFazowoGrupowy *>(&program))
        collectStrayChoices(fg->Fazy, phases, out);
    return out;
}
