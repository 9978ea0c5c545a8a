// Names the user may not give to an object of the project: C keywords and the identifiers the
// generated program and the controller's C headers use. Such a name would become a macro that
// breaks the generated file, so the name validation refuses it like any other invalid name.
#pragma once

#include <QString>

bool IsReservedName(const QString &name);
