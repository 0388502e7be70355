#pragma once
#include "engine/Math.h"
#include "game/GameTypes.h"
#include "runner/FieldTypes.h"

namespace mr {

class Node;

// World directions of the field (y up). A runner only ever moves along +x or +z.
namespace dir {
inline constexpr Vec3 right{1, 0, 0};
inline constexpr Vec3 forward{0, 0, 1};
inline constexpr Vec3 back{0, 0, -1};
inline constexpr Vec3 down{0, -1, 0};
inline constexpr Vec3 up{0, 1, 0};
bool Same(const Vec3& a, const Vec3& b);
}  // namespace dir

// What decides a runner's pace.
struct PaceInputs {
    GameMode mode = GameMode::Level;
    int gameLevel = 1;
    int battleStars = 0;
    bool isAI = false;          // the Battle rival's runner
    int rivalBattleLevel = 0;   // the rival's rank
    int playerBattleLevel = 1;  // the player's rank
    float endlessMovingTime = 0.25f;
};

// Seconds per rolling step: 0.3 s at level 1, 0.001 s less per level down to 0.23 s (Battle by
// stars; the rival 0.01 s slower while its rank is below the player's, else 0.015 s faster);
// Endless keeps its base pace.
float StepTime(const PaceInputs& in);
// One Endless difficulty step shorter, never below `limited`.
float EndlessSpeedUp(float movingTime, float decrease, float limited);

// A runner's direction state and how a tap turns it. A ROLL runner turns about
// `rollingDirection` (right steps +z, back steps +x) and remembers the direction of the step in
// progress in `tapDirection`, so a second tap in one step cannot take the turn back. A JUMP
// runner steps along `movingDirection` (forward +z, right +x) and every tap toggles it.
struct Heading {
    AnimationType animationType = AnimationType::ROLL;
    Vec3 rollingDirection = dir::right;
    Vec3 tapDirection = dir::right;
    Vec3 movingDirection = dir::forward;

    bool IsRoll() const { return animationType == AnimationType::ROLL; }
    // The other rolling direction (back for right, right for anything else).
    static Vec3 OtherRolling(const Vec3& rolling);
    // The other moving direction (right for forward, forward for anything else).
    static Vec3 OtherMoving(const Vec3& moving);
    // The move of one step rolled about `rolling`, or moved along `moving`.
    static Vec3 RollMove(const Vec3& rolling);
    static Vec3 JumpMove(const Vec3& moving);
    // The move the next step will make.
    Vec3 NextMove() const { return IsRoll() ? RollMove(rollingDirection) : JumpMove(movingDirection); }

    // Sets both direction states so that the next step makes `move` (+x or +z), whichever kind
    // steps next: a follower repeats its parent's step this way, hop or roll alike.
    void HeadFor(const Vec3& move);

    // A tap: true when the next step now goes the other way.
    bool Tap();
    // Turned away from an obstacle: both direction states flip.
    void Bounce();
    // Keeps an invincible runner on the ground: with ground ahead in +z only it goes +z, with
    // nothing ahead in +z it goes +x, with ground both ways it keeps its way.
    void SteerTowardGround(bool forwardHit, bool rightHit);
};

// What a runner finds around it at a step end, by the field's ray casts.
class FieldSense {
  public:
    enum class Ground { Nothing, Tile, Trap };
    struct Below {
        Ground ground = Ground::Nothing;
        Node* what = nullptr;  // the tile or trap hit
        Vec3 at;               // its position
    };
    virtual ~FieldSense() = default;
    // Straight down from a runner's body, 0.6 long.
    virtual Below Down(const Vec3& from) const = 0;
    // The first thing along the ray when it is an obstacle ("Obstacle"), else null.
    virtual Node* ObstacleAhead(const Vec3& from, const Vec3& direction, float length) const = 0;
    // Whether the ray meets anything solid.
    virtual bool Hits(const Vec3& from, const Vec3& direction, float length) const = 0;
};

// What a step end decides.
struct StepEndPlan {
    enum class Outcome { Walk, TrapLanding, Fall };
    Outcome outcome = Outcome::Walk;
    FieldSense::Below below;  // what is under the runner
    bool bounced = false;     // an obstacle ahead turned it away
    Node* knock = nullptr;    // an invincible runner knocks this obstacle away
    Vec3 knockDirection;
};

// The tile test of a step end and what follows it: a trap under a runner that is not
// invincible is a trap landing and nothing under it is a fall; otherwise an invincible runner
// steers itself along the ground and knocks away the obstacle ahead, and any other runner bounces
// off an obstacle in its way. Changes `heading` as decided.
StepEndPlan DecideStepEnd(Heading& heading, const Vec3& position, bool invincible, const FieldSense& sense);

// Where a revived runner stands: the tile it came from into the one it died on.
Vec3 RevivePosition(const Vec3& diedOn, const Vec3& cameFromStep);

// The invincibility of a runner: an item's (or a revive's) countdown, and the Battle energy's.
// While it runs, hidden tiles come back every tick, taps do nothing and the runner steps at its
// fastest pace until the last 0.9 s, which run at its own pace with taps allowed.
struct InvincibilityState {
    static constexpr float TICK = 0.06f;          // seconds between ticks
    static constexpr float RESTORE_BELOW = 0.9f;  // touch and pace come back below this

    bool isCountingDownTime = false;    // a countdown is running
    bool isInInvincibleMode = false;    // the runner is invincible
    bool touchDisable = false;          // taps are ignored
    float theTimeToCount = 0;           // seconds left of an item invincibility
    float theTimeToCountInBattle = 0;   // seconds left of a Battle-energy invincibility
    float theNumGetEnergyInBattle = 0;  // energy collected (chips)
    float savedMovingTime = 0;          // the pace to come back to
    bool effectShown = false;           // the glow is on

    // The start of either countdown.
    void BeginInvincible(float& movingTime, float limitedMovingTime);
    // One tick of the item countdown (`invincibleTime` refills it at its end); false once over.
    bool TickItem(float& movingTime, float invincibleTime);
    // One tick of the Battle countdown; false once over.
    bool TickBattle(float& movingTime, float maxEnergy);

  private:
    void EndInvincible(float& movingTime);
};

}  // namespace mr
