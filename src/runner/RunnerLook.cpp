/*
 * Turns a character id into its kind and two packed colours, all derived from the character
 * number.
 */
#include "runner/RunnerLook.h"

#include <cstdlib>

#include "gfx/ArtField.h"

namespace mr {

RunnerLook LookOfCharacter(const std::string& id) {
    RunnerLook look;
    const int n = std::atoi(id.c_str());
    // "007" gives 7; text without a leading number gives 0 and, like 36, falls back to character
    // 1.
    look.level = n >= 1 && n <= 35 ? n : 1;
    look.kind = gfx::CharacterRolls(look.level) ? AnimationType::ROLL : AnimationType::JUMP;
    const gfx::Color c = gfx::CharacterBodyColour(look.level);
    look.body = (uint32_t{c.r} << 16) | (uint32_t{c.g} << 8) | c.b;
    const gfx::Color o = c.Lighter(0.55f);
    look.other = (uint32_t{o.r} << 16) | (uint32_t{o.g} << 8) | o.b;
    return look;
}

}  // namespace mr
