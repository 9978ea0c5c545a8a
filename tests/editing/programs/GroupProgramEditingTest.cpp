/*
 * Checks the group-program editing rules against the shared controller record rc and detector
 * table. It covers the period structure each group type gets (codes, hidden periods, labels,
 * colours and times taken from rc defaults), how a period label cell is painted, and adding and
 * removing phases with their choices renumbered. It also covers which choice rows are shown and
 * how edited rows are stored, the option bit masks, coupled detectors chosen by name, and the
 * flashing-yellow working copy with its byte-clamped defaults. Helpers build numbered phases and
 * read back the non-empty choice rows, and init resets rc before every test so each case sees the
 * same default times.
 */
#include "editing/programs/GroupProgramEditing.h"
#include "editing/programs/FlashingYellowEditing.h"
#include "editing/programs/PhaseChoices.h"
#include "model/AnsiText.h"
#include "model/IntergreenMatrix.h"

#include <QImage>
#include <QPainter>
#include <QTest>

namespace GPE = GroupProgramEditing;

namespace {

using Codes = QList<int>;

// Grows the program one phase at a time through AddPhase, so the count and the cleared slots come
// from the code under test. Phase f is then labelled "F<f>" so later checks can tell which phase
// ended where.
TProgramGrupowy programWithPhases(int count)
{
    TProgramGrupowy p;
    for (int f = 1; f <= count; ++f) {
        GPE::AddPhase(p);
        p.Fazy[f].Opis = QByteArray("F") + QByteArray::number(f);
    }
    return p;
}

void addChoice(TFazaPG &phase, int target, const QByteArray &condition)
{
    // Takes the first row whose condition is empty, starting at row 1. A row counts as free by its
    // condition alone, so callers must pass non-empty conditions or the next call lands on the
    // same row.
    const int row = [&] {
        int r = 1;
        while (!phase.Wybor[r].Warunek.isEmpty())
            ++r;
        return r;
    }();
    phase.Wybor[row].Faza = quint8(target);
    phase.Wybor[row].Warunek = condition;
}

// Keeps every row that has a target or a condition, in table order, without stopping at a gap. A
// stale row left behind after a removal therefore still shows up and fails the comparison.
QList<QPair<int, QByteArray>> choices(const TWybory &w)
{
    QList<QPair<int, QByteArray>> out;
    for (const TWybor &c : w)
        if (c.Faza != 0 || !c.Warunek.isEmpty())
            out.append({c.Faza, c.Warunek});
    return out;
}

void setUpController()
{
    // Distinct times 2 to 10 let each test tell which rc field a default came from. For example,
    // vehicle period 3 taking 2 is TRYKolowa, and second-vehicle period 10 taking 5 is TGBKolowa2.
    rc = TRC{};
    rc.TRYKolowa = 2;
    rc.TYKolowa = 3;
    rc.TRYKolowa2 = 4;
    rc.TGBKolowa2 = 5;
    rc.TYKolowa2 = 6;
    rc.TGBPiesza = 7;
    rc.TGBTramwaj = 8;
    rc.TGBRower = 9;
    rc.TYZoltaMig = 10;
}

} // namespace

class GroupProgramEditingTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // rc is global and some tests change it (coupledDetectors, flashingYellowCopy), so it is
    // rebuilt before every test function and every data row.
    void init() { setUpController(); }

    void periodCodesPerType_data();
    void periodCodesPerType();
    void periodTimesFromDefaults_data();
    void periodTimesFromDefaults();
    void labelCellsPainted_data();
    void labelCellsPainted();
    void periodTimeText_data();
    void periodTimeText();

    void addPhaseStopsAtTheMost();
    void removePhaseRenumbersChoices_data();
    void removePhaseRenumbersChoices();

    void choiceRowsShown_data();
    void choiceRowsShown();
    void storingChoices_data();
    void storingChoices();
    void strayTargetsReset();

    void optionBits_data();
    void optionBits();
    void groupOptionKeepsOtherBits();

    void coupledDetectors();

    void flashingYellowCopy();
    void flashingYellowDefaultsClamped_data();
    void flashingYellowDefaultsClamped();
};

