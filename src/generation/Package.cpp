/*
 * Builds and parses the VLMP package: a 4-byte magic, a 32-bit little-endian descriptor length,
 * the compact JSON descriptor, then the members' stored bytes back to back. Both writers fill a
 * QJsonArray of member records and a data buffer in step through TVLMPackage::AddStream, so each
 * record's "len" equals the bytes it appended. frame then puts the descriptor and data behind the
 * header. ReadPackage walks the same records in order, slicing the data by each "len" from the end
 * of the descriptor. It unpacks deflate members under one cap on the total unpacked size.
 */
#include "generation/Package.h"

#include "model/AnsiText.h"
#include "model/Error.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStringDecoder>
#include <QtEndian>

#include <zlib.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr char kMagic[4] = {'V', 'L', 'M', 'P'};
constexpr const char *kDeflate = "deflate";
constexpr const char *kNone = "none";

// The data-format version written into every package; the generated C carries the same numbers.
const QJsonArray kWersjaDanych = {1, 11, 0, 0};

// An empty path or a missing file gives empty bytes without an error; only an existing file that
// cannot be opened throws. PlikDanych relies on the empty result to leave a member out.
QByteArray readFileIfExists(const QString &path)
{
    if (path.isEmpty())
        return {};
    QFile f(path);
    if (!f.exists())
        return {};
    if (!f.open(QIODevice::ReadOnly))
        throw TError(QStringLiteral("Nie można odczytać pliku %1: %2").arg(path, f.errorString()));
    return f.readAll();
}

// Inflates in 64 KiB chunks until the stream ends. limit is what remains of the caller's budget,
// and passing it turns rc into Z_MEM_ERROR, which stops the loop and reports the member as
// damaged.
QByteArray inflateZlib(const QByteArray &stored, const QString &name, qint64 limit)
{
    z_stream zs{};
    if (inflateInit(&zs) != Z_OK)
        throw TError(QStringLiteral("Błąd inicjalizacji dekompresji"));
    zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(stored.constData()));
    zs.avail_in = uInt(stored.size());
    QByteArray out;
    char buffer[64 * 1024];
    int rc = Z_OK;
    while (rc == Z_OK) {
        zs.next_out = reinterpret_cast<Bytef *>(buffer);
        zs.avail_out = sizeof buffer;
        rc = inflate(&zs, Z_NO_FLUSH);
        out.append(buffer, qsizetype(sizeof buffer - zs.avail_out));
        if (out.size() > limit)
            rc = Z_MEM_ERROR;
        if (rc == Z_BUF_ERROR && zs.avail_in == 0)
            break; // input ended before the stream did
    }
    // Success needs both the stream's end and no input left over. Bytes after the zlib stream, a
    // truncated stream and an exceeded limit all count as damage.
    const bool complete = rc == Z_STREAM_END && zs.avail_in == 0;
    // Called before the throw so zlib's state is released on the failure path as well.
    inflateEnd(&zs);
    if (!complete)
        throw TError(QStringLiteral("Uszkodzone skompresowane dane składnika \"%1\"").arg(name));
    return out;
}

// For a 120-byte descriptor the header is "VLMP" followed by the bytes 78 00 00 00.
QByteArray frame(const QByteArray &descriptor, const QByteArray &data)
{
    QByteArray out;
    out.reserve(8 + descriptor.size() + data.size());
    out.append(kMagic, 4);
    char len[4];
    qToLittleEndian<quint32>(quint32(descriptor.size()), len);
    out.append(len, 4);
    out.append(descriptor);
    out.append(data);
    return out;
}

} // namespace

QByteArray CompressDFL(const QByteArray &bytes)
{
    // Empty input gives no zlib stream at all; ReadPackage mirrors this by not inflating empty
    // stored data.
    if (bytes.isEmpty())
        return {};
    // compressBound is the worst-case output size; compress2 writes the actual length back into
    // size, which resize then trims to.
    uLongf size = compressBound(uLong(bytes.size()));
    QByteArray out(qsizetype(size), Qt::Uninitialized);
    const int rc = compress2(reinterpret_cast<Bytef *>(out.data()), &size,
                             reinterpret_cast<const Bytef *>(bytes.constData()),
                             uLong(bytes.size()), Z_BEST_SPEED);
    if (rc != Z_OK)
        throw TError(QStringLiteral("Błąd kompresji danych (%1)").arg(rc));
    out.resize(qsizetype(size));
    return out;
}

QByteArray Md5Hex(const QByteArray &bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex();
}

