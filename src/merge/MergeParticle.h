#pragma once
#include "ui/Widget.h"

namespace mr {

// The burst of sparks played on a place when a merge or a box opening completes.
class MergeParticle : public ui::Widget {
  public:
    explicit MergeParticle(SceneContext& ctx);

    // Starts the burst from the beginning.
    void Play();
    bool IsPlaying() const { return playing_; }
    // Times the burst has been started (tests and the driver look at it).
    int Plays() const { return plays_; }

    void Update(float dt) override;
    void Draw(gfx::Canvas& canvas) override;

    static constexpr float DURATION = 0.6f;

  private:
    float elapsed_ = 0;
    bool playing_ = false;
    int plays_ = 0;
};

}  // namespace mr
