// Playing a recorded run again (runner/RunRecord.h): on a fresh headless game, the record's values
// in its store, the mode button pressed as a finger would, and then the record's frames one by one
// with its taps and revives at their frames.
#include <memory>

#include "app/GameApp.h"
#include "app/RecordedBotRun.h"
#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "game/GameManager.h"
#include "game/GameScreens.h"
#include "game/ScoreManager.h"
#include "platform/headless/HeadlessPlatform.h"
#include "runner/PlayerController.h"
#include "runner/RevivePanel.h"
#include "runner/RunRecord.h"
#include "runner/RunRunners.h"
#include "screens/TutorialManager.h"
#include "ui/UiRoot.h"

namespace mr {

namespace {

PrefMap StartingValues(const RunRecord& r) {
    return {{LevelDataManager::KEY_GAME_LEVEL, std::to_string(r.level)},
            {LevelDataManager::KEY_BATTLE_STAR_NUM, std::to_string(r.stars)},
            {LevelDataManager::KEY_BATTLE_PLAY_LEVEL, std::to_string(r.battleRank)},
            {LevelDataManager::KEY_SKILL_SPEED_LEVEL, std::to_string(r.speedSkill)},
            {LevelDataManager::KEY_SKILL_FILL_LEVEL, std::to_string(r.fillSkill)},
            {MergeDataManager::KEY_UNLOCK_PLANE_LEVEL, std::to_string(r.unlockLevel)},
            {GameManager::CURRENT_CHARACTER_KEY, r.character},
            // Recorded runs are past the tutorials (RunRecorder leaves the others out).
            {TutorialManager::KEY_TUTORIAL_MERGE_STEP, "3"},
            {TutorialManager::KEY_TUTORIAL_GAME_STEP, "4"},
            {TutorialManager::KEY_TUTORIAL_ENDLESS, "1"},
            {TutorialManager::KEY_TUTORIAL_BATTLE, "1"}};
}

bool Ascending(const std::vector<int64_t>& frames, int64_t count) {
    for (size_t i = 0; i < frames.size(); ++i)
        if (frames[i] < 0 || frames[i] >= count || (i > 0 && frames[i] < frames[i - 1])) return false;
    return true;
}

}  // namespace

ReplayOutcome ReplayRun(const RunRecord& record) {
    ReplayOutcome out;
    auto refuse = [&](const char* why) {
        out.ok = false;
        out.reason = why;
        return out;
    };
    if (record.build != BuildId()) return refuse("unknown-build");
    const int64_t frames = record.Frames();
    if (frames > RunLimits::MAX_FRAMES || record.GameSeconds() > RunLimits::MAX_GAME_SECONDS)
        return refuse("too-long");
    if (frames == 0 || !Ascending(record.taps, frames) || !Ascending(record.revives, frames) ||
        record.taps.size() > RunLimits::MAX_TAPS || record.revives.size() > RunLimits::MAX_REVIVES)
        return refuse("bad-record");
    for (const auto& [step, count] : record.steps)
        if (!(step >= 0 && step <= RunLimits::MAX_STEP) || count < 1) return refuse("bad-record");

    HeadlessPlatform device;
    GameApp::Options opts;
    opts.prefs = std::make_unique<MemoryPrefBackend>(StartingValues(record));
    opts.platform = device.Services();
    opts.seed = 1;  // the board's draws: the run draws from its own seed
    opts.draw = false;
    GameApp app(std::move(opts));
    GameContext& ctx = app.Context();
    constexpr double BOARD_FRAME = 1.0 / 60.0;
    // On the board until the scene's fade is over, as a recorded run's start always is.
    auto fadeCovers = [&] {
        const auto* fade = As<const IBlackFade>(app.GetEngine().FindByName("BlackFade"));
        return fade && (fade->Covering() || fade->Fading());
    };
    for (int i = 0; i < 6 || (fadeCovers() && i < 600); ++i) app.Tick(BOARD_FRAME);
    const auto button = ctx.ui ? ctx.ui->TapTarget(ModeButton(record.mode)) : std::nullopt;
    if (!button) return refuse("no-run");
    const ui::Vec2 at = button->Center();
    app.PushPointer({PointerEvent::Type::Down, at.x, at.y});
    app.Tick(BOARD_FRAME);
    app.Recorder().UseSeed(record.seed);
    // The mode button's release starts the run in the input of the record's first frame; the taps
    // of a frame follow the input the game got in it, as on the device.
    int64_t frame = 0;
    size_t nextTap = 0, nextRevive = 0;
    Connection inputs = app.GetEngine().onInput.Connect([&] {
        GameManager* gm = ctx.gameManager;
        for (; nextTap < record.taps.size() && record.taps[nextTap] == frame; ++nextTap)
            if (gm)
                if (auto* p = PlayerRunner(gm->Run())) p->Touch();
        for (; nextRevive < record.revives.size() && record.revives[nextRevive] == frame; ++nextRevive)
            if (gm)
                if (auto* revive = As<RevivePanel>(gm->Screens().revivePanel.Get())) revive->ReviveOK();
    });
    app.PushPointer({PointerEvent::Type::Up, at.x, at.y});
    auto over = [&] { return ctx.gameManager && ctx.gameManager->GetGameState() == GameState::GameOver; };
    bool started = false;
    for (const auto& [step, count] : record.steps) {
        for (int64_t i = 0; i < count && !over(); ++i, ++frame) {
            app.Tick(step);
            started = started || app.Recorder().starts > 0;
        }
        if (over()) break;
    }
    if (!started) return refuse("no-run");
    // A record may stop short of the end (a revive offer left to run out): the run goes on
    // untouched for as long as that takes.
    for (int64_t extra = 0; !over() && extra < 60 * 60; ++extra, ++frame) app.Tick(BOARD_FRAME);
    out.frames = frame;
    if (!over()) return refuse("unfinished");
    const GameManager& gm = *ctx.gameManager;
    out.score = ctx.scoreManager ? ctx.scoreManager->Score() : 0;
    out.finished = gm.Run().levelSuccess;
    switch (record.mode) {
        case GameMode::Endless:
            out.won = true;
            break;
        case GameMode::Battle:
            out.won = (gm.Run().levelSuccess && !gm.Run().endCause.rival) ||
                      (!gm.Run().levelSuccess && gm.Run().otherPlayerController &&
                       gm.Run().otherPlayerController->isDie);
            break;
        case GameMode::Level:
            out.won = gm.Run().levelSuccess && !gm.Run().endCause.rival;
            break;
    }
    if (out.score != record.score) return refuse("score-mismatch");
    out.ok = true;
    return out;
}

}  // namespace mr
