#include "JsonWriter.h"

#include "model/Error.h"

#include <charconv>

namespace {

constexpr char kHex[] = "0123456789abcdef";
constexpr int kIndent = 2;

// One escaping rule for keys (Latin-1 literals of the code) and texts (UTF-16).
template <typename Char>
void appendEscaped(QByteArray &out, const Char *p, const Char *end)
{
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
        if (c < 32 || c > 127) {
            const char esc[6] = {'\\',
                                 'u',
                                 kHex[(c >> 12) & 0xF],
                                 kHex[(c >> 8) & 0xF],
                                 kHex[(c >> 4) & 0xF],
                                 kHex[c & 0xF]};
            out.append(esc, 6);
        } else {
            out.append(char(c));
        }
    }
    out.append('"');
}

} // namespace

void AppendJsonString(QByteArray &out, QStringView s)
{
    appendEscaped(out, s.utf16(), s.utf16() + s.size());
}

TJsonWriter::TJsonWriter()
{
    fOut.reserve(4096);
}

void TJsonWriter::beginItem()
{
    if (fHasItems.empty()) {
        if (!fOut.isEmpty())
            throw TError(QStringLiteral("Dokument JSON ma już element główny"));
        return;
    }
    fOut.append(fHasItems.back() ? ",\n" : "\n");
    fHasItems.back() = true;
    fOut.append(qsizetype(fHasItems.size()) * kIndent, ' ');
}

void TJsonWriter::key(const char *key)
{
    beginItem();
    const auto *p = reinterpret_cast<const unsigned char *>(key);
    appendEscaped(fOut, p, p + qstrlen(key));
    fOut.append(": ", 2);
}

void TJsonWriter::appendInt(qint64 value)
{
    char buf[24];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    fOut.append(buf, res.ptr - buf);
}

void TJsonWriter::open(char bracket)
{
    fOut.append(bracket);
    fHasItems.push_back(false);
}

void TJsonWriter::close(char bracket)
{
    if (fHasItems.empty())
        throw TError(QStringLiteral("Zamknięcie elementu JSON, który nie był otwarty"));
    const bool hadItems = fHasItems.back();
    fHasItems.pop_back();
    if (hadItems) {
        fOut.append('\n');
        fOut.append(qsizetype(fHasItems.size()) * kIndent, ' ');
    }
    fOut.append(bracket);
}

void TJsonWriter::BeginObject()
{
    beginItem();
    open('{');
}

void TJsonWriter::BeginObject(const char *k)
{
    key(k);
    open('{');
}

void TJsonWriter::EndObject()
{
    close('}');
}

void TJsonWriter::BeginArray()
{
    beginItem();
    open('[');
}

void TJsonWriter::BeginArray(const char *k)
{
    key(k);
    open('[');
}

void TJsonWriter::EndArray()
{
    close(']');
}

void TJsonWriter::Int(const char *k, qint64 value)
{
    key(k);
    appendInt(value);
}

void TJsonWriter::Bool(const char *k, bool value)
{
    key(k);
    fOut.append(value ? "true" : "false");
}

void TJsonWriter::String(const char *k, QStringView value)
{
    key(k);
    AppendJsonString(fOut, value);
}

void TJsonWriter::Ansi(const char *k, const TAnsiString &value)
{
    key(k);
    AppendJsonString(fOut, AnsiToText(value));
}

void TJsonWriter::Null(const char *k)
{
    key(k);
    fOut.append("null", 4);
}

void TJsonWriter::Int(qint64 value)
{
    beginItem();
    appendInt(value);
}

void TJsonWriter::String(QStringView value)
{
    beginItem();
    AppendJsonString(fOut, value);
}

void TJsonWriter::Null()
{
    beginItem();
    fOut.append("null", 4);
}

QByteArray TJsonWriter::Result() const
{
    if (!fHasItems.empty())
        throw TError(QStringLiteral("Dokument JSON nie został zamknięty"));
    return fOut;
}
