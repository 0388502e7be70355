#pragma once
#include <string>
#include <vector>

#include "game/GameTypes.h"
#include "game/IRunner.h"

namespace mr {

// The run as it stands: what the HUD, the end card, the camera, the field and the runners read.
// Only the game manager writes it, and only when asked through RunControl (game/RunControl.h);
// everyone else gets it as a const reference (ctx.Run()), so input goes to the control, the
// control changes the state, and the screens show the state.
//
// The runners are the game layer's IRunner: the runner classes live a layer above. The runner
// layer reads them as its own type through runner/RunRunners.h.
struct RunState {
    GameState gameState = GameState::Prepare;
    GameMode currentGameMode = GameMode::Level;
    // The field's theme: the chosen character's.
    E_WorldTheme currentTheme = E_WorldTheme::Japan;
    std::string CurrentAICharacterIndex = "001";  // the Battle opponent's character
    // A Level or Endless run is Playing but its runners still stand: the loading picture covers
    // the field, or the ready beat after it runs. Taps change nothing until they go.
    bool runnersHeld = false;

    // Totals of this run.
    int gameCoin = 0, gameGem = 0;  // collected
    bool levelSuccess = false;      // a runner crossed the finish line
    bool levelCameraStop = false;   // a lead runner entered the camera-stop zone
    RunEndCause endCause;           // why the run ended, once it has

    // The revive.
    bool isReviveShow = false;  // the revive offer is on screen
    bool hasRevive = false;     // a revive was offered in this run

    // The lead runners: null when the character has no runner template, and the opponent's
    // outside a Battle. Element 0 of a chain runs right behind its lead.
    IRunner* mPlayerController = nullptr;
    IRunner* otherPlayerController = nullptr;
    std::vector<IRunner*> followers, otherfollowers;
    // The rival's dead lead runner left the scene before the end screen asked whether it died.
    bool otherPlayerLeftDead = false;

    IRunner* Lead(bool isAI) const { return isAI ? otherPlayerController : mPlayerController; }
    const std::vector<IRunner*>& Chain(bool isAI) const { return isAI ? otherfollowers : followers; }
};

}  // namespace mr
