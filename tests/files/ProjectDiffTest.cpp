// The comparison of two projects: each single change of the small project gives exactly its one
// line and its one JSON record; equal documents give none; lists are matched as the controller
// knows their items (by number, position or name).
#include "ProjectFixtures.h"

#include "files/ProjectDiff.h"
#include "files/ProjectJson.h"
#include "model/Error.h"
#include "model/Helpers.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QTest>

#include <functional>

namespace {

QByteArray currentDocument()
{
    return SerializeProject(GetCurrentProject());
}

// The same document on one line: no longer in the writer's layout, so compared as a whole.
QByteArray oneLine(QByteArray document)
{
    return document.replace('\n', QByteArray()).replace('\t', QByteArray());
}

struct TSingleChange
{
    const char *name;
    std::function<void()> change;
    QString line;
    QByteArray record; // the JSON record of the difference
};

TProgramFazowoGrupowy &phaseGroupProgram()
{
    return *Programy.GetProgFazowy(2);
}

// clang-format off
const TSingleChange kSingleChanges[] = {
    {"group name", [] { Grupy[3].Nazwa = "T3a"; },
     QStringLiteral("Grupy: T3 [3]: Nazwa: \"T3\" -> \"T3a\""),
     R"j({"section": "Groups", "item": 3, "field": "Name", "old": "T3", "new": "T3a"})j"},
    {"group kind", [] { Grupy[2].Typ = tgrT; },
     QStringLiteral("Grupy: P2 [2]: Typ: 2 -> 3"),
     R"j({"section": "Groups", "item": 2, "field": "Type", "old": 2, "new": 3})j"},
    {"matrix cell", [] { GetCurrentProject().IntergreenMatrix().SetValue(0, 1, 6); },
     QStringLiteral("Macierz międzyzielonych: K1 [1] -> P2 [2]: 5 -> 6"),
     R"j({"section": "IntergreenMatrix", "item": null, "field": "Base.1.2", "old": 5, "new": 6})j"},
    {"matrix cell filled", [] { GetCurrentProject().IntergreenMatrix().SetValue(2, 0, 3); },
     QStringLiteral("Macierz międzyzielonych: T3 [3] -> K1 [1]: brak -> 3"),
     R"j({"section": "IntergreenMatrix", "item": null, "field": "Base.3.1", "old": null, "new": 3})j"},
    {"correction cell",
     [] { GetCurrentProject().IntergreenCorMatrix().SetValue(0, 1, TNullableInt()); },
     QStringLiteral("Macierz międzyzielonych: korekta: K1 [1] -> P2 [2]: -1 -> brak"),
     R"j({"section": "IntergreenMatrix", "item": null, "field": "Correction.1.2", "old": -1, "new": null})j"},
    {"phase groups", [] { SetBit(phaseGroupProgram().Fazy[1].Grupy, 2, true); },
     QStringLiteral("Programy: [2] PrFG: faza 1: grupy: +T3 [3]"),
     R"j({"section": "Programs", "item": 3, "field": "Phases.1.Groups", "old": [128,0,0,0,0,0,0,0], "new": [160,0,0,0,0,0,0,0]})j"},
    {"phase groups swapped",
     [] {
         SetBit(phaseGroupProgram().Fazy[2].Grupy, 1, false);
         SetBit(phaseGroupProgram().Fazy[2].Grupy, 0, true);
     },
     QStringLiteral("Programy: [2] PrFG: faza 2: grupy: +K1 [1], -P2 [2]"),
     R"j({"section": "Programs", "item": 3, "field": "Phases.2.Groups", "old": [64,0,0,0,0,0,0,0], "new": [128,0,0,0,0,0,0,0]})j"},
    {"transition time", [] { phaseGroupProgram().Fazy[1].TPG[2][3] = 4; },
     QStringLiteral("Programy: [2] PrFG: faza 1: przejście do fazy 2: T3 [3]: 9 -> 4"),
     R"j({"section": "Programs", "item": 3, "field": "Phases.1.TPG.67", "old": 9, "new": 4})j"},
    {"phase added",
     [] {
         phaseGroupProgram().IleFaz = 3;
         SetBit(phaseGroupProgram().Fazy[3].Grupy, 2, true);
     },
     QStringLiteral("Programy: [2] PrFG: faza 3: dodana"),
     ""},
    {"schedule time", [] { Terminy[2][1].czas = 7 / 24.0; },
     QStringLiteral("Harmonogram: wiersz 1: wtorek: godzina: \"06:30:00\" -> \"07:00:00\""),
     R"j({"section": "Schedule", "item": 1, "field": "Time.2", "old": "06:30:00", "new": "07:00:00"})j"},
    {"schedule program", [] { Terminy[1][1].progr = 2; },
     QStringLiteral("Harmonogram: wiersz 1: poniedziałek: program: [3] PrG -> [2] PrFG"),
     R"j({"section": "Schedule", "item": 1, "field": "Program.1", "old": 3, "new": 2})j"},
    {"program added",
     [] {
         auto p = std::make_unique<TProgramGrupowy>();
         p->Nazwa = "PrNoc";
         Programy.Add(std::move(p));
         rc.IloscProg = quint8(Programy.Ilosc());
     },
     QStringLiteral("Programy: [4] PrNoc: dodany"),
     ""},
    {"program removed",
     [] {
         Programy.Extract(3);
         rc.IloscProg = quint8(Programy.Ilosc());
     },
     QStringLiteral("Programy: [3] PrG: usunięty"),
     ""},
    {"program renamed", [] { phaseGroupProgram().Nazwa = "PrSzczyt"; },
     QStringLiteral("Programy: [2] PrFG: nazwa: \"PrFG\" -> \"PrSzczyt\""),
     R"j({"section": "Programs", "item": 3, "field": "Name", "old": "PrFG", "new": "PrSzczyt"})j"},
    {"group program period", [] { Programy.GetProgGrupowy(3)->Grupy[2].Okres[4].T = 9; },
     QStringLiteral("Programy: [3] PrG: grupa P2 [2]: okres 4: czas: 8 -> 9"),
     R"j({"section": "Programs", "item": 4, "field": "Groups.2.Periods.4.Time", "old": 8, "new": 9})j"},
    {"phase condition", [] { phaseGroupProgram().Fazy[2].Wybor[1].Warunek = "DET(D2)"; },
     QStringLiteral("Programy: [2] PrFG: faza 2: warunek 1: warunek: \"DET(D1)\" -> \"DET(D2)\""),
     R"j({"section": "Programs", "item": 3, "field": "Phases.2.Conditions.1.Condition", "old": "DET(D1)", "new": "DET(D2)"})j"},
    {"phase detectors", [] { phaseGroupProgram().Fazy[1].Detektory[2] = 2; },
     QStringLiteral("Programy: [2] PrFG: faza 1: detektory: +D2 [2], -[7]"),
     R"j({"section": "Programs", "item": 3, "field": "Phases.1.Detectors", "old": [3,7], "new": [3,2]})j"},
    {"detector time", [] { DetektoryCzasy[3][1].TP1 = 12; },
     QStringLiteral("Detektory: D1 [1]: czasy w programie [2] PrFG: TP1: 11 -> 12"),
     R"j({"section": "Detectors", "item": 1, "field": "Times.3.2", "old": 11, "new": 12})j"},
    {"variable value", [] { ZmGlobalne[0].initial = "5"; },
     QStringLiteral("Zmienne globalne: licznik: Wartość początkowa: \"0\" -> \"5\""),
     R"j({"section": "GlobalVariables", "item": "licznik", "field": "InitValue", "old": "0", "new": "5"})j"},
    {"user variable value", [] { UserVars[0].InitialValue = 4; },
     QStringLiteral("Zmienne użytkownika: Próg: Wartość początkowa: -3 -> 4"),
     R"j({"section": "UserVariables", "item": "Próg", "field": "InitValue", "old": -3, "new": 4})j"},
    {"variable added", [] { ZmGlobalne.Add("nowa", "int", "", "1"); },
     QStringLiteral("Zmienne globalne: nowa: dodana"),
     R"j({"section": "GlobalVariables", "item": "nowa", "field": "", "old": null, "new": {"Name":"nowa","Type":"int","Comment":"","InitValue":"1"}})j"},
    {"network field",
     [] { GetCurrentProject().NetworkConfiguration().IpAddress = QStringLiteral("10.0.0.9"); },
     QStringLiteral("Sieć: Adres IP: \"192.168.0.\" -> \"10.0.0.9\""),
     R"j({"section": "Network", "item": null, "field": "IpAddress", "old": "192.168.0.", "new": "10.0.0.9"})j"},
    {"identification text",
     [] { GetCurrentProject().Identification().SetCity(QStringLiteral("Łódź")); },
     QStringLiteral("Identyfikacja: Miasto: \"\" -> \"Łódź\""),
     R"j({"section": "Identification", "item": null, "field": "City", "old": "", "new": "Łódź"})j"},
    {"user function", [] { FPrzedOblicz = "licznik++;\r\nlicznik--;"; },
     QStringLiteral("Funkcje użytkownika: Przed obliczeniami: \"licznik++;\" -> "
                    "\"licznik++;\\r\\nlicznik--;\""),
     R"j({"section": "UserFunctions", "item": null, "field": "BeforeCalculations", "old": "licznik++;", "new": "licznik++;\r\nlicznik--;"})j"},
    {"controller setting", [] { rc.TYKolowa = 4; },
     QStringLiteral("Sterownik: Sygnały: Vehicular: Y: 3 -> 4"),
     R"j({"section": "Controller", "item": null, "field": "Signals.Vehicular.Y", "old": 3, "new": 4})j"},
    {"top-level value", [] { rc.Debug = 1; },
     QStringLiteral("DEBUG: 0 -> 1"),
     R"j({"section": "Debug", "item": null, "field": "", "old": 0, "new": 1})j"},
    {"foreign group", [] { GrupyObce[2].grupa = 6; },
     QStringLiteral("Grupy obce: Obca2 [2]: Grupa: 5 -> 6"),
     R"j({"section": "ForeignGroups", "item": 2, "field": "Group", "old": 5, "new": 6})j"},
};
// clang-format on

} // namespace

class ProjectDiffTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void singleChangeGivesItsOneLineAndRecord_data()
    {
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(kSingleChanges)); ++i)
            QTest::newRow(kSingleChanges[i].name) << i;
    }
    void singleChangeGivesItsOneLineAndRecord()
    {
        QFETCH(int, index);
        const TSingleChange &c = kSingleChanges[index];
        BuildSmallProject();
        const QByteArray before = currentDocument();
        c.change();
        const QByteArray after = currentDocument();

        const std::vector<TProjectDifference> differences = CompareProjectDocuments(before, after);
        QCOMPARE(DifferencesToText(differences), c.line + QLatin1Char('\n'));
        if (!c.record.isEmpty())
            QCOMPARE(DifferencesToJson(differences),
                     QByteArray("{\"differences\": [\n    ") + c.record + "\n]}\n");
        else
            QCOMPARE(differences.size(), size_t(1));
        QCOMPARE(DifferencesToJson(CompareProjectDocuments(oneLine(before), oneLine(after))),
                 DifferencesToJson(differences));
    }

    // Whole items: the item's value on one side, null on the other, and no field.
    void addedAndRemovedItemsCarryTheirValue()
    {
        BuildSmallProject();
        const QByteArray withNight = [] {
            auto p = std::make_unique<TProgramZM>();
            p->Nazwa = "PrNoc";
            Programy.Add(std::move(p));
            rc.IloscProg = quint8(Programy.Ilosc());
            return currentDocument();
        }();
        Programy.Extract(4);
        rc.IloscProg = quint8(Programy.Ilosc());
        const QByteArray without = currentDocument();

        const QByteArray program =
            R"({"Type":"PrZM","Name":"PrNoc","Cycle":0,"Offset":0,"Coordination":0,"Nr":0})";
        QCOMPARE(DifferencesToJson(CompareProjectDocuments(withNight, without)),
                 QByteArray(R"({"differences": [
    {"section": "Programs", "item": 5, "field": "", "old": )") +
                     program + R"(, "new": null}
]})" + "\n");
        QCOMPARE(DifferencesToJson(CompareProjectDocuments(without, withNight)),
                 QByteArray(R"({"differences": [
    {"section": "Programs", "item": 5, "field": "", "old": null, "new": )") +
                     program + "}\n]}\n");
    }

    void equalDocumentsGiveNoDifference()
    {
        BuildSmallProject();
        const QByteArray document = currentDocument();
        QVERIFY(CompareProjectDocuments(document, document).empty());
        QCOMPARE(DifferencesToJson({}), QByteArray("{\"differences\": []}\n"));
        QCOMPARE(DifferencesToText({}), QString());
    }

    // Items are matched by what identifies them: a variable renamed is one removed and one
    // added, in the order of the first document and then the second; a program moved to another
    // kind in its position is one replacement, not a list of unrelated members.
    void itemsAreMatchedByTheirIdentity()
    {
        BuildSmallProject();
        ZmGlobalne.Add("drugi", "int", "", "2");
        const QByteArray before = currentDocument();
        ZmGlobalne[0].zmienna = "liczba";
        auto night = std::make_unique<TProgramZM>();
        night->Nazwa = "PrG";
        Programy.Extract(3);
        Programy.Add(std::move(night));
        const QByteArray after = currentDocument();

        QCOMPARE(DifferencesToText(CompareProjectDocuments(before, after)),
                 QStringLiteral("Zmienne globalne: licznik: usunięta\n"
                                "Zmienne globalne: liczba: dodana\n"
                                "Programy: [3] PrG: zastąpiony (typ \"Grupowy\" -> \"PrZM\")\n"));
    }

    // A group added grows the matrix: its empty cells are no difference, its filled ones are.
    void matrixGrowingWithTheGroupsShowsOnlyFilledCells()
    {
        BuildSmallProject();
        const QByteArray before = currentDocument();
        rc.IloscGrup = 4;
        Grupy[4].Nr = 4;
        Grupy[4].Nazwa = "R4";
        GetCurrentProject().IntergreenMatrix().Resize(4);
        GetCurrentProject().IntergreenCorMatrix().Resize(4);
        GetCurrentProject().IntergreenMatrix().SetValue(3, 0, 2);
        Programy.GetProgGrupowy(3)->Grupy[4].NrGrupy = 4;
        const QByteArray after = currentDocument();

        QCOMPARE(DifferencesToText(CompareProjectDocuments(before, after)),
                 QStringLiteral("Grupy: R4 [4]: dodana\n"
                                "Macierz międzyzielonych: R4 [4] -> K1 [1]: brak -> 2\n"
                                "Programy: [3] PrG: grupa R4 [4]: dodana\n"));
    }

    void documentThatIsNoJsonObjectIsRefused()
    {
        BuildSmallProject();
        QVERIFY_THROWS_EXCEPTION(TError, CompareProjectDocuments("[1]", currentDocument()));
        QVERIFY_THROWS_EXCEPTION(TError, CompareProjectDocuments(currentDocument(), "{"));
    }
};

QTEST_GUILESS_MAIN(ProjectDiffTest)
#include "ProjectDiffTest.moc"
