// The game manager's revives, runners and followers, restart, vibration and stored switches.
#include <gtest/gtest.h>

#include "GameManagerFixture.h"

namespace mr {
namespace {

using GameManagerTest = testing::GameManagerFixture;

// Drives revives, follower chains, restart, vibration and the stored switches, and reads the
// results back from the recording screens, the run state, the device and the saved store. Make
// also runs one frame, so the start has already happened when a test goes on. StartRun clears the
// screen log, so later counts cover that run alone. Delayed effects are checked by stepping the
// engine with t.Run past the moment they are due.
TEST_F(GameManagerTest, ReviveOfferOnlyWhilePlayingAndAGrantedOneStandsUpAgain) {
    Make();
    gm->GameRevive();
    EXPECT_EQ(screens.Count("revive.Show"), 0) << "outside Playing nothing shows";
    StartRun(GameMode::Level);
    Player()->localPosition = {7, 0.6f, 4};
    gm->GameRevive();
    EXPECT_EQ(screens.Count("revive.Show"), 1);
    // ReviveOK puts a new runner in mPlayerController, so the old one is kept here. It is only
    // marked for destruction by then and can still be read because no frame has run in between.
    IRunner* fallen = gm->Run().mPlayerController;
    gm->ReviveOK();
    EXPECT_FALSE(gm->Run().isReviveShow);
    EXPECT_TRUE(fallen->IsDestroying());
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(Player()->WorldPosition(), (Vec3{7, 0.6f, 4}));
    EXPECT_EQ(Player()->countDownsStarted, 0);
    t.Run(0.12);
    EXPECT_EQ(Player()->countDownsStarted, 1) << "invincibility 0.1 s after the revive";
    EXPECT_EQ(gm->GetGameState(), GameState::Playing);
}

TEST_F(GameManagerTest, AFailedReviveEndsTheRunOnce) {
    Make();
    StartRun(GameMode::Endless);
    const int count = gm->GameCount();
    gm->GameRevive();
    gm->ReviveCancel();
    EXPECT_FALSE(gm->Run().isReviveShow);
    EXPECT_EQ(gm->GameCount(), count + 1);
    gm->ReviveCancel();  // a late second answer
    // A second is well past the end screen's delay, so a run ended twice would show up as a second
    // end.Win. Endless uses the win form even for a lost run.
    t.Run(1);
    EXPECT_EQ(gm->GameCount(), count + 1);
    EXPECT_EQ(screens.Count("end.Win"), 1);
}

TEST_F(GameManagerTest, FollowersFormAChainBehindTheirLead) {
    Make();
    StartRun(GameMode::Battle);
    gm->AddPlayAI();
    // Set on the lead before the followers exist, so finding 0.25 on both of them shows that the
    // value is handed down the chain.
    gm->Run().mPlayerController->movingTime = 0.25f;
    gm->AddPlayFollower("003", false);
    gm->AddPlayFollower("004", false);
    // The flag picks the side: true puts this follower behind the opponent, which is why AddPlayAI
    // has to come first.
    gm->AddPlayFollower("005", true);
    ASSERT_EQ(gm->Run().followers.size(), 2u);
    ASSERT_EQ(gm->Run().otherfollowers.size(), 1u);
    IRunner* lead = gm->Run().mPlayerController;
    IRunner* first = gm->Run().followers[0];
    IRunner* second = gm->Run().followers[1];
    EXPECT_EQ(first->followParent, lead);
    EXPECT_EQ(lead->followChild, first);
    EXPECT_EQ(second->followParent, first);
    EXPECT_EQ(first->followChild, second);
    EXPECT_EQ(second->WorldPosition(), first->FollowChildSpwanPos());
    for (IRunner* f : {first, second}) {
        EXPECT_TRUE(f->isFollower);
        EXPECT_EQ(f->tag, "FollowPlayer");
        EXPECT_FLOAT_EQ(f->movingTime, 0.25f);
        EXPECT_FALSE(f->isAI);
        EXPECT_EQ(As<HeadlessRunner>(f)->followerEffects, 1);
    }
    EXPECT_TRUE(gm->Run().otherfollowers[0]->isAI);
    EXPECT_EQ(gm->Run().otherfollowers[0]->followParent, gm->Run().otherPlayerController);
    // A new lead runner starts a new chain.
    gm->AddPlayer({1, 0.6f, 1});
    EXPECT_TRUE(gm->Run().followers.empty());
}

TEST_F(GameManagerTest, RestartSavesAndReloadsAfterAFifthOfASecond) {
    Make();
    gm->RestartGame();
    // The two steps bracket the 0.2 s delay: nothing at 0.15 s, one reload by 0.25 s. The
    // fixture's reload request only counts, so the scene stays.
    t.Run(0.15);
    EXPECT_EQ(reloads, 0);
    t.Run(0.1);
    EXPECT_EQ(reloads, 1);
}

TEST_F(GameManagerTest, WithoutTheReviveOfferARunStillStartsAndEnds) {
    Make(/*withRevive=*/false);
    StartRun(GameMode::Battle);
    gm->GameStartPlay();
    gm->GameRevive();
    EXPECT_EQ(screens.Count("revive.Show"), 0);
    gm->GameSuccess(true);
    t.Run(2.1);
    EXPECT_EQ(gm->GetGameState(), GameState::GameOver);
    EXPECT_EQ(screens.calls.back(), "end.Win");
    // The run is already over and no offer was ever shown; a late answer must still be harmless.
    gm->ReviveCancel();
}

TEST_F(GameManagerTest, VibrationFollowsTheStoredSwitch) {
    Make();
    gm->HandheldVibrate(0);
    gm->HandheldVibrate(1);
    EXPECT_EQ(t.device.haptics.light, 1);
    EXPECT_EQ(t.device.haptics.vibrations, 1);
    // The stored value works in reverse: 1 silences vibration and 0 allows it, so both counters
    // stay at 1 below.
    gm->SetVibration(1);
    EXPECT_EQ(t.Saved("QIM_VIBRATION"), "1");
    gm->HandheldVibrate(0);
    gm->HandheldVibrate(2);
    EXPECT_EQ(t.device.haptics.light, 1);
    EXPECT_EQ(t.device.haptics.vibrations, 1);
    t.services.haptics = nullptr;
    // Vibration is allowed again first; with it switched off, the next call would do nothing
    // anyway and prove nothing about missing haptics.
    gm->SetVibration(0);
    gm->HandheldVibrate(0);  // a device without haptics
}

TEST_F(GameManagerTest, StoredSwitchesReadTheirDefaultsAndStoreAtOnce) {
    Make();
    EXPECT_EQ(gm->BatterySave(), 0);
    EXPECT_FALSE(gm->HasDownLoadVarnoly());
    gm->SetBatterySave(1);
    gm->SetHasDownLoadVarnoly(1);
    gm->SetHasDownLoadKeltrim(0);
    // A value other than 0 or 1 reads as true but is stored as given, here "2".
    gm->SetHasDownLoadOsquen(2);
    EXPECT_EQ(t.Saved("QIM_BATTERY_SAVE"), "1");
    EXPECT_TRUE(gm->HasDownLoadVarnoly());
    EXPECT_FALSE(gm->HasDownLoadKeltrim());
    EXPECT_TRUE(gm->HasDownLoadOsquen());
    EXPECT_EQ(t.Saved("QIM_DOWNLOAD_OSQUEN"), "2");
    // Nothing is left unsaved, so the setters write through without a separate save.
    EXPECT_FALSE(t.prefs->Dirty());
}

}  // namespace
}  // namespace mr
