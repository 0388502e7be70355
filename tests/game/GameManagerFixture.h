#pragma once
// The game manager on a bare scene: the services it uses, the board it saves, and screens that only
// record what they were asked to do.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "../data/TestContext.h"
#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "game/GameManager.h"
#include "game/HeadlessRunner.h"
#include "game/SoundManager.h"
#include "merge/MergeBoardScene.h"
#include "services/SDKManager.h"
#include "services/SimulatedAdPlugin.h"

namespace mr::testing {

// What the screens were asked to do, in order.
struct ScreenLog {
    std::vector<std::string> calls;
    // Compares the whole recorded text, such as "revive.Show". A misspelt name counts as 0, so a
    // check that something was not called would pass for the wrong reason.
    int Count(const std::string& c) const {
        return static_cast<int>(std::count(calls.begin(), calls.end(), c));
    }
};
struct FakeScreen : IScreen {
    FakeScreen(ScreenLog& l, std::string n) : log(l), name(std::move(n)) {}
    void Show() override { log.calls.push_back(name + ".Show"); }
    void Hide() override { log.calls.push_back(name + ".Hide"); }
    void* CastTo(CastKey key) override { return CastStep<IScreen>(this, key); }
    ScreenLog& log;
    std::string name;
};
struct FakeHud : IGamePanel {
    explicit FakeHud(ScreenLog& l) : log(l) {}
    void Show() override { log.calls.push_back("hud.Show"); }
    void Hide() override { log.calls.push_back("hud.Hide"); }
    void StartConnect() override { log.calls.push_back("hud.StartConnect"); }
    void* CastTo(CastKey key) override { return CastStep<IGamePanel>(this, key); }
    ScreenLog& log;
};
struct FakeEnd : IEndPanel {
    explicit FakeEnd(ScreenLog& l) : log(l) {}
    void Show() override { log.calls.push_back("end.Show"); }
    // The result goes into the log as end.Win or end.Loss, apart from the end.Show of the overload
    // without a result.
    void Show(bool success) override { log.calls.push_back(success ? "end.Win" : "end.Loss"); }
    void Hide() override { log.calls.push_back("end.Hide"); }
    void* CastTo(CastKey key) override { return CastStep<IEndPanel>(this, key); }
    ScreenLog& log;
};
struct FakeMerge : IMergePanel {
    explicit FakeMerge(ScreenLog& l) : log(l) {}
    void Show() override { log.calls.push_back("merge.Show"); }
    void Hide() override { log.calls.push_back("merge.Hide"); }
    void* CastTo(CastKey key) override { return CastStep<IMergePanel>(this, key); }
    void SetPlayNumLabels(const std::string& e, const std::string& b) override {
        // Both labels go into one entry, so a test has to match them together, separated by a
        // space.
        log.calls.push_back("merge.PlayNum " + e + " " + b);
    }
    ScreenLog& log;
};
struct FakeGround : IWorldGround {
    void InitWorldGround() override { ++builds; }
    void* CastTo(CastKey key) override { return CastStep<IWorldGround>(this, key); }
    int builds = 0;
};
struct FakeFade : Node, IBlackFade {
    FakeFade() : Node("BlackFade") {}
    void ShowLoading() override { ++loadings; }
    void Fade() override { ++fades; }
    bool Covering() const override { return false; }  // gone the moment it fades
    void* CastTo(CastKey key) override { return CastStep<Node, IBlackFade>(this, key); }
    int loadings = 0, fades = 0;
};

struct GameManagerFixture : ::testing::Test {
    // Order matters in these members: the references below bind to parts of t, and the fakes keep
    // a reference to screens, so both have to be declared before their users.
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

    GameManagerFixture() {
        t.ctx->requestReload = [this] { ++reloads; };
    }
    // Builds the game manager with the services it uses and the board it saves, and gives it the
    // recording screens. Without `withRevive` the build has no revive offer, as builds before that
    // screen have not.
    void Build(bool withRevive = true) {
        t.engine.Root().Add<SoundManager>(*t.ctx);
        // The screens are stand-ins: the plug-in is the simulated one whose videos end by themselves.
        auto* sdk = t.engine.Root().Add<SDKManager>(*t.ctx);
        sdk->SetProvider(&sdk->SimulatedPlugin());
        gm = t.engine.Root().Add<GameManager>(
            *t.ctx, DefaultPlayerCharacters([this](const std::string& id) -> std::unique_ptr<IRunner> {
                return std::make_unique<HeadlessRunner>(*t.ctx, id);
            }));
        BuildMergeBoard(*t.ctx);
        AddScreens();
        if (withRevive) gm->Register(&ScreenSlots::revivePanel, &revive);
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
        gm->Register(&ScreenSlots::startPanel, &start);
        gm->Register(&ScreenSlots::gamePanel, &hud);
        gm->Register(&ScreenSlots::endPanel, &end);
        gm->Register(&ScreenSlots::pausePanel, &pause);
        gm->Register(&ScreenSlots::settingPanel, &settings);
        gm->Register(&ScreenSlots::mergePanel, &merge);
        gm->Register(&ScreenSlots::ground, &ground);
    }
    HeadlessRunner* Player() { return As<HeadlessRunner>(gm->Run().mPlayerController); }
    HeadlessRunner* Opponent() { return As<HeadlessRunner>(gm->Run().otherPlayerController); }
    void StartRun(GameMode mode) {
        screens.calls.clear();
        gm->ChooseMode(mode);
        gm->StartGame();
    }
};

}  // namespace mr::testing