void GroupProgramEditingTest::periodCodesPerType_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<Codes>("k");
    QTest::addColumn<QString>("hidden"); // 'h' where the period does not exist
    QTest::addColumn<QStringList>("labels");
    // Every row carries one entry per period in each column, because the test indexes these lists
    // up to MaxOkresow. The rows below derive their label lists from this one by clearing or
    // replacing single entries.
    const QStringList common = {"", "RE", "YR", "Min", "1", "2", "3", "4", "5", "TR", "", "Min"};
    QTest::newRow("vehicle") << int(tgrK) << Codes{4, 4, 6, 1, 1, 1, 1, 1, 1, 1, 2, 4}
                             << QString("............") << common;
    QTest::newRow("second vehicle") << int(tgrK2) << Codes{4, 4, 6, 1, 1, 1, 1, 1, 1, 17, 2, 4}
                                    << QString("............") << common;
    QStringList noYR = common;
    // Types whose period 3 is hidden also lose its label, here the YR label at index 2.
    noYR[2].clear();
    for (int typ : {int(tgrP), int(tgrT), int(tgrR)})
        QTest::newRow(qPrintable(QStringLiteral("pedestrian, tram, bike %1").arg(typ)))
            << typ << Codes{4, 4, 0, 1, 1, 1, 1, 1, 1, 1, 17, 4} << QString("..h.........") << noYR;
    QStringList ex = noYR;
    ex[1] = QStringLiteral("Ex");
    QTest::newRow("dark") << int(tgrS) << Codes{0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 0, 0}
                          << QString("..h.......h.") << ex;
    QStringList noMin = noYR;
    noMin[11].clear();
    QTest::newRow("green arrow") << int(tgrGB) << Codes{4, 4, 0, 17, 17, 17, 17, 17, 17, 17, 0, 4}
                                 << QString("..h.......h.") << noMin;
    QTest::newRow("flashing amber")
        << int(tgrYB) << Codes{4, 4, 0, 34, 34, 34, 34, 34, 34, 34, 2, 4} << QString("..h.........")
        << noMin;
    QStringList exNoMin = ex;
    exNoMin[11].clear();
    QTest::newRow("flashing amber, dark")
        << int(tgrZO) << Codes{0, 0, 0, 34, 34, 34, 34, 34, 34, 34, 0, 0} << QString("..h.......h.")
        << exNoMin;
    QStringList numbers;
    Codes virtualCodes;
    // The virtual type numbers its periods: period n gets code 128 + n (129 for period 1, 140 for
    // period 12) and its own number as its label.
    for (int n = 1; n <= 12; ++n) {
        numbers << QString::number(n);
        virtualCodes << 128 + n;
    }
    QTest::newRow("virtual") << int(tgrW) << virtualCodes << QString("............") << numbers;
}

void GroupProgramEditingTest::periodCodesPerType()
{
    QFETCH(int, typ);
    QFETCH(Codes, k);
    QFETCH(QString, hidden);
    QFETCH(QStringList, labels);
    TGrupaPG group;
    // Every period starts with a non-zero time and a code no row expects, so each K must be
    // written by ApplyPeriodStructure. A time still at 50 afterwards shows that a stored non-zero
    // time wins over the rc default.
    for (int n = 1; n <= MaxOkresow; ++n) {
        group.Okres[n].T = 50; // stored times are kept where the period exists
        group.Okres[n].K = 99;
    }
    ApplyPeriodStructure(group, typ, rc);
    const TPeriodStructure s = PeriodStructure(typ);
    for (int n = 1; n <= MaxOkresow; ++n) {
        const bool isHidden = hidden.at(n - 1) == QLatin1Char('h');
        QCOMPARE(int(group.Okres[n].K), k.at(n - 1));
        QCOMPARE(s[size_t(n - 1)].Hidden, isHidden);
        // Hidden periods lose their stored time; shown periods keep it.
        QCOMPARE(int(group.Okres[n].T), isHidden ? 0 : 50);
        QCOMPARE(s[size_t(n - 1)].Label, labels.at(n - 1));
    }
    // Only the virtual type paints its first period teal.
    QCOMPARE(s[0].Colour == TPeriodColour::Teal, typ == tgrW);
}

