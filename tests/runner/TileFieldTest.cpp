// The field as data: what each row carries by mode, level and chances, the finish and its walls,
// the per-row limits, the difficulty step, the records and the questions asked of them.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <vector>

#include "data/LevelDataManager.h"
#include "runner/TileField.h"

namespace mr {
namespace {

// The enum value is used as the index, so the themes must be listed in the enum's order. There is
// no bounds check.
const WorldTheme& Theme(E_WorldTheme t) {
    return DefaultWorldThemes()[static_cast<size_t>(t)];
}

// A field built the way a run starts it: the empty first rows, then rows by the rules.
struct Built {
    TileField field;
    // Row numbers start at 1, so rows[i] holds row i + 1.
    std::vector<BuiltRow> rows;

    // A negative chances value keeps the field's own chances. Zero or more replaces all six, and
    // 1.0 brings out every thing the rules allow, so whatever is still absent was held back by a
    // rule and not by luck.
    Built(const FieldRules& rules, int rowCount, uint64_t seed = 1, float chances = -1) {
        Random random(seed);
        field.Reset();
        field.SetTheme(Theme(rules.theme));
        // Endless does not take its chances from the level here; it keeps those the field has
        // after the reset and the theme. The call must come before the override below, which it
        // would otherwise overwrite.
        if (rules.mode != GameMode::Endless) field.SetChances(rules.gameLevel);
        if (chances >= 0) {
            field.obstacleFrequency = field.hiddenGroundFrequency = field.trapFrequency = chances;
            field.replaceItemFrequency = field.invincibleItemFrequency = field.goldFrequency = chances;
        }
        // The empty rows count towards rowCount, and they are built in full even when rowCount is
        // smaller.
        for (int i = 0; i < field.firstRowNumber; ++i) rows.push_back(field.BuildEmptyRow());
        while (static_cast<int>(rows.size()) < rowCount) rows.push_back(field.GenerateRow(rules, random));
    }
    // Both lines of the row are searched, edge tiles included.
    int Count(const BuiltRow& r, TileThing thing) const {
        int n = 0;
        for (const FieldLine* line : {&r.dark, &r.light})
            for (const PlacedTile& t : line->tiles) n += t.thing == thing;
        return n;
    }
    int CountAll(TileThing thing) const {
        int n = 0;
        for (const auto& r : rows) n += Count(r, thing);
        return n;
    }
};

// A negative target picks the mode's own length, which for Battle is that of rank 1 whatever the
// level. Zero is what Endless gets, and tests pass it for Level and Battle too when they want a
// long field without a finish.
FieldRules Rules(GameMode mode, int level, E_WorldTheme theme = E_WorldTheme::Japan, int target = -1) {
    FieldRules r;
    r.mode = mode;
    r.gameLevel = level;
    r.theme = theme;
    r.targetLength = target >= 0 ? target
                                 : (mode == GameMode::Level    ? LevelDataManager::LevelTargetLength(level)
                                    : mode == GameMode::Battle ? LevelDataManager::BattleTargetLength(1)
                                                               : 0);
    return r;
}

// In row k the dark line starts at (k - 1, k - 1) and the light line at (k, k - 1), and each
// further tile goes one up in x and one down in z. Row 11 thus has its dark tiles from (10, 10) to
// (15, 5).
TEST(TileFieldTest, RowsLieOnTheDiagonalBandSixDarkAndFiveLightTiles) {
    Built b(Rules(GameMode::Endless, 6), 40);
    for (const BuiltRow& r : b.rows) {
        ASSERT_EQ(r.dark.tiles.size(), 6u);
        ASSERT_EQ(r.light.tiles.size(), 5u);
        for (const PlacedTile& t : r.dark.tiles) {
            EXPECT_EQ(t.x, r.k - 1 + t.index);
            EXPECT_EQ(t.z, r.k - 1 - t.index);
            // The sum x + z is the same along a line, even for dark and odd for light, and it
            // grows by 2 per row. No two lines can therefore share a cell.
            EXPECT_EQ(t.x + t.z, 2 * (r.k - 1));
            EXPECT_EQ(t.edge, t.index == 0 || t.index == 5);
            EXPECT_FALSE(TileField::IsVectorOutGround(t.Position())) << t.x << "," << t.z;
        }
        for (const PlacedTile& t : r.light.tiles) {
            EXPECT_EQ(t.x, r.k + t.index);
            EXPECT_EQ(t.z, r.k - 1 - t.index);
            EXPECT_EQ(t.x + t.z, 2 * (r.k - 1) + 1);
            EXPECT_EQ(t.edge, t.index == 0 || t.index == 4);
            EXPECT_FALSE(TileField::IsVectorOutGround(t.Position())) << t.x << "," << t.z;
        }
        EXPECT_EQ(r.dark.start, r.dark.tiles.front().Position());
        EXPECT_EQ(r.light.start, r.light.tiles.front().Position());
    }
}

// With a as half of x + z, rounded down, a dark line covers x from a to a + 5 and a light line
// from a + 1 to a + 5. For (9, 11) a is 10, so x = 9 lies outside; for (16, 4) a is also 10, and
// 16 is one too far.
TEST(TileFieldTest, OffTheBandIsOneTilePastEitherEdgeOrBehindTheFirstLightTile) {
    struct Case {
        Vec3 p;
        bool out;
    } cases[] = {
        {{0, 0, 0}, false},                         // row 1, dark tile 0
        {{5, 0, -5}, false},                        // row 1, dark tile 5
        {{6, 0, -6}, true},                         // one past the last dark tile (x = a + 6)
        {{1, 0, 0}, false},                         // row 1, light tile 0
        {{0, 0, 1}, true},                          // a light-line position at x = a
        {{5, 0, -4}, false},                        // row 1, light tile 4
        {{6, 0, -5}, true},                         // past the light line's edge
        {{10, 0, 10}, false},                       // row 11, dark tile 0
        {{9, 0, 11}, true},                         // left of it
        {{15, 0, 5}, false},                        // row 11, dark tile 5
        {{16, 0, 4}, true},   {{2, 0, -2}, false},  // the player's start tile
    };
    for (const auto& c : cases) EXPECT_EQ(TileField::IsVectorOutGround(c.p), c.out) << c.p.x << "," << c.p.z;
    // The position number is x plus z as a whole number, without the height. Here 2.6 - 2 gives 0
    // and 3.9 + 1 gives 4, where rounding would give 1 and 5.
    EXPECT_EQ(TileField::GetIntPosByPostion({2.6f, 0.6f, -2}), 0) << "truncated toward zero";
    EXPECT_EQ(TileField::GetIntPosByPostion({3.9f, 0, 1}), 4);
}

// Level 1 is 30 rows long, and the ten rows built past its end show what lies behind the finish.
// With all chances at 1.0, the empty rows at the start are empty by rule.
TEST(TileFieldTest, LevelOneStartsEmptyAndEndsOnTheFinishRowWithWallsBehindIt) {
    Built b(Rules(GameMode::Level, 1), 40, 3, 1.0f);
    ASSERT_EQ(b.rows[29].k, 30);
    for (int k = 1; k <= 3; ++k)
        for (const FieldLine* line : {&b.rows[k - 1].dark, &b.rows[k - 1].light})
            for (const PlacedTile& t : line->tiles) EXPECT_EQ(t.thing, TileThing::None) << "row " << k;
    int finishes = 0;
    for (const BuiltRow& r : b.rows) {
        finishes += r.finish;
        // Only row 30 carries the finish mark, although the rows after it have the same walls.
        EXPECT_EQ(r.finish, r.k == 30);
        for (const FieldLine* line : {&r.dark, &r.light})
            for (const PlacedTile& t : line->tiles) {
                // From the finish row on, the edge tiles are walls and the inner tiles stay empty,
                // so the runner has a clear way past the line.
                if (r.k >= 30) {
                    EXPECT_EQ(t.thing, t.edge ? TileThing::Wall : TileThing::None) << "row " << r.k;
                } else {
                    EXPECT_NE(t.thing, TileThing::Wall) << "row " << r.k;
                }
            }
    }
    EXPECT_EQ(finishes, 1);
    // The place is the first tile of row 30's light line, and 30 + 29 gives the 59.
    EXPECT_EQ(b.rows[29].light.start, (Vec3{30, 0, 29})) << "the finish line's place: position number 59";
    EXPECT_GT(b.CountAll(TileThing::Obstacle), 10) << "rows 4 to 29 are drawn";
}

// The level alone opens these things: traps from level 3 and hidden tiles from level 5, in all
// three modes. The chances are at 1.0, so the zeros below cannot come from a lucky draw.
TEST(TileFieldTest, EarlyLevelsHaveNoTrapsAndNoHiddenTilesInEveryMode) {
    for (GameMode mode : {GameMode::Level, GameMode::Endless, GameMode::Battle})
        for (int level = 1; level <= 6; ++level) {
            // Target 0 keeps the finish away, since the rows behind it would hold no traps and
            // spoil the lower bounds.
            Built b(Rules(mode, level, E_WorldTheme::Jungle, 0), 120, 10 + level, 1.0f);
            const int traps = b.CountAll(TileThing::Trap), hidden = b.CountAll(TileThing::Hidden);
            SCOPED_TRACE(std::string(GameModeName(mode)) + " level " + std::to_string(level));
            if (level <= 2)
                EXPECT_EQ(traps, 0);
            else
                EXPECT_GT(traps, 50);
            if (level < 5)
                EXPECT_EQ(hidden, 0);
            else
                EXPECT_GT(hidden, 100);
        }
}

TEST(TileFieldTest, ARowHoldsAtMostOneOfEachLimitedThingButManyHolesAndChips) {
    int rowsWithSeveralHoles = 0, rowsWithSeveralChips = 0;
    for (GameMode mode : {GameMode::Level, GameMode::Endless, GameMode::Battle})
        for (E_WorldTheme theme : {E_WorldTheme::Christmas, E_WorldTheme::DuChang, E_WorldTheme::Halloween}) {
            Built b(Rules(mode, 40, theme, 0), 200, 77, 1.0f);
            for (const BuiltRow& r : b.rows) {
                EXPECT_LE(b.Count(r, TileThing::Obstacle), 1) << "row " << r.k;
                EXPECT_LE(b.Count(r, TileThing::Trap), 1) << "row " << r.k;
                EXPECT_LE(b.Count(r, TileThing::FillItem), 1) << "row " << r.k;
                // Helpers, gems and helper spots share one place per row. In Battle the chips
                // count as well, because there they stand in for helpers; in the other modes chips
                // are a separate draw without this limit.
                EXPECT_LE(b.Count(r, TileThing::Helper) + b.Count(r, TileThing::GemCoin) +
                              (mode == GameMode::Battle ? b.Count(r, TileThing::EnergyChip) : 0) +
                              b.Count(r, TileThing::HelperSpot),
                          1)
                    << "row " << r.k;
                // The comparison adds 1 for each row with two or more holes, so the totals show
                // that the limit of one does not apply to them.
                rowsWithSeveralHoles += b.Count(r, TileThing::Hidden) > 1;
                if (mode != GameMode::Battle) rowsWithSeveralChips += b.Count(r, TileThing::EnergyChip) > 1;
            }
        }
    EXPECT_GT(rowsWithSeveralHoles, 100);
    EXPECT_GT(rowsWithSeveralChips, 20);
}

TEST(TileFieldTest, PickUpsFollowTheModeAndTheme) {
    // Gems only in Endless and only in Christmas and DuChang; Battle turns helpers into chips (none
    // on an edge, where only the record stays) and has no plain chips.
    struct Case {
        GameMode mode;
        E_WorldTheme theme;
        bool gems, helpers, spots;
    } cases[] = {
        {GameMode::Endless, E_WorldTheme::Christmas, true, true, false},
        {GameMode::Endless, E_WorldTheme::DuChang, true, true, false},
        {GameMode::Endless, E_WorldTheme::Snow, false, true, false},
        {GameMode::Level, E_WorldTheme::Christmas, false, true, false},
        {GameMode::Battle, E_WorldTheme::DuChang, false, false, true},
    };
    for (const auto& c : cases) {
        Built b(Rules(c.mode, 10, c.theme, 0), 300, 5, 1.0f);
        SCOPED_TRACE(std::string(GameModeName(c.mode)) + " " + WorldThemeName(c.theme));
        // Comparing the two truth values tests both directions: the thing must turn up where the
        // case allows it and be missing where it does not.
        EXPECT_EQ(b.CountAll(TileThing::GemCoin) > 0, c.gems);
        EXPECT_EQ(b.CountAll(TileThing::Helper) > 0, c.helpers);
        EXPECT_EQ(b.CountAll(TileThing::HelperSpot) > 0, c.spots);
        for (const BuiltRow& r : b.rows)
            for (const FieldLine* line : {&r.dark, &r.light})
                for (const PlacedTile& t : line->tiles) {
                    // This holds in every case of the table, for the plain chips as well as for
                    // those that replace helpers in Battle.
                    if (t.thing == TileThing::EnergyChip) {
                        EXPECT_FALSE(t.edge);
                    }
                    // A spot marks a helper that Battle could not turn into a chip because its
                    // tile is on the edge, so an inner tile must never have one.
                    if (t.thing == TileThing::HelperSpot) {
                        EXPECT_TRUE(t.edge);
                    }
                }
    }
}

// The rows say what was placed and the records answer questions by position. The test walks all
// placed tiles and checks that the two agree. A chance of 0.5 leaves a mixture of filled and empty
// tiles.
TEST(TileFieldTest, RecordsNameEveryBlockingThingAndPickUpByItsTile) {
    Built b(Rules(GameMode::Endless, 30, E_WorldTheme::Christmas, 0), 150, 9, 0.5f);
    // Each cell belongs to a single tile, so no entry overwrites another.
    std::map<std::pair<int, int>, TileThing> placed;
    for (const BuiltRow& r : b.rows)
        for (const FieldLine* line : {&r.dark, &r.light})
            for (const PlacedTile& t : line->tiles) placed[{t.x, t.z}] = t.thing;
    for (const auto& [cell, thing] : placed) {
        // Records are kept at height 0, and the lookup needs that height.
        const Vec3 p{static_cast<float>(cell.first), 0, static_cast<float>(cell.second)};
        const ObstacleInGround* o = b.field.GetObstacleInGroundByPos(p);
        const BuffInGround* f = b.field.GetBuffInGroundByPos(p);
        switch (thing) {
            case TileThing::Obstacle:
                // A missing record must stop the test here, because the next line reads through
                // the pointer.
                ASSERT_NE(o, nullptr);
                EXPECT_EQ(o->obstacleType, E_ObstacleInGroundType::Obstacle);
                break;
            case TileThing::Hidden:
                ASSERT_NE(o, nullptr);
                EXPECT_EQ(o->obstacleType, E_ObstacleInGroundType::HideGround);
                break;
            case TileThing::Trap:
                ASSERT_NE(o, nullptr);
                EXPECT_EQ(o->obstacleType, E_ObstacleInGroundType::TrapGround);
                break;
            case TileThing::FillItem:
                ASSERT_NE(f, nullptr);
                EXPECT_EQ(f->buffType, E_BuffInGroundType::BuffFill);
                break;
            case TileThing::Helper:
                ASSERT_NE(f, nullptr);
                EXPECT_EQ(f->buffType, E_BuffInGroundType::BuffHelper);
                break;
            case TileThing::GemCoin:
                ASSERT_NE(f, nullptr);
                EXPECT_EQ(f->buffType, E_BuffInGroundType::BuffGold);
                break;
            // Things without a case of their own, such as an empty tile or an energy chip, must
            // have no record of either sort.
            default:
                EXPECT_EQ(o, nullptr) << cell.first << "," << cell.second;
                EXPECT_EQ(f, nullptr) << cell.first << "," << cell.second;
                break;
        }
    }
    EXPECT_EQ(b.field.GetObstacleInGroundByPos({2, 0.6f, -2}), nullptr) << "a runner's height is not a tile";
    // A second record on one tile: the last one answers.
    b.field.obstacleInGrounds.push_back({{40, 0, 40}, E_ObstacleInGroundType::Obstacle});
    b.field.obstacleInGrounds.push_back({{40, 0, 40}, E_ObstacleInGroundType::TrapGround});
    EXPECT_EQ(b.field.GetObstacleInGroundByPos({40, 0, 40})->obstacleType,
              E_ObstacleInGroundType::TrapGround);
}

// With tutorialEnd false, the first twelve rows are fixed: one trap at (11, 4), one helper at (11,
// 7) and nothing else, even with all chances at 1.0. Normal drawing begins with row 13.
TEST(TileFieldTest, TheFirstRunsFieldCarriesOnlyTheTutorialTrapAndHelperUpToRowTwelve) {
    for (E_WorldTheme theme : {E_WorldTheme::Japan, E_WorldTheme::DuChang}) {
        FieldRules rules = Rules(GameMode::Level, 1, theme);
        rules.tutorialEnd = false;
        Built b(rules, 30, 21, 1.0f);
        for (const BuiltRow& r : b.rows) {
            if (r.k > 12) continue;
            for (const FieldLine* line : {&r.dark, &r.light})
                for (const PlacedTile& t : line->tiles) {
                    // Row 8's light line starts at (8, 7), so its tile 3 is (11, 4). Row 10's dark
                    // line starts at (9, 9), so its tile 2 is (11, 7).
                    if (t.x == 11 && t.z == 4) {
                        EXPECT_EQ(t.thing, TileThing::Trap) << "row 8, light tile 3";
                        EXPECT_NE(t.variant, static_cast<int>(Theme(theme).traps.size()) - 1)
                            << "never the last template";
                    } else if (t.x == 11 && t.z == 7) {
                        EXPECT_EQ(t.thing, TileThing::Helper) << "row 10, dark tile 2";
                    } else {
                        EXPECT_EQ(t.thing, TileThing::None) << t.x << "," << t.z;
                    }
                }
        }
        EXPECT_GT(b.CountAll(TileThing::Obstacle), 5) << "the rows after the twelfth are drawn";
    }
    // A theme with a single trap: the tutorial takes that one.
    WorldTheme single = Theme(E_WorldTheme::Snow);
    // Leaving out the last template would leave nothing to draw from when there is only one, so
    // this list needs its own rule. The theme is a copy, and the shared themes stay as they are.
    single.traps = {{TrapType::WATER_TRAP}};
    TileField f;
    f.Reset();
    f.SetTheme(single);
    FieldRules rules = Rules(GameMode::Level, 1, E_WorldTheme::Snow);
    rules.tutorialEnd = false;
    Random random(2);
    // The field counts its own rows. These three must come first so that the loop below gets rows
    // 4 to 8; its k is not passed on.
    for (int i = 0; i < 3; ++i) f.BuildEmptyRow();
    // Without this flag the test would pass even if no tile at (11, 4) were ever built.
    bool found = false;
    for (int k = 4; k <= 8; ++k) {
        const BuiltRow r = f.GenerateRow(rules, random);
        for (const PlacedTile& t : r.light.tiles)
            if (t.x == 11 && t.z == 4) {
                EXPECT_EQ(t.trapType, TrapType::WATER_TRAP);
                found = true;
            }
    }
    EXPECT_TRUE(found);
}

// The field is far longer than a Level, so a finish, a wall or a stop in the drawing of objects
// would show up.
TEST(TileFieldTest, EndlessNeverEnds) {
    Built b(Rules(GameMode::Endless, 8, E_WorldTheme::Snow, 0), 400, 4, 0.2f);
    for (const BuiltRow& r : b.rows) EXPECT_FALSE(r.finish);
    EXPECT_FALSE(b.field.cantSpawnObstacle);
    EXPECT_EQ(b.CountAll(TileThing::Wall), 0);
    int lateObstacles = 0;
    // These are rows 301 to 400, counted apart so that obstacles near the start cannot hide a late
    // stop.
    for (size_t i = 300; i < b.rows.size(); ++i) lateObstacles += b.Count(b.rows[i], TileThing::Obstacle);
    EXPECT_GT(lateObstacles, 0) << "objects all the way";
}

// Each chance is a base plus a fixed amount per level or star: 0.12 + 0.006n for obstacles, 0.06 +
// 0.004n for hidden tiles and 0.05 + 0.004n for traps, capped at 0.4, 0.3 and 0.35. For n = 60 the
// obstacle sum would be 0.48 and is cut to 0.4, while the trap chance of 0.29 is still below its
// cap.
TEST(TileFieldTest, ChancesFollowTheLevelOrStarsUpToTheirCaps) {
    struct Case {
        int n;
        float obstacle, hidden, trap;
    } cases[] = {
        {1, 0.126f, 0.064f, 0.054f}, {10, 0.18f, 0.1f, 0.09f}, {46, 0.396f, 0.244f, 0.234f},
        {60, 0.4f, 0.3f, 0.29f},     {255, 0.4f, 0.3f, 0.35f},
    };
    for (const auto& c : cases) {
        TileField f;
        f.SetChances(c.n);
        EXPECT_NEAR(f.obstacleFrequency, c.obstacle, 1e-5f) << c.n;
        EXPECT_NEAR(f.hiddenGroundFrequency, c.hidden, 1e-5f) << c.n;
        EXPECT_NEAR(f.trapFrequency, c.trap, 1e-5f) << c.n;
    }
}

// A step happens only when the score is an exact multiple of 100 other than 0. It adds 0.01 to
// each of the three chances and returns true; for other scores the call returns false and changes
// nothing.
TEST(TileFieldTest, EachHundredPointsRaisesTheChancesOnceUpToTheCeilings) {
    TileField f;
    f.SetChances(5);
    const float trap0 = f.trapFrequency, obstacle0 = f.obstacleFrequency, hidden0 = f.hiddenGroundFrequency;
    for (int score : {0, 1, 50, 99, 101, 199}) EXPECT_FALSE(f.DifficultyConfig(score)) << score;
    EXPECT_EQ(f.trapFrequency, trap0);
    EXPECT_TRUE(f.DifficultyConfig(100));
    EXPECT_NEAR(f.trapFrequency, trap0 + 0.01f, 1e-6f);
    EXPECT_NEAR(f.obstacleFrequency, obstacle0 + 0.01f, 1e-6f);
    EXPECT_NEAR(f.hiddenGroundFrequency, hidden0 + 0.01f, 1e-6f);
    EXPECT_TRUE(f.DifficultyConfig(200));
    // Steps add up on the field itself, so the second gives 0.02 over the start. The chance
    // depends on the calls made so far and is not worked out anew from the score.
    EXPECT_NEAR(f.trapFrequency, trap0 + 0.02f, 1e-6f);
    // These 98 further steps would add 0.98, far more than the ceilings leave room for.
    for (int s = 300; s <= 10000; s += 100) f.DifficultyConfig(s);
    EXPECT_FLOAT_EQ(f.trapFrequency, f.limitedTrapFrequencyValue);
    EXPECT_FLOAT_EQ(f.obstacleFrequency, f.limitedObstacleFrequencyValue);
    EXPECT_FLOAT_EQ(f.hiddenGroundFrequency, f.limitedHiddenGroundFrequencyValue);
    // A chance that starts above its ceiling drops to it at the first step.
    TileField high;
    // The ceiling applies to the result of the step, so 0.9 does not stay where it is just because
    // it was already too high.
    high.trapFrequency = 0.9f;
    high.DifficultyConfig(100);
    EXPECT_FLOAT_EQ(high.trapFrequency, high.limitedTrapFrequencyValue);
}

TEST(TileFieldTest, ASeedBuildsTheSameFieldEveryTime) {
    // The field is flattened to two numbers per tile, the thing and its variant, so a difference
    // in looks alone also counts. Each call makes a new field and a new random source, and nothing
    // carries over from the call before.
    auto cells = [](uint64_t seed) {
        Built b(Rules(GameMode::Endless, 25, E_WorldTheme::Halloween, 0), 80, seed);
        std::vector<int> out;
        for (const BuiltRow& r : b.rows)
            for (const FieldLine* line : {&r.dark, &r.light})
                for (const PlacedTile& t : line->tiles) {
                    out.push_back(static_cast<int>(t.thing));
                    out.push_back(t.variant);
                }
        return out;
    };
    EXPECT_EQ(cells(42), cells(42));
    // This guards against a generator that ignores its seed, which would pass the check above.
    EXPECT_NE(cells(42), cells(43));
}

TEST(TileFieldTest, EveryTrapTypeIsCarriedByATheme) {
    std::set<TrapType> carried;
    for (const WorldTheme& w : DefaultWorldThemes()) {
        EXPECT_FALSE(w.obstacles.empty()) << w.id;
        // An empty list has to stop the test, because back() on an empty vector is undefined.
        ASSERT_FALSE(w.traps.empty()) << w.id;
        for (const TrapTemplate& t : w.traps) carried.insert(t.type);
        // The tutorial leaves out the last template by its place in the list and not by its type.
        // A new trap added to a theme must therefore go before the moving one.
        EXPECT_EQ(w.traps.back().type, TrapType::MOVING_TRAP) << "the tutorial never draws the last";
    }
    // The set drops repeats across themes, so its size reaches the count only if every type
    // appears in at least one theme.
    EXPECT_EQ(carried.size(), static_cast<size_t>(TRAP_TYPE_COUNT));
}

}  // namespace
}  // namespace mr
