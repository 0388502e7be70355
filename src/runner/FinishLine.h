#pragma once
#include "engine/Node.h"
#include "game/GameContext.h"

namespace mr {

// The finish line across the light line of a Level or Battle field's last row. A lead runner
// that steps off that line crosses it: the run is won (or lost to the rival) once. It lives
// under the field object and is placed and armed by the field.
class FinishLine : public Node {
  public:
    // Light tiles the line spans.
    static constexpr int TILES = 5;

    explicit FinishLine(GameContext& ctx);

    bool startFinish = false;  // armed
    int crossings = 0;         // crossings that ended the run (one at most per run)

    // Arms (true) or disarms the line.
    void SetFinishEnable(bool enable);
    // A lead runner touched one of the line's far edges.
    void Crossed(Node& runner);
    // A lead runner stepped on the finish row's dark line: the camera brakes from here on.
    void EnteredCameraStop();

  private:
    GameContext& ctx_;
};

}  // namespace mr
