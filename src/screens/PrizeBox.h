#pragma once
#include <memory>
#include <vector>

#include "engine/Tween.h"
#include "gfx/ArtProgression.h"
#include "ui/Widget.h"

namespace mr {

struct GameContext;
class BurstEffect;

// The model of the present: a wrapped box that turns about its upright axis.
class PresentModel : public ui::Widget {
  public:
    explicit PresentModel(SceneContext& ctx);
    gfx::PresentLook look;
    float yaw = 0;  // degrees
    void Draw(gfx::Canvas& canvas) override;
};

// The present of the prize and gift screens: it turns slowly until tapped open, then fast while
// its lid comes off. Each time it is shown it is closed again, in a wrapping and with a decoration
// picked at random.
class PrizeBox : public ui::Widget {
    // The game this belongs to (the widget base sees only the scene).
    GameContext& ctx_;

  public:
    // Turn a frame while closed and while open, degrees.
    static constexpr float CLOSED_TURN = 1, OPEN_TURN = 12;
    // Length of the opening animation, seconds of game time.
    static constexpr float OPEN_SECONDS = 0.8f;

    explicit PrizeBox(GameContext& ctx);
    ~PrizeBox() override;

    std::unique_ptr<Tween> meshScale;    // the opening animation of the box model
    BurstEffect* prizeEffect = nullptr;  // burst when the box is gone
    PresentModel* meshGift = nullptr;    // the box model
    std::vector<int> giftMeshs;          // wrappings the model may get
    std::vector<int> giftObjMeshs;       // decorations, one shown at a time
    bool open = false;

    // Closed again, in a new wrapping and decoration (each time the box becomes active).
    void ResetBox();
    void OpenBox();
    // The box is gone in a burst (the end of the opening animation).
    void DestoryBox();

    void OnActiveChanged(bool active) override;
    void Update(float dt) override;
};

}  // namespace mr
