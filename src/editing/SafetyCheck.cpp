#include "editing/SafetyCheck.h"

#include "editing/StripesDiagram.h"
#include "editing/TransitionBuilder.h"
#include "model/AnsiText.h"
#include "model/Helpers.h"
#include "model/Tables.h"

#include <algorithm>

QString TSafetyViolation::Text() const
{
    if (Kind == PhaseConflict)
        return QStringLiteral("[%1] %2: faza %3: %4 [%5] + %6 [%7]: zielone jednocześnie, "
                              "wymagany %8 s")
            .arg(QString::number(Program), ProgramName, QString::number(Phase), FirstName,
                 QString::number(First), SecondName, QString::number(Second),
                 QString::number(Required));
    return QStringLiteral("[%1] %2: przejście %3 -> %4: %5 [%6] -> %7 [%8]: wymagany %9 s, "
                          "jest %10 s")
        .arg(QString::number(Program), ProgramName, QString::number(Phase),
             QString::number(ToPhase), FirstName, QString::number(First), SecondName,
             QString::number(Second), QString::number(Required))
        .arg(Actual);
}

namespace {

// A conflict the diagram would honour: a value below 255.
bool isConflict(const TNullableInt &time)
{
    return time.HasValue() && time.ValueOr(0) < 255;
}

struct TProgramContext
{
    int position;
    QString name;
    const TTransitionBuilder &builder;
    std::vector<TSafetyViolation> &out;
};

void checkPhase(const TProgramContext &ctx, int phase, const TGroupBits &members)
{
    const int n = ctx.builder.GroupCount();
    for (int g = 0; g < n; ++g) {
        if (!GetBit(members, g))
            continue;
        for (int h = g + 1; h < n; ++h) {
            if (!GetBit(members, h))
                continue;
            const TNullableInt forward = ctx.builder.Intergreen(g, h);
            const TNullableInt backward = ctx.builder.Intergreen(h, g);
            if (!isConflict(forward) && !isConflict(backward))
                continue;
            int required = isConflict(forward) ? forward.ValueOr(0) : backward.ValueOr(0);
            if (isConflict(forward) && isConflict(backward))
                required = std::max(forward.ValueOr(0), backward.ValueOr(0));
            TSafetyViolation v;
            v.Kind = TSafetyViolation::PhaseConflict;
            v.Program = ctx.position;
            v.ProgramName = ctx.name;
            v.Phase = phase;
            v.First = g + 1;
            v.Second = h + 1;
            v.FirstName = AnsiToText(Grupy[g + 1].Nazwa);
            v.SecondName = AnsiToText(Grupy[h + 1].Nazwa);
            v.Required = required;
            ctx.out.push_back(std::move(v));
        }
    }
}

void checkTransitions(const TProgramContext &ctx, const TProgramFazowoGrupowy &program, int phases,
                      TStripesDiagram &diagram)
{
    for (int c = 1; c <= phases; ++c) {
        for (int d = 1; d <= phases; ++d) {
            if (c == d)
                continue;
            ctx.builder.Build(diagram, program, c, d);
            for (int e = 0; e < diagram.Count(); ++e) {
                const TGroupStripe2 &ending = diagram.Stripe(e);
                // A group green in both phases conflicts with every start: no hold time can
                // meet that, it is the destination phase that is wrong.
                if (!ending.IsEnding() || dynamic_cast<const TAllGreenGroup *>(&ending))
                    continue;
                const size_t first = ctx.out.size();
                for (const TGroupCollision &collision : ending.Collisions()) {
                    const TGroupStripe2 &starting = *collision.Group;
                    const qint32 actual = starting.GetInterGreenTime() - ending.GetInterGreenTime();
                    if (actual >= collision.MinTime)
                        continue;
                    const int s = diagram.IndexOf(&starting);
                    TSafetyViolation v;
                    v.Kind = TSafetyViolation::Transition;
                    v.Program = ctx.position;
                    v.ProgramName = ctx.name;
                    v.Phase = c;
                    v.ToPhase = d;
                    v.First = e + 1;
                    v.Second = s + 1;
                    v.FirstName = ending.Name();
                    v.SecondName = starting.Name();
                    v.Required = collision.MinTime;
                    v.Actual = actual;
                    ctx.out.push_back(std::move(v));
                }
                std::sort(ctx.out.begin() + qsizetype(first), ctx.out.end(),
                          [](const TSafetyViolation &a, const TSafetyViolation &b) {
                              return a.Second < b.Second;
                          });
            }
        }
    }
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
        const QString name =
            program->Nazwa.isEmpty() ? QStringLiteral("-") : AnsiToText(program->Nazwa);
        const TProgramContext ctx{p, name, builder, out};
        const int phases = std::min<int>(program->IleFaz, MaxFaz);
        for (int f = 1; f <= phases; ++f) {
            if (grupowy)
                checkPhase(ctx, f, static_cast<const TProgramGrupowy *>(program)->Fazy[f].Grupy);
            else
                checkPhase(ctx, f,
                           static_cast<const TProgramFazowoGrupowy *>(program)->Fazy[f].Grupy);
        }
        if (fazowy)
            checkTransitions(ctx, *static_cast<const TProgramFazowoGrupowy *>(program), phases,
                             diagram);
    }
    return out;
}
