#pragma once
#include <nlohmann/json.hpp>

namespace mr {

struct GameContext;
class MergeManager;

// Puts the merge board into the scene: the merge screen (under the UI root, made if the scene has
// none yet) and the merge manager that starts with it.
MergeManager* BuildMergeBoard(GameContext& ctx);
// The board's fields of the driver's dump: "places" (board order: null, {"unit":L} or
// {"box":T,"level":L}) and "income" (coins per second).
void DumpMergeBoard(GameContext& ctx, nlohmann::json& out);

}  // namespace mr
