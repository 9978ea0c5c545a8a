// Trace lines of the live link ("Wysyłano: ...", "Do odbioru: ..."). Off unless enabled with
// QT_LOGGING_RULES="velmora.link.debug=true", so the command line's output stays clean.
#pragma once

#include <QLoggingCategory>

Q_DECLARE_LOGGING_CATEGORY(lcLink)
