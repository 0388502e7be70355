// The game manager's own rules: creation and start, state changes, runs in each mode, revives,
// runners and followers, vibration and the stored switches.
#include "game/GameManager.h"

#include <gtest/gtest.h>

#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "data/TestContext.h"
#include "game/HeadlessRunner.h"
#include "game/SoundManager.h"
#include "merge/MergeBoardScene.h"
#include "merge/MergeManager.h"
#include "services/LocalNotifications.h"
#include "services/SDKManager.h"
#include "services/SimulatedAdPlugin.h"

namespace mr {
namespace {

// What the screens were asked to do, in order.
struct ScreenLog {
    std::vector<std::string> calls;
    int Count(const std::string& c) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), c));
    }
};
struct FakeScreen : IScreen {
    FakeScreen(ScreenLog& l, std::string n) : log(l), name(std::move(n)) {}
    void Show() override { log.calls.push_back(name + ".Show"); }
    void Hide() override { log.calls.push_back(name + ".Hide"); }
    ScreenLog& log;
    std::string name;
};
struct FakeHud : IGamePanel {
    explicit FakeHud(ScreenLog& l) : log(l) {}
    void Show() override { log.calls.push_back("hud.Show"); }
    void Hide() override { log.calls.push_back("hud.Hide"); }
    void StartConnect() override { log.calls.push_back("hud.StartConnect"); }
    ScreenLog& log;
};
struct FakeEnd : IEndPanel {
    explicit FakeEnd(ScreenLog& l) : log(l) {}
    void Show() override { log.calls.push_back("end.Show"); }
    void Show(bool success) override { log.calls.push_back(success ? "end.Win" : "end.Loss"); }
    void Hide() override { log.calls.push_back("end.Hide"); }
    ScreenLog& log;
};
struct FakeMerge : IMergePanel {
    explicit FakeMerge(ScreenLog& l) : log(l) {}
    void Show() override { log.calls.push_back("merge.Show"); }
    void Hide() override { log.calls.push_back("merge.Hide"); }
    void SetPlayNumLabels(const std::string& e, const std::string& b) override {
        log.calls.push_back("merge.PlayNum " + e + " " + b);
    }
    ScreenLog& log;
};
struct FakeGround : IWorldGround {
    void InitWorldGround() override { ++builds; }
    int builds = 0;
};
struct FakeFade : Node, IBlackFade {
    FakeFade() : Node("BlackFade") {}
    void ShowLoading() override { ++loadings; }
    void Fade() override { ++fades; }
    int loadings = 0, fades = 0;
};

struct GameManagerTest : ::testing::Test {
    testing::TestContext t;
    MergeDataManager& mergeData = t.mergeData;
    LevelDataManager& levelData = t.levelData;
    ScreenLog screens;
    FakeHud hud{screens};
    FakeEnd end{screens};
    FakeMerge merge{screens};
    FakeScreen start{screens, "start"}, pause{screens, "pause"}, settings{screens, "settings"};
    FakeScreen revive{screens, "revive"};
    FakeGround ground;
    GameManager* gm = nullptr;
    std::vector<std::pair<GameState, GameState>> changes;
    Connection stateChanges;
    int reloads = 0;

