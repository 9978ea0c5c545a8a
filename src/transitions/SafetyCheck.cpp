#include "transitions/SafetyCheck.h"

#include "model/AnsiText.h"
#include "model/Helpers.h"
#include "model/JsonString.h"
#include "model/Tables.h"
#include "transitions/TransitionBuilder.h"

#include <algorithm>
#include <array>
#include <limits>
#include <string>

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

// What the check needs of each group, read once: the required times (base plus correction,
// only those a diagram would honour: below 255) and where an ending group's intergreen time is
// measured from. A transition is then checked from the two phases' member bits and hold times
// alone, with the diagram's rules: a starting group is measured at its green start, its hold
// time; an ending one at its green end, its hold time, but pedestrians and bicycles at the end
// of their flashing green, the hold time plus their transition duration.
class TRequiredTimes
{
public:
    explicit TRequiredTimes(const TTransitionBuilder &builder) : fGroupCount(builder.GroupCount())
    {
        for (int e = 0; e < fGroupCount; ++e) {
            const quint8 type = TTransitionBuilder::DrawnType(Grupy[e + 1].Typ);
            fEndingOffset[size_t(e)] =
                type == tgrP || type == tgrR ? TTransitionBuilder::EvacuationTime(type, true) : 0;
            for (int st = 0; st < fGroupCount; ++st) {
                const TNullableInt time = builder.Intergreen(e, st);
                fRequired[size_t(e * MaxGrup + st)] =
                    isConflict(time) ? time.ValueOr(0) : NoConflict;
            }
        }
    }

    int GroupCount() const { return fGroupCount; }

    // How many findings CheckTransition adds: a large program has a hundred thousand, which
    // are better given room at once than moved while the list grows.
    size_t CountTransition(const TProgramFazowoGrupowy &program, int c, int d) const
    {
        size_t count = 0;
        visit(program, c, d, [&count](int, int, qint32, qint32) { ++count; });
        return count;
    }

    void CheckTransition(int position, const TProgramFazowoGrupowy &program, int c, int d,
                         std::vector<TSafetyViolation> &out) const
    {
        visit(program, c, d, [&](int e, int st, qint32 required, qint32 actual) {
            TSafetyViolation &v = out.emplace_back();
            v.Kind = TSafetyViolation::Transition;
            v.Program = position;
            v.Phase = c;
            v.ToPhase = d;
            v.First = e + 1;
            v.Second = st + 1;
            v.Required = required;
            v.Actual = actual;
        });
    }

private:
    // Calls found(ending, starting, required, actual) for every start that comes too early,
    // ending groups in order, within each the starting groups in order (0-based groups).
    template <typename TFound>
    void visit(const TProgramFazowoGrupowy &program, int c, int d, TFound &&found) const
    {
        const TFazyFaza &current = program.Fazy[c];
        const quint64 inC = mask(current.Grupy);
        const quint64 inD = mask(program.Fazy[d].Grupy);
        const quint64 ending = inC & ~inD;
        const quint64 starting = inD & ~inC;
        if (!ending || !starting)
            return;
        const auto &hold = current.TPG[d];
        for (int e = 0; e < fGroupCount; ++e) {
            if (!(ending >> e & 1))
                continue;
            const qint32 end = qint32(hold[e + 1]) + fEndingOffset[size_t(e)];
            const qint32 *required = &fRequired[size_t(e * MaxGrup)];
            for (int st = 0; st < fGroupCount; ++st) {
                if (!(starting >> st & 1) || required[st] == NoConflict)
                    continue;
                const qint32 actual = qint32(hold[st + 1]) - end;
                if (actual < required[st])
                    found(e, st, required[st], actual);
            }
        }
    }

    static constexpr qint32 NoConflict = std::numeric_limits<qint32>::min();

    // Bit g of the result: group g + 1 is a member.
    quint64 mask(const TGroupBits &members) const
    {
        quint64 bits = 0;
        for (int g = 0; g < fGroupCount; ++g)
            bits |= quint64(GetBit(members, g)) << g;
        return bits;
    }

    int fGroupCount = 0;
    std::array<qint32, MaxGrup> fEndingOffset{};
    std::array<qint32, size_t(MaxGrup) * MaxGrup> fRequired{};
};

