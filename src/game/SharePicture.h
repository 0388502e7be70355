#pragma once
#include <string>
#include <vector>

#include "engine/Platform.h"
#include "game/GameTypes.h"
#include "gfx/Canvas.h"

namespace mr {

struct GameContext;

// What a share picture tells: made for sending on, not a copy of the screen with its buttons.
// The game's name over the player's character in its world, the result under it.
struct ShareStory {
    std::string headline;            // the result, in the player's language
    std::vector<std::string> lines;  // its figures
    int character = 1;               // the level of the character shown
    E_WorldTheme world = E_WorldTheme::Japan;

    // The run just ended, as its end card reports it.
    static ShareStory OfRun(GameContext& ctx, bool success);
    // The player's best results, as the ranks screen keeps them.
    static ShareStory OfBests(GameContext& ctx);
};

namespace share {

// Where the character stands in the picture (logical pixels of the 720 × 1280 picture).
inline constexpr float CHARACTER_X = 150, CHARACTER_Y = 300, CHARACTER_SIZE = 420;

// Draws the picture of `story` (720 × 1280) with the game's name in the player's language.
void Draw(gfx::Canvas& c, const GameContext& ctx, const ShareStory& story);

// The toast that says how offering a picture ended; empty when nothing needs saying (the player
// closed the share sheet themselves).
std::string OutcomeToastKey(ShareOutcome outcome);

}  // namespace share
}  // namespace mr