    GameManagerTest() {
        t.ctx->requestReload = [this] { ++reloads; };
    }
    // Builds the game manager with the services it uses and the board it saves, and gives it the
    // recording screens. Without `withRevive` the build has no revive offer, as builds before that
    // screen have not.
    void Build(bool withRevive = true) {
        t.engine.Root().Add<SoundManager>(*t.ctx);
        t.engine.Root().Add<SDKManager>(*t.ctx);
        gm = t.engine.Root().Add<GameManager>(
            *t.ctx, DefaultPlayerCharacters([this](const std::string& id) -> std::unique_ptr<IRunner> {
                return std::make_unique<HeadlessRunner>(*t.ctx, id);
            }));
        BuildMergeBoard(*t.ctx);
        AddScreens();
        if (withRevive) gm->revivePanel = &revive;
        stateChanges = gm->Statics().GameStateChanged.Connect([this](GameState n, GameState o) {
            changes.push_back({n, o});
        });
    }
    // Builds and runs the scene's first frame (the start).
    void Make(bool withRevive = true) {
        Build(withRevive);
        t.Run(1.0 / 60);
    }
    // The screens every built scene has.
    void AddScreens() {
        gm->startPanel = &start;
        gm->gamePanel = &hud;
        gm->endPanel = &end;
        gm->pausePanel = &pause;
        gm->settingPanel = &settings;
        gm->mergePanel = &merge;
        gm->ground = &ground;
    }
    HeadlessRunner* Player() { return dynamic_cast<HeadlessRunner*>(gm->mPlayerController); }
    HeadlessRunner* Opponent() { return dynamic_cast<HeadlessRunner*>(gm->otherPlayerController); }
    void StartRun(GameMode mode) {
        screens.calls.clear();
        gm->currentGameMode = mode;
        gm->StartGame();
    }
};

TEST_F(GameManagerTest, CreationAndStartOnAnEmptyStore) {
    Make();
    EXPECT_EQ(t.ctx->gameManager, gm);
    EXPECT_EQ(t.engine.targetFrameRate, 60);
    EXPECT_FALSE(t.engine.vSync);
    EXPECT_EQ(t.prefs->GetString("QIM_CURRENT_CHARACTER"), "001");
    EXPECT_EQ(gm->currentTheme, E_WorldTheme::Japan);
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(Player()->characterId, "001");
    EXPECT_EQ(Player()->WorldPosition(), (Vec3{2, 0.6f, -2}));
    EXPECT_FALSE(Player()->isAI);
    EXPECT_EQ(gm->GetGameState(), GameState::Prepare);
    EXPECT_TRUE(changes.empty()) << "the start sets Prepare without an event";
    EXPECT_EQ(ground.builds, 1);
    // A first start is a new day: the tickets are restored and shown.
    EXPECT_EQ(screens.calls, (std::vector<std::string>{"merge.Show", "merge.PlayNum 3/3 5/5"}));
    EXPECT_EQ(levelData.TodayEndlessPlayNum(), 3);
    EXPECT_EQ(t.Saved("GetDailyGiftDay").empty(), false);
}

TEST_F(GameManagerTest, ANewDayRestoresTheTicketsAndTheSameDayDoesNot) {
    levelData.SetTodayEndlessPlayNum(0);
    levelData.SetTodayBattlePlayNum(1);
    t.prefs->SetString("GetDailyGiftDay", DailyTimers::FormatDate(ToCivil(t.device.clock.NowMs()).date));
    Make();
    EXPECT_EQ(levelData.TodayEndlessPlayNum(), 0);
    EXPECT_EQ(levelData.TodayBattlePlayNum(), 1);
    t.engine.ClearScene();
    t.device.clock.AdvanceMs(86400000);
    Make();
    EXPECT_EQ(levelData.TodayEndlessPlayNum(), 3);
    EXPECT_EQ(levelData.TodayBattlePlayNum(), 5);
}

TEST_F(GameManagerTest, TheChosenCharacterDecidesTheThemeAndAnUnknownOneFallsBack) {
    t.prefs->SetString("QIM_CURRENT_CHARACTER", "014");
    Make();
    EXPECT_EQ(gm->currentTheme, E_WorldTheme::Christmas);
    EXPECT_EQ(Player()->characterId, "014");
    t.prefs->SetString("QIM_CURRENT_CHARACTER", "");
    gm->InitPlayer();
    EXPECT_EQ(t.prefs->GetString("QIM_CURRENT_CHARACTER"), "001") << "an empty id is stored as 001";
    t.prefs->SetString("QIM_CURRENT_CHARACTER", "404");
    gm->InitPlayer();
    ASSERT_NE(Player(), nullptr) << "an id the build does not know still gives a runner";
    EXPECT_EQ(Player()->characterId, "001");
    EXPECT_TRUE(t.log.Contains("no runner for character \"404\""));
}

