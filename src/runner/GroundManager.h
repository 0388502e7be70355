#pragma once
#include "engine/Math.h"
#include "engine/Node.h"
#include "game/GameContext.h"
#include "game/GameScreens.h"

namespace mr {

// The run's tile field as far as this build has it: the diagonal band of tiles the runners roll
// over and, in Level and Battle, the finish line at the end of the level's rows. Rows carry no
// obstacles, hidden tiles, traps or pick-ups yet; the band's edge turns a runner back instead of
// letting it fall. Scene single instance, held by the game manager as `ground`.
class GroundManager : public Node, public IWorldGround {
  public:
    // Tiles of a dark line; the light line has one fewer (the band spans x - z = 0 … 10).
    static constexpr int groundNumberInOneRow = 6;

    explicit GroundManager(GameContext& ctx);
    ~GroundManager() override;

    // A new field for the current mode and theme: its length, whether it has a finish line, and the
    // theme's music for the run.
    void InitWorldGround() override;

    // Whether a point lies off the band of tiles (behind the first row or past either edge).
    bool IsVectorOutGround(const Vec3& pos) const;
    // Rows of this field up to and including the finish row (0 in Endless: no end).
    int TargetLength() const { return targetLength_; }
    // The finish line is armed (Level and Battle).
    bool HasFinishLine() const { return targetLength_ > 0; }
    // Position number x + z of the finish line: the light line of the last row.
    int FinishPositionNumber() const { return 2 * targetLength_ - 1; }

  private:
    GameContext& ctx_;
    int targetLength_ = 0;
};

}  // namespace mr
