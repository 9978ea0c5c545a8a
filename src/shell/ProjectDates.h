// The project's two dates are kept as text. They are written as "yyyy-MM-dd", whatever the
// machine's locale, so that a file reads the same on every machine; reading also takes the
// locale's own forms and the forms older project files commonly hold.
#pragma once

#include <QDate>
#include <QString>

#include <optional>

// Parses a stored date: "yyyy-MM-dd" first, then the system locale's short and long forms,
// then "dd.MM.yyyy", "d.M.yyyy" and "dd.MM.yy". A two-digit year is taken in this century's
// neighbourhood.
std::optional<QDate> ParseProjectDate(const QString &text);
// The stored form: "yyyy-MM-dd".
QString FormatProjectDate(const QDate &date);

struct TDateProblem
{
    QString Label; // "Data projektu: " or "Data programu: "
    QString Stored;
};

// The message listing the dates that could not be read.
QString DateProblemsMessage(const QList<TDateProblem> &problems);
