// JSON string escaping, shared by the project file writer and the controller link's frames.
// Both write 7-bit ASCII: \b \t \n \f \r \" \\ \/ as two-character escapes, every other
// character below 32 or past ASCII as \u with four lower-case hex digits of its UTF-16 code
// unit. They differ in one character, U+007F (DEL): project files have always carried it as it
// is, and keep doing so (a saved file stays byte-identical); the frames sent to the controller
// escape it like the other control characters.
#pragma once

#include <QByteArray>
#include <QStringView>

enum class TJsonDel { Raw, Escaped };

// Appends [p, end) as a quoted JSON string to out, which needs append(char) and
// append(const char *, qsizetype). Char is char (a Latin-1 key) or char16_t (UTF-16).
template <TJsonDel Del, typename Sink, typename Char>
void AppendJsonEscaped(Sink &&out, const Char *p, const Char *end)
{
    constexpr char hex[] = "0123456789abcdef";
    constexpr char16_t lastPlain = Del == TJsonDel::Raw ? 127 : 126;
    out.append('"');
    for (; p != end; ++p) {
        const char16_t c = char16_t(*p);
        switch (c) {
        case u'\b':
            out.append("\\b", 2);
            continue;
        case u'\t':
            out.append("\\t", 2);
            continue;
        case u'\n':
            out.append("\\n", 2);
            continue;
        case u'\f':
            out.append("\\f", 2);
            continue;
        case u'\r':
            out.append("\\r", 2);
            continue;
        case u'"':
            out.append("\\\"", 2);
            continue;
        case u'\\':
            out.append("\\\\", 2);
            continue;
        case u'/':
            out.append("\\/", 2);
            continue;
        default:
            break;
        }
        if (c < 32 || c > lastPlain) {
            const char escape[6] = {
                '\\',        'u', hex[(c >> 12) & 0xF], hex[(c >> 8) & 0xF], hex[(c >> 4) & 0xF],
                hex[c & 0xF]};
            out.append(escape, 6);
        } else {
            out.append(char(c));
        }
    }
    out.append('"');
}

// Appends s as a quoted JSON string (see above) to out.
void AppendJsonString(QByteArray &out, QStringView s, TJsonDel del = TJsonDel::Raw);
