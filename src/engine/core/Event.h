#pragma once
// Multicast event. Subscribing returns a Subscription, a move-only handle that
// unsubscribes when it is destroyed or reset, so a listener is kept exactly as
// long as whoever holds the handle. A component keeps its handles as members.
//
// Where a component subscribes says how long it listens; there are three places:
//   - while it is shown: in OnEnable, each handle reset in OnDisable
//         void OnEnable() override { changes = Source::OnChanged.Subscribe(this, &Panel::Refresh); }
//         void OnDisable() override { changes.Reset(); }
//   - to its own children (its buttons, the rows it makes): in Awake, by when the
//     template has wired them; a row whose buttons depend on what it shows, where
//     that is bound (WhenCreated); a parent, where it makes the row. A row tells its
//     parent through an event of its own that the parent subscribes to, never by a
//     call up
//   - for its whole life, a service or a component that must follow the game while
//     hidden: in its injection method (Inject, WhenInjected or WhenCreated), never reset
// Start subscribes to nothing but the rows a parent makes there (the location
// row's buttons). Assigning a new subscription to a handle ends the old one, so a
// handle never holds two; a listener that stops by itself resets its own handle.
//
// A member-function listener also has a delegate-like identity, (object, method):
// Unsubscribe(owner, &T::Method) removes the most recent such subscription, and
// the handle that made it then does nothing. That is for code that holds no
// handle; the game's components hold theirs and reset them.
//
// Invocation walks the listeners present when it starts: handlers may subscribe
// or unsubscribe anyone while it runs; a listener removed mid-invocation is
// skipped (its owner may already be gone), one added mid-invocation waits for the
// next. The event itself may be destroyed by one of its handlers: the running
// invocation still finishes. Main thread only.

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace Verdalune::Engine {

namespace EventDetail {

// The bytes of a member-function pointer: the method half of a listener's identity.
using Method = std::array<unsigned char, 16>;

struct Listener {
    virtual ~Listener() = default;
    std::uint64_t id = 0;
    const void* owner = nullptr; // null for a callable: it has no identity
    Method method{};
    bool live = true;
};

// The listeners of one event, whatever its arguments; shared with the handles.
class ListenerList {
public:
    std::uint64_t Add(std::unique_ptr<Listener> listener) {
        listener->id = nextId_++;
        const std::uint64_t id = listener->id;
        listeners_.push_back(std::move(listener));
        ++live_;
        return id;
    }
    void Remove(std::uint64_t id) {
        for (std::size_t i = listeners_.size(); i-- > 0;)
            if (listeners_[i]->id == id) {
                End(i);
                return;
            }
    }
    // Like removing a delegate: the most recent matching subscription goes.
    void Remove(const void* owner, const Method& method) {
        if (!owner) return;
        for (std::size_t i = listeners_.size(); i-- > 0;) {
            const Listener& l = *listeners_[i];
            if (l.live && l.owner == owner && l.method == method) {
                End(i);
                return;
            }
        }
    }
    bool Holds(std::uint64_t id) const {
        for (const auto& l : listeners_)
            if (l->id == id) return l->live;
        return false;
    }
    std::size_t LiveCount() const { return live_; }

    // An invocation visits the first `size` slots; during it, ended listeners
    // stay in place (one of them may be running) and are dropped at its end.
    class Walk {
    public:
        explicit Walk(ListenerList& list) : list_(list), size_(list.listeners_.size()) { ++list_.walking_; }
        ~Walk() {
            if (--list_.walking_ > 0) return;
            if (list_.endedWhileWalking_) list_.DropEnded();
            // The event went away during the walk: the list leaves with it.
            if (list_.orphan_) std::shared_ptr<ListenerList> last = std::move(list_.orphan_);
        }
        Walk(const Walk&) = delete;
        Walk& operator=(const Walk&) = delete;
        std::size_t size() const { return size_; }
        Listener* operator[](std::size_t i) const {
            Listener* l = list_.listeners_[i].get();
            return l->live ? l : nullptr;
        }

    private:
        ListenerList& list_;
        std::size_t size_;
    };

    // Called by the event's destructor with the event's own reference.
    static void Release(std::shared_ptr<ListenerList> list) {
        if (!list || list->walking_ == 0) return;
        ListenerList& self = *list;
        self.orphan_ = std::move(list);
    }

private:
    void End(std::size_t i) {
        Listener& l = *listeners_[i];
        if (!l.live) return;
        l.live = false;
        --live_;
        if (walking_ > 0) {
            endedWhileWalking_ = true;
            return;
        }
        // Freed once the list is whole again: a handler's captures may reach back into it.
        const std::unique_ptr<Listener> ended = std::move(listeners_[i]);
        listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(i));
    }
    void DropEnded() {
        std::vector<std::unique_ptr<Listener>> ended;
        std::size_t kept = 0;
        for (auto& l : listeners_) {
            if (!l->live)
                ended.push_back(std::move(l));
            else if (&l != &listeners_[kept])
                listeners_[kept++] = std::move(l);
            else
                ++kept;
        }
        listeners_.erase(listeners_.begin() + static_cast<std::ptrdiff_t>(kept), listeners_.end());
        endedWhileWalking_ = false;
    }

    std::vector<std::unique_ptr<Listener>> listeners_;
    std::size_t live_ = 0;
    std::uint64_t nextId_ = 1;
    unsigned walking_ = 0;
    bool endedWhileWalking_ = false;
    std::shared_ptr<ListenerList> orphan_;
};

} // namespace EventDetail

