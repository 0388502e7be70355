/*
 * Builds the tiled field under the runners and keeps it a bounded stretch that moves with them.
 * InitWorldGround clears the old field, takes the rules and theme for the new one and lays the
 * first rows. From then on Update drops the oldest line and adds rows ahead while the game is
 * playing. The `field` member decides what each row holds, and Materialize, BuildLine and
 * PlaceThing turn that into nodes. All lookups share listGroundManager, where a line's slot is its
 * position number x + z, and listIndex, the first slot not yet dropped.
 */
#include "runner/GroundManager.h"

#include <algorithm>

#include "data/LevelDataManager.h"
#include "engine/Engine.h"
#include "game/RunState.h"
#include "game/ScoreManager.h"
#include "game/ScreenHost.h"
#include "game/SoundManager.h"
#include "runner/CameraController.h"
#include "runner/FieldObjects.h"
#include "runner/FinishLine.h"
#include "runner/Pickups.h"
#include "runner/PlayerController.h"
#include "runner/ProtectWall.h"
#include "runner/RunRunners.h"
#include "runner/RunTutorial.h"
#include "runner/RunnerRules.h"
#include "runner/TrapController.h"

namespace mr {

namespace {
// A row or record this far below the bottom edge of the screen is behind the runners for good.
constexpr float OFF_SCREEN_BELOW = -50;
// Battle: position numbers kept behind the back runner, and built ahead of the front one.
constexpr int BATTLE_BEHIND = 15, BATTLE_AHEAD = 30;
// Where the finish line waits while disarmed.
constexpr Vec3 FINISH_AWAY{0, 0, -20};
}  // namespace

// The finish line is created once and serves every later field: a reset moves it away and disarms
// it instead of destroying it.
GroundManager::GroundManager(GameContext& ctx) : Node("GroundManager"), ctx_(ctx) {
    ctx_.Host().Register(&ScreenSlots::ground, this);
    finishLine = Add<FinishLine>(ctx_);
    finishLine->localPosition = FINISH_AWAY;
}

GroundManager::~GroundManager() {
    // At the scene's teardown the game manager may already be gone.
    if (ctx_.screenHost) ctx_.screenHost->Leave(&ScreenSlots::ground, this);
}

FieldRules GroundManager::CurrentRules() const {
    FieldRules r;
    const LevelDataManager& ld = ctx_.levelData;
    r.mode = ctx_.Run().currentGameMode;
    r.theme = ctx_.Run().currentTheme;
    r.gameLevel = ld.GameLevel();
    // Endless sets no length here, so targetLength keeps the default of FieldRules.
    if (r.mode == GameMode::Level) r.targetLength = LevelDataManager::LevelTargetLength(r.gameLevel);
    if (r.mode == GameMode::Battle)
        r.targetLength = LevelDataManager::BattleTargetLength(ld.PlayerBattleStarNum());
    r.tutorialEnd = ctx_.RunTutorials().IsGameTutorialEnd();
    return r;
}

// The order matters: the reset empties the line list before new rows are appended, and the theme
// is set before InitGround because PlaceThing picks obstacles from it.
void GroundManager::InitWorldGround() {
    field.obstacleInGrounds.clear();
    field.buffInGrounds.clear();
    ResetWorldGround();
    // Taken once per build: GenerateGround works from this copy, so a level, mode or theme changed
    // during a run has no effect on its rows until the next build.
    rules_ = CurrentRules();
    // An Endless field keeps the chances of this field object's last build.
    if (rules_.mode == GameMode::Level) field.SetChances(rules_.gameLevel);
    if (rules_.mode == GameMode::Battle) field.SetChances(ctx_.levelData.PlayerBattleStarNum());
    InitWorldRes(rules_.theme);
    InitGround();
}

// Slots of lines already dropped are null and are skipped. The list and listIndex must be reset
// together, since LineAt relies on slot 0 being position number 0.
void GroundManager::ResetWorldGround() {
    for (FieldRow*& row : listGroundManager) {
        if (row) row->Destroy();
        row = nullptr;
    }
    listGroundManager.clear();
    listIndex = 0;
    field.Reset();
    finishLine->localPosition = FINISH_AWAY;
    finishLine->SetFinishEnable(false);
}

// Falls back to the first theme when none matches. With no themes at all `world` stays null, and
// PlaceThing then uses the theme of the rules and plain rocks. Backdrop and music follow the theme
// found, which after a fallback is not the one asked for.
void GroundManager::InitWorldRes(E_WorldTheme theme) {
    world = nullptr;
    for (const WorldTheme& w : worldThemes)
        if (w.id == WorldThemeName(theme)) world = &w;
    if (!world && !worldThemes.empty()) world = &worldThemes.front();
    if (!world) return;
    field.SetTheme(*world);
    groundHighlightColor = world->groundHighlightColor;
    groundHighlightIntensity = world->groundHighlightIntensity;
    if (!camera_ && GetEngine()) camera_ = CameraController::Find(*GetEngine());
    if (camera_) {
        camera_->worldBg = world->worldBg;
        camera_->snowBackdrop = world->theme == E_WorldTheme::Snow;
        camera_->japanBackdrop = world->theme == E_WorldTheme::Japan;
    }
    // The theme's track is the run's music.
    ctx_.Sound().SetBackgroundTheme(world->theme);
}

// The empty rows come first, so the start of the field carries nothing generated by the rules.
void GroundManager::InitGround() {
    for (int i = 0; i < field.firstRowNumber; ++i) Materialize(field.BuildEmptyRow());
    for (int i = 0; i < field.initialRowNumber; ++i) GenerateGround();
}

void GroundManager::GenerateGround() {
    const BuiltRow row = field.GenerateRow(rules_, ctx_.runRandom);
    Materialize(row);
    // The finish line is armed only once the row that carries it exists, and it stands at the
    // start of that row's light line.
    if (row.finish) {
        finishLine->localPosition = row.light.start - WorldPosition();
        finishLine->SetFinishEnable(true);
    }
}

// Puts one thing on its tile and returns the node, or null for a kind that needs none. Heights are
// offsets from the tile's centre, so TILE_HALF_HEIGHT rests a thing on the top face. The line's
// tiles must already be in row.tiles, because a trap replaces its tile and Hidden switches it off.
Node* GroundManager::PlaceThing(FieldRow& row, const PlacedTile& t) {
    const Vec3 p = t.Position();
    auto place = [&p](Node* n, float dy) {
        n->SetWorldPosition(p + Vec3{0, dy, 0});
        return n;
    };
    const E_WorldTheme theme = world ? world->theme : rules_.theme;
    if (t.thing == TileThing::Trap) {
        // The trap takes the tile's place.
        if (GroundTile*& tile = row.tiles[static_cast<size_t>(t.index)]) {
            tile->Destroy();
            tile = nullptr;
        }
        auto* trap = row.Add<TrapController>(ctx_, t.trapType, theme, row.dark);
        // Traps start half a tile below the centre, and some kinds correct this. A neon trap gets
        // the half back and ends at 0; a moving trap ends at exactly -moveDistance.
        float dy = -TILE_HALF_HEIGHT;
        switch (t.trapType) {
            case TrapType::THORNS_TRAP:
            case TrapType::JET_TRAP:
                trap->thornMovingSpeed = t.speed;
                break;
            case TrapType::MOVING_TRAP:
                // Raised to tile height, then sunk out of sight below its place.
                dy += TILE_HALF_HEIGHT - field.moveDistance;
                trap->originalPosY = field.moveDistance;
                trap->movingTrapSpeed = t.speed;
                break;
            case TrapType::NEONLIGHT_TRAP:
                dy += TILE_HALF_HEIGHT;
                break;
            default:
                break;
        }
        return place(trap, dy);
    }
    GroundTile* tile = row.tiles[static_cast<size_t>(t.index)];
    switch (t.thing) {
        case TileThing::Hidden:
            if (tile) tile->SetActive(false);
            return tile;
        case TileThing::Obstacle: {
            // The remainder keeps any variant inside the theme's list: with 3 obstacles, variant 7
            // gives entry 1.
            const ObstacleKind kind =
                world && !world->obstacles.empty()
                    ? world->obstacles[static_cast<size_t>(t.variant) % world->obstacles.size()]
                    : ObstacleKind::Rock;
            return place(row.Add<FieldObstacle>(kind, false), TILE_HALF_HEIGHT);
        }
        case TileThing::Wall:
            return place(row.Add<ProtectWall>(ctx_), TILE_HALF_HEIGHT);
        case TileThing::FillItem:
            return place(row.Add<FieldPickup>(t.thing), 0.75f);
        case TileThing::GemCoin:
        case TileThing::EnergyChip:
            return place(row.Add<GoldController>(ctx_, t.thing), 0.6f);
        case TileThing::Helper:
            return place(row.Add<HelpController>(ctx_), 0.6f);
        case TileThing::Bat:
            return place(row.Add<FieldDecoration>(), 0.26f);
        default:
            return nullptr;
    }
}

// Appends one line at the end of the list. Its slot is fixed by that order, so lines must be built
// in order of position number, with none left out.
FieldRow* GroundManager::BuildLine(const FieldLine& line, int k) {
    auto* row = Add<FieldRow>(line.dark, k);
    row->localPosition = line.start - WorldPosition();
    for (const PlacedTile& t : line.tiles) {
        auto* tile = row->Add<GroundTile>(line.dark, t.x, t.z);
        tile->SetWorldPosition(t.Position());
        row->tiles[static_cast<size_t>(t.index)] = tile;
    }
    for (const PlacedTile& t : line.tiles) PlaceThing(*row, t);
    listGroundManager.push_back(row);
    return row;
}

// Puts a thing on a line that is already built, outside the generator. Returns null when the place
// is off the field or its line has been dropped. A moving trap gets the field's shortest moving
// time, any other kind the shortest thorn time.
Node* GroundManager::PutOnTile(TileThing thing, int x, int z, TrapType trap, int variant) {
    int i = 0;
    FieldRow* row = LineAt(x, z, &i);
    if (!row) return nullptr;
    const int count = row->dark ? groundNumberInOneRow : groundNumberInOneRow - 1;
    PlacedTile t;
    t.x = x;
    t.z = z;
    t.index = i;
    t.edge = i == 0 || i == count - 1;
    t.thing = thing;
    t.trapType = trap;
    t.variant = variant;
    t.speed = trap == TrapType::MOVING_TRAP ? field.minMovingTime : field.minThornMovingTime;
    return PlaceThing(*row, t);
}

// Dark before light: even position numbers are dark lines and odd ones light, and LineAt computes
// slots from that alternation.
void GroundManager::Materialize(const BuiltRow& row) {
    BuildLine(row.dark, row.k);
    BuildLine(row.light, row.k);
}

// Does nothing more unless the field reports a change for this score. Only Endless then speeds up
// the runners, and the followers take the lead's new time so that they keep step with it.
void GroundManager::DifficultyConfig() {
    const int score = ctx_.Score().Score();
    if (!field.DifficultyConfig(score)) return;
    if (ctx_.Run().currentGameMode != GameMode::Endless) return;
    auto* lead = PlayerRunner(ctx_.Run());
    if (!lead) return;
    lead->movingTime =
        EndlessSpeedUp(lead->movingTime, lead->decreaseMovingTimeValue, lead->limitedMovingTime);
    for (IRunner* f : ctx_.Run().followers)
        if (f) f->movingTime = lead->movingTime;
}

int GroundManager::GetTheFirstPlayerPosInBattle() const {
    if (!ctx_.Run().mPlayerController) return 0;
    int pos = GetIntPosByPostion(ctx_.Run().mPlayerController->WorldPosition());
    if (ctx_.Run().currentGameMode == GameMode::Battle && ctx_.Run().otherPlayerController)
        pos = std::max(pos, GetIntPosByPostion(ctx_.Run().otherPlayerController->WorldPosition()));
    return pos;
}

// A dead opponent is left out, so its position no longer holds back the dropping of old lines.
int GroundManager::GetTheEndPlayerPosInBattle() const {
    if (!ctx_.Run().mPlayerController) return 0;
    int pos = GetIntPosByPostion(ctx_.Run().mPlayerController->WorldPosition());
    if (ctx_.Run().currentGameMode == GameMode::Battle && ctx_.Run().otherPlayerController &&
        !ctx_.Run().otherPlayerController->isDie)
        pos = std::min(pos, GetIntPosByPostion(ctx_.Run().otherPlayerController->WorldPosition()));
    return pos;
}

// Covers every line still standing, also those ahead of the runners. A null tile is one a trap
// replaced and stays a gap; only tiles switched off are shown again.
void GroundManager::EnableAllHiddenGround(EffectKind effect) {
    Engine* engine = GetEngine();
    for (size_t i = static_cast<size_t>(listIndex); i < listGroundManager.size(); ++i) {
        FieldRow* row = listGroundManager[i];
        if (!row) continue;
        for (GroundTile* tile : row->tiles) {
            if (!tile || tile->ActiveSelf()) continue;
            tile->SetActive(true);
            tile->revealedAt = engine ? static_cast<float>(engine->Time().gameTime) : 0;
            if (engine) FieldEffect::Spawn(engine->Root(), effect, tile->WorldPosition(), 1);
        }
    }
}

// Finds the line and the place in it for a tile. The slot works out to x + z: for x = 5, z = 2, n
// is 7, k is 4, the line is light, the slot is 2 * 3 + 1 = 7 and the place 5 - 4 = 1. Light lines
// are one tile shorter. Dropped, unbuilt and sideways places give null, and `place` is then left
// untouched.
FieldRow* GroundManager::LineAt(int x, int z, int* place) const {
    const int n = x + z;
    if (n < 0) return nullptr;
    const int k = n / 2 + 1;
    const bool dark = n % 2 == 0;
    const size_t index = static_cast<size_t>(2 * (k - 1) + (dark ? 0 : 1));
    if (index < static_cast<size_t>(listIndex) || index >= listGroundManager.size()) return nullptr;
    FieldRow* row = listGroundManager[index];
    if (!row) return nullptr;
    const int i = dark ? x - (k - 1) : x - k;
    const int count = dark ? groundNumberInOneRow : groundNumberInOneRow - 1;
    if (i < 0 || i >= count) return nullptr;
    if (place) *place = i;
    return row;
}

GroundTile* GroundManager::TileAt(int x, int z) const {
    int i = 0;
    const FieldRow* row = LineAt(x, z, &i);
    return row ? row->tiles[static_cast<size_t>(i)] : nullptr;
}

// The slot is emptied, not erased, because erasing would shift every later line away from its
// position number. Callers check first that listIndex is inside the list.
void GroundManager::DestroyOldestContainer() {
    FieldRow*& row = listGroundManager[static_cast<size_t>(listIndex)];
    if (row) row->Destroy();
    row = nullptr;
    ++listIndex;
}

// Measures in position numbers, since two runners can be further apart than a screen shows. With
// the back runner at 40, a line at 24 is dropped and one at 25 stays. With the front runner at 40,
// a row is added while the next light line is below 70. Each call drops at most one line and adds
// at most one row.
void GroundManager::KeepAroundRunners() {
    const int back = GetTheEndPlayerPosInBattle();
    field.DropRecordsBehind([back](const Vec3& p) { return back - GetIntPosByPostion(p) > BATTLE_BEHIND; });
    if (listIndex < static_cast<int>(listGroundManager.size())) {
        const FieldRow* row = listGroundManager[static_cast<size_t>(listIndex)];
        if (!row || back - GetIntPosByPostion(row->WorldPosition()) > BATTLE_BEHIND) DestroyOldestContainer();
    }
    if (GetIntPosByPostion(field.nextLightRowPosition) - GetTheFirstPlayerPosInBattle() < BATTLE_AHEAD)
        GenerateGround();
}

void GroundManager::KeepOnScreen() {
    // Looked for again here because the camera may not have been found when the theme was set.
    if (!camera_ && GetEngine()) camera_ = CameraController::Find(*GetEngine());
    if (!camera_) {
        // Without the scene's camera there is no screen to measure: keep what the Battle field keeps.
        if (!warnedNoCamera_) ctx_.log.Warn("GroundManager: no camera; the field is kept by steps");
        warnedNoCamera_ = true;
        KeepAroundRunners();
        return;
    }
    const CameraController& cam = *camera_;
    field.DropRecordsBehind([&cam](const Vec3& p) { return cam.ScreenYFromBottom(p) < OFF_SCREEN_BELOW; });
    if (listIndex < static_cast<int>(listGroundManager.size())) {
        const FieldRow* row = listGroundManager[static_cast<size_t>(listIndex)];
        if (!row || cam.ScreenYFromBottom(row->WorldPosition()) < OFF_SCREEN_BELOW) DestroyOldestContainer();
    }
    // The count takes in all children of this node, so the finish line counts along with the
    // lines.
    if (ChildCount() < totalRowOnScene) GenerateGround();
}

void GroundManager::Update(float) {
    // In any other state the field stands still, with nothing built or dropped.
    if (ctx_.Run().gameState != GameState::Playing) return;
    if (ctx_.Run().currentGameMode == GameMode::Battle)
        KeepAroundRunners();
    else
        KeepOnScreen();
}

}  // namespace mr
