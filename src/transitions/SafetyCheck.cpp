#include "transitions/SafetyCheck.h"

#include "model/AnsiText.h"
#include "model/Helpers.h"
#include "model/Tables.h"
#include "transitions/StripesDiagram.h"
#include "transitions/TransitionBuilder.h"

#include <algorithm>

namespace {

// A conflict the diagram would honour: a value below 255.
bool isConflict(const TNullableInt &time)
{
    return time.HasValue() && time.ValueOr(0) < 255;
}

void checkPhase(int program, int phase, const TGroupBits &members,
                const TTransitionBuilder &builder, std::vector<TSafetyViolation> &out)
{
    const int n = builder.GroupCount();
    for (int g = 0; g < n; ++g) {
        if (!GetBit(members, g))
            continue;
        for (int h = g + 1; h < n; ++h) {
            if (!GetBit(members, h))
                continue;
            const TNullableInt forward = builder.Intergreen(g, h);
            const TNullableInt backward = builder.Intergreen(h, g);
            if (!isConflict(forward) && !isConflict(backward))
                continue;
            int required = isConflict(forward) ? forward.ValueOr(0) : backward.ValueOr(0);
            if (isConflict(forward) && isConflict(backward))
                required = std::max(forward.ValueOr(0), backward.ValueOr(0));
            TSafetyViolation v;
            v.Kind = TSafetyViolation::PhaseConflict;
            v.Program = program;
            v.Phase = phase;
            v.First = g + 1;
            v.Second = h + 1;
            v.Required = required;
            out.push_back(v);
        }
    }
}

void checkTransitions(int position, const TProgramFazowoGrupowy &program, int phases,
                      const TTransitionBuilder &builder, TStripesDiagram &diagram,
                      std::vector<TSafetyViolation> &out)
{
    for (int c = 1; c <= phases; ++c) {
        for (int d = 1; d <= phases; ++d) {
            if (c == d)
                continue;
            builder.Build(diagram, program, c, d);
            for (int e = 0; e < diagram.Count(); ++e) {
                const TGroupStripe2 &ending = diagram.Stripe(e);
                // A group green in both phases conflicts with every start: no hold time can
                // meet that, it is the destination phase that is wrong.
                if (!ending.IsEnding() || ending.IsConstant())
                    continue;
                const size_t first = out.size();
                for (const TGroupCollision &collision : ending.Collisions()) {
                    const TGroupStripe2 &starting = *collision.Group;
                    const qint32 actual = starting.GetInterGreenTime() - ending.GetInterGreenTime();
                    if (actual >= collision.MinTime)
                        continue;
                    TSafetyViolation v;
                    v.Kind = TSafetyViolation::Transition;
                    v.Program = position;
                    v.Phase = c;
                    v.ToPhase = d;
                    v.First = e + 1;
                    v.Second = starting.Index() + 1;
                    v.Required = collision.MinTime;
                    v.Actual = actual;
                    out.push_back(v);
                }
                std::sort(out.begin() + qsizetype(first), out.end(),
                          [](const TSafetyViolation &a, const TSafetyViolation &b) {
                              return a.Second < b.Second;
                          });
            }
        }
    }
}

// Names as the lines show them, converted once.
class TNames
{
public:
    explicit TNames(const TProgramy &programs) : fPrograms(programs)
    {
        const int groups = std::min<int>(rc.IloscGrup, MaxGrup);
        fGroups.reserve(groups);
        for (int g = 1; g <= groups; ++g)
            fGroups.push_back(AnsiToText(Grupy[g].Nazwa).toUtf8());
    }

    const QByteArray &Group(int g) const
    {
        static const QByteArray none;
        return g >= 1 && g <= int(fGroups.size()) ? fGroups[size_t(g - 1)] : none;
    }

