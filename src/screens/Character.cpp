#include "screens/Character.h"

#include <cstdlib>

#include "engine/SceneContext.h"
#include "game/PlayerCharacter.h"
#include "gfx/CharacterModel.h"

namespace mr {

namespace {
// The silhouette's ink: the model's shape with nothing of its colours.
constexpr gfx::Color SILHOUETTE{18, 16, 32, 255};
}  // namespace

Character::Character(SceneContext& ctx, std::string characterId, std::string nameKey)
    : ui::Widget(ctx, "Character_" + characterId), id(std::move(characterId)), name(std::move(nameKey)) {
    size = {300, 300};
}

int Character::Level() const {
    char* end = nullptr;
    const long n = std::strtol(id.c_str(), &end, 10);
    return end && *end == '\0' && n >= 1 && n <= CHARACTER_COUNT ? static_cast<int>(n) : 0;
}

void Character::UpdateCharacter() {
    silhouette_ = isLock;
}

void Character::Update(float) {
    // Stepped once a frame, as the spin is counted in degrees a frame.
    if (rotateSpeed > REST_SPEED)
        rotateSpeed -= SLOW_DOWN;
    else
        rotateSpeed = REST_SPEED;
    yaw += rotateSpeed;
    if (yaw >= 360) yaw -= 360;
}

void Character::Draw(gfx::Canvas& c) {
    // Most of the carousel stands off screen; only what can be seen is drawn.
    const ui::Rect r = ScreenRect();
    if (r.x > gfx::Canvas::WIDTH || r.y > gfx::Canvas::HEIGHT || r.x + r.w < 0 || r.y + r.h < 0) return;
    gfx::ArtStyle style;
    if (silhouette_) style.tint = SILHOUETTE;
    gfx::DrawCharacterModel(c, Level(), yaw, 0, 0, size.x, size.y, style);
}

std::vector<Template<Character>> CharacterTemplates(SceneContext& ctx) {
    std::vector<Template<Character>> out;
    for (int n = 1; n <= CHARACTER_COUNT; ++n) {
        const std::string id = CharacterId(n);
        out.push_back([&ctx, id] { return std::make_unique<Character>(ctx, id, "Plane_Name_" + id); });
    }
    return out;
}

}  // namespace mr
