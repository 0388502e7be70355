/*
 * Plays one planned run from a seeded in-memory store to its end card and back to the board. Input
 * and time go through the driver's text commands, while the results are read straight from the
 * game's context. The plan fills the store before the game is built, then the fade is waited out,
 * the mode button tapped, and the bot asked frame by frame whether to tap. The outcome is gathered
 * while the end card is still up, and the replay button comes last.
 */
#include "app/RunnerSeason.h"

#include <algorithm>
#include <memory>
#include <sstream>

#include "app/Driver.h"
#include "app/GameApp.h"
#include "data/LevelDataManager.h"
#include "game/GameManager.h"
#include "game/GameScreens.h"
#include "game/ScoreManager.h"
#include "platform/headless/HeadlessPlatform.h"
#include "runner/EndPanel.h"
#include "runner/PlayerController.h"
#include "runner/RunRunners.h"
#include "screens/TutorialManager.h"
#include "ui/UiRoot.h"

namespace mr {

namespace {

bool Open(GameApp& app, const std::string& name) {
    const ui::UiRoot* ui = app.Context().ui;
    if (!ui) return false;
    const auto open = ui->OpenDialogs();
    return std::find(open.begin(), open.end(), name) != open.end();
}

}  // namespace

// A mode button that can't be tapped ends the call early: the result then holds the plan and an
// `end` starting with "no run: ", with the other fields at their defaults.
SeasonRun PlaySeasonRun(const SeasonPlan& plan, const RunnerBot::Options& botOptions, double maxGameSeconds) {
    SeasonRun run;
    run.plan = plan;
    HeadlessPlatform device;
    GameApp::Options opts;
    // Stars follow from the rank at three per rank, so battleLevel 4 is stored with 12 stars.
    opts.prefs = std::make_unique<MemoryPrefBackend>(
        PrefMap{{LevelDataManager::KEY_GAME_LEVEL, std::to_string(plan.level)},
                {GameManager::CURRENT_CHARACTER_KEY, plan.character},
                {LevelDataManager::KEY_BATTLE_PLAY_LEVEL, std::to_string(plan.battleLevel)},
                {LevelDataManager::KEY_BATTLE_STAR_NUM, std::to_string(plan.battleLevel * 3)},
                // A bot is past the tutorials: they would hold its first runs for their lessons.
                {TutorialManager::KEY_TUTORIAL_MERGE_STEP, "3"},
                {TutorialManager::KEY_TUTORIAL_GAME_STEP, "4"},
                {TutorialManager::KEY_TUTORIAL_ENDLESS, "1"},
                {TutorialManager::KEY_TUTORIAL_BATTLE, "1"}});
    opts.platform = device.Services();
    opts.seed = plan.seed;
    opts.draw = false;
    GameApp app(std::move(opts));
    std::ostringstream out;
    Driver driver(app, device, out);
    std::string error;
    // A failed command doesn't stop the run by itself; just the mode button and the replay button
    // have their result checked.
    auto line = [&](const std::string& l) { return driver.Execute(l, error) == Driver::Result::Ok; };
    line("wait 0.1");
    // A player's run starts once the scene's fade-in is over (and only such a start is recorded).
    for (int i = 0; i < 600; ++i) {
        const auto* fade = As<const IBlackFade>(app.GetEngine().FindByName("BlackFade"));
        // A missing fade counts as over. The loop gives up after 600 waits of 1/60 s, about 10 s,
        // and the button is tapped regardless.
        if (!fade || !(fade->Covering() || fade->Fading())) break;
        line("wait 0.0166667");
    }
    if (!line(plan.mode == GameMode::Endless  ? "tap ButtonPlayEndless"
              : plan.mode == GameMode::Battle ? "tap ButtonPlayBattle"
                                              : "tap ButtonPlayGameLevel")) {
        run.end = "no run: " + error;
        return run;
    }
    GameContext& ctx = app.Context();
    RunnerBot bot(ctx, botOptions);
    const double start = app.GetEngine().Time().gameTime;
    if (const RunState* state = ctx.runState)
        if (const auto* p = PlayerRunner(*state)) run.kind = p->animationType;
    // Frames as well as game time: a run frozen for good (time scale 0) is stuck too.
    const int64_t maxFrames = static_cast<int64_t>(maxGameSeconds * 60 * 2);
    for (int64_t frame = 0; !Open(app, "EndPanel"); ++frame) {
        // With the default 1200 s the frame cap is 1200 * 60 * 2 = 144000, double the frames that
        // much game time takes at 1/60 s each, so slowed time has room before the cap ends the
        // run.
        if (app.GetEngine().Time().gameTime - start > maxGameSeconds || frame > maxFrames) {
            run.stuck = true;
            break;
        }
        const RunState* state = ctx.runState;
        if (state) {
            // Sampled before each step, so these keep the highest values seen even if the chains
            // have shrunk by the end.
            run.rivalMade = run.rivalMade || state->otherPlayerController;
            run.mostFollowers = std::max(run.mostFollowers, static_cast<int>(state->followers.size()));
            run.mostRivalFollowers =
                std::max(run.mostRivalFollowers, static_cast<int>(state->otherfollowers.size()));
        }
        // The bot is consulted just while the state is Playing; in other states time simply
        // passes.
        if (state && state->gameState == GameState::Playing && bot.TapNow())
            line("touch");
        else
            line("wait 0.0166667");
    }
    run.gameSeconds = app.GetEngine().Time().gameTime - start;
    // No finished record leaves `record` empty; of several, the last is kept.
    if (auto records = app.Recorder().TakeFinished(); !records.empty()) run.record = records.back();
    const RunState* state = &ctx.Run();
    run.theme = state->currentTheme;
    if (const auto* p = PlayerRunner(*state)) {
        if (p->isDie)
            run.end = p->deathCause == DeathCause::Trap ? TrapTypeName(p->deathTrap)
                                                        : DeathCauseName(p->deathCause);
    }
    run.score = ctx.scoreManager ? ctx.scoreManager->Score() : 0;
    run.finished = state->levelSuccess;
    run.helpers = ctx.process.Get<GameManagerStatics>().HelperCount;
    if (const auto* end = As<const EndPanel>(ctx.Screens().endPanel)) run.won = end->Success();
    // Order decides the label: finishing replaces a death cause, and being stuck replaces both, so
    // a run past the line whose card never opened in time reads "stuck" with `finished` still
    // true. The labels below fill in only when nothing else did.
    if (run.finished) run.end = "finish";
    if (run.stuck) run.end = "stuck";
    if (run.end.empty() && state->otherPlayerController && state->otherPlayerController->isDie)
        run.end = "rival died";
    if (run.end.empty()) run.end = "over";
    // A stuck run is skipped because its end card never opened.
    if (!run.stuck && line("tap ButtonReplay")) {
        line("wait 0.3");
        // Reads `ctx.runState` afresh instead of the earlier `state`, since the tap may have
        // replaced the run.
        run.backOnBoard =
            Open(app, "MergePanel") && ctx.runState && ctx.runState->gameState == GameState::Prepare;
    }
    return run;
}

}  // namespace mr