    const QByteArray &Program(int p)
    {
        if (p != fProgram) {
            fProgram = p;
            const TProgram *program = fPrograms.GetProg(p);
            fProgramName = !program || program->Nazwa.isEmpty()
                               ? QByteArrayLiteral("-")
                               : AnsiToText(program->Nazwa).toUtf8();
        }
        return fProgramName;
    }

private:
    const TProgramy &fPrograms;
    std::vector<QByteArray> fGroups;
    int fProgram = -1;
    QByteArray fProgramName;
};

// Decimal digits without a temporary string: the check may print millions of lines.
void appendNumber(QByteArray &out, int value)
{
    char digits[12];
    char *end = digits + sizeof digits;
    char *p = end;
    unsigned magnitude = value < 0 ? 0u - unsigned(value) : unsigned(value);
    do {
        *--p = char('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude);
    if (value < 0)
        *--p = '-';
    out.append(p, end - p);
}

// "name [number]" of a group.
void appendGroup(QByteArray &out, int group, TNames &names)
{
    out += names.Group(group);
    out += " [";
    appendNumber(out, group);
    out += ']';
}

void appendViolation(QByteArray &out, const TSafetyViolation &v, TNames &names)
{
    out += '[';
    appendNumber(out, v.Program);
    out += "] ";
    out += names.Program(v.Program);
    if (v.Kind == TSafetyViolation::PhaseConflict) {
        out += ": faza ";
        appendNumber(out, v.Phase);
        out += ": ";
        appendGroup(out, v.First, names);
        out += " + ";
        appendGroup(out, v.Second, names);
        out += ": zielone jednocze\xc5\x9bnie, wymagany ";
        appendNumber(out, v.Required);
        out += " s";
        return;
    }
    if (v.Kind == TSafetyViolation::ChoiceTarget) {
        out += ": faza ";
        appendNumber(out, v.Phase);
        out += ": warunek ";
        appendNumber(out, v.Choice);
        out += ": faza docelowa ";
        appendNumber(out, v.ToPhase);
        out += " poza zakresem 1..";
        appendNumber(out, v.PhaseCount);
        return;
    }
    out += ": przej\xc5\x9b"
           "cie ";
    appendNumber(out, v.Phase);
    out += " -> ";
    appendNumber(out, v.ToPhase);
    out += ": ";
    appendGroup(out, v.First, names);
    out += " -> ";
    appendGroup(out, v.Second, names);
    out += ": wymagany ";
    appendNumber(out, v.Required);
    out += " s, jest ";
    appendNumber(out, v.Actual);
    out += " s";
}

void appendLine(QByteArray &out, const TSafetyViolation &v, TNames &names)
{
    appendViolation(out, v, names);
    if (v.FromGeometry)
        out += " (z geometrii)";
}

} // namespace

std::vector<TSafetyViolation> CheckSignalSafety(const TProgramy &programs,
                                                const TIntergreenMatrix &base,
                                                const TIntergreenMatrix &correction)
{
    std::vector<TSafetyViolation> out;
    const TTransitionBuilder builder(base, correction);
    TStripesDiagram diagram;
    for (int p = 0; p < programs.Ilosc(); ++p) {
        const TProgram *program = programs.GetProg(p);
        const bool grupowy = IsGrupowy(program);
        const bool fazowy = IsFazowoGrupowy(program);
        if (!grupowy && !fazowy)
            continue;
        const int phases = std::min<int>(program->IleFaz, MaxFaz);
        for (int f = 1; f <= phases; ++f) {
            const TGroupBits &members =
                grupowy ? static_cast<const TProgramGrupowy *>(program)->Fazy[f].Grupy
                        : static_cast<const TProgramFazowoGrupowy *>(program)->Fazy[f].Grupy;
            checkPhase(p, f, members, builder, out);
        }
        if (fazowy)
            checkTransitions(p, *static_cast<const TProgramFazowoGrupowy *>(program), phases,
                             builder, diagram, out);
        for (const TStrayChoice &stray : StrayChoices(*program)) {
            TSafetyViolation v;
            v.Kind = TSafetyViolation::ChoiceTarget;
            v.Program = p;
            v.Phase = stray.Phase;
            v.Choice = stray.Choice;
            v.ToPhase = stray.Target;
            v.PhaseCount = program->IleFaz;
            out.push_back(v);
        }
    }
    return out;
}

QByteArray FormatViolations(const std::vector<TSafetyViolation> &violations,
                            const TProgramy &programs)
{
    TNames names(programs);
    QByteArray out;
    out.reserve(qsizetype(violations.size()) * 80);
    for (const TSafetyViolation &v : violations) {
        appendLine(out, v, names);
        out += '\n';
    }
    return out;
}

QString ViolationText(const TSafetyViolation &violation, const TProgramy &programs)
{
    TNames names(programs);
    QByteArray line;
    appendLine(line, violation, names);
    return QString::fromUtf8(line);
}
