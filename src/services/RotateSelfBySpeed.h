#pragma once
#include "engine/Node.h"

namespace mr {

// Spins its parent object by `speed` degrees about the vertical axis every frame.
class RotateSelfBySpeed : public Node {
  public:
    explicit RotateSelfBySpeed(float degreesPerFrame = 6)
        : Node("RotateSelfBySpeed"), speed(degreesPerFrame) {}
    float speed;  // degrees per frame
    void Update(float dt) override;
};

}  // namespace mr
