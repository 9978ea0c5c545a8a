// The editor font of the settings ("Edytor"/"NazwaFontu", "RozmiarFontu"). The shell fills the
// process-wide copy from the settings at start-up and after the settings dialog; the code
// editors read it when they are created.
#pragma once

#include <QString>

struct TEditorFontSetup
{
    QString Name = QStringLiteral("Courier");
    QString Size = QStringLiteral("10");
};

TEditorFontSetup &EditorFontSetup();
