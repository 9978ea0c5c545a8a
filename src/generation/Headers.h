// The four C headers of the controller interface travel inside the tool as resources and are
// written into the working folder (at start-up, and by `velmora-cli headers DIR`), where the
// generated program and the syntax check include them.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// "Typy.h", "TypyAPP.h", "TypyNet.h", "TypySO.h", in the order they are written.
QStringList CHeaderNames();

// The file text of one header as it is written: the resource up to and including "//END/" of
// its end marker "//END//", followed by one CR. Empty when the tool carries no such header.
QByteArray CHeaderText(const QString &name);

// Writes the four headers into folder (which must exist), replacing files of the same names.
// A file that cannot be written throws TError.
void WriteCHeaders(const QString &folder);
