#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Platform.h"
#include "game/GameContext.h"
#include "game/GameServices.h"
#include "gfx/Canvas.h"

namespace mr {

// The camera of the share picture. Capture() records the screen as it is into a draw list of its
// own (the picture's render target); WriteCapture() later hands that list to the device, which
// turns it into a PNG and offers it (the browser's canvas draws it, then the share sheet or a
// download). Headless, the kept draw list is the picture, so tests read what it shows.
//
// Scene single instance (ctx.captureCam, ctx.Camera()). Pictures never pile up: the device keeps
// only the one offered last, and none outlives the page.
class CaptureCam : public Node, public ShareCamera {
  public:
    using Done = ShareCamera::Done;

    explicit CaptureCam(GameContext& ctx);
    ~CaptureCam() override;

    // Records the screen now: the frame the player is looking at, drawn once more into the
    // camera's own list. Replaces the previous capture.
    void Capture() override;
    // Records a picture drawn for the purpose instead of the screen (the share picture): `draw`
    // draws it into the camera's own list. Replaces the previous capture.
    void Compose(const std::function<void(gfx::Canvas&)>& draw) override;
    // Offers the last capture as a PNG named `fileName`; `done` runs in a later frame with the
    // outcome. Before any capture it does nothing.
    void WriteCapture(const std::string& fileName, Done done = {}) override;

    // The last capture's draw list (empty before the first) and whether there is one.
    const gfx::Canvas& Picture() const { return picture_; }
    bool HasCapture() const { return hasCapture_; }
    // The screen size at the last capture, in logical pixels.
    float captureWidth = 0, captureHeight = 0;

    void Update(float dt) override;

  private:
    // A write waiting for the device's answer. The device's callback holds it weakly, so an
    // answer that comes after the scene is gone finds nothing.
    struct Pending {
        Done done;
        std::optional<ShareOutcome> outcome;
    };

    GameContext& ctx_;
    gfx::Canvas picture_;
    bool hasCapture_ = false;
    std::vector<std::shared_ptr<Pending>> pending_;
};

}  // namespace mr
