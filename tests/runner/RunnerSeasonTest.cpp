// A short season of bot runs end to end through the driver, in every theme with both kinds of
// runner and at levels from 1 to 40: each run ends (at the finish or in a death), its end card leads
// back to the board, and no run gets stuck. The full season with its figures is bench/runner_bot.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/RunnerSeason.h"

namespace mr {
namespace {

TEST(RunnerSeasonTest, BotRunsInEveryThemeAndKindEndAndReturnToTheBoard) {
    const char* characters[] = {"001", "006", "007", "010", "013", "014",
                                "019", "020", "025", "027", "031", "035"};
    std::set<std::string> themesAndKinds;
    std::set<std::string> ends;
    int finished = 0;
    for (int i = 0; i < 12; ++i) {
        for (GameMode mode : {GameMode::Level, GameMode::Endless}) {
            SeasonPlan plan;
            plan.mode = mode;
            plan.level = mode == GameMode::Level ? 1 + i * 3 : 5 + i % 4;
            plan.character = characters[i];
            plan.seed = 300 + static_cast<uint64_t>(i);
            const SeasonRun run = PlaySeasonRun(plan, {0.02, 3, 11 + static_cast<uint64_t>(i), 0.25f}, 600);
            SCOPED_TRACE(std::string(GameModeName(mode)) + " level " + std::to_string(plan.level) +
                         " character " + plan.character);
            EXPECT_FALSE(run.stuck);
            EXPECT_TRUE(run.backOnBoard);
            EXPECT_GT(run.score, 0);
            EXPECT_NE(run.end, "over") << "every run ends at the finish or in a death";
            if (mode == GameMode::Endless) {
                EXPECT_FALSE(run.finished) << "Endless never ends at a line";
            }
            finished += run.finished;
            ends.insert(run.end);
            themesAndKinds.insert(std::string(WorldThemeName(run.theme)) + AnimationTypeName(run.kind));
        }
    }
    EXPECT_EQ(themesAndKinds.size(), 12u) << "six themes, each with a roller and a hopper";
    EXPECT_GT(finished, 0);
    EXPECT_GT(ends.size(), 2u) << "finishes, falls and traps";
}

TEST(RunnerSeasonTest, ABotAtTheFirstLevelGivesTheTapHandItsTapAndPlaysOn) {
    // A bot that looks one step ahead and errs now and then meets the tap hand at the first level;
    // like a player, it taps, and the run goes on to its end.
    SeasonPlan plan;
    plan.mode = GameMode::Level;
    plan.level = 1;
    plan.character = "001";
    plan.seed = 1;
    const SeasonRun run = PlaySeasonRun(plan, {0.2, 1, 1, 0}, 120);
    EXPECT_FALSE(run.stuck);
    EXPECT_TRUE(run.backOnBoard);
    EXPECT_GT(run.score, 0);
}

TEST(RunnerSeasonTest, BattleRunsRaceTheRivalToAnEndAndReturnToTheBoard) {
    for (int i = 0; i < 6; ++i) {
        SeasonPlan plan;
        plan.mode = GameMode::Battle;
        plan.level = 5;
        plan.battleLevel = 1 + i * 3;
        plan.character = i % 2 ? "006" : "001";
        plan.seed = 700 + static_cast<uint64_t>(i);
        const SeasonRun run = PlaySeasonRun(plan, {0.02, 3, 31 + static_cast<uint64_t>(i), 0.25f}, 600);
        SCOPED_TRACE("rank " + std::to_string(plan.battleLevel));
        EXPECT_TRUE(run.rivalMade) << "the search found a rival";
        EXPECT_FALSE(run.stuck);
        EXPECT_TRUE(run.backOnBoard);
        EXPECT_NE(run.end, "over") << "the run ends at the finish or in a death";
    }
}

}  // namespace
}  // namespace mr
