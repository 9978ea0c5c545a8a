#include "editing/groups/IntergreenData.h"

#include "model/AnsiText.h"
#include "model/Error.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <tuple>

namespace {

// A group named in a message: its label, or its number when it has no name.
QString groupInMessage(const TIntergreenGroups &groups, int g)
{
    const QString label = g < groups.Count() ? groups.Label(g).trimmed() : QString();
    return label.isEmpty() ? QStringLiteral("[%1]").arg(g + 1) : label;
}

} // namespace

void TIntergreenGroups::Load(int n)
{
    fLabels.clear();
    fCrossings.clear();
    for (int g = 0; g < n; ++g) {
        const bool inTable = TFixedTable<TRGrup, MaxGrup>::contains(g + 1);
        const QString name = inTable ? AnsiToText(Grupy[g + 1].Nazwa) : QString();
        fLabels.append(name.isEmpty() ? QString()
                                      : QStringLiteral("%1 [%2] ").arg(name).arg(g + 1));
        fCrossings.append(inTable ? Grupy[g + 1].Sk : -1);
    }
}

bool TIntergreenGroups::CanEdit(int ending, int starting) const
{
    if (ending == starting || ending < 0 || starting < 0 || ending >= Count() ||
        starting >= Count())
        return false;
    return fCrossings[ending] == fCrossings[starting];
}

std::optional<TNullableInt> ParseIntergreenCell(const QString &text, TIntergreenKind kind)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return TNullableInt();
    static const QRegularExpression whole(QStringLiteral("^[+-]?[0-9]{1,3}$"));
    if (!whole.match(t).hasMatch())
        return std::nullopt;
    const int value = t.toInt();
    const int lowest = kind == TIntergreenKind::Base ? 0 : -254;
    if (value < lowest || value > 254)
        return std::nullopt;
    return TNullableInt(value);
}

QString IntergreenCellText(const TNullableInt &value)
{
    return value.HasValue() ? QString::number(value.Value()) : QString();
}

THoverRepaint HoverRepaint(int previousRow, int previousColumn, int row, int column)
{
    THoverRepaint repaint;
    const auto add = [](QList<int> &list, int i) {
        if (i >= 0 && !list.contains(i))
            list.append(i);
    };
    // The mirror cell of (r, c) is (c, r): it lies on row c and column r.
    for (auto [r, c] : {std::pair(previousRow, previousColumn), std::pair(row, column)}) {
        if (r < 0 || c < 0)
            continue;
        add(repaint.Rows, r);
        add(repaint.Columns, c);
        add(repaint.Rows, c);
        add(repaint.Columns, r);
    }
    return repaint;
}

void TIntergreenData::Load(const TProject &project)
{
    fBase = project.IntergreenMatrix();
    fCorrection = project.IntergreenCorMatrix();
    fGroups.Load(fBase.Size());
}

QString TIntergreenData::Check() const
{
    if (!fBase.IsSymmetrical())
        return BaseSymmetryError;
    TIntergreenMatrix sum;
    try {
        sum = CombinedIntergreen(fBase, fCorrection);
    } catch (const TError &error) {
        return error.message();
    }
    if (!sum.IsSymmetrical())
        return SumSymmetryError;
    // The controller keeps a time in a byte and reads 255 as "no conflict".
    for (int e = 0; e < sum.Size(); ++e) {
        for (int s = 0; s < sum.Size(); ++s) {
            const TNullableInt v = sum.GetValue(e, s);
            if (v.HasValue() && (v.Value() < 0 || v.Value() > 254))
                return QStringLiteral("Czas międzyzielony z korektą dla grupy kończącej %1 i "
                                      "grupy rozpoczynającej %2 wynosi %3, a musi mieścić się w "
                                      "zakresie od 0 do 254")
                    .arg(groupInMessage(fGroups, e), groupInMessage(fGroups, s))
                    .arg(v.Value());
        }
    }
    return {};
}

void TIntergreenData::Store(TProject &project) const
{
    const QString error = Check();
    if (!error.isEmpty())
        throw TError(error);
    bool changed = false;
    if (!(project.IntergreenMatrix() == fBase)) {
        project.IntergreenMatrix() = fBase;
        changed = true;
    }
    if (!(project.IntergreenCorMatrix() == fCorrection)) {
        project.IntergreenCorMatrix() = fCorrection;
        changed = true;
    }
    if (changed)
        SetZmiana(true);
}

TIntergreenMarks IntergreenSafetyMarks(const TIntergreenMatrix &base,
                                       const TIntergreenMatrix &correction,
                                       const TProgramy &programs,
                                       const std::vector<TSafetyViolation> &stored)
{
    const auto key = [](const TSafetyViolation &v) {
        return std::tuple(v.Program, int(v.Kind), v.Phase, v.ToPhase, v.First, v.Second, v.Required,
                          v.Actual, v.Choice);
    };
    std::vector<decltype(key(stored.front()))> before;
    before.reserve(stored.size());
    for (const TSafetyViolation &v : stored)
        before.push_back(key(v));
    std::sort(before.begin(), before.end());

    const TSafetyChecker checker(TSafetyInput{base, correction});
    QHash<int, QList<int>> programsOf; // cell -> program positions, in list order
    const auto mark = [&](int ending, int starting, int program) {
        QList<int> &list = programsOf[ending * MaxGrup + starting];
        if (list.isEmpty() || list.last() != program)
            list.append(program);
    };
    for (const TSafetyViolation &v : checker.CheckAll(programs)) {
        if (v.Kind == TSafetyViolation::ChoiceTarget ||
            std::binary_search(before.begin(), before.end(), key(v)))
            continue;
        const int e = v.First - 1;
        const int s = v.Second - 1;
        if (v.Kind == TSafetyViolation::Transition) {
            mark(e, s, v.Program);
            continue;
        }
        for (const auto &[from, to] : {std::pair{e, s}, std::pair{s, e}}) {
            const TNullableInt time = checker.Required(from + 1, to + 1);
            if (time.HasValue() && time.ValueOr(0) < 255)
                mark(from, to, v.Program);
        }
    }
    TIntergreenMarks marks;
    for (auto it = programsOf.cbegin(); it != programsOf.cend(); ++it) {
        QStringList names;
        for (const int p : it.value()) {
            const TProgram *program = programs.GetProg(p);
            names << QStringLiteral("[%1] %2").arg(p).arg(!program || program->Nazwa.isEmpty()
                                                              ? QStringLiteral("-")
                                                              : AnsiToText(program->Nazwa));
        }
        marks.insert(it.key(), QStringLiteral("Narusza: ") + names.join(QStringLiteral(", ")));
    }
    return marks;
}
