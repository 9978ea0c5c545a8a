// The project document: the whole open project (the project object, the controller tables and
// the program list) as the JSON text stored in a project file, and reading it back.
#pragma once

#include "files/ProjectContainer.h"

#include <QByteArray>

class TProject;

// How the bytes of a document other than UTF-16LE (with its byte-order mark) are read: a project
// file's document byte by byte, as the releases that wrote it did; a document edited as a text
// file as UTF-8, the encoding JSON is exchanged in.
enum class TDocumentText { Bytes, Utf8 };

// The document for the project and the current tables and programs, byte for byte what a save
// writes after the header.
QByteArray SerializeProject(const TProject &project);
// The same document after prefix, in one buffer.
QByteArray SerializeProject(const TProject &project, QByteArrayView prefix);

// Fills project and the tables from a document, in the order in which sections depend on each
// other. The tables must have been reset before. The settings block reaches rc only when the
// whole document was read; what was read before a failure stays in the tables and the project.
// Throws TJsonFormatError for a document that is not a project of this form, and TError
// ("Module name not found") for an unknown module type. text says how the document's bytes are
// read (JsonReader.h).
void DeserializeProject(const QByteArray &document, TProject &project,
                        TDocumentText text = TDocumentText::Bytes);

// Schedule times: written as HH:mm:ss; read in that form or in the system's time formats.
QString ScheduleTimeToText(double dayFraction);
// Returns false when the text is no time of day.
bool ScheduleTimeFromText(const QString &text, double *dayFraction);
