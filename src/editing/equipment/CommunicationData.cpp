#include "editing/equipment/CommunicationData.h"

#include "model/AnsiText.h"
#include "model/Error.h"
#include "model/Names.h"
#include "model/Project.h"
#include "model/ReservedNames.h"
#include "model/Tables.h"

#include <QHash>

#include <vector>

namespace {

QString WithoutBlanks(const QString &text)
{
    QString result;
    for (QChar c : text) {
        if (!c.isSpace())
            result += c;
    }
    return result;
}

// An address field left untouched may hold only its separators.
bool IsEmptyAddress(const QString &ip)
{
    for (QChar c : ip) {
        if (!c.isSpace() && c != QLatin1Char('.'))
            return false;
    }
    return true;
}

} // namespace

void TCommunicationData::Load(const TProject &project)
{
    const TNetworkConfiguration &config = project.NetworkConfiguration();
    ControllerName = config.Name;
    IpAddress = config.IpAddress;
    NetMask = config.NetMask;
    GatewayAddress = config.GatewayAddress;
    TimeServerAddress = config.TimeServerAddress;
    InCorvexVpn = config.InCorvexVpn;
    Rows.clear();
    for (int i = 1; i <= qMin<int>(rc.IloscSter, MaxSter); ++i) {
        const TSterowniki &s = Sterowniki[i];
        Rows.append({AnsiToText(s.IP), AnsiToText(s.Nazwa), AnsiToText(s.Opis), i - 1});
    }
    if (Rows.isEmpty())
        Rows.append(TCooperatingRow{});
}

bool TCommunicationData::AddRow()
{
    if (Rows.size() >= MaxSter)
        return false;
    Rows.append(TCooperatingRow{});
    return true;
}

QString TCommunicationData::RemoveRow(int row)
{
    if (Rows.size() <= 1 || row < 0 || row >= Rows.size())
        return QString();
    const TCooperatingRow &r = Rows[row];
    if (r.Origin >= 0) {
        const QStringList users = UsersOf(r.Origin);
        if (!users.isEmpty())
            return QStringLiteral("Sterownik \"%1\" jest używany przez: %2")
                .arg(AnsiToText(Sterowniki[r.Origin + 1].Nazwa), users.join(QStringLiteral(", ")));
    }
    Rows.removeAt(row);
    return QString();
}

bool TCommunicationData::IsKept(const TCooperatingRow &row)
{
    return !IsEmptyAddress(row.Ip) && !row.Name.trimmed().isEmpty();
}

QStringList TCommunicationData::UsersOf(int origin)
{
    QStringList users;
    for (int i = 1; i <= qMin<int>(rc.IloscGrupObcych, MaxGrupObcych); ++i) {
        if (GrupyObce[i].sterownik == origin)
            users << AnsiToText(GrupyObce[i].Nazwa);
    }
    for (int i = 1; i <= qMin<int>(rc.IloscDetObcych, MaxDetObcych); ++i) {
        if (DetObce[i].sterownik == origin)
            users << AnsiToText(DetObce[i].Nazwa);
    }
    for (int i = 0; i < ZmImport.Count(); ++i) {
        bool ok = false;
        if (ZmImport[i].Typ.trimmed().toInt(&ok) == origin && ok)
            users << AnsiToText(ZmImport[i].zmienna);
    }
    return users;
}

QStringList TCommunicationData::Errors() const
{
    QStringList errors;
    QStringList names;
    QList<int> keptOrigins;
    for (const TCooperatingRow &row : Rows) {
        if (!IsKept(row))
            continue;
        keptOrigins << row.Origin;
        const QString name = row.Name;
        if (names.contains(name))
            errors << QStringLiteral("Nazwa: \"%1\" już istnieje").arg(name);
        else if (!CzyNazwa(name) || IsReservedName(name))
            errors << QStringLiteral("Nazwa \"%1\" jest nieprawidłowa").arg(name);
        else if (name.size() > MaxNameLength)
            errors << QStringLiteral("Nazwa sterownika \"%1\" jest dłuższa niż %2 znaków")
                          .arg(name)
                          .arg(MaxNameLength);
        names << name;
    }
    if (names.size() > MaxSter)
        errors << QStringLiteral("Za dużo sterowników współpracujących: %1 (najwięcej %2)")
                      .arg(names.size())
                      .arg(MaxSter);
    for (int origin = 0; origin < qMin<int>(rc.IloscSter, MaxSter); ++origin) {
        if (keptOrigins.contains(origin))
            continue;
        const QStringList users = UsersOf(origin);
        if (!users.isEmpty())
            errors << QStringLiteral("Sterownik \"%1\" jest używany przez: %2")
                          .arg(AnsiToText(Sterowniki[origin + 1].Nazwa),
                               users.join(QStringLiteral(", ")));
    }
    return errors;
}

