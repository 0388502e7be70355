/*
 * Plays one run without a display, through the same pointer queue a player's input takes, and
 * returns its record. The plan fills an in-memory save and seeds the app and the frame times. A
 * tap on the mode's button starts the run, then the bot decides when to tap until the recorder
 * hands over a finished record. SweepPlan spreads an index over varied plans.
 */
#include "app/RecordedBotRun.h"

#include <memory>

#include "app/GameApp.h"
#include "data/LevelDataManager.h"
#include "engine/Random.h"
#include "game/GameManager.h"
#include "game/GameScreens.h"
#include "screens/TutorialManager.h"
#include "ui/UiRoot.h"

namespace mr {

std::optional<RunRecord> PlayRecordedBotRun(const BotRunPlan& plan, PlatformServices platform,
                                            int64_t maxFrames) {
    PrefMap values{{LevelDataManager::KEY_GAME_LEVEL, std::to_string(plan.level)},
                   {GameManager::CURRENT_CHARACTER_KEY, plan.character},
                   {LevelDataManager::KEY_BATTLE_PLAY_LEVEL, std::to_string(plan.battleRank)},
                   {LevelDataManager::KEY_BATTLE_STAR_NUM, std::to_string(plan.stars)},
                   // Past the tutorials, as a recorded run is.
                   {TutorialManager::KEY_TUTORIAL_MERGE_STEP, "3"},
                   {TutorialManager::KEY_TUTORIAL_GAME_STEP, "4"},
                   {TutorialManager::KEY_TUTORIAL_ENDLESS, "1"},
                   {TutorialManager::KEY_TUTORIAL_BATTLE, "1"}};
    GameApp::Options opts;
    opts.prefs = std::make_unique<MemoryPrefBackend>(std::move(values));
    opts.platform = std::move(platform);
    opts.seed = plan.seed;
    opts.draw = false;
    GameApp app(std::move(opts));
    GameContext& ctx = app.Context();
    // A display's frames: near 1/60 s, never quite the same, now and then a long one.
    Random frames(plan.seed * 31 + 7);
    auto frame = [&] {
        // Both draws happen even with evenFrames set, which only replaces the resulting step.
        double dt = 1.0 / 60 + (frames.Value() - 0.5f) * 0.002;
        if (frames.Below(200) == 0) dt = 0.05;
        // Rounds to whole microseconds: 1/60 s becomes 16667, that is 0.016667 s.
        app.Tick(plan.evenFrames ? 1.0 / 60
                                 : static_cast<double>(static_cast<int64_t>(dt * 1e6 + 0.5)) / 1e6);
    };
    // On the board until the scene's fade is over, as a recorded run's start always is.
    auto fadeCovers = [&] {
        const auto* fade = As<const IBlackFade>(app.GetEngine().FindByName("BlackFade"));
        return fade && (fade->Covering() || fade->Fading());
    };
    // boardFrames always run in full. The wait for the fade comes on top but stops at frame 600 in
    // total, so a fade that never ends cannot hang the loop.
    for (int i = 0; i < plan.boardFrames || (fadeCovers() && i < 600); ++i) frame();
    const auto button = ctx.ui ? ctx.ui->TapTarget(ModeButton(plan.mode)) : std::nullopt;
    if (!button) return std::nullopt;
    const ui::Vec2 at = button->Center();
    // Press and release get a frame each, since a Tick delivers everything queued before it at
    // once.
    app.PushPointer({PointerEvent::Type::Down, at.x, at.y});
    frame();
    app.PushPointer({PointerEvent::Type::Up, at.x, at.y});
    frame();
    RunnerBot bot(ctx, plan.bot);
    // Where a finger taps the field: below the runner, clear of the HUD (as the driver's touch).
    const ui::Vec2 spots[] = {{360, 1120}, {120, 1000}, {600, 1000}};
    bool fingerDown = false;
    ui::Vec2 finger;
    for (int64_t n = 0; n < maxFrames; ++n) {
        auto done = app.Recorder().TakeFinished();
        if (!done.empty()) return done.back();
        // The release takes this pass and the bot is not asked, so two presses are at least two
        // frames apart.
        if (fingerDown) {
            app.PushPointer({PointerEvent::Type::Up, finger.x, finger.y});
            fingerDown = false;
        } else if (GameManager* gm = ctx.gameManager;
                   gm && gm->GetGameState() == GameState::Playing && bot.TapNow()) {
            // The first spot no widget covers is used; with all three covered nothing is pressed,
            // and the bot is asked again next frame.
            for (const ui::Vec2& s : spots)
                if (!ctx.ui || !ctx.ui->HitTarget(s)) {
                    finger = s;
                    app.PushPointer({PointerEvent::Type::Down, s.x, s.y});
                    fingerDown = true;
                    break;
                }
        }
        frame();
    }
    return std::nullopt;
}

const char* ModeButton(GameMode m) {
    switch (m) {
        case GameMode::Endless:
            return "ButtonPlayEndless";
        case GameMode::Battle:
            return "ButtonPlayBattle";
        case GameMode::Level:
            break;
    }
    return "ButtonPlayGameLevel";
}

// The factors make the fields cycle at different lengths, so neighbouring indexes differ in
// several ways. For Level mode, i = 9 gives level 2 + 63 % 60 = 5, stars 45 and character "028".
BotRunPlan SweepPlan(GameMode mode, int i) {
    static const char* const characters[] = {"001", "004", "007", "010", "013", "016", "019",
                                             "022", "025", "028", "031", "034", "035"};
    BotRunPlan p;
    p.mode = mode;
    p.level = mode == GameMode::Level ? 2 + (i * 7) % 60 : 5 + i % 30;
    p.battleRank = 1 + i % LevelDataManager::BATTLE_MAX_PLAYERLEVEL;
    p.stars = (i * 5) % 60;
    // 13 is the length of the table above and must change with it.
    p.character = characters[i % 13];
    p.seed = 1000 + static_cast<uint64_t>(i) * 7919;
    p.bot = {0.04, 2, 77 + static_cast<uint64_t>(i), 0.25f};
    return p;
}

}  // namespace mr
