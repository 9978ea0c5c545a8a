// The printed section "Geometria i czasy międzyzielone": present only with a geometry, every
// term of the deciding point on the pair's line, the verdict against the matrix, and its key.
#include "model/AnsiText.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "printing/Documentation.h"

#include <QtTest>

namespace {

TPrintOptions options()
{
    TPrintOptions o;
    o.PrintDate = QStringLiteral("13.12.2026");
    o.AppVersion = QStringLiteral("1.11.0.7");
    return o;
}

const QString Title = QStringLiteral("Geometria i czasy międzyzielone");

// K1 (vehicle) and P1 (pedestrian); the matrix K1 -> P1 4 s, P1 -> K1 9 s.
void project(bool withGeometry)
{
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    rc.IloscGrup = 2;
    Grupy[1].Nazwa = "K1";
    Grupy[1].Typ = tgrK;
    Grupy[2].Nazwa = "P1";
    Grupy[2].Typ = tgrP;
    TProject &p = GetCurrentProject();
    p.IntergreenMatrix().Resize(2);
    p.IntergreenCorMatrix().Resize(2);
    p.IntergreenMatrix().SetValue(0, 1, 4);
    p.IntergreenMatrix().SetValue(1, 0, 9);
    if (withGeometry) {
        p.IntergreenGeometry().Streams = {{"K1a", 1, 1000, 1400, 1000, 300},
                                          {"P1a", 2, 140, 100, 0, 0}};
        p.IntergreenGeometry().Points = {{"K1a", "P1a", 200, 0}, {"K1a", "P1a", 800, 600}};
    }
}

QString sectionText(const TPrintDocument &doc)
{
    QString text;
    for (const TPage &page : doc.Pages) {
        const QString t = page.PlainText();
        if (t.contains(Title) && !t.contains(QStringLiteral("Spis treści"))) {
            if (page.Orientation != TOrientation::Landscape)
                return QStringLiteral("portrait");
            text += t;
        }
    }
    return text;
}

} // namespace

class GeometrySectionTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyTermPrinted();
    void absentWithoutGeometry();
    void sectionKey();
};

void GeometrySectionTest::everyTermPrinted()
{
    project(true);
    const QString text =
        sectionText(BuildDocumentation(GetCurrentProject(), options(), SectionGeometria));
    // Streams and points.
    for (const char *s : {"K1a", "K1 [1]", "10,0", "14,0", "3,0", "P1a", "1,4", "8,0", "6,0"})
        QVERIFY2(text.contains(QString::fromUtf8(s)), s);
    // K1 -> P1: point 1, 3 + (2 + 10) / 10 - 0 / 1.0 = 4.200 -> 5, the matrix's 4 too short.
    QVERIFY2(text.contains(QStringLiteral(
                 "K1 [1]\nP1 [2]\n1\nK1a\n3,0\n2,0\n10,0\n10,0\nP1a\n0,0\n1,0\n4,200\n5\n4 (za "
                 "krótki)\n")),
             qPrintable(text));
    // P1 -> K1: point 2 reversed, 0 + 6 / 1.4 - 8 / 14 = 3.714 -> 4, the matrix's 9 enough.
    QVERIFY2(text.contains(QStringLiteral(
                 "P1 [2]\nK1 [1]\n2\nP1a\n0,0\n6,0\n0,0\n1,4\nK1a\n8,0\n14,0\n3,714\n4\n9\n")),
             qPrintable(text));
}

void GeometrySectionTest::absentWithoutGeometry()
{
    project(false);
    const TPrintDocument doc = BuildDocumentation(GetCurrentProject(), options(), AllSections);
    for (const TPage &page : doc.Pages)
        QVERIFY(!page.PlainText().contains(Title));
}

void GeometrySectionTest::sectionKey()
{
    int sections = 0;
    QVERIFY(ParseSectionKeys(QStringLiteral("tmz,geometria"), sections));
    QCOMPARE(sections, int(SectionTMZ | SectionGeometria));
    QCOMPARE(SectionKeys().indexOf(QStringLiteral("geometria")),
             SectionKeys().indexOf(QStringLiteral("tmz")) + 1);
}

QTEST_MAIN(GeometrySectionTest)
#include "GeometrySectionTest.moc"
