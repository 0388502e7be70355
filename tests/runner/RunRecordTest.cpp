// A run as the game records it while it is played, and that record played again on a fresh game:
// the same score, whatever the game had drawn before the run; a record changed in any way that
// matters is refused or comes to another score; hostile text is refused unread.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "app/RecordedBotRun.h"
#include "app/RunnerSeason.h"
#include "engine/Clock.h"
#include "runner/RunRecord.h"

namespace mr {
namespace {

SeasonPlan Plan(GameMode mode, int i) {
    static const char* const characters[] = {"001", "007", "013", "019", "025", "031", "035", "010"};
    SeasonPlan plan;
    plan.mode = mode;
    plan.level = mode == GameMode::Level ? 2 + i * 3 : 5 + i;
    plan.battleLevel = 1 + i % 5;
    plan.character = characters[i % 8];
    plan.seed = 900 + static_cast<uint64_t>(i) * 7;
    return plan;
}

RunRecord Recorded(GameMode mode, int i) {
    const SeasonRun run = PlaySeasonRun(Plan(mode, i), {0.05, 2, 40 + static_cast<uint64_t>(i), 0.25f}, 600);
    EXPECT_FALSE(run.stuck);
    EXPECT_TRUE(run.record.has_value()) << "every finished run past the first level is recorded";
    if (!run.record) return {};
    EXPECT_EQ(run.record->score, run.score) << "the record keeps the score the game showed";
    return *run.record;
}

TEST(RunRecordTest, RunsOfEveryModeReplayToTheScoreTheyWerePlayedTo) {
    for (GameMode mode : {GameMode::Level, GameMode::Endless, GameMode::Battle}) {
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(std::string(GameModeName(mode)) + " run " + std::to_string(i));
            const RunRecord record = Recorded(mode, i);
            EXPECT_EQ(record.build, BuildId());
            EXPECT_GT(record.Frames(), 60);
            // Through its text, as a page sends it.
            const auto read = RunRecordFromJson(RunRecordToJson(record));
            ASSERT_TRUE(read.has_value());
            const ReplayOutcome outcome = ReplayRun(*read);
            EXPECT_TRUE(outcome.ok) << outcome.reason << " computed " << outcome.score << " claimed "
                                    << record.score;
            EXPECT_EQ(outcome.score, record.score);
        }
    }
}

TEST(RunRecordTest, ARunReplaysTheSameHoweverLongThePlayerWasOnTheBoardBefore) {
    // Frames of exactly 1/60 s, as the driver's, land a run's timers on frame boundaries, where a
    // clock of floating seconds would round one way after a short stay on the board and the
    // other way after a long one; and a run started while the scene's fade-in is still under way
    // is one a replay cannot start the same way.
    int recorded = 0;
    for (GameMode mode : {GameMode::Level, GameMode::Endless, GameMode::Battle}) {
        const int boardFrames[] = {1, 97, 611, 1447, 3001};
        for (int i = 0; i < 5; ++i) {
            BotRunPlan plan = SweepPlan(mode, i);
            plan.evenFrames = true;
            plan.boardFrames = boardFrames[i];
            ManualClock clock;
            PlatformServices platform;
            platform.deviceClock = &clock;
            const auto record = PlayRecordedBotRun(plan, platform);
            SCOPED_TRACE(std::string(GameModeName(mode)) + " after " + std::to_string(plan.boardFrames) +
                         " frames on the board");
            ASSERT_TRUE(record.has_value());
            ++recorded;
            const ReplayOutcome outcome = ReplayRun(*record);
            EXPECT_TRUE(outcome.ok) << outcome.reason << " computed " << outcome.score << " claimed "
                                    << record->score;
        }
    }
    EXPECT_EQ(recorded, 15);
}

TEST(RunRecordTest, AChangedRecordIsRefusedWithItsReason) {
    const RunRecord record = Recorded(GameMode::Endless, 1);
    ASSERT_FALSE(record.taps.empty());
    struct Case {
        const char* what;
        void (*change)(RunRecord&);
        const char* reason;
    };
    const Case cases[] = {
        {"a higher score", [](RunRecord& r) { r.score += 10; }, "score-mismatch"},
        {"an unknown build", [](RunRecord& r) { r.build = "mr1-0000000000000000"; }, "unknown-build"},
        {"longer than any run", [](RunRecord& r) { r.steps.back().second += RunLimits::MAX_FRAMES; },
         "too-long"},
        {"a tap after the run", [](RunRecord& r) { r.taps.push_back(r.Frames() + 5); }, "bad-record"},
        {"taps out of order", [](RunRecord& r) { r.taps.insert(r.taps.begin(), r.taps.back()); },
         "bad-record"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RunRecord changed = record;
        c.change(changed);
        const ReplayOutcome outcome = ReplayRun(changed);
        EXPECT_FALSE(outcome.ok);
        EXPECT_EQ(outcome.reason, c.reason);
    }
    // Without its taps the runner goes straight on and falls early: another score.
    RunRecord noTaps = record;
    noTaps.taps.clear();
    const ReplayOutcome straight = ReplayRun(noTaps);
    EXPECT_FALSE(straight.ok);
    EXPECT_EQ(straight.reason, "score-mismatch");
    EXPECT_LT(straight.score, record.score);
    // One tap left out makes another run, mostly to another end.
    int differing = 0;
    for (size_t t = 0; t < record.taps.size() && t < 6; ++t) {
        RunRecord fewer = record;
        fewer.taps.erase(fewer.taps.begin() + static_cast<std::ptrdiff_t>(t));
        differing += ReplayRun(fewer).score != record.score;
    }
    EXPECT_GT(differing, 0) << "the taps decide the run";
}

TEST(RunRecordTest, TheTextReadsBackWholeAndHostileTextIsRefused) {
    RunRecord r;
    r.build = BuildId();
    r.mode = GameMode::Battle;
    r.level = 12;
    r.stars = 7;
    r.battleRank = 3;
    r.character = "027";
    r.unlockLevel = 9;
    r.speedSkill = 4;
    r.fillSkill = 2;
    r.seed = (1ull << 53) - 1;
    r.taps = {0, 3, 3, 90};
    r.revives = {50};
    for (int i = 0; i < 100; ++i) r.AddStep(1.0 / 60);
    r.AddStep(0.016700000000000003);
    r.AddStep(0);
    r.score = 41;
    const auto back = RunRecordFromJson(RunRecordToJson(r));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(RunRecordToJson(*back), RunRecordToJson(r));
    EXPECT_EQ(back->steps, r.steps) << "every step exactly, bit for bit";
    EXPECT_EQ(back->seed, r.seed);
    EXPECT_EQ(back->Frames(), 102);

    const std::string good = RunRecordToJson(r);
    auto with = [&](const std::string& key, const std::string& value) {
        nlohmann::json j = nlohmann::json::parse(good);
        j[key] = nlohmann::json::parse(value);
        return j.dump();
    };
    const std::pair<std::string, std::string> hostile[] = {
        {"empty", ""},
        {"not an object", "[1,2,3]"},
        {"cut off", good.substr(0, good.size() / 2)},
        {"deep nesting", std::string(5000, '[') + std::string(5000, ']')},
        {"too large", std::string(RunLimits::MAX_JSON_BYTES + 1, ' ')},
        {"an unknown field", with("admin", "true")},
        {"a score as text", with("score", "\"41\"")},
        {"a negative score", with("score", "-1")},
        {"a seed past 2^53", with("seed", "9007199254740992")},
        {"an unknown mode", with("mode", "\"god\"")},
        {"an unknown character", with("character", "\"099\"")},
        {"a character as markup", with("character", "\"<b>\"")},
        {"a step too long", with("steps", "[[1.5,2]]")},
        {"a negative step", with("steps", "[-0.01]")},
        {"no frames", with("steps", "[]")},
        {"a run of no frames", with("steps", "[[0.016,0]]")},
        {"frames past any run", with("steps", "[[0.016,999999999]]")},
        {"a tap outside the run", with("taps", "[5000]")},
        {"a tap as a fraction", with("taps", "[1.5]")},
        {"taps out of order", with("taps", "[9,3]")},
        {"too many revives", with("revives", "[1,2,3,4,5,6,7,8,9]")},
        {"a build id too long", with("build", "\"" + std::string(200, 'x') + "\"")},
    };
    for (const auto& [what, text] : hostile) {
        SCOPED_TRACE(what);
        std::string error;
        EXPECT_FALSE(RunRecordFromJson(text, &error).has_value());
        EXPECT_FALSE(error.empty());
    }
}

}  // namespace
}  // namespace mr
