#pragma once
#include <cstddef>

#include "game/RunState.h"

namespace mr {

class PlayerController;

// The run's runners as the runner layer's own class. RunState keeps them as the game layer's
// IRunner (that layer lies below this one, and runs its own tests on HeadlessRunner); in a scene
// built with the runner layer each runner is a PlayerController, and this is the one place that
// turns the one into the other. Null where the state has no runner, or one of another class.
PlayerController* PlayerRunner(const RunState& run);
PlayerController* RivalRunner(const RunState& run);
// The lead runner of the player's side (false) or the rival's (true).
PlayerController* LeadRunner(const RunState& run, bool isAI);
// Follower `index` of a side's chain (0 runs right behind the lead); null past its end.
PlayerController* FollowerRunner(const RunState& run, bool isAI, std::size_t index);

}  // namespace mr
