#include "shell/ProjectDates.h"

#include <QLocale>

namespace {

// Qt reads "yy" as 19yy, and "26" under a "yyyy" format as the year 26; a project date is never
// that old.
QDate fixCentury(QDate date, const QString &format)
{
    if (!date.isValid())
        return date;
    if (date.year() < 100)
        return date.addYears(2000);
    if (!format.contains(QStringLiteral("yyyy")) && date.year() < 1970)
        return date.addYears(100);
    return date;
}

} // namespace

std::optional<QDate> ParseProjectDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QDate iso = QDate::fromString(trimmed, Qt::ISODate);
    if (iso.isValid())
        return iso;
    const QLocale system = QLocale::system();
    const QStringList formats = {
        system.dateFormat(QLocale::ShortFormat), system.dateFormat(QLocale::LongFormat),
        QStringLiteral("dd.MM.yyyy"), QStringLiteral("d.M.yyyy"), QStringLiteral("dd.MM.yy")};
    for (const QString &format : formats) {
        const QDate date = fixCentury(system.toDate(trimmed, format), format);
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

QString FormatProjectDate(const QDate &date)
{
    return date.toString(Qt::ISODate);
}

QString DateProblemsMessage(const QList<TDateProblem> &problems)
{
    QString text =
        QStringLiteral("Nie udało się poprawnie odczytać dat zawartych w projekcie: \r\n");
    for (const TDateProblem &p : problems)
        text += QStringLiteral("   ") + p.Label + p.Stored + QStringLiteral("\r\n");
    text += QStringLiteral("\r\r");
    text += QStringLiteral("Proszę poprawić daty ręcznie, a następnie zapisać plik");
    return text;
}
