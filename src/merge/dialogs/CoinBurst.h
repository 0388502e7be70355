#pragma once
#include "ui/Widget.h"

namespace mr {

// Coins bursting out of the screen's centre when a large coin reward lands (the offline earnings).
// It lies over the board outside any dialog, so it plays on after the dialog that paid has closed.
class CoinBurst : public ui::Widget {
  public:
    // How long one burst lasts (real time: it is a flourish, not part of the game's clock).
    static constexpr float SECONDS = 1.1f;

    explicit CoinBurst(SceneContext& ctx);

    // Starts a burst from the beginning.
    void Play();
    bool Playing() const { return ActiveSelf(); }

    void Update(float dt) override;
    void Draw(gfx::Canvas& canvas) override;

  private:
    float time_ = 0;
};

}  // namespace mr
