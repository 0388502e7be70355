#pragma once
#include "engine/Node.h"

namespace mr {

// Spins its parent object by −6 degrees about the vertical axis every frame.
class RotateSelf : public Node {
  public:
    static constexpr float DEGREES_PER_FRAME = -6;
    RotateSelf() : Node("RotateSelf") {}
    void Update(float dt) override;
};

}  // namespace mr
