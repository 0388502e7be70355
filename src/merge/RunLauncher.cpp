/*
 * Both public entry points pick a mode and an event key, then share one private sequence that
 * hides the board, reports the event and starts the run.
 */
#include "merge/RunLauncher.h"

#include <string>

#include "data/LevelDataManager.h"
#include "game/GameContext.h"
#include "game/RunControl.h"
#include "merge/MergeManager.h"
#include "merge/MergePanel.h"
#include "services/SDKManager.h"

namespace mr {

RunLauncher::RunLauncher(GameContext& ctx, MergePanel& board) : ctx_(ctx), board_(board) {}

void RunLauncher::StartLevel() {
    // At game level 7 the key is "Button_Level_7".
    Start(GameMode::Level, "Button_Level_" + std::to_string(ctx_.levelData.GameLevel()));
    // The tutorials are optional parts of the board (its own tests run without them).
    if (MergeTutorial* tutorial = ctx_.Merge().Context().tutorial) tutorial->HideMergeTutorialHand();
}

void RunLauncher::StartLimited(GameMode mode) {
    // Any mode but Endless is reported as Battle.
    Start(mode, mode == GameMode::Endless ? "Button_Endless" : "Button_Battle");
}

void RunLauncher::Start(GameMode mode, const std::string& eventKey) {
    RunControl& control = ctx_.Control();
    board_.Hide();
    ctx_.Sdk().GameEvent(eventKey);
    // StartGame takes no mode, so the choice has to come first.
    control.ChooseMode(mode);
    control.StartGame();
}

}  // namespace mr
