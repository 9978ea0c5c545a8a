/*
 * Implements the out-of-line parts of TCWriter and the two text helpers it uses for C literals.
 * The writer keeps a QByteArray resized ahead of use, with fData and fCapacity mirroring it and
 * fSize counting the bytes actually written. Every primitive reserves first and then writes
 * through fData. Take hands the buffer over trimmed to fSize and records that size per thread, so
 * the next writer on the same thread starts with room for a similar program.
 */
#include "generation/GeneratorWriter.h"

#include <array>
#include <charconv>

QByteArray CStringLiteralBody(QByteArrayView utf8, bool crLfAsNewline)
{
    QByteArray out;
    out.reserve(utf8.size() + 8);
    for (qsizetype i = 0; i < utf8.size(); ++i) {
        const char c = utf8[i];
        switch (c) {
        case '"':
            out.append("\\\"");
            break;
        case '\\':
            out.append("\\\\");
            break;
        case '\r':
            // A CR directly followed by LF becomes one "\n", and the LF is skipped by advancing i.
            // For example "a\r\nb" gives a\nb with the flag and a\r\na... no: a\r\nb without it.
            if (crLfAsNewline && i + 1 < utf8.size() && utf8[i + 1] == '\n') {
                out.append("\\n");
                ++i;
            } else {
                out.append("\\r");
            }
            break;
        case '\n':
            out.append("\\n");
            break;
        case '\t':
            out.append("\\t");
            break;
        case '?':
            out.append(i > 0 && utf8[i - 1] == '?' ? "\\?" : "?");
            break;
        default:
            // For example byte 0x01 gives \001 and 0x7F (127 = 1*64 + 7*8 + 7) gives \177.
            if (uchar(c) < 0x20 || c == 0x7F) {
                // Octal escapes stop after three digits, unlike \x, so a following digit of
                // the text cannot be swallowed.
                const char escape[] = {'\\', char('0' + ((uchar(c) >> 6) & 7)),
                                       char('0' + ((uchar(c) >> 3) & 7)),
                                       char('0' + (uchar(c) & 7))};
                out.append(escape, 4);
            } else {
                out.append(c);
            }
        }
    }
    return out;
}

QByteArray AnsiToUtf8(const TAnsiString &ansi)
{
    // Text with no byte at or above 0x80 is already valid UTF-8, so it is returned unchanged
    // without decoding.
    for (const char c : ansi) {
        if (uchar(c) >= 0x80)
            return AnsiToText(ansi).toUtf8();
    }
    return ansi;
}

namespace {

thread_local size_t lastProgramSize = 0;

} // namespace

TCWriter::TCWriter()
{
    // At least 1 MiB, else the last program's size plus a sixteenth: 2,000,000 bytes last time
    // gives 2,125,000.
    grow(std::max<size_t>(size_t(1) << 20, lastProgramSize + lastProgramSize / 16));
}

void TCWriter::grow(size_t capacity)
{
    // The bytes up to capacity must exist so the primitives can write straight through fData;
    // fSize, not the array's size, marks where the text ends.
    fBuffer.resize(qsizetype(capacity));
    fData = fBuffer.data();
    fCapacity = capacity;
}

QByteArray TCWriter::Take()
{
    // Recorded per thread before the buffer is trimmed, for the next constructor's first
    // allocation.
    lastProgramSize = fSize;
    fBuffer.truncate(qsizetype(fSize));
    fData = nullptr;
    fSize = fCapacity = 0;
    return std::move(fBuffer);
}

TCWriter &TCWriter::IntSlow(long long value, int width)
{
    char digits[24];
    // 24 characters hold any long long, the longest being the 20 of its minimum with the sign.
    const int length = int(std::to_chars(digits, digits + sizeof digits, value).ptr - digits);
    for (int pad = width - length; pad > 0; --pad)
        Put(' ');
    return Put(std::string_view(digits, size_t(length)));
}

TCWriter &TCWriter::Hex(unsigned long long value, int digits)
{
    char text[24];
    // to_chars writes lower-case digits, which the loop below turns into upper case; 255 with
    // digits 4 gives 00FF.
    const auto result = std::to_chars(text, text + sizeof text, value, 16);
    const int length = int(result.ptr - text);
    const int pad = digits > length ? digits - length : 0;
    // One reserve covers padding and digits, so both loops write through fData without further
    // checks.
    reserve(size_t(pad + length));
    char *out = fData + fSize;
    for (int i = 0; i < pad; ++i)
        *out++ = '0';
    for (int i = 0; i < length; ++i) {
        const char c = text[i];
        *out++ = c >= 'a' && c <= 'f' ? char(c - 'a' + 'A') : c;
    }
    fSize += size_t(pad + length);
    return *this;
}

TCWriter &TCWriter::Quoted(QByteArrayView utf8, bool crLfAsNewline)
{
    Put('"');
    Bytes(CStringLiteralBody(utf8, crLfAsNewline));
    Put('"');
    return *this;
}
