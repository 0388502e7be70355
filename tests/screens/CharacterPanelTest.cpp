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
    explicit CharacterScreen(const std::string& current = "005")
        : ProgressionSession({{GameManager::CHARACTER_DATA_KEY, UnlockedCharacters({1, 2, 3, 4, 5, 6, 7})},
                              {GameManager::CURRENT_CHARACTER_KEY, current}}) {
        Do("tap ButtonCharacter");
    }
    std::string SelectedId() { return Characters().Selected()->id; }
};

TEST(CharacterPanelTest, OpensFromTheBoardCentredOnTheCurrentCharacter) {
    CharacterScreen s("005");
    CharacterPanel& p = s.Characters();
    EXPECT_TRUE(s.DialogOpen("CharacterPanel"));
    EXPECT_FALSE(s.DialogOpen("MergePanel"));
    ASSERT_EQ(p.players.size(), 35u);
    EXPECT_EQ(s.SelectedId(), "005");
    EXPECT_EQ(p.anchorPosition.x, p.points[4].x) << "the anchor stands at the selection's point";
    EXPECT_FLOAT_EQ(p.players[4]->ScreenRect().Center().x, CharacterPanel::CAROUSEL_X) << "in the middle";
    EXPECT_FLOAT_EQ(p.players[4]->localScale.x, CharacterPanel::SELECTED_SCALE);
    EXPECT_FLOAT_EQ(p.players[3]->localScale.x, CharacterPanel::OTHER_SCALE);
    EXPECT_TRUE(p.characterLight->Visible());
    EXPECT_FALSE(s.Ctx().mergeManager->Labels().levelpanelVisible) << "the board's level panel makes way";
}

TEST(CharacterPanelTest, ReopeningCentresTheCurrentCharacterNotTheLastOneBrowsed) {
    CharacterScreen s("005");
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
    EXPECT_FLOAT_EQ(p.players[4]->ScreenRect().Center().x, CharacterPanel::CAROUSEL_X);
    EXPECT_FLOAT_EQ(p.players[6]->localScale.x, CharacterPanel::OTHER_SCALE)
        << "the one browsed last is small again";
}

TEST(CharacterPanelTest, ASwipeMovesOnlyPastFortyPixelsAndByOneModelAtMost) {
    struct Case {
        float dx;
        const char* selected;
    } cases[] = {
        {-40, "005"}, {-41, "006"}, {40, "005"}, {41, "004"}, {-400, "006"}, {400, "004"},
    };
    for (const Case& c : cases) {
        CharacterScreen s("005");
        s.Swipe(c.dx);
        s.SettleCarousel();
        EXPECT_EQ(s.SelectedId(), c.selected) << "dx " << c.dx;
        EXPECT_FLOAT_EQ(s.Characters().Selected()->ScreenRect().Center().x, CharacterPanel::CAROUSEL_X)
            << "dx " << c.dx << ": the selection ends in the middle";
        EXPECT_EQ(s.Sounds("scrolltap"), 1) << "dx " << c.dx;
    }
}

TEST(CharacterPanelTest, SwipesStopAtTheEndsOfTheCarousel) {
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
    s.Do("wait 0.05");
    EXPECT_EQ(p.Phase(), CharacterPanel::SwipePhase::MoveToPoint);
    EXPECT_GT(p.anchorPosition.x, p.points[5].x) << "on its way, not there yet";
    EXPECT_LT(p.anchorPosition.x, p.points[4].x);
    EXPECT_GT(p.players[5]->localScale.x, CharacterPanel::OTHER_SCALE);
    EXPECT_LT(p.players[4]->localScale.x, CharacterPanel::SELECTED_SCALE);
    EXPECT_EQ(p.characterName->Text(), "Lantern Cube") << "the texts change when it arrives";
    s.Do("release 300 700");
    s.SettleCarousel();
    EXPECT_EQ(p.characterName->Text(), "Samurai Cube");
    EXPECT_FLOAT_EQ(p.anchorPosition.x, p.points[5].x) << "snapped onto the point";
}

