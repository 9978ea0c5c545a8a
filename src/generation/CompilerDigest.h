// Reading compiler output for the error window: the full list of its lines and the digest that
// keeps the first message per source line, numbered as the user's text counts its lines.
#pragma once

#include "model/AnsiText.h"

#include <QString>
#include <QStringList>

// The output's lines after the tool's line-end rule (every CR dropped, LF ends a line); a final
// line end does not start an empty line.
QStringList CompilerOutputLines(const QString &output);

// For each line: everything up to and including the first ".c:" goes (without one, the first
// two characters); a number before the next ":" becomes one less (the syntax-check file's
// function head is its line 1). A line is kept only when its number differs from the previous
// line's; a line without a number keeps the previous number, so the first line is always kept.
QStringList CompilerDigest(const QString &output);
