// Compiled against the model alone, the lowest layer: the shell's header lies above it, so the
// model's include root does not offer it and this must not compile.
#include "shell/StartUp.h"
