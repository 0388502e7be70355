#pragma once
#include <string>

#include "game/GameTypes.h"

namespace mr {

struct GameContext;
class MergePanel;

// How the board hands over to a run: the merge screen gives way and the game manager starts the
// mode. The Level button and the new-theme dialog's "play" start the same Level run through it.
class RunLauncher {
  public:
    RunLauncher(GameContext& ctx, MergePanel& board);

    // A Level run at the current game level.
    void StartLevel();
    // An Endless or Battle run whose daily play is already taken.
    void StartLimited(GameMode mode);

  private:
    void Start(GameMode mode, const std::string& eventKey);

    GameContext& ctx_;
    MergePanel& board_;
};

}  // namespace mr
