#include "model/IntergreenGeometry.h"

#include "model/Tables.h"

#include <QSet>

int TIntergreenGeometry::IndexOfStream(const QString &name) const
{
    for (int i = 0; i < Streams.size(); ++i) {
        if (Streams[i].Name == name)
            return i;
    }
    return -1;
}

void TIntergreenGeometry::DropGroupsAbove(int groupCount)
{
    QSet<QString> dropped;
    for (qsizetype i = Streams.size() - 1; i >= 0; --i) {
        if (Streams[i].Group > groupCount) {
            dropped.insert(Streams[i].Name);
            Streams.removeAt(i);
        }
    }
    if (dropped.isEmpty())
        return;
    Points.removeIf([&](const TConflictPoint &p) {
        return dropped.contains(p.First) || dropped.contains(p.Second);
    });
}

TGeometryStream DefaultGeometryStream(quint8 groupType, const QString &name, int group)
{
    // clang-format off
    // Speeds and lengths by road user, in hundredths (see the README, "Intergreen geometry").
    struct TDefaults { qint32 clearing, entering, length, clearance; };
    constexpr TDefaults vehicle    {1000, 1400, 1000, 300};
    constexpr TDefaults turning    { 700, 1000, 1000,   0};
    constexpr TDefaults tram       { 700, 1000, 3000, 300};
    constexpr TDefaults pedestrian { 140,  100,    0,   0};
    constexpr TDefaults cyclist    { 400,  500,    0, 300};
    // clang-format on
    TDefaults d = vehicle;
    switch (groupType) {
    case tgrP:
        d = pedestrian;
        break;
    case tgrT:
        d = tram;
        break;
    case tgrS:
        d = turning;
        break;
    case tgrR:
        d = cyclist;
        break;
    default:
        break;
    }
    return TGeometryStream{name, group, d.clearing, d.entering, d.length, d.clearance};
}

bool IsStreamName(const QString &name)
{
    if (name.isEmpty() || name.size() > MaxStreamNameLength)
        return false;
    for (qsizetype i = 0; i < name.size(); ++i) {
        const char16_t c = name[i].unicode();
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
        const bool digit = c >= '0' && c <= '9';
        if (!letter && !(digit && i > 0))
            return false;
    }
    return true;
}

namespace {

QString rangeText(qint32 min, qint32 max)
{
    return CentiToText(min) + QStringLiteral("..") + CentiToText(max);
}

void checkRange(QStringList &errors, const QString &element, const char *what, qint32 value,
                qint32 min, qint32 max)
{
    if (value < min || value > max)
        errors.append(
            QStringLiteral("%1: %2 %3 poza zakresem %4")
                .arg(element, QString::fromUtf8(what), CentiToText(value), rangeText(min, max)));
}

} // namespace

QStringList ValidateGeometry(const TIntergreenGeometry &geometry, int groupCount)
{
    QStringList errors;
    if (geometry.Streams.size() > MaxGeometryStreams)
        errors.append(QStringLiteral("Strumienie: %1, a mieści się najwyżej %2")
                          .arg(geometry.Streams.size())
                          .arg(MaxGeometryStreams));
    if (geometry.Points.size() > MaxConflictPoints)
        errors.append(QStringLiteral("Punkty kolizji: %1, a mieści się najwyżej %2")
                          .arg(geometry.Points.size())
                          .arg(MaxConflictPoints));
    QSet<QString> names;
    for (int i = 0; i < geometry.Streams.size(); ++i) {
        const TGeometryStream &s = geometry.Streams[i];
        const QString element = QStringLiteral("Strumień %1 (%2)").arg(i + 1).arg(s.Name);
        if (!IsStreamName(s.Name))
            errors.append(QStringLiteral("%1: nazwa musi być identyfikatorem o długości 1..%2")
                              .arg(element)
                              .arg(MaxStreamNameLength));
        else if (names.contains(s.Name))
            errors.append(QStringLiteral("%1: nazwa powtórzona").arg(element));
        names.insert(s.Name);
        if (s.Group < 1 || s.Group > groupCount)
            errors.append(QStringLiteral("%1: grupa %2 poza zakresem 1..%3")
                              .arg(element)
                              .arg(s.Group)
                              .arg(groupCount));
        checkRange(errors, element, "prędkość ewakuacji", s.ClearingSpeed, MinGeometrySpeed,
                   MaxGeometrySpeed);
        checkRange(errors, element, "prędkość dojazdu", s.EnteringSpeed, MinGeometrySpeed,
                   MaxGeometrySpeed);
        checkRange(errors, element, "długość pojazdu", s.Length, 0, MaxGeometryLength);
        checkRange(errors, element, "czas żółtego", s.ClearanceTime, 0, MaxClearanceTime);
    }
    for (int i = 0; i < geometry.Points.size(); ++i) {
        const TConflictPoint &p = geometry.Points[i];
        const QString element =
            QStringLiteral("Punkt kolizji %1 (%2, %3)").arg(i + 1).arg(p.First, p.Second);
        const int a = geometry.IndexOfStream(p.First);
        const int b = geometry.IndexOfStream(p.Second);
        if (a < 0)
            errors.append(QStringLiteral("%1: nieznany strumień \"%2\"").arg(element, p.First));
        if (b < 0)
            errors.append(QStringLiteral("%1: nieznany strumień \"%2\"").arg(element, p.Second));
        if (a >= 0 && b >= 0 && geometry.Streams[a].Group == geometry.Streams[b].Group)
            errors.append(QStringLiteral("%1: strumienie tej samej grupy").arg(element));
        checkRange(errors, element, "odległość", p.FirstDistance, 0, MaxPointDistance);
        checkRange(errors, element, "odległość", p.SecondDistance, 0, MaxPointDistance);
    }
    return errors;
}

QString CentiToText(qint32 hundredths)
{
    const qint64 v = hundredths;
    const qint64 magnitude = v < 0 ? -v : v;
    QString text = v < 0 ? QStringLiteral("-") : QString();
    text += QString::number(magnitude / 100);
    text += QLatin1Char('.');
    const qint64 fraction = magnitude % 100;
    if (fraction % 10 == 0)
        text += QString::number(fraction / 10);
    else
        text += QStringLiteral("%1").arg(fraction, 2, 10, QLatin1Char('0'));
    return text;
}

bool CentiFromText(const QString &text, qint32 *hundredths)
{
    QString t = text.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.isEmpty())
        return false;
    bool negative = false;
    if (t.startsWith(QLatin1Char('-'))) {
        negative = true;
        t.remove(0, 1);
    }
    const qsizetype dot = t.indexOf(QLatin1Char('.'));
    const QString whole = dot < 0 ? t : t.left(dot);
    const QString fraction = dot < 0 ? QString() : t.mid(dot + 1);
    if (whole.isEmpty() || whole.size() > 7 || fraction.size() > 2 ||
        (dot >= 0 && fraction.isEmpty()))
        return false;
    for (const QString &part : {whole, fraction}) {
        for (QChar c : part) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        }
    }
    qint64 value = whole.toLongLong() * 100;
    if (fraction.size() == 1)
        value += fraction.toLongLong() * 10;
    else if (fraction.size() == 2)
        value += fraction.toLongLong();
    *hundredths = qint32(negative ? -value : value);
    return true;
}
