#pragma once
#include "runner/FieldTypes.h"

namespace mr {

// What a moving trap knows of the runner it watches, this frame.
struct TrapWatch {
    bool exists = false;      // there is a runner to watch
    bool invincible = false;  // that runner is invincible
    float distance = 1e9f;    // world distance from the trap to it
};

// The motion of a trap's moving part, one frame at a time:
// - a thorn rises over its rise time, stays up 1 s, sinks over its rise time, stays down 2 s;
// - a jet rises for 0.4 s (reaching the top only if its rise time is shorter), shows its flame
//   for 0.8 s, sinks over its rise time with the flame out, and rests 2 s;
// - a moving trap (the whole tile, starting sunk far below its place) rests 2 s, rises over its
//   rise time, stays up 2 s and sinks again; it stays up for good once the watched runner is
//   within 3 units at the end of its risen rest, or as soon as that runner is invincible.
// Other traps do not move.
class TrapMotion {
  public:
    enum class Phase { Rest, Rise, Top, Sink, Bottom, Stopped };

    // `speed`: seconds of one rise or sinking; `height`: how far the moving part travels.
    TrapMotion(TrapType type, float speed, float height);

    // One frame of `dt` seconds. `watch` matters to moving traps only.
    void Advance(float dt, const TrapWatch& watch = {});

    // Height of the moving part above where it started.
    float Offset() const { return offset_; }
    // A jet's flame is out.
    bool FlameShown() const { return flame_; }
    Phase Current() const { return phase_; }
    bool Stopped() const { return phase_ == Phase::Stopped; }
    TrapType Type() const { return type_; }

  private:
    void Enter(Phase p, float wait = 0);
    void StopRisen();

    TrapType type_;
    float speed_, height_;
    Phase phase_ = Phase::Rise;
    float elapsed_ = 0;  // time into a rise or sinking
    float wait_ = 0;     // time left of a rest
    float offset_ = 0;
    bool flame_ = false;
    bool checked_ = false;  // a moving trap looked at its runner at the start of this cycle
};

}  // namespace mr
