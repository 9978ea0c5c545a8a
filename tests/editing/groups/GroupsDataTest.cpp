// The working copy of the groups window without a window: lamp rules, names checked against the
// working copies and the other categories, foreign groups, capacity, moves and the rule that a
// refused store changes nothing at all.
#include "editing/groups/GroupsData.h"
#include "model/Error.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <QTest>

namespace {

// Four groups on one output module, detector "D1", controllers "Ster1" and "Ster2" and the
// foreign group "GO1" (group 3 of Ster1).
void SmallProject(int groups = 4)
{
    // Every test case starts here, so the tables hold the same rows whatever an earlier case left.
    // SetZmiana(false) comes last so that filling the tables does not itself count as a change of
    // the project.
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    rc.IloscGrup = quint8(groups);
    for (int i = 1; i <= groups; ++i) {
        TRGrup &g = Grupy[i];
        // Four groups share one address, one per channel: group 5 gets address 1 + 4 / 4 = 2 and
        // channel 4 % 4 = 0, and group 12 gets address 3 and channel 3.
        g.Adr = quint8(1 + (i - 1) / 4);
        g.Kanal = quint8((i - 1) % 4);
        g.Nr = quint8(i);
        g.Nazwa = TextToAnsi(QStringLiteral("G%1").arg(i));
        // All six lamp counts are 1, so every rule loads as "1 z 1". That is the text a refused
        // rule entry is expected to leave in the cell.
        g.R2uszk = g.R2tot = g.Yuszk = g.Ytot = g.Guszk = g.Gtot = 1;
    }
    rc.IloscDet = 1;
    Detektory[1].Nazwa = "D1";
    rc.IloscSter = 2;
    Sterowniki[1].Nazwa = "Ster1";
    Sterowniki[2].Nazwa = "Ster2";
    rc.IloscGrupObcych = 1;
    // The controller is stored as a zero-based position in the controller list: 0 here is Ster1,
    // and a stored 1 in the cases below is the second controller.
    GrupyObce[1] = {"GO1", 3, 0};
    SetZmiana(false);
}

// Holds a copy of what a store may write, taken after the edits but before Store. A refused store
// can then be shown to have changed neither the group tables, the foreign count nor the dirty
// flag.
struct TSnapshot
{
    std::array<TRGrup, MaxGrup> groups;
    std::array<TRGrupyObce, MaxGrupObcych> foreign;
    int foreignCount;
    bool dirty;

