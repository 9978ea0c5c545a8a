// Writes a laid-out document as a PDF file. The file is written whole or not at all: a failure
// leaves no new file and an existing one as it was.
#pragma once

#include "printing/PageModel.h"

#include <QString>

// The title of the print job and of the PDF document.
inline const QString PrintJobTitle = QStringLiteral("Wydruk dokumentacji Velmora");

// Throws TError "Nie można zapisać pliku PATH: reason".
void WritePdf(const TPrintDocument &document, const QString &path);

// The PDF of the document in memory (for tests and benchmarks).
QByteArray PdfBytes(const TPrintDocument &document);
