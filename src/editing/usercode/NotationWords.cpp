#include "editing/usercode/NotationWords.h"

#include "generation/Precompiler.h"
#include "model/AnsiText.h"
#include "model/Names.h"

namespace {

TWordStyle styleOfKind(int kind)
{
    switch (kind) {
    case rnWartosc:
        return TWordStyle::Value;
    case rnStala:
        return TWordStyle::Constant;
    case rnFunkcja:
    case rnProcedura:
        return TWordStyle::Function;
    default:
        return TWordStyle::None;
    }
}

void appendWord(QByteArray &words, const QString &word)
{
    if (!words.isEmpty())
        words += ' ';
    words += word.toLatin1();
}

} // namespace

TCompletionItem CompletionItem(const QString &entry, int kind)
{
    TCompletionItem item;
    item.Shown = entry;
    const qsizetype open = entry.indexOf(QLatin1Char('('));
    // The name follows the declaration's last space, before its parameter list: the type or
    // "fun"/"proc"/"const" comes first. A program without a name leaves only "uchar ".
    const QString head = open < 0 ? entry : entry.left(open);
    const QString name = head.mid(head.lastIndexOf(QLatin1Char(' ')) + 1);
    if (kind == rnBrak || !CzyNazwa(name)) {
        // A phrase rather than a name ("return = "): it goes in as it stands.
        item.Inserted = entry;
        return item;
    }
    item.Word = name;
    item.Style = styleOfKind(kind);
    // Only a declaration with a parameter list says the word is called: some function-kind
    // words of the controller (SOTU_Stage) are plain values and must not get a "(".
    item.Inserted = open < 0 ? name : name + QLatin1Char('(');
    if (open >= 0) {
        const qsizetype close = entry.indexOf(QLatin1Char(')'), open);
        item.Hint = close < 0 ? entry : entry.left(close);
    }
    return item;
}

const TCompletionItem *TNotationWords::Find(const QString &shown) const
{
    const auto it = fIndex.constFind(shown);
    return it == fIndex.constEnd() ? nullptr : &Items.at(*it);
}

TNotationWords BuildNotationWords(const TSortedNames &names)
{
    TNotationWords result;
    const int count = names.Count();
    result.Items.reserve(count);
    result.Shown.reserve(count);
    result.fIndex.reserve(count);
    for (int i = 0; i < count; ++i) {
        TCompletionItem item = CompletionItem(names.Text(i), names.Kind(i));
        switch (item.Style) {
        case TWordStyle::Value:
            appendWord(result.ValueWords, item.Word);
            break;
        case TWordStyle::Function:
            appendWord(result.FunctionWords, item.Word);
            break;
        case TWordStyle::Constant:
            appendWord(result.ConstantWords, item.Word);
            break;
        case TWordStyle::None:
            break;
        }
        result.fIndex.insert(item.Shown, int(result.Items.size()));
        result.Shown.append(item.Shown);
        result.Items.append(std::move(item));
    }
    return result;
}

QString KindName(int kind)
{
    switch (kind) {
    case rnWartosc:
        return QStringLiteral("wartość");
    case rnStala:
        return QStringLiteral("stała");
    case rnFunkcja:
        return QStringLiteral("funkcja");
    case rnProcedura:
        return QStringLiteral("procedura");
    default:
        return QString();
    }
}

QString TrimTrailingSpaces(const QString &text)
{
    QString result;
    result.reserve(text.size());
    qsizetype lineStart = 0;
    while (lineStart <= text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\n'), lineStart);
        const bool last = end < 0;
        if (last)
            end = text.size();
        qsizetype contentEnd = end;
        if (contentEnd > lineStart && text.at(contentEnd - 1) == QLatin1Char('\r'))
            --contentEnd;
        qsizetype trimmed = contentEnd;
        while (trimmed > lineStart && (text.at(trimmed - 1) == QLatin1Char(' ') ||
                                       text.at(trimmed - 1) == QLatin1Char('\t')))
            --trimmed;
        result += QStringView(text).mid(lineStart, trimmed - lineStart);
        result += QStringView(text).mid(contentEnd, end - contentEnd); // the CR, if any
        if (last)
            break;
        result += QLatin1Char('\n');
        lineStart = end + 1;
    }
    return result;
}

QString TrimCode(const QString &text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    const auto blank = [](QChar c) {
        return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\r') ||
               c == QLatin1Char('\n');
    };
    while (begin < end && blank(text.at(begin)))
        ++begin;
    while (end > begin && blank(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}

QString FirstUnrepresentable(const QString &text)
{
    if (IsAnsiRepresentable(text))
        return QString();
    for (qsizetype i = 0; i < text.size(); ++i) {
        // A character outside the basic plane is two code units; neither is representable.
        const qsizetype len = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        if (!IsAnsiRepresentable(text.mid(i, len)))
            return text.mid(i, len);
        i += len - 1;
    }
    return QString();
}
