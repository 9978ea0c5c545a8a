#include "files/JsonWriter.h"

#include "files/ProjectContainer.h"
#include "model/Error.h"
#include "model/IntergreenGeometry.h"
#include "model/JsonString.h"

#include <charconv>
#include <cstring>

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
    AppendJsonEscaped<TJsonDel::Raw>(TSink{*this}, p, p + qstrlen(key));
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
    AppendJsonEscaped<TJsonDel::Raw>(TSink{*this}, s.utf16(), s.utf16() + s.size());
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

void TJsonWriter::Hundredths(const char *k, qint32 hundredths)
{
    key(k);
    appendHundredths(hundredths);
}

void TJsonWriter::Hundredths(qint32 hundredths)
{
    beginItem();
    appendHundredths(hundredths);
}

void TJsonWriter::appendHundredths(qint32 hundredths)
{
    const QByteArray text = CentiToText(hundredths).toLatin1();
    append(text.constData(), text.size());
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
