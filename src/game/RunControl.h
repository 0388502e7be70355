#pragma once
#include <string>

#include "engine/Math.h"
#include "game/GameTypes.h"

namespace mr {

class IRunner;

// What a run's pickups add to its totals.
enum class RunPickup { Coin, Gem };

// The one way to change the run (game/RunState.h): the mode buttons, the HUD, the revive offer,
// the end card and the runners ask here, and the game manager, which implements it, applies the
// change. Registered as ctx.runControl (ctx.Control()).
class RunControl {
  public:
    virtual ~RunControl() = default;

    // --- start
    // The mode of the next run (the mode buttons choose it just before they start).
    virtual void ChooseMode(GameMode mode) = 0;
    // Starts a run in the chosen mode.
    virtual void StartGame() = 0;
    // Lets the runners go: state Playing.
    virtual void GameStartPlay() = 0;
    // The Battle search picked the rival's character.
    virtual void ChooseRival(const std::string& characterId) = 0;
    // The Battle search found a rival: the player's runner takes its marker and the rival's
    // runner is made. Nothing happens outside Battle.
    virtual void ConnectOtherPlayer() = 0;
    // The opponent's lead runner (Battle).
    virtual void AddPlayAI() = 0;

    // --- collect
    // A pickup adds `count` to the run's totals.
    virtual void Collect(RunPickup what, int count = 1) = 0;
    // Appends a follower of character `helperIndex` to the player's or the opponent's chain.
    virtual void AddPlayFollower(const std::string& helperIndex, bool isAI) = 0;
    // A side's lead runner died with a chain behind it: the first follower leads now, and the
    // chain's rest follows it.
    virtual void FollowerTakesLead(bool isAI) = 0;
    // A lead runner entered the camera-stop zone before the finish line.
    virtual void EnterCameraStop() = 0;

    // --- game over
    // A runner crossed the finish line; success when it was the player's.
    virtual void GameSuccess(bool success) = 0;
    // The run is lost or over; `who` is the runner whose death ended it (none: the player's).
    virtual void GameOver(IRunner* who = nullptr) = 0;

    // --- revive
    // The player's last runner died: the revive is offered (once a run) and shown while Playing.
    virtual void GameRevive() = 0;
    // The revive offer left the screen.
    virtual void ReviveOfferClosed() = 0;
    // The revive was granted.
    virtual void ReviveOK() = 0;
    // The revive failed or was skipped: the run ends once.
    virtual void ReviveCancel() = 0;
    // A new player lead runner at `pos` (the granted revive).
    virtual void AddPlayer(const Vec3& pos) = 0;

    // --- restart
    // Saves the board and reloads the scene shortly after.
    virtual void RestartGame() = 0;
};

}  // namespace mr