TEST_F(GameManagerTest, RemindersOnlyOnTheFirstLoadAndFromUnitLevelSix) {
    auto& pending = t.process.Get<RecordedNotifications>().pending;
    mergeData.SetUnlockPlaneLevel(5);
    Make();
    EXPECT_TRUE(pending.empty());
    t.engine.ClearScene();
    mergeData.SetUnlockPlaneLevel(6);
    Make();
    EXPECT_FALSE(pending.empty());
    const size_t scheduled = pending.size();
    EXPECT_EQ(pending.back().delay, std::chrono::minutes(2880));
    t.engine.ClearScene();
    t.process.Get<GameManagerStatics>().GameCount = 1;  // a run has ended since the app started
    pending.clear();
    Make();
    EXPECT_TRUE(pending.empty()) << "later loads register nothing (had " << scheduled << ")";
}

TEST_F(GameManagerTest, EveryStateChangeRaisesTheEventOnce) {
    Make();
    gm->SetGameState(GameState::Prepare);
    EXPECT_TRUE(changes.empty());
    gm->SetGameState(GameState::Playing);
    gm->SetGameState(GameState::Playing);
    gm->SetGameState(GameState::GameOver);
    EXPECT_EQ(changes,
              (std::vector<std::pair<GameState, GameState>>{{GameState::Playing, GameState::Prepare},
                                                            {GameState::GameOver, GameState::Playing}}));
}

TEST_F(GameManagerTest, StartingARunResetsItAndShowsTheHud) {
    auto* fade = t.engine.Root().Add<FakeFade>();
    Make();
    gm->gameCoin = 40;
    gm->gameGem = 2;
    gm->hasRevive = gm->levelSuccess = gm->levelCameraStop = true;
    gm->Statics().HelperCount = 3;
    IRunner* oldRunner = gm->mPlayerController;
    StartRun(GameMode::Level);
    EXPECT_EQ(gm->gameCoin, 0);
    EXPECT_EQ(gm->gameGem, 0);
    EXPECT_FALSE(gm->hasRevive || gm->levelSuccess || gm->levelCameraStop);
    EXPECT_EQ(gm->HelperCount(), 0);
    EXPECT_NE(gm->mPlayerController, oldRunner);
    EXPECT_TRUE(oldRunner->IsDestroying());
    EXPECT_EQ(ground.builds, 2);
    EXPECT_EQ(screens.calls, (std::vector<std::string>{"merge.Hide", "hud.Show"}));
    EXPECT_EQ(gm->GetGameState(), GameState::Playing);
    EXPECT_EQ(fade->loadings, 1);
    EXPECT_EQ(fade->fades, 2) << "once at the start, once when the run begins";
}

TEST_F(GameManagerTest, BattleWaitsForTheOpponentSearch) {
    Make();
    StartRun(GameMode::Battle);
    EXPECT_EQ(gm->GetGameState(), GameState::Prepare);
    EXPECT_TRUE(gm->Statics().IsConnectOtherPlayer);
    EXPECT_EQ(screens.calls.back(), "hud.StartConnect");
    // The search picks the opponent, creates it and lets the runners go.
    gm->CurrentAICharacterIndex = "009";
    gm->AddPlayAI();
    ASSERT_NE(Opponent(), nullptr);
    EXPECT_EQ(Opponent()->characterId, "009");
    EXPECT_TRUE(Opponent()->isAI);
    EXPECT_EQ(Opponent()->WorldPosition(), (Vec3{3, 0.6f, -3}));
    gm->GameStartPlay();
    EXPECT_EQ(gm->GetGameState(), GameState::Playing);
    EXPECT_FALSE(gm->Statics().IsConnectOtherPlayer);
}

