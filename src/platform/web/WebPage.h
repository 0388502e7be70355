#pragma once
#include <vector>

#include "engine/Platform.h"
#include "gfx/Canvas.h"

namespace mr {

// The page's canvas and pointer input. Each frame crosses into JavaScript once: the frame's draw
// commands are replayed on the 2D canvas (web/js/canvas-replay.js) and, in the same call, the
// pointer events the page gathered since the last frame come back, already in logical pixels.
class WebPage {
  public:
    WebPage();
    // Shows the recorded frame and returns the pointer events to feed into the next one.
    const std::vector<PointerEvent>& Present(const gfx::Canvas& canvas);

  private:
    std::vector<float> inputBuffer_;  // type, x, y per event; filled by the page
    std::vector<PointerEvent> events_;
};

}  // namespace mr
