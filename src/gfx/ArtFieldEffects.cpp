// The run's pick-ups, markers, effects and the finish band through the isometric camera.
#include "gfx/ArtField.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "gfx/ArtFieldKit.h"
#include "gfx/ArtPainter.h"

namespace mr::gfx::field {

using namespace kit;

// ---------------------------------------------------------------------------------------------
// Pick-ups

void Pickup(Canvas& c, const IsoCamera& cam, PickupLook look, const Vec3& center, float time, float alpha) {
    // Sizes below are in world units and multiplied by this to get pixels, so pieces scale with
    // the camera.
    const float ppu = Ppu(cam);
    // The picture floats 0.08 units either way, about once in 2.1 seconds. The shadow keeps its
    // fixed height, which makes the bob readable.
    const float bob = 0.08f * std::sin(time * 3);
    GroundShadow(c, cam, {center.x, 0.26f, center.z}, 0.22f, alpha);
    const P2 p = Pr(cam, center + Vec3{0, bob, 0});
    switch (look) {
        case PickupLook::FillItem: {
            // Here `s` is half the square's side. Only the square turns; the plus sign is drawn
            // after Restore, so it stays upright.
            const float s = 0.22f * ppu, turn = time * 2;
            c.Save();
            c.Translate(p.x, p.y);
            c.Rotate(turn);
            c.FillRoundRect(-s, -s, 2 * s, 2 * s, s * 0.3f, H(0xFFC107, alpha));
            c.FillRoundRect(-s * 0.7f, -s * 0.7f, 1.4f * s, 1.4f * s, s * 0.2f, H(0xFFF59D, alpha));
            c.Restore();
            c.FillColor(H(0xE65100, alpha));
            c.FillRect(p.x - s * 0.12f, p.y - s * 0.5f, s * 0.24f, s);
            c.FillRect(p.x - s * 0.5f, p.y - s * 0.12f, s, s * 0.24f);
            break;
        }
        case PickupLook::Gem: {
            const float s = 0.5f * ppu;
            Art::Draw(c, "gem", p.x - s / 2, p.y - s / 2, s, s, alpha);
            break;
        }
        case PickupLook::EnergyChip: {
            const float s = 0.2f * ppu;
            c.FillRoundRect(p.x - s, p.y - s * 1.2f, 2 * s, 2.4f * s, s * 0.35f, H(0x1E88E5, alpha));
            Poly(c,
                 {{p.x + s * 0.25f, p.y - s * 0.95f},
                  {p.x - s * 0.5f, p.y + s * 0.15f},
                  {p.x - s * 0.05f, p.y + s * 0.15f},
                  {p.x - s * 0.25f, p.y + s * 0.95f},
                  {p.x + s * 0.5f, p.y - s * 0.2f},
                  {p.x + s * 0.05f, p.y - s * 0.2f}},
                 H(0xFFEB3B, alpha));
            break;
        }
        case PickupLook::Helper: {
            // Uses the same proportions as Helper() below but a fixed sprite. A change to the
            // call-out's place or size has to be made in both to keep them alike.
            const float s = 0.62f * ppu;
            Art::Draw(c, "char_001", p.x - s / 2, p.y - s * 0.7f, s, s, alpha);
            Disc(c, {p.x + s * 0.42f, p.y - s * 0.75f}, 0.09f * ppu, H(0xFFFFFF, alpha));
            c.FillColor(H(0xE53935, alpha));
            c.Text("!", p.x + s * 0.42f, p.y - s * 0.75f, 0.14f * ppu, TextAlign::Center, true);
            break;
        }
    }
}

void Coin(Canvas& c, const IsoCamera& cam, const Vec3& center, float spin, float alpha) {
    const float ppu = Ppu(cam);
    GroundShadow(c, cam, {center.x, 0.26f, center.z}, 0.2f, alpha);
    const P2 p = Pr(cam, center);
    // The turn is faked by squeezing the width by the cosine: 60 degrees gives half width, and 90
    // degrees would give none, so 0.12 keeps an edge visible. The absolute value stops the "$"
    // from being mirrored on the back.
    const float r = 0.24f * ppu, w = std::max(0.12f, std::fabs(std::cos(spin * PI / 180)));
    c.Save();
    // Moving the origin to the coin first makes the squeeze act about its centre; scaling first
    // would shift the coin sideways as well.
    c.Translate(p.x, p.y);
    c.Scale(w, 1);
    Disc(c, {0, 0}, r, H(0xE0A000, alpha));
    Disc(c, {0, 0}, r * 0.78f, H(0xFFD54A, alpha));
    c.FillColor(H(0xB37400, alpha));
    c.Text("$", 0, 0, r * 1.1f, TextAlign::Center, true);
    c.Restore();
}

void Helper(Canvas& c, const IsoCamera& cam, const char* sprite, const Vec3& center, float alpha) {
    const float ppu = Ppu(cam);
    GroundShadow(c, cam, {center.x, 0.26f, center.z}, 0.26f, alpha);
    const P2 p = Pr(cam, center);
    const float s = 0.62f * ppu;
    // The sprite's box reaches 0.7 of its size above the projected centre and 0.3 below, so
    // `center` lies in its lower part.
    Art::Draw(c, sprite, p.x - s / 2, p.y - s * 0.7f, s, s, alpha);
    Disc(c, {p.x + s * 0.42f, p.y - s * 0.75f}, 0.09f * ppu, H(0xFFFFFF, alpha));
    c.FillColor(H(0xE53935, alpha));
    c.Text("!", p.x + s * 0.42f, p.y - s * 0.75f, 0.14f * ppu, TextAlign::Center, true);
}

void Reaction(Canvas& c, const IsoCamera& cam, bool love, int look, const Vec3& over, float age) {
    const float ppu = Ppu(cam);
    // Climbs 0.4 units a second for 1.5 seconds and then hangs at 0.6. It is opaque for the first
    // second and fades over the next, so at age 1.5 the alpha is 0.5 and from age 2 nothing is
    // drawn.
    const float rise = std::min(age, 1.5f) * 0.4f;
    const float a = std::clamp(2.0f - age, 0.0f, 1.0f);
    if (a <= 0) return;
    const P2 p = Pr(cam, over + Vec3{0, 0.9f + rise, 0});
    // A higher variant is also bigger: 0.16 units for variant 0, 0.19 for variant 1. The colours
    // wrap round instead, by the remainder of `look`.
    const float s = (0.16f + 0.03f * static_cast<float>(look)) * ppu;
    if (love) {
        const uint32_t cols[] = {0xFF4F7B, 0xFF80AB, 0xE91E63};
        const Color col = H(cols[look % 3], a);
        Disc(c, {p.x - s * 0.5f, p.y - s * 0.2f}, s * 0.55f, col);
        Disc(c, {p.x + s * 0.5f, p.y - s * 0.2f}, s * 0.55f, col);
        // The triangle's top edge runs to 1.02s on each side, just inside the lobes' outer reach
        // of 1.05s, so the three shapes join into one heart.
        Poly(c, {{p.x - s * 1.02f, p.y}, {p.x + s * 1.02f, p.y}, {p.x, p.y + s * 1.1f}}, col);
    } else {
        const Color col = H(look % 2 ? 0x4FC3F7 : 0x29B6F6, a);
        Disc(c, {p.x, p.y + s * 0.3f}, s * 0.55f, col);
        // The point is up and its base sits inside the disc, giving a drop shape.
        Poly(c, {{p.x - s * 0.5f, p.y + s * 0.15f}, {p.x + s * 0.5f, p.y + s * 0.15f}, {p.x, p.y - s * 0.9f}},
             col);
    }
}

void PlayerMark(Canvas& c, const IsoCamera& cam, const Vec3& over, float time) {
    const float ppu = Ppu(cam);
    // Hovers between 0.98 and 1.22 units above `over`. The tip has the larger screen y, so the
    // arrow points down at the runner.
    const P2 p = Pr(cam, over + Vec3{0, 1.1f + 0.12f * std::sin(time * 5), 0});
    const float s = 0.22f * ppu;
    Poly(c, {{p.x - s, p.y - s * 0.6f}, {p.x + s, p.y - s * 0.6f}, {p.x, p.y + s * 0.7f}}, H(0x00E676));
    Poly(c, {{p.x - s * 0.55f, p.y - s * 0.35f}, {p.x + s * 0.55f, p.y - s * 0.35f}, {p.x, p.y + s * 0.35f}},
         H(0xB9F6CA));
}

// ---------------------------------------------------------------------------------------------
// Effects

void Effect(Canvas& c, const IsoCamera& cam, EffectLook look, const Vec3& at, float age, float life, Color ca,
            Color cb) {
    const float ppu = Ppu(cam);
    // The fade takes the last 0.6 seconds, or the whole life when that is shorter. With life 2 and
    // age 1.7 it is 0.3 / 0.6 = 0.5. A life of 0 takes the other branch, which avoids dividing by
    // zero and never fades.
    const float fade = life > 0 ? std::clamp((life - age) / std::min(0.6f, life), 0.0f, 1.0f) : 1.0f;
    // No particle is stored: each one is recomputed from this seed and the age every frame. The
    // seed comes from the position, so moving `at` along x or z during an effect can make its
    // pieces jump. The cast goes through int because converting a negative float straight to
    // unsigned is undefined; -13 becomes 65523 after the mask.
    const uint32_t seed = static_cast<uint32_t>(static_cast<int>(at.x * 13 + at.z * 7) & 0xFFFF);
    switch (look) {
        case EffectLook::DeathCube: {
            // Little cubes thrown up and out, falling back under gravity.
            for (uint32_t i = 0; i < 16; ++i) {
                // Angle, speed and lift use different multipliers on the seed and index so that
                // they vary independently of each other.
                const float ang = Rand01(seed * 31 + i) * 2 * PI,
                            sp = 1.2f + 2.2f * Rand01(seed * 17 + i * 3);
                const float up = 2.5f + 3.5f * Rand01(seed * 7 + i * 5);
                // Flight time stops at 1.6 seconds. The arc is up * t minus 4.9 t squared, so even
                // the fastest cube, lifted at 6, has then fallen about 2.4 units below `at`.
                const float tt = std::min(age, 1.6f);
                const Vec3 p =
                    at + Vec3{0, 0.5f, 0} +
                    Vec3{std::cos(ang) * sp * tt, up * tt - 4.9f * tt * tt, std::sin(ang) * sp * tt};
                // Cubes shrink to 60 percent by the end of their life. The floor of 0.1 keeps the
                // divisor above zero when life is 0.
                const float s = 0.16f * (1 - 0.4f * age / std::max(life, 0.1f));
                const Color col = (i % 2 ? ca : cb).Mix(Color{255, 255, 255, 255}, 0.1f * (i % 3));
                // Cubes that have dropped under world height -1 are skipped; this is an absolute
                // height, not one relative to `at`.
                if (p.y < -1) continue;
                // Box takes its lowest corner, so half the side is subtracted to centre the cube
                // on its path.
                Box(c, cam, p - Vec3{s / 2, s / 2, s / 2}, {s, s, s}, col, fade);
            }
            break;
        }
        case EffectLook::FreezeCube: {
            // The ice shoots up over the spot in a flash and melts away.
            const float g = std::min(1.0f, age / 0.15f), e = 0.94f * g;
            const Vec3 m = at + Vec3{-e / 2, 0.1f, -e / 2};
            Box(c, cam, m, {e, e, e}, Color::Hex(0xB3ECFF), 0.6f * fade);
            const P2 p0 = Pr(cam, m + Vec3{0, 0.8f, 0.1f}), p1 = Pr(cam, m + Vec3{0, 0.35f, 0.6f});
            Line(c, p0, p1, H(0xFFFFFF, 0.8f * fade), 3);
            // These seeds leave out the position, so the sparkles sit in the same places on every
            // frozen block.
            for (uint32_t i = 0; i < 6; ++i) {
                const P2 s =
                    Pr(cam, m + Vec3{Rand01(i * 3 + 1), 1.0f + 0.2f * Rand01(i * 5 + 2), Rand01(i * 7 + 3)});
                Disc(c, s, 0.03f * ppu, H(0xFFFFFF, fade));
            }
            break;
        }
        case EffectLook::Fire:
            for (uint32_t i = 0; i < 9; ++i) {
                // Each flame loops every 0.625 seconds from its own offset: age 0.5 with offset
                // 0.4 gives 1.2, wrapped to 0.2. Its alpha reaches zero as the phase nears 1,
                // which hides the jump back to the bottom.
                const float ph = std::fmod(age * 1.6f + Rand01(seed + i), 1.0f);
                const Vec3 p = at + Vec3{(Rand01(seed * 3 + i) - 0.5f) * 0.7f, -0.3f + ph * 1.2f,
                                         (Rand01(seed * 5 + i) - 0.5f) * 0.7f};
                Flame(c, Pr(cam, p), (0.16f - 0.08f * ph) * ppu, (0.45f - 0.2f * ph) * ppu,
                      H(0xFF5722, fade * (1 - ph)), H(0xFFEB3B, fade * (1 - ph)));
            }
            break;
        case EffectLook::GuiHuo:
            for (uint32_t i = 0; i < 8; ++i) {
                const float ph = std::fmod(age * 1.2f + Rand01(seed + i * 9), 1.0f);
                // The flames circle at 3 radians a second while the radius grows with the phase,
                // so each one spirals outward as it climbs.
                const float ang = age * 3 + i * 0.8f;
                const Vec3 p =
                    at + Vec3{std::cos(ang) * 0.45f * ph, -0.2f + ph * 1.4f, std::sin(ang) * 0.45f * ph};
                Flame(c, Pr(cam, p), 0.12f * ppu, 0.34f * ppu, H(0x3DFFB5, fade * (1 - ph)),
                      H(0xE0FFF5, fade * (1 - ph)));
            }
            break;
        case EffectLook::Tornado:
            for (int k = 0; k < 7; ++k) {
                // Seven rings 0.28 apart form a funnel whose radius widens from 0.12 to 0.54
                // units, and the whole stack lifts as it ages.
                const float y = -0.3f + k * 0.28f + age * 0.6f;
                const P2 p = Pr(cam, at + Vec3{0.1f * std::sin(age * 5 + k), y, 0});
                const float rx = (0.12f + k * 0.07f) * ppu;
                c.StrokeColor(H(0xCFD8DC, fade * 0.85f));
                c.LineWidth(3);
                c.BeginPath();
                const float a0 = age * 9 + k;
                // The arc covers 4.5 of about 6.28 radians. The gap is what makes the spin
                // visible, and adding `k` to the start angle staggers the gaps.
                c.Ellipse(p.x, p.y, rx, rx * 0.35f, 0, a0, a0 + 4.5f);
                c.Stroke();
            }
            break;
        case EffectLook::CashBox:
            for (uint32_t i = 0; i < 12; ++i) {
                const float ang = Rand01(seed * 11 + i) * 2 * PI, sp = 0.6f + Rand01(seed * 13 + i) * 1.4f;
                const float up = 3 + 3 * Rand01(seed * 19 + i);
                const float tt = std::min(age, 1.5f);
                const Vec3 p = at + Vec3{std::cos(ang) * sp * tt, 0.6f + up * tt - 4.9f * tt * tt,
                                         std::sin(ang) * sp * tt};
                const P2 s = Pr(cam, p);
                // The cosine narrows the coin as if it were tumbling; the extra pixel keeps it
                // from vanishing when edge-on.
                Oval(c, s, 0.1f * ppu * std::fabs(std::cos(age * 8 + i)) + 1, 0.1f * ppu, H(0xFFC107, fade));
            }
            break;
        case EffectLook::TntGround: {
            // The fireball swells for 0.35 seconds while its own alpha drops to zero. The smoke
            // below uses only `fade`, so it outlasts the flash and goes on growing with age.
            const float g = std::min(1.0f, age / 0.35f);
            const P2 p = Pr(cam, at + Vec3{0, 0.7f, 0});
            Disc(c, p, (0.3f + 1.1f * g) * ppu, H(0xFF6F00, fade * (1 - g) * 0.9f));
            Disc(c, p, (0.2f + 0.7f * g) * ppu, H(0xFFEB3B, fade * (1 - g)));
            for (uint32_t i = 0; i < 6; ++i) {
                const float ang = i * PI / 3 + Rand01(seed + i);
                const P2 s =
                    Pr(cam, at + Vec3{std::cos(ang) * 0.8f * g, 0.7f + age * 0.8f, std::sin(ang) * 0.8f * g});
                Disc(c, s, (0.18f + 0.1f * age) * ppu, H(0x616161, fade * 0.7f));
            }
            break;
        }
        case EffectLook::GuiShou: {
            // The hand comes up 0.6 units in 0.4 seconds, starting 0.4 below `at`.
            const float rise = std::min(1.0f, age / 0.4f);
            const P2 p = Pr(cam, at + Vec3{0, -0.4f + rise * 0.6f, 0});
            const float s = 0.3f * ppu;
            const Color hand = H(0x8E6CFF, fade * 0.85f);
            c.FillRoundRect(p.x - s * 0.5f, p.y - s * 0.4f, s, s * 1.1f, s * 0.3f, hand);
            // Four fingers at steps of 0.27s, each 0.2s wide, span 1.01s and so match the palm's
            // width. Their lower ends run 0.1s into the palm to leave no gap.
            for (int k = 0; k < 4; ++k)
                c.FillRoundRect(p.x - s * 0.5f + k * s * 0.27f, p.y - s * 1.1f, s * 0.2f, s * 0.8f, s * 0.1f,
                                hand);
            for (uint32_t i = 0; i < 8; ++i) {
                const float ph = std::fmod(age + Rand01(seed + i), 1.0f);
                Disc(c,
                     Pr(cam,
                        at + Vec3{(Rand01(i * 7) - 0.5f) * 0.8f, ph * 1.2f, (Rand01(i * 9) - 0.5f) * 0.8f}),
                     0.04f * ppu, H(0xD1C4FF, fade * (1 - ph)));
            }
            break;
        }
        case EffectLook::HitReplaceItem:
        case EffectLook::HitInvisibleItem:
        case EffectLook::Reveal: {
            const uint32_t col = look == EffectLook::HitInvisibleItem ? 0x4DD0FF : 0xFFD54F;
            // Ring and sparks are timed by the share of life used, not by seconds. With life 0 the
            // floor makes them run out after 0.1 seconds instead of dividing by zero.
            const float g = std::min(1.0f, age / std::max(life, 0.1f));
            const P2 p = Pr(cam, at + Vec3{0, 0.26f, 0});
            const float rx = (0.2f + 0.5f * g) * ppu;
            c.StrokeColor(H(col, fade * (1 - g)));
            c.LineWidth(4);
            c.BeginPath();
            // Flattening by the sine of the camera's elevation makes the ring lie on the ground.
            c.Ellipse(p.x, p.y, rx, rx * SinE(cam));
            c.Stroke();
            for (uint32_t i = 0; i < 5; ++i) {
                const float ang = i * 1.256f + age * 2;
                Disc(c, Pr(cam, at + Vec3{std::cos(ang) * 0.4f, 0.3f + g * 0.8f, std::sin(ang) * 0.4f}),
                     0.035f * ppu, H(0xFFFFFF, fade * (1 - g)));
            }
            break;
        }
        case EffectLook::Celebrate: {
            // Confetti thrown up out of the wall and drifting down.
            for (uint32_t i = 0; i < 18; ++i) {
                const float ang = Rand01(seed * 13 + i) * 2 * PI, sp = 0.6f + 1.2f * Rand01(seed * 5 + i * 7);
                // The pull here is 2.5 against 4.9 for the cubes, so the paper peaks after up / 5
                // seconds, between 0.6 and 1.1, and comes down slowly.
                const float up = 3 + 2.5f * Rand01(seed * 3 + i * 11), tt = std::min(age, 2.0f);
                const Vec3 p = at + Vec3{std::cos(ang) * sp * tt, 0.4f + up * tt - 2.5f * tt * tt,
                                         std::sin(ang) * sp * tt};
                const uint32_t cols[] = {0xFF5252, 0xFFEB3B, 0x69F0AE, 0x40C4FF, 0xE040FB};
                const P2 q = Pr(cam, p);
                const float s = 0.07f * ppu;
                c.FillColor(H(cols[i % 5], fade));
                c.FillRect(q.x - s, q.y - s * 0.5f, 2 * s, s);
            }
            break;
        }
        case EffectLook::Invincible: {
            // This look leaves out `fade`, so it keeps its strength whatever `life` is and ends
            // only when the caller stops drawing it.
            const float pulse = 0.5f + 0.5f * std::sin(age * 10);
            const P2 p = Pr(cam, at);
            Disc(c, p, (0.62f + 0.06f * pulse) * ppu, H(0x80FFF4, 0.22f + 0.12f * pulse));
            for (int i = 0; i < 6; ++i) {
                const float ang = age * 4 + i * PI / 3;
                const uint32_t cols[] = {0xFF5252, 0xFFEB3B, 0x69F0AE, 0x40C4FF, 0xE040FB, 0xFFFFFF};
                Disc(c,
                     Pr(cam,
                        at + Vec3{std::cos(ang) * 0.55f, 0.1f * std::sin(ang * 2), std::sin(ang) * 0.55f}),
                     0.05f * ppu, H(cols[i]));
            }
            break;
        }
    }
}

// Works in screen pixels with no camera, so the petal's size does not follow the zoom. The origin
// is moved before rotating, which turns the petal about its own middle.
void Petal(Canvas& c, float x, float y, float turn) {
    c.Save();
    c.Translate(x, y);
    c.Rotate(turn);
    c.FillColor(Color::Hex(0xFFB7C5, 220));
    c.BeginPath();
    c.Ellipse(0, 0, 6, 3.2f);
    c.Fill();
    c.Restore();
}

void Bat(Canvas& c, const IsoCamera& cam, const Vec3& at, float time, float alpha) {
    const float ppu = Ppu(cam);
    const P2 p = Pr(cam, at + Vec3{0, 0.5f + 0.08f * std::sin(time * 2.3f), 0});
    // The absolute sine gives two beats per cycle, about 2.2 a second, and the 0.35 floor keeps
    // the wings from collapsing to a line.
    const float flap = 0.35f + 0.65f * std::fabs(std::sin(time * 7));
    const float w = 0.42f * ppu, h = 0.2f * ppu * flap;
    const Color body = H(0x1B1026, alpha);
    // One set of points serves both wings, mirrored by the sign.
    for (float s : {-1.0f, 1.0f})
        Poly(c,
             {{p.x, p.y},
              {p.x + s * w * 0.5f, p.y - h},
              {p.x + s * w, p.y - h * 0.4f},
              {p.x + s * w * 0.75f, p.y + h * 0.2f},
              {p.x + s * w * 0.45f, p.y + h * 0.05f}},
             body);
    Disc(c, p, 0.09f * ppu, body);
    Disc(c, {p.x - 0.035f * ppu, p.y - 0.01f * ppu}, 0.02f * ppu, H(0xFF1744, alpha));
    Disc(c, {p.x + 0.035f * ppu, p.y - 0.01f * ppu}, 0.02f * ppu, H(0xFF1744, alpha));
}

void FinishBand(Canvas& c, const IsoCamera& cam, const Vec3& first, float top, float alpha) {
    for (int i = 0; i < 5; ++i) {
        // Going +1 in x and -1 in z keeps the distance along the view direction equal, so the five
        // tiles lie level across the screen.
        const Vec3 cell = first + Vec3{static_cast<float>(i), 0, static_cast<float>(-i)};
        for (int q = 0; q < 4; ++q) {
            // `q` numbers the quarters of a tile: the remainder picks the x half and the quotient
            // the z half, so q = 3 starts at the cell's middle.
            const float x0 = cell.x - 0.5f + (q % 2) * 0.5f, z0 = cell.z - 0.5f + (q / 2) * 0.5f;
            const P2 a = Pr(cam, {x0, top + 0.002f, z0}), b = Pr(cam, {x0 + 0.5f, top + 0.002f, z0}),
                     cc = Pr(cam, {x0 + 0.5f, top + 0.002f, z0 + 0.5f}),
                     d = Pr(cam, {x0, top + 0.002f, z0 + 0.5f});
            // Quarters 0 and 3 are diagonal partners and share a colour. The exclusive or swaps
            // the colours on odd tiles, so there quarters 1 and 2 are the white ones.
            const bool white = (q == 0 || q == 3) ^ (i % 2 == 1);
            Poly(c, {a, b, cc, d}, H(white ? 0xFAFAFA : 0x263238, alpha));
        }
    }
}

}  // namespace mr::gfx::field
