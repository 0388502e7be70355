#pragma once
#include <nlohmann/json.hpp>

#include "game/GameContext.h"

namespace mr {

// The run's part of the driver's dump while a run is on: `runners` (each side's lead runner with
// its tile, kind and whether it lives), `rows` (row containers alive) and `followers` per side.
void DumpRun(GameContext& ctx, nlohmann::json& out);

}  // namespace mr
