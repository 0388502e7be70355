#pragma once
#include <cstdint>

#include "engine/Node.h"

namespace mr {

// The effects the field shows: the deaths, the hits of pick-ups, the reveal of a hidden tile,
// and the glow of an invincible runner.
enum class EffectKind : uint8_t {
    DeathCube,         // a burst of little cubes in the runner's two colours
    FreezeCube,        // the ice that closes round a runner sinking through a water trap
    Fire,              // flames that burn a runner black
    GuiHuo,            // ghost fire (neon light, ghost fire traps)
    Tornado,           // a whirlwind that takes the runner
    CashBox,           // coins bursting from an opened cash box
    TntGround,         // the blast of a TNT tile
    GuiShou,           // the Halloween thorn's ghost hand
    HitReplaceItem,    // the fill item is taken
    HitInvisibleItem,  // the invincibility item is taken
    Reveal,            // a hidden tile comes back
    Invincible,        // the glow round an invincible runner (lives on the runner)
    Celebrate,         // confetti over a protecting wall once the level is won
};

// One effect instance in the field: where it plays, what it is, how long it has played. It
// removes itself after its lifetime (0: it stays until its parent goes).
class FieldEffect : public Node {
  public:
    void* CastTo(CastKey key) override { return CastStep<Node>(this, key); }

    FieldEffect(EffectKind kind, float lifetime, uint32_t colorA = 0xFFFFFF, uint32_t colorB = 0xFFFFFF);

    const EffectKind kind;
    const float lifetime;
    uint32_t colorA, colorB;  // 0xRRGGBB: a death cube's two colours, a glow's tint
    float age = 0;            // game seconds since it started

    // Plays an effect at a world position under `parent`; it removes itself after `lifetime`.
    static FieldEffect* Spawn(Node& parent, EffectKind kind, const Vec3& worldPos, float lifetime,
                              uint32_t colorA = 0xFFFFFF, uint32_t colorB = 0xFFFFFF);

    void Start() override;
    void Update(float dt) override { age += dt; }
};

}  // namespace mr
