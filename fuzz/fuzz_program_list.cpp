// The program list's working copy on an arbitrary project and an arbitrary run of edits. The
// first byte is the number of edits (at most 32), two bytes per edit follow (the edit and its
// argument), the rest is a bare project document. A document the reader refuses never reaches
// the window, so it ends the run; any other must survive every edit and the store without a
// crash, an index outside a table or a sanitizer report.
#include "editing/programs/ProgramListData.h"
#include "files/ProjectFile.h"
#include "model/Error.h"
#include "model/Project.h"
#include "model/Tables.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

void Edit(TProgramListData &list, int kind, int arg)
{
    const int n = std::max(list.ProgramCount(), 1);
    switch (kind % 10) {
    case 0:
        list.AddProgram(arg % 4);
        break;
    case 1:
        list.CloneProgram(arg % n);
        break;
    case 2:
        list.RemoveProgram(arg % n);
        break;
    case 3:
        list.MoveProgram(arg % n, (arg / 16) % n);
        break;
    case 4:
        list.AddScheduleRow();
        break;
    case 5:
        list.RemoveScheduleRow(arg % (MaxTerminow + 1));
        break;
    case 6:
        list.SetScheduleProgram(arg % (MaxTerminow + 1), arg % MaxDni, arg % n);
        break;
    case 7:
        list.SetScheduleTime(arg % (MaxTerminow + 1), arg % MaxDni, arg / 256.0);
        break;
    case 8:
        list.CopyDay(arg % MaxDni, (arg / MaxDni) % MaxDni);
        break;
    default:
        list.SetFail(arg % n);
        list.SetSOTU(arg % n);
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const size_t edits = std::min<size_t>(data[0], 32);
    const size_t header = 1 + 2 * edits;
    if (size < header)
        return 0;
    const QByteArray document = QByteArray::fromRawData(
        reinterpret_cast<const char *>(data) + header, qsizetype(size - header));
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    try {
        OdczytDokumentuProjektu(document, GetCurrentProject());
    } catch (const TError &) {
        return 0;
    }

    TProgramListData list;
    list.Load();
    for (size_t i = 0; i < edits; ++i) {
        try {
            Edit(list, data[1 + 2 * i], data[2 + 2 * i]);
        } catch (const TError &) {
            // The limits and the fixed programs refuse with a message.
        }
    }
    (void)list.NewProgramName();
    try {
        list.Store();
    } catch (const TError &) {
        return 0;
    }
    // What was stored opens again with the same rows.
    TProgramListData again;
    again.Load();
    if (again.ProgramCount() != list.ProgramCount() ||
        again.ScheduleRowCount() != list.ScheduleRowCount())
        __builtin_trap();
    return 0;
}
