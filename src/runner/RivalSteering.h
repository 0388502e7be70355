#pragma once
#include "engine/Math.h"
#include "engine/Random.h"
#include "runner/FieldTypes.h"
#include "runner/RunnerRules.h"

namespace mr {

class TileField;

// How far the Battle rival looks along each way at a step end.
inline constexpr int RIVAL_LOOK_AHEAD = 6;

// What lies along one way from a tile, as the rival sees the field's records.
struct RivalScan {
    int run = 0;  // tiles to the blocker (1 … 6; 6 when nothing blocks)
    E_ObstacleInGroundType blocker = E_ObstacleInGroundType::Null;
    int pickup = 0;  // tiles to the nearest pick-up before the blocker, 0: none
};

// Scans up to six tiles from `tile` one unit step `step` at a time: the field's edge and the
// obstacle records end the scan, a pick-up record on the way is remembered.
RivalScan ScanForRival(const TileField& field, const Vec3& tile, const Vec3& step);

// The tile a runner stands on: x and z to the nearest integers (halves to even), y 0.
Vec3 RivalTile(const Vec3& position);

// Whether the rival keeps its way, given both scans and whether its last step already went the
// other way. The longer run wins; on equal runs the worse blocker on the other side keeps it; an
// exact tie keeps it on a draw of 5 or more out of 0 … 9 (drawn only then); a nearer pick-up on
// its own side keeps it.
bool RivalKeepsWay(const RivalScan& current, const RivalScan& other, Random& random, bool tapIsOther);

// The rival's choice at a step end: a rolling rival looks both ways along the records and may
// turn; a hopping one changes its way every step. Changes `heading`.
void ChooseRivalWay(Heading& heading, const Vec3& position, const TileField& field, Random& random);

}  // namespace mr
