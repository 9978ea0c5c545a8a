// Receiving side of the live link: frame reassembly, JSON parsing and state decoding of the
// largest state a controller sends (64 groups, 255 detectors), as messages per second.
#include "link/ControllerState.h"
#include "link/JsonFrames.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <benchmark/benchmark.h>

namespace {

QByteArray Hex(int bytes, int seed)
{
    QByteArray raw;
    for (int i = 0; i < bytes; ++i)
        raw.append(char((i * 37 + seed) & 0xff));
    return raw.toHex();
}

// One framed state message of the maximal controller.
QByteArray MaximalStateFrame(int tb)
{
    QByteArray detectors = Hex(128, 3).left(255); // one digit per detector
    const QByteArray json =
        "{\"s\":{\"g\":\"" + Hex(64, 1) + "\",\"ds\":\"" + detectors + "\",\"w\":\"" + Hex(8, 5) +
        "\",\"l\":\"" + Hex(9, 7) + "\",\"o\":\"" + Hex(64, 9) + "\",\"k\":\"" + Hex(16, 11) +
        "\",\"s\":{\"tb\":" + QByteArray::number(tb) + ",\"tf\":3,\"f\":2,\"p\":1,\"tr\":4}}}";
    return json + QByteArray(1, '\0');
}

// A stream of frames cut into TCP-segment-sized reads, as the socket hands them over.
void BM_ReceiveMaximalState(benchmark::State &run)
{
    constexpr int framesPerStream = 64;
    QByteArray stream;
    for (int i = 0; i < framesPerStream; ++i)
        stream += MaximalStateFrame(100000 + i);
    const qsizetype segment = 1448;
    qint64 decoded = 0;
    for (auto _ : run) {
        TJsonFrameReader reader;
        for (qsizetype at = 0; at < stream.size(); at += segment) {
            const qsizetype n = qMin(segment, stream.size() - at);
            reader.Feed(stream.constData() + at, n, [&](QByteArrayView frame) {
                const QJsonDocument document =
                    QJsonDocument::fromJson(QByteArray::fromRawData(frame.data(), frame.size()));
                TControllerState state;
                const QString error =
                    state.FromJson(document.object().value(QLatin1StringView("s")).toObject());
                benchmark::DoNotOptimize(error);
                decoded += state.Detectors.size() == 255 && state.Groups.size() == 64;
                return true;
            });
        }
    }
    if (decoded != qint64(run.iterations()) * framesPerStream)
        run.SkipWithError("state not decoded in full");
    run.SetItemsProcessed(run.iterations() * framesPerStream);
    run.SetBytesProcessed(run.iterations() * stream.size());
}
BENCHMARK(BM_ReceiveMaximalState);

// Decoding alone, from an already parsed message.
void BM_DecodeMaximalState(benchmark::State &run)
{
    const QByteArray frame = MaximalStateFrame(1);
    const QJsonObject s =
        QJsonDocument::fromJson(frame.left(frame.size() - 1)).object().value("s").toObject();
    for (auto _ : run) {
        TControllerState state;
        benchmark::DoNotOptimize(state.FromJson(s));
    }
    run.SetItemsProcessed(run.iterations());
}
BENCHMARK(BM_DecodeMaximalState);

} // namespace
