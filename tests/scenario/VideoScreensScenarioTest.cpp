// Every screen that offers a rewarded video, played through the headless driver: while the video
// it asked for plays, none of its ways out lets the player leave, and the reward arrives at the
// screen that offered it.
#include <gtest/gtest.h>

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "game/GameManager.h"
#include "game/ScoreManager.h"
#include "merge/dialogs/NewReward.h"
#include "runner/EndPanel.h"
#include "runner/PlayerController.h"
#include "runner/RunRunners.h"
#include "support/GameSession.h"

namespace mr {
namespace {

struct VideoGame : testing::GameSession {
    explicit VideoGame(PrefMap seed) : GameSession({.seedValues = std::move(seed), .warmup = 0.2}) {}
    GameManager& Gm() { return *Ctx().gameManager; }
    int Gems() { return Ctx().mergeData.PlayerGem(); }
    int Wrong() { return device.audio.CountOf("buttonWrong"); }
    // Frames until `done`, at most `seconds` of them.
    bool WaitFor(const std::function<bool()>& done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Do("wait 0.0166667");
        }
        return done();
    }
    // The video plays for as long as it takes: until it has reported back.
    bool UntilVideoAnswered() {
        return WaitFor([this] { return !Dump()["video"]["waiting"].get<bool>(); }, 60);
    }
    // A tap on a way out while the video plays. Where the video itself covers the screen, the tap
    // cannot reach the button at all, which leaves the screen open just the same.
    // True when the tap reached the button.
    bool TryTap(const std::string& handler) {
        std::string error;
        if (driver->Execute("tap " + handler, error) == Driver::Result::Ok) return true;
        EXPECT_NE(error.find("covered"), std::string::npos) << error;
        return false;
    }
    // A run of `mode` that ends lost (over, in Endless) with `score`: the card comes up.
    void RunEnded(const char* button, int score) {
        Do(std::string("tap ") + button);
        ASSERT_EQ(Dump()["state"], "Playing");
        Ctx().scoreManager->AddScore(score);
        Gm().GameOver();
        ASSERT_TRUE(WaitFor([this] { return DialogOpen("EndPanel"); }, 2));
    }
};

TEST(VideoScreensScenarioTest, AScreenWhoseVideoPlaysCannotBeLeftAndIsPaidWhenItEnds) {
    struct Case {
        const char* name;
        PrefMap save;
        std::function<void(VideoGame&)> reach;      // to the screen, its video ready to ask for
        const char* video;                          // the button that asks for it
        const char* leave;                          // a way out of the screen
        const char* screen;                         // the screen (dialog stack name) that stays
        std::function<bool(VideoGame&, int)> paid;  // the reward arrived (given the gems before)
    } cases[] = {
        {"skills",
         {{LevelDataManager::KEY_SKILL_POINT, "2"}, {MergeDataManager::KEY_PLAYER_GEM, "0"}},
         [](VideoGame& g) { g.Do("tap ButtonSkill"); },
         "ButtonSpeedUpgradeByAds",
         "ButtonClose",
         "SkillPanel",
         [](VideoGame& g, int) {
             return g.Ctx().levelData.SkillSpeedLevel() == 2 && g.Ctx().levelData.SkillPoint() == 1;
         }},
        {"lucky roller",
         {{MergeDataManager::KEY_PLAYER_GEM, "0"}},
         [](VideoGame& g) { g.Do("tap ButtonGacha"); },
         "ButtonGachaByAds",
         "CloseGachaPanel",
         "LuckyRollerPanel",
         [](VideoGame& g, int) {
             g.WaitFor([&] { return !g.Dump()["wheel"]["rolling"].get<bool>(); }, 30);
             return g.Dump()["wheel"]["payouts"] == 1;
         }},
        {"gift pop-up of a new best",
         {{LevelDataManager::KEY_GAME_LEVEL, "6"}, {ScoreManager::KEY_HIGHSCORE, "4"}},
         [](VideoGame& g) {
             g.RunEnded("ButtonPlayEndless", 50);
             ASSERT_TRUE(g.WaitFor([&] { return g.DialogOpen("NewReward"); }, 3));
         },
         "ButtonOpenGift",
         "ButtonClose",
         "NewReward",
         [](VideoGame& g, int before) {
             const NewReward* gift = As<EndPanel>(g.Gm().Screens().endPanel)->GiftPopUp();
             return gift->LastGems() >= NewReward::MIN_GEMS && g.Gems() == before + gift->LastGems();
         }},
        {"revive",
         {{LevelDataManager::KEY_GAME_LEVEL, "3"}},
         [](VideoGame& g) {
             g.Do("tap ButtonPlayGameLevel");
             g.Ctx().scoreManager->SetScore(200);
             // Untouched, the runner soon dies: the offer comes up.
             ASSERT_TRUE(g.WaitFor([&] { return g.DialogOpen("RevivePanel"); }, 12));
         },
         "BtnRevive",
         "BtnSkip",
         "RevivePanel",
         [](VideoGame& g, int) {
             return g.Dump()["state"] == "Playing" && !g.DialogOpen("RevivePanel") &&
                    !PlayerRunner(g.Gm().Run())->isDie;
         }},
        {"double reward",
         {{LevelDataManager::KEY_GAME_LEVEL, "6"}, {ScoreManager::KEY_HIGHSCORE, "1000"}},
         [](VideoGame& g) { g.RunEnded("ButtonPlayEndless", 10); },
         "ButtonAdsToReplay",
         "ButtonReplay",
         "EndPanel",
         // The card's gems, twice over after the video.
         [](VideoGame& g, int before) {
             const int gems = As<EndPanel>(g.Gm().Screens().endPanel)->rewardGem;
             return gems > 0 && g.Gems() == before + 2 * gems;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        VideoGame g(c.save);
        c.reach(g);
        if (::testing::Test::HasFatalFailure()) return;
        ASSERT_TRUE(g.DialogOpen(c.screen));
        g.Do("ad success");
        const int gems = g.Gems();
        g.Do(std::string("tap ") + c.video);
        ASSERT_TRUE(g.Dump()["video"]["waiting"]) << "the video plays";
        const int wrong = g.Wrong();
        if (g.TryTap(c.leave)) {
            EXPECT_EQ(g.Wrong(), wrong + 1) << "the way out is refused";
        }
        EXPECT_TRUE(g.DialogOpen(c.screen)) << "still there while the video plays";
        ASSERT_TRUE(g.UntilVideoAnswered());
        EXPECT_EQ(g.Dump()["video"]["result"], "success");
        EXPECT_TRUE(c.paid(g, gems)) << "the reward arrived";
    }
}

TEST(VideoScreensScenarioTest, OnceTheVideoHasAnsweredTheScreenCanBeLeftAgain) {
    // The wait ends with the video, whatever it said.
    for (const char* outcome : {"success", "fail"}) {
        SCOPED_TRACE(outcome);
        VideoGame g(PrefMap{{LevelDataManager::KEY_SKILL_POINT, "2"}});
        g.Do("tap ButtonSkill");
        g.Do(std::string("ad ") + outcome);
        g.Do("tap ButtonSpeedUpgradeByAds");
        ASSERT_TRUE(g.UntilVideoAnswered());
        g.Do("tap ButtonClose");
        EXPECT_FALSE(g.DialogOpen("SkillPanel"));
        EXPECT_TRUE(g.DialogOpen("MergePanel"));
    }
    // With no video to show nothing waits: the screen is left at once.
    VideoGame g(PrefMap{{LevelDataManager::KEY_SKILL_POINT, "2"}});
    g.Do("tap ButtonGacha");
    g.Do("ad none");
    g.Do("tap ButtonGachaByAds");
    EXPECT_FALSE(g.Dump()["video"]["waiting"]);
    g.Do("tap CloseGachaPanel");
    EXPECT_FALSE(g.DialogOpen("LuckyRollerPanel"));
}

}  // namespace
}  // namespace mr