void GroupProgramEditingTest::periodTimesFromDefaults_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<int>("period");
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("expected");
    // A stored 0 takes the default from rc, while any non-zero stored time is kept, as the rows
    // with 12 and 13 show.
    QTest::newRow("vehicle red-amber from default") << int(tgrK) << 3 << 0 << 2;
    QTest::newRow("vehicle amber from default") << int(tgrK) << 11 << 0 << 3;
    QTest::newRow("vehicle red-amber kept") << int(tgrK) << 3 << 12 << 12;
    QTest::newRow("vehicle amber kept") << int(tgrK) << 11 << 13 << 13;
    QTest::newRow("vehicle green has no default") << int(tgrK) << 4 << 0 << 0;
    QTest::newRow("second vehicle red-amber") << int(tgrK2) << 3 << 0 << 4;
    QTest::newRow("second vehicle flashing green") << int(tgrK2) << 10 << 0 << 5;
    QTest::newRow("second vehicle amber") << int(tgrK2) << 11 << 0 << 6;
    QTest::newRow("pedestrian flashing green") << int(tgrP) << 11 << 0 << 7;
    QTest::newRow("tram flashing green") << int(tgrT) << 11 << 0 << 8;
    QTest::newRow("bike flashing green") << int(tgrR) << 11 << 0 << 9;
    // Period 3 is hidden for pedestrians, so even the stored 9 is cleared rather than kept.
    QTest::newRow("pedestrian period 3 cleared") << int(tgrP) << 3 << 9 << 0;
    QTest::newRow("flashing amber's amber") << int(tgrYB) << 11 << 0 << 10;
    QTest::newRow("virtual keeps 0") << int(tgrW) << 3 << 0 << 0;
    // Without a type the structure is left alone: T stays 9 and, as checked below, K stays 77.
    QTest::newRow("no type leaves it") << int(tgrNone) << 3 << 9 << 9;
}

void GroupProgramEditingTest::periodTimesFromDefaults()
{
    QFETCH(int, typ);
    QFETCH(int, period);
    QFETCH(int, stored);
    QFETCH(int, expected);
    TGrupaPG group;
    // Only the period under test is primed. K = 77 is a marker that only the untyped row expects
    // to survive.
    group.Okres[period].T = quint8(stored);
    group.Okres[period].K = 77;
    ApplyPeriodStructure(group, typ, rc);
    QCOMPARE(int(group.Okres[period].T), expected);
    if (typ == tgrNone)
        QCOMPARE(int(group.Okres[period].K), 77);
}

void GroupProgramEditingTest::labelCellsPainted_data()
{
    QTest::addColumn<int>("typ");
    QTest::addColumn<int>("period");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("colour");
    // The cell is 40 x 24 at (0, 0); the points lie clear of the label text.
    QTest::newRow("flashing amber: yellow between lines")
        << int(tgrYB) << 11 << QPoint(33, 4) << QColor(Qt::yellow);
    // Points 35 and 36 read silver and point 37 reads yellow, so the line is two pixels wide and
    // ends at x 36.
    QTest::newRow("flashing amber: silver line")
        << int(tgrZO) << 4 << QPoint(35, 20) << QColor(192, 192, 192);
    QTest::newRow("flashing amber: second pixel of the line")
        << int(tgrZO) << 4 << QPoint(36, 20) << QColor(192, 192, 192);
    QTest::newRow("flashing amber: after the line")
        << int(tgrZO) << 4 << QPoint(37, 20) << QColor(Qt::yellow);
    // The red-amber cell is split horizontally, yellow above and red below, read at x 38 away from
    // the label text.
    QTest::newRow("red-amber: upper half yellow")
        << int(tgrK) << 3 << QPoint(38, 2) << QColor(Qt::yellow);
    QTest::newRow("red-amber: lower half red")
        << int(tgrK) << 3 << QPoint(38, 20) << QColor(Qt::red);
    // Grey at x 8 and green at x 13 place a bar and the gap after it; if the bars move, these
    // points must move too.
    QTest::newRow("flashing green: bar")
        << int(tgrP) << 11 << QPoint(8, 12) << QColor(128, 128, 128);
    QTest::newRow("flashing green: green between bars")
        << int(tgrP) << 11 << QPoint(13, 12) << QColor(0, 192, 0);
    QTest::newRow("vehicle amber") << int(tgrK) << 11 << QPoint(20, 12) << QColor(Qt::yellow);
    QTest::newRow("dark period grey") << int(tgrS) << 1 << QPoint(20, 12) << QColor(192, 192, 192);
    QTest::newRow("virtual teal") << int(tgrW) << 1 << QPoint(38, 2) << QColor(0, 128, 128);
    QTest::newRow("no type white") << int(tgrNone) << 1 << QPoint(20, 12) << QColor(Qt::white);
}

