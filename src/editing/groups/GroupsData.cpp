#include "editing/groups/GroupsData.h"

#include "model/Error.h"
#include "model/Names.h"
#include "model/ReservedNames.h"

#include <QRegularExpression>

#include <algorithm>
#include <tuple>

const std::array<QString, 4> SkrzyzowaniaGrup = {QStringLiteral("A"), QStringLiteral("B"),
                                                 QStringLiteral("C"), QStringLiteral("D")};

const std::array<QString, 5> AkcjeGrup = {QString(), QStringLiteral("Bez kontroli"),
                                          QStringLiteral("Sygnalizacja"), QStringLiteral("ZM"),
                                          QStringLiteral("Wyłączenie")};

namespace {

// A drop-down shows the entry of its code; a code no entry has (a damaged or newer file) is
// shown as its number, and kept until the user picks an entry.
template <size_t N>
QString codeText(const std::array<QString, N> &list, int code)
{
    return size_t(code) < N ? list[size_t(code)] : QString::number(code);
}

template <size_t N>
bool setCode(const std::array<QString, N> &list, const QString &text, quint8 &code)
{
    const auto it = std::find(list.begin(), list.end(), text);
    if (it != list.end()) {
        code = quint8(it - list.begin());
        return true;
    }
    // The unknown code's own text: nothing was chosen.
    return text == QString::number(code);
}

bool sameGroup(const TRGrup &a, const TRGrup &b)
{
    const auto fields = [](const TRGrup &g) {
        return std::tie(g.Adr, g.Nr, g.Typ, g.Sk, g.Modul, g.Kanal, g.Nazwa, g.Sygnalizatory, g.ZM,
                        g.R1akcja, g.R2tot, g.R2uszk, g.R2akcja, g.Ytot, g.Yuszk, g.Yakcja, g.Gtot,
                        g.Guszk, g.Gakcja, g.DetLamp, g.NrExt, g.okr_g, g.okr_f, g.okr_a, g.okr_u);
    };
    return fields(a) == fields(b);
}

bool sameForeign(const TRGrupyObce &a, const TRGrupyObce &b)
{
    return a.Nazwa == b.Nazwa && a.grupa == b.grupa && a.sterownik == b.sterownik;
}

// The categories the groups window does not edit; its own two are checked against the working
// copies, so a name freed or taken in this window counts as the user left it.
bool usedOutsideGroups(const QString &name)
{
    return SzukajNazwyDetektora(name) || SzukajNazwyDetektoraObcego(name) ||
           SzukajNazwyProgramu(name) || SzukajZmiennychGlobalnych(name) ||
           SzukajNazwyOut24V(name) || SzukajNazwyZmExport(name) || SzukajNazwyZmImport(name);
}

bool validName(const QString &name)
{
    return CzyNazwa(name) && !IsReservedName(name);
}

void fixRule(quint8 &uszk, quint8 &tot)
{
    if (uszk == 0)
        uszk = 1;
    if (tot == 0)
        tot = 1;
}

bool validController(int sterownik)
{
    return sterownik >= 0 && sterownik < qMin<int>(rc.IloscSter, MaxSter);
}

QString controllerName(int sterownik)
{
    return validController(sterownik) ? AnsiToText(Sterowniki[sterownik + 1].Nazwa) : QString();
}

} // namespace

