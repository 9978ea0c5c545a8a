#include "files/legacy/LegacyStream.h"

#include "model/Error.h"

#include <QtEndian>

#include <cstring>

TRWStream::TRWStream(QByteArray data, qsizetype offset, TProject &project)
    : fProject(project), fData(std::move(data)), fPos(qBound<qsizetype>(0, offset, fData.size()))
{}

const char *TRWStream::take(qsizetype n)
{
    if (n < 0 || n > BytesLeft())
        throw TError(QStringLiteral("Plik projektu jest uszkodzony: dane kończą się przedwcześnie "
                                    "(pozycja %1, brakuje %2 B).")
                         .arg(fPos)
                         .arg(n < 0 ? n : n - BytesLeft()));
    const char *at = fData.constData() + fPos;
    fPos += n;
    return at;
}

quint8 TRWStream::ReadByte()
{
    return static_cast<quint8>(*take(1));
}

bool TRWStream::ReadBoolean()
{
    return ReadByte() != 0;
}

qint32 TRWStream::ReadInteger()
{
    return qFromLittleEndian<qint32>(take(4));
}

double TRWStream::ReadFloat()
{
    const quint64 bits = qFromLittleEndian<quint64>(take(8));
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

TAnsiString TRWStream::ReadString()
{
    const qint32 n = ReadInteger();
    if (n < 0)
        throw TError(QStringLiteral("Plik projektu jest uszkodzony: ujemna długość tekstu (%1) "
                                    "na pozycji %2.")
                         .arg(n)
                         .arg(fPos - 4));
    const char *at = take(n);
    return TAnsiString(at, n);
}

QString TRWStream::ReadText()
{
    return AnsiToText(ReadString());
}

void TRWStream::ReadBuf(void *target, qsizetype n)
{
    const char *at = take(n);
    if (n > 0)
        std::memcpy(target, at, size_t(n));
}

void TRWStream::Skip(qsizetype n)
{
    take(n);
}

int TRWStream::CheckCount(int count, int capacity, const QString &what)
{
    if (count < 0 || count > capacity)
        throw TError(QStringLiteral("Plik projektu jest uszkodzony: liczba %1 (%2) przekracza "
                                    "pojemność tablicy (%3).")
                         .arg(what)
                         .arg(count)
                         .arg(capacity));
    return count;
}
