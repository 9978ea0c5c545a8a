// Byte reader under the readers of the old binary project files (releases 1.1 to 1.10). The old
// format has no names, lengths or padding, so every field is read in order; every read is checked
// against the end of the data, so a truncated or damaged file ends in a TError rather than in a
// read past the buffer.
#pragma once

#include "model/AnsiText.h"

#include <QByteArray>
#include <QString>

class TProject;

class TRWStream
{
public:
    // data is the whole decompressed file; reading starts at offset (right after the header).
    TRWStream(QByteArray data, qsizetype offset, TProject &project);
    virtual ~TRWStream() = default;

    TRWStream(const TRWStream &) = delete;
    TRWStream &operator=(const TRWStream &) = delete;

    // Reads every section of the release into the tables, the programs and the project.
    virtual void Read() = 0;

    quint8 ReadByte();
    bool ReadBoolean();
    qint32 ReadInteger();
    double ReadFloat();
    // An 8-bit string, bytes unchanged.
    TAnsiString ReadString();
    // A string decoded from Windows-1250 into a text.
    QString ReadText();
    // A block of n bytes copied into a byte array of the model.
    void ReadBuf(void *target, qsizetype n);
    void Skip(qsizetype n);

    qsizetype BytesLeft() const { return fData.size() - fPos; }
    qsizetype Position() const { return fPos; }

protected:
    // Refuses a count that would run past a table of the given capacity.
    static int CheckCount(int count, int capacity, const QString &what);

    TProject &fProject;

private:
    const char *take(qsizetype n);

    QByteArray fData;
    qsizetype fPos;
};