void GroupProgramEditingTest::labelCellsPainted()
{
    QFETCH(int, typ);
    QFETCH(int, period);
    QFETCH(QPoint, at);
    QFETCH(QColor, colour);
    QImage image(40, 24, QImage::Format_RGB32);
    // The black fill makes any pixel the painter leaves untouched fail, since no row expects
    // black.
    image.fill(Qt::black);
    QPainter painter(&image);
    // PeriodStructure is indexed from 0, while periods are numbered from 1.
    PaintPeriodLabel(painter, QRect(0, 0, 40, 24), PeriodStructure(typ)[size_t(period - 1)]);
    painter.end();
    QCOMPARE(image.pixelColor(at), colour);
}

void GroupProgramEditingTest::periodTimeText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    // Text that does not parse, blanks included, reads as 0. Numbers above 255 are clamped rather
    // than wrapped, so 999 gives 255.
    QTest::newRow("empty is 0") << QString() << 0;
    QTest::newRow("spaces are 0") << QStringLiteral("  ") << 0;
    QTest::newRow("a number") << QStringLiteral("17") << 17;
    QTest::newRow("the largest") << QStringLiteral("255") << 255;
    QTest::newRow("too large kept in a byte") << QStringLiteral("999") << 255;
    QTest::newRow("not a number") << QStringLiteral("x1") << 0;
}

void GroupProgramEditingTest::periodTimeText()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(int(PeriodTimeFromText(text)), value);
}

void GroupProgramEditingTest::addPhaseStopsAtTheMost()
{
    // Slot 32 is dirtied before the 32nd phase is added, to prove that AddPhase clears the slot it
    // opens.
    TProgramGrupowy p = programWithPhases(31);
    p.Fazy[32].Opis = "left from before";
    p.Fazy[32].Tmin = 9;
    QVERIFY(GPE::AddPhase(p));
    QCOMPARE(int(p.IleFaz), 32);
    QVERIFY(p.Fazy[32].Opis.isEmpty());
    QCOMPARE(int(p.Fazy[32].Tmin), 0);
    p.Fazy[32].Opis = "F32";
    // The 33rd addition is refused and leaves both the count and the existing phase 32 untouched.
    QVERIFY(!GPE::AddPhase(p));
    QCOMPARE(int(p.IleFaz), 32);
    QCOMPARE(p.Fazy[32].Opis, QByteArray("F32"));
}

void GroupProgramEditingTest::removePhaseRenumbersChoices_data()
{
    QTest::addColumn<int>("removed");
    QTest::addColumn<QStringList>("descriptions");
    QTest::addColumn<QList<int>>("targetsOfFirst");
    // Trace for phase 2 of 4: phase 1 had choices to 2, 3 and 4. The choice to 2 goes, and 3 and 4
    // become 2 and 3. Removing phase 5 changes nothing, and phase 1 keeps 2, 3 and 4.
    QTest::newRow("phase 2 of 4") << 2 << QStringList{"F1", "F3", "F4"} << QList<int>{2, 3};
    QTest::newRow("the last phase") << 4 << QStringList{"F1", "F2", "F3"} << QList<int>{2, 3};
    QTest::newRow("the first phase") << 1 << QStringList{"F2", "F3", "F4"} << QList<int>{2, 3};
    QTest::newRow("a phase it does not have")
        << 5 << QStringList{"F1", "F2", "F3", "F4"} << QList<int>{2, 3, 4};
}

