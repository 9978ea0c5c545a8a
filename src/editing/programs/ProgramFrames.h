// Installs the program editors as the pages of "Kreator programów": one editor frame per
// program kind. The program calls it at start-up; tests call it to get the real pages.
#pragma once

void InstallProgramFrames();
