#include "settings/Settings.h"

#include "generation/CompilerSetup.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>
#include <memory>

namespace {

const QString FileName = QStringLiteral("velmora.ini");

QString &overridePath()
{
    static QString path;
    return path;
}

std::unique_ptr<TIniFile> &openIni()
{
    static std::unique_ptr<TIniFile> ini;
    return ini;
}

struct TMarginKey
{
    const char *key;
    int TPageSetup::*field;
};

// The eight margins in the order the file has always listed them.
const TMarginKey MarginKeys[] = {
    {"StrPionLewyM", &TPageSetup::P_MarginLeft}, {"StrPionPrawyM", &TPageSetup::P_MarginRight},
    {"StrPionGornyM", &TPageSetup::P_MarginTop}, {"StrPionDolnyM", &TPageSetup::P_MarginBottom},
    {"StrPozLewyM", &TPageSetup::L_MarginLeft},  {"StrPozPrawyM", &TPageSetup::L_MarginRight},
    {"StrPozGornyM", &TPageSetup::L_MarginTop},  {"StrPozDolnyM", &TPageSetup::L_MarginBottom},
};

} // namespace

QString ExeFolder()
{
    QString dir = QCoreApplication::applicationDirPath();
    if (dir.isEmpty())
        dir = QDir::currentPath();
    return QDir::cleanPath(dir) + u'/';
}

TSettings TSettings::Defaults()
{
    TSettings s;
    s.KatGCC = DefaultCompilerFolderFor(ExeFolder());
    s.PlikNaglowka = ExeFolder() + QStringLiteral("print-header.wmf");
    return s;
}

QString DefaultSettingsFilePath()
{
    const QString besideExe = ExeFolder() + FileName;
    const QFileInfo file(besideExe);
    const QFileInfo folder(ExeFolder());
    if (file.exists() ? file.isWritable() : folder.isWritable())
        return besideExe;
    QString config = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (config.isEmpty())
        config = QDir::homePath() + QStringLiteral("/.config");
    return config + QStringLiteral("/velmora/") + FileName;
}

QString SettingsFilePath()
{
    return overridePath().isEmpty() ? DefaultSettingsFilePath() : overridePath();
}

void SetSettingsFilePath(const QString &path)
{
    openIni().reset();
    overridePath() = path;
}

TIniFile &OpenIni()
{
    auto &ini = openIni();
    if (!ini)
        ini = std::make_unique<TIniFile>(SettingsFilePath());
    return *ini;
}

bool CloseIni()
{
    auto &ini = openIni();
    if (!ini)
        return true;
    const bool written = ini->save();
    ini.reset();
    return written;
}

TSettings &Settings()
{
    static TSettings settings = TSettings::Defaults();
    return settings;
}

TSettings ReadSettings(const TIniFile &ini)
{
    using namespace SettingsKeys;
    const TSettings d = TSettings::Defaults();
    TSettings s;
    s.KatGCC = ini.readString(Pliki, Kompilator, d.KatGCC);
    s.PlikNaglowka = ini.readString(Pliki, Naglowek, d.PlikNaglowka);
    s.NativeCompilerPath = ini.readString(Pliki, SimGcc, d.NativeCompilerPath);
    s.ZawszeKompiluj = ini.readBool(SekcjaKompilator, ZawszeKompiluj, d.ZawszeKompiluj);

    TPrintSetup &p = s.PrintSetup;
    p.Printer = ini.readInteger(Drukowanie, QStringLiteral("Drukarka"), d.PrintSetup.Printer);
    for (const TMarginKey &m : MarginKeys)
        p.*m.field = ini.readInteger(Drukowanie, QLatin1String(m.key), d.PrintSetup.*m.field);
    p.Logo_pos = ini.readInteger(Drukowanie, QStringLiteral("Pozycja loga"), d.PrintSetup.Logo_pos);
    if (p.Logo_pos < 0 || p.Logo_pos >= LogoPositionCount)
        p.Logo_pos = d.PrintSetup.Logo_pos;
    p.Frame = ini.readBool(Drukowanie, QStringLiteral("Obramowanie strony"), d.PrintSetup.Frame);
    p.FrameWidth =
        ini.readInteger(Drukowanie, QStringLiteral("LiniaRamki"), d.PrintSetup.FrameWidth);

    s.EditorFontName = ini.readString(Edytor, QStringLiteral("NazwaFontu"), d.EditorFontName);
    s.EditorFontSize = ini.readString(Edytor, QStringLiteral("RozmiarFontu"), d.EditorFontSize);
    s.SimulationLimit = ini.readInteger(Paski, QStringLiteral("Limit"), d.SimulationLimit);
    s.AutoSaveEnabled = ini.readBool(Ogolne, QStringLiteral("AutoSaveEnabled"), d.AutoSaveEnabled);
    s.AutoSaveTime = ini.readInteger(Ogolne, QStringLiteral("AutoSaveTime"), d.AutoSaveTime);
    if (s.AutoSaveTime < 1)
        s.AutoSaveTime = d.AutoSaveTime;
    // No longer than the dialog offers: a larger period overflows the timer.
    s.AutoSaveTime = std::min(s.AutoSaveTime, AutoSaveMaxMinutes);
    s.ConsoleUser = ini.readString(Konsola, QStringLiteral("Uzytkownik"), d.ConsoleUser);
    s.ConsolePassword = ini.readString(Konsola, QStringLiteral("Haslo"), d.ConsolePassword);
    return s;
}

void WriteSettings(TIniFile &ini, const TSettings &s)
{
    using namespace SettingsKeys;
    ini.writeString(Pliki, Kompilator, s.KatGCC);
    ini.writeString(Pliki, Naglowek, s.PlikNaglowka);
    ini.writeString(Pliki, SimGcc, s.NativeCompilerPath);
    ini.writeBool(SekcjaKompilator, ZawszeKompiluj, s.ZawszeKompiluj);
    ini.writeString(Edytor, QStringLiteral("NazwaFontu"), s.EditorFontName);
    ini.writeString(Edytor, QStringLiteral("RozmiarFontu"), s.EditorFontSize);
    ini.writeInteger(Paski, QStringLiteral("Limit"), s.SimulationLimit);
    ini.writeBool(Ogolne, QStringLiteral("AutoSaveEnabled"), s.AutoSaveEnabled);
    ini.writeInteger(Ogolne, QStringLiteral("AutoSaveTime"), s.AutoSaveTime);

    const TPrintSetup &p = s.PrintSetup;
    ini.writeInteger(Drukowanie, QStringLiteral("Drukarka"), p.Printer);
    for (const TMarginKey &m : MarginKeys)
        ini.writeInteger(Drukowanie, QLatin1String(m.key), p.*m.field);
    ini.writeInteger(Drukowanie, QStringLiteral("Pozycja loga"), p.Logo_pos);
    ini.writeBool(Drukowanie, QStringLiteral("Obramowanie strony"), p.Frame);
    ini.writeInteger(Drukowanie, QStringLiteral("LiniaRamki"), p.FrameWidth);
    // The console login is deliberately not written: see TSettings.
}

void CzytajIni()
{
    Settings() = ReadSettings(OpenIni());
    CloseIni();
}

bool PiszIni()
{
    WriteSettings(OpenIni(), Settings());
    return CloseIni();
}
