#include "runner/RunnerBot.h"

#include <cmath>

#include "game/GameScreens.h"
#include "game/RunState.h"
#include "runner/FieldObjects.h"
#include "runner/GroundManager.h"
#include "runner/PlayerController.h"
#include "runner/RunRunners.h"
#include "runner/RunTutorial.h"
#include "runner/TrapController.h"

namespace mr {

namespace {

enum class Cell { Safe, Unsafe, Bounce };

// What stepping onto cell (x, z) means, as far as the screen shows it.
Cell Look(const GroundManager& ground, int x, int z) {
    const Vec3 p{static_cast<float>(x), 0, static_cast<float>(z)};
    if (GroundManager::IsVectorOutGround(p)) return Cell::Unsafe;
    if (const GroundTile* tile = ground.TileAt(x, z)) {
        if (!tile->ActiveSelf()) return Cell::Unsafe;
        if (const Node* row = tile->Parent()) {
            // Obstacles are children of the row, not of the tile, so they are matched to the cell
            // by rounded world position; a knocked one no longer turns a runner.
            for (const auto& child : row->Children()) {
                const auto* o = As<const FieldObstacle>(child.get());
                if (o && !o->knocked && std::lround(o->WorldPosition().x) == x &&
                    std::lround(o->WorldPosition().z) == z)
                    return Cell::Bounce;
            }
        }
        return Cell::Safe;
    }
    // No tile: a trap took its place (a moving trap may sink before the runner arrives).
    return Cell::Unsafe;
}

Vec3 Rounded(const Vec3& v) {
    return {std::round(v.x), 0, std::round(v.z)};
}

// Safe steps in a row (up to `depth`) from `from`, stepping `move` next and then choosing best.
int SafeRun(const GroundManager& ground, const Vec3& from, const Vec3& move, const Vec3& other, int depth) {
    if (depth <= 0) return 0;
    Vec3 step = move, alt = other;
    Vec3 to = from + step;
    if (Look(ground, static_cast<int>(to.x), static_cast<int>(to.z)) == Cell::Bounce) {
        // The obstacle turns it; the new way is not tested again.
        std::swap(step, alt);
        to = from + step;
        // Obstacles both ways end the search, and the full remaining depth is counted as safe.
        if (Look(ground, static_cast<int>(to.x), static_cast<int>(to.z)) == Cell::Bounce) return depth;
    }
    if (Look(ground, static_cast<int>(to.x), static_cast<int>(to.z)) == Cell::Unsafe) return 0;
    // A safe landing counts 1 plus the better of going on or turning there, so the work can double
    // with each level of depth. At depth 1 the result is just 1 or 0.
    return 1 + std::max(SafeRun(ground, to, step, alt, depth - 1), SafeRun(ground, to, alt, step, depth - 1));
}

}  // namespace

RunnerBot::RunnerBot(GameContext& ctx, Options options)
    : ctx_(ctx), options_(options), random_(options.seed) {}

bool RunnerBot::ShouldTurn(const GroundManager& ground, const Vec3& from, const Vec3& move, const Vec3& other,
                           float stepTime) {
    const int keep = SafeRun(ground, from, move, other, options_.lookAhead);
    const int turn = SafeRun(ground, from, other, move, options_.lookAhead);
    // A tie keeps the way: with a look-ahead of 1, keep 0 and turn 1 turns, but 0 and 0 does not.
    bool decision = turn > keep;
    ++decisions;
    double chance = options_.mistakeChance;
    // With a chance of 0.1 and a pace of 0.2 s, a step of 0.1 s gives 0.2 and a step of 0.4 s
    // gives 0.05.
    if (options_.paceOfMistakes > 0 && stepTime > 0) chance *= options_.paceOfMistakes / stepTime;
    if (chance > 0 && random_.Value() < chance) {
        decision = !decision;
        ++mistakes;
    }
    return decision;
}

bool RunnerBot::NewStep(const PlayerController& runner, const Vec3& target) {
    Seen& slot = seen_[runner.isAI ? 1 : 0];
    // The runner is compared too, so a new runner heading for the same tile still gets its
    // decision.
    if (slot.runner == &runner && slot.target == target) return false;
    slot = {&runner, target};
    return true;
}

bool RunnerBot::TapNow() {
    const RunState* run = ctx_.runState;
    auto* runner = run ? PlayerRunner(*run) : nullptr;
    auto* ground = ctx_.screenSlots ? As<GroundManager>(ctx_.screenSlots->ground) : nullptr;
    if (!runner || !ground || runner->isDie || runner->touchDisable) return false;
    if (run->gameState != GameState::Playing) return false;
    // A hand that stopped the runner waits for the player's tap, as long as it takes: give it.
    if (const RunTutorial* tm = ctx_.runTutorial;
        runner->tutorialPause && tm && tm->IsShowTutorial() && tm->IsCanTouch())
        return true;
    if (!runner->Moving()) return false;
    // One decision per step, taken as the step begins.
    const Vec3 target = Rounded(runner->StepTarget());
    if (!NewStep(*runner, target)) return false;
    const Vec3 move = runner->NextMove();
    const Vec3 other = move == Vec3{1, 0, 0} ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
    return ShouldTurn(*ground, target, move, other, runner->StepDuration());
}

void RunnerBot::Steer(PlayerController& runner) {
    auto* ground = ctx_.screenSlots ? As<GroundManager>(ctx_.screenSlots->ground) : nullptr;
    if (!ground || runner.isDie || !runner.Moving()) return;
    const Vec3 target = Rounded(runner.StepTarget());
    if (!NewStep(runner, target)) return;
    const Vec3 move = runner.NextMove();
    const Vec3 other = move == Vec3{1, 0, 0} ? Vec3{0, 0, 1} : Vec3{1, 0, 0};
    if (!ShouldTurn(*ground, target, move, other, runner.StepDuration())) return;
    if (runner.IsRoll())
        runner.rollingDirection = Heading::OtherRolling(runner.rollingDirection);
    else
        runner.movingDirection = Heading::OtherMoving(runner.movingDirection);
}

}  // namespace mr