    static TSnapshot Take()
    {
        TSnapshot s;
        std::copy(Grupy.begin(), Grupy.end(), s.groups.begin());
        std::copy(GrupyObce.begin(), GrupyObce.end(), s.foreign.begin());
        s.foreignCount = rc.IloscGrupObcych;
        s.dirty = GetZmiana();
        return s;
    }
    bool SameAsTables() const
    {
        for (int i = 0; i < MaxGrup; ++i) {
            // Table slots are numbered from 1, so snapshot entry i pairs with slot i + 1. The loop
            // runs over the whole capacity, not just rc.IloscGrup, so a write into an unused slot
            // also counts as a difference.
            const TRGrup &a = groups[size_t(i)], &b = Grupy[i + 1];
            if (a.Nazwa != b.Nazwa || a.Typ != b.Typ || a.Sk != b.Sk || a.R2tot != b.R2tot ||
                a.R2uszk != b.R2uszk || a.DetLamp != b.DetLamp || a.NrExt != b.NrExt ||
                a.Sygnalizatory != b.Sygnalizatory || a.Adr != b.Adr || a.Kanal != b.Kanal)
                return false;
        }
        // Foreign rows are compared the same way, over all MaxGrupObcych slots.
        for (int i = 0; i < MaxGrupObcych; ++i) {
            const TRGrupyObce &a = foreign[size_t(i)], &b = GrupyObce[i + 1];
            if (a.Nazwa != b.Nazwa || a.grupa != b.grupa || a.sterownik != b.sterownik)
                return false;
        }
        // The count and the flag must match as well: a refused store that dropped a foreign row or
        // marked the project changed fails here.
        return foreignCount == rc.IloscGrupObcych && dirty == GetZmiana();
    }
};

// Gives the message of the TError that Store throws when it refuses, or an empty string when it
// passes, so the data rows can use QString() for "no error".
QString StoreError(const TGroupsData &data)
{
    try {
        data.Store();
    } catch (const TError &e) {
        return e.message();
    }
    return {};
}

// An edit script: "row:column=text" for own groups, "f:index:field=text" for foreign rows
// (field s = controller position, g = group number, n = name), "add" and "del:index".
void Apply(TGroupsData &data, const QStringList &edits)
{
    for (const QString &edit : edits) {
        if (edit == QLatin1String("add")) {
            data.AddForeign();
            continue;
        }
        if (edit.startsWith(QLatin1String("del:"))) {
            data.RemoveForeign(edit.mid(4).toInt());
            continue;
        }
        // Only the first '=' splits the edit, and an edit ending in '=' carries an empty text,
        // which clears the cell.
        const qsizetype eq = edit.indexOf(u'=');
        // "f:1:g=4" splits into {"f", "1", "g"} with text "4"; an own edit gives {row, column}.
        const QStringList where = edit.left(eq).split(u':');
        const QString text = edit.mid(eq + 1);
        if (where[0] == QLatin1String("f")) {
            // Foreign fields are assigned straight into the row Foreign() returns, with no check
            // at entry time. A bad controller or group number therefore shows up only in Validate
            // or Store.
            TForeignGroupRow &row = data.Foreign()[where[1].toInt()];
            if (where[2] == QLatin1String("s"))
                row.Sterownik = text.toInt();
            else if (where[2] == QLatin1String("g"))
                row.Grupa = text.toInt();
            else
                row.Nazwa = text;
        } else {
            // The bool from SetCell is dropped: a refused entry leaves the cell as it was, and the
            // store then decides.
            data.SetCell(where[0].toInt(), where[1].toInt(), text);
        }
    }
}

} // namespace