// flush, when given, takes what out holds after each phase's transitions (and empties it).
void checkProgram(int position, const TProgram &program, const TTransitionBuilder &builder,
                  const TRequiredTimes &times, std::vector<TSafetyViolation> &out,
                  const std::function<void()> &flush = {})
{
    const bool grupowy = IsGrupowy(&program);
    const bool fazowy = IsFazowoGrupowy(&program);
    if (!grupowy && !fazowy)
        return;
    const int phases = std::min<int>(program.IleFaz, MaxFaz);
    for (int f = 1; f <= phases; ++f) {
        const TGroupBits &members =
            grupowy ? static_cast<const TProgramGrupowy &>(program).Fazy[f].Grupy
                    : static_cast<const TProgramFazowoGrupowy &>(program).Fazy[f].Grupy;
        checkPhase(position, f, members, builder, out);
    }
    if (fazowy) {
        const auto &phaseGroup = static_cast<const TProgramFazowoGrupowy &>(program);
        size_t count = 0;
        for (int c = 1; c <= phases; ++c)
            for (int d = 1; d <= phases; ++d)
                count += c != d ? times.CountTransition(phaseGroup, c, d) : 0;
        out.reserve(out.size() + count);
        for (int c = 1; c <= phases; ++c) {
            for (int d = 1; d <= phases; ++d) {
                if (c != d)
                    times.CheckTransition(position, phaseGroup, c, d, out);
            }
            if (flush)
                flush();
        }
    }
    for (const TStrayChoice &stray : StrayChoices(program)) {
        TSafetyViolation v;
        v.Kind = TSafetyViolation::ChoiceTarget;
        v.Program = position;
        v.Phase = stray.Phase;
        v.Choice = stray.Choice;
        v.ToPhase = stray.Target;
        v.PhaseCount = program.IleFaz;
        out.push_back(v);
    }
}

} // namespace

// Names as the lines show them, converted once.
class TSafetyNames
{
public:
    explicit TSafetyNames(const TProgramy &programs) : fPrograms(programs)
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

namespace {

// Decimal digits without a temporary string: the check may print millions of lines.
template <typename TOut>
void appendNumber(TOut &out, int value)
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

void appendBytes(std::string &out, const QByteArray &bytes)
{
    out.append(bytes.constData(), size_t(bytes.size()));
}

// "name [number]" of a group.
void appendGroup(std::string &out, int group, TSafetyNames &names)
{
    appendBytes(out, names.Group(group));
    out += " [";
    appendNumber(out, group);
    out += ']';
}

// Built in a std::string: growing a QByteArray piece by piece costs more than the check.
void appendViolation(std::string &out, const TSafetyViolation &v, TSafetyNames &names)
{
    out += '[';
    appendNumber(out, v.Program);
    out += "] ";
    appendBytes(out, names.Program(v.Program));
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

void appendLine(std::string &out, const TSafetyViolation &v, TSafetyNames &names)
{
    appendViolation(out, v, names);
    if (v.FromGeometry)
        out += " (z geometrii)";
}

} // namespace

struct TSafetyChecker::TPrivate
{
    explicit TPrivate(const TSafetyInput &input)
        : Builder(input.Base, input.Correction), Times(Builder)
    {}

    TTransitionBuilder Builder;
    TRequiredTimes Times;
};

TSafetyChecker::TSafetyChecker(const TSafetyInput &input)
    : fPrivate(std::make_unique<TPrivate>(input))
{}

TSafetyChecker::~TSafetyChecker() = default;

TNullableInt TSafetyChecker::Required(int ending, int starting) const
{
    if (ending < 1 || starting < 1 || ending > fPrivate->Builder.GroupCount() ||
        starting > fPrivate->Builder.GroupCount())
        return {};
    return fPrivate->Builder.Intergreen(ending - 1, starting - 1);
}

std::vector<TSafetyViolation> TSafetyChecker::CheckPhase(int position, int phase,
                                                         const TGroupBits &members) const
{
    std::vector<TSafetyViolation> out;
    checkPhase(position, phase, members, fPrivate->Builder, out);
    return out;
}

std::vector<TSafetyViolation> TSafetyChecker::CheckTransition(int position,
                                                              const TProgramFazowoGrupowy &program,
                                                              int c, int d) const
{
    std::vector<TSafetyViolation> out;
    const int phases = std::min<int>(program.IleFaz, MaxFaz);
    if (c < 1 || d < 1 || c > phases || d > phases || c == d)
        return out;
    fPrivate->Times.CheckTransition(position, program, c, d, out);
    return out;
}

std::vector<TSafetyViolation> TSafetyChecker::CheckProgram(int position,
                                                           const TProgram &program) const
{
    std::vector<TSafetyViolation> out;
    checkProgram(position, program, fPrivate->Builder, fPrivate->Times, out);
    return out;
}

void TSafetyChecker::CheckEach(const TProgramy &programs, const TBatch &batch) const
{
    std::vector<TSafetyViolation> found;
    const std::function<void()> flush = [&] {
        if (!found.empty())
            batch(found);
        found.clear();
    };
    for (int p = 0; p < programs.Ilosc(); ++p) {
        if (const TProgram *program = programs.GetProg(p))
            checkProgram(p, *program, fPrivate->Builder, fPrivate->Times, found, flush);
        flush();
    }
}

std::vector<TSafetyViolation> TSafetyChecker::CheckAll(const TProgramy &programs) const
{
    std::vector<TSafetyViolation> out;
    for (int p = 0; p < programs.Ilosc(); ++p) {
        if (const TProgram *program = programs.GetProg(p))
            checkProgram(p, *program, fPrivate->Builder, fPrivate->Times, out);
    }
    return out;
}

std::vector<TSafetyViolation> CheckSignalSafety(const TProgramy &programs,
                                                const TIntergreenMatrix &base,
                                                const TIntergreenMatrix &correction)
{
    return TSafetyChecker(TSafetyInput{base, correction}).CheckAll(programs);
}

TViolationLines::TViolationLines(const TProgramy &programs)
    : fNames(std::make_unique<TSafetyNames>(programs))
{}

TViolationLines::~TViolationLines() = default;

void TViolationLines::Append(QByteArray &out, const TSafetyViolation &violation)
{
    fLine.clear();
    appendLine(fLine, violation, *fNames);
    fLine += '\n';
    out.append(fLine.data(), qsizetype(fLine.size()));
}

QByteArray FormatViolations(const std::vector<TSafetyViolation> &violations,
                            const TProgramy &programs)
{
    TViolationLines lines(programs);
    QByteArray out;
    out.reserve(qsizetype(violations.size()) * 80);
    for (const TSafetyViolation &v : violations)
        lines.Append(out, v);
    return out;
}

QString ViolationText(const TSafetyViolation &violation, const TProgramy &programs)
{
    TSafetyNames names(programs);
    std::string line;
    appendLine(line, violation, names);
    return QString::fromUtf8(line.data(), qsizetype(line.size()));
}

struct TViolationJson::TPrivate
{
    explicit TPrivate(const TProgramy &programs) : Names(programs), Groups(size_t(MaxGrup) + 1) {}

