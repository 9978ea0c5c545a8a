// The print run's options from the tool's settings: margins and frame of the "Wydruk" page, the
// header picture, today's date and the running version.
#pragma once

#include "printing/Canvas.h"
#include "settings/Settings.h"

TPrintOptions PrintOptionsFrom(const TSettings &settings);

// The settings as the desktop program has them in its file, read without writing the file back
// (velmora-cli prints with the desktop's page setup but never changes it).
TSettings ReadSettingsFileOnly();
