#pragma once
#include <nlohmann/json.hpp>

namespace mr {

struct GameContext;
namespace ui {
class UiRoot;
}

// Builds the progression screens into the scene's UI: characters, skills, the lucky roller, the
// prize and the gift. Each registers with the game manager (characterPanel, skillPanel,
// luckyRollerPanel, prizePanel, giftPanel), which is how the board's buttons and the run end
// reach them, and claims its rewarded videos with the ad facade.
void BuildProgressionScreens(GameContext& ctx, ui::UiRoot& uiRoot);

// What the driver's dump shows of them: the current character and the one on the board's button,
// the carousel's selection while it is open, the purse, the skills, the boosts the wheel gives,
// the wheel and the last prize.
void DumpProgressionScreens(GameContext& ctx, nlohmann::json& out);

}  // namespace mr
