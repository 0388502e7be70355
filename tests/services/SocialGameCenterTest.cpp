// The social facade on the local game service: sign-in and the views it guards, score and
// achievement reports with their logged texts, and the catch-up from the game's own stores.
#include "services/SocialGameCenter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "data/TestContext.h"
#include "game/ScoreManager.h"
#include "services/SDKManager.h"

namespace mr {
namespace {

// Counts the calls that reach the platform's views, so a test can tell an opened view from a
// request that was dropped for want of a signed-in player.
struct CountingView : GameServiceView {
    int boards = 0, medals = 0;
    void OpenLeaderboards() override { ++boards; }
    void OpenAchievements() override { ++medals; }
};

// One application start with the facade in its scene.
struct Social {
    // Each Social owns its own context, and with it the device, the stores and the log. A second
    // Social is therefore a second application start, while Reload keeps this one.
    testing::TestContext t;
    SDKManager* sdk = nullptr;
    SocialGameCenter* social = nullptr;
    // Lives outside the scene, so its counts carry on over a Reload; Make hands its address to
    // each new facade.
    CountingView view;

    // A scene with the facade; `start` runs its first frame (sign-in and catch-up).
    void Make(SocialGameCenter::Options options = {}, bool start = true) {
        sdk = t.engine.Root().Add<SDKManager>(*t.ctx);
        social = t.engine.Root().Add<SocialGameCenter>(*t.ctx, options);
        social->view = &view;
        if (start) t.Run(0.1);
    }
    // The next scene of the same application start.
    void Reload() {
        // Clearing the scene ends the old nodes, and Make then points sdk and social at the new
        // ones, so a pointer copied before a Reload must not be used after it. Make runs with its
        // default options here, whatever the first call was given.
        t.engine.ClearScene();
        Make();
    }
    const std::string& Endless() const { return sdk->Settings().endlessLeaderboardId; }
    // Keeps the facade's ranking order and drops the times, so a board can be compared with a
    // plain list.
    std::vector<int64_t> Scores(const std::string& board) const {
        std::vector<int64_t> out;
        for (const auto& e : social->Scores(board)) out.push_back(e.score);
        return out;
    }
    // Matches whole lines only and counts from the application start or the last Clear, over scene
    // reloads too.
    int Logged(const std::string& line) const {
        const auto& lines = t.log.Lines();
        return static_cast<int>(
            std::count_if(lines.begin(), lines.end(), [&](const auto& l) { return l.text == line; }));
    }
};

struct SocialTest : ::testing::Test, Social {};

TEST_F(SocialTest, TheLocalPlayerIsSignedInAtStartAndOpensBothViews) {
    Make();
    EXPECT_EQ(Logged("login result is ok"), 1);
    EXPECT_TRUE(social->IsValueable());
    EXPECT_TRUE(sdk->GameServerIsConnected());
    EXPECT_EQ(sdk->leaderboard, social) << "the facade's leaderboard is the social facade";
    sdk->ShowLeaderboards();
    social->ShowAchievements();
    EXPECT_EQ(view.boards, 1);
    EXPECT_EQ(view.medals, 1);
    Reload();
    // The log outlives the scene, so a second sign-in would have raised this count to 2.
    EXPECT_EQ(Logged("login result is ok"), 1) << "the sign-in lasts for the application start";
    EXPECT_TRUE(social->IsValueable());
}

TEST_F(SocialTest, WithoutASignedInPlayerTheViewsShowNothingAndReportsFail) {
    struct Case {
        const char* what;
        bool localPlayer, start;
    } cases[] = {{"before the first sign-in", true, false}, {"on a device without a player", false, true}};
    for (const auto& c : cases) {
        Social s;  // a new application start
        // The first case stops before any frame has run, so the sign-in at start has not happened
        // yet; the second runs the start, but the device has no player to sign in.
        s.Make({.localPlayer = c.localPlayer}, c.start);
        s.social->ShowLeaderBoard();
        s.social->ShowAchievements();
        EXPECT_EQ(s.view.boards + s.view.medals, 0) << c.what;
        // One line for each of the two view requests above; the start adds none of its own.
        EXPECT_EQ(s.Logged("------- InitAuthenticate first ---------"), 2) << c.what;
        EXPECT_FALSE(s.sdk->GameServerIsConnected()) << c.what;
        // The attempt is logged before it fails, so both texts appear once and the board stays
        // empty.
        s.social->ReportGameScore(50, s.Endless());
        EXPECT_EQ(s.Logged("Reporting score 50 on leaderboard mergeroll.endless"), 1) << c.what;
        EXPECT_EQ(s.Logged("Failed to report score"), 1) << c.what;
        EXPECT_TRUE(s.social->Scores(s.Endless()).empty()) << c.what;
    }
    // The facade's button path signs in first; on a device without a player that fails too.
    Make({.localPlayer = false});
    // Unlike ShowLeaderBoard on the social facade, this path tries the sign-in again, which gives
    // the second failure line.
    sdk->ShowLeaderboards();
    EXPECT_EQ(view.boards, 0);
    EXPECT_EQ(Logged("login result is fail"), 2) << "at start and again for the button";
}

TEST_F(SocialTest, ABoardKeepsItsTenBestScoresWithTheLoggedTexts) {
    Make();
    // The catch-up in Make has already reported the level board's 1, so the log is emptied to
    // count only the reports below.
    t.log.Clear();
    // Twelve reports for ten places: 150 fills the board, then 41 pushes out 3 and 8 pushes out 5.
    // The 320 comes twice to test a tie.
    const int64_t reports[] = {40, 320, 5, 77, 320, 12, 900, 64, 3, 150, 41, 8};
    int64_t at = 0;
    for (int64_t s : reports) {
        // Moves the clock between reports, so that the two equal scores carry different times.
        t.device.clock.AdvanceMs(1000);
        // Only the first 320 sets the time; the check for zero keeps the second from replacing it.
        if (s == 320 && !at) at = t.ctx->NowMs();
        sdk->SendLeaderboard(Endless(), s);
    }
    EXPECT_EQ(Scores(Endless()), (std::vector<int64_t>{900, 320, 320, 150, 77, 64, 41, 40, 12, 8}));
    const auto entries = social->Scores(Endless());
    EXPECT_EQ(entries[1].atMs, at) << "of two equal scores the earlier ranks first";
    EXPECT_LT(entries[1].atMs, entries[2].atMs);
    EXPECT_EQ(Logged("Reporting score 320 on leaderboard mergeroll.endless"), 2);
    // Every report counts as a success, also those of 3 and 5, which later drop off the board.
    EXPECT_EQ(Logged("Reported score successfully"), 12);
    EXPECT_FALSE(t.Saved(LocalGameService::BOARD_KEY_PREFIX + Endless()).empty()) << "on disk at once";
    EXPECT_EQ(Scores(sdk->Settings().levelLeaderboardId), std::vector<int64_t>{1})
        << "each board its own: the Level board holds only the level reached";
}

TEST_F(SocialTest, AchievementProgressOnlyRises) {
    Make();
    t.log.Clear();
    social->ReportAchievements("custom", 40);
    social->ReportAchievements("custom", 25);
    social->ReportAchievements("custom", 140);
    EXPECT_EQ(social->Progress("custom"), 100) << "capped at 100";
    // The report of 25 is accepted as well, although 40 was reported before it.
    EXPECT_EQ(Logged("Successfully reported achievement progress"), 3);
    EXPECT_FALSE(t.Saved(LocalGameService::ACHIEVEMENTS_KEY).empty());
}

TEST_F(SocialTest, EachStartCatchesUpWithWhatTheGamesStoresHold) {
    // The stores must be filled before Make, because the catch-up reads them in the first frame.
    t.prefs->SetInt(ScoreManager::KEY_HIGHSCORE, 250);
    t.levelData.SetGameLevel(12);
    t.levelData.SetPlayerBattleLevel(8);
    t.mergeData.SetUnlockPlaneLevel(10);
    Make();
    EXPECT_EQ(Scores(Endless()), std::vector<int64_t>{250});
    EXPECT_EQ(Scores(sdk->Settings().levelLeaderboardId), std::vector<int64_t>{12});
    EXPECT_EQ(Scores(sdk->Settings().battleLeaderboardId), std::vector<int64_t>{8});
    // Each percentage is the stored value over the achievement's target, capped at 100: plane
    // level 10 gives 10 / 20 = 50 for unit_20. The levels count one less than the game level, so
    // level 12 gives 11 / 50 = 22 for levels_50.
    struct Expect {
        const char* id;
        double percent;
    } expected[] = {{"unit_10", 100},           {"unit_20", 50},   {"unit_35", 100.0 * 10 / 35},
                    {"levels_10", 100},         {"levels_50", 22}, {"endless_100", 100},
                    {"endless_500", 50},        {"rank_7", 100},   {"rank_16", 50},
                    {"rank_21", 100.0 * 8 / 21}};
    // Stops the test when the facade's list and this table differ in length, so a new achievement
    // needs a row here.
    ASSERT_EQ(SocialGameCenter::Achievements().size(), std::size(expected));
    for (const auto& e : expected) EXPECT_NEAR(social->Progress(e.id), e.percent, 1e-3) << e.id;

    // Nothing new: nothing is reported again. A lost Battle rank keeps the best and the medal.
    const int reports = Logged("Reporting score 250 on leaderboard mergeroll.endless");
    // Both counts are taken before the reload and compared after it, since the log runs on through
    // the new scene.
    const int progress = Logged("Successfully reported achievement progress");
    t.levelData.SetPlayerBattleLevel(3);
    Reload();
    EXPECT_EQ(Logged("Reporting score 250 on leaderboard mergeroll.endless"), reports);
    EXPECT_EQ(Logged("Successfully reported achievement progress"), progress) << "a thirds' progress too";
    EXPECT_EQ(Scores(sdk->Settings().battleLeaderboardId), std::vector<int64_t>{8});
    EXPECT_EQ(social->Progress("rank_7"), 100);
    // A better run since: its best joins the board at the next start.
    t.prefs->SetInt(ScoreManager::KEY_HIGHSCORE, 260);
    Reload();
    // The old best stays on the board below the new one.
    EXPECT_EQ(Scores(Endless()), (std::vector<int64_t>{260, 250}));
}

TEST_F(SocialTest, ANewEndlessBestCanCompleteAnAchievement) {
    Make();
    EXPECT_EQ(social->Progress("endless_100"), 0);
    int changes = 0;
    // Connected after Make, so that changes from the catch-up at start are not counted.
    Connection c = social->onChanged.Connect([&] { ++changes; });
    sdk->SendLeaderboard(Endless(), 120);
    EXPECT_EQ(social->Progress("endless_100"), 100);
    // 120 of 500 is 24 percent, while 120 of 100 is capped at 100 above.
    EXPECT_NEAR(social->Progress("endless_500"), 24, 1e-9);
    EXPECT_EQ(changes, 3) << "the score and both achievements";
}

TEST_F(SocialTest, AnUnreadableBoardReadsEmptyAndTakesTheNextReport) {
    // The board's name is written out because Endless() reads it through sdk, which is still null
    // before Make.
    t.prefs->SetString(LocalGameService::BOARD_KEY_PREFIX + std::string("mergeroll.endless"), "{not json");
    Make();
    EXPECT_TRUE(social->Scores(Endless()).empty());
    EXPECT_TRUE(t.log.Contains("holds no list of scores"));
    // The report starts a fresh list in place of the text that could not be read.
    sdk->SendLeaderboard(Endless(), 30);
    EXPECT_EQ(Scores(Endless()), std::vector<int64_t>{30});
}

}  // namespace
}  // namespace mr
