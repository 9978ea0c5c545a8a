// Opening and saving project files (".prg"): the container with the version header around the
// JSON document, the hand-over of old binary releases to their readers, the ".bak" copy of the
// previous file and the messages the user sees.
#pragma once

#include "files/ProjectContainer.h"

#include <QByteArray>
#include <QString>

class TProject;

// Starts every message of a failed opening.
inline const QString BladOtwarciaProjektu = QStringLiteral("Błąd otwierania pliku projektu:\r\n");

// The version bytes of the running program, as the header carries them.
TContainerVersion RunningContainerVersion();

// The complete file content (compressed container) for the project and the current tables.
QByteArray ProjectFileBytes(const TProject &project);

// Saves the project and the current tables under fileName. The new content is written beside
// the target first; only when it is complete does the previous file become fileName + ".bak"
// (replacing an older one) and the new file take its place. On failure the previous file and
// ".bak" are as they were, the dirty flag stays set and TError carries the system's message.
// On success the dirty flag is cleared.
void ZapisProjektu(const QString &fileName, const TProject &project);

// The call that makes a written file durable (fsync by default). Tests replace it to play a file
// system that cannot sync; returns the previous one.
using TFileSync = int (*)(int fd);
TFileSync SetFileSync(TFileSync sync);

// Reads a project file into project and the tables, which the caller has reset (CzyscZmienne)
// beforehand. Throws TError whose message is what the user is shown: the details of the failure
// when there are any, then BladOtwarciaProjektu and the reason. What was read before a failure
// stays in the tables and the project.
void OdczytProjektu(const QString &fileName, TProject &project);

// The same for a file's content already in memory.
void OdczytProjektuZDanych(const QByteArray &fileBytes, TProject &project);

// Reads a bare JSON document (no container) exactly as the file reader reads the document in a
// file of the running release.
void OdczytDokumentuProjektu(const QByteArray &document, TProject &project);

// The same for a document kept as a text file, e.g. in version control, and written by an
// editor: its bytes are UTF-8, and a sequence that is not is refused with its line and column.
void OdczytDokumentuUtf8(const QByteArray &text, TProject &project);
