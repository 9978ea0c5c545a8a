// The project's two dates are kept as text in the system's short date format (the form the
// identification dialog writes). Reading them back has to cope with files written elsewhere.
#pragma once

#include <QDate>
#include <QString>

#include <optional>

// Parses a stored date: the system's short date format first, then the forms older project files
// commonly hold ("dd.MM.yyyy", ISO). A two-digit year is taken in this century's neighbourhood.
std::optional<QDate> ParseProjectDate(const QString &text);
QString FormatProjectDate(const QDate &date);

struct TDateProblem
{
    QString Label; // "Data projektu: " or "Data programu: "
    QString Stored;
};

// The message listing the dates that could not be read.
QString DateProblemsMessage(const QList<TDateProblem> &problems);
