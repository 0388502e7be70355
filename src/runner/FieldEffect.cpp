/*
 * Builds short-lived field effects under a chosen parent node and arms each one's removal timer
 * when it starts.
 */
#include "runner/FieldEffect.h"

#include <memory>

namespace mr {

FieldEffect::FieldEffect(EffectKind k, float life, uint32_t a, uint32_t b)
    : Node("effect"), kind(k), lifetime(life), colorA(a), colorB(b) {}

FieldEffect* FieldEffect::Spawn(Node& parent, EffectKind kind, const Vec3& worldPos, float lifetime,
                                uint32_t a, uint32_t b) {
    auto* e = parent.Add<FieldEffect>(kind, lifetime, a, b);
    e->SetWorldPosition(worldPos);
    return e;
}

void FieldEffect::Start() {
    // A lifetime of 0 or less arms no timer.
    if (lifetime > 0) DelayActoin(lifetime, [this] { Destroy(); });
}

}  // namespace mr
