// The screens' widget pictures: candy button faces, switches, dialog frames, plates and the
// auto-merge button's face.
#include <algorithm>
#include <cstdint>

#include "gfx/ArtPainter.h"

namespace mr::gfx {

namespace {

// Paints widget pictures at whatever width and height the caller asks for, deriving radii, bars
// and text positions from that size. The painters share a layering order: base shape, then inner
// faces or outline, then gloss or caption. AddInterfaceArt stores one callable per name in the
// table, and variants such as on and off or the frame colours are the same painter with a
// different argument bound in a lambda.
void Toggle(ArtPainter& p, float w, float h, bool on) {
    const float r = h / 2;
    p.Linear(0, 0, 0, h, on ? Color::Hex(0x7BE35A) : Color::Hex(0x9E9E9E),
             on ? Color::Hex(0x36A81E) : Color::Hex(0x616161));
    p.c.BeginPath();
    p.c.RoundRect(0, 0, w, h, r);
    p.c.Fill();
    p.Stroke(Color::Hex(0x000000, 70), 2);
    p.c.Stroke();
    // The knob's centre is one end radius from the side it rests on. At 120 by 60, r is 30, so it
    // sits at x = 90 when on and 30 when off, with radius 25 leaving a 5 unit margin.
    const float kx = on ? w - r : r;
    p.Shadow(4, 0, 2, Color{0, 0, 0, 90});
    p.Circle(kx, r, r - 5, Color::Hex(0xFFFFFF));
    p.NoShadow();
    p.Gloss(kx - r * 0.5f, 6, r, r * 0.5f, 0.6f);
}

// The frame of a dialog: a light card with a coloured title bar.
void Frame(ArtPainter& p, float w, float h, uint32_t bar) {
    // The corner radius is 12% of the shorter side, capped at 36 from 300 units up: 200 by 150
    // gives 18, 600 by 400 gives 36.
    const float r = std::min(36.0f, std::min(w, h) * 0.12f);
    p.Shadow(18, 0, 8, Color{0, 0, 0, 120});
    p.Box(0, 0, w, h, r, Color::Hex(0x5B3FA8));
    p.NoShadow();
    p.Linear(0, 0, 0, h, Color::Hex(0xFFF9F0), Color::Hex(0xFFE9C9));
    p.c.BeginPath();
    p.c.RoundRect(8, 8, w - 16, h - 16, r - 6);
    p.c.Fill();
    // The title bar takes a fifth of the height up to 96, a cap reached at h = 480. It is painted
    // over the top of the card with the same inset and corners.
    const float bh = std::min(96.0f, h * 0.2f);
    p.Linear(0, 8, 0, 8 + bh, Color::Hex(bar).Lighter(0.2f), Color::Hex(bar).Darker(0.1f));
    p.c.BeginPath();
    p.c.RoundRect(8, 8, w - 16, bh, r - 6);
    p.c.Fill();
    p.Gloss(w * 0.1f, 12, w * 0.8f, bh * 0.35f, 0.3f);
}

void Plate(ArtPainter& p, float w, float h) {
    const float r = std::min(h * 0.45f, 24.0f);
    p.Box(0, 0, w, h, r, Color::Hex(0x1E1633, 170));
    p.Stroke(Color::Hex(0xFFFFFF, 60), 2);
    p.c.BeginPath();
    // Insetting by 1 keeps the 2 unit outline wholly inside the picture's bounds.
    p.c.RoundRect(1, 1, w - 2, h - 2, r);
    p.c.Stroke();
}

void AutoMergeFace(ArtPainter& p, float w, float h, bool chinese) {
    CandyFace(p, w, h, 0xC77DFF, 0x7B2CBF, 0x4A148C);
    p.c.Save();
    // With w = 260 and h = 100 the icon is 62 units square, placed at (12, 16), slightly above the
    // middle.
    const float s = h * 0.62f;
    p.c.Translate(h * 0.12f, (h - s) / 2 - h * 0.03f);
    p.c.Scale(s / 100, s / 100);
    AutoMergeIcon(p);
    // Dropping the icon's shift and scale here lets the caption be placed in button units.
    p.c.Restore();
    // The text is centred in the space right of the icon: in the same example that runs from 74 to
    // 260, so tx is 167.
    const float tx = h * 0.12f + s + (w - h * 0.12f - s) / 2;
    p.Caption(chinese ? "合成" : "AUTO", tx, h * 0.45f, h * 0.34f, Color::Hex(0xFFFFFF), Color::Hex(0x4A148C),
              3, w - s - h * 0.3f);
}

}  // namespace

void AddInterfaceArt(ArtTable& t) {
    struct Face {
        const char* name;
        uint32_t top, bottom, edge;
    };
    for (const Face& f :
         {Face{"btn_green", 0x8BE86A, 0x3CB521, 0x1F7A12}, Face{"btn_yellow", 0xFFE27A, 0xFFAE1A, 0xB86E00},
          Face{"btn_blue", 0x7FD4FF, 0x2A8CF0, 0x1753A6}, Face{"btn_red", 0xFF8A80, 0xE53935, 0x9A1B1B},
          Face{"btn_grey", 0xD7DCE0, 0x9AA3AB, 0x5F676E}, Face{"btn_purple", 0xC77DFF, 0x7B2CBF, 0x4A148C}}) {
        // The face is captured by value because the list it comes from is gone after the loop,
        // while the stored callable lives on.
        t[f.name] = [f](ArtPainter& p, float w, float h) { CandyFace(p, w, h, f.top, f.bottom, f.edge); };
    }
    t["toggle_on"] = [](ArtPainter& p, float w, float h) { Toggle(p, w, h, true); };
    t["toggle_off"] = [](ArtPainter& p, float w, float h) { Toggle(p, w, h, false); };
    t["panel_frame"] = [](ArtPainter& p, float w, float h) { Frame(p, w, h, 0x7C4DFF); };
    t["panel_frame_green"] = [](ArtPainter& p, float w, float h) { Frame(p, w, h, 0x43A047); };
    t["panel_frame_orange"] = [](ArtPainter& p, float w, float h) { Frame(p, w, h, 0xFB8C00); };
    t["plate"] = Plate;
    t["hecheng_en"] = [](ArtPainter& p, float w, float h) { AutoMergeFace(p, w, h, false); };
    t["hecheng_cn"] = [](ArtPainter& p, float w, float h) { AutoMergeFace(p, w, h, true); };
}

}  // namespace mr::gfx
