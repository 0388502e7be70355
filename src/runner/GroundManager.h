#pragma once
#include <vector>

#include "engine/Math.h"
#include "engine/Node.h"
#include "game/GameContext.h"
#include "game/GameScreens.h"
#include "runner/FieldEffect.h"
#include "runner/FieldTypes.h"
#include "runner/TileField.h"

namespace mr {

class CameraController;
class FieldRow;
class FinishLine;
class GroundTile;

// The run's tile field in the scene: a diagonal band of rows, each a dark line of six tiles and
// a light line of five, built ahead of the runners and removed behind them, with the obstacles,
// hidden tiles, traps and pick-ups that TileField draws for each row, the finish line and the
// walls behind it in Level and Battle, the difficulty step, and the questions the runners ask
// of the records. Scene single instance, held by the game manager as `ground`.
class GroundManager : public Node, public IWorldGround {
  public:
    void* CastTo(CastKey key) override { return CastStep<Node, IWorldGround>(this, key); }

    // Tiles of a dark line; the light line has one fewer (the band spans x - z = 0 … 10).
    static constexpr int groundNumberInOneRow = 6;

    explicit GroundManager(GameContext& ctx);
    ~GroundManager() override;

    // --- scene values
    int totalRowOnScene = 30;  // children kept under the field: two line containers per row
    float invincibleTime = 5;  // item invincibility in seconds; each new runner sets its own
    std::vector<WorldTheme> worldThemes = DefaultWorldThemes();

    // --- the field
    TileField field;                           // what the rows carry and the records
    std::vector<FieldRow*> listGroundManager;  // every line container built, dark before light
    int listIndex = 0;                         // first container not yet removed
    FinishLine* finishLine = nullptr;
    const WorldTheme* world = nullptr;  // the theme of this field
    uint32_t groundHighlightColor = 0xFFFFFF;
    float groundHighlightIntensity = 0.3f;

    // A new field for the current mode and theme (the game manager calls it at start-up and at
    // every run start).
    void InitWorldGround() override;
    // No rows, finish line put away and disarmed.
    void ResetWorldGround();
    // Takes the theme's tiles, obstacles, traps, highlight, backdrop and music.
    void InitWorldRes(E_WorldTheme theme);
    // The first empty rows, then the initial rows with objects.
    void InitGround();
    // Builds one more row.
    void GenerateGround();
    // The difficulty step after a point of the player's: chances, and in Endless the player's pace.
    void DifficultyConfig();

    // --- questions of the runners
    const ObstacleInGround* GetObstacleInGroundByPos(const Vec3& pos) const {
        return field.GetObstacleInGroundByPos(pos);
    }
    const BuffInGround* GetBuffInGroundByPos(const Vec3& pos) const {
        return field.GetBuffInGroundByPos(pos);
    }
    static bool IsVectorOutGround(const Vec3& pos) { return TileField::IsVectorOutGround(pos); }
    static int GetIntPosByPostion(const Vec3& pos) { return TileField::GetIntPosByPostion(pos); }
    // Position number of the front lead runner (the player's; in Battle the farther of the two).
    int GetTheFirstPlayerPosInBattle() const;
    // Position number of the back lead runner (the player's; in Battle the nearer while the
    // rival lives).
    int GetTheEndPlayerPosInBattle() const;
    // Brings back every hidden tile of the live rows, each with a burst of `effect`.
    void EnableAllHiddenGround(EffectKind effect);

    // --- the live field
    // Line containers alive.
    int LiveContainers() const { return static_cast<int>(listGroundManager.size()) - listIndex; }
    // The tile on cell (x, z) of a live row (hidden tiles too), or null.
    GroundTile* TileAt(int x, int z) const;
    // The live line container that holds cell (x, z), and the cell's place in it; null off the
    // band, behind the trimmed rows or beyond the rows built so far.
    FieldRow* LineAt(int x, int z, int* place = nullptr) const;
    // The finish row (0 in Endless).
    int TargetLength() const { return rules_.mode == GameMode::Endless ? 0 : rules_.targetLength; }
    bool HasFinishLine() const { return TargetLength() > 0; }
    // Position number x + z of the finish line: the light line of the last row.
    int FinishPositionNumber() const { return 2 * TargetLength() - 1; }
    const FieldRules& Rules() const { return rules_; }
    // Puts a thing on the live tile (x, z) the way a built row does (a trap replaces the tile, a
    // hidden tile goes inactive); returns what was placed, or null off the live field.
    Node* PutOnTile(TileThing thing, int x, int z, TrapType trap = TrapType::DEFAULT_TRAP, int variant = 0);

    void Update(float dt) override;

  private:
    FieldRules CurrentRules() const;
    void Materialize(const BuiltRow& row);
    FieldRow* BuildLine(const FieldLine& line, int k);
    Node* PlaceThing(FieldRow& row, const PlacedTile& tile);
    // Upkeep of a Level or Endless field, measured on the screen.
    void KeepOnScreen();
    // Upkeep of a Battle field, measured in steps behind and ahead of the runners.
    void KeepAroundRunners();
    void DestroyOldestContainer();

    GameContext& ctx_;
    FieldRules rules_;
    CameraController* camera_ = nullptr;
    bool warnedNoCamera_ = false;
};

}  // namespace mr
