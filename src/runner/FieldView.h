#pragma once
#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "game/GameContext.h"
#include "gfx/IsoCamera.h"

namespace mr {

namespace ui {
class UiRoot;
}
class PlayerController;

// What the player sees behind the run's screens: the band of tiles, the finish line and the
// runners, through the isometric camera, which trails the player's runner down the diagonal. A
// press on the field (where no widget takes it) turns the player's runner.
class FieldView : public Node {
  public:
    explicit FieldView(GameContext& ctx);

    // Rows drawn behind and ahead of the camera's position.
    static constexpr int ROWS_BEHIND = 20, ROWS_AHEAD = 42;

    // A run is on screen (from its start until the scene reloads).
    bool RunOnScreen() const;
    // The camera's position number along the diagonal.
    float CameraPosition() const { return cameraPosition_; }
    // Presses on the field so far (each one offered to the runner as a turn).
    int Touches() const { return touches_; }
    const gfx::IsoCamera& Camera() const { return camera_; }

    void Update(float dt) override;
    void OnDestroy() override;

  private:
    PlayerController* Player() const;
    void Draw(gfx::Canvas& canvas);
    // The top face of a unit tile whose top's lowest corner is `corner`.
    void DrawTop(gfx::Canvas& canvas, const Vec3& corner, const gfx::BoxLook& look) const;
    void OnPointer(const PointerEvent& e);

    GameContext& ctx_;
    ui::UiRoot* ui_ = nullptr;
    gfx::IsoCamera camera_;
    float cameraPosition_ = 0;
    bool cameraPlaced_ = false;
    int touches_ = 0;
};

}  // namespace mr
