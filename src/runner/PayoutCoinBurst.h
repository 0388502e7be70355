#pragma once
#include <functional>
#include <vector>

#include "ui/Geometry.h"
#include "ui/Widget.h"

namespace mr {

// The run end's coin burst: a handful of coins bursts out of the reward figure, hangs for a
// moment, then flies coin after coin along a curve into the wallet counter. It lasts at most
// TOTAL_SECONDS of game time, so it is over before the scene reloads after a payout. A widget that
// covers its parent; it takes no presses.
class PayoutCoinBurst : public ui::Widget {
  public:
    // The burst outwards, then each coin's flight to the counter.
    static constexpr float BURST_SECONDS = 0.2f;
    static constexpr float FLIGHT_SECONDS = 0.45f;
    // From the first coin out to the last one in.
    static constexpr float TOTAL_SECONDS = 1.05f;
    // Coins leave at most this far apart.
    static constexpr float MAX_STAGGER = 0.035f;
    static constexpr float SPREAD = 80;     // how far the burst throws the coins
    static constexpr float COIN_SIZE = 54;  // drawn size of a coin at the start

    explicit PayoutCoinBurst(SceneContext& ctx);

    // Bursts `count` coins from screen point `from` into screen point `to`. `landed(n, count)` runs
    // as each coin arrives (n = coins in so far). A burst still on its way lands at once first.
    void Play(ui::Vec2 from, ui::Vec2 to, int count, std::function<void(int landed, int count)> landed);
    // Lands every coin still out now.
    void Finish();

    // Coins on screen (out and not yet in).
    int InFlight() const;
    // Screen position of each coin on screen now.
    std::vector<ui::Vec2> CoinPositions() const;

    void Update(float dt) override;
    void Draw(gfx::Canvas& canvas) override;

  private:
    struct Coin {
        ui::Vec2 out;     // where the burst throws it (screen)
        ui::Vec2 bend;    // the control point of its curve to the counter (screen)
        float leaveAt;    // seconds after the start when it flies off
        bool in = false;  // reached the counter
    };
    // Where coin `c` is at time `t`, and its size there (1 at the start).
    ui::Vec2 At(const Coin& c, float t, float* scale) const;

    std::vector<Coin> coins_;
    ui::Vec2 from_, to_;
    float time_ = 0;
    int landed_ = 0;
    std::function<void(int, int)> onLanded_;
};

}  // namespace mr
