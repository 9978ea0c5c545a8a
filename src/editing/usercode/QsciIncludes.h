// QScintilla's headers use the plain "signals" and "slots" keywords, which this project turns
// off (QT_NO_KEYWORDS); they are mapped to the macros for these headers only.
#pragma once

#define signals Q_SIGNALS
#define slots Q_SLOTS
#include <Qsci/qscicommand.h>
#include <Qsci/qscicommandset.h>
#include <Qsci/qscilexercpp.h>
#include <Qsci/qsciscintilla.h>
#undef signals
#undef slots
