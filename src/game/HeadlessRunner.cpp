/*
 * Keeps a runner's state without moving it: a death is flagged here and announced through the
 * shared RunnerEvents, while a revive asks the run control for a new lead runner.
 */
#include "game/HeadlessRunner.h"

#include "game/RunControl.h"
#include "game/RunState.h"
#include "game/SoundManager.h"

namespace mr {

// The base is built before the members, so `id` is still whole when the node name is made from it.
HeadlessRunner::HeadlessRunner(GameContext& ctx, std::string id)
    : IRunner("Runner_" + id), characterId(std::move(id)), ctx_(ctx) {
    tag = "Player";
}

void HeadlessRunner::SetPlayerAI(bool ai) {
    isAI = ai;
}

void HeadlessRunner::PayerRevive() {
    // Stands up again where it fell.
    ctx_.Control().AddPlayer(WorldPosition());
}

void HeadlessRunner::PayerDie() {
    // Set before the event, so its handlers already see this runner as dead.
    isDie = true;
    if (ctx_.Run().gameState != GameState::Playing) return;
    ctx_.Sound().StopMusic();
    ctx_.process.Get<RunnerEvents>().PlayerDied.Invoke(this);
}

Vec3 HeadlessRunner::FollowChildSpwanPos() const {
    // One tile behind along the start direction.
    return WorldPosition() - Vec3{1, 0, 0};
}

}  // namespace mr
