#pragma once
#include <string>

#include "engine/Node.h"
#include "game/GameContext.h"
#include "gfx/IsoCamera.h"

namespace mr {

// The run's camera: an orthographic view down the field's diagonal (gfx::IsoCamera) whose focus
// is this node's position. It trails the player's lead runner along the diagonal only, at a
// speed that grows with the square of how far the runner has pulled ahead of where it stood
// at the start, so the runner drifts up the screen as the run speeds up. It stands still after
// a finish-line crossing, during the revive offer and once the run is over. Scene single
// instance, found by its name.
class CameraController : public Node {
  public:
    void* CastTo(CastKey key) override { return CastStep<Node>(this, key); }

    static constexpr const char* NAME = "CameraController";
    // Screen point the focus is drawn at, and the view.
    static constexpr float ANCHOR_X = 360, ANCHOR_Y = 1060, CAMERA_PIXELS_PER_UNIT = 66, ELEVATION = 40;
    // Where the camera waits for a run: on the band's middle line, three steps behind the start.
    static constexpr Vec3 START_FOCUS{1, 0, -4};

    explicit CameraController(GameContext& ctx);

    // The scene's camera, or null.
    static CameraController* Find(const Engine& engine);

    std::string worldBg;         // the backdrop picture behind the field
    bool snowBackdrop = false;   // the Snow theme's extra scenery is shown
    bool japanBackdrop = false;  // the Japan theme's extra scenery is shown
    Vec3 movingDirection{1, 0, 1};
    Vec3 firstVector, currentVector;
    float firstDistance = 0, currentDistance = 0;
    float speedFactor = 0;

    // The projection of this frame (focus at this node's position).
    const gfx::IsoCamera& View() const { return view_; }
    // Pixels between a world point's screen position and the bottom edge of the screen
    // (negative below it).
    float ScreenYFromBottom(const Vec3& world) const;

    void Start() override;
    void Update(float dt) override;

  private:
    // Squared length of a vector's part along the direction of travel.
    float AlongSquared(const Vec3& v) const;

    GameContext& ctx_;
    gfx::IsoCamera view_;
};

}  // namespace mr
