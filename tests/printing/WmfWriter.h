// Writes small Windows metafiles for the header picture tests: a red rectangle on a window of
// the given extent, with or without the placeable header that gives the printed size.
#pragma once

#include <QByteArray>
#include <QtEndian>

#include <initializer_list>

namespace WmfWriter {

inline void word(QByteArray &out, int value)
{
    char bytes[2];
    qToLittleEndian<quint16>(quint16(value), bytes);
    out.append(bytes, 2);
}

inline void dword(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToLittleEndian<quint32>(value, bytes);
    out.append(bytes, 4);
}

inline void record(QByteArray &out, int function, std::initializer_list<int> params)
{
    dword(out, quint32(3 + params.size()));
    word(out, function);
    for (const int p : params)
        word(out, p);
}

// width × height logical units; with unitsPerInch > 0 the placeable header says that the
// picture is width / unitsPerInch inches wide.
inline QByteArray Rectangle(int width, int height, int unitsPerInch)
{
    QByteArray records;
    record(records, 0x020B, {0, 0});                 // SetWindowOrg
    record(records, 0x020C, {height, width});        // SetWindowExt
    record(records, 0x02FC, {0, 0x00FF, 0x0000, 0}); // CreateBrushIndirect: solid red
    record(records, 0x012D, {0});                    // SelectObject
    record(records, 0x041B, {height * 4 / 5, width * 9 / 10, height / 5, width / 10});
    record(records, 0x0000, {}); // end of file

    QByteArray file;
    if (unitsPerInch > 0) {
        QByteArray placeable;
        dword(placeable, 0x9AC6CDD7);
        for (const int v : {0, 0, 0, width, height, unitsPerInch})
            word(placeable, v);
        dword(placeable, 0);
        quint16 checksum = 0;
        for (int i = 0; i < placeable.size(); i += 2)
            checksum ^= qFromLittleEndian<quint16>(placeable.constData() + i);
        word(placeable, checksum);
        file += placeable;
    }
    // Type (on disk), header words, version, size in words, objects, largest record, unused.
    word(file, 1);
    word(file, 9);
    word(file, 0x0300);
    dword(file, quint32((18 + records.size()) / 2));
    word(file, 1);
    dword(file, 7);
    word(file, 0);
    return file + records;
}

} // namespace WmfWriter
