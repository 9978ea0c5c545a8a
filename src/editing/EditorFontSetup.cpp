#include "editing/EditorFontSetup.h"

TEditorFontSetup &EditorFontSetup()
{
    static TEditorFontSetup setup;
    return setup;
}
