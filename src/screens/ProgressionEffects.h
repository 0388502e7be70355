#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/Tween.h"
#include "ui/Widget.h"

namespace mr {

// A float in its short form, as every screen writes skill values: 2.1, 3, 5.4.
std::string ShortFloat(float v);

// A burst of little pictures (coins, gems, stars) thrown out of the widget's middle; it hides
// itself when they have fallen. Shown and played by Play(); hidden at once by SetActive(false).
class BurstEffect : public ui::Widget {
  public:
    BurstEffect(SceneContext& ctx, std::string name, std::vector<std::string> pictures, int count = 24);

    static constexpr float SECONDS = 1.2f;

    void Play();
    bool Playing() const { return ActiveSelf() && time_ < SECONDS; }

    void Update(float dt) override;
    void Draw(gfx::Canvas& canvas) override;

  private:
    struct Bit {
        float angle, speed, spin, size;
        int picture;
    };
    std::vector<std::string> pictures_;
    std::vector<Bit> bits_;
    float time_ = 0;
    int plays_ = 0;  // varies the throw from one play to the next
};

// A white flash over the whole screen that fades out. Restart() plays it from full white; players
// who ask their system for less motion get no flash at all.
class FlashEffect : public ui::Widget {
  public:
    FlashEffect(SceneContext& ctx, std::string name);
    ~FlashEffect() override;

    static constexpr float SECONDS = 0.45f;

    void Restart();
    void Stop();
    bool Playing() const { return fade_->Playing(); }

    void Draw(gfx::Canvas& canvas) override;

  private:
    std::unique_ptr<Tween> fade_;
    float strength_ = 0;
};

// Slowly turning light rays behind a prize (still for players who ask for less motion).
class RaysEffect : public ui::Widget {
  public:
    RaysEffect(SceneContext& ctx, std::string name);

    // Degrees a second.
    float turnSpeed = 20;

    void Update(float dt) override;
    void Draw(gfx::Canvas& canvas) override;

  private:
    float angle_ = 0;
};

}  // namespace mr
