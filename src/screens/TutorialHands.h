#pragma once
#include <nlohmann/json.hpp>

#include "game/GameContext.h"
#include "screens/TutorialHand.h"

namespace mr {

class FieldView;
class GamePanel;
class MergePanel;
class TutorialManager;

// Builds the tutorials' hands and hints over the merge screen and the run's HUD, hands them to the
// tutorial manager and gives the manager to the board.
struct TutorialHands {
    static void Attach(GameContext& ctx, TutorialManager& tutorials, MergePanel& board, GamePanel& hud,
                       FieldView& field);
};

// The tutorials' fields of the driver's dump ("tutorial": the hand up, its target, what it blocks).
void DumpTutorials(GameContext& ctx, nlohmann::json& out);

}  // namespace mr
