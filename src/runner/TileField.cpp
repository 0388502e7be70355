/*
 * Plans the field as data, one row at a time, each made of a dark and a light line of tiles.
 * GenerateRow has BuildLine place the tiles, RandomObject draws what stands on each one, and
 * PlaceTrap fills in a trap's details. The row counter, the next line positions and the flags for
 * things already placed carry over between calls, so rows must be built in order and Reset starts
 * the count again. Traps, obstacles, hidden tiles and some of the pickups are also recorded by
 * position for the lookups at the end.
 */
#include "runner/TileField.h"

#include <algorithm>

#include "data/LevelDataManager.h"

namespace mr {

namespace {

bool SamePosition(const Vec3& a, const Vec3& b) {
    const Vec3 d = a - b;
    // The distance is compared squared, so positions within about 0.00001 of each other count as
    // the same.
    return d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f;
}

// A chance one difficulty step later: up by its step while below its ceiling, else the ceiling.
float Raised(float chance, float step, float ceiling) {
    return chance < ceiling ? chance + step : ceiling;
}

}  // namespace

void TileField::SetChances(int n) {
    using L = LevelDataManager;
    obstacleFrequency =
        std::min(L::OBSTACLE_FREQUENCY + L::OBSTACLE_FREQUENCY_ADD * n, L::OBSTACLE_FREQUENCY_MAX);
    hiddenGroundFrequency = std::min(L::HIDDEN_GROUND_FREQUENCY + L::HIDDEN_GROUND_FREQUENCY_ADD * n,
                                     L::HIDDEN_GROUND_FREQUENCY_MAX);
    trapFrequency = std::min(L::TRAP_FREQUENCY + L::TRAP_FREQUENCY_ADD * n, L::TRAP_FREQUENCY_MAX);
}

// Only the row progress and placement flags go back; the chances and the position records stay as
// they are.
void TileField::Reset() {
    spawnRowIndex = 0;
    cantSpawnObstacle = false;
    nextDarkRowPosition = initDarkGroundPos;
    nextLightRowPosition = initLightGroundPos;
    obstacleIsCreated = replaceTrapItemIscreated = trapIsCreated = goldIsCreated = false;
}

FieldLine TileField::BuildLine(bool dark, const Vec3& start, const FieldRules* rules, Random* random) {
    FieldLine line;
    line.dark = dark;
    line.start = start;
    // A light line has one tile fewer than a dark one.
    const int count = dark ? groundNumberInOneRow : groundNumberInOneRow - 1;
    line.tiles.reserve(static_cast<size_t>(count));
    Vec3 at = start;
    for (int i = 0; i < count; ++i, at += generateGroundPosition) {
        PlacedTile t;
        t.x = static_cast<int>(at.x);
        t.z = static_cast<int>(at.z);
        t.index = i;
        t.edge = i == 0 || i == count - 1;
        if (rules && random) {
            // Once the finish is near, the edges become walls and no random draws are made for the
            // line.
            if (cantSpawnObstacle) {
                if (t.edge) t.thing = TileThing::Wall;
            } else {
                RandomObject(t, *rules, *random);
            }
        }
        line.tiles.push_back(t);
    }
    return line;
}

// No rules are passed, so the tiles stay bare, but the row still advances the counter and so takes
// up part of the target length.
BuiltRow TileField::BuildEmptyRow() {
    BuiltRow row;
    row.dark = BuildLine(true, nextDarkRowPosition, nullptr, nullptr);
    row.light = BuildLine(false, nextLightRowPosition, nullptr, nullptr);
    nextDarkRowPosition += generateRowPosition;
    nextLightRowPosition += generateRowPosition;
    row.k = ++spawnRowIndex;
    return row;
}

BuiltRow TileField::GenerateRow(const FieldRules& rules, Random& random) {
    BuiltRow row;
    row.dark = BuildLine(true, nextDarkRowPosition, &rules, &random);
    row.light = BuildLine(false, nextLightRowPosition, &rules, &random);
    nextDarkRowPosition += generateRowPosition;
    nextLightRowPosition += generateRowPosition;
    const int k = ++spawnRowIndex;
    row.k = k;
    // Cleared only after both lines are built, so the limit of one trap, one obstacle and so on
    // covers the dark and light lines together.
    obstacleIsCreated = replaceTrapItemIscreated = trapIsCreated = goldIsCreated = false;
    const int target = rules.mode == GameMode::Endless ? 0 : rules.targetLength;
    if (target > 0) {
        // The finish row and every row after it carry walls on their edges and nothing else.
        if (!cantSpawnObstacle && k + 1 == target) cantSpawnObstacle = true;
        row.finish = k == target;
    }
    return row;
}

// Needs a theme and a valid template index, which the callers ensure by testing haveTraps first.
// Thorn and moving traps draw their own speed, a jet trap takes its template's, and other types
// leave the speed as it was.
void TileField::PlaceTrap(PlacedTile& tile, int templateIndex, Random& random) {
    trapIsCreated = true;
    const TrapTemplate& tmpl = theme_->traps[static_cast<size_t>(templateIndex)];
    tile.thing = TileThing::Trap;
    tile.variant = templateIndex;
    tile.trapType = tmpl.type;
    switch (tmpl.type) {
        case TrapType::THORNS_TRAP:
            tile.speed = random.Range(minThornMovingTime, maxThornMovingTime);
            break;
        case TrapType::MOVING_TRAP:
            tile.speed = random.Range(minMovingTime, maxMovingTime);
            break;
        case TrapType::JET_TRAP:
            tile.speed = tmpl.thornMovingSpeed;
            break;
        default:
            break;
    }
    obstacleInGrounds.push_back({tile.Position(), E_ObstacleInGroundType::TrapGround});
}

void TileField::RandomObject(PlacedTile& tile, const FieldRules& rules, Random& random) {
    const Vec3 p = tile.Position();
    const bool haveTraps = theme_ && !theme_->traps.empty();
    if (!rules.tutorialEnd) {
        // The first run's field: one trap to learn the tap on, one helper, and nothing else on the
        // first twelve rows.
        if (p == Vec3{11, 0, 4} && !trapIsCreated && haveTraps)
            PlaceTrap(tile, random.Below(static_cast<int>(theme_->traps.size()) - 1), random);
        if (p == Vec3{11, 0, 7} && tile.thing == TileThing::None) {
            tile.thing = TileThing::Helper;
            buffInGrounds.push_back({p, E_BuffInGroundType::BuffHelper});
        }
        // The counter goes up only after a row is built, so it reads 0 to 11 during the first
        // twelve rows. From the thirteenth on, the usual draws below apply.
        if (spawnRowIndex < 12) return;
    }
    // One draw picks the group: 0 hidden tile or bat, 1 obstacle, 2 trap, 3 pickup. An obstacle
    // frequency of 0.2 therefore gives about 5 in 100 tiles, before the limit of one per row.
    const int f = random.Below(4);
    if (f == 0) {
        const float v = random.Value();
        if (v <= hiddenGroundFrequency && rules.gameLevel >= 5) {
            // There is no flag for hidden tiles, so a row can have several. When this test fails,
            // a Halloween tile still has a 1 in 15 chance of a bat, which leaves no position
            // record.
            tile.thing = TileThing::Hidden;
            obstacleInGrounds.push_back({p, E_ObstacleInGroundType::HideGround});
        } else if (rules.theme == E_WorldTheme::Halloween && random.Below(15) == 0) {
            tile.thing = TileThing::Bat;
        }
    } else if (f == 2) {
        const float v = random.Value();
        // The value is drawn before the other conditions are tested, so a tile refused for its
        // level or for an earlier trap in the row has still used that draw.
        if (v <= trapFrequency && !trapIsCreated && rules.gameLevel >= 3 && haveTraps)
            PlaceTrap(tile, random.Below(static_cast<int>(theme_->traps.size())), random);
    } else if (f == 1) {
        const float v = random.Value();
        const bool haveObstacles = theme_ && !theme_->obstacles.empty();
        if (v <= obstacleFrequency && !obstacleIsCreated && haveObstacles) {
            obstacleIsCreated = true;
            tile.thing = TileThing::Obstacle;
            tile.variant = random.Below(static_cast<int>(theme_->obstacles.size()));
            obstacleInGrounds.push_back({p, E_ObstacleInGroundType::Obstacle});
        }
    } else {
        const int g = random.Below(3);
        if (g == 0) {
            const float v = random.Value();
            if (v <= replaceItemFrequency && !replaceTrapItemIscreated) {
                replaceTrapItemIscreated = true;
                tile.thing = TileThing::FillItem;
                buffInGrounds.push_back({p, E_BuffInGroundType::BuffFill});
            }
        } else if (g == 1) {
            // Battle triples the chance: 0.1 becomes 0.3. The gem, chip and helper below share
            // goldIsCreated, so this branch gives a row at most one of them.
            const float chance = rules.mode == GameMode::Battle ? goldFrequency * 3 : goldFrequency;
            const float v = random.Value();
            if (v <= chance && !goldIsCreated) {
                goldIsCreated = true;
                const bool gemTheme =
                    rules.theme == E_WorldTheme::Christmas || rules.theme == E_WorldTheme::DuChang;
                // Draws 0, 1 and 2 pass, 3 in 10. The draw comes before the mode test, so these
                // themes use it up outside Endless too.
                if (gemTheme && random.Below(10) <= 2 && rules.mode == GameMode::Endless) {
                    tile.thing = TileThing::GemCoin;
                    buffInGrounds.push_back({p, E_BuffInGroundType::BuffGold});
                } else if (rules.mode == GameMode::Battle) {
                    // The rival steers towards the record even where no chip fits on the edge.
                    tile.thing = tile.edge ? TileThing::HelperSpot : TileThing::EnergyChip;
                    buffInGrounds.push_back({p, E_BuffInGroundType::BuffHelper});
                } else {
                    tile.thing = TileThing::Helper;
                    buffInGrounds.push_back({p, E_BuffInGroundType::BuffHelper});
                }
            }
        } else {
            const float v = random.Value();
            // This chip sets no flag and leaves no record, so a row can hold several and
            // GetBuffInGroundByPos does not find them.
            if (v <= invincibleItemFrequency && !tile.edge && rules.mode != GameMode::Battle)
                tile.thing = TileThing::EnergyChip;
        }
    }
}

bool TileField::DifficultyConfig(int score) {
    // With an interval of 50, scores 50 and 100 raise the chances and 75 does not. Zero is
    // excluded because it would pass the remainder test, and an interval of zero must be caught
    // before the division. Calling twice with the same score raises them twice.
    if (score == 0 || scoreToUpdateValue <= 0 || score % scoreToUpdateValue != 0) return false;
    trapFrequency = Raised(trapFrequency, increaseTrapFrequencyValue, limitedTrapFrequencyValue);
    obstacleFrequency =
        Raised(obstacleFrequency, increaseObstacleFrequencyValue, limitedObstacleFrequencyValue);
    hiddenGroundFrequency =
        Raised(hiddenGroundFrequency, increaseHiddenGroundFrequencyValue, limitedHiddenGroundFrequencyValue);
    return true;
}

const ObstacleInGround* TileField::GetObstacleInGroundByPos(const Vec3& pos) const {
    const ObstacleInGround* found = nullptr;
    for (const auto& r : obstacleInGrounds)
        if (SamePosition(r.obstaclePos, pos)) found = &r;
    return found;
}

const BuffInGround* TileField::GetBuffInGroundByPos(const Vec3& pos) const {
    const BuffInGround* found = nullptr;
    for (const auto& r : buffInGrounds)
        if (SamePosition(r.buffPos, pos)) found = &r;
    return found;
}

int TileField::GetIntPosByPostion(const Vec3& pos) {
    // Each step along +x or +z raises this sum by one, so it tells how far along the field a
    // position is.
    return static_cast<int>(pos.x + pos.z);
}

bool TileField::IsVectorOutGround(const Vec3& pos) {
    const int n = GetIntPosByPostion(pos);
    const int a = n / 2;
    // Odd sums have five places and even sums six. For a sum of 11, a is 5 and x may be 6 to 10;
    // for a sum of 10, x may be 5 to 10. So (5, 0, 6) is outside while (5, 0, 5) is inside.
    if (n % 2 != 0) return pos.x < a + 1 || pos.x > a + 5;
    return pos.x < a || pos.x > a + 5;
}

}  // namespace mr
