/*
 * Builds each name with chained QString::arg, which fills %1, %2 and so on in order:
 * PeriodFunctionName("_FD", 1, 4, 2) gives "_FD1P4G2".
 */
#include "model/ProgramFunctionNames.h"

namespace {
QString prefixText(std::string_view prefix)
{
    // The length is passed explicitly because a string_view need not end in a null character.
    return QString::fromLatin1(prefix.data(), qsizetype(prefix.size()));
}
} // namespace

QString PhaseFunctionName(std::string_view prefix, int program, int phase)
{
    return QStringLiteral("%1%2F%3").arg(prefixText(prefix)).arg(program).arg(phase);
}

QString ChoiceFunctionName(std::string_view prefix, int choice, int program, int phase)
{
    return QStringLiteral("%1%2P%3F%4").arg(prefixText(prefix)).arg(choice).arg(program).arg(phase);
}

QString GroupFunctionName(std::string_view prefix, int program, int group)
{
    return QStringLiteral("%1%2G%3").arg(prefixText(prefix)).arg(program).arg(group);
}

QString PeriodFunctionName(std::string_view prefix, int period, int program, int group)
{
    return QStringLiteral("%1%2P%3G%4").arg(prefixText(prefix)).arg(period).arg(program).arg(group);
}
