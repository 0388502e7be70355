#pragma once
#include <nlohmann/json.hpp>

#include "game/GameContext.h"

namespace mr {

// The run's part of the driver's dump while a run is on: `runners` (each side's lead runner with
// its tile, kind and whether it lives), `chain` (each side's followers in chain order, with the
// tile each stands on and where it is drawn), `rows` (line containers alive), `finish` (the
// finish line's position number, null in Endless), `followers` per side, `helpers`, `aiScore`,
// and `lead`: the player's lead runner as the screen shows it to the player (the tile its step
// in progress ends on, which way its next step goes, where it is drawn, and what lies on every
// tile the next eight steps can reach). It only reads the game.
void DumpRun(GameContext& ctx, nlohmann::json& out);

}  // namespace mr