bool TCommunicationData::Store(TProject &project) const
{
    const QStringList errors = Errors();
    if (!errors.isEmpty())
        throw TError(errors.first());

    TNetworkConfiguration config;
    config.Name = ControllerName.trimmed();
    config.IpAddress = WithoutBlanks(IpAddress);
    config.NetMask = WithoutBlanks(NetMask);
    config.GatewayAddress = WithoutBlanks(GatewayAddress);
    config.TimeServerAddress = WithoutBlanks(TimeServerAddress);
    config.InCorvexVpn = InCorvexVpn;
    const TAnsiString nazwaSter = TextToAnsi(ControllerName);

    std::vector<TSterowniki> controllers;
    QHash<int, int> newPosition; // old 0-based position -> new one
    for (const TCooperatingRow &row : Rows) {
        if (!IsKept(row))
            continue;
        if (row.Origin >= 0)
            newPosition.insert(row.Origin, int(controllers.size()));
        controllers.push_back(
            {TextToAnsi(row.Name), TextToAnsi(WithoutBlanks(row.Ip)), TextToAnsi(row.Description)});
    }
    auto renumbered = [&](int old) { return newPosition.value(old, old); };

    bool changed = nazwaSter != rc.NazwaSter || !(config == project.NetworkConfiguration()) ||
                   int(controllers.size()) != rc.IloscSter;
    for (int i = 0; i < int(controllers.size()) && !changed; ++i) {
        const TSterowniki &a = controllers[size_t(i)], &b = Sterowniki[i + 1];
        changed = a.Nazwa != b.Nazwa || a.IP != b.IP || a.Opis != b.Opis;
    }
    const int groups = qMin<int>(rc.IloscGrupObcych, MaxGrupObcych);
    const int detectors = qMin<int>(rc.IloscDetObcych, MaxDetObcych);
    for (int i = 1; i <= groups && !changed; ++i)
        changed = renumbered(GrupyObce[i].sterownik) != GrupyObce[i].sterownik;
    for (int i = 1; i <= detectors && !changed; ++i)
        changed = renumbered(DetObce[i].sterownik) != DetObce[i].sterownik;
    QList<int> importTargets; // -1 for an entry that names no stored controller
    for (int i = 0; i < ZmImport.Count(); ++i) {
        bool ok = false;
        const int old = ZmImport[i].Typ.trimmed().toInt(&ok);
        importTargets << (ok && newPosition.contains(old) ? newPosition.value(old) : -1);
        changed = changed || (ok && renumbered(old) != old);
    }
    if (!changed)
        return false;

    rc.NazwaSter = nazwaSter;
    project.NetworkConfiguration() = config;
    for (int i = 0; i < int(controllers.size()); ++i)
        Sterowniki[i + 1] = controllers[size_t(i)];
    rc.IloscSter = quint8(controllers.size());
    for (int i = 1; i <= groups; ++i)
        GrupyObce[i].sterownik = quint8(renumbered(GrupyObce[i].sterownik));
    for (int i = 1; i <= detectors; ++i)
        DetObce[i].sterownik = quint8(renumbered(DetObce[i].sterownik));
    for (int i = 0; i < ZmImport.Count(); ++i) {
        if (importTargets[i] >= 0)
            ZmImport[i].Typ = QByteArray::number(importTargets[i]);
    }
    SetZmiana(true);
    return true;
}
