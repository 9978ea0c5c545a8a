// The sizes the large windows were last left at, kept in the settings file's section "Okna", so
// that a window such as "Kreator programów" opens as the user left it rather than at a size
// chosen for another screen.
#pragma once

#include <QSize>
#include <QString>

struct TWindowSize
{
    QSize Size; // invalid when none is stored
    bool Maximized = false;
};

// The stored size of a window (window is its key, a plain identifier); an invalid size when
// none or an unusable one is stored.
TWindowSize ReadWindowSize(const QString &window);
// Stores it in the settings file at once; false when the file could not be written.
bool WriteWindowSize(const QString &window, const TWindowSize &size);
