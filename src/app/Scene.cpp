#include "app/GameApp.h"

namespace mr {

void BuildGameScene(GameContext& /*ctx*/) {}

void DumpGameScene(GameContext& /*ctx*/, nlohmann::json& /*out*/) {}

}  // namespace mr
