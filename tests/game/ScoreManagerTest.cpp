/*
 * Checks how the score manager counts a run, when it raises and stores the best score, and what it
 * announces. Each test seeds the preferences, creates the manager through Make and then drives it
 * with score changes, watching its events and the saved value. The game mode decides whether a new
 * best counts, and the manager asks for it through a callback that the fixture answers.
 * Preferences have to be set before Make, because the manager takes the stored best when it is
 * created.
 */
#include "game/ScoreManager.h"

#include <gtest/gtest.h>

#include "data/TestContext.h"

namespace mr {
namespace {

struct ScoreTest : ::testing::Test {
    testing::TestContext t;
    GameMode mode = GameMode::Level;
    ScoreManager* score = nullptr;

    void Make() {
        t.loc.LoadLanguage("en", R"({"LABEL_TOP": "BEST"})");
        score = t.engine.Root().Add<ScoreManager>(*t.ctx);
        // The callback reads the fixture's field each time it is called, so a test can change the
        // mode after Make.
        score->currentMode = [this] { return mode; };
    }
};

TEST_F(ScoreTest, StartsFromZeroWithTheStoredBest) {
    t.prefs->SetInt("HIGHSCORE", 57);
    Make();
    EXPECT_EQ(t.ctx->scoreManager, score);
    EXPECT_EQ(score->Score(), 0);
    EXPECT_EQ(score->HighScore(), 57);
    EXPECT_FALSE(score->HasNewHighScore());
    EXPECT_EQ(score->ScoreLabel(), "0");
    EXPECT_EQ(score->TopScoreLabel(), "BEST 57");
}

// With a stored best of 2, the scores 1 and 2 raise nothing, as equalling the best is not enough.
// The scores 3 and 4 each raise and store it.
TEST_F(ScoreTest, EndlessStoresANewBestAsItIsReached) {
    t.prefs->SetInt("HIGHSCORE", 2);
    Make();
    mode = GameMode::Endless;
    std::vector<int> updates, bests;
    std::vector<std::string> labels;
    Connection keep1 = score->ScoreUpdated.Connect([&](int s) { updates.push_back(s); });
    Connection keep2 = score->HighscoreUpdated.Connect([&](int s) { bests.push_back(s); });
    Connection keep3 = score->SetScoreLabel.Connect([&](const std::string& s) { labels.push_back(s); });
    for (int i = 0; i < 4; ++i) score->AddScore(1);
    EXPECT_EQ(updates, (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(bests, (std::vector<int>{3, 4}));
    EXPECT_EQ(labels, (std::vector<std::string>{"1", "2", "3", "4"}));
    EXPECT_TRUE(score->HasNewHighScore());
    EXPECT_EQ(score->HighScore(), 4);
    EXPECT_EQ(t.Saved("HIGHSCORE"), "4");
    EXPECT_EQ(score->TopScoreLabel(), "BEST 4");
    // Adding 0 leaves the score at 4, equal to the best, and the flag goes back to false. It
    // therefore speaks of the latest change and not of the whole run.
    score->AddScore(0);  // no step beyond the best
    EXPECT_FALSE(score->HasNewHighScore());
}

TEST_F(ScoreTest, LevelAndBattleNeverTouchTheBest) {
    for (GameMode m : {GameMode::Level, GameMode::Battle}) {
        // Each mode gets its own store, so nothing written in one pass can reach the next.
        testing::TestContext fresh;
        fresh.prefs->SetInt("HIGHSCORE", 3);
        auto* s = fresh.engine.Root().Add<ScoreManager>(*fresh.ctx);
        s->currentMode = [m] { return m; };
        for (int i = 0; i < 10; ++i) s->AddScore(1);
        EXPECT_EQ(s->Score(), 10);
        EXPECT_EQ(s->HighScore(), 3);
        EXPECT_FALSE(s->HasNewHighScore());
        // Although 3 was set above, the saved value is empty: it shows only what has been written
        // out, and the manager never asked for that.
        EXPECT_EQ(fresh.Saved("HIGHSCORE"), "");
    }
}

TEST_F(ScoreTest, UpdateHighScoreOnlyRaisesIt) {
    t.prefs->SetInt("HIGHSCORE", 10);
    Make();
    int raised = 0;
    Connection keep4 = score->HighscoreUpdated.Connect([&](int) { ++raised; });
    // An equal and a lower value are both ignored, without an event; only 11 passes the stored 10.
    score->UpdateHighScore(10);
    score->UpdateHighScore(4);
    EXPECT_EQ(raised, 0);
    score->UpdateHighScore(11);
    EXPECT_EQ(raised, 1);
    EXPECT_EQ(t.Saved("HIGHSCORE"), "11");
}

TEST_F(ScoreTest, OpponentScoreHasItsOwnLabelAndResetClearsTheRun) {
    Make();
    std::string aiLabel;
    Connection keep5 = score->SetAIScoreLabel.Connect([&](const std::string& s) { aiLabel = s; });
    score->SetAIScore(score->AIScore() + 5);
    EXPECT_EQ(aiLabel, "5");
    score->AddScore(3);
    score->Reset();
    EXPECT_EQ(score->Score(), 0);
    EXPECT_EQ(score->ScoreLabel(), "0");
}

TEST_F(ScoreTest, ScoreSaturatesInsteadOfWrapping) {
    Make();
    // One below the largest int, plus 5, would overflow, which is undefined for a signed int. The
    // score has to stop at the maximum.
    score->SetScore(std::numeric_limits<int>::max() - 1);
    score->AddScore(5);
    EXPECT_EQ(score->Score(), std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace mr