TEST(CharacterPanelTest, TheSelectionsTextsFollowItsLevel) {
    CharacterScreen s("007");
    CharacterPanel& p = s.Characters();
    EXPECT_EQ(p.characterName->Text(), "Snowball");
    EXPECT_EQ(p.levelLabel->Text(), "LV.7");
    EXPECT_EQ(p.attributeLabel->Text(), "Bonus +35%");
    EXPECT_EQ(p.attributeSpeedLabel->Text(), "Power time 2.6s");
    EXPECT_EQ(p.attributeCoinLabel->Text(), "Coin bonus 106%");
    EXPECT_EQ(p.countLabel->Text(), "7/35");
    EXPECT_EQ(p.bgSpriteRender->spriteName, "bg_Snow") << "the backdrop of the character's world";
    EXPECT_TRUE(p.selButtonBg->Visible());
    EXPECT_TRUE(p.unlockAnchor->Visible());
    EXPECT_FALSE(p.lockAnchor->Visible());
    EXPECT_FALSE(p.unlockTip->Visible());

    s.Swipe(-100);  // to 008, locked
    s.SettleCarousel();
    EXPECT_EQ(p.levelLabel->Text(), "LV.8");
    EXPECT_EQ(p.attributeSpeedLabel->Text(), "Power time 2.7s");
    EXPECT_EQ(p.bgSpriteRender->spriteName, "bg_Snow");
    EXPECT_FALSE(p.selButtonBg->Visible());
    EXPECT_TRUE(p.lockAnchor->Visible());
    EXPECT_EQ(p.priceLabel->Text(), "Make a level 8 unit") << "how it unlocks, not a price";
    EXPECT_TRUE(p.priceLabel->Visible());
    EXPECT_TRUE(p.lockAnchor->Find("lockIcon")->ActiveInHierarchy()) << "with its lock";
    EXPECT_EQ(p.unlockTip->Text(), "Make a level 8 unit to unlock");
    EXPECT_FALSE(p.coinAnchor->Visible()) << "no character is for sale";
    EXPECT_FALSE(p.adsAnchor->Visible());
    EXPECT_TRUE(p.players[7]->Silhouette());
    EXPECT_FALSE(p.players[6]->Silhouette());
}

TEST(CharacterPanelTest, TheCountReadsTheStoredFlagsAndUnlocksMadeElsewhereShowAtTheNextOpening) {
    CharacterScreen s("001");
    CharacterPanel& p = s.Characters();
    EXPECT_EQ(p.countLabel->Text(), "7/35");
    EXPECT_TRUE(p.players[20]->isLock);
    s.Do("tap ButtonClose");
    s.Gm().UnLockCharacterById("021");
    s.Do("tap ButtonCharacter");
    EXPECT_EQ(p.countLabel->Text(), "8/35");
    EXPECT_FALSE(p.players[20]->isLock);
    EXPECT_FALSE(p.players[20]->Silhouette());
}

TEST(CharacterPanelTest, ChoosingALockedCharacterStoresNothingAndStays) {
    CharacterScreen s("007");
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
    PrefMap save{{GameManager::CHARACTER_DATA_KEY, UnlockedCharacters({1, 2, 3})}};
    testing::GameSession s({.save = &save, .warmup = 0.2});
    s.Do("tap ButtonCharacter");
    s.Do("press 360 700");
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
    Character& c = *s.Characters().players[4];
    const float before = c.yaw;
    s.Do("wait 0.5");  // 30 frames
    EXPECT_NEAR(c.yaw - before, 30, 1.01f);
    c.SpeedUp();
    s.Do("wait 1");
    EXPECT_GT(c.rotateSpeed, 6);
    s.Do("wait 2.1");
    EXPECT_FLOAT_EQ(c.rotateSpeed, Character::REST_SPEED);
}

}  // namespace
}  // namespace mr
