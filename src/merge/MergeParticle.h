#pragma once
#include "ui/Widget.h"

namespace mr {

// The burst of sparks played on a place when a merge or a box opening completes.
class MergeParticle : public ui::Widget {
  public:
    explicit MergeParticle(SceneContext& ctx);

    // Starts the burst from the beginning, as big as a result of `level` deserves.
    void Play(int level = 1);
    // How big the burst is (1 for a level-1 result, growing to about 2.2 at the top level).
    float Strength() const { return strength_; }
    bool IsPlaying() const { return playing_; }
    // Times the burst has been started (tests and the driver look at it).
    int Plays() const { return plays_; }

    void Update(float dt) override;
    void Draw(gfx::Canvas& canvas) override;

    static constexpr float DURATION = 0.6f;

  private:
    float elapsed_ = 0;
    bool playing_ = false;
    float strength_ = 1;
    int plays_ = 0;
};

}  // namespace mr
