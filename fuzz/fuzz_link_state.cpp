// The state and names decoders on arbitrary JSON, and the hexadecimal decoders on arbitrary
// text: refusals are fine, crashes and out-of-range reads are not.
#include "link/ControllerState.h"
#include "link/JsonFrames.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = QString::fromUtf8(bytes);

    bool ok = false;
    const QByteArray hex = DecodeHex(text, &ok);
    if (ok && hex.size() * 2 != text.size())
        std::abort();
    const QList<bool> bits = DecodeHexPerBit(text, &ok);
    if (ok && bits.size() != text.size() * 4)
        std::abort();
    const QByteArray digits = DecodeHexPer4bits(text, &ok);
    if (ok && digits.size() != text.size())
        std::abort();

    const QJsonObject object = QJsonDocument::fromJson(bytes).object();
    TControllerState state;
    if (state.FromJson(object).isEmpty())
        (void)state.ToJson();
    else if (!state.Groups.isEmpty() || state.GetState())
        std::abort(); // a refused message leaves nothing behind
    TNamesInfo names;
    names.FromJson(object);
    (void)names.ToJson();
    (void)WriteJsonCompact(object);
    return 0;
}
