#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace mr {

namespace detail {
// One subscriber of an event. The event holds it strongly; its connection only weakly, so either
// side may go first.
struct SlotBase {
    virtual ~SlotBase() = default;
    bool connected = true;
};
}  // namespace detail

// A subscription to an Event. Move-only; it ends when it is destroyed or disconnected, so whoever
// holds it decides how long the handler lives. Outliving the event is safe.
class [[nodiscard]] Connection {
  public:
    Connection() = default;
    explicit Connection(std::weak_ptr<detail::SlotBase> slot) : slot_(std::move(slot)) {}
    Connection(Connection&&) noexcept = default;
    Connection& operator=(Connection&& other) noexcept {
        if (this != &other) {
            Disconnect();
            slot_ = std::move(other.slot_);
        }
        return *this;
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { Disconnect(); }

    void Disconnect() {
        // The event lets go of the handler at its next raise or subscription, never while the
        // handler may be running.
        if (auto s = slot_.lock()) s->connected = false;
        slot_.reset();
    }
    bool Connected() const {
        auto s = slot_.lock();
        return s && s->connected;
    }

  private:
    std::weak_ptr<detail::SlotBase> slot_;
};

// A multicast event. Handlers connected or disconnected while it is being raised take effect from
// the next raise, except that a handler disconnected mid-raise is not called after that.
template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // Subscribes a handler for as long as the returned connection is kept.
    Connection Connect(Handler h) {
        Prune();
        auto slot = std::make_shared<Slot>(std::move(h));
        slots_.push_back(slot);
        return Connection(slot);
    }
    // Ends every subscription.
    void Clear() {
        for (auto& s : slots_) s->connected = false;
        slots_.clear();
    }
    bool Empty() const {
        for (const auto& s : slots_)
            if (s->connected) return false;
        return true;
    }
    // Handlers still connected.
    size_t Count() const {
        size_t n = 0;
        for (const auto& s : slots_) n += s->connected;
        return n;
    }
    void Invoke(Args... args) const {
        if (slots_.empty()) return;
        auto snapshot = slots_;
        for (auto& s : snapshot)
            if (s->connected) s->fn(args...);
        Prune();
    }

  private:
    struct Slot : detail::SlotBase {
        explicit Slot(Handler h) : fn(std::move(h)) {}
        Handler fn;
    };
    void Prune() const {
        std::erase_if(slots_, [](const std::shared_ptr<Slot>& s) { return !s->connected; });
    }
    mutable std::vector<std::shared_ptr<Slot>> slots_;
};

}  // namespace mr
