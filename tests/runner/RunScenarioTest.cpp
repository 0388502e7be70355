// A run as a player plays it through the headless driver: started from the board's mode buttons,
// stepping and scoring, turned by taps on the field (an autopilot taps as a careful player would),
// lost off the edge of the field, ended at the finish line or through the pause screen, and back
// to the board through the end card's button.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "data/LevelDataManager.h"
#include "game/GameManager.h"
#include "game/ScoreManager.h"
#include "game/SoundManager.h"
#include "gfx/Canvas.h"
#include "runner/CameraController.h"
#include "runner/EndPanel.h"
#include "runner/FieldView.h"
#include "runner/GamePanel.h"
#include "runner/GroundManager.h"
#include "runner/PausePanel.h"
#include "runner/PlayerController.h"
#include "runner/RunRunners.h"
#include "runner/RunnerBot.h"
#include "support/GameSession.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ProgressBar.h"
#include "ui/Sprite.h"
#include "ui/UiRoot.h"

namespace mr {
namespace {

testing::SessionOptions Seeded(PrefMap values, uint64_t seed) {
    testing::SessionOptions o;
    o.seedValues = std::move(values);
    o.seed = seed;
    return o;
}

struct RunGame : testing::GameSession {
    explicit RunGame(PrefMap values = {}, uint64_t seed = 11)
        : GameSession(Seeded(std::move(values), seed)) {}
    // Runs a line that must be refused; returns the driver's reason.
    std::string Refused(const std::string& line) { return Fails(line); }
    bool Open(const std::string& name) { return DialogOpen(name); }
    GameManager& Gm() { return *Ctx().gameManager; }
    PlayerController& Player() { return *PlayerRunner(Gm().Run()); }
    GamePanel& Hud() { return *As<GamePanel>(Gm().Screens().gamePanel); }
    EndPanel& End() { return *As<EndPanel>(Gm().Screens().endPanel); }
    int Score() { return Ctx().scoreManager->Score(); }
    // Frames until the runner starts its next step; returns that step's move.
    Vec3 NextStep() {
        PlayerController& p = Player();
        const Vec3 from = p.targetPosition;
        for (int i = 0; i < 120 && p.targetPosition == from; ++i) Do("wait 0.0166667");
        return p.targetPosition - p.currentPosition;
    }
    // Waits in frames until `done` holds (at most `seconds`).
    template <class F>
    bool WaitFor(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Do("wait 0.0166667");
        return done();
    }
    // Plays frame by frame: the autopilot taps the field (the driver's touch) when the next tile
    // is unsafe, and steers the rival, which has no steering of its own yet. Until `done` holds or
    // `seconds` have passed.
    template <class F>
    bool PlayUntil(F done, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) {
            if (auto* rival = RivalRunner(Gm().Run())) pilot.Steer(*rival);
            if (Gm().GetGameState() == GameState::Playing && pilot.TapNow())
                Do("touch");
            else
                Do("wait 0.0166667");
        }
        return done();
    }
    void Play(double seconds) {
        PlayUntil([] { return false; }, seconds);
    }
    RunnerBot pilot{Ctx(), {0, 6, 1}};
    nlohmann::json PlayerDump() { return Dump()["runners"][0]; }
};

PrefMap Level(int level) {
    return {{LevelDataManager::KEY_GAME_LEVEL, std::to_string(level)}};
}

bool OnBand(const Vec3& p) {
    const long across = std::lround(p.x) - std::lround(p.z);
    return across >= 0 && across <= 10;
}

// ---------------------------------------------------------------- Level

TEST(RunScenarioTest, ALevelRunStepsScoresFinishesAndReturnsToTheBoard) {
    RunGame r;
    EXPECT_EQ(r.Refused("touch"), "cannot touch: no run is playing");
    r.Do("tap ButtonPlayGameLevel");
    auto d = r.Dump();
    EXPECT_EQ(d["state"], "Playing");
    EXPECT_TRUE(r.Open("GamePanel"));
    EXPECT_FALSE(r.Open("MergePanel"));
    EXPECT_EQ(r.Hud().Shown().levelLabel.text, "Level 1");
    EXPECT_EQ(r.Player().movingTime, 0.3f);
    EXPECT_EQ(d["runners"], nlohmann::json::array({{{"side", "player"},
                                                    {"x", 2},
                                                    {"z", -2},
                                                    {"kind", "ROLL"},
                                                    {"alive", true},
                                                    {"turns", 0},
                                                    {"marked", false}}}))
        << "the start tile";
    EXPECT_EQ(d["rows"], 26);

    // One point per step end: the score is the number of steps, x + z from the start tile.
    r.UntilRunnersGo();
    r.Play(3);
    EXPECT_EQ(r.device.audio.music, SoundManager::ThemeMusicClip(r.Gm().Run().currentTheme))
        << "the theme's track plays";
    d = r.Dump();
    const int score = d["score"];
    EXPECT_EQ(score, static_cast<int>(d["runners"][0]["x"]) + static_cast<int>(d["runners"][0]["z"]));
    EXPECT_GE(score, 9);
    EXPECT_LE(score, 10) << "0.3 s a step at level 1";
    EXPECT_EQ(d["rows"], 30) << "grown to fifteen rows";
    EXPECT_EQ(r.Hud().Shown().scoreLabel.text, std::to_string(score));
    EXPECT_FLOAT_EQ(r.Hud().Shown().levelProgress.value, score / 59.0f)
        << "level 1 has 30 rows: the line is at 59";

    // To the finish line: the level is won as the runner leaves the line at position number 59.
    ASSERT_TRUE(r.PlayUntil([&] { return r.Gm().Run().levelSuccess; }, 20));
    EXPECT_EQ(r.Score(), 59);
    // The camera stops at the line and lets the runner roll on out of view.
    auto* field = As<FieldView>(r.Ctx().engine.FindByName("FieldView"));
    ASSERT_NE(field, nullptr);
    const float camera = field->CameraPosition();
    r.Do("wait 1");
    EXPECT_EQ(field->CameraPosition(), camera);
    EXPECT_GT(r.Score(), 59) << "it keeps rolling until the card, kept on the band by the walls";
    EXPECT_TRUE(r.PlayerDump()["alive"]);
    EXPECT_FLOAT_EQ(r.Hud().Shown().levelProgress.value, 1.0f);
    EXPECT_EQ(r.Dump()["gameLevel"], 2);
    EXPECT_EQ(r.device.audio.CountOf("levelWin"), 1);
    EXPECT_TRUE(r.Open("GamePanel")) << "the card comes 2 s after the crossing";
    r.Do("wait 2.05");
    d = r.Dump();
    EXPECT_EQ(d["state"], "GameOver");
    EXPECT_TRUE(r.Open("EndPanel"));
    EXPECT_FALSE(r.Open("GamePanel"));
    EXPECT_TRUE(r.End().Success());
    EXPECT_EQ(r.End().Shown().gameLevelLabel.key, "LABEL_Level_Success");
    EXPECT_EQ(r.End().Shown().scoreLabel.text, std::to_string(r.Score()));
    EXPECT_FALSE(r.End().Shown().highscoreLabel.visible) << "the best score belongs to Endless";
    EXPECT_EQ(r.Refused("touch"), "cannot touch: no run is playing");

    const int loads = d["sceneLoads"];
    // Continue writes the board again: a store emptied behind the game's back is put right.
    r.Do(R"(set QIM_LIST_PLANES {"listPlanes":[],"listBoxes":[]})");
    r.Do("tap ButtonGetRewardToReplay");
    r.Do("wait 1.5");
    d = r.Dump();
    EXPECT_EQ(d["sceneLoads"], loads + 1);
    EXPECT_EQ(d["state"], "Prepare");
    EXPECT_EQ(d["gameLevel"], 2);
    EXPECT_TRUE(r.Open("MergePanel"));
    EXPECT_FALSE(r.Open("EndPanel"));
    EXPECT_EQ(r.Get("QIM_LIST_PLANES"), R"({"listPlanes":[{"level":1,"parkingIndex":0}],"listBoxes":[]})")
        << "the board was saved";
    EXPECT_EQ(d["places"][0], nlohmann::json({{"unit", 1}}));
}

TEST(RunScenarioTest, StepTimeFollowsTheModeAndProgress) {
    struct Case {
        const char* button;
        PrefMap prefs;
        float movingTime;
    } cases[] = {
        {"ButtonPlayGameLevel", Level(1), 0.3f},
        {"ButtonPlayGameLevel", Level(11), 0.29f},
        {"ButtonPlayGameLevel", Level(71), 0.23f},
        {"ButtonPlayGameLevel", Level(200), 0.23f},
        {"ButtonPlayEndless", Level(6), 0.25f},
        {"ButtonPlayBattle",
         {{LevelDataManager::KEY_GAME_LEVEL, "6"}, {LevelDataManager::KEY_BATTLE_STAR_NUM, "21"}},
         0.28f},
    };
    for (const auto& c : cases) {
        RunGame r(c.prefs);
        r.Do(std::string("tap ") + c.button);
        r.Do("wait 0.1");
        EXPECT_NEAR(r.Player().movingTime, c.movingTime, 1e-5f) << c.button;
    }
}

TEST(RunScenarioTest, ATapTurnsTheNextStepOnceAndNeverTheStepInProgress) {
    for (int taps : {1, 2}) {
        RunGame r;
        r.Do("tap ButtonPlayGameLevel");
        r.UntilRunnersGo();
        r.Do("wait 0.05");
        PlayerController& p = r.Player();
        ASSERT_TRUE(p.Moving());
        const Vec3 first = p.targetPosition - p.currentPosition;
        for (int i = 0; i < taps; ++i) r.Do("touch");
        EXPECT_EQ(p.targetPosition - p.currentPosition, first) << "the step in progress goes on";
        EXPECT_EQ(r.PlayerDump()["turns"], 1) << taps << " taps in one step turn once";
        const Vec3 second = r.NextStep();
        const Vec3 turned = first == Vec3{1, 0, 0} ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
        EXPECT_EQ(second, turned) << taps << " taps";
        EXPECT_EQ(r.NextStep(), second) << "without a tap it keeps the new way";
        EXPECT_EQ(r.Ctx().ui->TapProblem("BtnPause"), "'BtnPause' is hidden") << "Level has no pause";
    }
}

TEST(RunScenarioTest, AnUntouchedRunnerRollsOffTheEdgeOfTheFieldAndTheLevelIsLost) {
    // Past the first level, where the tap hand would hold it at the edge.
    RunGame r(PrefMap{{LevelDataManager::KEY_GAME_LEVEL, "2"}});
    r.Do("tap ButtonPlayGameLevel");
    // Straight on, it meets the edge of the band within six steps (or a few more after a bounce).
    ASSERT_TRUE(r.WaitFor([&] { return r.Player().isDie; }, 12));
    auto d = r.Dump();
    EXPECT_FALSE(d["runners"][0]["alive"]);
    EXPECT_EQ(d["runners"][0]["death"], "fall");
    EXPECT_EQ(d["state"], "GameOver");
    EXPECT_TRUE(OnBand(r.Player().lastPosition - PlayerController::RollMove(r.Player().tapDirection)))
        << "it came from a tile of the band";
    EXPECT_EQ(r.device.audio.CountOf("falling"), 1);
    const float y = r.Player().WorldPosition().y;
    r.Do("wait 0.5");
    EXPECT_LT(r.Player().WorldPosition().y, y - 4) << "it falls on, out of sight";
    r.Do("wait 0.1");
    EXPECT_TRUE(r.Open("EndPanel")) << "the card half a second after the fall";
    EXPECT_FALSE(r.End().Success());
    EXPECT_EQ(r.End().Shown().gameLevelLabel.key, "LABEL_Level_Fail");
    EXPECT_EQ(r.Dump()["gameLevel"], 2) << "a lost level stays to be played";
    r.Do("tap ButtonGetRewardToReplay");
    r.Do("wait 1.5");
    EXPECT_TRUE(r.Open("MergePanel"));
}

// ---------------------------------------------------------------- Endless and the pause screen

TEST(RunScenarioTest, AnEndlessRunPausesResumesAndIsLeftThroughThePauseScreen) {
    RunGame r(PrefMap{{LevelDataManager::KEY_GAME_LEVEL, "6"}, {ScoreManager::KEY_HIGHSCORE, "4"}});
    r.Do("tap ButtonPlayEndless");
    EXPECT_EQ(r.Dump()["state"], "Playing");
    EXPECT_EQ(r.Hud().Shown().levelLabel.key, "LABEL_Run_Endless");
    EXPECT_FALSE(r.Hud().Shown().levelProgress.visible) << "Endless has no finish";
    r.Play(2);
    EXPECT_EQ(r.Hud().Shown().topScoreLabel.text, "BEST " + std::to_string(r.Score()))
        << "the best follows a better run";

    r.Do("tap BtnPause");
    EXPECT_TRUE(r.Open("PausePanel"));
    EXPECT_EQ(r.Dump()["timeScale"], 0);
    const int paused = r.Score();
    const Vec3 at = r.Player().WorldPosition();
    EXPECT_NE(r.Refused("touch"), "") << "the pause screen covers the field";
    r.Do("wait 2");
    EXPECT_EQ(r.Score(), paused);
    EXPECT_EQ(r.Player().WorldPosition(), at);

    // Resuming counts 3, 2, 1 on the real clock; the run stays frozen until the "1" has had its second.
    r.Do("tap BtnUnPause");
    auto& pause = *As<PausePanel>(r.Gm().Screens().pausePanel);
    EXPECT_TRUE(r.Open("PausePanel"));
    EXPECT_EQ(pause.Shown().unPauseLable.text, "3");
    EXPECT_FALSE(pause.Shown().unPauseButton.visible);
    r.Do("wait 1.02");
    EXPECT_EQ(pause.Shown().unPauseLable.text, "2");
    r.Do("wait 1");
    EXPECT_EQ(pause.Shown().unPauseLable.text, "1");
    r.Do("wait 0.95");
    EXPECT_TRUE(r.Open("PausePanel"));
    EXPECT_EQ(r.Dump()["timeScale"], 0);
    EXPECT_EQ(r.Score(), paused);
    EXPECT_EQ(r.Player().WorldPosition(), at);
    r.Do("wait 0.05");
    EXPECT_FALSE(r.Open("PausePanel"));
    EXPECT_EQ(r.Dump()["timeScale"], 1);
    r.Play(1);
    EXPECT_GT(r.Score(), paused);

    r.Do("tap BtnPause");
    r.Do("tap ButtonLeaveRun");
    auto d = r.Dump();
    EXPECT_EQ(d["state"], "GameOver");
    EXPECT_EQ(d["timeScale"], 1);
    const int final = r.Score();
    r.Do("wait 0.6");
    EXPECT_TRUE(r.Open("EndPanel"));
    EXPECT_EQ(r.Score(), final) << "a left run scores no more";
    EXPECT_TRUE(r.End().Shown().endlessTipObj.visible);
    EXPECT_FALSE(r.End().Shown().levelTipObj.visible);
    EXPECT_EQ(r.End().Shown().highscoreLabel.text, "TOP " + std::to_string(final));
    EXPECT_TRUE(r.End().Shown().newBestLabel.visible);
    EXPECT_EQ(r.Gm().GameCount(), 1);

    r.Do("tap ButtonGetRewardToReplay");
    const auto paid = r.Dump()["gems"];
    r.Do("tap ButtonGetRewardToReplay");
    EXPECT_EQ(r.Dump()["gems"], paid) << "one payout per card; the reload follows";
    r.Do("wait 1.5");
    d = r.Dump();
    EXPECT_EQ(d["sceneLoads"], 2);
    EXPECT_EQ(d["state"], "Prepare");
    EXPECT_EQ(d["gameLevel"], 6) << "leaving an Endless run raises no level";
    EXPECT_TRUE(r.Open("MergePanel"));
    EXPECT_EQ(r.Ctx().scoreManager->HighScore(), final);
}

// ---------------------------------------------------------------- Battle

// Back from the background mid-Endless, the run waits on the pause screen; a count under way
// when the app left starts over from there. A Level run has no pause and simply goes on.
TEST(RunScenarioTest, AnEndlessRunComesBackFromTheBackgroundPaused) {
    RunGame r(PrefMap{{LevelDataManager::KEY_GAME_LEVEL, "6"}});
    r.Do("tap ButtonPlayEndless");
    r.Play(2);
    ASSERT_EQ(r.Dump()["state"], "Playing");
    r.Do("background 30");
    r.Do("wait 0.1");
    EXPECT_TRUE(r.Open("PausePanel"));
    EXPECT_EQ(r.Dump()["timeScale"], 0);
    const int score = r.Score();
    const Vec3 at = r.Player().WorldPosition();
    r.Do("wait 2");
    EXPECT_EQ(r.Score(), score) << "time stands still";
    EXPECT_EQ(r.Player().WorldPosition(), at);

    // Away again in the middle of the count: the count starts over from the pause screen.
    auto& pause = *As<PausePanel>(r.Gm().Screens().pausePanel);
    r.Do("tap BtnUnPause");
    r.Do("wait 1.5");
    ASSERT_TRUE(pause.Counting());
    r.Do("background 5");
    r.Do("wait 2.5");
    EXPECT_TRUE(r.Open("PausePanel"));
    EXPECT_FALSE(pause.Counting());
    EXPECT_TRUE(pause.Shown().unPauseButton.visible);
    EXPECT_EQ(r.Score(), score);

    // And it is left as any pause is.
    r.Do("tap BtnUnPause");
    r.Do("wait 3.1");
    EXPECT_FALSE(r.Open("PausePanel"));
    EXPECT_EQ(r.Dump()["timeScale"], 1);
    r.Play(1);
    EXPECT_GT(r.Score(), score);

    RunGame level(PrefMap{{LevelDataManager::KEY_GAME_LEVEL, "6"}});
    level.Do("tap ButtonPlayGameLevel");
    level.Play(1);
    ASSERT_EQ(level.Dump()["state"], "Playing");
    level.Do("background 30");
    level.Do("wait 0.1");
    EXPECT_FALSE(level.Open("PausePanel")) << "a Level run has no pause";
    EXPECT_EQ(level.Dump()["timeScale"], 1);
}

// The resume count leaves the runner and the tiles ahead of it in sight, wherever the camera has
// the runner on screen: the card and the dim go, and the number stands clear of them.
TEST(RunScenarioTest, TheResumeCountLeavesTheRunnerAndTheTilesAheadInSight) {
    // Where the runner is drawn when the count starts: where the run had it, high up, low down.
    for (const float drawnAt : {-1.0f, 450.0f, 800.0f, 1150.0f}) {
        SCOPED_TRACE("runner drawn at y " + std::to_string(drawnAt));
        RunGame r(PrefMap{{LevelDataManager::KEY_GAME_LEVEL, "6"}});
        r.Do("tap ButtonPlayEndless");
        r.Play(2);
        ASSERT_EQ(r.Dump()["state"], "Playing");
        r.Do("tap BtnPause");
        auto* camera = CameraController::Find(r.Ctx().engine);
        ASSERT_NE(camera, nullptr);
        PlayerController& p = r.Player();
        auto drawn = [&](const Vec3& w) {
            float x = 0, y = 0;
            camera->View().Project(w, x, y);
            return ui::Vec2{x, y};
        };
        if (drawnAt > 0) {
            // The camera moves along the diagonal; a focus step of (k, 0, k) draws the runner lower.
            const float perUnit = 2 * static_cast<float>(M_SQRT1_2) *
                                  std::sin(CameraController::ELEVATION * static_cast<float>(M_PI) / 180) *
                                  CameraController::CAMERA_PIXELS_PER_UNIT;
            const float k = (drawnAt - drawn(p.WorldPosition()).y) / perUnit;
            camera->localPosition += Vec3{k, 0, k};
            r.Do("wait 0.02");  // time stands still; the view follows the camera
            ASSERT_NEAR(drawn(p.WorldPosition()).y, drawnAt, 1);
        }
        r.Do("tap BtnUnPause");
        auto& pause = *As<PausePanel>(r.Gm().Screens().pausePanel);
        ASSERT_TRUE(pause.Counting());
        EXPECT_TRUE(pause.Shown().unPauseLable.visible);
        EXPECT_EQ(pause.dim ? pause.dimAlpha : 0, 0) << "the field is not darkened during the count";
        const ui::Rect count = pause.Shown().unPauseLable.rect;
        EXPECT_TRUE(count.x >= 0 && count.y >= 0 && count.x + count.w <= gfx::Canvas::WIDTH &&
                    count.y + count.h <= gfx::Canvas::HEIGHT)
            << "the count is on the screen";
        // The runner and the middle of every tile its next four steps can reach.
        std::vector<ui::Vec2> seen{drawn(p.WorldPosition())};
        const Vec3 from = p.Moving() ? p.StepTarget() : p.WorldPosition();
        for (int n = 1; n <= 4; ++n)
            for (int a = 0; a <= n; ++a)
                seen.push_back(drawn({std::round(from.x) + static_cast<float>(a), 0,
                                      std::round(from.z) + static_cast<float>(n - a)}));
        for (int tick = 0; tick < 3; ++tick) {
            std::function<void(Node&)> walk = [&](Node& n) {
                for (const auto& c : n.Children()) {
                    auto* w = As<ui::Widget>(c.get());
                    if (!w || !w->Visible()) continue;
                    const ui::Rect box = w->ScreenRect();
                    for (const ui::Vec2& at : seen)
                        EXPECT_FALSE(box.Contains(at))
                            << w->name << " covers (" << at.x << ", " << at.y << ")";
                    walk(*w);
                }
            };
            walk(pause);
            r.Do("wait 1");
        }
        r.Do("wait 0.1");
        EXPECT_FALSE(r.Open("PausePanel"));
        // Paused again: the card is back over the dimmed field.
        r.Do("tap BtnPause");
        EXPECT_GT(pause.dimAlpha, 0);
        EXPECT_TRUE(pause.Shown().unPauseButton.visible);
        EXPECT_FALSE(pause.Shown().unPauseLable.visible);
    }
}

// Where the count stands for a runner anywhere on the screen: outside the band the runner and its
// next tiles cover, inside the screen, never over the top rows of the HUD when there is room.
TEST(RunScenarioTest, TheResumeCountStandsOutsideTheRunnersBand) {
    const ui::Vec2 size{220, 180};
    for (const float top : {100.0f, 300.0f, 500.0f, 700.0f, 900.0f}) {
        const ui::Rect band{0, top, 720, 400};
        const ui::Vec2 c = PausePanel::CountCentre(band, size);
        const float countTop = c.y - size.y / 2, countBottom = c.y + size.y / 2;
        SCOPED_TRACE("band from y " + std::to_string(top));
        const bool roomAbove = band.y - PausePanel::COUNT_TOP >= size.y;
        const bool roomBelow = PausePanel::COUNT_BOTTOM - (band.y + band.h) >= size.y;
        if (roomAbove || roomBelow) {
            EXPECT_TRUE(countBottom <= band.y || countTop >= band.y + band.h);
            EXPECT_GE(countTop, PausePanel::COUNT_TOP);
            EXPECT_LE(countBottom, PausePanel::COUNT_BOTTOM);
        }
    }
    const ui::Vec2 none = PausePanel::CountCentre({}, size);
    EXPECT_EQ(none.y, PausePanel::COUNT_TOP + size.y / 2) << "no run on screen: under the HUD's top";
}

TEST(RunScenarioTest, ABattleCountsThreeTwoOneThenRacesToItsFinish) {
    // Two faultless runners race nearly step for step: a seed whose race the player wins.
    RunGame r(Level(3), 29);
    r.Do("tap ButtonPlayBattle");
    EXPECT_EQ(r.Dump()["state"], "Prepare");
    GamePanel& hud = r.Hud();
    EXPECT_TRUE(hud.Shown().battleAnchor.visible);
    EXPECT_TRUE(hud.Shown().battleScoreObj.visible);
    EXPECT_FALSE(hud.Shown().scoreObj.visible) << "a Battle has only the two rows";
    EXPECT_FALSE(hud.Shown().playerEnergyObj.visible);
    EXPECT_FALSE(hud.Shown().pauseButton.visible);
    EXPECT_EQ(hud.Shown().otherPlayerIcon.spriteName, "char_000");
    EXPECT_EQ(hud.Shown().otherPlayerBattleLevel.text, "???");
    EXPECT_EQ(hud.Shown().playerBattleLevel.key, "Bronze_3");
    EXPECT_FALSE(hud.Shown().conntectTip.visible);
    EXPECT_EQ(r.Refused("touch"), "cannot touch: no run is playing");
    const Vec3 start = r.Player().WorldPosition();
    // The search flips through the pictures, then shows the opponent it "found".
    r.Do("wait 1.5");
    EXPECT_TRUE(hud.isConnect);
    EXPECT_EQ(r.Gm().Run().otherPlayerController, nullptr) << "no opponent while searching";
    r.Do("wait 2");
    EXPECT_FALSE(hud.isConnect);
    ASSERT_NE(r.Gm().Run().otherPlayerController, nullptr);
    EXPECT_EQ(hud.Shown().otherPlayerIcon.spriteName, "char_" + r.Gm().Run().CurrentAICharacterIndex);
    EXPECT_EQ(hud.Shown().otherPlayerScoreIcon.spriteName, hud.Shown().otherPlayerIcon.spriteName);
    EXPECT_NE(hud.Shown().otherPlayerBattleLevel.text, "???");
    EXPECT_EQ(hud.Shown().conntectTip.text, "3");
    r.Do("wait 0.6");
    EXPECT_EQ(hud.Shown().conntectTip.text, "2");
    r.Do("wait 0.6");
    EXPECT_EQ(hud.Shown().conntectTip.text, "1");
    EXPECT_EQ(r.Player().WorldPosition(), start) << "nobody moves during the search";
    EXPECT_EQ(r.Score(), 0);
    r.Do("wait 0.6");
    EXPECT_EQ(r.Dump()["state"], "Playing") << "5.3 s after the start";
    EXPECT_FALSE(hud.Shown().battleAnchor.visible);
    EXPECT_EQ(r.Hud().Shown().levelLabel.key, "Bronze_3");
    r.Play(1);
    EXPECT_GT(r.Score(), 0);

    const auto* ground = As<GroundManager>(r.Gm().Screens().ground);
    ASSERT_NE(ground, nullptr);
    EXPECT_EQ(ground->FinishPositionNumber(), 2 * LevelDataManager::BattleTargetLength(0) - 1);
    ASSERT_TRUE(r.PlayUntil([&] { return r.Gm().Run().levelSuccess; }, 40));
    EXPECT_EQ(r.Score(), ground->FinishPositionNumber());
    r.Do("wait 2.05");
    EXPECT_TRUE(r.Open("EndPanel"));
    EXPECT_TRUE(r.End().Success());
    EXPECT_TRUE(r.End().Shown().successMesh.visible);
    EXPECT_EQ(r.Dump()["gameLevel"], 4) << "every crossing raises the level";
    r.Do("tap ButtonGetRewardToReplay");
    r.Do("wait 1.5");
    EXPECT_TRUE(r.Open("MergePanel"));
    EXPECT_EQ(r.Dump()["state"], "Prepare");
}

TEST(RunScenarioTest, ACountThatOutlivesItsRunLetsNothingGo) {
    // A run that ended before its count did (as a lost opponent search would) stays over.
    RunGame r(Level(3));
    r.Do("tap ButtonPlayBattle");
    r.Gm().GameStartPlay();
    r.Gm().GameOver();
    r.Do("wait 2");
    EXPECT_EQ(r.Dump()["state"], "GameOver");
    EXPECT_TRUE(r.Open("EndPanel"));
}

// ---------------------------------------------------------------- drawing

// The field's tiles look alike, so they are shown from a few kept pictures: once the canvas has
// seen a frame of the run a few times, the tiles are shown rather than filled, and far fewer
// pictures are recorded than shown.
TEST(RunScenarioTest, TheFieldsTilesAreShownFromAFewKeptPictures) {
    RunGame r;
    r.Do("tap ButtonPlayGameLevel");
    r.Do("wait 1");
    auto* field = As<FieldView>(r.Ctx().engine.FindByName("FieldView"));
    ASSERT_NE(field, nullptr);
    ASSERT_TRUE(field->RunOnScreen());
    gfx::Canvas c;
    int firstFills = 0, recorded = 0;
    for (int frame = 0; frame < 8; ++frame) {
        c.BeginFrame();
        field->Draw(c);
        if (frame == 0) firstFills = c.CountOf(gfx::Op::Fill);
        recorded += c.CountOf(gfx::Op::PictureBegin);
    }
    EXPECT_GT(firstFills, 100) << "the first time, every tile is filled in line";
    EXPECT_GT(c.CountOf(gfx::Op::PictureDraw), 100) << "later, the tiles are shown";
    EXPECT_LT(c.CountOf(gfx::Op::Fill), firstFills / 3);
    EXPECT_LT(recorded * 4, c.CountOf(gfx::Op::PictureDraw)) << "from a few pictures";
}

// Tiles fade in at the far edge of the field and out at the near one, their alpha changing every
// frame as the camera follows the runner: the fade is the alpha a kept picture is shown at, so a
// running field records next to no new pictures frame after frame.
TEST(RunScenarioTest, ARunningFieldsFadingTilesAreShownFromKeptPicturesNotRecordedAnew) {
    RunGame r(Level(9));
    r.Do("tap ButtonPlayGameLevel");
    r.Do("wait 0.5");
    auto* field = As<FieldView>(r.Ctx().engine.FindByName("FieldView"));
    ASSERT_NE(field, nullptr);
    gfx::Canvas c;
    int recorded = 0, shown = 0, frames = 0;
    const float startDepth = r.Player().currentPosition.x + r.Player().currentPosition.z;
    r.PlayUntil(
        [&] {
            c.BeginFrame();
            field->Draw(c);
            // The first half second fills the cache; from then on the field only moves.
            if (++frames > 30) {
                recorded += c.CountOf(gfx::Op::PictureBegin);
                shown += c.CountOf(gfx::Op::PictureDraw);
            }
            return frames >= 150 || r.Gm().GetGameState() != GameState::Playing;
        },
        4);
    ASSERT_GE(frames, 150) << "the run went on";
    const float travelled = r.Player().currentPosition.x + r.Player().currentPosition.z - startDepth;
    EXPECT_GE(travelled, 3) << "the camera followed the runner over the field";
    EXPECT_GT(shown, 100 * 60);
    EXPECT_LT(recorded, 60) << "fewer than one new picture in two frames (" << shown << " shown)";
}

TEST(RunScenarioTest, TheFieldIsDrawnBehindTheHudOnlyWhileARunIsOn) {
    RunGame r;
    // What the frame shows: the UI root draws the field behind the widgets.
    auto frame = [&r] {
        gfx::Canvas c;
        c.BeginFrame();
        r.Ctx().ui->DrawAll(c);
        return c;
    };
    auto* field = As<FieldView>(r.Ctx().engine.FindByName("FieldView"));
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->RunOnScreen());
    const int boardFills = frame().CountOf(gfx::Op::Fill);
    r.Do("tap ButtonPlayGameLevel");
    r.Do("wait 1");
    EXPECT_TRUE(field->RunOnScreen());
    EXPECT_GT(frame().CountOf(gfx::Op::Fill), 0);
    // The first rows' hundred-odd tiles (tops, and sides along the edges) and the runner's cube, under
    // a HUD that draws less than the board did.
    gfx::Canvas fieldOnly;
    fieldOnly.BeginFrame();
    field->Draw(fieldOnly);
    EXPECT_GT(fieldOnly.CountOf(gfx::Op::Fill), 100);
    EXPECT_LT(frame().CountOf(gfx::Op::Fill) - fieldOnly.CountOf(gfx::Op::Fill), boardFills);
    const auto texts = frame().DrawnTexts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Level 1"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), std::to_string(r.Score())), texts.end());

    // The camera trails the runner down the diagonal: at a steady pace the runner keeps a steady lead
    // on it and stays near its screen spot.
    r.Play(5);
    const Vec3 p = r.Player().WorldPosition();
    const float lead = p.x + p.z - field->CameraPosition();
    r.Play(1);
    const Vec3 q = r.Player().WorldPosition();
    EXPECT_NEAR(q.x + q.z - field->CameraPosition(), lead, 0.3f);
    EXPECT_GT(lead, 2);
    EXPECT_LT(lead, 6);
    float sx = 0, sy = 0;
    field->Camera().Project(q, sx, sy);
    EXPECT_GT(sy, 640);
    EXPECT_LT(sy, 1000);
    EXPECT_GT(sx, 40);
    EXPECT_LT(sx, 680);
    const int touches = field->Touches();
    r.Do("touch");
    EXPECT_EQ(field->Touches(), touches + 1) << "the driver's touch landed on the field";
}

}  // namespace
}  // namespace mr
