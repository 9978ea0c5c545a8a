// Small helpers shared by the editors, the file code and the generator: byte-packed bit sets,
// boolean conversions, the 1-based to 0-based byte and temporary file names.
#pragma once

#include "model/AnsiText.h"

#include <QString>
#include <QtGlobal>

#include <span>

// True when every character has a code of 31 or less (an empty text, or only line breaks): such
// a code text gives no function in the generated program.
bool EmptyStr(const QString &text);
bool EmptyStr(const TAnsiString &text);

// Bit n of a byte-packed set lives in byte n / 8 under mask 0x80 >> (n % 8), so bit 0 is the
// most significant bit of the first byte. A bit outside the buffer throws TError.
void SetBit(std::span<quint8> buffer, int n, bool value);
bool GetBit(std::span<const quint8> buffer, int n);

inline quint8 BoolToByte(bool b)
{
    return b ? 1 : 0;
}

inline QString BoolToStr(bool b, const QString &whenTrue, const QString &whenFalse)
{
    return b ? whenTrue : whenFalse;
}

// 1-based number to the 0-based index written into C tables; 0 wraps to 255.
inline quint8 OdZera(quint8 n)
{
    return quint8(n - 1);
}

// Converts the six Polish letters whose ISO 8859-2 and Windows-1250 codes differ
// (161→165, 166→140, 172→143, 177→185, 182→156, 188→159); everything else unchanged.
QString IsoToWin(const QString &text);
TAnsiString IsoToWin(const TAnsiString &bytes);

// A new, unique temporary file name with the given extension (with or without the dot). The
// file is created empty so that no other process can take the name.
QString GetTempFile(const QString &extension);
