// What a runner's contact with a pick-up does: coins, gems and chips, helpers who join the chain
// and how the chain moves, the helpers' reactions, the Battle marker, the finish line, the
// camera's brake and the walls' celebration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>

#include "runner/FinishLine.h"
#include "runner/Pickups.h"
#include "runner/ProtectWall.h"
#include "runner/RunFixture.h"
#include "runner/RunRunners.h"

namespace mr {
namespace {

using testing::RunFixture;

// A run already in play on an emptied field, so that what a test puts down is what its runner
// meets. The order in the constructor matters: the run has to start before there is a field to
// clear, and the one frame in between lets the start-up field go. Tests then either let the runner
// reach a thing by playing frames, or call the thing's trigger by hand with a chosen runner's
// collider.
struct Open : RunFixture {
    explicit Open(GameMode mode = GameMode::Level, int level = 9, const std::string& character = "001")
        : RunFixture(level, character) {
        Start(mode);
        Frames(1);
        ClearField();
    }
    // The cell the player's step after the one in progress lands on.
    Vec3 NextCell() { return Player().StepTarget() + Player().NextMove(); }
    // Cells are worked out in floats, so they are rounded to the nearest tile instead of cut off:
    // 6.9999 must give tile 7, not 6. The result can be null, which is why several callers assert
    // on it before using it.
    template <class T = Node>
    T* Put(TileThing thing, const Vec3& cell) {
        return As<T>(ground->PutOnTile(thing, static_cast<int>(std::lround(cell.x)),
                                       static_cast<int>(std::lround(cell.z))));
    }
    // Frames until the player's runner stands on `cell` at a step's end.
    bool Reach(const Vec3& cell) {
        return Until(
                   [&] {
                       return !Player().Moving() ||
                              (Player().StepTarget() == cell && Player().StepProgress() >= 1);
                   },
                   2) &&
               Until(
                   [&] {
                       return Player().WorldPosition().x == cell.x && Player().WorldPosition().z == cell.z;
                   },
                   2);
    }
};

TEST(PickupTest, ALeadRunnerTakesCoinsGemsAndChipsAndAGemFlagWinsOverTheEnergyFlag) {
    struct Case {
        const char* what;
        bool gem, energy;
        int coins, gems, energy_;
    } cases[] = {
        {"coin", false, false, 1, 0, 0},
        {"gem", true, false, 0, 1, 0},
        {"chip", false, true, 0, 0, 1},
        {"gem and chip", true, true, 0, 1, 0},
    };
    for (const auto& c : cases) {
        Open f;
        const int wallet = f.coins->Coins();
        const Vec3 cell = f.NextCell();
        auto* gold = f.Put<GoldController>(TileThing::GemCoin, cell);
        ASSERT_NE(gold, nullptr);
        gold->isGem = c.gem;
        gold->isEnergy = c.energy;
        ASSERT_TRUE(f.Until([&] { return gold->collected; }, 2)) << c.what;
        EXPECT_EQ(f.gm->Run().gameCoin, c.coins) << c.what;
        EXPECT_EQ(f.coins->Coins() - wallet, c.coins) << c.what;
        EXPECT_EQ(f.gm->Run().gameGem, c.gems) << c.what;
        EXPECT_FLOAT_EQ(f.Player().theNumGetEnergyInBattle, static_cast<float>(c.energy_)) << c.what;
        EXPECT_TRUE(gold->stopBounce);
        const float y = gold->WorldPosition().y;
        f.Seconds(0.5);
        EXPECT_GT(gold->WorldPosition().y, y + 5) << "it flies up";
    }
}

TEST(PickupTest, AnInvincibleRunnerLeavesChipsInPlaceButTakesCoinsAndGems) {
    Open f;
    PlayerController& p = f.Player();
    p.isInInvincibleMode = true;
    Collider* body = p.GetCollider();
    auto* chip = f.Put<GoldController>(TileThing::EnergyChip, f.NextCell());
    auto* gem = f.Put<GoldController>(TileThing::GemCoin, f.NextCell() + p.NextMove());
    auto* coin = f.Put<GoldController>(TileThing::GemCoin, f.NextCell() + p.NextMove() * 2);
    coin->isGem = false;
    chip->OnTriggerEnter(*body);
    gem->OnTriggerEnter(*body);
    coin->OnTriggerEnter(*body);
    EXPECT_FALSE(chip->collected);
    EXPECT_FALSE(chip->stopBounce) << "the chip keeps bobbing";
    EXPECT_FLOAT_EQ(p.theNumGetEnergyInBattle, 0);
    EXPECT_TRUE(gem->collected);
    EXPECT_TRUE(coin->collected);
    EXPECT_EQ(f.gm->Run().gameGem, 1);
    EXPECT_EQ(f.gm->Run().gameCoin, 1);
    // Once the invincibility is over the same chip can be taken.
    p.isInInvincibleMode = false;
    chip->OnTriggerEnter(*body);
    EXPECT_TRUE(chip->collected);
    EXPECT_FLOAT_EQ(p.theNumGetEnergyInBattle, 1);
}

TEST(PickupTest, AFollowerPassingACoinLeavesIt) {
    Open f;
    f.gm->AddPlayFollower("002", false);
    auto& follower = *FollowerRunner(f.gm->Run(), false, 0);
    auto* coin = f.Put<GoldController>(TileThing::GemCoin, f.NextCell());
    coin->isGem = false;
    coin->OnTriggerEnter(*follower.GetCollider());
    EXPECT_FALSE(coin->collected);
    EXPECT_EQ(f.gm->Run().gameCoin, 0);
}

// Invincibility has to stay off after the first and second chip and come on with the third, so the
// flag and its countdown are checked after each one against i == 2.
TEST(PickupTest, TheThirdChipOutsideBattleStartsTheItemInvincibility) {
    Open f;
    PlayerController& p = f.Player();
    Vec3 cell = f.NextCell();
    for (int i = 0; i < 3; ++i) {
        auto* chip = f.Put<GoldController>(TileThing::EnergyChip, cell);
        ASSERT_NE(chip, nullptr);
        ASSERT_TRUE(f.Until([&] { return chip->collected; }, 2)) << "chip " << i;
        EXPECT_EQ(p.isInInvincibleMode, i == 2) << "chip " << i;
        EXPECT_EQ(p.theTimeToCount > 0 && p.isCountingDownTime, i == 2);
        // The runner has moved on, so the cell is worked out afresh; the old one now lies under or
        // behind it.
        cell = f.NextCell();
    }
    EXPECT_FLOAT_EQ(p.theTimeToCountInBattle, 0) << "the item's, not the Battle energy's";
}

// With one level unlocked the draw can give nothing but "001". With five, each helper's level must
// lie between 1 and 5, and five draws must give at least two different characters; repeats are
// allowed.
TEST(PickupTest, HelpersAreDrawnFromTheUnlockedLevels) {
    for (int unlocked : {1, 5}) {
        Open f;
        f.mergeData.SetUnlockPlaneLevel(unlocked);
        std::set<std::string> seen;
        std::vector<HelpController*> helpers;
        const Vec3 from = f.NextCell();
        for (int i = 1; i <= 5; ++i)
            helpers.push_back(
                f.Put<HelpController>(TileThing::Helper, from + Vec3{1, 0, 1} * static_cast<float>(i)));
        f.Frames(1);
        for (HelpController* h : helpers) {
            ASSERT_NE(h, nullptr);
            seen.insert(h->helperIndex);
            EXPECT_GE(h->helperLevel, 1);
            EXPECT_LE(h->helperLevel, unlocked);
            EXPECT_EQ(h->helperIndex.size(), 3u);
        }
        if (unlocked == 1) {
            EXPECT_EQ(seen, std::set<std::string>{"001"});
        } else {
            EXPECT_GT(seen.size(), 1u);
        }
    }
}

TEST(PickupTest, AHelperTakenDuringAStepStandsOnTheTileItsLeadLeftAndMovesFromTheLeadsNextStep) {
    // Rolling helpers: a hopping follower keeps its own way.
    Open f;
    f.mergeData.SetUnlockPlaneLevel(1);
    PlayerController& p = f.Player();
    auto* helper = f.Put<HelpController>(TileThing::Helper, f.NextCell());
    f.Frames(1);
    ASSERT_TRUE(f.Until([&] { return !f.gm->Run().followers.empty(); }, 2));
    auto& first = *FollowerRunner(f.gm->Run(), false, 0);
    EXPECT_EQ(first.characterId, helper->helperIndex);
    EXPECT_TRUE(first.isFollower);
    EXPECT_EQ(first.tag, "FollowPlayer");
    EXPECT_EQ(first.followParent, &p);
    EXPECT_EQ(p.followChild, &first);
    EXPECT_EQ(f.gm->HelperCount(), 1);
    const Vec3 left = p.followChildSpwanPos;
    EXPECT_FLOAT_EQ(first.WorldPosition().x, left.x);
    EXPECT_FLOAT_EQ(first.WorldPosition().z, left.z);
    EXPECT_FALSE(first.Moving()) << "it waits for its lead's next step";
    const Vec3 leadFrom = p.StepTarget();
    ASSERT_TRUE(f.Until([&] { return first.Moving(); }, 2));
    EXPECT_EQ(p.followChildSpwanPos, leadFrom) << "the lead has just started a step";
    EXPECT_EQ(first.StepTarget(), leadFrom) << "onto the tile the lead has just left";
    f.Seconds(0.2);  // the helper's pick-up is gone by now

    // A second helper makes a chain of two, each one tile behind the runner in front.
    f.Put<HelpController>(TileThing::Helper, f.NextCell());
    ASSERT_TRUE(f.Until([&] { return f.gm->Run().followers.size() == 2; }, 2));
    auto& second = *FollowerRunner(f.gm->Run(), false, 1);
    EXPECT_EQ(second.followParent, &first);
    EXPECT_EQ(first.followChild, &second);
    for (int i = 0; i < 6; ++i) {
        const Vec3 firstFrom = first.StepTarget();
        const Vec3 leadAt = p.StepTarget();
        // Kept to the middle of the band, as a player's taps would.
        f.Head(leadAt.x - leadAt.z < 5);
        ASSERT_TRUE(f.Until([&] { return p.StepTarget() != leadAt; }, 2));
        f.Frames(1);
        EXPECT_EQ(first.StepTarget(), leadAt) << "step " << i;
        if (i > 0) {
            EXPECT_EQ(second.StepTarget(), firstFrom) << "step " << i;
        }
    }
    EXPECT_EQ(f.gm->HelperCount(), 2);
}

TEST(PickupTest, AnInvinciblePlayerCannotTakeAHelper) {
    Open f;
    PlayerController& p = f.Player();
    auto* helper = f.Put<HelpController>(TileThing::Helper, f.NextCell());
    p.StartCountDownTime();
    f.Frames(1);
    EXPECT_FALSE(helper->GetCollider()->isTrigger) << "solid for an invincible player";
    helper->OnTriggerEnter(*p.GetCollider());
    EXPECT_TRUE(f.gm->Run().followers.empty());
    p.isInInvincibleMode = false;
    f.Frames(1);
    EXPECT_TRUE(helper->GetCollider()->isTrigger);
}

TEST(PickupTest, AHelperReactsOnceLoveAsThePlayerComesOrACryOnceItIsPassed) {
    // A helper that the player's runner comes up to and passes: from twelve position numbers
    // ahead to eight behind, one number per frame.
    int loves = 0, cries = 0;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        RunFixture f(9, "001", seed);
        f.Start(GameMode::Level);
        f.Frames(1);
        auto* e = f.t.engine.Root().Add<HelperEmoji>(*f.t.ctx);
        HelperEmoji::Reaction first = HelperEmoji::Reaction::None;
        for (int ahead = 12; ahead >= -8; --ahead) {
            const Vec3 p = f.gm->Run().mPlayerController->WorldPosition();
            e->SetWorldPosition(p + Vec3{ahead * 0.5f, 0, ahead * 0.5f});
            e->Update(1.0f / 60);
            if (first == HelperEmoji::Reaction::None) first = e->reaction;
            ASSERT_EQ(e->reaction, first) << "never a second reaction";
        }
        if (e->reaction == HelperEmoji::Reaction::Love) ++loves;
        if (e->reaction == HelperEmoji::Reaction::Cry) {
            ++cries;
            EXPECT_TRUE(e->isShowBehide);
            EXPECT_GT(e->playerPos, e->helperPos) << "a cry only once passed";
        }
        EXPECT_TRUE(e->isShowFront) << "the far approach was tested";
    }
    // Love 1 - 0.4 x 0.2 = 92 % of the time, else a cry.
    EXPECT_GT(loves, 45);
    EXPECT_GT(cries, 0);
    EXPECT_EQ(loves + cries, 60);
}

TEST(PickupTest, OnlyThePlayersRunnerGetsTheMarkerAndOnlyInBattle) {
    for (GameMode mode : {GameMode::Level, GameMode::Endless, GameMode::Battle}) {
        RunFixture f(3);
        f.gm->ChooseMode(mode);
        f.gm->StartGame();
        f.gm->ConnectOtherPlayer();
        const bool battle = mode == GameMode::Battle;
        EXPECT_EQ(f.gm->Run().mPlayerController->playerMark != nullptr, battle) << GameModeName(mode);
        EXPECT_EQ(f.gm->Run().otherPlayerController != nullptr, battle);
        if (battle) {
            EXPECT_EQ(f.gm->Run().otherPlayerController->playerMark, nullptr) << "never on the rival";
        }
    }
}

TEST(PickupTest, TheMarkerGoesToTheFollowerWhoTakesTheLead) {
    RunFixture f(3);
    f.gm->ChooseMode(GameMode::Battle);
    f.gm->StartGame();
    f.gm->ConnectOtherPlayer();
    f.gm->GameStartPlay();
    f.Frames(2);
    f.gm->AddPlayFollower("002", false);
    PlayerController& lead = f.Player();
    Node* mark = lead.playerMark;
    ASSERT_NE(mark, nullptr);
    lead.Die(false);
    PlayerController& next = f.Player();
    ASSERT_NE(&next, &lead);
    EXPECT_EQ(next.playerMark, mark);
    EXPECT_EQ(mark->Parent(), &next);
    EXPECT_EQ(lead.playerMark, nullptr);
}

TEST(PickupTest, OnlyTheFirstLeadRunnerAcrossTheLineCounts) {
    for (bool rivalFirst : {false, true}) {
        Open f(GameMode::Battle, 3);
        FinishLine& line = *f.ground->finishLine;
        line.SetFinishEnable(true);
        PlayerController& first = rivalFirst ? f.Rival() : f.Player();
        PlayerController& second = rivalFirst ? f.Player() : f.Rival();
        line.Crossed(first);
        EXPECT_TRUE(f.gm->Run().levelSuccess);
        line.Crossed(second);
        EXPECT_EQ(line.crossings, 1);
        f.Seconds(3);
        const auto& calls = f.screens.calls;
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "end.Win"), rivalFirst ? 0 : 1);
        EXPECT_EQ(std::count(calls.begin(), calls.end(), "end.Loss"), rivalFirst ? 1 : 0)
            << "the rival's crossing is the player's loss";
    }
}

