/*
 * Casts the runners held by RunState to PlayerController on each call and stores nothing, so a
 * result is only as lasting as the runner it points to.
 */
#include "runner/RunRunners.h"

#include "runner/PlayerController.h"

namespace mr {

PlayerController* PlayerRunner(const RunState& run) {
    return As<PlayerController>(run.mPlayerController);
}

PlayerController* RivalRunner(const RunState& run) {
    return As<PlayerController>(run.otherPlayerController);
}

PlayerController* LeadRunner(const RunState& run, bool isAI) {
    return As<PlayerController>(run.Lead(isAI));
}

PlayerController* FollowerRunner(const RunState& run, bool isAI, std::size_t index) {
    const auto& chain = run.Chain(isAI);
    // The bound comes first, so an index equal to the chain's size gives null.
    return index < chain.size() ? As<PlayerController>(chain[index]) : nullptr;
}

}  // namespace mr
