#include "services/AnimationSelf.h"

#include <optional>

namespace mr {

void AnimationSelf::ShowOnly(int index) {
    for (size_t i = 0; i < animObjects.size(); ++i)
        if (animObjects[i]) animObjects[i]->SetActive(static_cast<int>(i) == index);
}

void AnimationSelf::Start() {
    index_ = 0;
    // Each step shows the current frame, waits, and the next step moves on. Real time: pause and
    // time scale leave the flip-book alone.
    StartSequence(std::make_unique<FunctionSequence>([this, first = true]() mutable -> std::optional<double> {
                      const int n = static_cast<int>(animObjects.size());
                      if (!first) index_ = n > 0 ? (index_ + 1) % n : 0;
                      first = false;
                      ShowOnly(index_);
                      return FRAME_SECONDS;
                  }),
                  ClockKind::Real);
}

}  // namespace mr
