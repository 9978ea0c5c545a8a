// Reading back what was sent: the project travels inside every program package ("program.prg"),
// so a package written by "Do pliku", kept after an upload or fetched from the controller can be
// opened or compared like a project file.
#pragma once

#include "generation/Package.h"

#include <QByteArray>
#include <QString>

class TProject;

// A package checked for reading back: its layout and descriptor, every member's MD5, and that it
// carries a project.
struct TPackageProject
{
    TPackageDescription fDescription;
    // The project file as it was packed.
    QByteArray fProjectFile;
};

// Whether the bytes are a program package rather than a project file.
bool IsPackageData(const QByteArray &bytes);

// Reads and checks a package. A damaged layout, a member whose content does not match its MD5
// (named in the message) and a package without a project are refused with TError.
TPackageProject ReadPackageProject(const QByteArray &bytes);

// The project in a project file of any release or in a package, read into project and the
// tables, which the caller has reset. Throws TError with the message the user is shown.
void ReadProjectOrPackage(const QString &path, TProject &project);

// The document of the project in path (a project file or a package), as the project writer
// writes it. The open project and the tables are set aside while it is read and are the same
// afterwards. Throws TError.
QByteArray ProjectDocumentOfFile(const QString &path);
// The same for the bytes of a project file or a package.
QByteArray ProjectDocumentOfData(const QByteArray &bytes);