void GroupProgramEditingTest::removePhaseRenumbersChoices()
{
    QFETCH(int, removed);
    QFETCH(QStringList, descriptions);
    QFETCH(QList<int>, targetsOfFirst);
    TProgramGrupowy p = programWithPhases(4);
    // Every phase may go to every other one; the condition names the target.
    for (int f = 1; f <= 4; ++f)
        for (int t = 1; t <= 4; ++t)
            if (t != f)
                addChoice(p.Fazy[f], t, QByteArray("do") + QByteArray::number(t));
    GPE::RemovePhase(p, removed);
    QCOMPARE(int(p.IleFaz), descriptions.size());
    for (int f = 1; f <= descriptions.size(); ++f)
        QCOMPARE(AnsiToText(p.Fazy[f].Opis), descriptions.at(f - 1));
    // After a real removal the freed slot 4 is cleared; when nothing is removed it still holds F4.
    QVERIFY(p.Fazy[4].Opis.isEmpty() || descriptions.size() == 4);
    // In every remaining phase no choice leads to the removed phase and the later ones lead
    // one lower; the first phase's list shows the order is kept.
    for (int f = 1; f <= p.IleFaz; ++f) {
        QList<int> targets;
        for (const auto &[target, condition] : choices(p.Fazy[f].Wybor)) {
            targets << target;
            // Conditions are "do<n>", so skipping the two-letter prefix recovers the target the
            // choice had before the removal.
            const int original = condition.mid(2).toInt();
            QVERIFY(original != removed);
            QCOMPARE(target, original > removed ? original - 1 : original);
        }
        // Each remaining phase keeps exactly one choice per other remaining phase: nothing is lost
        // beyond the removed target and nothing is duplicated.
        QCOMPARE(targets.size(), descriptions.size() - 1);
        if (f == 1)
            QCOMPARE(targets, targetsOfFirst);
    }
}

void GroupProgramEditingTest::choiceRowsShown_data()
{
    QTest::addColumn<int>("stored");
    QTest::addColumn<int>("phases");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("firstSurplus"); // 0: none
    // Rows shown are the stored choices plus one empty row, as long as that stays within the phase
    // count; stored rows beyond the phase count, as from a file, are all still shown. For example,
    // 2 stored with 3 phases shows 3 rows, and 5 stored with 3 phases shows 5 rows with rows 4 and
    // 5 surplus.
    QTest::newRow("no phase") << 0 << 0 << 0 << 0;
    QTest::newRow("one row to add") << 0 << 3 << 1 << 0;
    QTest::newRow("stored plus one") << 2 << 3 << 3 << 0;
    QTest::newRow("full: no extra row") << 3 << 3 << 3 << 0;
    QTest::newRow("surplus from a file") << 5 << 3 << 5 << 4;
}

void GroupProgramEditingTest::choiceRowsShown()
{
    QFETCH(int, stored);
    QFETCH(int, phases);
    QFETCH(int, rows);
    QFETCH(int, firstSurplus);
    TFazaPG phase;
    for (int i = 1; i <= stored; ++i)
        addChoice(phase, 1, "x");
    QCOMPARE(GPE::ShownChoiceRows(phase.Wybor, phases), rows);
    // Across the rows, surplus begins at the phase count plus one.
    for (int row = 1; row <= rows; ++row)
        QCOMPARE(GPE::SurplusChoice(row, phases), firstSurplus != 0 && row >= firstSurplus);
}

void GroupProgramEditingTest::storingChoices_data()
{
    using Rows = QList<GPE::TChoiceRow>;
    using Stored = QList<QPair<int, QByteArray>>;
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<Stored>("stored");
    // Rows are given as text then target. A row with empty text is dropped and later rows move up,
    // whatever its target.
    QTest::newRow("all kept") << Rows{{"a", 1}, {"b", 2}, {"c", 0}}
                              << Stored{{1, "a"}, {2, "b"}, {0, "c"}};
    QTest::newRow("emptying the middle one removes only it")
        << Rows{{"a", 1}, {"", 2}, {"c", 3}} << Stored{{1, "a"}, {3, "c"}};
    QTest::newRow("emptying the first") << Rows{{"", 1}, {"b", 2}} << Stored{{2, "b"}};
    QTest::newRow("all emptied") << Rows{{"", 1}, {"", 2}} << Stored{};
    QTest::newRow("a trailing empty row adds nothing")
        << Rows{{"a", 3}, {"", 0}} << Stored{{3, "a"}};
    // Conditions are stored as 8-bit text through TextToAnsi, so the expected bytes are built the
    // same way.
    QTest::newRow("Polish letters in 8 bits")
        << Rows{{QStringLiteral("żółw"), 1}} << Stored{{1, TextToAnsi(QStringLiteral("żółw"))}};
}

