#pragma once
#include <memory>
#include <unordered_map>

#include "engine/Cast.h"

namespace mr {

// The game's class-level state: one object per module, made on first use, kept across scene reloads
// and dropped only when the application (the GameApp) ends. Each module keeps its statics in a plain
// struct of its own and reaches it with Get<T>().
class ProcessState {
  public:
    template <class T>
    T& Get() {
        auto& slot = slots_[KeyOf<T>()];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }
    template <class T>
    bool Has() const {
        return slots_.count(KeyOf<T>()) != 0;
    }

    // Forgets every module's state: the next Get<T>() of each makes it afresh, as a new start of
    // the application would. Only between scenes, when no scene object holds a reference.
    void Clear() { slots_.clear(); }

  private:
    // Keyed by the address each state type owns, the same key the checked cast uses.
    std::unordered_map<CastKey, std::shared_ptr<void>> slots_;
};

}  // namespace mr
