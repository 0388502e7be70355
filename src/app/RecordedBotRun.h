#pragma once
#include <cstdint>
#include <optional>
#include <string>

#include "engine/Platform.h"
#include "game/GameTypes.h"
#include "runner/RunRecord.h"
#include "runner/RunnerBot.h"

namespace mr {

// A bot's run on a fresh game, recorded by the game as a player's run is, on whatever build this
// is (the page's WebAssembly under node, or native): the mode button pressed, the bot's taps on
// the field as a finger gives them, and frames of uneven length as a display gives them.
struct BotRunPlan {
    GameMode mode = GameMode::Level;
    int level = 2;
    int battleRank = 1;
    int stars = 0;
    std::string character = "001";
    uint64_t seed = 1;  // the game's seed (the run draws its own seed from it)
    RunnerBot::Options bot;
    int boardFrames = 6;      // frames on the board before the mode button, at least
    bool evenFrames = false;  // every frame 1/60 s, as the driver's, instead of a display's
};

// The record of the run, or nothing when no run started or it did not end in `maxFrames`.
std::optional<RunRecord> PlayRecordedBotRun(const BotRunPlan& plan, PlatformServices platform,
                                            int64_t maxFrames = 60 * 60 * 20);

// The board button that starts a run of `mode`.
const char* ModeButton(GameMode mode);

// The plan of the i-th run of a sweep over `mode`: levels, characters, ranks and seeds spread.
BotRunPlan SweepPlan(GameMode mode, int i);

}  // namespace mr
