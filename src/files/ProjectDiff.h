// What changed between two projects, as the engineer reads it: the two projects' documents (as
// the project writer writes them, so every section is covered without a list of fields kept
// here) compared section by section, each item found by what identifies it in the controller —
// groups, detectors, outputs and foreign items by number, programs, phases and schedule rows by
// position, intergreen cells by group pair, variables by name — and every other section member
// by member.
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

struct TProjectDifference
{
    // The top-level member of the document ("Groups", "IntergreenMatrix", "Debug").
    QString Section;
    // The item in the section: its 1-based number in the document's list, or its name for items
    // found by name; empty for a member of a section that is one object, or a section that is
    // one value. (The lines name programs by their position as the program list shows it, from
    // 0: the program "[2] PrSzczyt" is item 3.)
    QString Item;
    bool ItemIsNumber = false;
    // The member path inside the item ("Name", "Phases.1.Groups"); empty when the whole item was
    // added, removed or replaced.
    QString Field;
    // The values as the documents hold them (JSON text); "null" for an added or removed item.
    QByteArray Old;
    QByteArray New;

    // The same for the engineer: the section's name ("Grupy") and the rest of the line
    // ("K3 [3]: Nazwa: \"K3\" -> \"K3a\"").
    QString SectionLabel;
    QString Detail;

    // "Grupy: K3 [3]: Nazwa: \"K3\" -> \"K3a\"".
    QString Line() const { return SectionLabel + QStringLiteral(": ") + Detail; }
};

// The differences from document a to document b, in document order. Both are project documents
// as SerializeProject writes them. Throws TError when one is not a JSON object.
std::vector<TProjectDifference> CompareProjectDocuments(const QByteArray &a, const QByteArray &b);

// {"differences": [{"section": …, "item": …, "field": …, "old": …, "new": …}, …]} (UTF-8).
QByteArray DifferencesToJson(const std::vector<TProjectDifference> &differences);

// One line per difference (UTF-8 text, each line ended).
QString DifferencesToText(const std::vector<TProjectDifference> &differences);
