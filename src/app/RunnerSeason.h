#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "runner/FieldTypes.h"
#include "runner/RunRecord.h"
#include "runner/RunnerBot.h"

namespace mr {

// One run a bot is to play: the mode, the stored level it starts from, the chosen character
// (which decides the theme and the runner's kind) and the game's seed.
struct SeasonPlan {
    GameMode mode = GameMode::Level;
    int level = 1;
    std::string character = "001";
    uint64_t seed = 1;
    int battleLevel = 1;  // the player's Battle rank (Battle runs)
};

// How that run went.
struct SeasonRun {
    SeasonPlan plan;
    E_WorldTheme theme = E_WorldTheme::Japan;
    AnimationType kind = AnimationType::ROLL;
    int score = 0;
    bool finished = false;     // crossed the finish line
    bool stuck = false;        // still going when its time was up
    bool backOnBoard = false;  // the end card's button led back to the board
    std::string end;           // "finish", "fall", "thorn", a trap's name, or "stuck"
    double gameSeconds = 0;
    bool won = false;                 // the end card's verdict (a Battle: the player beat the rival)
    bool rivalMade = false;           // a Battle run had its rival on the field
    int helpers = 0;                  // helpers taken by either side
    int mostFollowers = 0;            // the longest chain behind the player's lead runner
    int mostRivalFollowers = 0;       // the longest chain behind the rival's (Battle)
    std::optional<RunRecord> record;  // the run as the game recorded it, once it was over
};

// Plays a run end to end on a fresh install through the headless driver, as a player would: the
// board's mode button, the bot's taps on the field (the driver's touch), the end card, and its
// button back to the board.
SeasonRun PlaySeasonRun(const SeasonPlan& plan, const RunnerBot::Options& bot, double maxGameSeconds = 1200);

}  // namespace mr
