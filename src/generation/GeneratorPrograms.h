// The signal programs in the generated program: one C function per non-empty condition or action
// text, one initialised structure per phase-group or group program, the Programy table and the
// four user functions. The controller runtime calls the functions through the pointers in the
// structures, so a structure names a function only when that function was written.
#pragma once

#include "generation/GeneratorWriter.h"

// Condition and action functions of phase-group programs (entry programs included).
void PiszWarunkiPFG(TCWriter &w);
// Condition and action functions of group programs.
void PiszWarunkiProgramuG(TCWriter &w);
// The ProgramFG structure of the phase-group program at 0-based position p.
void PiszProgramFG(TCWriter &w, int p);
// The ProgramGR structure of the group program at 0-based position p.
void PiszProgramG(TCWriter &w, int p);
// The Programy table.
void PiszProgramy(TCWriter &w);
// All of the above in file order.
void PiszWszystkieProgramy(TCWriter &w);
// SetNrProgramu, PrzedObliczeniami, PoObliczeniach and RazNaSekunde.
void PiszSetProgram(TCWriter &w);
// The callback after a public-transport frame.
void WriteGlobalVDVCallback(TCWriter &w);
