#pragma once
#include <cstdint>
#include <vector>

#include "engine/Math.h"
#include "engine/Random.h"
#include "game/GameTypes.h"
#include "runner/FieldTypes.h"

namespace mr {

// What one built tile carries (at most one thing; a trap takes the tile's place).
enum class TileThing : uint8_t {
    None,
    Hidden,      // the tile is there but inactive: a hole until something reveals it
    Trap,        // the tile is replaced by a trap
    Obstacle,    // a standing thing that bounces a runner
    Wall,        // a protecting wall on an edge tile from the finish row on
    FillItem,    // the pick-up that reveals every hidden tile
    GemCoin,     // a gem (Christmas and DuChang, Endless)
    EnergyChip,  // one of the three chips that make a runner invincible
    Helper,      // a waiting helper who joins the chain
    HelperSpot,  // a Battle edge tile with a helper's record but nothing placed
    Bat,         // the Halloween bat decoration (no record)
};

// One tile of a built line.
struct PlacedTile {
    int x = 0, z = 0;
    int index = 0;  // place in its line, 0 first
    bool edge = false;
    TileThing thing = TileThing::None;
    int variant = 0;  // index of the obstacle or trap template of the theme
    TrapType trapType = TrapType::DEFAULT_TRAP;
    float speed = 0;  // seconds of a thorn's or a moving trap's rise
    Vec3 Position() const { return {static_cast<float>(x), 0, static_cast<float>(z)}; }
};

// One line of a row: the dark line has six tiles, the light line five.
struct FieldLine {
    bool dark = true;
    Vec3 start;  // the line container's position: its first tile
    std::vector<PlacedTile> tiles;
};

// One built row k: its dark and light line, and whether the finish line lies on its light line.
struct BuiltRow {
    int k = 0;
    FieldLine dark, light;
    bool finish = false;
};

// What one field build reads of the game.
struct FieldRules {
    GameMode mode = GameMode::Level;
    int gameLevel = 1;        // the stored level, read in every mode
    bool tutorialEnd = true;  // the first-run game tutorial is over
    int targetLength = 0;     // the finish row (Level, Battle); 0 in Endless
    E_WorldTheme theme = E_WorldTheme::Japan;
};

// The runners' tile field as data: the rows a field is built from, row by row, with what each
// tile carries by the mode's and progress's chances; the records of blocking things and pick-ups
// by tile position and the questions the runners ask of them; the difficulty step. The scene's
// GroundManager turns each built row into tiles and objects.
class TileField {
  public:
    // --- scene values
    int firstRowNumber = 3;        // rows built empty at the start
    int initialRowNumber = 10;     // rows built with objects right after them
    int groundNumberInOneRow = 6;  // dark tiles per row; the light line has one fewer
    int scoreToUpdateValue = 100;  // points between difficulty steps
    float increaseTrapFrequencyValue = 0.01f, increaseObstacleFrequencyValue = 0.01f,
          increaseHiddenGroundFrequencyValue = 0.01f;
    // Ceilings of the rise: the Level formula's own caps, so a long Endless run climbs to what the
    // hardest levels start with and no further.
    float limitedTrapFrequencyValue = 0.35f, limitedObstacleFrequencyValue = 0.4f,
          limitedHiddenGroundFrequencyValue = 0.3f;
    // Pick-up chances of a tile that draws their kind (one tile in twelve draws each kind).
    float replaceItemFrequency = 0.1f;      // fill item: about one every eleven rows
    float invincibleItemFrequency = 0.15f;  // energy chip: three of them about every 27 rows
    float goldFrequency = 0.08f;            // helper (gem in Christmas, DuChang Endless); x3 in Battle
    float maxThornMovingTime = 0.8f, minThornMovingTime = 0.5f;  // range of a thorn's rise time
    float maxMovingTime = 0.3f, minMovingTime = 0.15f;           // range of a moving trap's rise time
    float moveDistance = 5;                                      // how far a moving trap sinks

    // --- the field
    float obstacleFrequency = 0, hiddenGroundFrequency = 0, trapFrequency = 0;  // chances per tile
    int spawnRowIndex = 0;                                                      // rows built so far
    bool cantSpawnObstacle = false;                  // the finish is near: walls only from here on
    Vec3 nextDarkRowPosition, nextLightRowPosition;  // where the next row's lines start
    std::vector<ObstacleInGround> obstacleInGrounds;
    std::vector<BuffInGround> buffInGrounds;

    static constexpr Vec3 generateRowPosition{1, 0, 1};      // from row to row
    static constexpr Vec3 generateGroundPosition{1, 0, -1};  // from tile to tile
    static constexpr Vec3 initDarkGroundPos{0, 0, 0}, initLightGroundPos{1, 0, 0};

    // The chances of a Level field at level n (or a Battle field at n stars).
    void SetChances(int n);
    // The theme whose obstacles and traps the next rows use.
    void SetTheme(const WorldTheme& theme) { theme_ = &theme; }
    const WorldTheme* Theme() const { return theme_; }
    // Back to no rows, not near a finish, the build cursors at the start (records are kept).
    void Reset();
    // One row with nothing on it.
    BuiltRow BuildEmptyRow();
    // One row with objects drawn by the current chances; `rules` say what the game allows.
    BuiltRow GenerateRow(const FieldRules& rules, Random& random);
    // The difficulty step after a point: every `scoreToUpdateValue` points (never at 0) the
    // three chances rise by their step up to their ceilings. True when it applied.
    bool DifficultyConfig(int score);

    // The last record at exactly `pos` (a tile position, y = 0), or null.
    const ObstacleInGround* GetObstacleInGroundByPos(const Vec3& pos) const;
    const BuffInGround* GetBuffInGroundByPos(const Vec3& pos) const;
    // Whether a point lies off the band of tiles.
    static bool IsVectorOutGround(const Vec3& pos);
    // The position number x + z of a point, truncated toward zero.
    static int GetIntPosByPostion(const Vec3& pos);
    // Drops the records whose tile position `behind` says is behind the runners.
    template <class Pred>
    void DropRecordsBehind(Pred behind) {
        for (size_t i = obstacleInGrounds.size(); i-- > 0;)
            if (behind(obstacleInGrounds[i].obstaclePos))
                obstacleInGrounds.erase(obstacleInGrounds.begin() + i);
        for (size_t i = buffInGrounds.size(); i-- > 0;)
            if (behind(buffInGrounds[i].buffPos)) buffInGrounds.erase(buffInGrounds.begin() + i);
    }

  private:
    // Puts at most one thing on a tile.
    void RandomObject(PlacedTile& tile, const FieldRules& rules, Random& random);
    void PlaceTrap(PlacedTile& tile, int templateIndex, Random& random);
    FieldLine BuildLine(bool dark, const Vec3& start, const FieldRules* rules, Random* random);

    const WorldTheme* theme_ = nullptr;
    // At most one obstacle, fill item, trap and helper-type pick-up per row.
    bool obstacleIsCreated = false, replaceTrapItemIscreated = false, trapIsCreated = false,
         goldIsCreated = false;
};

}  // namespace mr
