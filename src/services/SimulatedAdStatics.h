#pragma once

namespace mr {

// How the simulated ad world answers (process state, set by the driver's `ad` command): the
// next rewarded videos end with the reward, end without it, or there is no video to show.
struct SimulatedAdStatics {
    enum class Outcome { Success, Fail, None };
    Outcome next = Outcome::Success;
};

}  // namespace mr
