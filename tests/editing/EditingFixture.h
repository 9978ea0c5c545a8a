// A small project for the editing tests: a few named objects of every category, variables of
// all four kinds, and one program of each kind (flashing yellow, entry, group, phase-group,
// TRENDS), made current in the tables.
#pragma once

#include <QString>

namespace EditingFixture {
inline const QString GroupName = QStringLiteral("Grupa1");
} // namespace EditingFixture

void BuildEditingFixture();
