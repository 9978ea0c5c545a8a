#include "editing/equipment/Outs24VData.h"

#include "model/AnsiText.h"
#include "model/Names.h"

namespace {

bool Same(const TWy24V &a, const TWy24V &b)
{
    return a.Adr == b.Adr && a.Nr == b.Nr && a.Modul == b.Modul && a.Kanal == b.Kanal &&
           a.Nazwa == b.Nazwa && a.TypWyjscia == b.TypWyjscia && a.TypLampki == b.TypLampki &&
           a.grupa == b.grupa && a.Detektor == b.Detektor && a.Funkcja == b.Funkcja;
}

QString DetectorText(int nr)
{
    for (int i = 1; i <= qMin<int>(rc.IloscDet, MaxDet); ++i) {
        if (Detektory[i].Nr == nr)
            return QStringLiteral("[%1] %2").arg(nr).arg(AnsiToText(Detektory[i].Nazwa));
    }
    return QStringLiteral("[%1] ?").arg(nr);
}

QString GroupText(int index)
{
    if (index < 1 || index > qMin<int>(rc.IloscGrup, MaxGrup))
        return QStringLiteral("[%1] ?").arg(index);
    return QStringLiteral("[%1] %2").arg(Grupy[index].Nr).arg(AnsiToText(Grupy[index].Nazwa));
}

} // namespace

void TOuts24VData::Load()
{
    fOutputs.assign(Wy24V.begin(), Wy24V.end());
    fCount = qMin<int>(rc.IloscWy24V, MaxWy24V);
}

QString TOuts24VData::NumberText(int row) const
{
    const TWy24V &w = Output(row);
    // Outputs are numbered from 1 as the equipment creates them; an entry without a number
    // sits on no module channel, and "0.1 [  0]" would name a terminal that does not exist.
    if (w.Nr == 0)
        return QString();
    return QString::asprintf("%d.%d [%3d]", w.Adr, w.Kanal + 1, w.Nr);
}

QString TOuts24VData::Name(int row) const
{
    return AnsiToText(Output(row).Nazwa);
}

QString TOuts24VData::SetName(int row, const QString &name)
{
    TWy24V &w = fOutputs[size_t(row)];
    if (name == AnsiToText(w.Nazwa))
        return QString();
    QString error;
    if (!name.isEmpty()) {
        if (!TValidator::IsVariableName(name, &error))
            return error;
        // The other outputs count as this copy has them, not as the table does.
        bool used = SzukajNazwy(bezOut24V, name);
        for (int i = 0; i < fCount && !used; ++i)
            used = i != row && AnsiToText(fOutputs[size_t(i)].Nazwa) == name;
        if (used)
            return QStringLiteral("Nazwa \"%1\" jest już użyta w projekcie").arg(name);
    }
    w.Nazwa = TextToAnsi(name);
    return QString();
}

void TOuts24VData::SetType(int row, int type)
{
    if (type >= 0 && type < int(cTypWy24.size()))
        fOutputs[size_t(row)].TypWyjscia = quint8(type);
}

void TOuts24VData::SetLamp(int row, int lampType, int group, int detector)
{
    TWy24V &w = fOutputs[size_t(row)];
    w.TypLampki = quint8(lampType);
    w.grupa = quint8(group);
    w.Detektor = quint8(detector);
}

void TOuts24VData::SetFunction(int row, const QString &text)
{
    fOutputs[size_t(row)].Funkcja = TextToAnsi(text);
}

QString TOuts24VData::Description(int row) const
{
    const TWy24V &w = Output(row);
    switch (w.TypWyjscia) {
    case 1:
        if (w.Detektor == 0 || w.grupa == 0 || w.TypLampki >= cTypLampki.size())
            return QStringLiteral("Lampka - nie wybrano detektora lub grupy");
        return QStringLiteral("Lampka - Typ: %1;  Det: %2;   Gr: %3")
            .arg(cTypLampki[w.TypLampki], DetectorText(w.Detektor), GroupText(w.grupa));
    case 2:
    case 3:
        return AnsiToText(w.Funkcja);
    default:
        return QString();
    }
}

void TOuts24VData::Move(int from, int to)
{
    if (from < 0 || to < 0 || from >= fCount || to >= fCount || from == to)
        return;
    // What drives the output moves; the channel stays.
    auto logical = [](const TWy24V &w) {
        TWy24V l = w;
        l.Adr = l.Nr = l.Modul = l.Kanal = 0;
        return l;
    };
    const TWy24V moving = logical(fOutputs[size_t(from)]);
    const int step = from < to ? 1 : -1;
    for (int i = from; i != to; i += step) {
        TWy24V &dest = fOutputs[size_t(i)];
        const TWy24V next = logical(fOutputs[size_t(i + step)]);
        const TWy24V physical = dest;
        dest = next;
        dest.Adr = physical.Adr;
        dest.Nr = physical.Nr;
        dest.Modul = physical.Modul;
        dest.Kanal = physical.Kanal;
    }
    TWy24V &dest = fOutputs[size_t(to)];
    const TWy24V physical = dest;
    dest = moving;
    dest.Adr = physical.Adr;
    dest.Nr = physical.Nr;
    dest.Modul = physical.Modul;
    dest.Kanal = physical.Kanal;
}

QList<TLampChoice> TOuts24VData::LampDetectors()
{
    QList<TLampChoice> choices;
    for (int i = 1; i <= qMin<int>(rc.IloscDet, MaxDet); ++i) {
        const TDetektor &d = Detektory[i];
        if (!d.Nazwa.isEmpty())
            choices.append({d.Nr, QStringLiteral("[%1] %2").arg(d.Nr).arg(AnsiToText(d.Nazwa))});
    }
    return choices;
}

QList<TLampChoice> TOuts24VData::LampGroups()
{
    QList<TLampChoice> choices;
    for (int i = 1; i <= qMin<int>(rc.IloscGrup, MaxGrup); ++i)
        choices.append(
            {i, QStringLiteral("[%1] %2").arg(Grupy[i].Nr).arg(AnsiToText(Grupy[i].Nazwa))});
    return choices;
}

bool TOuts24VData::Store() const
{
    bool changed = false;
    for (int i = 0; i < MaxWy24V && !changed; ++i)
        changed = !Same(fOutputs[size_t(i)], Wy24V[i + 1]);
    if (!changed)
        return false;
    for (int i = 0; i < MaxWy24V; ++i)
        Wy24V[i + 1] = fOutputs[size_t(i)];
    SetZmiana(true);
    return true;
}
