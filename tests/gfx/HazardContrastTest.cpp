// Every hazard of every world must read against that world's tiles: a patch of the world's tiles
// is drawn through the field's art and rasterised, once plain and once with the hazard in its
// middle, and the pixels the hazard changed are compared with the tile pixels they replaced.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include <filesystem>
#include <fstream>

#include "gfx/Art.h"
#include "gfx/ArtField.h"
#include "gfx/IsoCamera.h"
#include "platform/cairo/CairoRenderer.h"
#include "runner/FieldObjects.h"
#include "runner/FieldTypes.h"

namespace mr::gfx {
namespace {

namespace gf = field;

constexpr int W = 420, H = 360;

// Relative luminance of an sRGB colour, 0 … 1.
double Luminance(Color c) {
    auto lin = [](uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(c.r) + 0.7152 * lin(c.g) + 0.0722 * lin(c.b);
}

// The usual contrast ratio of two colours, 1 (none) … 21 (black on white).
double ContrastRatio(Color a, Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// CIE 1976 colour difference in L*a*b* (D65): about 2.3 is just noticeable, above 40 two colours
// are told apart at a glance even at one lightness.
double DeltaE(Color a, Color b) {
    auto lab = [](Color c, double out[3]) {
        auto lin = [](uint8_t v) {
            const double s = v / 255.0;
            return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
        };
        const double r = lin(c.r), g = lin(c.g), bl = lin(c.b);
        const double x = (0.4124 * r + 0.3576 * g + 0.1805 * bl) / 0.95047;
        const double y = 0.2126 * r + 0.7152 * g + 0.0722 * bl;
        const double z = (0.0193 * r + 0.1192 * g + 0.9505 * bl) / 1.08883;
        auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116; };
        out[0] = 116 * f(y) - 16;
        out[1] = 500 * (f(x) - f(y));
        out[2] = 200 * (f(y) - f(z));
    };
    double p[3], q[3];
    lab(a, p);
    lab(b, q);
    return std::sqrt((p[0] - q[0]) * (p[0] - q[0]) + (p[1] - q[1]) * (p[1] - q[1]) +
                     (p[2] - q[2]) * (p[2] - q[2]));
}

IsoCamera Camera() {
    IsoCamera cam;
    cam.focus = {0, 0, 0};
    cam.anchorX = W / 2.0f;
    cam.anchorY = H / 2.0f + 20;
    return cam;
}

Color Rgb(uint32_t hex) {
    return Color::Hex(hex);
}

// A 3 × 3 patch of the world's tiles in its checker of dark and light (the middle one left out
// unless `middleTile`), with `inPlace` drawn at the middle's depth among the tiles (a trap, a hole)
// and `onTop` over all of them (what stands on a tile), as the field orders them.
Image Patch(const WorldTheme& w, bool middleDark, bool middleTile,
            const std::function<void(Canvas&)>& inPlace, const std::function<void(Canvas&)>& onTop) {
    const IsoCamera cam = Camera();
    Canvas c;
    c.BeginFrame();
    auto missing = [&](int x, int z) {
        return x < -1 || x > 1 || z < -1 || z > 1 || (x == 0 && z == 0 && !middleTile);
    };
    // Back to front: larger x + z first.
    for (int s = 2; s >= -2; --s) {
        for (int x = -1; x <= 1; ++x) {
            const int z = s - x;
            if (missing(x, z)) continue;
            // Tiles alternate along a row as the field's two lines do.
            const bool dark = ((x + z) % 2 == 0) == middleDark;
            gf::Tile(c, cam, x, z, TILE_HALF_HEIGHT, Rgb(dark ? w.darkGround : w.lightGround),
                     missing(x - 1, z), missing(x, z - 1), 1);
        }
        if (s == 0 && inPlace) inPlace(c);
    }
    if (onTop) onTop(c);
    return RenderFrame(c, W, H);
}

struct Reading {
    int changed = 0;  // pixels the hazard changed
    int salient = 0;  // of those, the ones that stand out from the tile below
};

// Pixels of `with` that differ from `without`, and how many of them stand out from what was there:
// by lightness (a contrast ratio of at least minRatio) or by colour (a difference of minDeltaE).
Reading Compare(const Image& without, const Image& with, double minRatio, double minDeltaE) {
    Reading r;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const Color a = without.At(x, y), b = with.At(x, y);
            // Only what lies over the tiles counts: the hazard as it sits on the field.
            if (a.a < 250) continue;
            const int d = std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
            if (d < 24) continue;
            ++r.changed;
            if (ContrastRatio(a, b) >= minRatio || DeltaE(a, b) >= minDeltaE) ++r.salient;
        }
    return r;
}

struct Hazard {
    std::string name;
    bool replacesTile;  // a trap or a hole takes the tile's place; an obstacle stands on it
    std::function<void(Canvas&, const IsoCamera&, const WorldTheme&, bool dark)> draw;
};

std::vector<Hazard> HazardsOf(const WorldTheme& w) {
    std::vector<Hazard> out;
    out.push_back({"hole", true, [](Canvas& c, const IsoCamera& cam, const WorldTheme& world, bool dark) {
                       gf::Hole(c, cam, 0, 0, TILE_HALF_HEIGHT,
                                Rgb(dark ? world.darkGround : world.lightGround), 1);
                   }});
    for (const TrapTemplate& t : w.traps) {
        out.push_back({TrapTypeName(t.type), true,
                       [type = t.type](Canvas& c, const IsoCamera& cam, const WorldTheme& world, bool dark) {
                           gf::TrapPose pose;
                           pose.cell = {0, 0, 0};
                           pose.lift = TILE_HALF_HEIGHT - 0.25f;
                           pose.icy = world.theme == E_WorldTheme::Snow;
                           pose.surface = Rgb(dark ? world.darkGround : world.lightGround);
                           pose.time = 0.1f;
                           // Armed: the thorns in, the flame not out yet, the box shut.
                           const auto look = static_cast<gf::TrapLook>(static_cast<int>(type));
                           gf::Trap(c, cam, look, pose);
                           gf::TrapThorns(c, cam, look, pose);
                       }});
    }
    for (ObstacleKind o : w.obstacles)
        out.push_back({"obstacle " + std::to_string(static_cast<int>(o)), false,
                       [o](Canvas& c, const IsoCamera& cam, const WorldTheme&, bool) {
                           gf::Obstacle(c, cam, static_cast<gf::ObstacleLook>(static_cast<int>(o)),
                                        {0, TILE_HALF_HEIGHT, 0}, 0, 1);
                       }});
    out.push_back({"wall", false, [](Canvas& c, const IsoCamera& cam, const WorldTheme&, bool) {
                       gf::Obstacle(c, cam, gf::ObstacleLook::Wall, {0, TILE_HALF_HEIGHT, 0}, 0, 1);
                   }});
    return out;
}

// Of the pixels a hazard paints over its tile, this share at least stands out from the tile by a
// contrast ratio of MIN_RATIO or a colour difference of MIN_DELTA_E: enough of it to be seen at a glance,
// whatever the world.
constexpr double MIN_RATIO = 2.0, MIN_DELTA_E = 45, MIN_SALIENT_SHARE = 0.4;
// And it covers a good part of its tile (a tile is about 12000 pixels here).
constexpr int MIN_CHANGED = 1500;
// Set MR_HAZARD_READINGS=1 to print every reading.

TEST(HazardContrastTest, EveryHazardStandsOutFromItsWorldsTiles) {
    const IsoCamera cam = Camera();
    for (const WorldTheme& w : DefaultWorldThemes()) {
        for (bool dark : {true, false}) {
            const Image plain = Patch(w, dark, true, {}, {});
            for (const Hazard& h : HazardsOf(w)) {
                auto draw = [&](Canvas& c) { h.draw(c, cam, w, dark); };
                const Image with =
                    h.replacesTile ? Patch(w, dark, false, draw, {}) : Patch(w, dark, true, {}, draw);
                const Reading r = Compare(plain, with, MIN_RATIO, MIN_DELTA_E);
                const double share = r.changed ? static_cast<double>(r.salient) / r.changed : 0;
                if (std::getenv("MR_HAZARD_READINGS"))
                    std::printf("%s %s %s: %.2f of %d\n", w.id.c_str(), dark ? "dark" : "light",
                                h.name.c_str(), share, r.changed);
                EXPECT_GE(r.changed, MIN_CHANGED) << w.id << (dark ? " dark " : " light ") << h.name;
                EXPECT_GE(share, MIN_SALIENT_SHARE)
                    << w.id << (dark ? " dark " : " light ") << h.name << ": " << r.salient << " of "
                    << r.changed << " pixels stand out";
            }
        }
    }
}

// The trail (the tiles a runner has stood on) is told from the tiles it has not touched, in every
// world and on both kinds of tile.
TEST(HazardContrastTest, TheTrailStandsOutFromUntouchedTiles) {
    constexpr double MIN_TRAIL_DELTA_E = 25;
    const IsoCamera cam = Camera();
    for (const WorldTheme& w : DefaultWorldThemes())
        for (bool dark : {true, false}) {
            const Color tile = Rgb(dark ? w.darkGround : w.lightGround);
            auto draw = [&](float glow) {
                Canvas c;
                c.BeginFrame();
                gf::Tile(c, cam, 0, 0, TILE_HALF_HEIGHT, tile, false, false, 1, glow,
                         Rgb(w.groundHighlightColor));
                return RenderFrame(c, W, H);
            };
            const Image plain = draw(0), trail = draw(0.55f);
            // The middle of the tile's top.
            float x = 0, y = 0;
            cam.Project({0, TILE_HALF_HEIGHT, 0}, x, y);
            const Color a = plain.At(static_cast<int>(x), static_cast<int>(y)),
                        b = trail.At(static_cast<int>(x), static_cast<int>(y));
            EXPECT_GE(DeltaE(a, b), MIN_TRAIL_DELTA_E) << w.id << (dark ? " dark" : " light");
            if (std::getenv("MR_HAZARD_READINGS"))
                std::printf("trail %s %d: %.1f\n", w.id.c_str(), dark, DeltaE(a, b));
        }
}

// A trap shows it is armed before it kills: its warning moves, so two moments of it differ.
TEST(HazardContrastTest, AnArmedTrapSignalsItsDanger) {
    const IsoCamera cam = Camera();
    const WorldTheme& w = DefaultWorldThemes().front();
    for (int type = 0; type <= static_cast<int>(TrapType::TNTGROUND_TRAP); ++type) {
        auto at = [&](float time) {
            return Patch(w, true, false, {}, [&](Canvas& c) {
                gf::TrapPose pose;
                pose.cell = {0, 0, 0};
                pose.surface = Rgb(w.darkGround);
                pose.time = time;
                gf::Trap(c, cam, static_cast<gf::TrapLook>(type), pose);
                gf::TrapThorns(c, cam, static_cast<gf::TrapLook>(type), pose);
            });
        };
        const Reading r = Compare(at(0.05f), at(0.55f), 1.0, 0);
        EXPECT_GE(r.changed, 150) << "trap " << TrapTypeName(static_cast<TrapType>(type))
                                  << " does not pulse";
    }
}

// A field of each world with every one of its hazards and a stretch of trail, drawn through the
// field's art, kept with the screenshots (artifacts/screenshots/hazards-WORLD.png) to look at.
TEST(HazardContrastTest, AFieldOfEachWorldWithEveryHazardIsKeptAsAPicture) {
    constexpr int SW = 720, SH = 760;
    IsoCamera cam;
    cam.pixelsPerUnit = 66;
    cam.anchorX = SW / 2.0f;
    cam.anchorY = SH / 2.0f + 40;
    const std::filesystem::path dir = std::filesystem::path(MR_SOURCE_DIR) / "artifacts" / "screenshots";
    std::filesystem::create_directories(dir);
    for (const WorldTheme& w : DefaultWorldThemes()) {
        const std::vector<Hazard> hazards = HazardsOf(w);
        // The hazards on every other cell of the middle, the trail along the right edge.
        const int spots[][2] = {{-2, 2}, {0, 2}, {2, 2}, {-2, 0}, {0, 0}, {2, 0}, {-2, -2}, {0, -2}, {2, -2}};
        ASSERT_LE(hazards.size(), std::size(spots)) << w.id;
        auto hazardAt = [&](int x, int z) -> const Hazard* {
            for (size_t i = 0; i < hazards.size(); ++i)
                if (spots[i][0] == x && spots[i][1] == z) return &hazards[i];
            return nullptr;
        };
        Canvas c;
        c.BeginFrame();
        Art::Draw(c, w.worldBg, 0, 0, SW, SH, 1);
        std::vector<std::function<void()>> onTop;
        for (int s = 6; s >= -6; --s)
            for (int x = -3; x <= 3; ++x) {
                const int z = s - x;
                if (z < -3 || z > 3) continue;
                const bool dark = (x + z) % 2 == 0;
                const Color tile = Rgb(dark ? w.darkGround : w.lightGround);
                const Hazard* h = hazardAt(x, z);
                auto solid = [&](int ax, int az) {
                    const Hazard* o = hazardAt(ax, az);
                    return ax >= -3 && ax <= 3 && az >= -3 && az <= 3 && !(o && o->replacesTile);
                };
                IsoCamera here = cam;
                here.focus = {static_cast<float>(-x), 0, static_cast<float>(-z)};
                if (h && h->replacesTile) {
                    h->draw(c, here, w, dark);
                    continue;
                }
                gf::Tile(c, cam, x, z, TILE_HALF_HEIGHT, tile, !solid(x - 1, z), !solid(x, z - 1), 1,
                         x == 3 && z < 2 ? 0.55f : 0, Rgb(w.groundHighlightColor));
                if (h) onTop.push_back([&c, here, h, &w, dark] { h->draw(c, here, w, dark); });
            }
        for (auto& f : onTop) f();
        const std::string png = RenderFrame(c, SW, SH).EncodePng();
        ASSERT_GT(png.size(), 1000u) << w.id;
        std::ofstream(dir / ("hazards-" + w.id + ".png"), std::ios::binary) << png;
    }
}

}  // namespace
}  // namespace mr::gfx
