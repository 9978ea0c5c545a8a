// The "network.conf" text comes from old project files: any bytes must parse without harm, and
// what was parsed must come back unchanged through the text form.
#include "model/NetworkConfig.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TNetworkConfiguration config;
    config.FromString(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)));
    // Parsed values never hold a line feed, so the text form carries every one of them back.
    TNetworkConfiguration back;
    back.FromString(config.ToString());
    if (!(back == config))
        std::abort();
    return 0;
}
