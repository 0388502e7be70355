#pragma once
#include <nlohmann/json.hpp>

namespace mr {

struct GameContext;
class MergeManager;
class MergePanel;

// The merge board of a scene: its controller and the screen it is shown on.
struct MergeBoard {
    MergeManager& manager;
    MergePanel& screen;
};

// Puts the merge board into the scene: the merge screen (under the UI root, made if the scene has
// none yet) and the merge manager that starts with it. This is the one place that knows both the
// board's model and the screen: it hands the screen to the model through the model's own interface
// (MergeBoardScreen) and gives the screen's air drop its board.
MergeBoard BuildMergeBoard(GameContext& ctx);
// The merge screen the scene's board was built on (for the app's wiring, the driver and tests; the
// board itself sees the screen only through MergeBoardScreen).
MergePanel* MergeScreenOf(GameContext& ctx);
// The board's fields of the driver's dump: "places" (board order: null, {"unit":L} or
// {"box":T,"level":L}) and "income" (coins per second).
void DumpMergeBoard(GameContext& ctx, nlohmann::json& out);

}  // namespace mr
