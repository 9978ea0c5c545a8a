/*
 * Defines the link trace category; debug and info output start disabled.
 */
#include "link/LinkTrace.h"

Q_LOGGING_CATEGORY(lcLink, "velmora.link", QtWarningMsg)
