#include "model/ScheduleTime.h"

#include <cmath>

TScheduleTime DecodeScheduleTime(double dayFraction)
{
    if (!std::isfinite(dayFraction))
        return {};
    const double fraction = std::abs(dayFraction - std::trunc(dayFraction));
    const long long ms = std::llround(fraction * 86400000.0) % 86400000LL;
    return {int(ms / 3600000), int(ms / 60000 % 60)};
}

QString ScheduleTimeText(double dayFraction)
{
    const TScheduleTime t = DecodeScheduleTime(dayFraction);
    return QStringLiteral("%1:%2")
        .arg(t.Hour, 2, 10, QLatin1Char('0'))
        .arg(t.Minute, 2, 10, QLatin1Char('0'));
}
