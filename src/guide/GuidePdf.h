// The user guide as one PDF document: every chapter in reading order, each from a new page,
// with its pictures. Written by velmora-cli ("guide") and by the build for the Debian package.
#pragma once

#include <QString>

// Writes the guide to path; throws TError when the file cannot be written.
void WriteGuidePdf(const QString &path);
