#include "printing/PdfExport.h"

#include "model/Error.h"

#include <QBuffer>
#include <QDir>
#include <QPdfWriter>
#include <QSaveFile>

namespace {

bool paint(QIODevice &device, const TPrintDocument &document)
{
    QPdfWriter writer(&device);
    writer.setTitle(PrintJobTitle);
    writer.setCreator(QStringLiteral("Velmora"));
    writer.setResolution(1200);
    return PaintDocument(writer, document);
}

} // namespace

void WritePdf(const TPrintDocument &document, const QString &path)
{
    const auto failure = [&path](const QString &reason) {
        return TError(QStringLiteral("Nie można zapisać pliku %1: %2")
                          .arg(QDir::toNativeSeparators(path), reason));
    };
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw failure(file.errorString());
    if (!paint(file, document)) {
        file.cancelWriting();
        throw failure(QStringLiteral("nie udało się utworzyć dokumentu PDF"));
    }
    if (!file.commit())
        throw failure(file.errorString());
}

QByteArray PdfBytes(const TPrintDocument &document)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    paint(buffer, document);
    buffer.close();
    return bytes;
}
