// Reading SCATS XML201 files and copying them into the project.

#include "SCATSXml.h"

#include "import/SCATSFile.h"
#include "import/SCATSImport.h"
#include "import/SCATSImportDialog.h"
#include "model/Error.h"
#include "model/Helpers.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Questions.h"
#include "model/Tables.h"

#include <climits>

#include <QCheckBox>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>

using namespace SCATSXml;

namespace {

// Test double for TQuestions that answers every question with Cancel, drops information and
// warnings, and appends each error text to a list it holds by reference; that list must outlive
// the object, which here is the fixture's fErrors, installed in init.
class TRecordedQuestions final : public TQuestions
{
public:
    explicit TRecordedQuestions(QStringList &errors) : fErrors(errors) {}
    // Every question gets Cancel without showing anything, so a test never waits for a person.
    TAnswer ask(const QString &, TAskButtons) override { return TAnswer::Cancel; }
    void information(const QString &) override {}
    void warning(const QString &) override {}
    // Only errors are kept; commandRefusesBadFiles and commandMissingFile count them and match
    // their text.
    void error(const QString &text) override { fErrors.append(text); }

private:
    QStringList &fErrors;
};

// Loads the bytes into a fresh TSCATSFile and returns the TError message, or an empty string when
// loading succeeds; any other exception type propagates and fails the test.
QString LoadError(const QByteArray &xml)
{
    TSCATSFile file;
    try {
        file.Load(xml);
    } catch (const TError &e) {
        return e.message();
    }
    return {};
}

// A project with n groups in use, named and typed so that changes show.
void ResetProject(int groups)
{
    // Clears the program state first, then gives groups 1..groups (indices start at 1) the name
    // Stara<i> and type tgrT, so any rename or retype done by an import shows up in the checks.
    CzyscZmienne();
    rc.IloscGrup = quint8(groups);
    for (int i = 1; i <= groups; ++i) {
        Grupy[i].Nazwa = "Stara" + QByteArray::number(i);
        Grupy[i].Typ = tgrT;
    }
    // Values the import tests add or subtract: a pedestrian minimum green of 10 becomes 10 - 4 =
    // 6, a bicycle's 6 becomes 6 - 2 = 4, and a vehicle's switching time of 5 becomes 5 + 1 = 6
    // when red-yellow is added.
    rc.TGBPiesza = 4;
    rc.TGBRower = 2;
    rc.TRYKolowa = 1;
}

// Concatenates count vehicle groups S1..Sn, group i with minimum red i and minimum green i + 1;
// for example, S64 gets red 64 and green 65, which sixtyFourthGroupGetsItsTimes checks.
QString GroupNames(int count)
{
    QString groups;
    for (int i = 1; i <= count; ++i)
        groups += Group(QStringLiteral("S%1").arg(i), QStringLiteral("kolowa"), i, i + 1);
    return groups;
}

} // namespace