void GroupProgramEditingTest::storingChoices()
{
    using Rows = QList<GPE::TChoiceRow>;
    using Stored = QList<QPair<int, QByteArray>>;
    QFETCH(Rows, rows);
    QFETCH(Stored, stored);
    TFazaPG phase;
    // Six stale rows targeting 4 fill the table first. Since choices() does not stop at gaps, any
    // row StoreChoices fails to clear shows up.
    for (int i = 1; i <= 6; ++i)
        addChoice(phase, 4, "old");
    GPE::StoreChoices(phase.Wybor, rows);
    QCOMPARE(choices(phase.Wybor), stored);
}

void GroupProgramEditingTest::strayTargetsReset()
{
    TFazaPG phase;
    addChoice(phase, 2, "a");
    addChoice(phase, 5, "b");
    // With 3 phases, target 5 points past the last phase, so it becomes 0 while its condition
    // stays; target 2 is kept.
    PhaseChoices::ResetStrayTargets(phase.Wybor, 3);
    QCOMPARE(choices(phase.Wybor), (QList<QPair<int, QByteArray>>{{2, "a"}, {0, "b"}}));
}

void GroupProgramEditingTest::optionBits_data()
{
    QTest::addColumn<bool>("reset");
    QTest::addColumn<bool>("change");
    QTest::addColumn<bool>("initial");
    QTest::addColumn<int>("value");
    QTest::newRow("none") << false << false << false << 0;
    // Each check owns one bit: reset 128, program change 32 and initial phase 8, so all three
    // together give 128 + 32 + 8 = 168.
    QTest::newRow("Zerowanie cyklu") << true << false << false << 128;
    QTest::newRow("Zmiana programu") << false << true << false << 32;
    QTest::newRow("Faza początkowa") << false << false << true << 8;
    QTest::newRow("all") << true << true << true << 168;
}

void GroupProgramEditingTest::optionBits()
{
    QFETCH(bool, reset);
    QFETCH(bool, change);
    QFETCH(bool, initial);
    QFETCH(int, value);
    const std::array<bool, 3> checks{reset, change, initial};
    QCOMPARE(int(GPE::PhaseOptions(checks)), value);
    // Loaded from a value with other bits set, the items show only their own bits; stored
    // again, those other bits are gone.
    const std::array<bool, 3> loaded = GPE::PhaseOptionChecks(quint32(value) | 0x57);
    // 0x57 sets none of the bits 128, 32 or 8, so the checks read back unchanged; for the "all"
    // row the loaded value is 168 | 0x57 = 255.
    QCOMPARE(loaded, checks);
    QCOMPARE(int(GPE::PhaseOptions(loaded)), value);
}

void GroupProgramEditingTest::groupOptionKeepsOtherBits()
{
    // GroupOptions sets or clears only bit 1 and keeps the rest: 0x41 cleared gives 0x40, and 0x40
    // set gives 0x41.
    QCOMPARE(int(GPE::GroupOptions(0, true)), 1);
    QCOMPARE(int(GPE::GroupOptions(0x41, false)), 0x40);
    QCOMPARE(int(GPE::GroupOptions(0x40, true)), 0x41);
}

void GroupProgramEditingTest::coupledDetectors()
{
    // Detektory is global and init resets only rc, so the table is cleared here before it is
    // named.
    rc.IloscDet = 40;
    for (int d = 1; d <= MaxDet; ++d)
        Detektory[d] = TDetektor{};
    for (int d = 1; d <= 40; ++d)
        Detektory[d].Nazwa = "D" + QByteArray::number(d);
    Detektory[40].Nazwa.clear(); // unnamed detectors are never offered
    TGrupaPG group;
    // Names are looked up in the detector table. An unknown name is skipped and the given order is
    // kept, so D5 lands in slot 1 and D2 in slot 2.
    GPE::StoreCoupledDetectors(group, {"D5", "nieznany", "D2"});
    QCOMPARE(int(group.IleDet), 2);
    QCOMPARE(int(group.Detektory[1]), 5);
    QCOMPARE(int(group.Detektory[2]), 2);
    QCOMPARE(GPE::CoupledDetectorNames(group), (QStringList{"D5", "D2"}));
    const QStringList available = GPE::AvailableDetectors({"D5", "D2"});
    // 40 detectors, minus the unnamed D40, minus the two chosen, leaves 37, listed from D1 upward.
    QCOMPARE(available.size(), 37);
    QVERIFY(!available.contains("D5") && !available.contains("D40"));
    QCOMPARE(available.first(), QStringLiteral("D1"));

    QStringList many;
    for (int d = 1; d <= 33; ++d)
        many << "D" + QString::number(d);
    // 33 names are offered, but only 32 are stored; the 32nd slot holds D32.
    GPE::StoreCoupledDetectors(group, many);
    QCOMPARE(int(group.IleDet), 32);
    QCOMPARE(int(group.Detektory[32]), 32);

    // A count beyond the table from a file lists what the table holds.
    group.IleDet = 200;
    QCOMPARE(GPE::CoupledDetectorNames(group).size(), 32);
}

