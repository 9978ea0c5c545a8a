// The placeable header of a WMF header picture comes from any file the engineer names: any bytes
// give no size or a positive size within what 16-bit units can say, never a read past them.
#include "printing/WmfPicture.h"

#include <QByteArray>

#include <cmath>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A copy of exactly the input, so a read past it is caught.
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const std::optional<QSizeF> mm = WmfPlaceableSizeMm(bytes);
    if (mm) {
        constexpr double Largest = 65535 * 25.4; // a box of 65535 units at one unit per inch
        for (const double side : {mm->width(), mm->height()}) {
            if (!std::isfinite(side) || side <= 0 || side > Largest)
                std::abort();
        }
    }
    return 0;
}
