/*
 * Draws three decorative widgets, a burst of small pictures, a white flash and turning light rays,
 * and formats floats for display. Each effect keeps its own state, moved forward by Update or a
 * tween, and Draw only paints from it. They run on unscaled or real time, so the game's time scale
 * doesn't change their pace. The burst and the flash start inactive and switch themselves off when
 * finished.
 */
#include "screens/ProgressionEffects.h"

#include <cmath>
#include <cstdio>

#include "engine/SceneContext.h"
#include "gfx/Art.h"

namespace mr {

namespace {
constexpr float PI = 3.14159265f;
}

// Seven significant digits hide the float's rounding error, and %g drops trailing zeros: 2.1f is
// about 2.0999999 as a double yet prints as 2.1, and 3.0f prints as 3.
std::string ShortFloat(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.7g", static_cast<double>(v));
    return buf;
}

// ---------------------------------------------------------------------------------------------

BurstEffect::BurstEffect(SceneContext& ctx, std::string name, std::vector<std::string> pictures, int count)
    : ui::Widget(ctx, std::move(name)), pictures_(std::move(pictures)) {
    size = {600, 600};
    bits_.resize(static_cast<size_t>(count));
    SetActive(false);
}

void BurstEffect::Play() {
    // A fixed scatter that turns a little with every play: the burst is decoration, so it takes
    // nothing from the game's random draws.
    ++plays_;
    const size_t n = bits_.size();
    for (size_t i = 0; i < n; ++i) {
        const float k = static_cast<float>(i) + 0.37f * static_cast<float>(plays_);
        // Angles share the circle evenly, 15 degrees apart for 24 bits; speeds lie between 420 and
        // 680, sizes between 34 and 56. Pictures are dealt out in turn, and the fallback to 1
        // avoids a modulo by zero when there are none.
        bits_[i] = {
            2 * PI * static_cast<float>(i) / static_cast<float>(n) + 0.21f * static_cast<float>(plays_),
            420 + 260 * std::fabs(std::sin(k * 2.3f)), 4 * std::sin(k * 1.7f),
            34 + 22 * std::fabs(std::cos(k)),
            static_cast<int>(i % (pictures_.empty() ? 1 : pictures_.size()))};
    }
    time_ = 0;
    SetActive(true);
}

void BurstEffect::Update(float) {
    time_ += scene_.engine.Time().unscaledDeltaTime;
    if (time_ >= SECONDS) SetActive(false);
}

void BurstEffect::Draw(gfx::Canvas& c) {
    if (pictures_.empty()) return;
    // Opaque for the first 0.72 s, then linear down to nothing at 1.2 s: at 0.96 s the fade is
    // 0.5.
    const float t = time_, fade = t < SECONDS * 0.6f ? 1 : 1 - (t - SECONDS * 0.6f) / (SECONDS * 0.4f);
    if (fade <= 0) return;
    const float cx = size.x / 2, cy = size.y / 2;
    for (const Bit& b : bits_) {
        // Thrown out, slowed by the air, pulled down.
        const float out = b.speed * (1 - std::exp(-2.6f * t)) / 2.6f;
        // The throw levels off at speed / 2.6, about 262 units for a speed of 680, while the fall
        // keeps growing to about 547 at the end, so every bit finishes below the middle.
        const float x = cx + std::cos(b.angle) * out, y = cy + std::sin(b.angle) * out + 380 * t * t;
        c.Save();
        c.Translate(x, y);
        c.Rotate(b.spin * t);
        gfx::Art::Draw(c, pictures_[static_cast<size_t>(b.picture)], -b.size / 2, -b.size / 2, b.size, b.size,
                       fade);
        c.Restore();
    }
}

// ---------------------------------------------------------------------------------------------

FlashEffect::FlashEffect(SceneContext& ctx, std::string name) : ui::Widget(ctx, std::move(name)) {
    size = {gfx::Canvas::WIDTH, gfx::Canvas::HEIGHT};
    fade_ = std::make_unique<Tween>(ctx.engine, this);
    fade_->from = 1;
    fade_->to = 0;
    fade_->duration = SECONDS;
    fade_->ease = Ease::OutQuad;
    fade_->clock = ClockKind::Real;
    fade_->apply = [this](float v) { strength_ = v; };
    fade_->onFinished = [this] { SetActive(false); };
    SetActive(false);
}

FlashEffect::~FlashEffect() = default;

void FlashEffect::Restart() {
    if (scene_.ReducedMotion()) return;
    SetActive(true);
    fade_->Restart();
}

void FlashEffect::Stop() {
    fade_->Stop();
    // Draw paints nothing at zero strength, so a stopped flash leaves no half-faded white behind.
    strength_ = 0;
}

void FlashEffect::Draw(gfx::Canvas& c) {
    if (strength_ <= 0) return;
    c.FillColor({255, 255, 255, static_cast<uint8_t>(230 * strength_)});
    c.FillRect(0, 0, size.x, size.y);
}

// ---------------------------------------------------------------------------------------------

RaysEffect::RaysEffect(SceneContext& ctx, std::string name) : ui::Widget(ctx, std::move(name)) {
    size = {640, 640};
}

void RaysEffect::Update(float) {
    // The rays turn for their own sake: not for less motion, nor in battery saving.
    if (!scene_.IdleMotion()) return;
    // Wrapping at 360 keeps the angle small, so float precision doesn't wear away over a long
    // stay.
    angle_ = std::fmod(angle_ + turnSpeed * scene_.engine.Time().unscaledDeltaTime, 360.0f);
}

void RaysEffect::Draw(gfx::Canvas& c) {
    c.Save();
    c.Translate(size.x / 2, size.y / 2);
    c.Rotate(angle_ * PI / 180);
    gfx::Art::Draw(c, "light_rays", -size.x / 2, -size.y / 2, size.x, size.y, 0.9f);
    c.Restore();
}

}  // namespace mr
