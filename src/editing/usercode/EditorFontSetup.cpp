#include "editing/usercode/EditorFontSetup.h"

TEditorFontSetup &EditorFontSetup()
{
    static TEditorFontSetup setup;
    return setup;
}
