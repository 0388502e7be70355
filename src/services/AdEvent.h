#pragma once
#include <functional>
#include <vector>

namespace mr {

// An ad client's event: handlers are added and removed by their owner, the way an ad library's
// delegates are, so a repeated initialisation can remove its old handler before adding it again.
template <class... Args>
class AdEvent {
  public:
    void Add(const void* owner, std::function<void(Args...)> fn) {
        handlers_.push_back({owner, std::move(fn)});
    }
    // Removes the owner's most recent handler, if it has one.
    void Remove(const void* owner) {
        for (auto it = handlers_.rbegin(); it != handlers_.rend(); ++it)
            if (it->owner == owner) {
                handlers_.erase(std::next(it).base());
                return;
            }
    }
    int Count() const { return static_cast<int>(handlers_.size()); }
    int CountOf(const void* owner) const {
        int n = 0;
        for (auto& h : handlers_) n += h.owner == owner;
        return n;
    }
    void Raise(Args... args) const {
        auto snapshot = handlers_;
        for (auto& h : snapshot) h.fn(args...);
    }

  private:
    struct Handler {
        const void* owner;
        std::function<void(Args...)> fn;
    };
    std::vector<Handler> handlers_;
};

}  // namespace mr
