#pragma once
#include <array>
#include <string>

#include "engine/Node.h"
#include "runner/FieldTypes.h"
#include "runner/TileField.h"

namespace mr {

class GroundTile;

// Tile geometry shared by the field's objects: a tile's box is 1 x 0.5 x 1 around its cell, so
// its top lies at y 0.25 where a runner's body (centre y 0.6) rests.
inline constexpr float TILE_HALF_HEIGHT = 0.25f;

// One line of a row ("currentDarkGroundRow" or "currentLightGroundRow"): its tiles and
// everything placed on them are its children, so removing it removes the line with all of it.
class FieldRow : public Node {
  public:
    void* CastTo(CastKey key) override { return CastStep<Node>(this, key); }

    FieldRow(bool dark, int k);

    const bool dark;  // the row's dark line (six tiles) or its light line (five)
    const int k;      // row number, 1 first
    // The line's tiles by index; null where a trap took the tile's place.
    std::array<GroundTile*, 6> tiles{};
};

// A tile a runner can stand on ("Ground"). An inactive tile is a hidden one: a hole until
// revealed. The first runner to stand on it lights it up in the theme's highlight colour.
class GroundTile : public Node {
  public:
    void* CastTo(CastKey key) override { return CastStep<Node>(this, key); }

    GroundTile(bool dark, int x, int z);

    const bool dark;
    const int x, z;
    bool highlighted = false;
    float revealedAt = -1;  // game time the tile was revealed (drawing), or < 0
};

// A standing thing on a tile ("Obstacle"): it bounces a runner. An invincible runner knocks it
// off the field, where it flies under gravity until it is gone.
class FieldObstacle : public Node {
  public:
    void* CastTo(CastKey key) override { return CastStep<Node>(this, key); }

    // A theme's obstacle, or a protecting wall when `wall` is set.
    FieldObstacle(ObstacleKind kind, bool wall);

    const ObstacleKind kind;
    const bool wall;
    bool knocked = false;
    Vec3 velocity, spin;  // after a knock: units and degrees per second

    // Sends it flying along `direction` (a unit vector in the ground plane).
    void Knock(const Vec3& direction);
    void Update(float dt) override;
};

// A pick-up waiting on a tile: the fill item ("ReplaceItem"), a coin, gem or energy chip
// ("Gold", GoldController) or a helper ("Helper", HelpController). What collecting one does is
// up to the pick-up; the runner itself handles the fill item.
class FieldPickup : public Node {
  public:
    void* CastTo(CastKey key) override { return CastStep<Node>(this, key); }

    explicit FieldPickup(TileThing kind);

    const TileThing kind;
    // A gold pick-up with neither flag is a coin; a gem flag wins over the energy flag.
    bool isGem = false;
    bool isEnergy = false;
    float bob = 0;   // drawn this far above its place (its trigger stays on the tile)
    float spin = 0;  // degrees turned about its vertical axis
};

// Scenery with no effect on the run: the Halloween bat.
class FieldDecoration : public Node {
  public:
    void* CastTo(CastKey key) override { return CastStep<Node>(this, key); }

    FieldDecoration();
    float phase = 0;  // where in its flutter it is (drawing)
};

}  // namespace mr
