#pragma once
#include <vector>

#include "engine/Node.h"

namespace mr {

// A flip-book: shows one of its frames (child objects) at a time, the next every 0.25 s of real
// time, round and round, for as long as the object lives.
class AnimationSelf : public Node {
  public:
    static constexpr double FRAME_SECONDS = 0.25;

    AnimationSelf() : Node("AnimationSelf") {}

    std::vector<Node*> animObjects;  // the frames, in order

    int FrameIndex() const { return index_; }
    void Start() override;

  private:
    void ShowOnly(int index);
    int index_ = 0;
};

}  // namespace mr
