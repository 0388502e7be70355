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
        : ctx_(ctx), type_(static_cast<int>(type)) {
        token_ = ctx_.Sdk().SetAdHandlers(type_, std::move(onSuccess));
    }
    ~AdReward() {
        // The facade may have gone first when the whole scene is torn down.
        if (ctx_.sdk) ctx_.sdk->ClearAdHandlers(type_, token_);
    }
    AdReward(const AdReward&) = delete;
    AdReward& operator=(const AdReward&) = delete;

  private:
    GameContext& ctx_;
    int type_;
    SDKManager::AdHandlerToken token_ = 0;
};

}  // namespace mr