// One subscription to one event. Empty when default-made, moved from, reset, or
// when its listener was removed by identity or its event is gone.
class Subscription {
public:
    Subscription() = default;
    Subscription(Subscription&& other) noexcept
        : list_(std::move(other.list_)), id_(std::exchange(other.id_, 0)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            list_ = std::move(other.list_);
            id_ = std::exchange(other.id_, 0);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    // Unsubscribes; does nothing when already empty.
    void Reset() {
        if (id_ == 0) return;
        const std::uint64_t id = std::exchange(id_, 0);
        if (const auto list = std::exchange(list_, {}).lock()) list->Remove(id);
    }
    // Whether the listener is still subscribed.
    explicit operator bool() const {
        const auto list = list_.lock();
        return list && list->Holds(id_);
    }

private:
    template <class... Args>
    friend class Event;
    Subscription(std::weak_ptr<EventDetail::ListenerList> list, std::uint64_t id)
        : list_(std::move(list)), id_(id) {}

    std::weak_ptr<EventDetail::ListenerList> list_;
    std::uint64_t id_ = 0;
};

template <class... Args>
class Event {
public:
    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;
    ~Event() { EventDetail::ListenerList::Release(std::move(list_)); }

    // Member-function listener: identity is (object, method), as a C# delegate.
    template <class T>
    [[nodiscard]] Subscription Subscribe(T* owner, void (T::*method)(Args...)) {
        auto listener = MakeListener([owner, method](Args... args) { (owner->*method)(args...); });
        listener->owner = owner;
        listener->method = MethodBytes(method);
        return Add(std::move(listener));
    }
    template <class F>
        requires std::invocable<F&, Args...>
    [[nodiscard]] Subscription Subscribe(F&& handler) {
        return Add(MakeListener(std::forward<F>(handler)));
    }
    template <class T>
    void Unsubscribe(T* owner, void (T::*method)(Args...)) {
        if (list_) list_->Remove(owner, MethodBytes(method));
    }

    void Invoke(Args... args) const {
        if (!list_ || list_->LiveCount() == 0) return;
        const EventDetail::ListenerList::Walk walk(*list_);
        for (std::size_t i = 0; i < walk.size(); ++i)
            if (EventDetail::Listener* l = walk[i]) static_cast<Callable*>(l)->Call(args...);
    }
    void operator()(Args... args) const { Invoke(args...); }

    bool HasListeners() const { return ListenerCount() > 0; }
    std::size_t ListenerCount() const { return list_ ? list_->LiveCount() : 0; }

private:
    struct Callable : EventDetail::Listener {
        virtual void Call(Args... args) = 0;
    };
    template <class F>
    struct CallableOf final : Callable {
        explicit CallableOf(F handler) : handler(std::move(handler)) {}
        void Call(Args... args) override { handler(args...); }
        F handler;
    };

    template <class F>
    static std::unique_ptr<Callable> MakeListener(F&& f) {
        return std::make_unique<CallableOf<std::decay_t<F>>>(std::forward<F>(f));
    }
    template <class M>
    static EventDetail::Method MethodBytes(M method) {
        static_assert(sizeof(M) <= sizeof(EventDetail::Method));
        EventDetail::Method bytes{};
        std::memcpy(bytes.data(), &method, sizeof(M));
        return bytes;
    }
    Subscription Add(std::unique_ptr<Callable> listener) {
        if (!list_) list_ = std::make_shared<EventDetail::ListenerList>();
        const std::uint64_t id = list_->Add(std::move(listener));
        return Subscription(list_, id);
    }

    std::shared_ptr<EventDetail::ListenerList> list_;
};

} // namespace Verdalune::Engine
