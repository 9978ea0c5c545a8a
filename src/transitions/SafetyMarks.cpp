#include "transitions/SafetyMarks.h"

#include "model/AnsiText.h"
#include "model/Tables.h"

#include <QPixmap>
#include <QStringList>

#include <algorithm>

QIcon SafetyMarkIcon()
{
    QPixmap square(10, 10);
    square.fill(SafetyMarkColour);
    return QIcon(square);
}

QString GroupLabel(int group)
{
    const QString name =
        group >= 1 && group <= MaxGrup ? AnsiToText(Grupy[group].Nazwa) : QString();
    return QStringLiteral("%1 [%2]").arg(name).arg(group);
}

TPhaseSafetyMarks::TPhaseSafetyMarks(const TSafetyChecker &checker, int phase,
                                     const TGroupBits &members)
    : fConflicts(checker.CheckPhase(0, phase, members))
{}

TPhaseSafetyMarks::TPhaseSafetyMarks(const TSafetyChecker &checker,
                                     const TProgramFazowoGrupowy &program, int phase)
    : fConflicts(checker.CheckPhase(0, phase, program.Fazy[phase].Grupy))
{
    for (int d = 1; d <= std::min<int>(program.IleFaz, MaxFaz); ++d) {
        const std::vector<TSafetyViolation> found = checker.CheckTransition(0, program, phase, d);
        fTransitions.insert(fTransitions.end(), found.begin(), found.end());
    }
}

QString TPhaseSafetyMarks::PhaseToolTip() const
{
    if (fConflicts.empty())
        return {};
    QStringList lines{QStringLiteral("Grupy kolizyjne zielone jednocześnie:")};
    for (const TSafetyViolation &v : fConflicts)
        lines << QStringLiteral("%1 + %2, wymagany %3 s")
                     .arg(GroupLabel(v.First), GroupLabel(v.Second))
                     .arg(v.Required);
    return lines.join(QLatin1Char('\n'));
}

bool TPhaseSafetyMarks::MemberMarked(int group) const
{
    for (const TSafetyViolation &v : fConflicts)
        if (v.First == group || v.Second == group)
            return true;
    return false;
}

QString TPhaseSafetyMarks::MemberToolTip(int group) const
{
    QStringList lines;
    for (const TSafetyViolation &v : fConflicts) {
        if (v.First != group && v.Second != group)
            continue;
        lines << QStringLiteral("koliduje z %1, wymagany %2 s")
                     .arg(GroupLabel(v.First == group ? v.Second : v.First))
                     .arg(v.Required);
    }
    return lines.join(QLatin1Char('\n'));
}

bool TPhaseSafetyMarks::CellMarked(int destination, int group) const
{
    for (const TSafetyViolation &v : fTransitions)
        if (v.ToPhase == destination && v.Second == group)
            return true;
    return false;
}

QString TPhaseSafetyMarks::CellToolTip(int destination, int group) const
{
    std::vector<const TSafetyViolation *> found;
    for (const TSafetyViolation &v : fTransitions)
        if (v.ToPhase == destination && v.Second == group)
            found.push_back(&v);
    if (found.size() == 1)
        return QStringLiteral("wymagany %1 s, jest %2 s")
            .arg(found[0]->Required)
            .arg(found[0]->Actual);
    QStringList lines;
    for (const TSafetyViolation *v : found)
        lines << QStringLiteral("po %1: wymagany %2 s, jest %3 s")
                     .arg(GroupLabel(v->First))
                     .arg(v->Required)
                     .arg(v->Actual);
    return lines.join(QLatin1Char('\n'));
}

std::vector<std::pair<int, int>> MarkedPairs(const std::vector<TSafetyViolation> &transition)
{
    std::vector<std::pair<int, int>> pairs;
    pairs.reserve(transition.size());
    for (const TSafetyViolation &v : transition)
        if (v.Kind == TSafetyViolation::Transition)
            pairs.emplace_back(v.First - 1, v.Second - 1);
    return pairs;
}
