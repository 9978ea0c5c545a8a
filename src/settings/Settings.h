// The tool's own settings (compiler folder, print margins and frame, editor font, the state
// diagram's time limit, auto-save), kept in the ini file "velmora.ini". The file lies beside the
// executable when that folder is writable (a portable or build-tree copy keeps its settings with
// it); an installed program uses ~/.config/velmora/velmora.ini instead.
//
// Settings() is the one in-memory copy that the compiler driver, printing and the windows read;
// the settings dialog edits it and writes it back with PiszIni().
#pragma once

#include "printing/PageSetup.h"
#include "settings/IniFile.h"

#include <QString>

// The auto-save period the settings dialog offers, in minutes.
inline constexpr int AutoSaveMinMinutes = 1;
inline constexpr int AutoSaveMaxMinutes = 1440;

// The "Wydruk" settings: the page setup and the printer it goes to.
struct TPrintSetup : TPageSetup
{
    int Printer = -1; // index in the system's printer list; -1 = the system's current printer

    bool operator==(const TPrintSetup &) const = default;
};

// Positions of the header picture, in the order of the "Pozycja loga" values.
inline constexpr int LogoPositionCount = 4;

struct TSettings
{
    QString KatGCC;             // "PLIKI"/"KOMPILATOR": folder of the ARM cross-compiler
    QString PlikNaglowka;       // "PLIKI"/"NAGLOWEK": picture printed as page header
    QString NativeCompilerPath; // "PLIKI"/"SIM_GCC": native compiler for simulation
    bool ZawszeKompiluj = false;
    TPrintSetup PrintSetup;
    QString EditorFontName = QStringLiteral("Courier");
    QString EditorFontSize = QStringLiteral("10");
    int SimulationLimit = 100; // "PASKI"/"Limit", seconds
    bool AutoSaveEnabled = true;
    int AutoSaveTime = 5; // minutes
    // The console's service login. Empty means the console client's own default; the values are
    // only ever read from the file (never written by the tool), so a password typed into the ini
    // by an administrator is not copied anywhere else.
    QString ConsoleUser;
    QString ConsolePassword;

    // Every key at its default (the exe-relative paths filled in).
    static TSettings Defaults();

    bool operator==(const TSettings &) const = default;
};

namespace SettingsKeys {
inline const QString Pliki = QStringLiteral("PLIKI");
inline const QString Kompilator = QStringLiteral("KOMPILATOR");
inline const QString Naglowek = QStringLiteral("NAGLOWEK");
inline const QString SimGcc = QStringLiteral("SIM_GCC");
inline const QString SekcjaKompilator = QStringLiteral("KOMPILATOR");
inline const QString ZawszeKompiluj = QStringLiteral("Zawsze kompiluj");
inline const QString Drukowanie = QStringLiteral("Drukowanie");
inline const QString Edytor = QStringLiteral("Edytor");
inline const QString Paski = QStringLiteral("PASKI");
inline const QString Ogolne = QStringLiteral("Ogolne");
inline const QString Konsola = QStringLiteral("Konsola");
} // namespace SettingsKeys

// The folder of the running executable, with a trailing separator.
QString ExeFolder();

// Where the settings file is: beside the executable when that folder is writable (or the file
// there already is), otherwise ~/.config/velmora/velmora.ini.
QString DefaultSettingsFilePath();
QString SettingsFilePath();
// Tests point the settings at a file of their own; an empty path returns to the default.
void SetSettingsFilePath(const QString &path);

// The shared in-memory ini object: OpenIni creates it for SettingsFilePath() if none is open and
// returns it (a second call returns the same object); CloseIni writes it back (a write error is
// ignored; the return value says whether the write succeeded) and frees it.
TIniFile &OpenIni();
bool CloseIni();

// The settings the tool runs with.
TSettings &Settings();

// Reads every key into Settings() (missing keys read as their defaults) and closes the file,
// which writes it back unchanged (a fresh installation thereby gets a complete file).
void CzytajIni();
// Writes every key of Settings() and closes the file.
bool PiszIni();

// The same as pure functions of an ini object, for the dialog and tests.
TSettings ReadSettings(const TIniFile &ini);
void WriteSettings(TIniFile &ini, const TSettings &settings);