QJsonObject TVLMPackage::Descriptor(const TPackageDescription &d)
{
    QJsonObject desc;
    desc.insert(QStringLiteral("Miasto"), d.fMiasto);
    desc.insert(QStringLiteral("Obiekt"), d.fObiekt);
    desc.insert(QStringLiteral("Wersja programu"), d.fWersjaProgramu);
    desc.insert(QStringLiteral("Data programu"), d.fDataProgramu);
    desc.insert(QStringLiteral("Id projektu"), d.fIdProjektu);
    QJsonObject descriptor;
    descriptor.insert(QStringLiteral("desc"), desc);
    descriptor.insert(QStringLiteral("vso"), kWersjaDanych);
    return descriptor;
}

void TVLMPackage::AddStream(const QString &name, const QByteArray &content, QByteArray &data,
                            QJsonArray &files, bool compress)
{
    // The MD5 is taken over the content before compression while "len" is the stored size, so a
    // reader slices by "len" and checks the MD5 after unpacking.
    const QByteArray stored = compress ? CompressDFL(content) : content;
    data.append(stored);
    QJsonObject record;
    record.insert(QStringLiteral("name"), name);
    record.insert(QStringLiteral("md5"), QString::fromLatin1(Md5Hex(content)));
    record.insert(QStringLiteral("compr"), QLatin1String(compress ? kDeflate : kNone));
    record.insert(QStringLiteral("len"), stored.size());
    files.append(record);
}

void TVLMPackage::AddFile(const QString &name, const QString &path, QByteArray &data,
                          QJsonArray &files, bool compress)
{
    // readFileIfExists can still throw when the file exists but cannot be opened.
    if (path.isEmpty() || !QFile::exists(path))
        return;
    AddStream(name, readFileIfExists(path), data, files, compress);
}

void TVLMPackage::AddText(const QString &name, const QString &text, QByteArray &data,
                          QJsonArray &files, bool compress)
{
    AddStream(name, text.toUtf8(), data, files, compress);
}

void TVLMPackage::WriteToStream(QIODevice &out, const TPackageSource &source)
{
    QJsonObject descriptor = Descriptor(source.fDescription);
    QJsonArray files;
    QByteArray data;
    // The upload order is object, project, map, trends, network settings.
    AddFile(QStringLiteral("program.so"), source.fObjectFile, data, files, true);
    AddFile(QStringLiteral("program.prg"), source.fProjectFile, data, files, false);
    AddFile(QStringLiteral("map.svg"), source.fMapFile, data, files, true);
    AddFile(QStringLiteral("trends.vxb"), source.fTrendsFile, data, files, true);
    // The network settings are always added, even when empty: CompressDFL then stores nothing and
    // the record has len 0.
    AddText(QStringLiteral("network.conf"), source.fNetworkConf, data, files, true);
    descriptor.insert(QStringLiteral("files"), files);

    // toJson gives UTF-8, so the upload descriptor is UTF-8.
    const QByteArray bytes = frame(QJsonDocument(descriptor).toJson(QJsonDocument::Compact), data);
    if (out.write(bytes) != bytes.size())
        throw TError(QStringLiteral("Błąd zapisu paczki programu: %1").arg(out.errorString()));
}

void PlikDanych(const TPackageSource &source, const QString &outFile)
{
    struct Member
    {
        QString name;
        QByteArray content;
        bool compress;
    };
    // The file writer's order; a member whose stored bytes are empty is left out.
    const QList<Member> members = {
        {QStringLiteral("program.prg"), readFileIfExists(source.fProjectFile), false},
        {QStringLiteral("program.so"), readFileIfExists(source.fObjectFile), true},
        {QStringLiteral("map.svg"), readFileIfExists(source.fMapFile), true},
        {QStringLiteral("network.conf"), TextToAnsi(source.fNetworkConf), true},
        {QStringLiteral("trends.vxb"), readFileIfExists(source.fTrendsFile), true},
    };
    QJsonObject descriptor = TVLMPackage::Descriptor(source.fDescription);
    QJsonArray files;
    QByteArray data;
    for (const Member &m : members) {
        // Empty content, such as a missing companion file or empty settings, gets no record and no
        // bytes.
        if (!m.content.isEmpty())
            TVLMPackage::AddStream(m.name, m.content, data, files, m.compress);
    }
    descriptor.insert(QStringLiteral("files"), files);
    // The descriptor is 8-bit text in the Windows code page.
    const QByteArray json =
        TextToAnsi(QString::fromUtf8(QJsonDocument(descriptor).toJson(QJsonDocument::Compact)));

    // QSaveFile writes beside the target and only commit puts the file in place, so a failed write
    // leaves no partial package at outFile.
    QSaveFile file(outFile);
    if (!file.open(QIODevice::WriteOnly))
        throw TError(
            QStringLiteral("Nie można utworzyć pliku %1: %2").arg(outFile, file.errorString()));
    const QByteArray bytes = frame(json, data);
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw TError(QStringLiteral("Błąd zapisu pliku %1: %2").arg(outFile, file.errorString()));
}

