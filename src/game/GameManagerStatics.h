#pragma once
#include "engine/Event.h"
#include "game/GameTypes.h"

namespace mr {

// The game manager's class-level fields: they live as long as the application (process state,
// ctx.process.Get<GameManagerStatics>()) and keep their values across scene reloads.
struct GameManagerStatics {
    // Game-clock seconds an interstitial must wait after the last ad.
    static constexpr float INTERSTITIAL_COOLDOWN = 60;
    // Coin price of one prize draw.
    static constexpr int GACHA_GOLD_COUNT = 100;
    // Game-clock time of the last interstitial or rewarded-video result.
    double TimeLastAdFinished = 0;
    // Runs ended since the application started.
    int GameCount = 0;
    // The sibling-game promotion.
    bool HasShowDownLoadNewGame = false;
    bool HasDownLoadNewGame = false;
    bool IsDownLoadingNewGame = false;
    int HasDownLoadNewGameType = 0;  // 0 Varnoly, 1 Osquen, 2 Keltrim
    // The Battle opponent search is running; runners wait for it.
    bool IsConnectOtherPlayer = false;
    // Helpers picked up in the current run.
    int HelperCount = 0;
    // Raised by every change of the game state with (new, old). It outlives the scene, so a scene
    // object subscribes with its node's Listen (the subscription ends with the object).
    Event<GameState, GameState> GameStateChanged;
};

}  // namespace mr
