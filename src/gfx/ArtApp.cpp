// The app's own pictures: the icon the device shows for the installed game (drawn into PNG files
// when the site is built), in a version with rounded corners and a full-bleed one for launchers
// that cut their own shape.
#include "gfx/ArtPainter.h"

namespace mr::gfx {

namespace {

// The rolling cube on its tile, in a 512 box.
void Emblem(ArtPainter& p) {
    p.Radial(256, 230, 20, 210, Color::Hex(0x5C74E6), Color::Hex(0x3346B0));
    p.c.BeginPath();
    p.c.Arc(256, 256, 196, 0, 6.2831853f);
    p.c.Fill();
    // The tile it rolls on.
    const float tile[] = {256, 330, 420, 400, 256, 470, 92, 400};
    p.FillPolygon(tile, 4, Color::Hex(0x2A3890));
    // The cube: top, left and right faces.
    const float top[] = {256, 92, 402, 176, 256, 260, 110, 176};
    const float left[] = {110, 176, 256, 260, 256, 428, 110, 344};
    const float right[] = {256, 260, 402, 176, 402, 344, 256, 428};
    p.FillPolygon(left, 4, Color::Hex(0xFFC93C));
    p.FillPolygon(top, 4, Color::Hex(0xFFE27A));
    p.FillPolygon(right, 4, Color::Hex(0xE8A21B));
    const float shine[] = {196, 214, 256, 180, 316, 214, 256, 248};
    p.FillPolygon(shine, 4, Color::Hex(0xFFF6C8));
}

void AppIcon(ArtPainter& p, float w, float h, bool fullBleed) {
    p.c.Save();
    p.c.Scale(w / 512, h / 512);
    p.Linear(0, 0, 0, 512, Color::Hex(0x33449E), Color::Hex(0x1F2A6E));
    p.c.BeginPath();
    if (fullBleed)
        p.c.Rect(0, 0, 512, 512);
    else
        p.c.RoundRect(0, 0, 512, 512, 112);
    p.c.Fill();
    if (fullBleed) {
        // Launchers may cut all but the middle circle of 80 %: the emblem stays inside it.
        p.c.Translate(256, 256);
        p.c.Scale(0.8f, 0.8f);
        p.c.Translate(-256, -256);
    }
    Emblem(p);
    p.c.Restore();
}

}  // namespace

void AddAppArt(ArtTable& t) {
    t["app_icon"] = [](ArtPainter& p, float w, float h) { AppIcon(p, w, h, false); };
    t["app_icon_full"] = [](ArtPainter& p, float w, float h) { AppIcon(p, w, h, true); };
}

}  // namespace mr::gfx
