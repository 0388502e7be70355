#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "game/GameContext.h"
#include "gfx/IsoCamera.h"

namespace mr {

namespace ui {
class UiRoot;
}
class CameraController;
class GroundManager;
class PlayerController;

// What the player sees behind the run's screens: the theme's backdrop, the live rows of the tile
// field with everything on them, the runners and the effects, drawn back to front through the
// run's camera. A press on the field (where no widget takes it) turns the player's runner.
class FieldView : public Node {
  public:
    void* CastTo(CastKey key) override { return CastStep<Node>(this, key); }

    explicit FieldView(GameContext& ctx);

    // A run is on screen (from its start until the scene reloads).
    bool RunOnScreen() const;
    // The camera's position number along the diagonal.
    float CameraPosition() const;
    // Presses on the field so far (each one offered to the runner as a turn).
    int Touches() const { return touches_; }
    // The projection of the current frame.
    const gfx::IsoCamera& Camera() const;

    // The pictures the run's backdrop is made of, back to front (none while no run is on screen).
    std::vector<std::string> BackdropLayers() const;
    // Draws the field (what the UI root does behind its widgets).
    void Draw(gfx::Canvas& canvas);
    // One thing of the field's draw list.
    enum class Kind : uint8_t { Tile, Hole, Trap, TrapRise, Obstacle, Pickup, Bat, Finish, Runner, Effect };
    struct Item {
        float depth;    // position number x + z: larger is farther and drawn first
        float y;        // lower first among equals
        uint8_t layer;  // the ground (and what sinks below it) first, then what stands on it
        Kind kind;
        Node* node;
    };
    // The last frame's draw list, in drawing order.
    const std::vector<Item>& DrawList() const { return items_; }

    void OnDestroy() override;

  private:
    PlayerController* Player() const;
    CameraController* Cam() const;
    void OnPointer(const PointerEvent& e);
    void DrawRunner(gfx::Canvas& c, const gfx::IsoCamera& view, const PlayerController& runner);
    // Draws the sorted draw list; `fade` gives the alpha of a position number.
    void DrawItems(gfx::Canvas& c, const gfx::IsoCamera& view, GroundManager& ground,
                   const std::function<float(float)>& fade, float now);

    GameContext& ctx_;
    ui::UiRoot* ui_ = nullptr;
    mutable CameraController* camera_ = nullptr;
    int touches_ = 0;
    gfx::IsoCamera fallback_;
    std::vector<Item> items_;  // reused each frame
};

}  // namespace mr
