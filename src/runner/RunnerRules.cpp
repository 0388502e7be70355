/*
 * Holds the rules of a runner's step as plain calculation: its pace, its heading, what happens
 * where a step ends and how invincibility runs out. DecideStepEnd asks the FieldSense about the
 * ground, turns the Heading in place and returns a plan for its caller. BeginInvincible has to
 * come before the ticks, because they put back the moving time it saved.
 */
#include "runner/RunnerRules.h"

#include <algorithm>
#include <cmath>

#include "data/LevelDataManager.h"

namespace mr {

namespace dir {
bool Same(const Vec3& a, const Vec3& b) {
    return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f && std::fabs(a.z - b.z) < 0.01f;
}
}  // namespace dir

float StepTime(const PaceInputs& in) {
    using L = LevelDataManager;
    // This is a time per step, so smaller is faster and max sets the floor. For n = 1 nothing is
    // added; for n = 0, a Battle without stars, one ADD is taken away.
    auto paced = [](int n) {
        return std::max(L::PLAYER_MOVING_SPEED + L::PLAYER_MOVING_SPEED_ADD * static_cast<float>(n - 1),
                        L::PLAYER_MOVING_SPEED_MIN);
    };
    switch (in.mode) {
        case GameMode::Level:
            return paced(in.gameLevel);
        case GameMode::Battle: {
            float t = paced(in.battleStars);
            // Equal ranks count as the second case, so the rival is quicker then. The change comes
            // after the floor and can take the time below it.
            if (in.isAI) t += in.rivalBattleLevel < in.playerBattleLevel ? 0.01f : -0.015f;
            return t;
        }
        case GameMode::Endless:
            break;
    }
    return in.endlessMovingTime;
}

// From 0.155 with a decrease of 0.01 and a limit of 0.15, the result is 0.15 and not 0.145.
float EndlessSpeedUp(float movingTime, float decrease, float limited) {
    // Clamped as well: ten float steps down from 0.25 land a hair above 0.15, and one more would
    // dip below the floor.
    return movingTime > limited ? std::max(movingTime - decrease, limited) : limited;
}

Vec3 Heading::OtherRolling(const Vec3& rolling) {
    return dir::Same(rolling, dir::right) ? dir::back : dir::right;
}

Vec3 Heading::OtherMoving(const Vec3& moving) {
    return dir::Same(moving, dir::forward) ? dir::right : dir::forward;
}

// The rolling direction is not the way of travel: back moves along +x, anything else along +z.
Vec3 Heading::RollMove(const Vec3& rolling) {
    return dir::Same(rolling, dir::back) ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
}

Vec3 Heading::JumpMove(const Vec3& moving) {
    return dir::Same(moving, dir::right) ? Vec3{1, 0, 0} : Vec3{0, 0, 1};
}

// Sets both headings to one way of travel. Matching tapDirection to the rolling direction lets the
// next tap count.
void Heading::HeadFor(const Vec3& move) {
    const bool plusX = move.x > 0.5f;
    rollingDirection = plusX ? dir::back : dir::right;
    tapDirection = rollingDirection;
    movingDirection = plusX ? dir::right : dir::forward;
}

bool Heading::Tap() {
    if (!IsRoll()) {
        movingDirection = OtherMoving(movingDirection);
        return true;
    }
    // The first tap of a step turns the next one; a second would take the turn back.
    const Vec3 other = OtherRolling(rollingDirection);
    // With both at back, the first tap rolls right; a second would give back again, equals
    // tapDirection and is refused. A hopping runner has no such guard, so two taps cancel out.
    if (dir::Same(other, tapDirection)) return false;
    rollingDirection = other;
    return true;
}

void Heading::Bounce() {
    rollingDirection = OtherRolling(rollingDirection);
    movingDirection = OtherMoving(movingDirection);
}

// Ground on both sides keeps the heading. Ground only ahead turns it to +z; ground only on the
// right, or on neither side, turns it to +x.
void Heading::SteerTowardGround(bool forwardHit, bool rightHit) {
    if (forwardHit && rightHit) return;
    if (forwardHit) {
        if (dir::Same(rollingDirection, dir::back)) rollingDirection = dir::right;
        if (dir::Same(movingDirection, dir::right)) movingDirection = dir::forward;
        return;
    }
    if (dir::Same(rollingDirection, dir::right)) rollingDirection = dir::back;
    if (dir::Same(movingDirection, dir::forward)) movingDirection = dir::right;
}

StepEndPlan DecideStepEnd(Heading& h, const Vec3& position, bool invincible, const FieldSense& sense) {
    StepEndPlan plan;
    plan.below = sense.Down(position);
    auto steerAndKnock = [&](const Vec3& from) {
        // Steering must come first, because the knock looks along the way the runner will now
        // take.
        h.SteerTowardGround(sense.Hits(from, dir::forward, 1), sense.Hits(from, dir::right, 1));
        plan.knockDirection = h.NextMove();
        plan.knock = sense.ObstacleAhead(position, plan.knockDirection, 1);
    };
    switch (plan.below.ground) {
        case FieldSense::Ground::Nothing:
            plan.outcome = StepEndPlan::Outcome::Fall;
            break;
        case FieldSense::Ground::Trap:
            if (!invincible) {
                plan.outcome = StepEndPlan::Outcome::TrapLanding;
                break;
            }
            steerAndKnock(plan.below.at + Vec3{0, 0.25f, 0});
            break;
        case FieldSense::Ground::Tile:
            if (invincible) {
                steerAndKnock(plan.below.at);
                break;
            }
            // Only the old way is tested; after the bounce the new one is taken without another
            // look.
            if (sense.ObstacleAhead(position, h.NextMove(), 1.2f)) {
                h.Bounce();
                plan.bounced = true;
            }
            break;
    }
    return plan;
}

// Dying on (3, 0, 5) after a step of (1, 0, 0) gives (2, 0.6, 5), one step back.
Vec3 RevivePosition(const Vec3& diedOn, const Vec3& cameFromStep) {
    Vec3 p = diedOn - cameFromStep;
    p.y = 0.6f;
    return p;
}

void InvincibilityState::BeginInvincible(float& movingTime, float limitedMovingTime) {
    touchDisable = true;
    isInInvincibleMode = true;
    effectShown = true;
    // Calling this again before the pace is restored would save the limited time as the one to go
    // back to.
    savedMovingTime = movingTime;
    movingTime = limitedMovingTime;
    isCountingDownTime = true;
}

void InvincibilityState::EndInvincible(float& movingTime) {
    isCountingDownTime = false;
    isInInvincibleMode = false;
    effectShown = false;
    touchDisable = false;
    movingTime = savedMovingTime;
    theNumGetEnergyInBattle = 0;
}

bool InvincibilityState::TickItem(float& movingTime, float invincibleTime) {
    if (!(theTimeToCount > 0)) {
        // Refilled on the way out, so the next use starts with a full count.
        theTimeToCount = invincibleTime;
        EndInvincible(movingTime);
        return false;
    }
    theTimeToCount -= TICK;
    theNumGetEnergyInBattle -= TICK;
    // Taps and the old pace return for the last stretch, while the runner stays invincible until
    // the count runs out.
    if (theTimeToCount < RESTORE_BELOW) {
        touchDisable = false;
        movingTime = savedMovingTime;
    }
    return true;
}

// Works like TickItem but on its own counter, refilled from maxEnergy.
bool InvincibilityState::TickBattle(float& movingTime, float maxEnergy) {
    if (!(theTimeToCountInBattle > 0)) {
        theTimeToCountInBattle = maxEnergy;
        EndInvincible(movingTime);
        return false;
    }
    theTimeToCountInBattle -= TICK;
    theNumGetEnergyInBattle -= TICK;
    if (theTimeToCountInBattle < RESTORE_BELOW) {
        touchDisable = false;
        movingTime = savedMovingTime;
    }
    return true;
}

}  // namespace mr
