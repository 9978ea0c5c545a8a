// Room for a second project beside the open one: the controller tables and the program list are
// process-wide, so reading another project file (to compare it with the open project) would
// overwrite the open project's. TTablesAside moves them out of the way for its lifetime.
#pragma once

#include <memory>

class TTablesAside
{
public:
    // Moves the tables, the program list and the file state aside and leaves them reset as for
    // a new project.
    TTablesAside();
    // Puts back what was moved aside; whatever was read in the meantime is dropped.
    ~TTablesAside();

    TTablesAside(const TTablesAside &) = delete;
    TTablesAside &operator=(const TTablesAside &) = delete;

private:
    struct TSaved;
    std::unique_ptr<TSaved> fSaved;
};
