// Fuzz target of the SCATS XML201 reader: any input either loads or is refused with a TError;
// what loads is also imported into a project with 64 groups in use.
#include "import/SCATSImport.h"
#include "model/Error.h"
#include "model/Programs.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TSCATSFile file;
    try {
        file.Load(bytes);
    } catch (const TError &) {
        return 0;
    }
    CzyscZmienne();
    rc.IloscGrup = MaxGrup;
    TProject project;
    try {
        CheckSCATSGroupCount(file, rc.IloscGrup);
        TSCATSImport(project).ImportSCATS(file, TSCATSImportOptions());
    } catch (const TError &) {
    }
    return 0;
}
