/*
 * Turns changes of the player's balances into flying coins and gems, floating figures and a shake
 * of the board. The constructor subscribes to the events; a gain either launches coins at once or,
 * while the board is hidden, is added to a tally that outlives the scene and is played when the
 * board is shown again. Update ages the effects, removes finished ones and moves the board, while
 * Draw only paints the current state. Shake, Update and Draw share the remaining shake time and
 * the board's resting position.
 */
#include "merge/screen/BoardJuice.h"

#include <algorithm>
#include <cmath>

#include "data/MergeDataManager.h"
#include "data/SaturatingMath.h"
#include "game/GameContext.h"
#include "gfx/Art.h"
#include "merge/MergeManager.h"
#include "merge/MergePanel.h"
#include "merge/board/BoardContext.h"
#include "merge/board/BoardIncome.h"
#include "merge/board/PlayerBalances.h"
#include "merge/screen/TopBar.h"

namespace mr {

namespace {
constexpr ui::Vec2 SCREEN_CENTRE{360, 640};
// Rewards from elsewhere (a run, the lucky roller) come in from over the mode buttons.
constexpr ui::Vec2 FROM_AWAY{360, 1100};
constexpr float COIN_SIZE = 46, GEM_SIZE = 42;

// Eases in and out between 0 and 1, so 0.25 gives about 0.16 and 0.5 stays 0.5. The clamp matters
// because Draw passes negative values while a coin is still in its burst.
float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3 - 2 * t);
}
}  // namespace

BoardJuice::BoardJuice(GameContext& ctx, MergePanel& board, TopBar& top)
    : ui::Widget(ctx, "boardJuice"), ctx_(ctx), board_(board), top_(top) {
    size = {gfx::Canvas::WIDTH, gfx::Canvas::HEIGHT};
    anchor = pivot = {0, 0};
    depth = DEPTH;

    MergeManager& mm = ctx.Merge();
    PlayerBalances& balances = mm.Balances();
    // Spending arrives here as a negative change and shows nothing. A gain with no recorded origin
    // starts from the screen centre.
    Listen(balances.onCoinChanged, [this, &balances](int64_t add) {
        if (add <= 0) return;
        if (!board_.IsShown()) {
            // Late-game income near the top of the range: the tally clamps rather than wraps.
            int64_t& away = ctx_.process.Get<JuiceStatics>().coinsAway;
            away = SatAdd(away, add);
            return;
        }
        Fly(Currency::Coin, balances.gainFrom.value_or(SCREEN_CENTRE), add);
    });
    Listen(balances.onGemChanged, [this](int add) {
        if (add <= 0) return;
        if (!board_.IsShown()) {
            int64_t& away = ctx_.process.Get<JuiceStatics>().gemsAway;
            away = SatAdd(away, add);
            return;
        }
        Fly(Currency::Gem, SCREEN_CENTRE, add);
    });
    Listen(balances.onExpGained, [this, &mm](int64_t exp) {
        Float(mm.Context().mergedAt + ui::Vec2{0, -40}, "+" + MergeDataManager::GetPriceFormat(exp) + " XP",
              gfx::Color::Hex(0x9CF07A), 30);
    });
    Listen(balances.onNewHighestLevel, [this](int) { Shake(); });
    Listen(mm.Context().onSold, [this](int64_t coins) {
        if (const ui::WidgetView bin = board_.Shown().recycleObj; bin.present)
            Float(bin.screenPosition + ui::Vec2{0, -70}, "+" + MergeDataManager::GetPriceFormat(coins),
                  gfx::Color::Hex(0xFFE066), 36);
    });
    Listen(board.onBoardShown, [this] { BringHome(); });
}

// Grows with the logarithm of the reward measured in five-second income units. At 100 coins per
// second the unit is 500: a reward of 3000 is worth 6 units and gives 3 coins, 480000 is worth 960
// and gives 11. Income is raised to at least 1, so a board that earns nothing does not divide by
// zero.
int BoardJuice::CoinsFor(int64_t amount, int64_t incomePerSecond) {
    if (amount <= 0) return 0;
    // One income tick of the whole board is the unit: a tick of one unit is less, a level-up
    // reward half a minute of it, the offline earnings up to 80 minutes.
    const double unit = static_cast<double>(std::max<int64_t>(1, incomePerSecond)) * 5;
    const double worth = static_cast<double>(amount) / unit;
    const int n = 1 + static_cast<int>(std::floor(3.5 * std::log10(1 + worth)));
    return std::clamp(n, 1, MAX_COINS);
}