// Qt test fixture: init runs before each test and cleanup after it, so every test starts with 4
// old groups, a fresh TProject with unsized intergreen matrices, an empty error list and the
// recording questions installed.
class tst_SCATSImport : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        ResetProject(4);
        fProject = std::make_unique<TProject>();
        fErrors.clear();
        // SetQuestions hands back the object it replaces; it is kept so that cleanup can put it
        // back after the test.
        fSavedQuestions = SetQuestions(std::make_unique<TRecordedQuestions>(fErrors));
    }
    void cleanup() { SetQuestions(std::move(fSavedQuestions)); }

    // Maps AbstrSGTyp text to a group type. The rows show that matching ignores case ("Piesza",
    // "ROWEROWA", "MIGAJACA2KOM") but not a leading space, that two different kinds both give
    // tgrYB, and that empty or unknown text falls back to tgrK.
    void groupKinds_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("type");
        QTest::newRow("Piesza with a capital") << "Piesza" << int(tgrP);
        QTest::newRow("tramwajowa") << "tramwajowa" << int(tgrT);
        QTest::newRow("ROWEROWA") << "ROWEROWA" << int(tgrR);
        QTest::newRow("strzalka") << "strzalka" << int(tgrS);
        QTest::newRow("ostrzegawcza") << "Ostrzegawcza" << int(tgrZO);
        QTest::newRow("zolta mig") << "zolta mig" << int(tgrYB);
        QTest::newRow("Migajaca2Kom in capitals") << "MIGAJACA2KOM" << int(tgrYB);
        QTest::newRow("empty kind is a vehicle") << "" << int(tgrK);
        QTest::newRow("unknown kind is a vehicle") << "autobusowa" << int(tgrK);
        QTest::newRow("padded text is not a kind") << " piesza" << int(tgrK);
    }
    void groupKinds()
    {
        QFETCH(QString, kind);
        QFETCH(int, type);
        TSCATSFile file;
        // A one-group document; the type is read from its only group.
        file.Load(Document(Group(QStringLiteral("G"), kind)));
        QCOMPARE(int(file.Groups().front()->fGroupType), type);
    }

    // Parses Crossing() and checks each section: groups, phases, transitions and the intergreen
    // matrix.
    void loadsTheWholeFile()
    {
        TSCATSFile file;
        file.Load(Crossing());
        QCOMPARE(file.Groups().size(), size_t(4));
        // Groups keep document order and fIdx counts from 0, so the second group, P1, has index 1;
        // its minimum red 3 and green 10 become fMinStoppedTime and fMinRunTime.
        const TSCATSGroup &p1 = *file.Groups()[1];
        QCOMPARE(p1.fShortName, QStringLiteral("P1"));
        QCOMPARE(p1.fIdx, 1);
        QCOMPARE(p1.fMinStoppedTime, 3);
        QCOMPARE(p1.fMinRunTime, 10);

        QCOMPARE(file.Phases().size(), size_t(2));
        const TSCATSPhase &a = *file.Phases()[0];
        QCOMPARE(a.fName, QStringLiteral("A"));
        QCOMPARE(a.fStartingGroups.size(), 2); // "GRUEN" in capitals is green too
        QCOMPARE(a.fEndingGroups.size(), 2);
        // IsStarting is given a pointer into the file's own group list, not a name.
        QVERIFY(a.IsStarting(file.Groups()[1].get()));

        QCOMPARE(file.PhasesTransitions().size(), size_t(2));
        const TSCATSPhaseTransitions &ab = *file.PhasesTransitions()[0];
        QCOMPARE(ab.fName, QStringLiteral("AB"));
        // A transition refers to its phases by pointer to the objects the file owns, so the checks
        // compare addresses.
        QCOMPARE(ab.fFromPhase, file.Phases()[0].get());
        QCOMPARE(ab.fToPhase, file.Phases()[1].get());
        // T1 has no Schaltzeit and is skipped; only the first Schaltzeit counts.
        QCOMPARE(ab.fTransitions.size(), size_t(3));
        // AB lists K1, R1, T1 and P1; dropping T1 leaves R1 at index 1, with 5 and not the 99 that
        // Transition() appends as a second Schaltzeit.
        QCOMPARE(ab.fTransitions[1].fGroup->fShortName, QStringLiteral("R1"));
        QCOMPARE(ab.fTransitions[1].fTime, 5);

        // Cells are indexed by group position: K1:R1:4 lands at (0,2), R1:K1:6 at (2,0) and
        // P1:T1:0 at (1,3). A time of 0 is stored as a value, while the unlisted pair (0,1) has
        // none.
        const TIntergreenMatrix &m = file.IntergreenMatrix();
        QCOMPARE(m.Size(), 4);
        QCOMPARE(m.GetValue(0, 2), TNullableInt(4));
        QCOMPARE(m.GetValue(2, 0), TNullableInt(6));
        QCOMPARE(m.GetValue(1, 3), TNullableInt(0));
        QVERIFY(!m.GetValue(0, 1).HasValue());
    }

    void missingTimesAndMatrix()
    {
        TSCATSFile file;
        file.Load(Document(Group(QStringLiteral("G"), QStringLiteral("piesza"))));
        // Absent MindestFreigabe and MindestGesperrt elements read as 0, not as an error.
        QCOMPARE(file.Groups().front()->fMinRunTime, 0);
        QCOMPARE(file.Groups().front()->fMinStoppedTime, 0);
        // Without the matrix node the matrix is not even sized.
        QCOMPARE(file.IntergreenMatrix().Size(), 0);
    }

    // Each row pairs a document with the fixed part of the expected message; loadErrors accepts it
    // as a prefix or a substring, so parser details and group counts after it are not pinned.
    void loadErrors_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("message");
        const QString k1 = Group(QStringLiteral("K1"), QStringLiteral("kolowa"));
        const QString k2 = Group(QStringLiteral("K2"), QStringLiteral("kolowa"));
        // An unclosed element and empty input both fail with the same format prefix, followed by
        // the parser's own detail.
        QTest::newRow("not XML") << QByteArray("<XML201><Signalgruppe></XML201>")
                                 << "Niepoprawny format pliku SCATS: ";
        QTest::newRow("empty file") << QByteArray() << "Niepoprawny format pliku SCATS: ";
        QTest::newRow("group without short name")
            << Document(QStringLiteral("<Signalgruppe><AbstrSGTyp>x</AbstrSGTyp></Signalgruppe>"))
            << "Brak wymaganego znacznika BezeichnungKurz";
        QTest::newRow("group without kind")
            << Document(QStringLiteral("<Signalgruppe><BezeichnungKurz>x</BezeichnungKurz>"
                                       "</Signalgruppe>"))
            << "Brak wymaganego znacznika AbstrSGTyp";
        QTest::newRow("minimum green not a number")
            << Document(QStringLiteral("<Signalgruppe><BezeichnungKurz>x</BezeichnungKurz>"
                                       "<AbstrSGTyp>x</AbstrSGTyp>"
                                       "<MindestFreigabe>8s</MindestFreigabe></Signalgruppe>"))
            << "Niepoprawna liczba całkowita \"8s\" w znaczniku MindestFreigabe";
        QTest::newRow("duplicate group") << Document(k1 + k1) << "Grupa K1 występuje";
        // Limits on the counts: 65 groups is one over 64, and 33 phases (built below as empty
        // phases F1..F33) is one over 32.
        QTest::newRow("65 groups") << Document(GroupNames(65)) << "więcej niż 64 grup";
        QTest::newRow("phase names an unknown group")
            << Document(k1, Phase(QStringLiteral("A"), {QStringLiteral("X9:gruen")}))
            << "Grupa X9 nie została znaleziona";
        // An entry that names a group but has no aspect element is refused, not skipped.
        QTest::newRow("phase entry without aspect")
            << Document(k1, QStringLiteral("<Phase><BezeichnungKurz>A</BezeichnungKurz>"
                                           "<PhasenElementeintrag><Signalgruppe>K1</Signalgruppe>"
                                           "</PhasenElementeintrag></Phase>"))
            << "Brak wymaganego znacznika Signalbild";
        QTest::newRow("duplicate phase")
            << Document(k1, Phase(QStringLiteral("A")) + Phase(QStringLiteral("A")))
            << "Faza A występuje";
        QString phases;
        for (int i = 1; i <= 33; ++i)
            phases += Phase(QStringLiteral("F%1").arg(i));
        QTest::newRow("33 phases") << Document(k1, phases) << "więcej niż 32 faz";
        QTest::newRow("transition to an unknown phase")
            << Document(k1, Phase(QStringLiteral("A")),
                        Transition(QStringLiteral("AX"), QStringLiteral("A"), QStringLiteral("X")))
            << "Faza X przejścia AX nie została znaleziona";
        QTest::newRow("transition from an unknown phase")
            << Document(k1, Phase(QStringLiteral("A")),
                        Transition(QStringLiteral("XA"), QStringLiteral("X"), QStringLiteral("A")))
            << "Faza X przejścia XA nie została znaleziona";
        QTest::newRow("transition names an unknown group")
            << Document(k1, Phase(QStringLiteral("A")),
                        Transition(QStringLiteral("AA"), QStringLiteral("A"), QStringLiteral("A"),
                                   {QStringLiteral("Q:3")}))
            << "Grupa Q przejścia AA nie została znaleziona";
        QTest::newRow("transition without target")
            << Document(k1, Phase(QStringLiteral("A")),
                        QStringLiteral("<Phasenuebergang><BezeichnungKurz>T</BezeichnungKurz>"
                                       "<VonPhase>A</VonPhase></Phasenuebergang>"))
            << "Brak wymaganego znacznika NachPhase";
        QTest::newRow("switching moment not a number")
            << Document(k1, Phase(QStringLiteral("A")),
                        Transition(QStringLiteral("AA"), QStringLiteral("A"), QStringLiteral("A"),
                                   {QStringLiteral("K1:x")}))
            << "Niepoprawna liczba całkowita \"x\" w znaczniku Schaltzeitpunkt";
        QTest::newRow("switching time without moment")
            << Document(k1, Phase(QStringLiteral("A")),
                        QStringLiteral("<Phasenuebergang><BezeichnungKurz>T</BezeichnungKurz>"
                                       "<VonPhase>A</VonPhase><NachPhase>A</NachPhase>"
                                       "<Schaltinformation><PUeElement><Signalgruppe>K1"
                                       "</Signalgruppe><Schaltzeit/></PUeElement>"
                                       "</Schaltinformation></Phasenuebergang>"))
            << "Brak wymaganego znacznika Schaltzeitpunkt";
        // Times near the int limits: refused before any arithmetic on them.
        const QString hugeGreen = QStringLiteral(
            "<Signalgruppe><BezeichnungKurz>P1</BezeichnungKurz><AbstrSGTyp>x</AbstrSGTyp>"
            "<MindestFreigabe>%1</MindestFreigabe></Signalgruppe>");
        // The range 0..255 is checked on the parsed int: INT_MIN, 256 (the first value above a
        // byte), INT_MAX and -1 are all reported with the value as written.
        QTest::newRow("minimum green at the int minimum")
            << Document(hugeGreen.arg(INT_MIN))
            << "Czas -2147483648 s w znaczniku MindestFreigabe poza zakresem 0..255";
        QTest::newRow("minimum green above a byte")
            << Document(hugeGreen.arg(256))
            << "Czas 256 s w znaczniku MindestFreigabe poza zakresem 0..255";
        QTest::newRow("minimum red at the int maximum")
            << Document(QStringLiteral("<Signalgruppe><BezeichnungKurz>K1</BezeichnungKurz>"
                                       "<AbstrSGTyp>x</AbstrSGTyp><MindestGesperrt>2147483647"
                                       "</MindestGesperrt></Signalgruppe>"))
            << "Czas 2147483647 s w znaczniku MindestGesperrt poza zakresem 0..255";
        QTest::newRow("switching moment at the int maximum")
            << Document(k1, Phase(QStringLiteral("A")),
                        Transition(QStringLiteral("AA"), QStringLiteral("A"), QStringLiteral("A"),
                                   {QStringLiteral("K1:2147483647")}))
            << "Czas 2147483647 s w znaczniku Schaltzeitpunkt poza zakresem 0..255";
        QTest::newRow("negative switching moment")
            << Document(k1, Phase(QStringLiteral("A")),
                        Transition(QStringLiteral("AA"), QStringLiteral("A"), QStringLiteral("A"),
                                   {QStringLiteral("K1:-1")}))
            << "Czas -1 s w znaczniku Schaltzeitpunkt poza zakresem 0..255";
        QTest::newRow("matrix names an unknown group")
            << Document(k1 + k2, {}, {}, Matrix({QStringLiteral("K1:K7:3")}))
            << "Groupa K7 nie została znaleziona";
        // "K1:K2:" leaves the T element empty, which is reported as an integer that does not
        // parse.
        QTest::newRow("matrix time not a number")
            << Document(k1 + k2, {}, {}, Matrix({QStringLiteral("K1:K2:")}))
            << "Niepoprawna liczba całkowita \"\" w znaczniku T";
    }
    void loadErrors()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, message);
        const QString error = LoadError(xml);
        // The actual message is printed when the check fails, so a changed text is visible at
        // once.
        QVERIFY2(error.startsWith(message) || error.contains(message), qPrintable(error));
    }

    // Full import with default options into the 4-group project. Both intergreen matrices already
    // hold values and the change flag is cleared first, so the checks prove what the import
    // overwrote and that it set the flag.
    void importsEverything()
    {
        // The program count is set before the import; afterwards it and Programy.Ilosc() both read
        // 4.
        rc.IloscProg = quint8(Programy.Ilosc());
        fProject->IntergreenMatrix().Resize(4);
        fProject->IntergreenMatrix().SetValue(0, 1, 9);
        fProject->IntergreenCorMatrix().Resize(4);
        fProject->IntergreenCorMatrix().SetValue(1, 0, 2);
        SetZmiana(false);

        TSCATSFile file;
        file.Load(Crossing());
        TSCATSImport(*fProject).ImportSCATS(file, TSCATSImportOptions());

        QVERIFY(GetZmiana());
        // Groups are renamed GS_<short name> in file order and typed from their kinds: P1
        // pedestrian, R1 bicycle.
        QCOMPARE(Grupy[1].Nazwa, QByteArray("GS_K1"));
        QCOMPARE(Grupy[2].Nazwa, QByteArray("GS_P1"));
        QCOMPARE(int(Grupy[2].Typ), int(tgrP));
        QCOMPARE(int(Grupy[3].Typ), int(tgrR));
        QCOMPARE(rc.IloscGrup, 4);

        // Phase program first, then the group program.
        QCOMPARE(Programy.Ilosc(), 4);
        // The two new programs are appended after the two that were there, at indices 2 and 3.
        QCOMPARE(rc.IloscProg, 4);
        QVERIFY(IsFazowoGrupowy(Programy.GetProg(2)) && !IsWE(Programy.GetProg(2)));
        const TProgramFazowoGrupowy &fg = *Programy.GetProgFazowy(2);
        QCOMPARE(fg.Nazwa, QByteArray("S_ProgF"));
        QCOMPARE(fg.IleFaz, 2);
        QCOMPARE(fg.Fazy[1].Opis, QByteArray("A"));
        // Phase A's group bits follow group positions: bit 0 (K1) and bit 1 (P1) are set, and bit
        // 2 (R1, red in A) is clear.
        QVERIFY(GetBit(fg.Fazy[1].Grupy, 0));
        QVERIFY(GetBit(fg.Fazy[1].Grupy, 1));
        QVERIFY(!GetBit(fg.Fazy[1].Grupy, 2));
        QCOMPARE(fg.Fazy[2].Grupy[0], quint8(0x30));
        // A -> B: K1 and P1 green in A keep their time; R1 (bicycle, red in A) gets nothing
        // added. B -> A: K1 (vehicle, red in B) gets TRYKolowa added: 5 + 1.
        QCOMPARE(fg.Fazy[1].TPG[2][1], 3);
        // TPG[to phase][group] of phase 1 holds the A -> B times by 1-based group: K1 3, P1 2, R1
        // 5, and T1 0 because it had no switching time.
        QCOMPARE(fg.Fazy[1].TPG[2][2], 2);
        QCOMPARE(fg.Fazy[1].TPG[2][3], 5);
        QCOMPARE(fg.Fazy[1].TPG[2][4], 0);
        QCOMPARE(fg.Fazy[2].TPG[1][1], 6);
        // R1 is green in B, so its B -> A time of 1 stays as it is.
        QCOMPARE(fg.Fazy[2].TPG[1][3], 1);

        // In the group program Okres[4].T holds the minimum green and Okres[12].T the minimum red;
        // K1 has 8 and 2.
        const TProgramGrupowy &pg = *Programy.GetProgGrupowy(3);
        QCOMPARE(pg.Nazwa, QByteArray("S_ProgG"));
        QCOMPARE(pg.Grupy[1].Okres[4].T, 8);
        QCOMPARE(pg.Grupy[1].Okres[12].T, 2);
        QCOMPARE(pg.Grupy[2].Okres[4].T, 10 - 4); // pedestrian less TGBPiesza
        QCOMPARE(pg.Grupy[3].Okres[4].T, 6 - 2);  // bicycle less TGBRower
        // The tram T1 is neither reduced nor increased: green 7, red 5.
        QCOMPARE(pg.Grupy[4].Okres[4].T, 7);
        QCOMPARE(pg.Grupy[4].Okres[12].T, 5);

        // The project matrix is replaced, not merged: the old (0,1) = 9 is gone, the file's cells
        // are copied, and the correction matrix's (1,0) is cleared too.
        const TIntergreenMatrix &m = fProject->IntergreenMatrix();
        QCOMPARE(m.Size(), 4);
        QVERIFY(!m.GetValue(0, 1).HasValue()); // the old value was cleared
        QCOMPARE(m.GetValue(0, 2), TNullableInt(4));
        QCOMPARE(m.GetValue(2, 0), TNullableInt(6));
        QVERIFY(!fProject->IntergreenCorMatrix().GetValue(1, 0).HasValue());
    }

    // Pedestrian and bicycle minimum greens lose TGBPiesza or TGBRower, and a result below zero
    // becomes 0: 3 - 4 gives 0, 10 - 4 gives 6, 1 - 2 gives 0. Vehicles and trams keep their
    // value, and -1 leaves the element out, which reads as 0.
    void pedestrianMinimumGreen_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("minGreen");
        QTest::addColumn<int>("expected");
        QTest::newRow("pedestrian 3 with TGBPiesza 4 stays at 0") << "piesza" << 3 << 0;
        QTest::newRow("pedestrian 10 with TGBPiesza 4") << "piesza" << 10 << 6;
        QTest::newRow("bicycle 1 with TGBRower 2 stays at 0") << "rowerowa" << 1 << 0;
        QTest::newRow("vehicle unchanged") << "kolowa" << 3 << 3;
        QTest::newRow("tram unchanged") << "tramwajowa" << 3 << 3;
        QTest::newRow("missing minimum green") << "piesza" << -1 << 0;
    }
    void pedestrianMinimumGreen()
    {
        QFETCH(QString, kind);
        QFETCH(int, minGreen);
        QFETCH(int, expected);
        TSCATSFile file;
        file.Load(Document(Group(QStringLiteral("G"), kind, 1, minGreen)));
        TSCATSImportOptions options;
        // Only the group program is created, so it is the last program, at Ilosc() - 1.
        options.CreatePhaseProgram = false;
        TSCATSImport(*fProject).ImportSCATS(file, options);
        QCOMPARE(Programy.GetProgGrupowy(Programy.Ilosc() - 1)->Grupy[1].Okres[4].T, expected);
    }

    // A moment that fits a byte may not once the red-yellow is added: refused before the
    // import changes anything.
    void transitionBeyondAByteIsRefusedWhole_data()
    {
        // With red-yellow added: 253 + 2 = 255 still fits a byte, 254 + 2 = 256 does not, and 255
        // + 255 = 510 is the largest possible sum.
        QTest::addColumn<int>("moment");
        QTest::addColumn<int>("redYellow");
        QTest::addColumn<bool>("imported");
        QTest::newRow("fits") << 253 << 2 << true;
        QTest::newRow("one above a byte") << 254 << 2 << false;
        QTest::newRow("largest moment and red-yellow") << 255 << 255 << false;
    }
    void transitionBeyondAByteIsRefusedWhole()
    {
        QFETCH(int, moment);
        QFETCH(int, redYellow);
        QFETCH(bool, imported);
        rc.IloscProg = quint8(Programy.Ilosc());
        rc.TRYKolowa = quint8(redYellow);
        // Also the index the phase program takes when it is appended.
        const int programsBefore = Programy.Ilosc();
        TSCATSFile file;
        file.Load(Document(Group(QStringLiteral("K1"), QStringLiteral("kolowa")),
                           Phase(QStringLiteral("A")),
                           Transition(QStringLiteral("AA"), QStringLiteral("A"),
                                      QStringLiteral("A"), {QStringLiteral("K1:%1").arg(moment)})));
        QString error;
        try {
            TSCATSImport(*fProject).ImportSCATS(file, TSCATSImportOptions());
        } catch (const TError &e) {
            error = e.message();
        }
        QCOMPARE(error.isEmpty(), imported);
        if (imported) {
            // K1 is not listed in phase A, so on A -> A it gets moment plus red-yellow, like K1 on
            // B -> A.
            QCOMPARE(Programy.GetProgFazowy(programsBefore)->Fazy[1].TPG[1][1],
                     quint8(moment + redYellow));
        } else {
            QVERIFY2(error.contains("przekracza 255 s"), qPrintable(error));
            // A refused import adds no program at all, not a partial one.
            QCOMPARE(Programy.Ilosc(), programsBefore);
        }
    }

    // Group index 64 is the last one allowed; names and both times must reach it with 1-based
    // indexing.
    void sixtyFourthGroupGetsItsTimes()
    {
        ResetProject(64);
        TSCATSFile file;
        file.Load(Document(GroupNames(64)));
        TSCATSImport(*fProject).ImportSCATS(file, TSCATSImportOptions());
        QCOMPARE(Grupy[64].Nazwa, QByteArray("GS_S64"));
        const TProgramGrupowy &pg = *Programy.GetProgGrupowy(Programy.Ilosc() - 1);
        // S64 from GroupNames: green 65, red 64.
        QCOMPARE(pg.Grupy[64].Okres[4].T, 65);
        QCOMPARE(pg.Grupy[64].Okres[12].T, 64);
    }

    void groupProgramUsesExistingNames()
    {
        // Without the group import only groups already named GS_<name> get times.
        Grupy[3].Nazwa = "GS_P1";
        TSCATSFile file;
        file.Load(Crossing());
        TSCATSImportOptions options;
        options.ImportGroups = false;
        options.ImportPhases = false;
        options.ImportPhasesTransitions = false;
        options.ImportIntergreenMatrix = false;
        options.CreatePhaseProgram = false;
        TSCATSImport(*fProject).ImportSCATS(file, options);
        QCOMPARE(Grupy[1].Nazwa, QByteArray("Stara1"));
        const TProgramGrupowy &pg = *Programy.GetProgGrupowy(Programy.Ilosc() - 1);
        QCOMPARE(pg.Grupy[3].Okres[4].T, 6);
        QCOMPARE(pg.Grupy[1].Okres[4].T, 0);
        // With the matrix import off, the project matrix stays unsized.
        QCOMPARE(fProject->IntergreenMatrix().Size(), 0);
    }

    // A matrix node with no cells still sizes the file matrix to the file's 3 groups, with every
    // cell empty. Importing it clears the project's (3,2) = 7, and the project matrix stays at
    // size 4.
    void emptyMatrixClearsTheProjectMatrix()
    {
        fProject->IntergreenMatrix().Resize(4);
        fProject->IntergreenMatrix().SetValue(3, 2, 7);
        TSCATSFile file;
        file.Load(Document(GroupNames(3), {}, {}, Matrix({})));
        QCOMPARE(file.IntergreenMatrix().Size(), 3);
        for (int e = 0; e < 3; ++e) {
            for (int s = 0; s < 3; ++s)
                QVERIFY(!file.IntergreenMatrix().GetValue(e, s).HasValue());
        }
        TSCATSImportOptions options;
        options.CreateGroupProgram = false;
        TSCATSImport(*fProject).ImportSCATS(file, options);
        QCOMPARE(fProject->IntergreenMatrix().Size(), 4);
        QVERIFY(!fProject->IntergreenMatrix().GetValue(3, 2).HasValue());
    }

    void phasesWithoutPhaseProgramAreNotImported()
    {
        TSCATSFile file;
        file.Load(Crossing());
        TSCATSImportOptions options;
        options.CreatePhaseProgram = false;
        options.CreateGroupProgram = false;
        const int before = Programy.Ilosc();
        TSCATSImport(*fProject).ImportSCATS(file, options);
        // With both programs off, no program is added, but the groups are still renamed.
        QCOMPARE(Programy.Ilosc(), before);
        QCOMPARE(Grupy[1].Nazwa, QByteArray("GS_K1"));
    }

    // The command after the file was chosen: errors in the error box, the project unchanged.
    void commandRefusesBadFiles_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<QString>("message");
        // Run against a 6-group project: 8 groups do not fit, and the other rows fail while the
        // file is loaded.
        QTest::newRow("8 groups into 6")
            << Document(GroupNames(8)) << "Za mało modułów aby zaimportować wszystkie grupy.";
        QTest::newRow("malformed XML")
            << QByteArray("<XML201>") << "Niepoprawny format pliku SCATS: ";
        QTest::newRow("non-numeric time")
            << Document(GroupNames(2), Phase(QStringLiteral("A")),
                        Transition(QStringLiteral("AA"), QStringLiteral("A"), QStringLiteral("A"),
                                   {QStringLiteral("S1:5"), QStringLiteral("S2:abc")}))
            << "Niepoprawna liczba całkowita";
        QTest::newRow("transition naming an unknown group")
            << Document(GroupNames(2), Phase(QStringLiteral("A")),
                        Transition(QStringLiteral("AA"), QStringLiteral("A"), QStringLiteral("A"),
                                   {QStringLiteral("S9:5")}))
            << "Grupa S9 przejścia AA nie została znaleziona";
    }
    void commandRefusesBadFiles()
    {
        QFETCH(QByteArray, xml);
        QFETCH(QString, message);
        ResetProject(6);
        SetZmiana(false);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plik.xml"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(xml);
        out.close();

        // The callback stands in for the dialog; it only records that it was reached and accepts.
        bool dialogShown = false;
        const bool imported =
            SCATSImportFromFile(nullptr, *fProject, path, [&dialogShown](TSCATSImportWindow &) {
                dialogShown = true;
                return true;
            });
        // A bad file is refused before the dialog: the callback never runs, exactly one error is
        // recorded, and the programs, the names and the change flag are left as they were.
        QVERIFY(!imported);
        QVERIFY(!dialogShown);
        QCOMPARE(fErrors.size(), 1);
        QVERIFY2(fErrors.front().startsWith(message), qPrintable(fErrors.front()));
        QCOMPARE(Programy.Ilosc(), 2);
        QCOMPARE(Grupy[1].Nazwa, QByteArray("Stara1"));
        QVERIFY(!GetZmiana());
    }

    void commandMissingFile()
    {
        // A path that does not exist gives false and one error that contains the path.
        QVERIFY(!SCATSImportFromFile(nullptr, *fProject, QStringLiteral("/nie/ma/pliku.xml"),
                                     [](TSCATSImportWindow &) { return true; }));
        QCOMPARE(fErrors.size(), 1);
        QVERIFY(fErrors.front().contains(QStringLiteral("/nie/ma/pliku.xml")));
    }

    void commandImportsWhatTheDialogChose()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("plik.xml"));
        QFile out(path);
        QVERIFY(out.open(QIODevice::WriteOnly));
        out.write(Crossing());
        out.close();

        // Cancelled: nothing happens.
        QVERIFY(!SCATSImportFromFile(nullptr, *fProject, path,
                                     [](TSCATSImportWindow &) { return false; }));
        QCOMPARE(Grupy[1].Nazwa, QByteArray("Stara1"));

        const bool imported =
            SCATSImportFromFile(nullptr, *fProject, path, [](TSCATSImportWindow &dialog) {
                // Clicking toggles the group program box off, so only the phase program is added
                // (3 programs), and it takes the typed name at index 2.
                dialog.GroupProgramBox()->click();
                dialog.PhaseProgramName()->setText(QStringLiteral("Fazowy"));
                return true;
            });
        QVERIFY(imported);
        QVERIFY(fErrors.isEmpty());
        QCOMPARE(Programy.Ilosc(), 3);
        QCOMPARE(Programy.GetProg(2)->Nazwa, QByteArray("Fazowy"));
        QCOMPARE(Grupy[4].Nazwa, QByteArray("GS_T1"));
    }

private:
    // Recreated by each init, so every test imports into a project with unsized matrices.
    std::unique_ptr<TProject> fProject;
    QStringList fErrors;
    // The questions object that was installed before the test, restored by cleanup.
    std::unique_ptr<TQuestions> fSavedQuestions;
};

QTEST_MAIN(tst_SCATSImport)
#include "SCATSImportTest.moc"
