// Windows metafile (WMF) header pictures. The metafile is turned into SVG by libwmf's converter
// wmf2svg, run as a separate program with a time limit: the metafile comes from outside, and a
// converter that crashes or hangs on a damaged one then costs a warning, never the program
// (nor the engineer's unsaved project). The SVG is drawn with QtSvg like any SVG header.
#pragma once

#include <QByteArray>
#include <QSizeF>
#include <QString>

#include <optional>

// The program that converts metafiles; found on the PATH (Debian package libwmf-bin).
inline const QString WmfConverter = QStringLiteral("wmf2svg");

// The printed size in millimetres that a metafile's placeable header (the 22 bytes before the
// metafile header, starting with the key 0x9AC6CDD7) gives: its bounding box in units of its
// units per inch. None for a metafile without that header or with a box or unit that makes no
// size.
std::optional<QSizeF> WmfPlaceableSizeMm(const QByteArray &head);

struct TWmfConversion
{
    QByteArray Svg; // empty on failure
    QString Error;  // why it failed, to be printed after the file's name
};

// Converts the metafile at path to SVG with the converter program (a name found on the PATH or
// a path), waiting at most timeoutMs.
TWmfConversion ConvertWmfToSvg(const QString &path, const QString &program = WmfConverter,
                               int timeoutMs = 10000);