const TPackageMember *TPackageContents::member(const QString &name) const
{
    // Linear search returning the first member with the name; a later member of the same name is
    // never returned.
    for (const TPackageMember &m : fMembers) {
        if (m.fName == name)
            return &m;
    }
    return nullptr;
}

TPackageContents ReadPackage(const QByteArray &bytes, qint64 maxUnpacked)
{
    const auto damaged = [](const QString &why) {
        return TError(QStringLiteral("Uszkodzona paczka programu: %1").arg(why));
    };
    // At least the magic and the length field must be present.
    if (bytes.size() < 8 || !bytes.startsWith(QByteArray(kMagic, 4)))
        throw damaged(QStringLiteral("brak znacznika VLMP"));
    const quint32 n = qFromLittleEndian<quint32>(bytes.constData() + 4);
    // The size check cannot go negative because the size is at least 8 here. A 100-byte file
    // claiming n = 95 fails, since only 92 bytes follow the header.
    if (n > quint64(bytes.size() - 8))
        throw damaged(QStringLiteral("opis dłuższy niż plik"));
    const QByteArray raw = bytes.mid(8, qsizetype(n));

    TPackageContents contents;
    // The upload writer stores UTF-8, the file writer Windows-1250: valid UTF-8 decides.
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Pure ASCII decodes the same under both encodings and is reported as "ascii". Only invalid
    // UTF-8 switches to Windows-1250 decoding of the raw bytes.
    QString text = utf8.decode(raw);
    const bool ascii = std::all_of(raw.begin(), raw.end(), [](char c) { return uchar(c) < 0x80; });
    contents.fDescriptorEncoding = ascii ? QStringLiteral("ascii") : QStringLiteral("utf-8");
    if (utf8.hasError()) {
        contents.fDescriptorEncoding = QStringLiteral("windows-1250");
        text = AnsiToText(raw);
    }
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        throw damaged(QStringLiteral("opis nie jest obiektem JSON"));
    contents.fDescriptor = doc.object();
    const QJsonValue filesValue = contents.fDescriptor.value(QStringLiteral("files"));
    if (!filesValue.isArray())
        throw damaged(QStringLiteral("brak listy składników \"files\""));

    // Member data starts right after the header and descriptor.
    qint64 offset = 8 + qint64(n);
    qint64 unpacked = 0;
    for (const QJsonValue &v : filesValue.toArray()) {
        const QJsonObject record = v.toObject();
        TPackageMember m;
        m.fName = record.value(QStringLiteral("name")).toString();
        m.fMd5 = record.value(QStringLiteral("md5")).toString();
        m.fCompr = record.value(QStringLiteral("compr")).toString();
        const QJsonValue len = record.value(QStringLiteral("len"));
        // The default of -1 and the !(lenValue >= 0) test reject a missing, negative or NaN
        // length. A fractional length is rejected by the comparison with its truncation.
        const double lenValue = len.toDouble(-1);
        // Checked against the file's size before converting: a double beyond qint64 has no
        // integer value to convert to.
        if (m.fName.isEmpty() || !len.isDouble() || !(lenValue >= 0) ||
            lenValue > double(bytes.size()) || lenValue != std::trunc(lenValue))
            throw damaged(QStringLiteral("nieprawidłowy opis składnika"));
        m.fLen = qint64(lenValue);
        // Checked against the bytes remaining from offset, so the member's slice never runs past
        // the end.
        if (m.fLen > bytes.size() - offset)
            throw damaged(
                QStringLiteral("składnik \"%1\" wykracza poza koniec pliku").arg(m.fName));
        const QByteArray stored = bytes.mid(qsizetype(offset), qsizetype(m.fLen));
        offset += m.fLen;
        // Empty stored data stands for empty content, as CompressDFL writes it. The inflate limit
        // is the budget left after earlier members.
        if (m.fCompr == QLatin1String(kDeflate))
            m.fContent = stored.isEmpty() ? QByteArray()
                                          : inflateZlib(stored, m.fName, maxUnpacked - unpacked);
        else if (m.fCompr == QLatin1String(kNone))
            m.fContent = stored;
        else
            throw damaged(QStringLiteral("nieznana kompresja \"%1\"").arg(m.fCompr));
        unpacked += m.fContent.size();
        // Stored "none" members count toward the cap as well.
        if (unpacked > maxUnpacked)
            throw damaged(QStringLiteral("rozpakowana zawartość przekracza %1 MB")
                              .arg(maxUnpacked / (1024 * 1024)));
        // The recorded MD5 is compared in lower case, so an upper-case record still matches; a
        // mismatch is only flagged, not thrown.
        m.fMd5Matches = QString::fromLatin1(Md5Hex(m.fContent)) == m.fMd5.toLower();
        contents.fMembers.append(std::move(m));
    }
    // Bytes left after the last member described mean the descriptor and data disagree.
    if (offset != bytes.size())
        throw damaged(QStringLiteral("dane za ostatnim składnikiem"));
    return contents;
}
