/*
 * Decides whether the rival turns at a step end. ChooseRivalWay flips a hopper outright; for a
 * roller it rounds the position to a tile, scans both ways from there with ScanForRival and lets
 * RivalKeepsWay weigh the two results. The field is only read; the outcome is written to the
 * heading.
 */
#include "runner/RivalSteering.h"

#include <cmath>

#include "runner/TileField.h"

namespace mr {

Vec3 RivalTile(const Vec3& position) {
    return {std::nearbyint(position.x), 0, std::nearbyint(position.z)};
}

RivalScan ScanForRival(const TileField& field, const Vec3& tile, const Vec3& step) {
    RivalScan s;
    for (int k = 1; k <= RIVAL_LOOK_AHEAD; ++k) {
        const Vec3 at = tile + step * static_cast<float>(k);
        // Counted before the tests, so the blocker's own tile is included: one on the third tile
        // gives run 3.
        s.run = k;
        if (TileField::IsVectorOutGround(at)) {
            s.blocker = E_ObstacleInGroundType::OutGround;
            return s;
        }
        if (const ObstacleInGround* o = field.GetObstacleInGroundByPos(at)) {
            s.blocker = o->obstacleType;
            return s;
        }
        if (s.pickup == 0 && field.GetBuffInGroundByPos(at)) s.pickup = k;
    }
    s.blocker = E_ObstacleInGroundType::Null;
    return s;
}

bool RivalKeepsWay(const RivalScan& current, const RivalScan& other, Random& random, bool tapIsOther) {
    if (current.run > other.run) return true;
    const bool equalRuns = current.run == other.run;
    // Compares enumerator values, so the order within E_ObstacleInGroundType is the ranking, and
    // reordering it changes the rival's choices.
    if (equalRuns && static_cast<int>(other.blocker) > static_cast<int>(current.blocker)) return true;
    if (equalRuns && other.blocker == current.blocker && random.Range(0, 10) >= 5) return true;
    // A way without a pick-up counts as distance 0, so a pick-up on this side alone decides nothing.
    if (current.pickup > 0 && current.pickup < other.pickup) return true;
    // Reached, for example, with runs 4 and 6 and no pick-ups: the rival turns, unless its tap
    // direction is already the other way.
    return tapIsOther;
}

void ChooseRivalWay(Heading& heading, const Vec3& position, const TileField& field, Random& random) {
    if (!heading.IsRoll()) {
        heading.movingDirection = Heading::OtherMoving(heading.movingDirection);
        return;
    }
    const Vec3 tile = RivalTile(position);
    const Vec3 other = Heading::OtherRolling(heading.rollingDirection);
    const RivalScan here = ScanForRival(field, tile, Heading::RollMove(heading.rollingDirection));
    const RivalScan there = ScanForRival(field, tile, Heading::RollMove(other));
    if (!RivalKeepsWay(here, there, random, dir::Same(heading.tapDirection, other)))
        heading.rollingDirection = other;
}

}  // namespace mr
