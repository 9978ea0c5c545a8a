// The intersection map reader on arbitrary bytes: a refused drawing is fine; a crash, or a
// cleaned drawing that still carries a script, is not.
#include "link/CrossMap.h"

#include <QByteArray>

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
    // A script element, not any element whose name starts with "script".
    const QByteArray svg = map.Svg();
    for (qsizetype at = svg.indexOf("<script"); at >= 0; at = svg.indexOf("<script", at + 1)) {
        const qsizetype after = at + 7;
        if (after >= svg.size())
            std::abort();
        const char c = svg.at(after);
        if (c == '>' || c == '/' || c == ' ' || c == '\t' || c == '\n' || c == '\r')
            std::abort();
    }
    return 0;
}
