#pragma once
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace mr {

// A multicast event. Handlers added or removed while it is being raised take effect from the next raise.
template <class... Args>
class Event {
  public:
    using Handler = std::function<void(Args...)>;
    using Id = unsigned;

    Id Add(Handler h) {
        handlers_.push_back({++nextId_, std::make_shared<Handler>(std::move(h))});
        return nextId_;
    }
    void Remove(Id id) {
        std::erase_if(handlers_, [id](const Entry& e) { return e.id == id; });
    }
    void Clear() { handlers_.clear(); }
    bool Empty() const { return handlers_.empty(); }
    void Invoke(Args... args) const {
        auto snapshot = handlers_;
        for (auto& e : snapshot) (*e.fn)(args...);
    }

  private:
    struct Entry {
        Id id;
        std::shared_ptr<Handler> fn;
    };
    std::vector<Entry> handlers_;
    Id nextId_ = 0;
};

}  // namespace mr
