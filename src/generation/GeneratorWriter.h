// The output of the C generator: one growing UTF-8 buffer with the few primitives the table and
// program writers need (text, CR LF line ends, decimal and upper-case hexadecimal numbers, C
// string literals). The whole file is built in memory and only then written, so a failure
// half-way never leaves a truncated program on disk.
#pragma once

#include "model/AnsiText.h"

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string_view>

// The body of a C string literal (without the quotes) for UTF-8 text: quotation marks,
// backslashes and control characters are escaped, and a '?' after a '?' is written "\?" so no
// trigraph can form. With crLfAsNewline every CR LF pair becomes the two characters "\n" (the
// form the notes take); a lone CR or LF is escaped in every case.
QByteArray CStringLiteralBody(QByteArrayView utf8, bool crLfAsNewline = false);

// UTF-8 of Windows-1250 text (no copy of the conversion tables for plain ASCII).
QByteArray AnsiToUtf8(const TAnsiString &ansi);

class TCWriter
{
public:
    // The buffer starts at the size of the last program written, so it is not grown by copies.
    TCWriter();

    // Raw text (ASCII or UTF-8). A literal's length is known where it is written, so its copy
    // compiles to a few moves.
    template <size_t N>
    TCWriter &Put(const char (&literal)[N])
    {
        append(literal, N - 1);
        return *this;
    }
    TCWriter &Put(std::string_view text)
    {
        append(text.data(), text.size());
        return *this;
    }
    TCWriter &Put(char c)
    {
        reserve(1);
        fData[fSize++] = c;
        return *this;
    }
    TCWriter &Bytes(QByteArrayView bytes)
    {
        append(bytes.data(), size_t(bytes.size()));
        return *this;
    }
    TCWriter &Text(const QString &text) { return Bytes(text.toUtf8()); }

    // CR LF.
    TCWriter &Eol() { return Put(std::string_view("\r\n")); }
    TCWriter &Line(std::string_view text) { return Put(text).Eol(); }
    TCWriter &EmptyLine() { return Eol(); }

    // Decimal, right-aligned in width characters when width is given ("%3d").
    TCWriter &Int(long long value, int width = 0)
    {
        // Nearly every number of the tables is a byte: its digits come from a table.
        if (value >= 0 && value < 256) {
            const TDigits &d = ByteDigits[size_t(value)];
            reserve(size_t(3 + std::max(width, 0)));
            char *out = fData + fSize;
            for (int pad = width - d.length; pad > 0; --pad)
                *out++ = ' ';
            out[0] = d.text[0];
            out[1] = d.text[1];
            out[2] = d.text[2];
            fSize = size_t(out + d.length - fData);
            return *this;
        }
        return IntSlow(value, width);
    }
    // A byte in decimal followed by a literal such as ", ", in one step.
    template <size_t N>
    TCWriter &Byte(quint8 value, const char (&then)[N])
    {
        const TDigits &d = ByteDigits[value];
        reserve(3 + N);
        char *out = fData + fSize;
        out[0] = d.text[0];
        out[1] = d.text[1];
        out[2] = d.text[2];
        std::memcpy(out + d.length, then, N - 1);
        fSize += size_t(d.length) + N - 1;
        return *this;
    }
    // Upper-case hexadecimal without leading zeros ("%X"), or with at least digits digits.
    TCWriter &Hex(unsigned long long value, int digits = 0);
    // A C string literal with its quotation marks.
    TCWriter &Quoted(QByteArrayView utf8, bool crLfAsNewline = false);
    TCWriter &Quoted(const QString &text) { return Quoted(QByteArrayView(text.toUtf8())); }
    TCWriter &QuotedAnsi(const TAnsiString &ansi)
    {
        return Quoted(QByteArrayView(AnsiToUtf8(ansi)));
    }

    std::string_view Buffer() const { return {fData, fSize}; }
    QByteArray ToByteArray() const { return QByteArray(fData, qsizetype(fSize)); }
    // The text without a copy; the writer is done after this.
    QByteArray Take();

private:
    struct TDigits
    {
        char text[3];
        char length;
    };
    static constexpr std::array<TDigits, 256> ByteDigits = [] {
        std::array<TDigits, 256> table{};
        for (int v = 0; v < 256; ++v) {
            TDigits &d = table[size_t(v)];
            d.length = char(v < 10 ? 1 : v < 100 ? 2 : 3);
            for (int i = d.length - 1, rest = v; i >= 0; --i, rest /= 10)
                d.text[i] = char('0' + rest % 10);
        }
        return table;
    }();

    TCWriter &IntSlow(long long value, int width);
    void reserve(size_t n)
    {
        if (fSize + n > fCapacity)
            grow(std::max(fCapacity * 2, fSize + n));
    }
    void append(const char *data, size_t n)
    {
        // An empty view may carry no pointer at all, and memcpy from null is undefined even
        // for no bytes.
        if (n == 0)
            return;
        reserve(n);
        std::memcpy(fData + fSize, data, n);
        fSize += n;
    }
    void grow(size_t capacity);

    QByteArray fBuffer; // grown with realloc, which moves no bytes for a large buffer
    char *fData = nullptr;
    size_t fSize = 0;
    size_t fCapacity = 0;
};
