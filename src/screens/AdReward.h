#pragma once
#include <functional>

#include "game/GameContext.h"
#include "services/SDKManager.h"

namespace mr {

// A screen's claim on the reward of one rewarded-video type code: while it lives, a "success" for
// that code calls `onSuccess`. The claim ends with its owner (a later claim on the same code
// replaces it, and then its end leaves the later one alone).
class AdReward {
  public:
    AdReward(GameContext& ctx, AdType type, std::function<void()> onSuccess)
        : claim_(ctx.Sdk().ConnectAdHandlers(static_cast<int>(type), std::move(onSuccess))) {}

  private:
    Connection claim_;  // safe if the facade goes first when the whole scene is torn down
};

}  // namespace mr
