#include "shell/ProjectDates.h"

#include <QLocale>

namespace {

// Qt reads "yy" as 19yy; a project date is never that old.
QDate fixCentury(QDate date, const QString &format)
{
    if (date.isValid() && !format.contains(QStringLiteral("yyyy")) && date.year() < 1970)
        date = date.addYears(100);
    return date;
}

} // namespace

std::optional<QDate> ParseProjectDate(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QLocale system = QLocale::system();
    const QString shortFormat = system.dateFormat(QLocale::ShortFormat);
    const QStringList formats = {shortFormat, QStringLiteral("dd.MM.yyyy"),
                                 QStringLiteral("d.M.yyyy"), QStringLiteral("yyyy-MM-dd"),
                                 QStringLiteral("dd.MM.yy")};
    for (const QString &format : formats) {
        const QDate date = fixCentury(system.toDate(trimmed, format), format);
        if (date.isValid())
            return date;
    }
    return std::nullopt;
}

QString FormatProjectDate(const QDate &date)
{
    return QLocale::system().toString(date, QLocale::ShortFormat);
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