TEST(PickupTest, TheCameraBrakesInLevelAndBattleOnceStoppedButNeverInEndless) {
    for (GameMode mode : {GameMode::Level, GameMode::Battle, GameMode::Endless}) {
        Open f(mode, 3);
        // Kept alive without taps: an invincible runner keeps to the field.
        f.Player().StartCountDownTime();
        f.Seconds(1);
        ASSERT_GT(f.camera->speedFactor, 0.1f);
        f.gm->EnterCameraStop();
        for (int i = 0; i < 3; ++i) {
            f.Seconds(0.9);
            f.Player().StartCountDownTime();
        }
        ASSERT_EQ(f.gm->GetGameState(), GameState::Playing);
        const Vec3 at = f.camera->WorldPosition();
        f.Seconds(0.5);
        if (mode == GameMode::Endless) {
            EXPECT_GT(f.camera->speedFactor, 0.1f) << "Endless never brakes";
            EXPECT_NE(f.camera->WorldPosition(), at);
        } else {
            EXPECT_LE(f.camera->speedFactor, 0.0f) << GameModeName(mode);
            EXPECT_LT(std::fabs(f.camera->WorldPosition().x - at.x), 0.05f) << GameModeName(mode);
        }
    }
}

TEST(PickupTest, TheCameraStopZoneIsTheFinishRowAndEitherLeadRunnerSetsIt) {
    Open f(GameMode::Battle, 3);
    FinishLine& line = *f.ground->finishLine;
    line.EnteredCameraStop();
    EXPECT_FALSE(f.gm->Run().levelCameraStop) << "a disarmed line has no zone";
    line.SetFinishEnable(true);
    // The rival's runner reaching the zone first brakes the camera for both.
    Node* zone = line.Find("cameraStop");
    ASSERT_NE(zone, nullptr);
    zone->OnTriggerEnter(*f.Rival().GetCollider());
    EXPECT_TRUE(f.gm->Run().levelCameraStop);
}

