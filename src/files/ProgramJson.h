// The "Programs" member of the project document: every signal program of Programy, one object
// per program in list order, and reading them back into a fresh list.
#pragma once

#include "files/JsonReader.h"
#include "files/JsonWriter.h"

class TProgramy;

// Writes the first programCount programs of programs as the "Programs" array member.
void WritePrograms(TJsonWriter &w, const TProgramy &programs, int programCount, int groupCount);

// Fills programs (emptied first) from the array; groupCount own groups are read for each group
// program. Throws TJsonFormatError.
void ReadPrograms(const TJsonArray &array, const QString &path, TProgramy &programs,
                  int groupCount);

// More programs than this cannot be counted by the settings block.
inline constexpr int MaxPrograms = 255;
