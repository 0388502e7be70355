#pragma once
// A run without real screens: the stores, the sound, score and ad services, the game manager with
// the real runners, the tile field, its camera and the tutorial progress, on a bare engine; the
// screens every scene has are recording stand-ins. Tests
// start runs, shape the field tile by tile and run frames of 1/60 s.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "data/TestContext.h"
#include "game/CoinManager.h"
#include "game/GameManager.h"
#include "game/GameManagerFixture.h"
#include "game/ScoreManager.h"
#include "game/SoundManager.h"
#include "runner/CameraController.h"
#include "runner/FieldObjects.h"
#include "runner/GroundManager.h"
#include "runner/PlayerController.h"
#include "runner/RunRunners.h"
#include "runner/TrapController.h"
#include "screens/TutorialManager.h"
#include "services/SDKManager.h"

namespace mr::testing {

// A screen that only counts what it was asked to do.
struct CountingScreen : IScreen {
    void Show() override { ++shows; }
    void Hide() override { ++hides; }
    void* CastTo(CastKey key) override { return CastStep<IScreen>(this, key); }
    int shows = 0, hides = 0;
};

struct RunFixture {
    TestContext t;
    MergeDataManager& mergeData = t.mergeData;
    LevelDataManager& levelData = t.levelData;
    GameManager* gm = nullptr;
    GroundManager* ground = nullptr;
    CameraController* camera = nullptr;
    TutorialManager* tutorial = nullptr;
    ScoreManager* scores = nullptr;
    CoinManager* coins = nullptr;
    int died = 0;  // PlayerDied raised
    // The screens every scene has, as recorders.
    ScreenLog screens;
    FakeHud hud{screens};
    FakeEnd end{screens};
    FakeMerge merge{screens};
    FakeScreen start{screens, "start"}, pause{screens, "pause"}, settings{screens, "settings"};
    Connection diedHandler;

    // `level`: the stored game level; `character`: the chosen character.
    explicit RunFixture(int level = 1, const std::string& character = "001", uint64_t seed = 7) {
        t.random.Seed(seed);
        levelData.SetGameLevel(level);
        t.prefs->SetString(GameManager::CURRENT_CHARACTER_KEY, character);
        Node& root = t.engine.Root();
        root.Add<SoundManager>(*t.ctx);
        root.Add<SDKManager>(*t.ctx);
        coins = root.Add<CoinManager>(*t.ctx);
        scores = root.Add<ScoreManager>(*t.ctx);
        tutorial = root.Add<TutorialManager>(*t.ctx);
        GameContext& ctx = *t.ctx;
        gm = root.Add<GameManager>(
            ctx, DefaultPlayerCharacters([&ctx](const std::string& id) -> std::unique_ptr<IRunner> {
                return std::make_unique<PlayerController>(ctx, id);
            }));
        // These tests time steps from the run's start; the ready beat has tests of its own.
        gm->SetReadyBeat(0);
        gm->Register(&ScreenSlots::startPanel, &start);
        gm->Register(&ScreenSlots::gamePanel, &hud);
        gm->Register(&ScreenSlots::endPanel, &end);
        gm->Register(&ScreenSlots::pausePanel, &pause);
        gm->Register(&ScreenSlots::settingPanel, &settings);
        gm->Register(&ScreenSlots::mergePanel, &merge);
        ground = root.Add<GroundManager>(ctx);
        camera = root.Add<CameraController>(ctx);
        diedHandler = ctx.process.Get<RunnerEvents>().PlayerDied.Connect([this](IRunner*) { ++died; });
        t.Run(1.0 / 60);
    }

    // What a mode button does; Battle also gets its rival and goes at once.
    void Start(GameMode mode) {
        gm->ChooseMode(mode);
        gm->StartGame();
        if (mode == GameMode::Battle) {
            gm->AddPlayAI();
            gm->GameStartPlay();
        }
    }
    PlayerController& Player() { return *PlayerRunner(gm->Run()); }
    PlayerController& Rival() { return *RivalRunner(gm->Run()); }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) t.engine.Tick(1.0 / 60.0);
    }
    void Seconds(double s) { Frames(static_cast<int>(s * 60 + 0.5)); }
    // Frames until `done` holds, at most `seconds`; whether it held.
    template <class F>
    bool Until(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) t.engine.Tick(1.0 / 60.0);
        return done();
    }
    // Frames until the player's runner has begun another step; returns that step's move.
    Vec3 NextStep() {
        PlayerController& p = Player();
        const Vec3 from = p.StepTarget();
        Until([&] { return p.StepTarget() != from || p.isDie; }, 3);
        return p.StepMove();
    }
    // Clears every row of what it carries: a plain band of tiles (a trap's cell gets a tile back).
    void ClearField() {
        ground->field.obstacleFrequency = ground->field.hiddenGroundFrequency = ground->field.trapFrequency =
            0;
        ground->field.replaceItemFrequency = ground->field.invincibleItemFrequency =
            ground->field.goldFrequency = 0;
        for (FieldRow* row : ground->listGroundManager) {
            if (!row) continue;
            for (const auto& c : row->Children()) {
                Node* n = c.get();
                if (auto* tile = As<GroundTile>(n)) {
                    tile->SetActive(true);
                } else if (!n->IsDestroying()) {
                    n->Destroy();
                }
            }
            const int count = row->dark ? 6 : 5;
            for (int i = 0; i < count; ++i) {
                if (row->tiles[static_cast<size_t>(i)] && !row->tiles[static_cast<size_t>(i)]->IsDestroying())
                    continue;
                const int x = row->dark ? row->k - 1 + i : row->k + i, z = row->k - 1 - i;
                auto* tile = row->Add<GroundTile>(row->dark, x, z);
                tile->SetWorldPosition({static_cast<float>(x), 0, static_cast<float>(z)});
                row->tiles[static_cast<size_t>(i)] = tile;
            }
        }
        ground->field.obstacleInGrounds.clear();
        ground->field.buffInGrounds.clear();
        Frames(1);  // the removed things go at the end of the frame
    }
    // Points the player's runner at +x (true) or +z for its next step, as its own state would.
    void Head(bool plusX) {
        PlayerController& p = Player();
        p.rollingDirection = plusX ? dir::back : dir::right;
        p.tapDirection = p.rollingDirection;
        p.movingDirection = plusX ? dir::right : dir::forward;
    }
};

}  // namespace mr::testing
