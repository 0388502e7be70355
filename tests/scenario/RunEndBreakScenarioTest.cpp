// A run's end once the game has been open a minute, played as a player would: the run ends,
// Collect, the sponsor break that follows it, and the board again. And the rule behind it: what
// stops the game's clock or takes every press is drawn over the loading picture and can be left.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <string>

#include "app/Driver.h"
#include "data/LevelDataManager.h"
#include "game/GameManager.h"
#include "services/AnalyticsLog.h"
#include "services/BlackFade.h"
#include "support/GameSession.h"
#include "ui/UiRoot.h"

namespace mr {
namespace {

struct Player : testing::GameSession {
    Player() : GameSession({.seedValues = {{LevelDataManager::KEY_GAME_LEVEL, "6"}}, .warmup = 0.2}) {}
    bool Shows(const std::string& handler) {
        const auto b = Dump()["buttons"];
        return std::find(b.begin(), b.end(), handler) != b.end();
    }
    bool OnTheBoard() {
        const auto d = Dump();
        return d["state"] == "Prepare" && d["dialogs"] == nlohmann::json::array({"MergePanel"}) &&
               d["timeScale"] == 1.0;
    }
    // Plays without a tap until the run's end card offers Collect (the revive offer is skipped).
    void PlayToTheEnd() {
        for (int i = 0; i < 1200 && !Shows("ButtonGetRewardToReplay"); ++i) {
            if (Shows("BtnSkip")) Do("tap BtnSkip");
            Do("wait 0.1");
        }
        ASSERT_TRUE(Shows("ButtonGetRewardToReplay")) << Dump().dump();
    }
    int Interstitials() { return Ctx().process.Get<AnalyticsLog>().Count("ShowInterstitial"); }
};

TEST(RunEndBreakScenarioTest, AfterTheFirstMinuteEveryModeCollectsBackToTheBoardWithinTenSeconds) {
    for (const char* mode : {"ButtonPlayGameLevel", "ButtonPlayEndless", "ButtonPlayBattle"}) {
        SCOPED_TRACE(mode);
        Player g;
        g.Do("wait 61");  // on the board past the first minute, which is free of interstitials
        ASSERT_TRUE(g.OnTheBoard());
        g.Do(std::string("tap ") + mode);
        g.PlayToTheEnd();
        const int loads = g.Dump()["sceneLoads"];
        g.Do("tap ButtonGetRewardToReplay");
        // Frame by frame for up to ten seconds: the break shows, and is closed by the viewer.
        bool breakSeen = false;
        int frames = 0;
        for (; frames < 600 && !(g.Dump()["sceneLoads"] == loads + 1 && g.OnTheBoard()); ++frames) {
            breakSeen = breakSeen || g.BreakOpen();
            g.driver->Wait(Driver::FRAME);
        }
        const auto d = g.Dump();
        EXPECT_LT(frames, 600) << "still not back on the board: " << d["dialogs"] << " " << d["timeScale"];
        EXPECT_EQ(d["sceneLoads"], loads + 1);
        EXPECT_TRUE(breakSeen) << "the run's end shows a sponsor break";
        EXPECT_EQ(g.Interstitials(), 1);
        EXPECT_FALSE(g.BreakOpen());
    }
}

TEST(RunEndBreakScenarioTest, WhatStopsTheClockIsDrawnOverTheLoadingPictureAndCanBeLeft) {
    Player g;
    g.Do("wait 61");
    auto* fade = As<BlackFade>(g.Ctx().engine.FindByName("BlackFade"));
    ASSERT_NE(fade, nullptr);
    g.Do("tap ButtonPlayEndless");
    g.Do("wait 1");
    ASSERT_EQ(g.Dump()["state"], "Playing");
    // The loading picture up over the run: nothing under it can be pressed, and none is listed.
    fade->ShowLoading();
    g.Do("wait 0.02");
    EXPECT_FALSE(g.Shows("BtnPause")) << "the HUD's pause button is out of sight";
    EXPECT_NE(g.Fails("tap BtnPause").find("covered by 'spiteBg'"), std::string::npos);
    // The pause screen and a sponsor break both stop the clock: both show over the picture, and
    // each can be left.
    g.Ctx().Game().Screens().pausePanel->Show();
    g.Do("wait 0.3");
    EXPECT_EQ(g.Dump()["timeScale"], 0.0);
    EXPECT_TRUE(g.Shows("BtnUnPause"));
    g.Do("ad fail");
    g.Ctx().Sdk().PlayVideoAd(AdType::Skill);
    EXPECT_TRUE(g.BreakOpen());
    g.FinishBreak();  // the viewer closes it: it can see it
    EXPECT_EQ(g.Dump()["video"]["result"], "fail");
    EXPECT_TRUE(g.Shows("BtnUnPause")) << "the pause is still up, over the picture";
    g.Do("tap BtnUnPause");
    g.Do("wait 3.2");
    EXPECT_EQ(g.Dump()["timeScale"], 1.0) << "resumed";
}

}  // namespace
}  // namespace mr