TEST_F(GameManagerTest, AFinishLineCrossingEndsTheRunTwoSecondsLater) {
    struct Case {
        GameMode mode;
        bool playerCrossed;
        const char* endScreen;
    } cases[] = {
        {GameMode::Level, true, "end.Win"},
        {GameMode::Battle, true, "end.Win"},
        {GameMode::Battle, false, "end.Loss"},  // the opponent was first: the level still rises
    };
    Make();
    int level = levelData.GameLevel();
    int count = gm->GameCount();
    for (const auto& c : cases) {
        gm->SetGameState(GameState::Prepare);
        StartRun(c.mode);
        gm->GameStartPlay();
        gm->GameSuccess(c.playerCrossed);
        EXPECT_TRUE(gm->levelSuccess);
        EXPECT_EQ(levelData.GameLevel(), ++level);
        EXPECT_EQ(gm->GameCount(), ++count);
        gm->GameSuccess(true);  // a second runner over the line
        EXPECT_EQ(levelData.GameLevel(), level) << "one crossing per run counts";
        t.Run(1.9);
        EXPECT_EQ(gm->GetGameState(), GameState::Playing);
        t.Run(0.15);
        EXPECT_EQ(gm->GetGameState(), GameState::GameOver);
        EXPECT_EQ(std::vector<std::string>(screens.calls.end() - 2, screens.calls.end()),
                  (std::vector<std::string>{"hud.Hide", c.endScreen}));
        EXPECT_EQ(screens.Count("end.Win") + screens.Count("end.Loss"), 1);
    }
}

TEST_F(GameManagerTest, ADeathEndsTheRunHalfASecondLaterOnce) {
    struct Case {
        GameMode mode;
        bool opponentDies;
        const char* endScreen;
    } cases[] = {
        {GameMode::Level, false, "end.Loss"},
        {GameMode::Endless, false, "end.Win"},  // Endless always ends in the success form
        {GameMode::Battle, false, "end.Loss"},
        {GameMode::Battle, true, "end.Win"},
    };
    Make();
    for (const auto& c : cases) {
        gm->SetGameState(GameState::Prepare);
        StartRun(c.mode);
        if (c.mode == GameMode::Battle) gm->AddPlayAI();
        gm->GameStartPlay();
        const int count = gm->GameCount();
        HeadlessRunner* dying = c.opponentDies ? Opponent() : Player();
        dying->Die();
        EXPECT_EQ(gm->GetGameState(), GameState::GameOver);
        EXPECT_EQ(gm->GameCount(), count + 1);
        gm->GameOver();  // a second end (the other side's death, a late revive answer)
        EXPECT_EQ(gm->GameCount(), count + 1);
        t.Run(0.45);
        EXPECT_EQ(screens.Count(c.endScreen), 0);
        t.Run(0.1);
        EXPECT_EQ(screens.Count("end.Win") + screens.Count("end.Loss"), 1);
        EXPECT_EQ(screens.calls.back(), c.endScreen);
    }
}

TEST_F(GameManagerTest, ReviveOfferOnlyWhilePlayingAndAGrantedOneStandsUpAgain) {
    Make();
    gm->GameRevive();
    EXPECT_EQ(screens.Count("revive.Show"), 0) << "outside Playing nothing shows";
    StartRun(GameMode::Level);
    Player()->localPosition = {7, 0.6f, 4};
    gm->isReviveShow = gm->hasRevive = true;
    gm->GameRevive();
    EXPECT_EQ(screens.Count("revive.Show"), 1);
    IRunner* fallen = gm->mPlayerController;
    gm->ReviveOK();
    EXPECT_FALSE(gm->isReviveShow);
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
    gm->isReviveShow = gm->hasRevive = true;
    gm->GameRevive();
    gm->ReviveCancel();
    EXPECT_FALSE(gm->isReviveShow);
    EXPECT_EQ(gm->GameCount(), count + 1);
    gm->ReviveCancel();  // a late second answer
    t.Run(1);
    EXPECT_EQ(gm->GameCount(), count + 1);
    EXPECT_EQ(screens.Count("end.Win"), 1);
}

