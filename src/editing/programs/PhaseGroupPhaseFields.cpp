#include "editing/programs/PhaseGroupPhaseFields.h"

namespace PhaseGroupEditing {

const std::array<TPhaseText, 3> &PhaseTexts()
{
    static const std::array<TPhaseText, 3> texts = {{
        {QStringLiteral("Przed wybraniem fazy:"), &TFazyFaza::PrzedWyborem},
        {QStringLiteral("Warunek podtrzymania fazy:"), &TFazyFaza::WarPodtrzymania},
        {QStringLiteral("Po wybraniu fazy:"), &TFazyFaza::PoWyborze},
    }};
    return texts;
}

const std::array<TStartTime, 3> &StartTimes()
{
    static const std::array<TStartTime, 3> times = {{
        {QStringLiteral("Czerwone [s]:"), &TProgramWE::SR},
        {QStringLiteral("Żółte [s]:"), &TProgramWE::SY},
        {QStringLiteral("Żółte migające [s]:"), &TProgramWE::SYB},
    }};
    return times;
}

void SetPhaseOption(TFazyFaza &phase, quint32 mask, bool on)
{
    phase.Opcje = on ? phase.Opcje | mask : phase.Opcje & ~mask;
}

const QStringList &PeriodHeaders()
{
    static const QStringList headers = {QStringLiteral("MIN"), QStringLiteral("1"),
                                        QStringLiteral("2"),   QStringLiteral("3"),
                                        QStringLiteral("4"),   QStringLiteral("5")};
    return headers;
}

bool SetPeriod(TFazyFaza &phase, int column, quint8 seconds)
{
    quint8 &stored = phase.Okresy[column + 1];
    if (stored == seconds)
        return false;
    stored = seconds;
    return true;
}

QString PhaseTabText(const TProgramFazowoGrupowy &program, int f)
{
    const QString description = AnsiToText(program.Fazy[f].Opis);
    return description.isEmpty() ? QStringLiteral("[%1]").arg(f)
                                 : QStringLiteral("[%1] %2").arg(f).arg(description);
}

QString ConditionTargetText(const TWybory &choices, int row, int phaseCount)
{
    const int stored = choices[row].Faza;
    return stored >= 1 && stored <= phaseCount ? QString::number(stored) : QString();
}

int ConditionTarget(const QString &text)
{
    return text.toInt();
}

} // namespace PhaseGroupEditing
