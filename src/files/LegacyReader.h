// Entry point of the readers of the binary project files written by releases 1.1 to 1.10.
// The project file reader decompresses the container, checks the version header and hands
// such files here; the JSON form of the current release never comes this way.
#pragma once

#include <QByteArray>

class TProject;

// The first release key that is no longer the binary form (major * 100 + minor).
inline constexpr int LegacyFirstVersionKey = 101;
inline constexpr int LegacyLastVersionKey = 110;

inline constexpr bool IsLegacyVersionKey(int versionKey)
{
    return versionKey >= LegacyFirstVersionKey && versionKey <= LegacyLastVersionKey;
}

// Reads a binary project of the release named by versionKey (101..110) into the controller
// tables, the program list and the given project.
//
// data is the whole decompressed file, the 8-byte version header included; the sections start
// at offset 8 (LegacyHeaderSize). The caller has already reset the tables, made the project
// current and set its ProjVersion from the header; afterwards it adds the flashing-yellow and
// entry programs when the program list is empty.
//
// Throws TError with the message the user sees on any failure (data ending too early, an
// unknown module type, ...). What was read up to the failure stays in the tables.
void ReadLegacyProject(int versionKey, const QByteArray &data, TProject &project);

inline constexpr int LegacyHeaderSize = 8;
