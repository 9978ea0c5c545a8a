// The printed documentation of any project the reader accepts: laying it out never crashes,
// never reads past a table and never puts a line below a page's section. The input is a bare
// JSON project document.
#include "files/ProjectFile.h"
#include "model/Error.h"
#include "model/Project.h"
#include "model/Tables.h"
#include "printing/Documentation.h"

#include <QGuiApplication>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Never destroyed: a static one would be torn down at exit after Qt's own thread storage,
    // which crashes in the font cache.
    new QGuiApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    CzyscZmienne();
    SetProject(std::make_unique<TProject>());
    try {
        OdczytDokumentuProjektu(bytes, GetCurrentProject());
    } catch (const TError &) {
        return 0;
    }
    TPrintOptions options;
    options.PrintDate = QStringLiteral("13.12.2026");
    options.AppVersion = QStringLiteral("1.11.0.0");
    try {
        const TPrintDocument doc = BuildDocumentation(GetCurrentProject(), options);
        for (const TPage &page : doc.Pages) {
            for (const TPageItem &item : page.Items) {
                if (!item.Footer && item.Bottom > page.Section.bottom() + 0.01)
                    std::abort();
            }
        }
    } catch (const TError &) {
        // A table index the model itself refuses is reported, not a crash.
    }
    return 0;
}
