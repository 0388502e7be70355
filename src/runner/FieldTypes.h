#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "game/GameTypes.h"

namespace mr {

// What blocks a tile, as the runners' look-ahead ranks it (higher is worse).
enum class E_ObstacleInGroundType {
    Null = 0,
    Obstacle = 1,
    FillGround = 2,
    HideGround = 3,
    TrapGround = 4,
    OutGround = 5
};

// What can be picked up on a tile.
enum class E_BuffInGroundType { Null = 0, BuffHelper = 1, BuffFill = 2, BuffGold = 3 };

// The hazards that take a tile's place. Each has its own motion, look and way of killing.
enum class TrapType {
    DEFAULT_TRAP = 0,
    MOVING_TRAP = 1,
    THORNS_TRAP = 2,
    WATER_TRAP = 3,
    FIRE_TRAP = 4,
    NEONLIGHT_TRAP = 5,
    JET_TRAP = 6,
    GUIHUO_TRAP = 7,
    TRNADO_TRAP = 8,
    CASHBOX_TRAP = 9,
    TNTGROUND_TRAP = 10,
};
inline constexpr int TRAP_TYPE_COUNT = 11;
const char* TrapTypeName(TrapType t);

// The two kinds of runner: a cube that rolls over its edges, or a figure that hops.
enum class AnimationType { ROLL = 0, JUMP = 1 };
const char* AnimationTypeName(AnimationType t);

// A blocking thing on a tile, by the tile's position (x, 0, z).
struct ObstacleInGround {
    Vec3 obstaclePos;
    E_ObstacleInGroundType obstacleType = E_ObstacleInGroundType::Null;
};

// A pick-up on a tile, by the tile's position (x, 0, z).
struct BuffInGround {
    Vec3 buffPos;
    E_BuffInGroundType buffType = E_BuffInGroundType::Null;
};

// The standing things a theme puts in a runner's way. Each only bounces a runner; the look is the
// theme's.
enum class ObstacleKind : uint8_t {
#define MR_OBSTACLE(name) name,
#include "gfx/ObstacleKinds.def"
#undef MR_OBSTACLE
};

// A trap template of a theme: its kind and, for a jet, how fast its flame nozzle rises.
struct TrapTemplate {
    TrapType type = TrapType::DEFAULT_TRAP;
    float thornMovingSpeed = 0;  // seconds of one rise or fall (jets: fixed here; thorns: drawn per trap)
};

// One world theme: the two tile looks, what stands and what kills on its fields, its highlight,
// backdrop and music.
struct WorldTheme {
    std::string id;                            // the E_WorldTheme name: "Snow", "Christmas", …
    E_WorldTheme theme = E_WorldTheme::Japan;  // the same as a value
    uint32_t darkGround = 0, lightGround = 0;  // tile top colours (0xRRGGBB)
    uint32_t groundHighlightColor = 0xFFFFFF;  // the colour a tile takes once a runner stood on it
    float groundHighlightIntensity = 0.3f;
    std::string worldBg;                  // the backdrop picture
    std::vector<ObstacleKind> obstacles;  // obstacle templates
    std::vector<TrapTemplate> traps;      // trap templates; the tutorial never uses the last
};

// The six themes of the game, in E_WorldTheme order.
const std::vector<WorldTheme>& DefaultWorldThemes();

}  // namespace mr
