// The controller tables keep 8-bit texts as Windows-1250 bytes (TAnsiString). These are the
// only places where they become UTF-16 text and back: the GUI, the project file, the generator
// and the importers all go through them.
#pragma once

#include <QByteArray>
#include <QString>

using TAnsiString = QByteArray;

// Windows-1250 bytes to text.
QString AnsiToText(const QByteArray &ansi);

// Text to Windows-1250 bytes; a character the code page lacks becomes '?'.
QByteArray TextToAnsi(const QString &text);

// True when every character of the text has a Windows-1250 byte.
bool IsAnsiRepresentable(const QString &text);