// Drives TGroupsData without a window. Load copies the tables into working rows, and SetCell and
// the foreign-row calls edit them. Store then either writes the rows back or throws, and the tests
// check that a throw leaves the tables untouched.
class TGroupsDataTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lampRuleEntry_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<bool>("accepted");
        // An entry is accepted only when both counts are single digits and 1 ≤ burnt-out ≤ lamps.
        // "2 z 2" passes, while "3 z 2", a zero on either side and "10 z 12" are refused.
        QTest::newRow("2 z 3") << "2 z 3" << true;
        QTest::newRow("equal counts") << "2 z 2" << true;
        QTest::newRow("more burnt out than lamps") << "3 z 2" << false;
        QTest::newRow("zero burnt out") << "0 z 2" << false;
        QTest::newRow("zero lamps") << "1 z 0" << false;
        QTest::newRow("letters") << "a z b" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("two digits") << "10 z 12" << false;
    }
    void lampRuleEntry()
    {
        QFETCH(QString, entry);
        QFETCH(bool, accepted);
        SmallProject();
        TGroupsData data;
        data.Load();
        QCOMPARE(data.SetCell(1, gcR2regula, entry), accepted);
        // A refused entry keeps the "1 z 1" that SmallProject's counts of 1 load as.
        QCOMPARE(data.CellText(1, gcR2regula), accepted ? entry : QStringLiteral("1 z 1"));
    }

    void zeroRulesLoadAsOneOfOne_data()
    {
        QTest::addColumn<int>("uszk");
        QTest::addColumn<int>("tot");
        QTest::addColumn<QString>("shown");
        // A stored count of 0 is raised to 1 on load, so 0 z 0 shows as 1 z 1 and 0 z 3 as 1 z 3.
        // A valid 2 z 3 is shown unchanged.
        QTest::newRow("0 z 0") << 0 << 0 << "1 z 1";
        QTest::newRow("0 z 3") << 0 << 3 << "1 z 3";
        QTest::newRow("2 z 3 unchanged") << 2 << 3 << "2 z 3";
    }
    void zeroRulesLoadAsOneOfOne()
    {
        QFETCH(int, uszk);
        QFETCH(int, tot);
        QFETCH(QString, shown);
        SmallProject();
        Grupy[2].Yuszk = quint8(uszk);
        Grupy[2].Ytot = quint8(tot);
        TGroupsData data;
        data.Load();
        QCOMPARE(data.CellText(2, gcYregula), shown);
        data.Store();
        // Store writes the shown rule back, so the table now holds 1 where it held 0.
        QCOMPARE(LampRuleText(Grupy[2].Yuszk, Grupy[2].Ytot), shown);
        // Turning 0 into 1 is a change of the project; keeping 2 z 3 is not.
        QCOMPARE(GetZmiana(), uszk != 2);
    }

    void names_data()
    {
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QString>("error");
        // The column number as text, used to build own edits such as "1:<column>=K1".
        const QString g = QString::number(gcNazwa);
        QTest::newRow("stored names pass") << QStringList() << QString();
        // Names are checked against the working copies of all rows, not against the stored tables.
        // A clash between two edited rows is found, while swapping G1 and G2, or reusing a name
        // freed by renaming the foreign group, passes.
        QTest::newRow("two own groups K1")
            << QStringList{"1:" + g + "=K1", "3:" + g + "=K1"} << NameExistsMessage("K1");
        QTest::newRow("own group named like a detector")
            << QStringList{"2:" + g + "=D1"} << NameExistsMessage("D1");
        QTest::newRow("own group named like a foreign one")
            << QStringList{"2:" + g + "=GO1"} << NameExistsMessage("GO1");
        QTest::newRow("foreign group renamed frees its name")
            << QStringList{"f:0:n=GO9", "2:" + g + "=GO1"} << QString();
        QTest::newRow("own names swapped")
            << QStringList{"1:" + g + "=G2", "2:" + g + "=G1"} << QString();
        QTest::newRow("foreign group named like an own working name")
            << QStringList{"1:" + g + "=Lewa", "f:0:n=Lewa"} << NameExistsMessage("Lewa");
        QTest::newRow("foreign group takes a freed own name")
            << QStringList{"1:" + g + "=Lewa", "f:0:n=G1"} << QString();
        QTest::newRow("two new foreign groups X")
            << QStringList{"add", "f:1:s=1", "f:1:g=4", "f:0:n=X", "f:1:n=X"}
            << NameExistsMessage("X");
        QTest::newRow("foreign group named like a detector")
            << QStringList{"f:0:n=D1"} << NameExistsMessage("D1");
        QTest::newRow("C keyword") << QStringList{"1:" + g + "=int"} << InvalidNameMessage("int");
        QTest::newRow("reserved word of the headers")
            << QStringList{"1:" + g + "=uchar"} << InvalidNameMessage("uchar");
        // An own name that is not an identifier is replaced in the grid by BadNameText, so the
        // message names that text. A foreign name keeps what was typed, as the next row shows.
        QTest::newRow("not an identifier")
            << QStringList{"1:" + g + "=1abc"} << InvalidNameMessage(BadNameText);
        QTest::newRow("foreign name not an identifier")
            << QStringList{"f:0:n=ż1"} << InvalidNameMessage("ż1");
        QTest::newRow("names may stay empty") << QStringList{"1:" + g + "=", "f:0:n="} << QString();
    }
    void names()
    {
        QFETCH(QStringList, edits);
        QFETCH(QString, error);
        SmallProject();
        TGroupsData data;
        data.Load();
        Apply(data, edits);
        // Taken after the edits have reached only the working copy, so it still holds the tables
        // as loaded.
        const TSnapshot before = TSnapshot::Take();
        QCOMPARE(StoreError(data), error);
        if (!error.isEmpty()) {
            QVERIFY(before.SameAsTables());
            // Validate gives the same message as its first entry, and nothing at all when Store
            // passes.
            QCOMPARE(data.Validate().value(0), error);
        } else {
            QVERIFY(data.Validate().isEmpty());
        }
    }

    void foreignGroupErrors_data()
    {
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<QString>("error");
        QTest::newRow("valid second row")
            << QStringList{"add", "f:1:s=1", "f:1:g=7", "f:1:n=GO2"} << QString();
        // Without "s" the new row has no controller; without "g" its group number stays 0.
        QTest::newRow("no controller")
            << QStringList{"add", "f:1:g=7", "f:1:n=GO2"} << ForeignGroupsError;
        QTest::newRow("group number 0")
            << QStringList{"add", "f:1:s=1", "f:1:n=GO2"} << ForeignGroupsError;
        // With two controllers the valid positions are 0 and 1, so position 2 is outside the list.
        QTest::newRow("controller no longer in the list")
            << QStringList{"f:0:s=2"} << ForeignGroupsError;
        // Own groups are fine here: the foreign error must still keep them out of the tables.
        QTest::newRow("own edits with a foreign error")
            << QStringList{"1:3=Nowa", "add"} << ForeignGroupsError;
    }
    void foreignGroupErrors()
    {
        QFETCH(QStringList, edits);
        QFETCH(QString, error);
        SmallProject();
        TGroupsData data;
        data.Load();
        Apply(data, edits);
        const TSnapshot before = TSnapshot::Take();
        QCOMPARE(StoreError(data), error);
        if (!error.isEmpty())
            QVERIFY(before.SameAsTables());
        else
            QCOMPARE(int(rc.IloscGrupObcych), 2);
    }

    void foreignCapacity()
    {
        SmallProject();
        TGroupsData data;
        data.Load();
        // SmallProject already holds one foreign row, so MaxForeign - 1 more fill the list.
        // Distinct names F1, F2 … and controller position 1 keep every row valid for the Store
        // below.
        for (int i = 1; i < TGroupsData::MaxForeign; ++i) {
            data.AddForeign();
            data.Foreign().last() = {1, i, QStringLiteral("F%1").arg(i)};
        }
        // One loaded row plus the added ones makes MaxForeign, which is therefore 20.
        QCOMPARE(data.Foreign().size(), 20);
        // At capacity both adding at the end and inserting at the front throw, and the list keeps
        // its 20 rows.
        QVERIFY_THROWS_EXCEPTION(TError, data.AddForeign());
        QVERIFY_THROWS_EXCEPTION(TError, data.InsertForeign(0));
        QCOMPARE(data.Foreign().size(), 20);
        data.Store();
        QCOMPARE(int(rc.IloscGrupObcych), 20);
    }

    void foreignStoredByControllerName()
    {
        SmallProject();
        // The renames make the second controller sort first, since "Wschod" comes before "Zachod".
        // The new row on that controller is stored in slot 1 ahead of GO1, which moves to slot 2,
        // and each keeps its zero-based controller position.
        Sterowniki[1].Nazwa = "Zachod";
        Sterowniki[2].Nazwa = "Wschod";
        TGroupsData data;
        data.Load();
        data.AddForeign();
        data.Foreign()[1] = {1, 5, QStringLiteral("GW")};
        data.Store();
        QCOMPARE(GrupyObce[1].Nazwa, QByteArray("GW"));
        QCOMPARE(int(GrupyObce[1].sterownik), 1);
        QCOMPARE(GrupyObce[2].Nazwa, QByteArray("GO1"));
        QCOMPARE(int(GrupyObce[2].sterownik), 0);
    }

    void removingTheOnlyForeignGroup()
    {
        SmallProject();
        TGroupsData data;
        data.Load();
        // Removing the last row leaves an empty list, which Store accepts. The count dropping to 0
        // is a change, so the flag is set.
        data.RemoveForeign(0);
        data.Store();
        QCOMPARE(int(rc.IloscGrupObcych), 0);
        QVERIFY(GetZmiana());
    }

    void storedFields_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("accepted");
        // Emptying the ext cell stores 0. The entries 300 and 1.5 are refused, so the 255 preset
        // in storedFields stays.
        QTest::newRow("ext emptied") << int(gcNrExt) << "" << 0 << true;
        QTest::newRow("ext 254") << int(gcNrExt) << "254" << 254 << true;
        QTest::newRow("ext 300 does not fit") << int(gcNrExt) << "300" << 255 << false;
        QTest::newRow("ext fraction") << int(gcNrExt) << "1.5" << 255 << false;
        // A type is picked by its name. The unknown type 17 loads as its number and may be entered
        // again as such, while a name not in the list is refused and 17 stays.
        QTest::newRow("type by name") << int(gcTyp) << "Piesza" << 2 << true;
        QTest::newRow("unknown type kept") << int(gcTyp) << "17" << 17 << true;
        QTest::newRow("type not in list") << int(gcTyp) << "Autobusowa" << 17 << false;
        QTest::newRow("crossing C") << int(gcSk) << "C" << 2 << true;
        QTest::newRow("action ZM") << int(gcGakcja) << "ZM" << 3 << true;
    }
    void storedFields()
    {
        QFETCH(int, column);
        QFETCH(QString, entry);
        QFETCH(int, stored);
        QFETCH(bool, accepted);
        SmallProject();
        Grupy[1].NrExt = 255;
        Grupy[1].Typ = 17;
        // The lamp detectors differ before Load, yet after Store every used group holds 255, so
        // Store writes that value whatever was loaded.
        Grupy[1].DetLamp = 4;
        Grupy[2].DetLamp = 0;
        TGroupsData data;
        data.Load();
        QCOMPARE(data.SetCell(1, column, entry), accepted);
        data.Store();
        const TRGrup &g = Grupy[1];
        // Reads the field the column edits; gcGakcja falls through to the last branch.
        const int value = column == gcNrExt ? g.NrExt
                          : column == gcTyp ? g.Typ
                          : column == gcSk  ? g.Sk
                                            : g.Gakcja;
        QCOMPARE(value, stored);
        for (int i = 1; i <= rc.IloscGrup; ++i)
            QCOMPARE(int(Grupy[i].DetLamp), 255);
    }

    void unchangedStoreKeepsFlag()
    {
        SmallProject();
        // DetLamp is preset to the 255 that Store writes, so a store with no edits finds no
        // difference and the flag stays clear.
        for (int i = 1; i <= 4; ++i)
            Grupy[i].DetLamp = 255;
        TGroupsData data;
        data.Load();
        data.Store();
        QVERIFY(!GetZmiana());
        // This is the only edit, so the flag set after the second store comes from the signal
        // heads alone.
        data.SetCell(2, gcSygnalizatory, QStringLiteral("S2a,S2b"));
        data.Store();
        QVERIFY(GetZmiana());
        QCOMPARE(Grupy[2].Sygnalizatory, QByteArray("S2a,S2b"));
    }

    // Every kind of edit that reaches the tables marks the project changed, so that closing the
    // program asks to save it.
    void editsSetTheFlag_data()
    {
        QTest::addColumn<QStringList>("edits");
        QTest::addColumn<bool>("move");
        const QString g = QString::number(gcNazwa);
        const QString ext = QString::number(gcNrExt);
        QTest::newRow("cleared name") << QStringList{"2:" + g + "="} << false;
        QTest::newRow("cleared ext") << QStringList{"3:" + ext + "="} << false;
        QTest::newRow("moved row") << QStringList{} << true;
        QTest::newRow("added foreign group")
            << QStringList{"add", "f:1:s=1", "f:1:g=2", "f:1:n=GO2"} << false;
        QTest::newRow("removed foreign group") << QStringList{"del:0"} << false;
        QTest::newRow("renamed foreign group") << QStringList{"f:0:n=GO7"} << false;
    }
    void editsSetTheFlag()
    {
        QFETCH(QStringList, edits);
        QFETCH(bool, move);
        SmallProject();
        for (int i = 1; i <= 4; ++i) {
            // DetLamp matches what Store writes, and NrExt i gives each row a nonzero ext number,
            // so clearing row 3's ext to 0 is a real change. Without these presets Store could set
            // the flag on its own, and every row would pass regardless of its edit.
            Grupy[i].DetLamp = 255;
            Grupy[i].NrExt = quint8(i);
        }
        TGroupsData data;
        data.Load();
        Apply(data, edits);
        if (move)
            data.MoveGroup(1, 3);
        data.Store();
        QVERIFY(GetZmiana());
    }

    // Twelve virtual groups at address 30: "30.10" .. "30.12" must keep their places behind
    // "30.9" however the rows are moved, so each description reaches the slot the user saw.
    void movesWithManyVirtualGroups_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("12 to 2") << 12 << 2 << QStringList{"G1", "G12", "G2", "G3", "G4",  "G5",
                                                           "G6", "G7",  "G8", "G9", "G10", "G11"};
        QTest::newRow("1 to 10") << 1 << 10 << QStringList{"G2", "G3", "G4",  "G5", "G6",  "G7",
                                                           "G8", "G9", "G10", "G1", "G11", "G12"};
        QTest::newRow("11 to 11") << 11 << 11 << QStringList{"G1", "G2", "G3", "G4",  "G5",  "G6",
                                                             "G7", "G8", "G9", "G10", "G11", "G12"};
    }
    void movesWithManyVirtualGroups()
    {
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(QStringList, names);
        SmallProject(12);
        for (int i = 1; i <= 12; ++i) {
            // All twelve groups sit at address 30 on channels 0 to 11, so the position texts run
            // past one digit.
            Grupy[i].Adr = 30;
            Grupy[i].Kanal = quint8(i - 1);
            Grupy[i].Modul = 0;
            Grupy[i].Typ = tgrW;
            // Sk cycles through 1, 2, 3, 0, so the moved group's Sk differs from that of its
            // target slot. For example, group 12 has Sk 0, while slot 2 held 2.
            Grupy[i].Sk = quint8(i % 4);
        }
        // Read before the move, to check at the end that Sk travels with the group into slot "to".
        const int movedSk = Grupy[from].Sk;
        TGroupsData data;
        data.Load();
        data.MoveGroup(from, to);
        // Row 10's position text is the same for every move. The slot labels, built as
        // address.channel+1 with the row number in brackets, stay with the place and do not follow
        // the group.
        QCOMPARE(data.CellText(10, gcPozNr), QStringLiteral("30.10 [10]"));
        data.Store();
        QStringList stored;
        for (int i = 1; i <= 12; ++i) {
            stored << AnsiToText(Grupy[i].Nazwa);
            // Nr, Kanal and Adr belong to the slot and stay as they were; only the group's
            // description moves.
            QCOMPARE(int(Grupy[i].Nr), i);
            QCOMPARE(int(Grupy[i].Kanal), i - 1);
            QCOMPARE(int(Grupy[i].Adr), 30);
        }
        // For 12 to 2, G12 lands in slot 2 and G2 … G11 each move down one slot; 11 to 11 changes
        // nothing.
        QCOMPARE(stored, names);
        QCOMPARE(int(Grupy[to].Sk), movedSk);
    }
};

// Only TGroupsData is exercised, so no widget application is needed.
QTEST_GUILESS_MAIN(TGroupsDataTest)
#include "GroupsDataTest.moc"
