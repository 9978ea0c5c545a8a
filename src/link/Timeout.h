// One-shot timers on the calling thread's event loop, identified by a non-zero id so that a
// pending one can be cancelled. The console client arms one for every request time-out and
// reconnect delay; windows use them to repeat requests.
#pragma once

#include <QtGlobal>

#include <functional>

using TTimerEvent = std::function<void()>;

// Arms a timer that calls the callback once after delayMs milliseconds and returns its id.
// An empty callback arms nothing and returns 0. Ids are never 0 and never reused while a
// timer with that id is pending.
quint32 SetTimeout(TTimerEvent callback, int delayMs);

// Cancels a pending timer. 0, an id that already fired and an id cleared before are ignored.
void ClearTimeout(quint32 id);

// True while the timer with this id is armed and has not fired.
bool IsTimeoutPending(quint32 id);
