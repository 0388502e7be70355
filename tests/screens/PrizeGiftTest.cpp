// The prize and gift screens played through the headless driver: the present tapped open, what
// comes out, what it costs and what is stored. They are reached from the run-end screen; here they
// are shown the way it shows them.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "ProgressionSession.h"
#include "game/CoinManager.h"
#include "game/DailyTimers.h"
#include "screens/GiftPanel.h"
#include "screens/PrizeBox.h"
#include "screens/PrizePanel.h"
#include "ui/Label.h"

namespace mr {
namespace {

using testing::ProgressionSession;
using testing::UnlockedCharacters;

PrefMap WithPurse(int coins, PrefMap more = {}) {
    // Sets the coins last, so the given amount wins over a coin entry already in the other values.
    more[CoinManager::KEY_COINS] = std::to_string(coins);
    return more;
}

struct PrizeScreen : ProgressionSession {
    // Two different seeds: the first holds the stored values the game starts from, the second
    // feeds the random numbers. The panel is shown directly, without playing a run to its end.
    explicit PrizeScreen(PrefMap seed = WithPurse(1000), uint64_t seed_ = 5)
        : ProgressionSession(std::move(seed), seed_) {
        Prize().Show();
        Do("wait 0.1");
    }
    int Purse() { return Ctx().Coins().Coins(); }
    // Taps the present and waits for what comes out.
    void OpenBox(const char* button = "PrizeButton") {
        Do(std::string("tap ") + button);
        // One second outlasts the 0.8 seconds between the tap and the prize, so callers find the
        // prize already out.
        Do("wait 1");
    }
};

TEST(PrizePanelTest, TheBoxTurnsSlowlyUntilTappedThenOpensPaysAndShowsANewCharacter) {
    // Only character 1 is unlocked, and the prize never gives that one, so whatever comes out must
    // be new. The purse of 250 pays one box at 100 and leaves 150.
    PrizeScreen s(WithPurse(250, {{GameManager::CHARACTER_DATA_KEY, UnlockedCharacters({1})}}));
    PrizePanel& p = s.Prize();
    EXPECT_TRUE(s.DialogOpen("PrizePanel"));
    EXPECT_TRUE(p.Shown().BtnPre.visible);
    EXPECT_FALSE(p.Shown().BtnBehind.visible);
    EXPECT_FALSE(p.Shown().buttomTip.visible);
    const float yaw = p.Shown().prizeBox.yaw;
    s.Do("wait 0.5");
    // Half a second is 30 frames, hence 30 degrees. The tolerance allows one frame more or less.
    EXPECT_NEAR(p.Shown().prizeBox.yaw - yaw, 30, 1.01f) << "a degree a frame while closed";

    s.Do("tap PrizeButton");
    EXPECT_TRUE(p.Shown().prizeBox.open);
    EXPECT_EQ(s.Purse(), 150) << "paid when opened";
    EXPECT_EQ(s.Stored(CoinManager::KEY_COINS), "150");
    const float openYaw = p.Shown().prizeBox.yaw;
    s.Do("wait 0.1");
    // Six frames at 12 degrees make 72. Adding a turn before fmod keeps the difference positive if
    // the yaw wrapped past 360 in between.
    EXPECT_NEAR(std::fmod(p.Shown().prizeBox.yaw - openYaw + 360, 360.0f), 72, 1) << "12 degrees a frame";
    EXPECT_FALSE(p.Shown().character.has_value()) << "the prize comes with the flash, 0.8 s in";
    s.Do("wait 0.8");
    ASSERT_TRUE(p.Shown().character.has_value());
    EXPECT_TRUE(p.randCharacter);
    EXPECT_NE(p.randCharacterId, "001");
    EXPECT_EQ(p.Shown().character->id, p.randCharacterId);
    EXPECT_FALSE(p.Shown().character->silhouette);
    EXPECT_GT(p.Shown().character->rotateSpeed, 9) << "sped up";
    EXPECT_EQ(p.Shown().buttomTip.text, "new! " + s.Ctx().loc.Get("Plane_Name_" + p.randCharacterId));
    EXPECT_TRUE(s.Gm().IsUnLockById(p.randCharacterId)) << "unlocked for good";
    // The stored table writes each character as its id followed by True or False, so finding this
    // pair proves that the unlock was saved and not only held in memory.
    EXPECT_NE(s.Stored(GameManager::CHARACTER_DATA_KEY).find(p.randCharacterId + ",True"), std::string::npos);
    EXPECT_EQ(s.Sounds("prize"), 1);
    EXPECT_FALSE(p.Shown().BtnPre.visible);
    EXPECT_TRUE(p.Shown().BtnBehind.visible);
    EXPECT_EQ(s.Dump()["prize"]["won"], p.randCharacterId);
}

TEST(PrizePanelTest, TapsOnAnOpenBoxAreIgnored) {
    // The purse could pay for ten boxes, so a second payment would show as 800 instead of 900.
    PrizeScreen s(WithPurse(1000));
    s.Do("tap PrizeButton");
    s.Do("wait 0.2");
    // The present itself is still on screen while it opens.
    s.Do("tap prizeBox");
    s.Do("wait 1");
    EXPECT_EQ(s.Purse(), 900) << "drawn and paid once";
    EXPECT_EQ(s.Sounds("prize"), 1);
}

TEST(PrizePanelTest, ThePrizeNeverGivesTheStarterAndAnOwnedOneSaysOh) {
    // Everything owned: every prize is one the player has.
    std::set<std::string> won;
    PrizeScreen s(WithPurse(100000, {{GameManager::CHARACTER_DATA_KEY, UnlockedCharacters({})}}), 11);
    PrizePanel& p = s.Prize();
    // The save starts with every character locked; the manager then unlocks all 35. Without the
    // starter that leaves 34 candidates for the draw.
    for (int n = 1; n <= 35; ++n) s.Gm().UnLockCharacterById(CharacterId(n));
    EXPECT_EQ(std::count(p.randSeeds.begin(), p.randSeeds.end(), "001"), 0);
    EXPECT_EQ(p.randSeeds.size(), 34u);
    s.OpenBox();
    for (int i = 0; i < 60; ++i) {
        won.insert(p.randCharacterId);
        // Searching backwards from position 0 can match only at the very start, so this tests that
        // the tip begins with the words for an owned character.
        EXPECT_EQ(p.Shown().buttomTip.text.rfind("Oh! ", 0), 0u) << p.Shown().buttomTip.text;
        s.OpenBox("PrizeAgainButton");
    }
    EXPECT_EQ(won.count("001"), 0u);
    // An even draw of 60 from 34 characters would give about 28 different ones, so more than 20
    // leaves a fair margin.
    EXPECT_GT(won.size(), 20u) << "the draw spreads over the characters";
    // One opening before the loop and 60 inside it: 61 boxes at 100 each, leaving 93900. The last
    // box's prize is paid for but not added to the set.
    EXPECT_EQ(s.Purse(), 100000 - 61 * 100);
    EXPECT_EQ(s.Gm().GetUnlockCharacterNum(), 35) << "no other change";
}

TEST(PrizePanelTest, AnotherOpeningNeedsThePriceInThePurse) {
    // Enough for one box but not two: the first leaves 50, and the second is refused.
    PrizeScreen s(WithPurse(150));
    PrizePanel& p = s.Prize();
    s.OpenBox();
    ASSERT_EQ(s.Purse(), 50);
    const std::string first = p.randCharacterId;
    s.Do("tap PrizeAgainButton");
    // Long enough for a prize to appear had the box opened after all, which makes the unchanged
    // sound count and character meaningful.
    s.Do("wait 1");
    EXPECT_EQ(s.Purse(), 50) << "the purse never goes below nothing";
    EXPECT_EQ(s.Sounds("buttonWrong"), 1);
    EXPECT_EQ(s.Dump()["toast"], "LABEL_Toast_Gold_Not");
    EXPECT_EQ(s.Sounds("prize"), 1) << "nothing more was drawn";
    EXPECT_EQ(p.randCharacterId, first);
    ASSERT_TRUE(p.Shown().character.has_value()) << "the prize won stays on show";
    EXPECT_EQ(p.Shown().character->id, first);
    EXPECT_TRUE(p.Shown().BtnBehind.visible);
}

TEST(PrizePanelTest, AnEmptyPurseOpensNothing) {
    PrizeScreen s(WithPurse(99));
    s.Do("tap PrizeButton");
    s.Do("wait 1");
    EXPECT_EQ(s.Purse(), 99);
    EXPECT_FALSE(s.Prize().Shown().prizeBox.open);
    EXPECT_FALSE(s.Prize().randCharacter);
}

TEST(PrizePanelTest, AgainResetsTheViewAndDrawsANewPrizeForAnotherHundred) {
    PrizeScreen s(WithPurse(300));
    PrizePanel& p = s.Prize();
    s.OpenBox();
    s.Do("tap PrizeAgainButton");
    // Checked straight after the tap, before the second prize is due: the view is reset, the new
    // box opened and its price taken all in one step.
    EXPECT_FALSE(p.Shown().character.has_value()) << "the last prize leaves";
    EXPECT_TRUE(p.Shown().BtnPre.visible);
    EXPECT_TRUE(p.Shown().prizeBox.open) << "and the new box opens at once";
    EXPECT_EQ(s.Purse(), 100);
    s.Do("wait 1");
    EXPECT_TRUE(p.Shown().character.has_value());
    EXPECT_EQ(s.Sounds("prize"), 2);
}

TEST(PrizePanelTest, PlayRestartsWithTheCharacterWonEvenWhenItWasOwned) {
    // The save is kept in the test so that the chosen character can be read from it after the
    // restart.
    PrefMap save = WithPurse(500, {{GameManager::CHARACTER_DATA_KEY, UnlockedCharacters({})}});
    testing::GameSession s({.save = &save, .warmup = 0.2});
    auto& prize = *As<PrizePanel>(s.Ctx().gameManager->Screens().prizePanel.Get());
    for (int n = 1; n <= 35; ++n) s.Ctx().gameManager->UnLockCharacterById(CharacterId(n));
    prize.Show();
    s.Do("tap PrizeButton");
    s.Do("wait 1");
    // Copied before Play is tapped, because the restart loads a new scene and the panel referred
    // to above belongs to the old one.
    const std::string won = prize.randCharacterId;
    ASSERT_FALSE(won.empty());
    const int loads = s.app->SceneLoads();
    s.Do("tap PlayButton");
    s.Do("wait 1");
    EXPECT_EQ(save[GameManager::CURRENT_CHARACTER_KEY], won);
    EXPECT_EQ(s.app->SceneLoads(), loads + 1) << "the game starts again";
    EXPECT_EQ(s.Dump()["character"], won);
    EXPECT_EQ(s.Dump()["boardCharacter"], "char_" + won);
}

TEST(PrizePanelTest, WithoutAWinPlayAndCloseReturnToTheRunEnd) {
    for (const char* tap : {"CloseButton", "PlayButton"}) {
        PrizeScreen s(WithPurse(0));
        if (std::string(tap) == "PlayButton") {
            // Play is on show only after a win; the handler alone returns when nothing was won.
            s.Prize().PlayButton();
            s.Do("wait 0.1");
        } else {
            s.Do(std::string("tap ") + tap);
        }
        EXPECT_FALSE(s.DialogOpen("PrizePanel")) << tap;
        EXPECT_TRUE(s.DialogOpen("EndPanel")) << tap;
    }
}

TEST(PrizePanelTest, ClosingWaitsForTheOpeningBoxsPrize) {
    // Exactly one box's price. Closing is tried right after paying, before the prize is out, and
    // again once it has appeared.
    PrizeScreen s(WithPurse(100));
    s.Do("tap PrizeButton");
    s.Do("tap CloseButton");
    EXPECT_EQ(s.Sounds("buttonWrong"), 1);
    EXPECT_TRUE(s.DialogOpen("PrizePanel")) << "paid for: the prize comes first";
    s.Do("wait 1");
    s.Do("tap CloseButton");
    EXPECT_FALSE(s.DialogOpen("PrizePanel"));
    EXPECT_TRUE(s.DialogOpen("EndPanel"));
}

// ---------------------------------------------------------------- the gift

struct GiftScreen : ProgressionSession {
    // Without stored values the purse is empty, no free-gift timer is saved and the next gift
    // counts as the first.
    explicit GiftScreen(PrefMap seed = {}, uint64_t seed_ = 5) : ProgressionSession(std::move(seed), seed_) {
        Gift().Show();
        Do("wait 0.1");
    }
    int Purse() { return Ctx().Coins().Coins(); }
};

TEST(GiftPanelTest, TheFirstFreeGiftPaysAHundredAndLaterOnesTwentyToFortyFour) {
    // The save outlives the sessions in the loop, so each launch carries on with the gift count
    // and coins the last one stored. Only the first launch meets an empty save.
    PrefMap save;
    std::set<int> amounts;
    for (int gift = 0; gift < 40; ++gift) {
        // Each launch gets its own random seed; repeating one seed could repeat the same amount
        // and defeat the check on variety. A new session also brings a new, closed box.
        testing::GameSession s({.save = &save, .seed = static_cast<uint64_t>(gift + 1), .warmup = 0.1});
        auto& panel = *As<GiftPanel>(s.Ctx().gameManager->Screens().giftPanel.Get());
        panel.Show();
        const int before = s.Ctx().Coins().Coins();
        s.Do("tap PrizeButton");
        s.Do("wait 1");
        // Taken as a difference, because the coins of earlier gifts are still in the purse.
        const int paid = s.Ctx().Coins().Coins() - before;
        EXPECT_EQ(paid, panel.lastAmount);
        if (gift == 0) {
            EXPECT_EQ(paid, 100) << "the very first gift";
        } else {
            EXPECT_GE(paid, GiftPanel::MIN_COINS) << "gift " << gift;
            EXPECT_LE(paid, GiftPanel::MAX_COINS) << "gift " << gift;
            amounts.insert(paid);
        }
        EXPECT_EQ(save[GiftPanel::PRIZE_STAGE_KEY], std::to_string(gift + 1)) << "counted and stored at once";
        EXPECT_EQ(panel.Shown().giftLabel.text, "+" + std::to_string(paid));
    }
    EXPECT_GT(amounts.size(), 10u) << "the later amounts vary";
}

TEST(GiftPanelTest, OpeningShowsTheCoinsRestartsTheFreeGiftTimerAndPaysNothing) {
    GiftScreen s;
    GiftPanel& g = s.Gift();
    EXPECT_FALSE(g.Shown().giftContent.visible);
    EXPECT_EQ(s.Stored(DailyTimers::LAST_FREE_SPIN_KEY), "<none>");
    s.Do("tap PrizeButton");
    EXPECT_EQ(s.Purse(), 0) << "the gift costs nothing";
    EXPECT_FALSE(g.Shown().giftContent.visible) << "the coins come with the flash";
    s.Do("wait 1");
    EXPECT_TRUE(g.Shown().giftContent.visible);
    EXPECT_EQ(s.Purse(), 100);
    EXPECT_NE(s.Stored(DailyTimers::LAST_FREE_SPIN_KEY), "<none>") << "the free-gift timer restarted";
    EXPECT_GT(s.Gm().GetTimeToNextSpin().count(), 0) << "the next gift waits";
    EXPECT_EQ(s.Sounds("opengift"), 1);
    EXPECT_TRUE(g.Shown().buttomTip.visible);
    EXPECT_TRUE(g.Shown().BtnBehind.visible);
    // This tap falls on a box already opened. Another payment would lift the purse above the 100
    // of the first gift.
    s.Do("tap PrizeButton");
    s.Do("wait 1");
    EXPECT_EQ(s.Purse(), 100) << "one gift per opening";
    s.Do("tap PlayButton");
    EXPECT_FALSE(s.DialogOpen("GiftPanel"));
    EXPECT_TRUE(s.DialogOpen("EndPanel"));
}

TEST(GiftPanelTest, ShownAgainTheBoxIsClosedAndTheLastCoinsAreGone) {
    GiftScreen s;
    GiftPanel& g = s.Gift();
    s.Do("tap PrizeButton");
    s.Do("wait 1");
    s.Do("tap CloseButton");
    // The same panel object is shown a second time, so the closed box, hidden coins and first set
    // of buttons must come from showing it, not from building it anew.
    g.Show();
    s.Do("wait 0.1");
    EXPECT_FALSE(g.Shown().prizeBox.open);
    EXPECT_TRUE(g.Shown().prizeBox.meshGift.visible);
    EXPECT_FALSE(g.Shown().giftContent.visible);
    EXPECT_TRUE(g.Shown().BtnPre.visible);
    EXPECT_FALSE(g.Shown().BtnBehind.visible);
}

}  // namespace
}  // namespace mr
