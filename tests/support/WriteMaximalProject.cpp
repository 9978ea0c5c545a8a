// Writes the maximal project (every table at its capacity) as a project file: the large input
// of tools/compare-outputs.sh and of measurements by hand.
#include "files/ProjectFile.h"
#include "model/Project.h"
#include "support/MaximalProject.h"

#include <cstdio>
#include <exception>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUT.prg\n", argv[0]);
        return 2;
    }
    try {
        BuildMaximalProject();
        ZapisProjektu(QString::fromLocal8Bit(argv[1]), GetCurrentProject());
    } catch (const std::exception &e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
