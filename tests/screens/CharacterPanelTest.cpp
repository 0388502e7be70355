// The character screen played through the headless driver: opened from the board, browsed with
// finger swipes, a character chosen and seen on the board.
#include <gtest/gtest.h>

#include <string>

#include "ProgressionSession.h"
#include "merge/MergeManager.h"
#include "screens/Character.h"
#include "screens/CharacterPanel.h"
#include "ui/Label.h"
#include "ui/Sprite.h"

namespace mr {
namespace {

using testing::ProgressionSession;
using testing::UnlockedCharacters;

// The character screen opened from the board of a player with characters 1 to 7 unlocked whose
// current character is `current`.
struct CharacterScreen : ProgressionSession {
    // The base session is seeded first and the tap comes after, so a test starts with the screen
    // already open. The default "005" leaves unlocked neighbours on both sides, two of them to the
    // right, so swipes can be tested without meeting a lock.
    explicit CharacterScreen(const std::string& current = "005")
        : ProgressionSession({{GameManager::CHARACTER_DATA_KEY, UnlockedCharacters({1, 2, 3, 4, 5, 6, 7})},
                              {GameManager::CURRENT_CHARACTER_KEY, current}}) {
        Do("tap ButtonCharacter");
    }
    // Ids count from 001 and the models' list from 0, so "005" is players[4].
    std::string SelectedId() { return Characters().Selected()->id; }
};

TEST(CharacterPanelTest, OpensFromTheBoardCentredOnTheCurrentCharacter) {
    CharacterScreen s("005");
    CharacterPanel& p = s.Characters();
    EXPECT_TRUE(s.DialogOpen("CharacterPanel"));
    EXPECT_FALSE(s.DialogOpen("MergePanel"));
    // Stops the test if the carousel isn't complete, before models are read by position.
    ASSERT_EQ(p.Shown().players.size(), 35u);
    EXPECT_EQ(s.SelectedId(), "005");
    EXPECT_EQ(p.anchorPosition.x, p.points[4].x) << "the anchor stands at the selection's point";
    EXPECT_FLOAT_EQ(p.Shown().players[4].rect.Center().x, CharacterPanel::CAROUSEL_X) << "in the middle";
    EXPECT_FLOAT_EQ(p.Shown().players[4].localScale.x, CharacterPanel::SELECTED_SCALE);
    EXPECT_FLOAT_EQ(p.Shown().players[3].localScale.x, CharacterPanel::OTHER_SCALE);
    EXPECT_TRUE(p.Shown().characterLight.visible);
    EXPECT_FALSE(s.Ctx().mergeManager->Labels().levelpanelVisible) << "the board's level panel makes way";
}

TEST(CharacterPanelTest, ReopeningCentresTheCurrentCharacterNotTheLastOneBrowsed) {
    CharacterScreen s("005");
    // Two swipes are needed to get from 005 to 007, because one swipe moves by a single model. The
    // carousel has to settle in between so that the second swipe is taken as a new one.
    s.Swipe(-120);
    s.SettleCarousel();
    s.Swipe(-120);
    s.SettleCarousel();
    ASSERT_EQ(s.SelectedId(), "007");
    s.Do("tap ButtonClose");
    EXPECT_TRUE(s.DialogOpen("MergePanel"));
    EXPECT_TRUE(s.Ctx().mergeManager->Labels().levelpanelVisible);
    EXPECT_EQ(s.Stored(GameManager::CURRENT_CHARACTER_KEY), "005") << "browsing chooses nothing";
    s.Do("tap ButtonCharacter");
    EXPECT_EQ(s.SelectedId(), "005");
    CharacterPanel& p = s.Characters();
    EXPECT_FLOAT_EQ(p.Shown().players[4].rect.Center().x, CharacterPanel::CAROUSEL_X);
    // Index 6 is 007, the model that was enlarged when the screen was closed. Reopening must reset
    // its scale as well as move the carousel.
    EXPECT_FLOAT_EQ(p.Shown().players[6].localScale.x, CharacterPanel::OTHER_SCALE)
        << "the one browsed last is small again";
}

// The limit is strict: 40 pixels stay on 005, while 41 move on. A finger going left (negative)
// brings the next higher id, and 400 pixels, ten times the limit, still move by one.
TEST(CharacterPanelTest, ASwipeMovesOnlyPastFortyPixelsAndByOneModelAtMost) {
    struct Case {
        float dx;
        const char* selected;
    } cases[] = {
        {-40, "005"}, {-41, "006"}, {40, "005"}, {41, "004"}, {-400, "006"}, {400, "004"},
    };
    for (const Case& c : cases) {
        // Each distance gets its own session, so it starts from 005 with no scroll sounds counted
        // yet.
        CharacterScreen s("005");
        s.Swipe(c.dx);
        s.SettleCarousel();
        EXPECT_EQ(s.SelectedId(), c.selected) << "dx " << c.dx;
        // Holds for the short swipes too: a carousel that doesn't change its selection still has
        // to return to the middle.
        EXPECT_FLOAT_EQ(s.Characters().Selected()->ScreenRect().Center().x, CharacterPanel::CAROUSEL_X)
            << "dx " << c.dx << ": the selection ends in the middle";
        EXPECT_EQ(s.Sounds("scrolltap"), 1) << "dx " << c.dx;
    }
}

TEST(CharacterPanelTest, SwipesStopAtTheEndsOfTheCarousel) {
    // A step right from 001 would ask for index -1, and a step left from 035 for index 35 of a
    // list of 35. 035 isn't among the unlocked characters, yet the carousel can still open on it.
    for (const auto& [current, dx, selected] :
         {std::tuple{"001", 200.0f, "001"}, std::tuple{"035", -200.0f, "035"}}) {
        CharacterScreen s(current);
        s.Swipe(dx);
        s.SettleCarousel();
        EXPECT_EQ(s.SelectedId(), selected);
    }
}

TEST(CharacterPanelTest, ATapWithoutMovementRecentresAndStillPlaysTheScrollSound) {
    CharacterScreen s("005");
    s.Do("press 360 700");
    // A press alone decides nothing: the panel waits in this phase for a movement or the release.
    EXPECT_EQ(s.Characters().Phase(), CharacterPanel::SwipePhase::SelectDirection);
    s.Do("release 360 700");
    s.SettleCarousel();
    EXPECT_EQ(s.SelectedId(), "005");
    EXPECT_EQ(s.Sounds("scrolltap"), 1);
    EXPECT_EQ(s.Characters().Phase(), CharacterPanel::SwipePhase::WaitInput) << "ready for the next swipe";
}

TEST(CharacterPanelTest, AMoveGlidesTheCarouselAndGrowsTheNewSelection) {
    CharacterScreen s("005");
    CharacterPanel& p = s.Characters();
    s.Do("press 360 700");
    s.Do("move 300 700");
    // The finger is still down here. Moving 60 pixels left is past the limit, so the glide starts
    // without waiting for the release. The wait is about three frames, short enough to catch the
    // carousel halfway.
    s.Do("wait 0.05");
    EXPECT_EQ(p.Phase(), CharacterPanel::SwipePhase::MoveToPoint);
    // The anchor's x falls as the selection goes up, so being between points 5 and 4 means it has
    // left 005 and not yet reached 006.
    EXPECT_GT(p.anchorPosition.x, p.points[5].x) << "on its way, not there yet";
    EXPECT_LT(p.anchorPosition.x, p.points[4].x);
    EXPECT_GT(p.Shown().players[5].localScale.x, CharacterPanel::OTHER_SCALE);
    EXPECT_LT(p.Shown().players[4].localScale.x, CharacterPanel::SELECTED_SCALE);
    EXPECT_EQ(p.Shown().characterName.text, "Lantern Cube") << "the texts change when it arrives";
    s.Do("release 300 700");
    s.SettleCarousel();
    EXPECT_EQ(p.Shown().characterName.text, "Samurai Cube");
    // The anchor must end on the point itself, not merely near it, so that later moves start from
    // a clean position.
    EXPECT_FLOAT_EQ(p.anchorPosition.x, p.points[5].x) << "snapped onto the point";
}

TEST(CharacterPanelTest, TheSelectionsTextsFollowItsLevel) {
    // The level follows the id, so 007 reads as level 7. The step to 008 below raises the level by
    // one and the power time from 2.6s to 2.7s.
    CharacterScreen s("007");
    CharacterPanel& p = s.Characters();
    EXPECT_EQ(p.Shown().characterName.text, "Snowball");
    EXPECT_EQ(p.Shown().levelLabel.text, "LV.7");
    EXPECT_EQ(p.Shown().attributeLabel.text, "Bonus +35%");
    EXPECT_EQ(p.Shown().attributeSpeedLabel.text, "Power time 2.6s");
    EXPECT_EQ(p.Shown().attributeCoinLabel.text, "Coin bonus 106%");
    // Seven characters are unlocked by the fixture, out of the 35 on the carousel.
    EXPECT_EQ(p.Shown().countLabel.text, "7/35");
    EXPECT_EQ(p.Shown().bgSpriteRender.spriteName, "bg_Snow") << "the backdrop of the character's world";
    EXPECT_TRUE(p.Shown().selButtonBg.visible);
    EXPECT_TRUE(p.Shown().unlockAnchor.visible);
    EXPECT_FALSE(p.Shown().lockAnchor.visible);
    EXPECT_FALSE(p.Shown().unlockTip.visible);

    s.Swipe(-100);  // to 008, locked
    s.SettleCarousel();
    EXPECT_EQ(p.Shown().levelLabel.text, "LV.8");
    EXPECT_EQ(p.Shown().attributeSpeedLabel.text, "Power time 2.7s");
    EXPECT_EQ(p.Shown().bgSpriteRender.spriteName, "bg_Snow");
    // Locked and unlocked states are exclusive: the select button goes as the lock's group
    // appears, the reverse of what 007 showed.
    EXPECT_FALSE(p.Shown().selButtonBg.visible);
    EXPECT_TRUE(p.Shown().lockAnchor.visible);
    EXPECT_EQ(p.Shown().priceLabel.text, "Make a level 8 unit") << "how it unlocks, not a price";
    EXPECT_TRUE(p.Shown().priceLabel.visible);
    EXPECT_TRUE(p.Shown().lockIcon.visible) << "with its lock";
    EXPECT_EQ(p.Shown().unlockTip.text, "Make a level 8 unit to unlock");
    EXPECT_FALSE(p.Shown().coinAnchor.visible) << "no character is for sale";
    EXPECT_FALSE(p.Shown().adsAnchor.visible);
    // Index 7 is the locked 008, drawn as a silhouette, while its unlocked neighbour 007 keeps its
    // normal look.
    EXPECT_TRUE(p.Shown().players[7].silhouette);
    EXPECT_FALSE(p.Shown().players[6].silhouette);
}

TEST(CharacterPanelTest, TheCountReadsTheStoredFlagsAndUnlocksMadeElsewhereShowAtTheNextOpening) {
    CharacterScreen s("001");
    CharacterPanel& p = s.Characters();
    EXPECT_EQ(p.Shown().countLabel.text, "7/35");
    EXPECT_TRUE(p.Shown().players[20].isLock);
    s.Do("tap ButtonClose");
    // The unlock goes through the game manager while the screen is closed, so the panel has to
    // read the flags again when it opens. Index 20 is character 021, and the count goes from 7 to
    // 8.
    s.Gm().UnLockCharacterById("021");
    s.Do("tap ButtonCharacter");
    EXPECT_EQ(p.Shown().countLabel.text, "8/35");
    EXPECT_FALSE(p.Shown().players[20].isLock);
    EXPECT_FALSE(p.Shown().players[20].silhouette);
}

TEST(CharacterPanelTest, ChoosingALockedCharacterStoresNothingAndStays) {
    CharacterScreen s("007");
    // A locked character can be browsed to and centred; the lock matters when it is chosen.
    s.Swipe(-100);
    s.SettleCarousel();
    ASSERT_EQ(s.SelectedId(), "008");
    s.Do("tap CharacterSel");
    EXPECT_EQ(s.Sounds("buttonWrong"), 1);
    EXPECT_EQ(s.Stored(GameManager::CURRENT_CHARACTER_KEY), "007");
    EXPECT_TRUE(s.DialogOpen("CharacterPanel")) << "the screen stays open";
    EXPECT_EQ(s.Dump()["boardCharacter"], "char_007");
}

TEST(CharacterPanelTest, ChoosingAnUnlockedCharacterStoresItAtOnceAndShowsItOnTheBoard) {
    // The session is given the test's own map to save into, so the store can be read while the
    // game is still running. The map is declared before the session and so outlives it.
    PrefMap save{{GameManager::CHARACTER_DATA_KEY, UnlockedCharacters({1, 2, 3})}};
    testing::GameSession s({.save = &save, .warmup = 0.2});
    s.Do("tap ButtonCharacter");
    s.Do("press 360 700");
    // A drag of 160 pixels left moves one model on. No current character is seeded, so the
    // carousel starts at 001 and this lands on 002.
    s.Do("move 200 700");
    s.Do("release 200 700");
    s.Do("wait 1");
    s.Do("tap CharacterSel");
    EXPECT_EQ(save[GameManager::CURRENT_CHARACTER_KEY], "002") << "on disk at once";
    const auto d = s.Dump();
    EXPECT_EQ(d["character"], "002");
    EXPECT_EQ(d["boardCharacter"], "char_002") << "the board shows its new model";
    EXPECT_TRUE(s.DialogOpen("MergePanel"));
    EXPECT_FALSE(s.DialogOpen("CharacterPanel"));
}

TEST(CharacterPanelTest, ModelsSpinSlowlyAndASpedUpOneSlowsBackToRestOverAboutThreeSeconds) {
    CharacterScreen s("005");
    // The fifth model, selected and in the middle.
    Character& c = *s.Characters().Selected();
    const float before = c.yaw;
    s.Do("wait 0.5");  // 30 frames
    // The model turns by about one degree a frame, so 30 frames give 30. The tolerance of just
    // over one allows for a frame more or less.
    EXPECT_NEAR(c.yaw - before, 30, 1.01f);
    c.SpeedUp();
    s.Do("wait 1");
    // One second after the boost the model must still be turning faster than 6, so the slowing is
    // gradual. By 3.1 seconds in all it must be back at exactly the rest speed, not below it.
    EXPECT_GT(c.rotateSpeed, 6);
    s.Do("wait 2.1");
    EXPECT_FLOAT_EQ(c.rotateSpeed, Character::REST_SPEED);
}

}  // namespace
}  // namespace mr
