/*
 * Turns the parent by a fixed step per update, ignoring the elapsed time.
 */
#include "services/RotateSelf.h"

namespace mr {

void RotateSelf::Update(float) {
    if (Node* object = Parent()) object->localRotation.y += DEGREES_PER_FRAME;
}

}  // namespace mr
