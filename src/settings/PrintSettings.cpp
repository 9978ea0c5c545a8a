#include "settings/PrintSettings.h"

#include "model/Project.h"
#include "settings/IniFile.h"

TPrintOptions PrintOptionsFrom(const TSettings &settings)
{
    TPrintOptions o;
    o.Page = settings.PrintSetup;
    o.HeaderPicture = settings.PlikNaglowka;
    o.PrintDate = TodayAsText();
    o.AppVersion = ProgramVersion.ToString();
    return o;
}

TSettings ReadSettingsFileOnly()
{
    const TIniFile ini(SettingsFilePath());
    return ReadSettings(ini);
}
