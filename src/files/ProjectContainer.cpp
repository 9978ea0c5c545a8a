#include "ProjectContainer.h"

#include "model/Error.h"

#include <zlib.h>

#include <cstring>
#include <limits>

namespace {

QString zlibMessage(const z_stream &zs, int code)
{
    if (zs.msg)
        return QString::fromLatin1(zs.msg);
    return QStringLiteral("kod %1").arg(code);
}

// zlib counts in uInt; feed and drain it in pieces that fit.
constexpr qsizetype kChunk = qsizetype(1) << 30;

} // namespace

QByteArray PackProjectContainer(const TContainerVersion &version, const QByteArray &body)
{
    char header[ContainerHeaderSize] = {
        char(version[0]), char(version[1]), char(version[2]), char(version[3]), 0, 0, 0, 0};
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    if (deflateInit(&zs, Z_BEST_SPEED) != Z_OK)
        throw TError(QStringLiteral("Nie można uruchomić kompresji zlib"));

    QByteArray out;
    const uLong bound = deflateBound(&zs, uLong(body.size() + ContainerHeaderSize));
    out.resize(qsizetype(qMin<uLong>(bound, uLong(std::numeric_limits<int>::max()))));
    qsizetype produced = 0;

    auto run = [&](const char *data, qsizetype size, int flush) {
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(data));
        qsizetype left = size;
        for (;;) {
            const qsizetype piece = qMin(left, kChunk);
            zs.avail_in = uInt(piece);
            left -= piece;
            const int pieceFlush = left > 0 ? Z_NO_FLUSH : flush;
            int rc;
            do {
                if (produced == out.size())
                    out.resize(out.size() * 2 + 1024);
                zs.next_out = reinterpret_cast<Bytef *>(out.data() + produced);
                const qsizetype room = qMin(out.size() - produced, kChunk);
                zs.avail_out = uInt(room);
                rc = deflate(&zs, pieceFlush);
                produced += room - qsizetype(zs.avail_out);
                if (rc == Z_STREAM_ERROR) {
                    const QString msg = zlibMessage(zs, rc);
                    deflateEnd(&zs);
                    throw TError(QStringLiteral("Błąd kompresji zlib: %1").arg(msg));
                }
            } while (zs.avail_out == 0 || (pieceFlush == Z_FINISH && rc != Z_STREAM_END));
            if (left == 0)
                return;
        }
    };
    run(header, ContainerHeaderSize, Z_NO_FLUSH);
    run(body.constData(), body.size(), Z_FINISH);
    deflateEnd(&zs);
    out.resize(produced);
    return out;
}

TContainerContent UnpackProjectContainer(const QByteArray &file)
{
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    if (inflateInit(&zs) != Z_OK)
        throw TError(QStringLiteral("Nie można uruchomić dekompresji zlib"));

    TContainerContent content;
    QByteArray &out = content.Data;
    // Project files compress about tenfold; start there and grow.
    out.resize(
        qMin<qsizetype>(MaxDecompressedProjectSize, qMax<qsizetype>(4096, file.size() * 12)));
    qsizetype produced = 0;
    qsizetype consumed = 0;
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (produced == out.size()) {
            if (out.size() >= MaxDecompressedProjectSize) {
                inflateEnd(&zs);
                throw TError(QStringLiteral("Plik projektu po rozpakowaniu przekracza %1 MB")
                                 .arg(MaxDecompressedProjectSize / (1024 * 1024)));
            }
            out.resize(qMin(MaxDecompressedProjectSize, out.size() * 2));
        }
        const qsizetype inPiece = qMin(file.size() - consumed, kChunk);
        const qsizetype outPiece = qMin(out.size() - produced, kChunk);
        zs.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(file.constData() + consumed));
        zs.avail_in = uInt(inPiece);
        zs.next_out = reinterpret_cast<Bytef *>(out.data() + produced);
        zs.avail_out = uInt(outPiece);
        rc = inflate(&zs, Z_NO_FLUSH);
        consumed += inPiece - qsizetype(zs.avail_in);
        produced += outPiece - qsizetype(zs.avail_out);
        if (rc == Z_NEED_DICT || rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) {
            const QString msg = zlibMessage(zs, rc);
            inflateEnd(&zs);
            throw TError(
                QStringLiteral("Uszkodzone dane skompresowane pliku projektu (%1)").arg(msg));
        }
        if (rc == Z_BUF_ERROR && consumed == file.size() && produced < out.size()) {
            inflateEnd(&zs);
            throw TError(QStringLiteral("Plik projektu jest niekompletny (urwany strumień zlib)"));
        }
    }
    inflateEnd(&zs);
    out.resize(produced);
    if (produced < ContainerHeaderSize)
        throw TError(QStringLiteral("Plik projektu jest za krótki: brak nagłówka wersji"));
    for (int i = 0; i < 4; ++i)
        content.Version[size_t(i)] = quint8(out.at(i));
    return content;
}