std::optional<TLampRule> ParseLampRule(const QString &text)
{
    static const QRegularExpression form(QStringLiteral("^([0-9]) z ([0-9])$"));
    const QRegularExpressionMatch m = form.match(text.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const int uszk = m.captured(1).toInt();
    const int tot = m.captured(2).toInt();
    if (uszk == 0 || tot == 0 || tot < uszk)
        return std::nullopt;
    return TLampRule{quint8(uszk), quint8(tot)};
}

QString LampRuleText(quint8 uszk, quint8 tot)
{
    return QStringLiteral("%1 z %2").arg(uszk).arg(tot);
}

QString NameExistsMessage(const QString &name)
{
    return QStringLiteral("Nazwa: \"%1\" już istnieje").arg(name);
}

QString InvalidNameMessage(const QString &name)
{
    return QStringLiteral("Nazwa zmiennej \"%1\" nie jest poprawna\r\nNazwa musi zaczynać się od "
                          "litery i zawierać następujące znaki: [A..Z a..z 0..9 _ ]")
        .arg(name);
}

void TGroupsData::Load()
{
    fGroups = Grupy;
    fGroupCount = qMin<int>(rc.IloscGrup, MaxGrup);
    for (int r = 1; r <= fGroupCount; ++r) {
        TRGrup &g = fGroups[r];
        fixRule(g.R2uszk, g.R2tot);
        fixRule(g.Yuszk, g.Ytot);
        fixRule(g.Guszk, g.Gtot);
    }
    fForeign.clear();
    const int count = qMin<int>(rc.IloscGrupObcych, MaxForeign);
    for (int i = 1; i <= count; ++i) {
        const TRGrupyObce &g = GrupyObce[i];
        fForeign.append({g.sterownik, g.grupa, AnsiToText(g.Nazwa)});
    }
}

QString TGroupsData::CellText(int r, int column) const
{
    const TRGrup &g = fGroups[r];
    switch (column) {
    case gcPozNr:
        return QString::asprintf("%2d.%d [%2d]", g.Adr, g.Kanal + 1, g.Nr);
    case gcSk:
        return codeText(SkrzyzowaniaGrup, g.Sk);
    case gcTyp:
        return codeText(TypyGrupOkna, g.Typ);
    case gcNazwa:
        return AnsiToText(g.Nazwa);
    case gcSygnalizatory:
        return AnsiToText(g.Sygnalizatory);
    case gcR1akcja:
        return codeText(AkcjeGrup, g.R1akcja);
    case gcR2regula:
        return LampRuleText(g.R2uszk, g.R2tot);
    case gcR2akcja:
        return codeText(AkcjeGrup, g.R2akcja);
    case gcYregula:
        return LampRuleText(g.Yuszk, g.Ytot);
    case gcYakcja:
        return codeText(AkcjeGrup, g.Yakcja);
    case gcGregula:
        return LampRuleText(g.Guszk, g.Gtot);
    case gcGakcja:
        return codeText(AkcjeGrup, g.Gakcja);
    case gcNrExt:
        // 0 and 255 both mean "no external number".
        return g.NrExt == 0 || g.NrExt == 255 ? QString() : QString::number(g.NrExt);
    default:
        return {};
    }
}

bool TGroupsData::SetCell(int r, int column, const QString &entry)
{
    TRGrup &g = fGroups[r];
    const QString text = entry.trimmed();
    const auto setRule = [&](quint8 &uszk, quint8 &tot) {
        const std::optional<TLampRule> rule = ParseLampRule(text);
        if (!rule)
            return false;
        uszk = rule->Uszk;
        tot = rule->Tot;
        return true;
    };
    switch (column) {
    case gcSk:
        return setCode(SkrzyzowaniaGrup, text, g.Sk);
    case gcTyp:
        return setCode(TypyGrupOkna, text, g.Typ);
    case gcNazwa:
        // A reserved word is an identifier: it stays in the cell and the store names it.
        g.Nazwa = TextToAnsi(text.isEmpty() || CzyNazwa(text) ? text : BadNameText);
        return text.isEmpty() || CzyNazwa(text);
    case gcSygnalizatory:
        g.Sygnalizatory = TextToAnsi(text);
        return true;
    case gcR1akcja:
        return setCode(AkcjeGrup, text, g.R1akcja);
    case gcR2regula:
        return setRule(g.R2uszk, g.R2tot);
    case gcR2akcja:
        return setCode(AkcjeGrup, text, g.R2akcja);
    case gcYregula:
        return setRule(g.Yuszk, g.Ytot);
    case gcYakcja:
        return setCode(AkcjeGrup, text, g.Yakcja);
    case gcGregula:
        return setRule(g.Guszk, g.Gtot);
    case gcGakcja:
        return setCode(AkcjeGrup, text, g.Gakcja);
    case gcNrExt: {
        if (text.isEmpty()) {
            g.NrExt = 0;
            return true;
        }
        static const QRegularExpression digits(QStringLiteral("^[0-9]{1,3}$"));
        if (!digits.match(text).hasMatch() || text.toInt() > 254)
            return false;
        g.NrExt = quint8(text.toInt());
        return true;
    }
    default:
        return false;
    }
}

void TGroupsData::MoveGroup(int from, int to)
{
    if (from == to || from < 1 || to < 1 || from > fGroupCount || to > fGroupCount)
        return;
    // The description travels; the output slot (address, channel, number, module) stays.
    const auto slot = [](const TRGrup &g) { return std::tuple(g.Adr, g.Nr, g.Modul, g.Kanal); };
    std::array<std::tuple<quint8, quint8, quint8, quint8>, MaxGrup + 1> slots;
    for (int r = 1; r <= fGroupCount; ++r)
        slots[size_t(r)] = slot(fGroups[r]);
    const TRGrup moved = fGroups[from];
    if (from < to) {
        for (int r = from; r < to; ++r)
            fGroups[r] = fGroups[r + 1];
    } else {
        for (int r = from; r > to; --r)
            fGroups[r] = fGroups[r - 1];
    }
    fGroups[to] = moved;
    for (int r = 1; r <= fGroupCount; ++r) {
        TRGrup &g = fGroups[r];
        std::tie(g.Adr, g.Nr, g.Modul, g.Kanal) = slots[size_t(r)];
    }
}

void TGroupsData::AddForeign()
{
    InsertForeign(int(fForeign.size()));
}

void TGroupsData::InsertForeign(int i)
{
    if (fForeign.size() >= MaxForeign)
        throw TError(QStringLiteral("Nie można dodać więcej niż %1 grup obcych").arg(MaxForeign));
    fForeign.insert(qBound(0, i, int(fForeign.size())), TForeignGroupRow{});
}

void TGroupsData::RemoveForeign(int i)
{
    if (i >= 0 && i < fForeign.size())
        fForeign.removeAt(i);
}

QStringList TGroupsData::errors(bool firstOnly, TPart part) const
{
    QStringList list;
    QStringList ownNames, foreignNames;
    for (int r = 1; r <= fGroupCount; ++r)
        ownNames.append(AnsiToText(fGroups[r].Nazwa));
    for (const TForeignGroupRow &row : fForeign)
        foreignNames.append(row.Nazwa);

    const auto checkName = [&](const QString &name, const QStringList &sameList, int self,
                               const QStringList &otherList) {
        if (name.trimmed().isEmpty())
            return true;
        bool clash = otherList.contains(name) || usedOutsideGroups(name);
        for (int k = 0; k < sameList.size() && !clash; ++k)
            clash = k != self && sameList[k] == name;
        if (clash)
            list.append(NameExistsMessage(name));
        else if (!validName(name))
            list.append(InvalidNameMessage(name));
        else
            return true;
        return false;
    };

    for (int r = 1; r <= fGroupCount && part != TPart::Foreign; ++r) {
        if (!checkName(ownNames[r - 1], ownNames, r - 1, foreignNames) && firstOnly)
            return list;
    }
    for (int i = 0; i < fForeign.size() && part != TPart::Own; ++i) {
        const TForeignGroupRow &row = fForeign[i];
        if (!validController(row.Sterownik) || row.Grupa <= 0 || row.Grupa > 255) {
            list.append(ForeignGroupsError);
            if (firstOnly)
                return list;
            continue;
        }
        if (!checkName(row.Nazwa, foreignNames, i, ownNames) && firstOnly)
            return list;
    }
    return list;
}

QStringList TGroupsData::Validate(TPart part) const
{
    return errors(false, part);
}

void TGroupsData::Store() const
{
    const QStringList found = errors(true, TPart::All);
    if (!found.isEmpty())
        throw TError(found.first());

    // The foreign groups go to the tables in the order of their controllers' names.
    QList<TForeignGroupRow> foreign = fForeign;
    std::stable_sort(foreign.begin(), foreign.end(),
                     [](const TForeignGroupRow &a, const TForeignGroupRow &b) {
                         return controllerName(a.Sterownik) < controllerName(b.Sterownik);
                     });

    bool changed = int(rc.IloscGrupObcych) != int(foreign.size());
    for (int r = 1; r <= fGroupCount; ++r) {
        TRGrup g = fGroups[r];
        g.DetLamp = 255;
        changed = changed || !sameGroup(g, Grupy[r]);
        Grupy[r] = g;
    }
    for (int i = 1; i <= foreign.size(); ++i) {
        const TForeignGroupRow &row = foreign[i - 1];
        const TRGrupyObce g{TextToAnsi(row.Nazwa), quint8(row.Grupa), quint8(row.Sterownik)};
        changed = changed || !sameForeign(g, GrupyObce[i]);
        GrupyObce[i] = g;
    }
    rc.IloscGrupObcych = quint8(foreign.size());
    if (changed)
        SetZmiana(true);
}
