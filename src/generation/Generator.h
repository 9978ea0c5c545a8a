// The C generator: turns the open project (the controller tables, the program list and the
// project object) into the one C source file from which the cross-compiler builds the shared
// object the controller runs. UTF-8 with a byte-order mark, CR LF line ends.
#pragma once

#include <QByteArray>
#include <QString>

class TProject;

// Refuses, with the message the user sees, a project from which no sound program can be
// written: counts beyond the tables, a wrong entry program, names that are not C identifiers or
// that the program reserves, imported variables without numbers, objects on modules, card
// positions or channels that do not exist. Run by GenerateCProgram before anything is written.
void CheckProjectForGeneration(const TProject &project);

// The whole C file for the project, as EksportC writes it. Rebuilds the notation's name lists
// first. Throws TError.
QByteArray GenerateCProgram(const TProject &project);

// Writes the C file for the project into fileName. On any failure TError is thrown and a file
// that was there before is left as it was.
void EksportC(const QString &fileName, const TProject &project);

// The structure ZmienneSO that points to every table, and the entry function InitSO.
void PiszZmienneSO(class TCWriter &w, const TProject &project);
void PiszInitSO(class TCWriter &w);
