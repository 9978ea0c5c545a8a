#include "files/legacy/LegacyReaders.h"

std::unique_ptr<TRWStream> CreateLegacyReader(int versionKey, QByteArray data, qsizetype offset,
                                              TProject &project)
{
    switch (versionKey) {
    case 101:
        return std::make_unique<TRW1_1>(std::move(data), offset, project);
    case 102:
        return std::make_unique<TRW1_2>(std::move(data), offset, project);
    case 103:
        return std::make_unique<TRW1_3>(std::move(data), offset, project);
    case 104:
        return std::make_unique<TRW1_4>(std::move(data), offset, project);
    case 105:
        return std::make_unique<TRW1_5>(std::move(data), offset, project);
    case 106:
        return std::make_unique<TRW1_6>(std::move(data), offset, project);
    case 107:
        return std::make_unique<TRW1_7>(std::move(data), offset, project);
    case 108:
        return std::make_unique<TRW1_8>(std::move(data), offset, project);
    case 109:
        return std::make_unique<TRW1_9>(std::move(data), offset, project);
    case 110:
        return std::make_unique<TRW1_10>(std::move(data), offset, project);
    default:
        return nullptr;
    }
}
