// The game's title, the full-screen loading pictures and the plain white of fades and flashes.
#include <algorithm>
#include <cmath>

#include "gfx/ArtPainter.h"

namespace mr::gfx {

namespace {

// "Merge Roll" title: a bubbly logo.
void Title(ArtPainter& p, float w, float h) {
    const float size = std::min(h * 0.42f, w * 0.16f);
    p.Shadow(10, 0, 6, Color{0, 0, 0, 110});
    p.Caption("MERGE", w / 2, h * 0.3f, size, Color::Hex(0xFFD447), Color::Hex(0x5B2A86), size * 0.12f);
    p.Caption("ROLL", w / 2, h * 0.72f, size * 1.2f, Color::Hex(0x5BE3FF), Color::Hex(0x123E7C),
              size * 0.12f);
    p.NoShadow();
    p.Fill(Color::Hex(0xFFFFFF, 230));
    p.StarPath(w * 0.12f, h * 0.18f, size * 0.3f, size * 0.12f, 4);
    p.c.Fill();
    p.StarPath(w * 0.88f, h * 0.62f, size * 0.24f, size * 0.1f, 4);
    p.c.Fill();
}

// Full-screen loading picture behind the fade, in English or Chinese.
void Loading(ArtPainter& p, float w, float h, bool chinese) {
    p.Linear(0, 0, 0, h, Color::Hex(0x6A3DE8), Color::Hex(0x2AC3FF));
    p.c.BeginPath();
    p.c.Rect(0, 0, w, h);
    p.c.Fill();
    // Soft rounded blobs as a pattern.
    for (int i = 0; i < 14; ++i) {
        const float x = std::fmod(i * 173.0f, w), y = std::fmod(i * 311.0f + 80, h);
        p.Circle(x, y, 30 + (i % 4) * 18, Color::Hex(0xFFFFFF, 22));
    }
    p.c.Save();
    p.c.Translate(w * 0.1f, h * 0.22f);
    Title(p, w * 0.8f, h * 0.2f);
    p.c.Restore();
    static constexpr const char* CREW[3] = {"char_003", "char_012", "char_021"};
    const float s = w * 0.24f;
    for (int i = 0; i < 3; ++i)
        Art::Draw(p.c, CREW[i], w * 0.5f - s * 1.5f + i * s, h * 0.5f - (i == 1 ? s * 0.15f : 0), s, s);
    p.Caption(chinese ? "加载中…" : "Loading…", w / 2, h * 0.82f, std::min(w, h) * 0.06f,
              Color::Hex(0xFFFFFF), Color::Hex(0x2B1B6F), 3);
}

}  // namespace

void AddTitleArt(ArtTable& t) {
    t["title"] = Title;
    t["loading_en"] = [](ArtPainter& p, float w, float h) {
        p.Clipped(w, h, [&] { Loading(p, w, h, false); });
    };
    t["loading_cn"] = [](ArtPainter& p, float w, float h) {
        p.Clipped(w, h, [&] { Loading(p, w, h, true); });
    };
    // Plain white, for fades and flashes (tinted by the widget).
    t["white"] = [](ArtPainter& p, float w, float h) {
        p.Fill(Color::Hex(0xFFFFFF));
        p.c.FillRect(0, 0, w, h);
    };
}

}  // namespace mr::gfx
