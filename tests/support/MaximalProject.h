// Builds the largest project the tables can hold: every table filled to its capacity, every
// program with phases using all 32, full intergreen matrices, Polish letters in the texts.
// Tests, benchmarks and fuzz seed writers share it.
#pragma once

namespace MaximalProject {
inline constexpr int Groups = 64;
inline constexpr int Detectors = 255;
inline constexpr int Programs = 20;
inline constexpr int Phases = 32;
inline constexpr int ScheduleSlots = 20;
inline constexpr int Controllers = 20;
inline constexpr int ForeignGroups = 20;
inline constexpr int ForeignDetectors = 64;
inline constexpr int Outputs = 72;
} // namespace MaximalProject

// Resets the tables and Programy, makes a fresh TProject current and fills all three to every
// capacity. Names are valid, unique C identifiers and no C keywords.
void BuildMaximalProject();
