#pragma once
#include "game/GameContext.h"
#include "game/IRunner.h"

namespace mr {

// The smallest runner that lets the game manager start, win, lose and revive a run: it stands on
// its tile, dies when told (Die), and keeps the state the game manager reads. The runner of the
// tile field replaces it in the character list.
class HeadlessRunner : public IRunner {
  public:
    void* CastTo(CastKey key) override { return CastStep<IRunner>(this, key); }

    HeadlessRunner(GameContext& ctx, std::string characterId);

    void SetPlayerAI(bool ai) override;
    void PayerRevive() override;
    void PayerDie() override;
    void StartCountDownTime() override { ++countDownsStarted; }
    void AddFollowerEffect() override { ++followerEffects; }
    Vec3 FollowChildSpwanPos() const override;

    // The side's final death: the same as a failed revive.
    void Die() { PayerDie(); }

    const std::string characterId;
    int countDownsStarted = 0;
    int followerEffects = 0;

  private:
    GameContext& ctx_;
};

}  // namespace mr