void GroupProgramEditingTest::flashingYellowCopy()
{
    TFixedTable<TRGrup, MaxGrup> groups;
    // Group g gets types[g - 1], and all seven start with ZM set.
    const int types[] = {tgrK, tgrP, tgrGB, tgrYB, tgrK2, tgrW, tgrZO};
    rc.IloscGrup = 7;
    for (int g = 1; g <= 7; ++g) {
        groups[g].Typ = quint8(types[g - 1]);
        groups[g].ZM = true;
    }
    groups[8].ZM = true; // beyond the count: never touched
    rc.TExitSeqR = 4;
    rc.TExitSeqYB = 30;
    TFlashingYellowCopy copy;
    copy.Load(groups, rc);
    // Only the vehicle, green arrow, flashing amber and second vehicle groups can take part. Load
    // shows ZM only for those, so groups 2, 6 and 7 read false despite their set ZM.
    const bool canTake[] = {true, false, true, true, true, false, false};
    for (int g = 1; g <= 7; ++g) {
        QCOMPARE(copy.CanTakePartGroup(g), canTake[g - 1]);
        QCOMPARE(copy.TakesPart(g), canTake[g - 1]);
    }
    copy.SetTakesPart(1, false);
    copy.SetTakesPart(2, true); // a pedestrian group cannot flash amber
    copy.ExitRed = 9;
    // Nothing reaches the tables before Store.
    QVERIFY(groups[1].ZM);
    QCOMPARE(int(rc.TExitSeqR), 4);
    // Store writes the take-part flags back for groups 1 to IloscGrup. Group 1 loses ZM through
    // the edit, groups 2 and 6 lose it because they cannot take part, and group 8 lies past the
    // count and keeps it. ExitRed 9 replaces TExitSeqR, while TExitSeqYB stays 30.
    copy.Store(groups, rc);
    QVERIFY(!groups[1].ZM);
    QVERIFY(!groups[2].ZM);
    QVERIFY(groups[3].ZM);
    QVERIFY(!groups[6].ZM);
    QVERIFY(groups[8].ZM);
    QCOMPARE(int(rc.TExitSeqR), 9);
    QCOMPARE(int(rc.TExitSeqYB), 30);
}

void GroupProgramEditingTest::flashingYellowDefaultsClamped_data()
{
    QTest::addColumn<int>("largest");
    QTest::addColumn<int>("red");
    // -1 leaves the matrix empty, giving 0. Otherwise the largest value becomes the exit red time,
    // clamped to a byte, so 300 gives 255.
    QTest::newRow("empty matrix") << -1 << 0;
    QTest::newRow("within a byte") << 12 << 12;
    QTest::newRow("above a byte") << 300 << 255;
}

void GroupProgramEditingTest::flashingYellowDefaultsClamped()
{
    QFETCH(int, largest);
    QFETCH(int, red);
    TIntergreenMatrix matrix(4);
    if (largest >= 0)
        matrix.SetValue(1, 2, largest);
    TFlashingYellowCopy copy;
    copy.SetDefaults(matrix);
    QCOMPARE(int(copy.ExitRed), red);
    // The flashing time is 20 whatever the matrix holds.
    QCOMPARE(int(copy.ExitFlashing), 20);
    QCOMPARE(int(GPE::ClampedMaxValue(matrix)), red);
}

QTEST_MAIN(GroupProgramEditingTest)
#include "GroupProgramEditingTest.moc"
