// Multicast event: an ordered list of handlers, raised in the order they were added. Handlers
// are known by the handle Add returns, so a window can remove exactly what it registered.
// Raising is safe against handlers that add or remove handlers (themselves included): every
// handler present when raising began and not removed meanwhile is called once.
#pragma once

#include <QtGlobal>

#include <algorithm>
#include <functional>
#include <memory>
#include <vector>

using TDelegateHandle = quint64;

template <typename... Args>
class TDelegate
{
public:
    using THandler = std::function<void(Args...)>;
    // Called after every add and every effective remove with the new number of handlers.
    using TAfterChange = std::function<void(int count)>;

    // Returns the handle of the new handler; an empty handler is not added (handle 0).
    TDelegateHandle Add(THandler handler)
    {
        if (!handler)
            return 0;
        const TDelegateHandle handle = ++fLastHandle;
        fHandlers.push_back({handle, std::make_shared<THandler>(std::move(handler))});
        if (fAfterChange)
            fAfterChange(Count());
        return handle;
    }

    // Removing a handle that is not in the list does nothing.
    void Remove(TDelegateHandle handle)
    {
        const auto it = std::find_if(fHandlers.begin(), fHandlers.end(),
                                     [handle](const TEntry &e) { return e.handle == handle; });
        if (it == fHandlers.end())
            return;
        fHandlers.erase(it);
        if (fAfterChange)
            fAfterChange(Count());
    }

    bool Contains(TDelegateHandle handle) const
    {
        return std::any_of(fHandlers.begin(), fHandlers.end(),
                           [handle](const TEntry &e) { return e.handle == handle; });
    }

    int Count() const { return int(fHandlers.size()); }
    bool IsEmpty() const { return fHandlers.empty(); }

    void SetAfterChange(TAfterChange hook) { fAfterChange = std::move(hook); }

    template <typename... CallArgs>
    void Raise(CallArgs &&...args) const
    {
        if (fHandlers.empty())
            return;
        if (fHandlers.size() == 1) {
            // The common case; the shared copy keeps the handler alive if it removes itself.
            const std::shared_ptr<THandler> only = fHandlers.front().handler;
            (*only)(args...);
            return;
        }
        const std::vector<TEntry> snapshot = fHandlers;
        for (const TEntry &entry : snapshot) {
            if (Contains(entry.handle))
                (*entry.handler)(args...);
        }
    }

    void Clear() { fHandlers.clear(); }

private:
    struct TEntry
    {
        TDelegateHandle handle;
        std::shared_ptr<THandler> handler;
    };

    std::vector<TEntry> fHandlers;
    TAfterChange fAfterChange;
    TDelegateHandle fLastHandle = 0;
};
