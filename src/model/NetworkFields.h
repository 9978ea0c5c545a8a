// Checks of the network settings before they become the "network.conf" text, one
// "NAME=value" line per field.
#pragma once

#include "model/NetworkConfig.h"

#include <QString>

// The first field holding a CR or LF ("TimeServerAddress", ...), empty when none does: such a
// field would add lines of its own to "network.conf".
QString NetworkFieldWithLineBreak(const TNetworkConfiguration &network);