    // Names escaped once: a large project repeats them on every finding.
    const QByteArray &Group(int g)
    {
        static const QByteArray none = QByteArrayLiteral("\"\"");
        if (g < 1 || g > MaxGrup)
            return none;
        QByteArray &escaped = Groups[size_t(g)];
        if (escaped.isEmpty())
            AppendJsonString(escaped, QString::fromUtf8(Names.Group(g)));
        return escaped;
    }

    TSafetyNames Names;
    std::vector<QByteArray> Groups;
    int Program = -1;
    QByteArray ProgramName;
    std::string Line;
    bool First = true;
};

TViolationJson::TViolationJson(const TProgramy &programs)
    : fPrivate(std::make_unique<TPrivate>(programs))
{}

TViolationJson::~TViolationJson() = default;

void TViolationJson::Begin(QByteArray &out)
{
    fPrivate->First = true;
    out += "{\"findings\": [";
}

void TViolationJson::Append(QByteArray &out, const TSafetyViolation &v)
{
    TPrivate &d = *fPrivate;
    if (v.Program != d.Program) {
        d.Program = v.Program;
        d.ProgramName.clear();
        AppendJsonString(d.ProgramName, QString::fromUtf8(d.Names.Program(v.Program)));
    }
    const auto number = [&out](const char *key, int value) {
        out += ", \"";
        out += key;
        out += "\": ";
        appendNumber(out, value);
    };
    const auto text = [&out](const char *key, const QByteArray &escaped) {
        out += ", \"";
        out += key;
        out += "\": ";
        out += escaped;
    };
    out += d.First ? "\n" : ",\n";
    d.First = false;
    out += "{\"program\": ";
    appendNumber(out, v.Program);
    text("name", d.ProgramName);
    out += ", \"kind\": ";
    switch (v.Kind) {
    case TSafetyViolation::PhaseConflict:
        out += "\"phase\"";
        number("phase", v.Phase);
        number("first", v.First);
        text("firstName", d.Group(v.First));
        number("second", v.Second);
        text("secondName", d.Group(v.Second));
        number("required", v.Required);
        break;
    case TSafetyViolation::Transition:
        out += "\"transition\"";
        number("phase", v.Phase);
        number("toPhase", v.ToPhase);
        number("first", v.First);
        text("firstName", d.Group(v.First));
        number("second", v.Second);
        text("secondName", d.Group(v.Second));
        number("required", v.Required);
        number("actual", v.Actual);
        break;
    case TSafetyViolation::ChoiceTarget:
        out += "\"target\"";
        number("phase", v.Phase);
        number("choice", v.Choice);
        number("target", v.ToPhase);
        number("phaseCount", v.PhaseCount);
        break;
    }
    d.Line.clear();
    appendLine(d.Line, v, d.Names);
    out += ", \"text\": ";
    AppendJsonString(out, QString::fromUtf8(d.Line.data(), qsizetype(d.Line.size())));
    out += '}';
}

void TViolationJson::End(QByteArray &out)
{
    out += fPrivate->First ? "]}\n" : "\n]}\n";
}

QByteArray FormatViolationsJson(const std::vector<TSafetyViolation> &violations,
                                const TProgramy &programs)
{
    TViolationJson json(programs);
    QByteArray out;
    out.reserve(qsizetype(violations.size()) * 220 + 16);
    json.Begin(out);
    for (const TSafetyViolation &v : violations)
        json.Append(out, v);
    json.End(out);
    return out;
}
