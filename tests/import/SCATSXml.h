// Small SCATS XML201 documents built in code for the import tests.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace SCATSXml {

// One Signalgruppe; minRed/minGreen < 0 leave the element out.
inline QString Group(const QString &name, const QString &kind, int minRed = -1, int minGreen = -1)
{
    // Name and kind go in verbatim through arg() without XML escaping, so tests can pass an empty
    // kind or " piesza" exactly as written.
    QString xml = QStringLiteral("<Signalgruppe><BezeichnungKurz>%1</BezeichnungKurz>"
                                 "<AbstrSGTyp>%2</AbstrSGTyp>")
                      .arg(name, kind);
    // The default -1 leaves the element out; 0 and any other value are written.
    if (minRed >= 0)
        xml += QStringLiteral("<MindestGesperrt>%1</MindestGesperrt>").arg(minRed);
    if (minGreen >= 0)
        xml += QStringLiteral("<MindestFreigabe>%1</MindestFreigabe>").arg(minGreen);
    return xml + QStringLiteral("</Signalgruppe>");
}

// entries: "group:aspect" pairs.
inline QString Phase(const QString &name, const QStringList &entries = {})
{
    QString xml = QStringLiteral("<Phase><BezeichnungKurz>%1</BezeichnungKurz>").arg(name);
    for (const QString &entry : entries) {
        // parts.value() gives an empty string for a missing part, so an entry without a colon
        // yields an empty Signalbild element.
        const QStringList parts = entry.split(QLatin1Char(':'));
        xml += QStringLiteral("<PhasenElementeintrag><Signalgruppe>%1</Signalgruppe>"
                              "<Signalbild>%2</Signalbild></PhasenElementeintrag>")
                   .arg(parts.value(0), parts.value(1));
    }
    return xml + QStringLiteral("</Phase>");
}

// entries: "group:time" pairs; "group" alone is an element without Schaltzeit.
inline QString Transition(const QString &name, const QString &from, const QString &to,
                          const QStringList &entries = {})
{
    // Name, source and target phase go in unescaped; the Schaltinformation list is always written,
    // even when entries is empty.
    QString xml = QStringLiteral("<Phasenuebergang><BezeichnungKurz>%1</BezeichnungKurz>"
                                 "<VonPhase>%2</VonPhase><NachPhase>%3</NachPhase>"
                                 "<Schaltinformation>")
                      .arg(name, from, to);
    for (const QString &entry : entries) {
        const QStringList parts = entry.split(QLatin1Char(':'));
        xml += QStringLiteral("<PUeElement><Signalgruppe>%1</Signalgruppe>").arg(parts.value(0));
        // Each timed entry gets two Schaltzeit elements, the second fixed at 99, so a test can
        // show that only the first one is read.
        if (parts.size() > 1)
            xml += QStringLiteral("<Schaltzeit><Schaltzeitpunkt>%1</Schaltzeitpunkt></Schaltzeit>"
                                  "<Schaltzeit><Schaltzeitpunkt>99</Schaltzeitpunkt></Schaltzeit>")
                       .arg(parts.value(1));
        xml += QStringLiteral("</PUeElement>");
    }
    return xml + QStringLiteral("</Schaltinformation></Phasenuebergang>");
}

// cells: "clearing:entering:time".
inline QString Matrix(const QStringList &cells)
{
    // Each cell gives the clearing group, the entering group and the time; "K1:K2:" leaves T
    // empty.
    QString xml = QStringLiteral("<SicherheitsrelevanteZwischenzeitenmatrix>");
    for (const QString &cell : cells) {
        const QStringList parts = cell.split(QLatin1Char(':'));
        xml +=
            QStringLiteral("<ZwiZt><Raeumer>%1</Raeumer><Einfahrer>%2</Einfahrer><T>%3</T></ZwiZt>")
                .arg(parts.value(0), parts.value(1), parts.value(2));
    }
    return xml + QStringLiteral("</SicherheitsrelevanteZwischenzeitenmatrix>");
}

// The group, phase and transition lists are always present, even when empty.
inline QByteArray Document(const QString &groups, const QString &phases = {},
                           const QString &transitions = {}, const QString &matrix = {})
{
    QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><XML201><Knoten>"
                                 "<SignalgruppeListe>%1</SignalgruppeListe>"
                                 "<PhaseListe>%2</PhaseListe>"
                                 "<PhasenuebergangListe>%3</PhasenuebergangListe>")
                      .arg(groups, phases, transitions);
    // The matrix list is added only for non-empty text: Document(groups) has no matrix node, while
    // Matrix({}) still passes its wrapper and so yields an empty matrix.
    if (!matrix.isEmpty())
        xml +=
            QStringLiteral("<ZwischenzeitenmatrixListe>%1</ZwischenzeitenmatrixListe>").arg(matrix);
    // Encoded as UTF-8 to match the declaration in the header.
    return (xml + QStringLiteral("</Knoten></XML201>")).toUtf8();
}

// Four groups K1 (vehicle), P1 (pedestrian), R1 (bicycle), T1 (tram); phases A (K1, P1 green)
// and B (R1, T1 green); transitions A->B and B->A; a few intergreen cells.
inline QByteArray Crossing()
{
    // Minimum red and green per group: K1 2/8, P1 3/10, R1 4/6, T1 5/7. "Piesza" and "GRUEN" are
    // capitalised to test case-insensitive matching; T1 in AB has no time, and one matrix cell is
    // 0.
    return Document(
        Group(QStringLiteral("K1"), QStringLiteral("kolowa"), 2, 8) +
            Group(QStringLiteral("P1"), QStringLiteral("Piesza"), 3, 10) +
            Group(QStringLiteral("R1"), QStringLiteral("rowerowa"), 4, 6) +
            Group(QStringLiteral("T1"), QStringLiteral("tramwajowa"), 5, 7),
        Phase(QStringLiteral("A"), {QStringLiteral("K1:gruen"), QStringLiteral("P1:GRUEN"),
                                    QStringLiteral("R1:rot"), QStringLiteral("T1:rot")}) +
            Phase(QStringLiteral("B"), {QStringLiteral("K1:rot"), QStringLiteral("R1:gruen"),
                                        QStringLiteral("T1:gruen")}),
        Transition(QStringLiteral("AB"), QStringLiteral("A"), QStringLiteral("B"),
                   {QStringLiteral("K1:3"), QStringLiteral("R1:5"), QStringLiteral("T1"),
                    QStringLiteral("P1:2")}) +
            Transition(QStringLiteral("BA"), QStringLiteral("B"), QStringLiteral("A"),
                       {QStringLiteral("K1:5"), QStringLiteral("R1:1")}),
        Matrix({QStringLiteral("K1:R1:4"), QStringLiteral("R1:K1:6"), QStringLiteral("P1:T1:0")}));
}

} // namespace SCATSXml
