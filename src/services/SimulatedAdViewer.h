#pragma once
#include <optional>

#include "engine/Node.h"
#include "ui/Geometry.h"

namespace mr {

struct GameContext;
class SponsorBreakOverlay;

// Off the page nobody looks at the screen, so a simulated viewer sits in front of the sponsor
// break and answers it as the simulated ad world says (SimulatedAdStatics, the driver's
// `ad success|fail|none`): with success it watches a rewarded break to the end and then closes it;
// otherwise it closes it as soon as it can, before the reward. An interstitial break it closes at
// once. It closes a break as a player does, with a press and a release on the close button, and
// only when a press there would reach that button: a break hidden under something else stays open.
class SimulatedAdViewer : public Node {
  public:
    SimulatedAdViewer(GameContext& ctx, SponsorBreakOverlay& sponsorBreak);

  private:
    // In the frame's input phase, after the device's own input.
    void Look();

    GameContext& ctx_;
    SponsorBreakOverlay& break_;
    std::optional<ui::Vec2> pressedAt_;  // the close button is held down, to be let go next frame
};

}  // namespace mr
