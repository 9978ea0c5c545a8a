// The live link's receiving side on arbitrary bytes: the first byte chooses how the rest is
// cut into reads; every complete frame is parsed and decoded as the console client would.
// Whatever the cut, the frames delivered must be the same as from one single read.
#include "link/ControllerState.h"
#include "link/JsonFrames.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <cstdlib>
#include <vector>

namespace {

void Decode(QByteArrayView frame)
{
    const QJsonDocument document =
        QJsonDocument::fromJson(QByteArray::fromRawData(frame.data(), frame.size()));
    const QJsonObject message = document.object();
    TControllerState state;
    state.FromJson(message.value(QLatin1StringView("s")).toObject());
    TNamesInfo names;
    names.FromJson(message.value(QLatin1StringView("names")).toObject());
    (void)state.ToJson();
    (void)names.ToJson();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const qsizetype step = 1 + data[0] % 17;
    const char *bytes = reinterpret_cast<const char *>(data + 1);
    const qsizetype n = qsizetype(size - 1);
    constexpr qsizetype limit = 4096;

    std::vector<QByteArray> whole;
    TJsonFrameReader single(limit);
    const bool singleFits = single.Feed(bytes, n, [&](QByteArrayView frame) {
        whole.push_back(frame.toByteArray());
        return true;
    });

    std::vector<QByteArray> pieces;
    TJsonFrameReader chunked(limit);
    bool chunkedFits = true;
    for (qsizetype at = 0; at < n && chunkedFits; at += step) {
        chunkedFits = chunked.Feed(bytes + at, qMin(step, n - at), [&](QByteArrayView frame) {
            pieces.push_back(frame.toByteArray());
            Decode(frame);
            return true;
        });
    }
    if (singleFits && chunkedFits && pieces != whole)
        std::abort();
    if (singleFits != chunkedFits)
        std::abort();
    return 0;
}
