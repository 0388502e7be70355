// How the game manager is wired into its scene: the screens it needs (a missing one is a wiring
// fault), the optional ones, the ad facade it sets up and the class-level events it leaves.
#include <gtest/gtest.h>

#include <functional>

#include "GameManagerFixture.h"
#include "services/SimulatedAdPlugin.h"

namespace mr {
namespace {

using GameManagerTest = testing::GameManagerFixture;
using GameManagerDeathTest = testing::GameManagerFixture;

TEST_F(GameManagerDeathTest, AScreenMissingAtTheStartIsAWiringFault) {
    struct Case {
        const char* name;
        std::function<void(GameManager&)> leaveOut;
    };
    // Each screen every scene has, left out in turn: the first frame names it.
    const Case cases[] = {
        {"StartPanel", [](GameManager& g) { g.Register(&ScreenSlots::startPanel, nullptr); }},
        {"GamePanel", [](GameManager& g) { g.Register(&ScreenSlots::gamePanel, nullptr); }},
        {"EndPanel", [](GameManager& g) { g.Register(&ScreenSlots::endPanel, nullptr); }},
        {"PausePanel", [](GameManager& g) { g.Register(&ScreenSlots::pausePanel, nullptr); }},
        {"SettingPanel", [](GameManager& g) { g.Register(&ScreenSlots::settingPanel, nullptr); }},
        {"MergePanel", [](GameManager& g) { g.Register(&ScreenSlots::mergePanel, nullptr); }},
        {"GroundManager", [](GameManager& g) { g.Register(&ScreenSlots::ground, nullptr); }},
    };
    for (const Case& c : cases) {
        t.engine.ClearScene();
        Build();
        c.leaveOut(*gm);
        EXPECT_DEATH(t.Run(1.0 / 60), std::string("wiring fault: the scene started without ") + c.name);
    }
    // All of them there: the scene starts.
    t.engine.ClearScene();
    Make();
    EXPECT_TRUE(gm->Started());
}

TEST_F(GameManagerDeathTest, AScreenThatGoesBeforeItIsUsedIsAWiringFault) {
    Make();
    StartRun(GameMode::Level);
    gm->Register(&ScreenSlots::endPanel, nullptr);  // the end screen went away while the run was on
    gm->GameSuccess(true);
    EXPECT_DEATH(t.Run(2.1), "wiring fault: the game manager has no end screen");
}

TEST_F(GameManagerDeathTest, AnOptionalScreenIsAskedForBeforeUse) {
    Make(/*withRevive=*/false);
    EXPECT_FALSE(gm->Screens().revivePanel);
    EXPECT_EQ(gm->Screens().revivePanel.Get(), nullptr);
    EXPECT_DEATH(gm->Screens().revivePanel->Show(), "wiring fault: an optional screen was used");
    gm->Register(&ScreenSlots::revivePanel, &revive);
    EXPECT_TRUE(gm->Screens().revivePanel);
    EXPECT_TRUE(gm->Screens().revivePanel == &revive);
}

TEST_F(GameManagerTest, CreationSetsUpTheAdFacadeEveryTime) {
    Make();
    EXPECT_EQ(t.ctx->sdk->SimulatedPlugin().initializeCount, 1)
        << "the manager; the facade's own start skips";
    t.engine.ClearScene();
    Make();
    EXPECT_EQ(t.ctx->sdk->SimulatedPlugin().initializeCount, 1) << "a new facade, set up by the new manager";
    EXPECT_TRUE(t.process.Get<SdkStatics>().Inited);
}

TEST_F(GameManagerTest, AGoneManagerLeavesNoHandlerOnTheClassLevelEvents) {
    Make();
    auto& runners = t.process.Get<RunnerEvents>();
    EXPECT_FALSE(runners.PlayerDied.Empty());
    gm->SetActive(false);
    EXPECT_TRUE(runners.PlayerDied.Empty()) << "a disabled manager does not listen";
    gm->SetActive(true);
    t.engine.ClearScene();
    EXPECT_TRUE(runners.PlayerDied.Empty());
    EXPECT_TRUE(runners.PlayerStarted.Empty());
    EXPECT_EQ(t.ctx->gameManager, nullptr);
}

}  // namespace
}  // namespace mr
