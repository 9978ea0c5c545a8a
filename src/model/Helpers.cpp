#include "model/Helpers.h"

#include "model/Error.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryFile>

#include <algorithm>

namespace {

int byteOfBit(size_t size, int n)
{
    if (n < 0 || size_t(n / 8) >= size)
        throw TError(QStringLiteral("Bit %1 poza zbiorem %2 bitów").arg(n).arg(size * 8));
    return n / 8;
}

constexpr quint8 maskOfBit(int n)
{
    return quint8(0x80u >> (n % 8));
}

// ISO 8859-2 code → Windows-1250 code for the letters placed differently.
constexpr std::pair<char16_t, char16_t> kIsoToWin[] = {
    {161, 165}, {166, 140}, {172, 143}, {177, 185}, {182, 156}, {188, 159},
};

} // namespace

void SetBit(std::span<quint8> buffer, int n, bool value)
{
    const int i = byteOfBit(buffer.size(), n);
    if (value)
        buffer[size_t(i)] |= maskOfBit(n);
    else
        buffer[size_t(i)] &= quint8(~maskOfBit(n));
}

bool GetBit(std::span<const quint8> buffer, int n)
{
    return buffer[size_t(byteOfBit(buffer.size(), n))] & maskOfBit(n);
}

QString IsoToWin(const QString &text)
{
    QString out = text;
    for (QChar &c : out) {
        for (const auto &[iso, win] : kIsoToWin) {
            if (c.unicode() == iso) {
                c = QChar(win);
                break;
            }
        }
    }
    return out;
}

TAnsiString IsoToWin(const TAnsiString &bytes)
{
    TAnsiString out = bytes;
    for (char &c : out) {
        for (const auto &[iso, win] : kIsoToWin) {
            if (quint8(c) == iso) {
                c = char(win);
                break;
            }
        }
    }
    return out;
}

QString GetTempFile(const QString &extension)
{
    QString ext = extension;
    if (!ext.isEmpty() && !ext.startsWith(QLatin1Char('.')))
        ext.prepend(QLatin1Char('.'));
    QTemporaryFile file(QDir::tempPath() + QStringLiteral("/velmora_XXXXXX") + ext);
    file.setAutoRemove(false);
    if (!file.open())
        throw TError(QStringLiteral("Nie można utworzyć pliku tymczasowego w %1")
                         .arg(QDir::toNativeSeparators(QDir::tempPath())));
    return file.fileName();
}

bool EmptyStr(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() <= 31; });
}

bool EmptyStr(const TAnsiString &text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return quint8(c) <= 31; });
}
