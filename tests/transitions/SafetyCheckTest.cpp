// The safety check against the transition diagram the editor shows: on seeded random programs
// (every group type, matrices with corrections and values of 255) the check finds exactly the
// conflicts whose start comes too early in the diagram; and the parts an editor checks (a
// program, a transition, a phase) add up to the whole list's check.
#include "transitions/SafetyCheck.h"

#include "model/Helpers.h"
#include "model/Tables.h"
#include "transitions/StripesDiagram.h"
#include "transitions/TransitionBuilder.h"

#include <QRandomGenerator>
#include <QTest>

namespace {

struct TRandomProject
{
    TIntergreenMatrix Base;
    TIntergreenMatrix Correction;
    TProgramy Programs;
};

void randomProject(quint32 seed, TRandomProject &project)
{
    QRandomGenerator random(seed);
    CzyscZmienne();
    const int groups = random.bounded(3, 25);
    rc.IloscGrup = quint8(groups);
    for (int g = 1; g <= groups; ++g) {
        Grupy[g].Nr = quint8(g);
        Grupy[g].Typ = quint8(random.bounded(0, 12));
        Grupy[g].Nazwa = "G" + QByteArray::number(g);
    }
    rc.TRYKolowa = quint8(random.bounded(0, 3));
    rc.TYKolowa = quint8(random.bounded(2, 5));
    rc.TGBPiesza = quint8(random.bounded(0, 8));
    rc.TGBRower = quint8(random.bounded(0, 8));
    rc.TGBKolowa2 = quint8(random.bounded(0, 4));
    // One matrix smaller than the group count: the cells beyond it count as empty.
    project.Base.Resize(groups);
    project.Correction.Resize(groups - random.bounded(0, 2));
    for (int e = 0; e < groups; ++e)
        for (int s = 0; s < groups; ++s) {
            if (e == s || random.bounded(3) != 0)
                continue;
            project.Base.SetValue(e, s, random.bounded(4) == 0 ? 255 : random.bounded(0, 13));
            if (random.bounded(4) == 0 && e < project.Correction.Size() &&
                s < project.Correction.Size())
                project.Correction.SetValue(e, s, random.bounded(-2, 4));
        }
    for (int p = 0; p < 3; ++p) {
        auto program = std::make_shared<TProgramFazowoGrupowy>();
        program->Nazwa = "P" + QByteArray::number(p);
        program->IleFaz = quint8(random.bounded(2, 6));
        for (int f = 1; f <= program->IleFaz; ++f)
            for (int g = 0; g < groups; ++g) {
                SetBit(program->Fazy[f].Grupy, g, random.bounded(3) == 0);
                for (int t = 1; t <= program->IleFaz; ++t)
                    program->Fazy[f].TPG[t][g + 1] = quint8(random.bounded(0, 256));
            }
        project.Programs.Add(program);
    }
}

// The transitions' findings as the diagram shows them: every ending, not constant stripe's
// conflict whose start comes less than its time after the end.
std::vector<TSafetyViolation> diagramFindings(const TRandomProject &project)
{
    std::vector<TSafetyViolation> out;
    const TTransitionBuilder builder(project.Base, project.Correction);
    TStripesDiagram diagram;
    for (int p = 0; p < project.Programs.Ilosc(); ++p) {
        const auto &program =
            *static_cast<const TProgramFazowoGrupowy *>(project.Programs.GetProg(p));
        for (int c = 1; c <= program.IleFaz; ++c)
            for (int d = 1; d <= program.IleFaz; ++d) {
                if (c == d)
                    continue;
                builder.Build(diagram, program, c, d);
                for (int e = 0; e < diagram.Count(); ++e) {
                    const TGroupStripe2 &ending = diagram.Stripe(e);
                    if (!ending.IsEnding() || ending.IsConstant())
                        continue;
                    std::vector<TSafetyViolation> found;
                    for (const TGroupCollision &collision : ending.Collisions()) {
                        const qint32 actual =
                            collision.Group->InterGreenTime() - ending.InterGreenTime();
                        if (actual >= collision.MinTime)
                            continue;
                        TSafetyViolation v;
                        v.Kind = TSafetyViolation::Transition;
                        v.Program = p;
                        v.Phase = c;
                        v.ToPhase = d;
                        v.First = e + 1;
                        v.Second = collision.Group->Index() + 1;
                        v.Required = collision.MinTime;
                        v.Actual = actual;
                        found.push_back(v);
                    }
                    std::sort(found.begin(), found.end(),
                              [](const auto &a, const auto &b) { return a.Second < b.Second; });
                    out.insert(out.end(), found.begin(), found.end());
                }
            }
    }
    return out;
}

} // namespace

class SafetyCheckTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void transitionsAsTheDiagramShowsThem_data()
    {
        QTest::addColumn<quint32>("seed");
        for (quint32 seed = 1; seed <= 16; ++seed)
            QTest::addRow("seed %u", seed) << seed;
    }
    void transitionsAsTheDiagramShowsThem()
    {
        QFETCH(quint32, seed);
        TRandomProject project;
        randomProject(seed, project);
        std::vector<TSafetyViolation> transitions;
        for (const TSafetyViolation &v :
             CheckSignalSafety(project.Programs, project.Base, project.Correction)) {
            if (v.Kind == TSafetyViolation::Transition)
                transitions.push_back(v);
        }
        const std::vector<TSafetyViolation> expected = diagramFindings(project);
        QVERIFY(!expected.empty()); // the comparison means something
        QCOMPARE(transitions.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i)
            QVERIFY2(transitions[i] == expected[i],
                     qPrintable(ViolationText(expected[i], project.Programs)));
    }

    void partsAddUpToTheWhole_data() { transitionsAsTheDiagramShowsThem_data(); }
    void partsAddUpToTheWhole()
    {
        QFETCH(quint32, seed);
        TRandomProject project;
        randomProject(seed, project);
        // A group program and a condition leading nowhere join the list.
        auto group = std::make_shared<TProgramGrupowy>();
        group->IleFaz = 2;
        for (int g = 0; g < rc.IloscGrup; ++g)
            SetBit(group->Fazy[g % 2 + 1].Grupy, g, true);
        group->Fazy[1].Wybor[1] = {9, "return 1;"};
        project.Programs.Add(group);

        const TSafetyChecker checker(TSafetyInput{project.Base, project.Correction});
        const std::vector<TSafetyViolation> whole = checker.CheckAll(project.Programs);
        QCOMPARE(whole, CheckSignalSafety(project.Programs, project.Base, project.Correction));
        std::vector<TSafetyViolation> programs, pieces;
        for (int p = 0; p < project.Programs.Ilosc(); ++p) {
            const TProgram &program = *project.Programs.GetProg(p);
            const auto one = checker.CheckProgram(p, program);
            programs.insert(programs.end(), one.begin(), one.end());
            // The same program in pieces: phases, then transitions, then conditions.
            std::vector<TSafetyViolation> own;
            for (int f = 1; f <= program.IleFaz; ++f) {
                const TGroupBits &members =
                    IsGrupowy(&program)
                        ? static_cast<const TProgramGrupowy &>(program).Fazy[f].Grupy
                        : static_cast<const TProgramFazowoGrupowy &>(program).Fazy[f].Grupy;
                const auto phase = checker.CheckPhase(p, f, members);
                own.insert(own.end(), phase.begin(), phase.end());
            }
            if (IsFazowoGrupowy(&program)) {
                const auto &fg = static_cast<const TProgramFazowoGrupowy &>(program);
                for (int c = 1; c <= program.IleFaz; ++c)
                    for (int d = 1; d <= program.IleFaz; ++d) {
                        const auto t = checker.CheckTransition(p, fg, c, d);
                        own.insert(own.end(), t.begin(), t.end());
                    }
            }
            for (const TSafetyViolation &v : one)
                if (v.Kind == TSafetyViolation::ChoiceTarget)
                    own.push_back(v);
            QCOMPARE(own, one);
        }
        QCOMPARE(programs, whole);
        QVERIFY(std::any_of(whole.begin(), whole.end(), [](const TSafetyViolation &v) {
            return v.Kind == TSafetyViolation::ChoiceTarget;
        }));
    }

    // A transition outside the program's phases, or to the same phase, has nothing to check;
    // a group outside the table has no required time.
    void outOfRange()
    {
        TRandomProject project;
        randomProject(3, project);
        const TSafetyChecker checker(TSafetyInput{project.Base, project.Correction});
        const auto &program =
            *static_cast<const TProgramFazowoGrupowy *>(project.Programs.GetProg(0));
        for (const auto &[c, d] : {std::pair{0, 1}, {1, 1}, {1, program.IleFaz + 1}, {-3, 2}})
            QVERIFY(checker.CheckTransition(0, program, c, d).empty());
        for (const auto &[e, s] : {std::pair{0, 1}, {1, rc.IloscGrup + 1}, {MaxGrup + 5, 1}})
            QVERIFY(!checker.Required(e, s).HasValue());
    }
};

QTEST_GUILESS_MAIN(SafetyCheckTest)
#include "SafetyCheckTest.moc"
