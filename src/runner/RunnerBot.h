#pragma once
#include <cstdint>

#include "engine/Math.h"
#include "engine/Random.h"
#include "game/GameContext.h"

namespace mr {

class GroundManager;
class PlayerController;

// A player for bots, tests and benchmarks: it looks at the field the way a player looks at the
// screen and, once per step of the player's runner, taps when the tile the next step would land
// on is unsafe (a hole, a trap, off the field; an obstacle counts as the turn it causes). With a
// look-ahead it also weighs the steps after that one. It can make mistakes: with
// `mistakeChance` a decision comes out the other way.
class RunnerBot {
  public:
    struct Options {
        double mistakeChance = 0;  // chance that a decision comes out the other way
        int lookAhead = 1;         // steps weighed, 1: only the next one
        uint64_t seed = 1;         // its own draws, apart from the game's
        // When above 0: the step time at which `mistakeChance` holds; a faster runner leaves less
        // time to react, so the chance grows with the pace (twice the chance at half the time).
        float paceOfMistakes = 0;
    };

    RunnerBot(GameContext& ctx, Options options);

    // Once per step of the player's lead runner: true when the next step should turn, and also
    // while a tutorial hand holds the runner for a tap.
    bool TapNow();
    // The same choice for a runner that takes no taps (the rival): turns it directly.
    void Steer(PlayerController& runner);

    int decisions = 0;  // steps decided
    int mistakes = 0;   // decisions that came out the other way

  private:
    // Whether a runner stepping from `from` along `move` should rather turn; `stepTime` is its pace.
    bool ShouldTurn(const GroundManager& ground, const Vec3& from, const Vec3& move, const Vec3& other,
                    float stepTime);

    // True the first time it sees a runner's step towards `target`.
    bool NewStep(const PlayerController& runner, const Vec3& target);

    GameContext& ctx_;
    Options options_;
    Random random_;
    struct Seen {
        const PlayerController* runner = nullptr;
        Vec3 target;
    };
    Seen seen_[2];  // the player's lead and the rival's
};

}  // namespace mr
