// What the code editors offer from the notation's name list: each entry of Nazwy becomes a
// completion item (the declaration shown in the list, the text put into the code, the parameter
// hint shown under the code) and, for the colouring, a word in the style of its kind. Rebuilt
// whenever an editor gains focus or changes size, so renamed objects reach it at once.
#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

class TSortedNames;

enum class TWordStyle {
    None,     // no word of its own ("return = ")
    Value,    // values and variables
    Function, // functions and procedures
    Constant,
};

struct TCompletionItem
{
    QString Shown;    // the declaration, as the list shows it
    QString Inserted; // the name, with "(" when the declaration has parameters
    QString Hint;     // shown under the code after inserting; empty when there are no parameters
    QString Word;     // the identifier coloured in the code; empty when there is none
    TWordStyle Style = TWordStyle::None;

    bool operator==(const TCompletionItem &) const = default;
};

// The item of one Nazwy entry with its kind (TRodzajNazwy).
TCompletionItem CompletionItem(const QString &entry, int kind);

struct TNotationWords
{
    QList<TCompletionItem> Items; // in the order of Nazwy
    QStringList Shown;            // the declarations, same order
    // Space-separated identifiers per style, as the colouring takes them.
    QByteArray ValueWords;
    QByteArray FunctionWords;
    QByteArray ConstantWords;

    // The item whose declaration is shown, nullptr when none.
    const TCompletionItem *Find(const QString &shown) const;

private:
    friend TNotationWords BuildNotationWords(const TSortedNames &names);
    QHash<QString, int> fIndex;
};

TNotationWords BuildNotationWords(const TSortedNames &names);

// The name of a kind as the help list shows it ("wartość", "stała", "funkcja", "procedura").
QString KindName(int kind);

// Every line without its trailing spaces and tabs (the editors never keep them).
QString TrimTrailingSpaces(const QString &text);
// The text as an editor hands it back: no spaces or line breaks before or after it.
QString TrimCode(const QString &text);
// The first character the 8-bit texts cannot hold (two code units for one outside the basic
// plane), or an empty text when there is none.
QString FirstUnrepresentable(const QString &text);
