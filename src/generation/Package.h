// The program package (".vlp"): everything the controller needs to run the intersection in one
// file — the compiled object, the project file, the map, the TRENDS data and the network
// settings — each with its MD5 and, where useful, zlib-compressed, behind a JSON descriptor.
//
// Layout: "VLMP", the descriptor's byte length (32-bit little-endian), the descriptor (compact
// JSON), then the members' stored bytes in the order of the descriptor's "files" array.
//
// Two writers share the format: the upload writer (TVLMPackage, UTF-8 descriptor) and the file
// writer behind "Do pliku" (PlikDanych, Windows-1250 descriptor, other member order, empty
// members left out). ReadPackage accepts both.
#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QString>

class QIODevice;

// The five texts that identify the program, as the controller shows them.
struct TPackageDescription
{
    QString fMiasto;
    QString fObiekt;
    QString fWersjaProgramu;
    QString fDataProgramu;
    QString fIdProjektu;
};

// What goes into a package. Files that do not exist are left out of it.
struct TPackageSource
{
    TPackageDescription fDescription;
    QString fObjectFile;  // the compiled shared object ("plik.so")
    QString fProjectFile; // the project file as saved on disk
    QString fMapFile;     // the project's path with ".svg"
    QString fTrendsFile;  // the project's path with ".vxb"
    QString fNetworkConf; // the "network.conf" text
};

// The package source of the open project: descriptor texts from the identification and the
// controller name, the object from the working folder, the companions beside the project file.
TPackageSource PackageSourceFromProject(const QString &workingFolder);

// zlib stream (RFC 1950) at the fastest level; empty input gives empty output.
QByteArray CompressDFL(const QByteArray &bytes);

// Lower-case hexadecimal MD5 of the bytes.
QByteArray Md5Hex(const QByteArray &bytes);

class TVLMPackage
{
public:
    // Writes a complete upload package into the device. Throws TError on a write failure.
    static void WriteToStream(QIODevice &out, const TPackageSource &source);

    // Adds the file's content as a member when the file exists; does nothing otherwise.
    static void AddFile(const QString &name, const QString &path, QByteArray &data,
                        QJsonArray &files, bool compress);
    // Adds the UTF-8 bytes of the text as a member.
    static void AddText(const QString &name, const QString &text, QByteArray &data,
                        QJsonArray &files, bool compress);
    // The common step: appends the member's stored bytes to data and its record to files.
    static void AddStream(const QString &name, const QByteArray &content, QByteArray &data,
                          QJsonArray &files, bool compress);

    // The "desc" and "vso" members of a descriptor.
    static QJsonObject Descriptor(const TPackageDescription &description);
};

// The file writer: writes the package to the given path (the "Do pliku" command writes
// KatalogTemp + "tmp.vlp" and moves it beside the project). Throws TError on failure.
void PlikDanych(const TPackageSource &source, const QString &outFile);

// One member as read back from a package.
struct TPackageMember
{
    QString fName;
    QString fMd5;   // as recorded in the descriptor
    QString fCompr; // "deflate" or "none"
    qint64 fLen = 0;
    QByteArray fContent; // unpacked content
    bool fMd5Matches = false;
};

struct TPackageContents
{
    QJsonObject fDescriptor;
    // "ascii" (either writer), "utf-8" (upload writer) or "windows-1250" (file writer).
    QString fDescriptorEncoding;
    QList<TPackageMember> fMembers;

    const TPackageMember *member(const QString &name) const;
};

// Reads a package of either writer. A damaged layout (bad magic, a length past the end, a
// descriptor that is not the expected JSON, member data that does not add up or does not
// unpack) throws TError with a clear message; an MD5 that does not match is reported per member.
// Packages are small (an object, a project, a map); the cap on the unpacked size of all members
// together only stops a crafted one from exhausting memory.
inline constexpr qint64 MaxUnpackedPackage = 512LL * 1024 * 1024;
TPackageContents ReadPackage(const QByteArray &bytes, qint64 maxUnpacked = MaxUnpackedPackage);
