#include "shell/PrintSettings.h"

#include "model/Project.h"
#include "shell/IniFile.h"

TPrintOptions PrintOptionsFrom(const TSettings &settings)
{
    const TPrintSetup &s = settings.PrintSetup;
    TPrintOptions o;
    o.Page.L_MarginTop = s.L_MarginTop;
    o.Page.L_MarginLeft = s.L_MarginLeft;
    o.Page.L_MarginRight = s.L_MarginRight;
    o.Page.L_MarginBottom = s.L_MarginBottom;
    o.Page.P_MarginTop = s.P_MarginTop;
    o.Page.P_MarginLeft = s.P_MarginLeft;
    o.Page.P_MarginRight = s.P_MarginRight;
    o.Page.P_MarginBottom = s.P_MarginBottom;
    o.Page.Logo_pos = s.Logo_pos;
    o.Page.Frame = s.Frame;
    o.Page.FrameWidth = s.FrameWidth;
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
