// The intersection map reader on arbitrary bytes: a refused drawing is fine; a crash, or a
// cleaned drawing that still carries a script, is not.
#include "link/CrossMap.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    TCrossMap map;
    if (!map.LoadFromString(bytes).isEmpty())
        return 0;
    TCrossMapState state;
    state.groups = bytes.left(64);
    state.inductions = bytes.left(255);
    map.SetState(state);
    map.SetLayerVisible(TCrossMap::GroupsName, true);
    for (const auto &e : map.Elements()) {
        if (e->Id() < 1)
            std::abort();
        if (e->Kind() == TCMElement::Detector)
            (void)static_cast<const TCMDetector &>(*e).IsOn();
    }
    const QByteArray svg = map.Svg();
    if (svg.contains("<script"))
        std::abort();
    return 0;
}