void BoardJuice::Fly(Currency currency, ui::Vec2 from, int64_t amount) {
    if (ctx_.ReducedMotion() || amount <= 0) return;
    const int64_t income = ctx_.Merge().Income().GetCurrentRewardBySecond();
    // Gems fly one for one up to ten, so 4 gems send 4 and 25 send 10.
    const int n = currency == Currency::Gem ? static_cast<int>(std::clamp<int64_t>(amount, 1, 10))
                                            : CoinsFor(amount, income);
    // Coins in flight are capped so a flood of rewards stays cheap to draw.
    const size_t room = static_cast<size_t>(MAX_COINS * 3) - std::min(coins_.size(), size_t{MAX_COINS * 3});
    // The cap of 48 counts both currencies and those still waiting their turn. With 45 in the
    // list, only 3 more are added; a full list adds none.
    const int count = std::min<int>(n, static_cast<int>(room));
    for (int i = 0; i < count; ++i) {
        seed_ = seed_ * 1664525u + 1013904223u;
        // The upper 24 bits of the seed become an angle within a full turn; four lower bits pick a
        // burst radius from 26 to 60 pixels. A lone coin gets radius 0 and so does not scatter.
        const float a = static_cast<float>(seed_ >> 8) / 16777216.0f * 6.2831853f;
        const float r = count == 1 ? 0 : 26 + 34 * static_cast<float>((seed_ >> 4) & 15) / 15;
        // The negative starting age is the coin's delay: the third one starts at -0.09 seconds and
        // stays unseen until its age reaches 0.
        coins_.push_back({currency,
                          from,
                          {std::cos(a) * r, std::sin(a) * r},
                          Target(currency),
                          -STAGGER_SECONDS * static_cast<float>(i)});
    }
}

void BoardJuice::Float(ui::Vec2 at, std::string text, gfx::Color color, float fontSize) {
    if (ctx_.ReducedMotion()) return;
    figures_.push_back({at, std::move(text), color, fontSize});
}

void BoardJuice::Shake() {
    if (ctx_.ReducedMotion()) return;
    // The resting position is taken only when no shake is running. Taken in the middle of one, it
    // would record a displaced board, which would then stay off its place.
    if (shakeLeft_ <= 0) shakeHome_ = {board_.localPosition.x, board_.localPosition.y};
    shakeLeft_ = SHAKE_SECONDS;
    ++shakes_;
}

void BoardJuice::BringHome() {
    auto& away = ctx_.process.Get<JuiceStatics>();
    const int64_t coins = away.coinsAway, gems = away.gemsAway;
    // Cleared before the flights start, so a tally plays once, and it is dropped even when reduced
    // motion makes Fly return early.
    away = {};
    if (coins > 0) Fly(Currency::Coin, FROM_AWAY, coins);
    if (gems > 0) Fly(Currency::Gem, FROM_AWAY + ui::Vec2{60, 0}, gems);
}

ui::Vec2 BoardJuice::Target(Currency currency) const {
    return currency == Currency::Gem ? top_.GemTarget() : top_.CoinTarget();
}

// The path has two parts: an eased burst from the origin to its scatter point, then a quadratic
// curve to the counter.
ui::Vec2 BoardJuice::Position(const Coin& c) const {
    const ui::Vec2 start = c.from + c.scatter * Smooth(std::max(0.0f, c.age) / BURST_SECONDS);
    const float t = (c.age - BURST_SECONDS) / FLIGHT_SECONDS;
    if (t <= 0) return start;
    // A curve that leaves sideways and lands from below the counter, easing in and out.
    const float s = Smooth(t);
    // The control point lies 80 pixels to the side away from the counter and 60 below the
    // midpoint. From (360, 640) to (100, 50) it is (440, 405).
    const ui::Vec2 control{start.x + (start.x < c.to.x ? -80.0f : 80.0f), (start.y + c.to.y) / 2 + 60};
    const float u = 1 - s;
    return start * (u * u) + control * (2 * u * s) + c.to * (s * s);
}

