#pragma once
#include <optional>

#include "engine/Node.h"
#include "game/GameContext.h"
#include "runner/FieldTypes.h"
#include "runner/TrapMotion.h"

namespace mr {

class PlayerController;

// One trap on the field, in a tile's place. Landing on it kills (tag "Trap"), except a risen
// moving trap, which carries a runner like a tile (tag "Ground") and leaves a hole while sunk.
// Thorns and jets kill through their "Thorn" trigger while it is up. Each kind has its own
// motion (TrapMotion) and look; static kinds still animate on screen (flames, ripples, a
// whirlwind), measured by `animTime`.
class TrapController : public Node {
  public:
    void* CastTo(CastKey key) override { return CastStep<Node>(this, key); }

    // A trap of `type` in `theme`; `surfaceDark`: the colour of the tile it replaces.
    TrapController(GameContext& ctx, TrapType type, E_WorldTheme theme, bool surfaceDark);

    const TrapType trapType;
    const E_WorldTheme theme;
    const bool surfaceDark;
    float thornMovingSpeed = 0;  // seconds of one rise or fall of a thorn or jet
    float movingTrapSpeed = 0;   // seconds of one rise or sinking of a moving trap
    float originalPosY = 0;      // how far a moving trap rises from where it is placed
    Node* thorn = nullptr;       // the "Thorn" child (thorns, jets)
    PlayerController* parentPlayerController = nullptr;  // the runner it watches
    float animTime = 0;                                  // game seconds since it started (drawing)
    bool sprung = false;                                 // a runner landed on it (the cash box stands open)

    // Height of a thorn's rise: 0.6, or 1 in the Halloween theme.
    float ThornHeight() const;
    const TrapMotion* Motion() const { return motion_ ? &*motion_ : nullptr; }
    // A cash box opens its lid: "Case" hidden, "CaseOpen" shown.
    void OpenCase();

    void Start() override;
    void Update(float dt) override;

  private:
    PlayerController* FindWatched() const;
    // Whether the runner it watches is still one of the run's (a replaced one is gone for good).
    bool StillInRun(const PlayerController* runner) const;

    GameContext& ctx_;
    std::optional<TrapMotion> motion_;
    Vec3 thornStart_, trapStart_;
    Node* flame_ = nullptr;
};

}  // namespace mr
