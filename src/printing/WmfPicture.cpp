#include "printing/WmfPicture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

namespace {

constexpr quint32 PlaceableKey = 0x9AC6CDD7;
constexpr int PlaceableSize = 22;
// An SVG larger than this is not a header picture but a damaged or hostile metafile.
constexpr qint64 MaxSvgBytes = 64 * 1024 * 1024;

QString firstLine(const QByteArray &text)
{
    const QString all = QString::fromLocal8Bit(text).trimmed();
    return all.section(QLatin1Char('\n'), 0, 0).trimmed();
}

} // namespace

std::optional<QSizeF> WmfPlaceableSizeMm(const QByteArray &head)
{
    if (head.size() < PlaceableSize)
        return std::nullopt;
    const auto *bytes = reinterpret_cast<const uchar *>(head.constData());
    if (qFromLittleEndian<quint32>(bytes) != PlaceableKey)
        return std::nullopt;
    // Key, handle, left, top, right, bottom, units per inch, reserved, checksum.
    const int left = qFromLittleEndian<qint16>(bytes + 6);
    const int top = qFromLittleEndian<qint16>(bytes + 8);
    const int right = qFromLittleEndian<qint16>(bytes + 10);
    const int bottom = qFromLittleEndian<qint16>(bytes + 12);
    const int inch = qFromLittleEndian<quint16>(bytes + 14);
    const int width = qAbs(right - left);
    const int height = qAbs(bottom - top);
    if (inch == 0 || width == 0 || height == 0)
        return std::nullopt;
    return QSizeF(width * 25.4 / inch, height * 25.4 / inch);
}

TWmfConversion ConvertWmfToSvg(const QString &path, const QString &program, int timeoutMs)
{
    TWmfConversion result;
    const QString executable =
        program.contains(QLatin1Char('/')) ? program : QStandardPaths::findExecutable(program);
    if (executable.isEmpty() || !QFileInfo(executable).isExecutable()) {
        result.Error = QStringLiteral("brak programu %1 do odczytu plików WMF (pakiet libwmf-bin)")
                           .arg(program);
        return result;
    }
    QTemporaryDir work;
    if (!work.isValid()) {
        result.Error = work.errorString();
        return result;
    }
    const QString output = work.filePath(QStringLiteral("naglowek.svg"));
    QProcess converter;
    converter.setProgram(executable);
    // The metafile by its absolute path, so that no file name is taken for an option; pictures
    // inside it go into the SVG rather than into files beside it.
    converter.setArguments({QStringLiteral("--inline"), QStringLiteral("-o"), output,
                            QFileInfo(path).absoluteFilePath()});
    converter.setWorkingDirectory(work.path());
    converter.setStandardInputFile(QProcess::nullDevice());
    converter.start();
    if (!converter.waitForStarted(timeoutMs)) {
        result.Error = QStringLiteral("nie można uruchomić programu %1: %2")
                           .arg(program, converter.errorString());
        return result;
    }
    if (!converter.waitForFinished(timeoutMs)) {
        converter.kill();
        converter.waitForFinished();
        result.Error = QStringLiteral("program %1 nie skończył odczytu w %2 s")
                           .arg(program)
                           .arg(timeoutMs / 1000.0);
        return result;
    }
    if (converter.exitStatus() != QProcess::NormalExit) {
        result.Error = QStringLiteral("program %1 przerwał odczyt (uszkodzony plik?)").arg(program);
        return result;
    }
    if (converter.exitCode() != 0) {
        const QString reason = firstLine(converter.readAllStandardError());
        result.Error =
            reason.isEmpty()
                ? QStringLiteral("program %1 nie odczytał pliku").arg(program)
                : QStringLiteral("program %1 nie odczytał pliku: %2").arg(program, reason);
        return result;
    }
    QFile svg(output);
    if (svg.size() > MaxSvgBytes) {
        result.Error = QStringLiteral("obraz zbyt duży");
        return result;
    }
    if (!svg.open(QIODevice::ReadOnly) || svg.size() == 0) {
        result.Error = QStringLiteral("program %1 nie odczytał pliku").arg(program);
        return result;
    }
    result.Svg = svg.readAll();
    return result;
}