std::vector<BoardJuice::Flying> BoardJuice::InFlight() const {
    std::vector<Flying> out;
    for (const Coin& c : coins_)
        if (c.age >= 0) out.push_back({c.currency, Position(c)});
    return out;
}

std::vector<std::string> BoardJuice::Floating() const {
    std::vector<std::string> out;
    for (const Figure& f : figures_) out.push_back(f.text);
    return out;
}

void BoardJuice::Update(float) {
    // Real time: a reward's flourish runs on while a dialog has the game paused.
    const float dt = ctx_.engine.Time().unscaledDeltaTime;
    for (Coin& c : coins_) {
        c.age += dt;
        // The target is read again on each update, so a coin still lands on its counter if that
        // moves during the flight.
        c.to = Target(c.currency);
        if (c.age >= BURST_SECONDS + FLIGHT_SECONDS) {
            // Landed coins are only marked here and erased after the loop, which keeps the
            // iteration valid.
            c.landed = true;
            ++landed_;
            lastLanding_ = c.to;
            top_.Pulse(c.currency == Currency::Gem);
        }
    }
    std::erase_if(coins_, [](const Coin& c) { return c.landed; });
    for (Figure& f : figures_) f.age += dt;
    std::erase_if(figures_, [](const Figure& f) { return f.age >= FLOAT_SECONDS; });

    if (shakeLeft_ > 0) {
        shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
        // The swing fades linearly from 12 pixels to 0, so it is 6 at half time.
        const float k = SHAKE_PIXELS * shakeLeft_ / SHAKE_SECONDS;
        const float w = static_cast<float>(ctx_.engine.Time().realTime) * 70;
        board_.localPosition.x = shakeHome_.x + k * std::sin(w);
        board_.localPosition.y = shakeHome_.y + k * 0.6f * std::cos(w * 1.3f);
        // Puts the board back exactly, since the last offset need not be zero in both directions
        // before this.
        if (shakeLeft_ <= 0) board_.localPosition = {shakeHome_.x, shakeHome_.y, 0};
    }
}

void BoardJuice::Draw(gfx::Canvas& c) {
    // The shake moves this layer with the board; the flights keep to the screen.
    const ui::Vec2 o = shakeLeft_ > 0 ? ui::Vec2{shakeHome_.x - board_.localPosition.x,
                                                 shakeHome_.y - board_.localPosition.y}
                                      : ui::Vec2{};
    for (const Figure& f : figures_) {
        const float t = f.age / FLOAT_SECONDS;
        // The rise slows towards the end: halfway through its life a figure has already climbed
        // 67.5 of its 90 pixels.
        const float y = f.at.y - FLOAT_RISE * (1 - (1 - t) * (1 - t));
        // Fully opaque for the first 70% of its life, then fading to nothing; at 85% it is half
        // transparent.
        const float a = t < 0.7f ? 1 : 1 - (t - 0.7f) / 0.3f;
        const float pop = t < 0.12f ? 0.7f + 0.3f * t / 0.12f : 1;
        c.Save();
        c.Alpha(a);
        c.StrokeColor(gfx::Color{30, 16, 50, 220});
        c.LineWidth(7);
        c.StrokeText(f.text, f.at.x + o.x, y + o.y, f.fontSize * pop);
        c.FillColor(f.color);
        c.Text(f.text, f.at.x + o.x, y + o.y, f.fontSize * pop);
        c.Restore();
    }
    for (const Coin& coin : coins_) {
        if (coin.age < 0) continue;
        const ui::Vec2 p = Position(coin) + o;
        const bool gem = coin.currency == Currency::Gem;
        const float s = gem ? GEM_SIZE : COIN_SIZE;
        // A coin shrinks a little as it reaches the counter.
        const float k = 1 - 0.3f * Smooth((coin.age - BURST_SECONDS) / FLIGHT_SECONDS);
        // Offsetting by half the scaled size keeps the picture centred on its path while it
        // shrinks to 70%, a coin from 46 to about 32 pixels.
        gfx::Art::Draw(c, gem ? "gem" : "coin", p.x - s * k / 2, p.y - s * k / 2, s * k, s * k, 1, {},
                       &ctx_.log);
    }
}

}  // namespace mr
