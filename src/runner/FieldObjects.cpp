#include "runner/FieldObjects.h"

#include "engine/Physics.h"

namespace mr {

namespace {
// Gravity of a knocked-away obstacle, units per second squared.
constexpr float GRAVITY = 20;
// Speed a knock gives, per unit of the push (direction + 3 x up).
constexpr float KNOCK_SPEED = 6;
constexpr double KNOCKED_LIFETIME = 3;
}  // namespace

FieldRow::FieldRow(bool d, int row)
    : Node(d ? "currentDarkGroundRow" : "currentLightGroundRow"), dark(d), k(row) {}

GroundTile::GroundTile(bool d, int tx, int tz)
    : Node(d ? "darkGround" : "lightGround"), dark(d), x(tx), z(tz) {
    tag = "Ground";
    AddCollider({0, 0, 0}, {1, 2 * TILE_HALF_HEIGHT, 1});
}

FieldObstacle::FieldObstacle(ObstacleKind k, bool w)
    : Node(w ? "protectWall" : "obstacle"), kind(k), wall(w) {
    tag = "Obstacle";
    // Standing on the tile's top; tall enough that a runner's ray at body height meets it.
    if (wall)
        AddCollider({0, 0.35f, 0}, {0.9f, 0.7f, 0.9f});
    else
        AddCollider({0, 0.4f, 0}, {0.8f, 0.8f, 0.8f});
}

void FieldObstacle::Knock(const Vec3& direction) {
    if (knocked) return;
    knocked = true;
    velocity = (direction + Vec3{0, 3, 0}) * KNOCK_SPEED;
    spin = direction * 150;
    if (Collider* c = GetCollider()) c->enabled = false;
    DelayActoin(KNOCKED_LIFETIME, [this] { Destroy(); });
}

void FieldObstacle::Update(float dt) {
    if (!knocked) return;
    velocity.y -= GRAVITY * dt;
    localPosition += velocity * dt;
    localRotation += spin * (dt * 4);
}

namespace {
const char* PickupTag(TileThing kind) {
    switch (kind) {
        case TileThing::FillItem:
            return "ReplaceItem";
        case TileThing::Helper:
            return "Helper";
        default:
            return "Gold";
    }
}
}  // namespace

FieldPickup::FieldPickup(TileThing k)
    : Node("pickup"), kind(k), isGem(k == TileThing::GemCoin), isEnergy(k == TileThing::EnergyChip) {
    tag = PickupTag(k);
    AddCollider({0, 0, 0}, {0.5f, 0.5f, 0.5f}, true);
}

FieldDecoration::FieldDecoration() : Node("HallowBianfu") {}

}  // namespace mr
