// The values a project file of the running release may hold, checked on the model. The reader
// of the current format refuses anything outside them; the readers of the older formats check
// the same after reading, and the writer before writing, so that a file this program saved
// always opens again.
#pragma once

class TProject;

// Detector types the controller knows (0..4) and the modules its bus can address.
inline constexpr int MaxDetectorType = 4;
inline constexpr int MaxBaseModules = 64;

// Throws TError naming the first element outside its range.
void CheckProjectRanges(const TProject &project);