TEST_F(GameManagerTest, FollowersFormAChainBehindTheirLead) {
    Make();
    StartRun(GameMode::Battle);
    gm->AddPlayAI();
    gm->mPlayerController->movingTime = 0.25f;
    gm->AddPlayFollower("003", false);
    gm->AddPlayFollower("004", false);
    gm->AddPlayFollower("005", true);
    ASSERT_EQ(gm->followers.size(), 2u);
    ASSERT_EQ(gm->otherfollowers.size(), 1u);
    IRunner* lead = gm->mPlayerController;
    IRunner* first = gm->followers[0];
    IRunner* second = gm->followers[1];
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
        EXPECT_EQ(dynamic_cast<HeadlessRunner*>(f)->followerEffects, 1);
    }
    EXPECT_TRUE(gm->otherfollowers[0]->isAI);
    EXPECT_EQ(gm->otherfollowers[0]->followParent, gm->otherPlayerController);
    // A new lead runner starts a new chain.
    gm->AddPlayer({1, 0.6f, 1});
    EXPECT_TRUE(gm->followers.empty());
}

TEST_F(GameManagerTest, RestartSavesAndReloadsAfterAFifthOfASecond) {
    Make();
    gm->RestartGame();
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
    gm->ReviveCancel();
}

using GameManagerDeathTest = GameManagerTest;

TEST_F(GameManagerDeathTest, AScreenMissingAtTheStartIsAWiringFault) {
    struct Case {
        const char* name;
        std::function<void(GameManager&)> leaveOut;
    };
    // Each screen every scene has, left out in turn: the first frame names it.
    const Case cases[] = {
        {"StartPanel", [](GameManager& g) { g.startPanel = nullptr; }},
        {"GamePanel", [](GameManager& g) { g.gamePanel = nullptr; }},
        {"EndPanel", [](GameManager& g) { g.endPanel = nullptr; }},
        {"PausePanel", [](GameManager& g) { g.pausePanel = nullptr; }},
        {"SettingPanel", [](GameManager& g) { g.settingPanel = nullptr; }},
        {"MergePanel", [](GameManager& g) { g.mergePanel = nullptr; }},
        {"GroundManager", [](GameManager& g) { g.ground = nullptr; }},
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
    gm->endPanel = nullptr;  // the end screen went away while the run was on
    gm->GameSuccess(true);
    EXPECT_DEATH(t.Run(2.1), "wiring fault: the game manager has no end screen");
}

TEST_F(GameManagerDeathTest, AnOptionalScreenIsAskedForBeforeUse) {
    Make(/*withRevive=*/false);
    EXPECT_FALSE(gm->revivePanel);
    EXPECT_EQ(gm->revivePanel.Get(), nullptr);
    EXPECT_DEATH(gm->revivePanel->Show(), "wiring fault: an optional screen was used");
    gm->revivePanel = &revive;
    EXPECT_TRUE(gm->revivePanel);
    EXPECT_TRUE(gm->revivePanel == &revive);
}

TEST_F(GameManagerTest, VibrationFollowsTheStoredSwitch) {
    Make();
    gm->HandheldVibrate(0);
    gm->HandheldVibrate(1);
    EXPECT_EQ(t.device.haptics.light, 1);
    EXPECT_EQ(t.device.haptics.vibrations, 1);
    gm->SetVibration(1);
    EXPECT_EQ(t.Saved("QIM_VIBRATION"), "1");
    gm->HandheldVibrate(0);
    gm->HandheldVibrate(2);
    EXPECT_EQ(t.device.haptics.light, 1);
    EXPECT_EQ(t.device.haptics.vibrations, 1);
    t.services.haptics = nullptr;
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
    gm->SetHasDownLoadOsquen(2);
    EXPECT_EQ(t.Saved("QIM_BATTERY_SAVE"), "1");
    EXPECT_TRUE(gm->HasDownLoadVarnoly());
    EXPECT_FALSE(gm->HasDownLoadKeltrim());
    EXPECT_TRUE(gm->HasDownLoadOsquen());
    EXPECT_EQ(t.Saved("QIM_DOWNLOAD_OSQUEN"), "2");
    EXPECT_FALSE(t.prefs->Dirty());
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

}  // namespace
}  // namespace mr

namespace mr {
namespace {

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
