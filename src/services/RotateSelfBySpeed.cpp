/*
 * Adds speed to the parent's y angle per update, unscaled by elapsed time.
 */
#include "services/RotateSelfBySpeed.h"

namespace mr {

void RotateSelfBySpeed::Update(float) {
    if (Node* object = Parent()) object->localRotation.y += speed;
}

}  // namespace mr
