// The run's state and the one control that changes it: who reaches them (and the screens' slots)
// through the context, how the screens hold their slots, and what each control call does to the state.
#include <gtest/gtest.h>

#include <type_traits>
#include <utility>

#include "GameManagerFixture.h"
#include "game/RunControl.h"
#include "game/RunState.h"

namespace mr {
namespace {

// Everyone but the game manager gets the run as a value to read.
static_assert(std::is_same_v<decltype(std::declval<const GameManager&>().Run()), const RunState&>);
static_assert(std::is_same_v<decltype(std::declval<const GameContext&>().Run()), const RunState&>);
static_assert(std::is_same_v<decltype(GameContext::runState), const RunState*>);
static_assert(std::is_same_v<decltype(GameContext::screenSlots), const ScreenSlots*>);

struct RunControlTest : testing::GameManagerFixture {
    // A second game manager on the same context, with the screens of a built scene.
    GameManager* AnotherManager() {
        auto* made = t.engine.Root().Add<GameManager>(
            *t.ctx, DefaultPlayerCharacters([this](const std::string& id) -> std::unique_ptr<IRunner> {
                return std::make_unique<HeadlessRunner>(*t.ctx, id);
            }));
        std::swap(made, gm);
        AddScreens();
        std::swap(made, gm);
        return made;
    }
};
using RunControlDeathTest = RunControlTest;

TEST_F(RunControlDeathTest, TheContextReachesTheRunOfTheManagerThatStands) {
    Make();
    EXPECT_EQ(&t.ctx->Run(), &gm->Run());
    EXPECT_EQ(&t.ctx->Control(), static_cast<RunControl*>(gm));
    EXPECT_EQ(&t.ctx->Screens(), &gm->Screens());
    // A reload builds the next scene's manager; the old one going must not take the new one's run.
    GameManager* old = gm;
    gm = AnotherManager();
    EXPECT_EQ(t.ctx->runState, &gm->Run()) << "the newest manager registers";
    old->Destroy();
    t.Run(1.0 / 60);
    EXPECT_EQ(t.ctx->runState, &gm->Run()) << "the old manager left the new one's run in place";
    EXPECT_EQ(t.ctx->runControl, static_cast<RunControl*>(gm));
    EXPECT_EQ(t.ctx->screenSlots, &gm->Screens());
    // With no manager left the run is out of reach, never a dangling one.
    t.engine.ClearScene();
    EXPECT_EQ(t.ctx->runState, nullptr);
    EXPECT_EQ(t.ctx->runControl, nullptr);
    EXPECT_EQ(t.ctx->screenSlots, nullptr);
    EXPECT_DEATH(t.ctx->Run(), "wiring fault: the scene has no GameManager");
    EXPECT_DEATH(t.ctx->Control(), "wiring fault: the scene has no GameManager");
    EXPECT_DEATH(t.ctx->Screens(), "wiring fault: the scene has no GameManager");
}

TEST_F(RunControlTest, AScreenThatGoesClearsOnlyASlotItStillHolds) {
    Make();
    testing::FakeScreen a{screens, "a"}, b{screens, "b"};
    // A screen built again before its old self goes takes the slot first; the old one leaving
    // must leave the new one there.
    struct Slot {
        const char* name;
        std::function<void(IScreen*)> add;
        std::function<void(IScreen*)> leave;
        std::function<const IScreen*()> held;
    } slots[] = {
        {"pause (required)", [&](IScreen* s) { gm->Register(&ScreenSlots::pausePanel, s); },
         [&](IScreen* s) { gm->Leave(&ScreenSlots::pausePanel, s); },
         [&] { return gm->Screens().pausePanel; }},
        {"revive (optional)", [&](IScreen* s) { gm->Register(&ScreenSlots::revivePanel, s); },
         [&](IScreen* s) { gm->Leave(&ScreenSlots::revivePanel, s); },
         [&] { return gm->Screens().revivePanel.Get(); }},
    };
    for (const Slot& slot : slots) {
        SCOPED_TRACE(slot.name);
        slot.add(&a);
        slot.add(&b);
        slot.leave(&a);
        EXPECT_EQ(slot.held(), &b);
        slot.leave(&b);
        EXPECT_EQ(slot.held(), nullptr);
    }
}

TEST_F(RunControlTest, AFollowerTakesTheLeadOfItsOwnSideOnly) {
    Make();
    StartRun(GameMode::Battle);
    gm->AddPlayAI();
    gm->GameStartPlay();
    const RunState& run = gm->Run();
    IRunner* lead = run.mPlayerController;
    IRunner* rivalLead = run.otherPlayerController;
    gm->FollowerTakesLead(false);
    EXPECT_EQ(run.mPlayerController, lead) << "no chain: the lead stays";
    gm->AddPlayFollower("003", false);
    gm->AddPlayFollower("004", false);
    gm->AddPlayFollower("005", true);
    IRunner* first = run.followers[0];
    IRunner* second = run.followers[1];
    IRunner* rivalFirst = run.otherfollowers[0];

    gm->FollowerTakesLead(false);
    EXPECT_EQ(run.mPlayerController, first);
    EXPECT_EQ(run.followers, std::vector<IRunner*>{second});
    EXPECT_EQ(run.otherPlayerController, rivalLead);
    EXPECT_EQ(run.otherfollowers, std::vector<IRunner*>{rivalFirst});

    gm->FollowerTakesLead(true);
    EXPECT_EQ(run.otherPlayerController, rivalFirst);
    EXPECT_TRUE(run.otherfollowers.empty());
    EXPECT_EQ(run.mPlayerController, first);
    EXPECT_EQ(run.Lead(false), first);
    EXPECT_EQ(run.Lead(true), rivalFirst);
}

TEST_F(RunControlTest, EachPickupAddsToItsOwnTotal) {
    Make();
    StartRun(GameMode::Level);
    const RunState& run = gm->Run();
    gm->Collect(RunPickup::Coin);
    gm->Collect(RunPickup::Coin, 10);
    gm->Collect(RunPickup::Gem, 2);
    EXPECT_EQ(run.gameCoin, 11);
    EXPECT_EQ(run.gameGem, 2);
    gm->Collect(RunPickup::Gem);
    EXPECT_EQ(run.gameCoin, 11);
    EXPECT_EQ(run.gameGem, 3);
}

TEST_F(RunControlTest, TheReviveIsOfferedOnceARunAndItsScreenClosingEndsTheOffer) {
    Make();
    StartRun(GameMode::Level);
    const RunState& run = gm->Run();
    EXPECT_FALSE(run.isReviveShow || run.hasRevive);
    gm->GameRevive();
    EXPECT_TRUE(run.isReviveShow);
    EXPECT_TRUE(run.hasRevive);
    EXPECT_EQ(screens.Count("revive.Show"), 1);
    gm->ReviveOfferClosed();
    EXPECT_FALSE(run.isReviveShow);
    EXPECT_TRUE(run.hasRevive) << "one offer a run";
    StartRun(GameMode::Level);
    EXPECT_FALSE(run.hasRevive) << "a new run may be offered one again";
}

}  // namespace
}  // namespace mr
