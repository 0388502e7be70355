#pragma once
#include <cstdint>

#include "engine/Math.h"
#include "gfx/Canvas.h"
#include "gfx/IsoCamera.h"

namespace mr::gfx {

// Whether character `level` is a cube or round body that rolls (else a figure that hops).
bool CharacterRolls(int level);
// The body colour of a character's picture.
Color CharacterBodyColour(int level);

// The pieces of the run's field, drawn through the isometric camera. Positions are world
// positions; "base" is the point on a tile's top where a thing stands. Every piece takes an
// alpha so the far rows can fade into the backdrop.
namespace field {

// A box lit from above: its top and, unless `topOnly`, the two sides the camera sees.
void Box(Canvas& c, const IsoCamera& cam, const Vec3& min, const Vec3& size, Color color, float alpha = 1,
         bool topOnly = false);
// A tile: a box of one cell whose top is at `top`, with its -x (left) and -z (right) sides only
// where no neighbour hides them. `glow` lights it in `glowColor`.
void Tile(Canvas& c, const IsoCamera& cam, int x, int z, float top, Color color, bool leftSide,
          bool rightSide, float alpha, float glow = 0, Color glowColor = {255, 255, 255, 255});
// A hole where the tile of cell (x, z) is missing: a dark pit with the walls of the tiles around it
// going down into it, its mouth edged in warning stripes, so it reads on any world's tiles.
// `tile` is the colour of the tiles around it.
void Hole(Canvas& c, const IsoCamera& cam, int x, int z, float top, Color tile, float alpha);
// The warning stripes (dark and bright in turn) along the edge of a hazard's square of half width
// `half` at `center`, lit brighter by `pulse` (0 … 1).
void HazardRim(Canvas& c, const IsoCamera& cam, const Vec3& center, float half, float pulse, float alpha);
// A character's picture standing up at `base` (its feet), `size` world units tall.
void Figure(Canvas& c, const IsoCamera& cam, const char* sprite, const Vec3& base, float size, bool mirror,
            float alpha, Color tint = {255, 255, 255, 255});
// A character's picture that rolls: standing at `base` like a figure, turned `turnDegrees` in the
// screen's plane about its body's middle (clockwise for positive angles) and lifted so its lowest
// corner stays on the ground.
void RollingFigure(Canvas& c, const IsoCamera& cam, const char* sprite, const Vec3& base, float size,
                   float turnDegrees, float alpha, Color tint = {255, 255, 255, 255});
// A soft shadow on the ground under a thing of radius `r` (world units).
void GroundShadow(Canvas& c, const IsoCamera& cam, const Vec3& at, float r, float alpha = 1);

// The look of each obstacle kind, by the kind's number, then the wall that closes a row.
enum class ObstacleLook : uint8_t {
#define MR_OBSTACLE(name) name,
#include "gfx/ObstacleKinds.def"
#undef MR_OBSTACLE
    Wall,
};
// An obstacle standing on `base`; `spin` turns a knocked-away one (degrees, drawn as a tilt).
void Obstacle(Canvas& c, const IsoCamera& cam, ObstacleLook look, const Vec3& base, float spin, float alpha);

enum class TrapLook : uint8_t {
    Default,
    Moving,
    Thorns,
    Water,
    Fire,
    NeonLight,
    Jet,
    GuiHuo,
    Tornado,
    CashBox,
    TntGround,
};
// How a trap stands this frame.
struct TrapPose {
    Vec3 cell;              // the trap's cell at tile height (x, 0, z)
    float lift = 0;         // the trap's own height off its place (a moving trap's rise, a neon slab)
    float thorn = 0;        // how far its thorn or nozzle is out, 0 … its full height
    float thornHeight = 1;  // that full height
    float time = 0;         // seconds it has been animating
    bool flame = false;     // a jet's flame is out
    bool open = false;      // a cash box stands open
    bool icy = false;       // a water trap freezes (Snow) rather than drowns
    Color surface{128, 128, 128, 255};  // the tile colour a moving trap takes
    float alpha = 1;
};
void Trap(Canvas& c, const IsoCamera& cam, TrapLook look, const TrapPose& pose);
// The part of a thorn trap that rises out of it (drawn over the runners behind it).
void TrapThorns(Canvas& c, const IsoCamera& cam, TrapLook look, const TrapPose& pose);

enum class PickupLook : uint8_t { FillItem, Gem, EnergyChip, Helper };
void Pickup(Canvas& c, const IsoCamera& cam, PickupLook look, const Vec3& center, float time, float alpha);
// A coin on a tile, turned `spin` degrees about its vertical axis.
void Coin(Canvas& c, const IsoCamera& cam, const Vec3& center, float spin, float alpha);
// A waiting helper: the character's sprite with its call-out.
void Helper(Canvas& c, const IsoCamera& cam, const char* sprite, const Vec3& center, float alpha);
// A helper's reaction over its head: a heart (love) or a tear (cry), `look` its variant, `age`
// seconds since it started.
void Reaction(Canvas& c, const IsoCamera& cam, bool love, int look, const Vec3& over, float age);
// The Battle marker: an arrow bobbing over the player's runner.
void PlayerMark(Canvas& c, const IsoCamera& cam, const Vec3& over, float time);

enum class EffectLook : uint8_t {
    DeathCube,
    FreezeCube,
    Fire,
    GuiHuo,
    Tornado,
    CashBox,
    TntGround,
    GuiShou,
    HitReplaceItem,
    HitInvisibleItem,
    Reveal,
    Invincible,
    Celebrate,
};
// An effect at `at` that has played for `age` of its `life` seconds (life 0: it lasts).
void Effect(Canvas& c, const IsoCamera& cam, EffectLook look, const Vec3& at, float age, float life, Color a,
            Color b);

// A cherry petal drifting across the screen (screen position, its turn in radians).
void Petal(Canvas& c, float x, float y, float turn);
// The Halloween bat hanging over a tile.
void Bat(Canvas& c, const IsoCamera& cam, const Vec3& at, float time, float alpha);
// The finish line's chequered band across a light line starting at `first` (its five tiles).
void FinishBand(Canvas& c, const IsoCamera& cam, const Vec3& first, float top, float alpha);

}  // namespace field
}  // namespace mr::gfx
