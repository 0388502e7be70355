#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/GameTypes.h"

namespace mr {

// Everything a run's outcome depends on, as the game recorded it while it was played: the build
// whose run code played it, what the run started from (mode, level, Battle stars, character and
// the few stored values the run reads), the run's own seed, the frame of every tap on the field and
// of every revive, and the game-time step of every frame. Played again with the same run code
// (ReplayRun) it comes to the same score on any machine.
struct RunRecord {
    std::string build;  // BuildId() of the build that played it
    GameMode mode = GameMode::Level;
    int level = 1;       // the game level the run started at (Level runs play it)
    int stars = 0;       // Battle stars at the start (a Battle run's field and rival follow them)
    int battleRank = 1;  // the Battle rank at the start (the rival's rank is drawn near it)
    std::string character = "001";
    int unlockLevel = 1;           // highest unit level unlocked: the helpers and rivals the field can draw
    int speedSkill = 1;            // the invincibility skill's level
    int fillSkill = 1;             // the energy skill's level
    uint64_t seed = 0;             // the run's own random draws; below 2^53 so a browser reads it whole
    std::vector<int64_t> taps;     // frame index of every tap on the field, ascending
    std::vector<int64_t> revives;  // frame index of every revive granted, ascending
    // Game-time step of every frame from the run's start, in runs of equal steps: (step, count).
    std::vector<std::pair<double, int64_t>> steps;
    int score = 0;  // the score the game showed at the run's end

    // Frames in `steps`.
    int64_t Frames() const;
    // Game seconds in `steps`.
    double GameSeconds() const;
    // Appends one frame's step.
    void AddStep(double step);
};

// Bounds of a record any played run stays inside: a longer one is refused unplayed.
struct RunLimits {
    static constexpr int64_t MAX_FRAMES = 60ll * 60 * 90;       // an hour and a half at 60 frames a second
    static constexpr double MAX_GAME_SECONDS = 45.0 * 60;       // no run lasts this long
    static constexpr double MAX_STEP = 1.0 / 3.0;               // the engine's longest frame
    static constexpr size_t MAX_JSON_BYTES = 2u * 1024 * 1024;  // what such a record takes as text
    static constexpr size_t MAX_TAPS = 200000;
    static constexpr size_t MAX_REVIVES = 8;
    static constexpr size_t MAX_STEP_RUNS = 400000;
};

// The text of a record (one JSON object).
std::string RunRecordToJson(const RunRecord& record);
// Reads a record; nothing, with `error` saying why, when the text is too long, is not such an
// object, holds a key no record has, or a value of the wrong kind or out of range.
std::optional<RunRecord> RunRecordFromJson(const std::string& text, std::string* error = nullptr);

// The run code this build plays: a hash of the sources a run's outcome depends on. Two builds with
// the same id (the page and the server) play a record the same way.
std::string BuildId();

// What playing a record again gave.
struct ReplayOutcome {
    bool ok = false;
    // Why not: "unknown-build", "too-long", "bad-record", "no-run", "unfinished", "score-mismatch".
    std::string reason;
    int score = 0;          // the score the run code computed
    bool finished = false;  // the run crossed the finish line (Level, Battle)
    bool won = false;       // the end card's verdict
    int64_t frames = 0;     // frames played
};

// Plays the record headless with the game's own run code, on a fresh game that starts from the
// record's values, and compares the score it computes with the claimed one. Defined with the
// headless driver (app/RunReplay.cpp, library mergeroll_driver).
ReplayOutcome ReplayRun(const RunRecord& record);

}  // namespace mr