TEST(PickupTest, AWallCelebratesOnlyOnceTheLevelIsWonAndTheRunnerIsNear) {
    int shown = 0;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        RunFixture f(3, "001", seed);
        f.Start(GameMode::Level);
        f.Frames(1);
        f.ClearField();
        const Vec3 p = f.Player().StepTarget();
        const int x = static_cast<int>(std::lround(p.x)), z = static_cast<int>(std::lround(p.z));
        auto* nearWall = As<ProtectWall>(f.ground->PutOnTile(TileThing::Wall, x + 1, z + 1));
        auto* farWall = As<ProtectWall>(f.ground->PutOnTile(TileThing::Wall, x + 5, z + 5));
        ASSERT_NE(nearWall, nullptr);
        ASSERT_NE(farWall, nullptr);
        f.Frames(2);
        EXPECT_FALSE(nearWall->isOpenParticle) << "nothing before the level is won";
        f.gm->GameSuccess(true);
        f.Frames(1);
        EXPECT_TRUE(nearWall->isOpenParticle);
        EXPECT_FALSE(farWall->isOpenParticle) << "ten position numbers away";
        const bool once = nearWall->particleShown;
        f.Frames(5);
        EXPECT_EQ(nearWall->particleShown, once) << "each wall decides once";
        shown += once;
    }
    EXPECT_GT(shown, 4);
    EXPECT_LT(shown, 22) << "3 in 10";
}

}  // namespace
}  // namespace mr
