#include "runner/PayoutCoinBurst.h"

#include <algorithm>
#include <cmath>

#include "engine/SceneContext.h"
#include "gfx/Art.h"
#include "gfx/Canvas.h"

namespace mr {

namespace {
// Turns between coins of the burst: the golden angle spreads any number of them evenly without
// a random draw (the game's own draws stay as they were).
constexpr float GOLDEN_ANGLE = 2.39996323f;

ui::Vec2 Lerp(ui::Vec2 a, ui::Vec2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}
}  // namespace

PayoutCoinBurst::PayoutCoinBurst(SceneContext& ctx) : ui::Widget(ctx, "bigCoinParticle") {
    size = {gfx::Canvas::WIDTH, gfx::Canvas::HEIGHT};
    anchor = pivot = {0, 0};
}

void PayoutCoinBurst::Play(ui::Vec2 from, ui::Vec2 to, int count, std::function<void(int, int)> landed) {
    Finish();
    coins_.clear();
    from_ = from;
    to_ = to;
    time_ = 0;
    landed_ = 0;
    onLanded_ = std::move(landed);
    if (count <= 0) return;
    const float stagger =
        count > 1 ? std::min(MAX_STAGGER, (TOTAL_SECONDS - BURST_SECONDS - FLIGHT_SECONDS) / (count - 1)) : 0;
    for (int i = 0; i < count; ++i) {
        const float angle = GOLDEN_ANGLE * static_cast<float>(i);
        // Outer coins further out: a filled disc rather than a ring.
        const float r = SPREAD * std::sqrt((static_cast<float>(i) + 0.5f) / static_cast<float>(count));
        Coin c;
        c.out = {from.x + r * std::cos(angle), from.y + r * std::sin(angle)};
        // Each curve swings out to its own side of the straight line, so the coins come in as a
        // stream and not in single file.
        const ui::Vec2 mid = Lerp(c.out, to, 0.5f);
        const float dx = to.x - c.out.x, dy = to.y - c.out.y;
        const float len = std::max(1.0f, std::sqrt(dx * dx + dy * dy));
        const float side = (i % 2 == 0 ? 1.0f : -1.0f) * (0.15f + 0.1f * static_cast<float>(i % 3)) * len;
        c.bend = {mid.x - dy / len * side, mid.y + dx / len * side};
        c.leaveAt = BURST_SECONDS + stagger * static_cast<float>(i);
        coins_.push_back(c);
    }
}

void PayoutCoinBurst::Finish() {
    const int count = static_cast<int>(coins_.size());
    for (Coin& c : coins_) {
        if (c.in) continue;
        c.in = true;
        ++landed_;
        if (onLanded_) onLanded_(landed_, count);
    }
}

int PayoutCoinBurst::InFlight() const {
    return static_cast<int>(std::count_if(coins_.begin(), coins_.end(), [](const Coin& c) { return !c.in; }));
}

std::vector<ui::Vec2> PayoutCoinBurst::CoinPositions() const {
    std::vector<ui::Vec2> out;
    float scale = 1;
    for (const Coin& c : coins_)
        if (!c.in) out.push_back(At(c, time_, &scale));
    return out;
}

ui::Vec2 PayoutCoinBurst::At(const Coin& c, float t, float* scale) const {
    if (t < BURST_SECONDS) {
        // Thrown out fast, slowing down.
        const float k = t / BURST_SECONDS;
        *scale = 0.6f + 0.4f * k;
        return Lerp(from_, c.out, 1 - (1 - k) * (1 - k));
    }
    if (t < c.leaveAt) {
        // Waiting its turn with a little bob.
        *scale = 1;
        return {c.out.x, c.out.y + 4 * std::sin((t - BURST_SECONDS) * 18)};
    }
    // Off to the counter, faster and faster, shrinking to the counter's icon.
    const float k = std::min(1.0f, (t - c.leaveAt) / FLIGHT_SECONDS);
    const float e = k * k;
    *scale = 1 - 0.35f * e;
    const ui::Vec2 a = Lerp(c.out, c.bend, e), b = Lerp(c.bend, to_, e);
    return Lerp(a, b, e);
}

void PayoutCoinBurst::Update(float dt) {
    if (coins_.empty() || landed_ == static_cast<int>(coins_.size())) return;
    time_ += dt;
    const int count = static_cast<int>(coins_.size());
    for (Coin& c : coins_) {
        if (c.in || time_ < c.leaveAt + FLIGHT_SECONDS) continue;
        c.in = true;
        ++landed_;
        if (onLanded_) onLanded_(landed_, count);
    }
}

void PayoutCoinBurst::Draw(gfx::Canvas& canvas) {
    if (InFlight() == 0) return;
    // Coins are placed in screen pixels; this widget's own map takes them back to its rectangle.
    const ui::Affine toLocal = WorldMatrix().Inverse();
    for (const Coin& c : coins_) {
        if (c.in) continue;
        float scale = 1;
        const ui::Vec2 p = toLocal.Apply(At(c, time_, &scale));
        const float s = COIN_SIZE * scale;
        gfx::Art::Draw(canvas, "coin", p.x - s / 2, p.y - s / 2, s, s, 1, {}, &scene_.log);
    }
}

}  // namespace mr
