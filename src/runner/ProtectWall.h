#pragma once
#include "game/GameContext.h"
#include "runner/FieldObjects.h"

namespace mr {

// A protecting wall on an edge tile from the finish row on: it bounces runners like any
// obstacle, and once the level is won, when the player's runner comes within 5 position numbers
// of it, it may (3 in 10) throw up a burst of confetti. Each wall decides once.
class ProtectWall : public FieldObstacle {
  public:
    void* CastTo(CastKey key) override { return CastStep<FieldObstacle>(this, key); }

    static constexpr float NEAR = 5;

    explicit ProtectWall(GameContext& ctx);

    bool isOpenParticle = false;  // the effect has been decided
    bool particleShown = false;   // and it played
    float playerPos = 0, helperPos = 0;

    void Update(float dt) override;

  private:
    GameContext& ctx_;
};

}  // namespace mr
