// The settings file is outside input (hand-edited, copied between machines, damaged): reading
// it must never crash, every value read must be usable, and what the tool writes back must read
// back the same.
#include "settings/IniFile.h"
#include "settings/Settings.h"

#include <QCoreApplication>

#include <cstdint>
#include <cstdlib>

// The defaults name paths beside the executable, which needs the application object.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TIniFile ini(QString{});
    ini.parse(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    const TSettings settings = ReadSettings(ini);
    if (settings.PrintSetup.Logo_pos < 0 || settings.PrintSetup.Logo_pos >= LogoPositionCount ||
        settings.AutoSaveTime < 1)
        std::abort();

    // Writing and reading again gives the same settings and the same file.
    WriteSettings(ini, settings);
    const QByteArray written = ini.toBytes();
    TIniFile again(QString{});
    again.parse(written);
    if (!(ReadSettings(again) == settings) || again.toBytes() != written)
        std::abort();
    return 0;
}
