#include "settings/WindowSizes.h"

#include "settings/IniFile.h"
#include "settings/Settings.h"

namespace {

const QString Section = QStringLiteral("Okna");
// Smaller than this is no size a window was left at but a damaged entry.
constexpr int Smallest = 200;
constexpr int Largest = 20000;

} // namespace

TWindowSize ReadWindowSize(const QString &window)
{
    const TIniFile ini(SettingsFilePath());
    TWindowSize stored;
    const int width = ini.readInteger(Section, window + QStringLiteral("Szerokosc"), 0);
    const int height = ini.readInteger(Section, window + QStringLiteral("Wysokosc"), 0);
    stored.Maximized = ini.readBool(Section, window + QStringLiteral("Maksymalne"), false);
    if (width >= Smallest && height >= Smallest && width <= Largest && height <= Largest)
        stored.Size = QSize(width, height);
    return stored;
}

bool WriteWindowSize(const QString &window, const TWindowSize &size)
{
    // The file as it is now, so that the other settings stay as they were written.
    TIniFile ini(SettingsFilePath());
    ini.writeInteger(Section, window + QStringLiteral("Szerokosc"), size.Size.width());
    ini.writeInteger(Section, window + QStringLiteral("Wysokosc"), size.Size.height());
    ini.writeBool(Section, window + QStringLiteral("Maksymalne"), size.Maximized);
    return ini.save();
}
