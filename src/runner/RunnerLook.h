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

// The Battle rival's tint when it runs the player's own character: on its runner, its HUD row
// and its end-card score, so the two sides never look the same (the rival's bar colour).
constexpr uint32_t RIVAL_TWIN_TINT = 0xFF8A65;

// The look of character `id` ("001" … "035"). Cubes and round bodies roll; figures hop.
RunnerLook LookOfCharacter(const std::string& id);

}  // namespace mr
