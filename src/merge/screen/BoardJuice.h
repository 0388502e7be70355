#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "gfx/Canvas.h"
#include "ui/Widget.h"

namespace mr {

struct GameContext;

class MergePanel;
class TopBar;

// Rewards the board earns while it is not on screen (a run, the lucky roller): they fly in when the
// player comes back to it. Outlives the scene reload that ends a run.
struct JuiceStatics {
    int64_t coinsAway = 0;
    int64_t gemsAway = 0;
};

// The merge screen's reward effects: coins and gems that fly from where they were earned to their
// counter (which pulses as they land), figures that float up (a sale's price on the recycle spot,
// a merge's experience) and a short shake for a new highest level. The more a reward is worth
// against the board's income, the more coins fly. Nothing of it plays for players who ask for less
// motion: the counters simply change.
class BoardJuice : public ui::Widget {
    GameContext& ctx_;

  public:
    void* CastTo(CastKey key) override { return CastStep<ui::Widget>(this, key); }

    enum class Currency { Coin, Gem };

    // Over the board and its controls, under the toast.
    static constexpr int DEPTH = 60;
    // Seconds of a coin's flight after its first burst outwards, and of that burst.
    static constexpr float BURST_SECONDS = 0.22f, FLIGHT_SECONDS = 0.55f, STAGGER_SECONDS = 0.045f;
    static constexpr int MAX_COINS = 16;
    // The floating figures: seconds up and pixels risen.
    static constexpr float FLOAT_SECONDS = 1.1f, FLOAT_RISE = 90;
    // The shake of a new highest level: seconds and pixels.
    static constexpr float SHAKE_SECONDS = 0.35f, SHAKE_PIXELS = 12;

    BoardJuice(GameContext& ctx, MergePanel& board, TopBar& top);

    // Sends coins or gems worth `amount` flying from a screen point to their counter.
    void Fly(Currency currency, ui::Vec2 from, int64_t amount);
    // A figure rising from a screen point.
    void Float(ui::Vec2 at, std::string text, gfx::Color color, float fontSize);
    // Shakes the board for a moment.
    void Shake();

    // How many coins fly for a reward of `amount` on a board earning `incomePerSecond`: one for an
    // income tick's worth, growing with each tenfold of it, at most MAX_COINS.
    static int CoinsFor(int64_t amount, int64_t incomePerSecond);

    // What is on screen now (the driver's dump and the tests).
    struct Flying {
        Currency currency;
        ui::Vec2 at;
    };
    std::vector<Flying> InFlight() const;
    int Landed() const { return landed_; }
    ui::Vec2 LastLanding() const { return lastLanding_; }
    std::vector<std::string> Floating() const;
    int Shakes() const { return shakes_; }
    bool Shaking() const { return shakeLeft_ > 0; }

    void Update(float dt) override;
    void Draw(gfx::Canvas& canvas) override;

  private:
    struct Coin {
        Currency currency;
        ui::Vec2 from, scatter, to;
        float age;  // negative while waiting its turn
        bool landed = false;
    };
    struct Figure {
        ui::Vec2 at;
        std::string text;
        gfx::Color color;
        float fontSize, age = 0;
    };
    ui::Vec2 Position(const Coin& c) const;
    ui::Vec2 Target(Currency currency) const;
    // The rewards that arrived while the board was away.
    void BringHome();

    MergePanel& board_;
    TopBar& top_;
    std::vector<Coin> coins_;
    std::vector<Figure> figures_;
    int landed_ = 0, shakes_ = 0;
    ui::Vec2 lastLanding_;
    float shakeLeft_ = 0;
    ui::Vec2 shakeHome_;
    uint32_t seed_ = 0x9E3779B9u;
};

}  // namespace mr
