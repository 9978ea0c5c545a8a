#include "JsonWriter.h"

#include "files/ProjectContainer.h"
#include "model/Error.h"

#include <charconv>
#include <cstring>

namespace {

constexpr char kHex[] = "0123456789abcdef";

// Appending to a QByteArray, for AppendJsonString.
struct TByteArraySink
{
    QByteArray &out;
    void append(char c) { out.append(c); }
    void append(const char *p, qsizetype n) { out.append(p, n); }
};

// One escaping rule for keys (Latin-1 literals of the code) and texts (UTF-16).
template <typename Sink, typename Char>
void appendEscaped(Sink &&out, const Char *p, const Char *end)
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
    appendEscaped(TByteArraySink{out}, s.utf16(), s.utf16() + s.size());
}

// The writer's own buffer: the document is written value by value (a maximal project has
// more than a million of them), so appending must not cost more than a copy.
struct TJsonWriter::TSink
{
    TJsonWriter &w;
    void append(char c) { *w.grow(1) = c; }
    void append(const char *p, qsizetype n) { std::memcpy(w.grow(n), p, size_t(n)); }
};

TJsonWriter::TJsonWriter() : TJsonWriter(QByteArrayView()) {}

TJsonWriter::TJsonWriter(QByteArrayView prefix, qsizetype reserve)
{
    fOut.resize(qMax<qsizetype>(64 * 1024, reserve) + prefix.size());
    AdviseHugePages(fOut.data(), size_t(fOut.size()));
    if (!prefix.isEmpty())
        append(prefix.data(), prefix.size());
    fPrefix = prefix.size();
}

char *TJsonWriter::grow(qsizetype n)
{
    if (fUsed + n > fOut.size()) {
        fOut.resize(qMax(fOut.size() * 2, fUsed + n));
        AdviseHugePages(fOut.data(), size_t(fOut.size()));
    }
    char *at = fOut.data() + fUsed;
    fUsed += n;
    return at;
}

void TJsonWriter::beginItem()
{
    if (fHasItems.empty()) {
        if (fUsed != fPrefix)
            throw TError(QStringLiteral("Dokument JSON ma już element główny"));
        return;
    }
    // One tab per level of nesting.
    const qsizetype depth = qsizetype(fHasItems.size());
    const bool more = fHasItems.back();
    char *p = grow(depth + (more ? 2 : 1));
    if (more)
        *p++ = ',';
    *p++ = '\n';
    std::memset(p, '\t', size_t(depth));
    fHasItems.back() = true;
}

void TJsonWriter::key(const char *key)
{
    beginItem();
    const auto *p = reinterpret_cast<const unsigned char *>(key);
    appendEscaped(TSink{*this}, p, p + qstrlen(key));
    std::memcpy(grow(2), ": ", 2);
}

void TJsonWriter::appendInt(qint64 value)
{
    char *p = grow(24);
    const auto res = std::to_chars(p, p + 24, value);
    fUsed -= 24 - (res.ptr - p);
}

void TJsonWriter::append(const char *text, qsizetype n)
{
    std::memcpy(grow(n), text, size_t(n));
}

void TJsonWriter::appendString(QStringView s)
{
    appendEscaped(TSink{*this}, s.utf16(), s.utf16() + s.size());
}

void TJsonWriter::open(char bracket)
{
    *grow(1) = bracket;
    fHasItems.push_back(false);
}

void TJsonWriter::close(char bracket)
{
    if (fHasItems.empty())
        throw TError(QStringLiteral("Zamknięcie elementu JSON, który nie był otwarty"));
    const bool hadItems = fHasItems.back();
    fHasItems.pop_back();
    if (hadItems) {
        const qsizetype depth = qsizetype(fHasItems.size());
        char *p = grow(depth + 1);
        *p++ = '\n';
        std::memset(p, '\t', size_t(depth));
    }
    *grow(1) = bracket;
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
    if (value)
        append("true", 4);
    else
        append("false", 5);
}

void TJsonWriter::String(const char *k, QStringView value)
{
    key(k);
    appendString(value);
}

void TJsonWriter::Ansi(const char *k, const TAnsiString &value)
{
    key(k);
    appendString(AnsiToText(value));
}

void TJsonWriter::Null(const char *k)
{
    key(k);
    append("null", 4);
}

void TJsonWriter::Int(qint64 value)
{
    beginItem();
    appendInt(value);
}

void TJsonWriter::String(QStringView value)
{
    beginItem();
    appendString(value);
}

void TJsonWriter::Null()
{
    beginItem();
    append("null", 4);
}

QByteArray TJsonWriter::Result()
{
    if (!fHasItems.empty())
        throw TError(QStringLiteral("Dokument JSON nie został zamknięty"));
    fOut.truncate(fUsed);
    fUsed = 0;
    return std::move(fOut);
}
