#include "link/Timeout.h"

#include "link/LinkTrace.h"

#include <QHash>
#include <QObject>
#include <QTimerEvent>

#include <exception>
#include <memory>

namespace {

// The registry of one thread: our ids are independent of the event loop's timer ids, because
// the loop reuses its ids as soon as a timer stops, and a late ClearTimeout of an id that
// already fired must not cancel somebody else's newer timer.
class TTimerRegistry : public QObject
{
public:
    quint32 Arm(TTimerEvent callback, int delayMs)
    {
        const int systemId = startTimer(qMax(0, delayMs));
        if (systemId == 0)
            return 0;
        do {
            ++fLastId;
        } while (fLastId == 0 || fTimers.contains(fLastId));
        fTimers.insert(fLastId, TEntry{systemId, std::move(callback)});
        fBySystemId.insert(systemId, fLastId);
        return fLastId;
    }

    void Clear(quint32 id)
    {
        const auto it = fTimers.find(id);
        if (it == fTimers.end())
            return;
        const int systemId = it->systemId;
        fTimers.erase(it);
        if (systemId != 0) {
            fBySystemId.remove(systemId);
            killTimer(systemId);
        }
    }

    bool Contains(quint32 id) const { return fTimers.contains(id); }

protected:
    void timerEvent(QTimerEvent *event) override
    {
        const int systemId = event->timerId();
        const quint32 id = fBySystemId.value(systemId, 0);
        if (id == 0)
            return;
        // Stop first so the timer can never fire twice, even if the callback re-enters the
        // event loop; the registration goes once the callback is done, whatever it does.
        killTimer(systemId);
        fBySystemId.remove(systemId);
        TEntry &entry = fTimers[id];
        entry.systemId = 0;
        const TTimerEvent callback = entry.callback;
        try {
            callback();
        } catch (const std::exception &e) {
            qCWarning(lcLink).noquote() << "Błąd w obsłudze licznika czasu:" << e.what();
        } catch (...) {
            qCWarning(lcLink) << "Błąd w obsłudze licznika czasu";
        }
        // The callback may have cleared itself already; a newly armed timer never gets this id
        // because the id was still registered while the callback ran.
        fTimers.remove(id);
    }

private:
    struct TEntry
    {
        int systemId = 0;
        TTimerEvent callback;
    };

    QHash<quint32, TEntry> fTimers;
    QHash<int, quint32> fBySystemId;
    quint32 fLastId = 0;
};

TTimerRegistry &Timers()
{
    thread_local std::unique_ptr<TTimerRegistry> registry = std::make_unique<TTimerRegistry>();
    return *registry;
}

} // namespace

quint32 SetTimeout(TTimerEvent callback, int delayMs)
{
    if (!callback)
        return 0;
    return Timers().Arm(std::move(callback), delayMs);
}

void ClearTimeout(quint32 id)
{
    if (id == 0)
        return;
    Timers().Clear(id);
}

bool IsTimeoutPending(quint32 id)
{
    return id != 0 && Timers().Contains(id);
}
