// The output of the C generator: one growing UTF-8 buffer with the few primitives the table and
// program writers need (text, CR LF line ends, decimal and upper-case hexadecimal numbers, C
// string literals). The whole file is built in memory and only then written, so a failure
// half-way never leaves a truncated program on disk.
#pragma once

#include "model/AnsiText.h"

#include <QByteArray>
#include <QString>

#include <string>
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
    TCWriter() { fBuffer.reserve(1 << 20); }

    // Raw text (ASCII or UTF-8).
    TCWriter &Put(std::string_view text)
    {
        fBuffer.append(text);
        return *this;
    }
    TCWriter &Put(const char *text) { return Put(std::string_view(text)); }
    TCWriter &Put(QByteArrayView text)
    {
        fBuffer.append(text.data(), size_t(text.size()));
        return *this;
    }
    TCWriter &Put(const QString &text) { return Put(QByteArrayView(text.toUtf8())); }
    TCWriter &Put(char c)
    {
        fBuffer.push_back(c);
        return *this;
    }

    // CR LF.
    TCWriter &Eol() { return Put(std::string_view("\r\n")); }
    TCWriter &Line(std::string_view text) { return Put(text).Eol(); }
    TCWriter &EmptyLine() { return Eol(); }

    // Decimal, right-aligned in width characters when width is given ("%3d").
    TCWriter &Int(long long value, int width = 0);
    // Upper-case hexadecimal without leading zeros ("%X"), or with at least digits digits.
    TCWriter &Hex(unsigned long long value, int digits = 0);
    // A C string literal with its quotation marks.
    TCWriter &Quoted(QByteArrayView utf8, bool crLfAsNewline = false);
    TCWriter &Quoted(const QString &text) { return Quoted(QByteArrayView(text.toUtf8())); }
    TCWriter &QuotedAnsi(const TAnsiString &ansi)
    {
        return Quoted(QByteArrayView(AnsiToUtf8(ansi)));
    }

    const std::string &Buffer() const { return fBuffer; }
    QByteArray ToByteArray() const { return QByteArray(fBuffer.data(), qsizetype(fBuffer.size())); }

private:
    std::string fBuffer;
};
