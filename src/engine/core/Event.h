#pragma once
// Multicast event with delegate-like identity: a listener is (owner, handler).
// Invocation walks a snapshot of the listeners, so handlers may subscribe or
// unsubscribe anyone while it runs; a listener removed mid-invocation is skipped
// (its owner may already be gone), one added mid-invocation waits for the next.

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace Verdalune::Engine {

template <class... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    // Member-function listener: identity is (object, method), as a C# delegate.
    template <class T>
    void Subscribe(T* owner, void (T::*method)(Args...)) {
        Add(owner, MethodTag(method), [owner, method](Args... args) { (owner->*method)(args...); });
    }
    template <class T>
    void Unsubscribe(T* owner, void (T::*method)(Args...)) {
        Remove(owner, MethodTag(method));
    }

    // Callable listener keyed by owner and an optional tag chosen by the caller.
    void Subscribe(const void* owner, Handler handler, std::uintptr_t tag = 0) {
        Tag t{};
        std::memcpy(t.data(), &tag, sizeof tag);
        Add(owner, t, std::move(handler));
    }
    void Unsubscribe(const void* owner, std::uintptr_t tag = 0) {
        Tag t{};
        std::memcpy(t.data(), &tag, sizeof tag);
        Remove(owner, t);
    }
    // Removes every listener of an owner, whatever its handler.
    void UnsubscribeAll(const void* owner) {
        for (auto it = listeners_.begin(); it != listeners_.end();) {
            if (it->owner == owner) {
                *it->alive = false;
                it = listeners_.erase(it);
            } else {
                ++it;
            }
        }
    }

    void Invoke(Args... args) const {
        if (listeners_.empty()) return;
        std::vector<Entry> snapshot = listeners_;
        for (const Entry& e : snapshot) {
            if (*e.alive) e.handler(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    bool HasListeners() const { return !listeners_.empty(); }
    std::size_t ListenerCount() const { return listeners_.size(); }
    bool IsSubscribed(const void* owner) const {
        for (const Entry& e : listeners_)
            if (e.owner == owner) return true;
        return false;
    }
    void Clear() {
        for (Entry& e : listeners_) *e.alive = false;
        listeners_.clear();
    }

private:
    using Tag = std::array<unsigned char, 16>;
    struct Entry {
        const void* owner;
        Tag tag;
        Handler handler;
        std::shared_ptr<bool> alive;
    };

    template <class M>
    static Tag MethodTag(M method) {
        static_assert(sizeof(M) <= sizeof(Tag));
        Tag t{};
        std::memcpy(t.data(), &method, sizeof(M));
        return t;
    }
    void Add(const void* owner, const Tag& tag, Handler handler) {
        listeners_.push_back(Entry{owner, tag, std::move(handler), std::make_shared<bool>(true)});
    }
    // Like removing a delegate: the most recent matching subscription goes.
    void Remove(const void* owner, const Tag& tag) {
        for (auto it = listeners_.rbegin(); it != listeners_.rend(); ++it) {
            if (it->owner == owner && it->tag == tag) {
                *it->alive = false;
                listeners_.erase(std::next(it).base());
                return;
            }
        }
    }

    std::vector<Entry> listeners_;
};

} // namespace Verdalune::Engine
