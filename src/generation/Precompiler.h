// The user notation: conditions, actions and user functions are C in which the project's object
// names and a fixed set of controller words can be used directly. The C preprocessor turns them
// into C through the #define lines built here (NazwyDefiny), which head the generated program and
// the check header "WA001.h". Nazwy is the matching list of names the code editors offer for
// completion. Also the syntax check of one function text with the cross-compiler, and the list
// of names an object may not take because the generated program or its headers already use them.
#pragma once

#include "model/ReservedNames.h"

#include "generation/CompilerSetup.h"
#include "model/AnsiText.h"
#include "model/Helpers.h" // EmptyStr, which the generator shares with the program checks

#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

class TProject;

// Kind of a completion entry.
enum TRodzajNazwy {
    rnBrak = 0,      // "return = "
    rnWartosc = 1,   // value or variable
    rnStala = 2,     // constant
    rnFunkcja = 5,   // function
    rnProcedura = 6, // procedure
};

// A list kept sorted without regard to case; adding an entry equal to one already present does
// nothing. Entries differing only in case are both kept (C names are case-sensitive, so losing
// one would lose a #define), the upper-case one first.
class TSortedNames
{
public:
    // False when the text was already present.
    bool Add(const QString &text, int kind = rnBrak);
    void Clear()
    {
        fItems.clear();
        fKeys.clear();
        fSorted = true;
    }

    int Count() const { return int(fItems.size()); }
    const QString &Text(int i) const { return sorted().at(size_t(i)).first; }
    int Kind(int i) const { return sorted().at(size_t(i)).second; }
    int IndexOf(const QString &text) const; // -1 when absent
    bool Contains(const QString &text) const { return fKeys.contains(text); }
    QStringList Texts() const;

    static int Compare(const QString &a, const QString &b);

private:
    // Entries are collected unsorted and sorted once when first read: the lists are rebuilt
    // for every generation and hold thousands of entries.
    const std::vector<std::pair<QString, int>> &sorted() const;

    mutable std::vector<std::pair<QString, int>> fItems;
    mutable bool fSorted = true;
    QSet<QString> fKeys;
};

// The completion entries ("uchar G1_K", "fun Swieto(schar offset):uchar", …) with their kinds.
extern TSortedNames Nazwy;
// The lines of C that make the notation compile: #define lines and the definitions of the
// global variables, in sorted order (the compiler does not depend on their order).
extern TSortedNames NazwyDefiny;

// Rebuilds Nazwy and NazwyDefiny from the tables, the program list and the project's queue
// channels, and returns Nazwy.
const TSortedNames &TworzNazwy(const TProject &project);
const TSortedNames &TworzNazwy(); // the current project

// --- Check header and syntax check -------------------------------------------------------

inline const QString CheckHeaderName = QStringLiteral("WA001.h");
inline const QString CheckSourceName = QStringLiteral("WA002.c");

// Rebuilds the lists and writes KatalogTemp/WA001.h: the bytes of "Typy.h", "TypyAPP.h" and
// "TypySO.h" from KatalogTemp, the lines of NazwyDefiny (8-bit, CR LF) and the declarations of
// _w and _so. Returns its path. Throws TError when a header is missing or the file cannot be
// written.
QString TworzPlikiDoKompilacji(const TCompilerSetup &setup, const TProject &project);
QString TworzPlikiDoKompilacji(); // process-wide setup, current project

// Checks one function text with the compiler. With onlyIfAlways set and the setting "Zawsze
// kompiluj" off it returns false at once, leaving result as the caller set it. Otherwise result
// becomes the compiler's output (empty when the text is empty or compiles without a message)
// and the function returns true. Compiler line numbers count the function head as line 1, so the
// digest of the error window (one less) shows the line numbers of the user's own text. Throws
// TError when the working files cannot be written.
bool SyntaxCheck(const QString &functionName, int kind, const TAnsiString &text,
                 TAnsiString &result, bool onlyIfAlways, const TCompilerSetup &setup,
                 const TProject &project);
bool SyntaxCheck(const QString &functionName, int kind, const TAnsiString &text,
                 TAnsiString &result, bool onlyIfAlways);

// --- Names an object may not take ----------------------------------------------------------

// IsReservedName (model/ReservedNames.h): a C keyword, a name the C headers or the generated
// file use, a fixed word of the notation, a compiler-predefined name or any name starting "__".

// The macro names the notation derives from an object's name ("G1" → "G1", "G1_K", "G1_S", …).
enum class TNameCategory {
    Program,
    Group,
    ForeignGroup,
    Detector,
    ForeignDetector,
    Output24V,
    Variable, // global, exported, imported and user variables, queue channels' own name
    QueueChannel,
    ForeignController,
};
QStringList DerivedNames(TNameCategory category, const QString &name);

// True when the name, or a name derived from it for that category, is reserved. Name editors
// refuse such names with "Nazwa \"%s\" jest nieprawidłowa".
bool IsReservedObjectName(TNameCategory category, const QString &name);

// The names of the project's objects that IsReservedObjectName refuses, in table order.
QStringList ReservedNamesInProject(const TProject &project);

// Throws TError naming the first such object when the project holds one; generation calls it
// before it writes anything.
void CheckReservedNames(const TProject &project);
