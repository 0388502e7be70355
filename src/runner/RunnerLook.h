#pragma once
#include <cstdint>
#include <string>

#include "runner/FieldTypes.h"

namespace mr {

// How a character runs and looks on the field: its kind and its two colours (body, and the
// second colour of its death burst).
struct RunnerLook {
    int level = 1;  // the character number
    AnimationType kind = AnimationType::ROLL;
    uint32_t body = 0xFFFFFF;
    uint32_t other = 0xFFFFFF;
};

// The look of character `id` ("001" … "035"). Cubes and round bodies roll; figures hop.
RunnerLook LookOfCharacter(const std::string& id);

}  // namespace mr
