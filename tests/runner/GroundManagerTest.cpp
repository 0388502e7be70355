// The field in the scene: what a run starts with, how it grows ahead of the runners and is
// trimmed behind them one container a frame, the records that go with the rows, the theme it
// takes, and the hidden tiles it can bring back.
#include <gtest/gtest.h>

#include <algorithm>

#include "runner/FinishLine.h"
#include "runner/RunFixture.h"
#include "runner/RunnerBot.h"

namespace mr {
namespace {

using testing::RunFixture;

int Rows(const GroundManager& g) {
    return static_cast<int>(std::count_if(g.Children().begin(), g.Children().end(),
                                          [](const auto& c) { return As<FieldRow>(c.get()); }));
}

TEST(GroundManagerTest, ARunStartsOnThirteenRowsWithTheFinishLinePutAway) {
    RunFixture f;
    f.Start(GameMode::Level);
    EXPECT_EQ(f.ground->LiveContainers(), 26) << "3 empty rows and 10 drawn ones";
    f.Frames(1);  // the start-up field is gone at the end of the frame
    EXPECT_EQ(f.ground->ChildCount(), 27) << "and the finish line";
    EXPECT_EQ(f.ground->finishLine->Parent(), f.ground);
    EXPECT_FALSE(f.ground->finishLine->startFinish);
    EXPECT_EQ(f.ground->listGroundManager[0]->name, "currentDarkGroundRow");
    EXPECT_EQ(f.ground->listGroundManager[1]->name, "currentLightGroundRow");
    EXPECT_EQ(f.ground->listGroundManager[1]->WorldPosition(), (Vec3{1, 0, 0}));
    for (int i = 0; i < 6; ++i) {
        for (const auto& c : f.ground->listGroundManager[static_cast<size_t>(i)]->Children())
            EXPECT_NE(As<GroundTile>(c.get()), nullptr) << "rows 1 to 3 carry tiles only";
    }
    // The first frames of play grow it to fifteen rows, while it has fewer than thirty children.
    for (int frame = 0; frame < 5; ++frame) {
        const int before = f.ground->ChildCount();
        f.Frames(1);
        EXPECT_LE(f.ground->ChildCount(), before + 2) << "one row a frame at most";
    }
    EXPECT_EQ(f.ground->LiveContainers(), 30);
    EXPECT_EQ(f.ground->ChildCount(), 31);
}

TEST(GroundManagerTest, TheFieldNeverKeepsMoreThanThirtyContainersAndTrimsOneAFrame) {
    RunFixture f(12, "001", 3);
    f.Start(GameMode::Endless);
    RunnerBot bot(*f.t.ctx, {0, 5, 1});
    int trimmed = 0, lastIndex = f.ground->listIndex;
    for (int frame = 0; frame < 60 * 40 && !f.Player().isDie; ++frame) {
        if (bot.TapNow()) f.Player().Touch();
        const int rowsBefore = f.ground->field.spawnRowIndex;
        f.Frames(1);
        ASSERT_LE(f.ground->LiveContainers(), f.ground->totalRowOnScene) << "frame " << frame;
        ASSERT_LE(f.ground->listIndex - lastIndex, 1) << "one container a frame";
        ASSERT_LE(f.ground->field.spawnRowIndex - rowsBefore, 1) << "one row a frame";
        trimmed += f.ground->listIndex - lastIndex;
        lastIndex = f.ground->listIndex;
        // What is left lies on screen or ahead of it.
        for (const auto& r : f.ground->field.obstacleInGrounds)
            ASSERT_GE(f.camera->ScreenYFromBottom(r.obstaclePos), -50 - 40) << "a record stayed behind";
    }
    EXPECT_GT(trimmed, 40) << "the run went far enough to recycle rows";
    EXPECT_EQ(Rows(*f.ground), f.ground->LiveContainers()) << "trimmed rows are gone from the scene";
    // The oldest live row is below the screen's bottom edge by less than one row's height.
    const FieldRow* oldest = f.ground->listGroundManager[static_cast<size_t>(f.ground->listIndex)];
    EXPECT_GE(f.camera->ScreenYFromBottom(oldest->WorldPosition()), -50 - 61);
}

TEST(GroundManagerTest, ABattleFieldIsKeptAroundTheRunnersAndThenAroundThePlayerAlone) {
    RunFixture f(3, "001", 5);
    f.Start(GameMode::Battle);
    f.ClearField();
    RunnerBot bot(*f.t.ctx, {0, 5, 2});
    // Both runners steered on an empty field.
    for (int frame = 0; frame < 60 * 8; ++frame) {
        if (bot.TapNow()) f.Player().Touch();
        bot.Steer(f.Rival());
        f.Frames(1);
    }
    auto behind = [&] {
        return f.ground->GetTheEndPlayerPosInBattle() -
               GroundManager::GetIntPosByPostion(
                   f.ground->listGroundManager[static_cast<size_t>(f.ground->listIndex)]->WorldPosition());
    };
    EXPECT_LE(behind(), 17);
    EXPECT_LT(GroundManager::GetIntPosByPostion(f.ground->field.nextLightRowPosition) -
                  f.ground->GetTheFirstPlayerPosInBattle(),
              32);
    // A rival left far behind: the field keeps its rows while it lives, not once it is dead (its
    // death would end the run, so only its flag is set here).
    f.Rival().isDie = true;
    f.Rival().SetActive(false);
    const int rivalAt = GroundManager::GetIntPosByPostion(f.Rival().WorldPosition());
    for (int frame = 0; frame < 60 * 6; ++frame) {
        if (bot.TapNow()) f.Player().Touch();
        f.Frames(1);
    }
    ASSERT_EQ(f.gm->GetGameState(), GameState::Playing) << "a rival's death with the player alive";
    EXPECT_EQ(f.ground->GetTheEndPlayerPosInBattle(),
              GroundManager::GetIntPosByPostion(f.Player().WorldPosition()));
    EXPECT_GT(GroundManager::GetIntPosByPostion(
                  f.ground->listGroundManager[static_cast<size_t>(f.ground->listIndex)]->WorldPosition()),
              rivalAt);
}

TEST(GroundManagerTest, TheFieldTakesItsThemesTilesBackdropAndMusic) {
    for (const WorldTheme& w : DefaultWorldThemes()) {
        RunFixture f;
        f.ground->InitWorldRes(w.theme);
        ASSERT_NE(f.ground->world, nullptr);
        EXPECT_EQ(f.ground->world->id, w.id);
        EXPECT_EQ(f.ground->groundHighlightColor, w.groundHighlightColor);
        EXPECT_EQ(f.camera->worldBg, w.worldBg);
        EXPECT_EQ(f.camera->snowBackdrop, w.theme == E_WorldTheme::Snow);
        EXPECT_EQ(f.camera->japanBackdrop, w.theme == E_WorldTheme::Japan);
        EXPECT_EQ(f.t.ctx->soundManager->background.clip, SoundManager::ThemeMusicClip(w.theme));
    }
}

TEST(GroundManagerTest, ALevelFieldArmsItsFinishLineOnItsLastRow) {
    RunFixture f(2);
    f.Start(GameMode::Level);
    const int target = LevelDataManager::LevelTargetLength(2);
    while (f.ground->field.spawnRowIndex < target) f.ground->GenerateGround();
    EXPECT_TRUE(f.ground->finishLine->startFinish);
    EXPECT_EQ(f.ground->finishLine->WorldPosition(),
              (Vec3{static_cast<float>(target), 0, static_cast<float>(target - 1)}));
    EXPECT_EQ(f.ground->FinishPositionNumber(), 2 * target - 1);
}

TEST(GroundManagerTest, HiddenTilesComeBackAllAtOnceEachWithABurst) {
    RunFixture f(9);
    f.Start(GameMode::Level);
    f.ClearField();
    for (auto [x, z] : {std::pair{6, 4}, std::pair{7, 5}, std::pair{9, 3}})
        ASSERT_NE(f.ground->PutOnTile(TileThing::Hidden, x, z), nullptr);
    EXPECT_FALSE(f.ground->TileAt(6, 4)->ActiveSelf());
    auto effects = [&] {
        int n = 0;
        for (const auto& c : f.t.engine.Root().Children()) n += As<FieldEffect>(c.get()) != nullptr;
        return n;
    };
    const int before = effects();
    f.ground->EnableAllHiddenGround(EffectKind::HitReplaceItem);
    for (auto [x, z] : {std::pair{6, 4}, std::pair{7, 5}, std::pair{9, 3}})
        EXPECT_TRUE(f.ground->TileAt(x, z)->ActiveSelf()) << x << "," << z;
    EXPECT_EQ(effects(), before + 3);
    f.Seconds(1.1);
    EXPECT_EQ(effects(), before) << "each burst is gone after a second";
}

}  // namespace
}  // namespace mr
