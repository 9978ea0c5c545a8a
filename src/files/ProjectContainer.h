// The project file's container: one zlib stream whose decompressed content starts with the
// 8-byte version header of the writing program (major, minor, release, build, four reserved
// zero bytes) followed by the project itself (JSON, or a binary record of an old release).
#pragma once

#include <QByteArray>
#include <QtGlobal>

#include <array>

inline constexpr int ContainerHeaderSize = 8;

// Version bytes of the header: major, minor, release, build.
using TContainerVersion = std::array<quint8, 4>;

// Decompressed input is limited so that a small hostile file cannot exhaust the memory; the
// largest project the tables can hold is far below it.
inline constexpr qsizetype MaxDecompressedProjectSize = qsizetype(512) * 1024 * 1024;

// Readable bytes kept after the decompressed data, for parsers that read ahead in blocks.
inline constexpr qsizetype JsonReadPadding = 64;

struct TContainerContent
{
    TContainerVersion Version{};
    // The whole decompressed stream, header included.
    QByteArray Data;

    // major * 100 + minor: 101..110 name the old binary releases.
    int VersionKey() const { return Version[0] * 100 + Version[1]; }
    // The bytes after the header.
    QByteArray Body() const { return Data.mid(ContainerHeaderSize); }
    // The same without a copy: Data is given up (dropping the header only moves the start),
    // and the decompressor's spare bytes after the end stay for parsers that read ahead.
    QByteArray TakeBody();
};

// The 8 header bytes for a version.
QByteArray ContainerHeader(const TContainerVersion &version);

// Compresses header + body into one zlib stream at the fastest level.
QByteArray PackProjectContainer(const TContainerVersion &version, const QByteArray &body);
// The same for a buffer that already starts with the header, compressed in one call.
QByteArray PackProjectContent(const QByteArray &headerAndBody);

// Decompresses a whole file. Throws TError with a clear message for a broken, truncated or
// oversized stream or content shorter than the header.
TContainerContent UnpackProjectContainer(const QByteArray &file);

// Asks the kernel to back a large buffer with huge pages: filling a buffer of many megabytes
// page by page costs more than the decompressing, parsing or writing done in it.
void AdviseHugePages(void *data, size_t size);
