#include "files/ProjectContainer.h"

#include "model/Error.h"

#include <libdeflate.h>
#include <zlib.h>

#include <cstring>
#include <limits>

#include <sys/mman.h>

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

QByteArray ContainerHeader(const TContainerVersion &version)
{
    const char header[ContainerHeaderSize] = {
        char(version[0]), char(version[1]), char(version[2]), char(version[3]), 0, 0, 0, 0};
    return QByteArray(header, ContainerHeaderSize);
}

QByteArray PackProjectContainer(const TContainerVersion &version, const QByteArray &body)
{
    return PackProjectContent(ContainerHeader(version) + body);
}

namespace {

// zlib's streaming inflate: slower than the one-shot path, but it tells a truncated stream from
// a corrupt one, so a file that fails there is decompressed again here for the message.
QByteArray inflateWithZlib(const QByteArray &file)
{
    z_stream zs;
    std::memset(&zs, 0, sizeof zs);
    if (inflateInit(&zs) != Z_OK)
        throw TError(QStringLiteral("Nie można uruchomić dekompresji zlib"));

    QByteArray out;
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
    return out;
}

struct TDecompressor
{
    libdeflate_decompressor *d = libdeflate_alloc_decompressor();
    ~TDecompressor() { libdeflate_free_decompressor(d); }
};

struct TCompressor
{
    libdeflate_compressor *c = libdeflate_alloc_compressor(1);
    ~TCompressor() { libdeflate_free_compressor(c); }
};

} // namespace

QByteArray PackProjectContent(const QByteArray &headerAndBody)
{
    static thread_local TCompressor compressor;
    if (!compressor.c)
        throw TError(QStringLiteral("Nie można uruchomić kompresji zlib"));
    const size_t bound = libdeflate_zlib_compress_bound(compressor.c, size_t(headerAndBody.size()));
    QByteArray out(qsizetype(bound), Qt::Uninitialized);
    AdviseHugePages(out.data(), bound);
    const size_t produced = libdeflate_zlib_compress(
        compressor.c, headerAndBody.constData(), size_t(headerAndBody.size()), out.data(), bound);
    if (produced == 0)
        throw TError(QStringLiteral("Błąd kompresji zlib"));
    out.truncate(qsizetype(produced));
    return out;
}

TContainerContent UnpackProjectContainer(const QByteArray &file)
{
    static thread_local TDecompressor decompressor;
    TContainerContent content;
    QByteArray &out = content.Data;
    // One call into a buffer large enough for the usual ratio (project documents compress
    // twenty- to fortyfold); the pages it does not fill are never touched. Only a document
    // larger than that is decompressed again into a bigger buffer.
    qsizetype room =
        qMin<qsizetype>(MaxDecompressedProjectSize, qMax<qsizetype>(64 * 1024, file.size() * 64));
    for (;;) {
        if (!decompressor.d)
            throw TError(QStringLiteral("Nie można uruchomić dekompresji zlib"));
        out = QByteArray(room + JsonReadPadding, Qt::Uninitialized);
        AdviseHugePages(out.data(), size_t(out.size()));
        size_t inUsed = 0, produced = 0;
        const libdeflate_result result =
            libdeflate_zlib_decompress_ex(decompressor.d, file.constData(), size_t(file.size()),
                                          out.data(), size_t(room), &inUsed, &produced);
        if (result == LIBDEFLATE_SUCCESS) {
            out.resize(qsizetype(produced));
            break;
        }
        if (result == LIBDEFLATE_INSUFFICIENT_SPACE && room < MaxDecompressedProjectSize) {
            room = qMin(MaxDecompressedProjectSize, room * 4);
            continue;
        }
        if (result == LIBDEFLATE_INSUFFICIENT_SPACE)
            throw TError(QStringLiteral("Plik projektu po rozpakowaniu przekracza %1 MB")
                             .arg(MaxDecompressedProjectSize / (1024 * 1024)));
        // Throws the message that says what is wrong with the stream.
        out = inflateWithZlib(file);
        break;
    }
    if (out.size() < ContainerHeaderSize)
        throw TError(QStringLiteral("Plik projektu jest za krótki: brak nagłówka wersji"));
    for (int i = 0; i < 4; ++i)
        content.Version[size_t(i)] = quint8(out.at(i));
    return content;
}

QByteArray TContainerContent::TakeBody()
{
    QByteArray body = std::move(Data);
    body.remove(0, ContainerHeaderSize);
    return body;
}

void AdviseHugePages(void *data, size_t size)
{
#ifdef MADV_HUGEPAGE
    constexpr size_t huge = size_t(2) << 20;
    if (size < 2 * huge)
        return;
    const auto begin = (reinterpret_cast<quintptr>(data) + huge - 1) & ~quintptr(huge - 1);
    const auto end = (reinterpret_cast<quintptr>(data) + size) & ~quintptr(huge - 1);
    if (end > begin)
        madvise(reinterpret_cast<void *>(begin), end - begin, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}
