// The run's obstacles and traps through the isometric camera.
#include "gfx/ArtField.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "gfx/ArtFieldKit.h"
#include "gfx/ArtPainter.h"

namespace mr::gfx::field {

using namespace kit;

// ---------------------------------------------------------------------------------------------
// Obstacles

void Obstacle(Canvas& c, const IsoCamera& cam, ObstacleLook look, const Vec3& b, float spin, float alpha) {
    // Discs, ovals and line widths are given in screen pixels, so world sizes are multiplied by
    // ppu for them, while Box, GroundDisc and ProjectedDisc take world units and scale by
    // themselves. A bare width such as 2 or 3 stays the same at any zoom.
    const float ppu = Ppu(cam);
    // A knocked-away obstacle tumbles: its pieces lean with the spin.
    const float lean = std::sin(spin * PI / 180) * 0.25f;
    // The lean is a shear: x moves by lean times height, so the foot stays on the base and higher
    // parts slide further. At spin 90 the lean is 0.25 and a part at height 0.8 moves 0.2 along x;
    // at 0 or 180 nothing moves. A box gets just its corner from here, so it shifts whole and
    // keeps its faces straight.
    auto at = [&](float x, float y, float z) { return b + Vec3{x + lean * y, y, z}; };
    // Drawn before the pieces so that they cover it, and raised by 0.01 to lie just over the
    // tile's top. It takes no lean, since it belongs to the ground.
    GroundShadow(c, cam, b + Vec3{0, 0.01f, 0}, 0.42f, alpha);
    // Nothing here sorts by depth: within a case, whatever is painted later covers what came
    // before. The order of the calls is therefore part of each shape, with far or lower parts
    // first.
    switch (look) {
        case ObstacleLook::Snowman: {
            Disc(c, Pr(cam, at(0, 0.24f, 0)), 0.3f * ppu, H(0xF7FBFF, alpha));
            Disc(c, Pr(cam, at(0, 0.62f, 0)), 0.21f * ppu, H(0xF2F8FF, alpha));
            // The face hangs on one projected point and is laid out in screen offsets from it, so
            // it looks straight out of the screen whatever the camera's angle.
            const P2 head = Pr(cam, at(0, 0.64f, 0));
            Disc(c, {head.x - 0.07f * ppu, head.y - 0.03f * ppu}, 0.03f * ppu, H(0x263238, alpha));
            Disc(c, {head.x + 0.07f * ppu, head.y - 0.03f * ppu}, 0.03f * ppu, H(0x263238, alpha));
            Poly(c,
                 {{head.x, head.y + 0.02f * ppu},
                  {head.x + 0.2f * ppu, head.y + 0.06f * ppu},
                  {head.x, head.y + 0.07f * ppu}},
                 H(0xFF8F00, alpha));
            Box(c, cam, at(-0.14f, 0.8f, -0.14f), {0.28f, 0.22f, 0.28f}, Color::Hex(0x37474F), alpha);
            Box(c, cam, at(-0.2f, 0.78f, -0.2f), {0.4f, 0.04f, 0.4f}, Color::Hex(0x37474F), alpha);
            break;
        }
        case ObstacleLook::IceBlock:
            // Old blue ice, dark enough to stand out on snow.
            Box(c, cam, at(-0.36f, 0, -0.36f), {0.72f, 0.72f, 0.72f}, Color::Hex(0x1254A8), alpha);
            // The streaks lie in the planes of the block's left face (x = -0.36) and its top (y =
            // 0.72), so resizing the block means moving them too.
            Line(c, Pr(cam, at(-0.36f, 0.6f, -0.2f)), Pr(cam, at(-0.36f, 0.3f, 0.2f)),
                 H(0xFFFFFF, alpha * 0.8f), 3);
            Line(c, Pr(cam, at(-0.1f, 0.72f, -0.3f)), Pr(cam, at(0.25f, 0.72f, -0.05f)),
                 H(0xFFFFFF, alpha * 0.8f), 2);
            break;
        case ObstacleLook::GiftBox: {
            Box(c, cam, at(-0.33f, 0, -0.33f), {0.66f, 0.6f, 0.66f}, Color::Hex(0xD62828), alpha);
            Box(c, cam, at(-0.35f, 0.55f, -0.35f), {0.7f, 0.12f, 0.7f}, Color::Hex(0xE53935), alpha);
            // The ribbons are thin slabs standing 0.01 proud of the lid, at -0.36 against its
            // -0.35. They reach 0.68, just over the lid's top at 0.55 + 0.12 = 0.67, so they show
            // across box and lid alike.
            Box(c, cam, at(-0.07f, 0, -0.36f), {0.14f, 0.68f, 0.02f}, Color::Hex(0xFFD447), alpha);
            Box(c, cam, at(-0.36f, 0, -0.07f), {0.02f, 0.68f, 0.14f}, Color::Hex(0xFFD447), alpha);
            const P2 top = Pr(cam, at(0, 0.7f, 0));
            Oval(c, {top.x - 0.1f * ppu, top.y - 0.06f * ppu}, 0.11f * ppu, 0.07f * ppu, H(0xFFD447, alpha));
            Oval(c, {top.x + 0.1f * ppu, top.y - 0.06f * ppu}, 0.11f * ppu, 0.07f * ppu, H(0xFFD447, alpha));
            break;
        }
        case ObstacleLook::XmasTree: {
            Box(c, cam, at(-0.08f, 0, -0.08f), {0.16f, 0.2f, 0.16f}, Color::Hex(0x6D4C41), alpha);
            // The tiers go from bottom to top, each hiding the tip of the one below. The first
            // spans heights 0.15 to 0.57 and the second starts at 0.41, so they overlap by 0.16
            // and leave no gap.
            for (int i = 0; i < 3; ++i) {
                const float y = 0.15f + i * 0.26f, hw = 0.4f - i * 0.1f;
                const P2 apex = Pr(cam, at(0, y + 0.42f, 0)), l = Pr(cam, at(-hw, y, hw)),
                         r = Pr(cam, at(hw, y, -hw)), m = Pr(cam, at(-hw, y, -hw));
                // Two faces are enough for a tier: m is the corner nearest the camera, and the
                // faces that meet there are the -x and -z ones it sees. The -z face is darker,
                // which gives the cone its edge.
                Poly(c, {l, m, apex}, H(0x0E4424, alpha));
                Poly(c, {m, r, apex}, H(0x08301A, alpha));
                Disc(c, Pr(cam, at(-hw * 0.4f, y + 0.08f, -hw * 0.6f)), 0.035f * ppu,
                     H(i % 2 ? 0xFFD447 : 0xFF5252, alpha));
            }
            const P2 star = Pr(cam, at(0, 1.02f, 0));
            c.FillColor(H(0xFFD447, alpha));
            c.BeginPath();
            // Ten points 36 degrees apart alternate between radius 0.1 and 0.04, giving five tips.
            // The first is at -90 degrees, which is straight up because screen y grows downward.
            for (int k = 0; k < 10; ++k) {
                const float a = -PI / 2 + k * PI / 5, rr = (k % 2 ? 0.04f : 0.1f) * ppu;
                if (k == 0)
                    c.MoveTo(star.x + std::cos(a) * rr, star.y + std::sin(a) * rr);
                else
                    c.LineTo(star.x + std::cos(a) * rr, star.y + std::sin(a) * rr);
            }
            c.ClosePath();
            c.Fill();
            break;
        }
        case ObstacleLook::Pumpkin: {
            const P2 p = Pr(cam, at(0, 0.28f, 0));
            const float r = 0.34f * ppu;
            // The stalk comes first so that the lobes painted next cover its foot.
            Box(c, cam, at(-0.04f, 0.5f, -0.04f), {0.08f, 0.14f, 0.08f}, Color::Hex(0x4E6B2A), alpha);
            // Outlined lobes and a lit face: it reads on the orange tiles too.
            for (float dx : {-0.42f, 0.42f, 0.0f}) {
                // Each lobe is laid over a dark oval 6 pixels larger on each radius, which leaves
                // a rim of fixed width. The middle lobe comes last, so its rim also draws the
                // seams against the two side lobes.
                Oval(c, {p.x + dx * r, p.y}, r * 0.62f + 6, r * 0.82f + 6, H(0x2A0E00, alpha));
                Oval(c, {p.x + dx * r, p.y}, r * 0.62f, r * 0.82f, H(dx == 0 ? 0xFF9F1C : 0xE87400, alpha));
            }
            // This is the pale yellow of the lit face, shared by the eyes and the mouth.
            const Color dark = H(0xFFF176, alpha);
            Poly(c,
                 {{p.x - r * 0.45f, p.y - r * 0.05f},
                  {p.x - r * 0.12f, p.y - r * 0.05f},
                  {p.x - r * 0.3f, p.y - r * 0.35f}},
                 dark);
            Poly(c,
                 {{p.x + r * 0.12f, p.y - r * 0.05f},
                  {p.x + r * 0.45f, p.y - r * 0.05f},
                  {p.x + r * 0.3f, p.y - r * 0.35f}},
                 dark);
            c.FillColor(dark);
            c.BeginPath();
            // The mouth is a crescent between two curves with the same ends. A quadratic curve
            // goes halfway to its control point, so in the middle the lower edge is at 0.42 r and
            // the upper one at 0.31 r, leaving it 0.11 r thick.
            c.MoveTo(p.x - r * 0.45f, p.y + r * 0.22f);
            c.QuadTo(p.x, p.y + r * 0.62f, p.x + r * 0.45f, p.y + r * 0.22f);
            c.QuadTo(p.x, p.y + r * 0.4f, p.x - r * 0.45f, p.y + r * 0.22f);
            c.Fill();
            break;
        }
        case ObstacleLook::Tombstone: {
            Box(c, cam, at(-0.3f, 0, -0.12f), {0.6f, 0.62f, 0.24f}, Color::Hex(0x8A8FA3), alpha);
            const Vec3 top = at(0, 0.62f, -0.12f);
            // The disc is centred on the slab's top front edge and its 0.3 radius matches half the
            // slab's 0.6 width. Its upper half makes the rounded head, while the lower half falls
            // on the slab's face.
            ProjectedDisc(c, cam, top, Vec3{0.3f, 0, 0}, Vec3{0, 0.22f, 0}, H(0x7A7F93, alpha));
            const P2 m = Pr(cam, at(0, 0.42f, -0.13f));
            Line(c, {m.x, m.y - 0.14f * ppu}, {m.x, m.y + 0.12f * ppu}, H(0x4A4F63, alpha), 3);
            Line(c, {m.x - 0.08f * ppu, m.y - 0.05f * ppu}, {m.x + 0.08f * ppu, m.y - 0.05f * ppu},
                 H(0x4A4F63, alpha), 3);
            break;
        }
        case ObstacleLook::ChipStack: {
            const uint32_t cols[] = {0xD62828, 0x212121, 0xF5F5F5, 0x1565C0, 0xD62828, 0x212121};
            for (int i = 0; i < 6; ++i) {
                // The chips are stacked upward, 0.11 apart, so each one covers part of the top of
                // the chip below. The last sits at 0.05 + 5 * 0.11 = 0.6.
                const Vec3 ctr = at(0, 0.05f + i * 0.11f, 0);
                const P2 p = Pr(cam, ctr);
                const float rx = 0.32f * ppu, ry = rx * SinE(cam);
                c.FillColor(H(cols[i], alpha).Darker(0.3f));
                // A chip's side is a rectangle hung from the middle of its top oval, with a lower
                // oval to round it off; the top oval is painted last over the joint. The cosine
                // turns a world height of 0.09 into its height on screen.
                c.FillRect(p.x - rx, p.y, 2 * rx, 0.09f * ppu * std::cos(cam.elevationDegrees * PI / 180));
                Oval(c, {p.x, p.y + 0.09f * ppu * 0.8f}, rx, ry, H(cols[i], alpha).Darker(0.3f));
                Oval(c, p, rx, ry, H(cols[i], alpha));
                Oval(c, p, rx * 0.6f, ry * 0.6f, H(0xFFFFFF, alpha * 0.35f));
            }
            break;
        }
        case ObstacleLook::Dice: {
            // This corner is at height 0, so the lean leaves it where it is. The pips are measured
            // from it and not from the base, which keeps them on the faces of the cube.
            const Vec3 m = at(-0.32f, 0, -0.32f);
            Box(c, cam, m, {0.64f, 0.64f, 0.64f}, Color::Hex(0xFAFAFA), alpha);
            const Color pip = H(0xD62828, alpha);
            // One pip on the top, two on the left face, three on the right.
            GroundDisc(c, cam, m + Vec3{0.32f, 0.64f, 0.32f}, 0.07f, pip);
            // The two radii run along y and z, so the pips lie flat in the -x face. Using t for
            // both height and depth puts them on its diagonal, 0.192 and 0.448 from the corner.
            for (float t : {0.3f, 0.7f})
                ProjectedDisc(c, cam, m + Vec3{0, t * 0.64f, t * 0.64f}, {0, 0.06f, 0}, {0, 0, 0.06f}, pip);
            // Here the radii run along x and y for the -z face, and height falls as x grows, so
            // the three pips follow the other diagonal.
            for (float t : {0.22f, 0.5f, 0.78f})
                ProjectedDisc(c, cam, m + Vec3{t * 0.64f, (1 - t) * 0.64f, 0}, {0.06f, 0, 0}, {0, 0.06f, 0},
                              pip);
            break;
        }
        case ObstacleLook::Rock: {
            const P2 p = Pr(cam, at(0, 0.25f, 0));
            const float r = 0.36f * ppu;
            Poly(c,
                 {{p.x - r, p.y + r * 0.55f},
                  {p.x - r * 0.8f, p.y - r * 0.3f},
                  {p.x - r * 0.2f, p.y - r * 0.8f},
                  {p.x + r * 0.5f, p.y - r * 0.6f},
                  {p.x + r, p.y + r * 0.1f},
                  {p.x + r * 0.7f, p.y + r * 0.6f}},
                 H(0x8D8D8D, alpha));
            // The lit patch reuses three corners of the outline and adds one inside it. Move those
            // corners in both polygons together, or the patch will leave the rock's edge.
            Poly(c,
                 {{p.x - r * 0.8f, p.y - r * 0.3f},
                  {p.x - r * 0.2f, p.y - r * 0.8f},
                  {p.x + r * 0.5f, p.y - r * 0.6f},
                  {p.x + r * 0.1f, p.y - r * 0.1f}},
                 H(0xB0B0B0, alpha));
            Disc(c, {p.x - r * 0.5f, p.y + r * 0.25f}, r * 0.18f, H(0x6E8B3D, alpha));
            break;
        }
        case ObstacleLook::Stump: {
            const P2 top = Pr(cam, at(0, 0.42f, 0)), bot = Pr(cam, at(0, 0, 0));
            const float rx = 0.3f * ppu, ry = rx * SinE(cam);
            c.FillColor(H(0x6D4C41, alpha));
            // The bark is a plain rectangle between the two oval centres. The lower oval rounds
            // its foot and the cut face, painted after it, hides its straight upper edge.
            c.FillRect(top.x - rx, top.y, 2 * rx, bot.y - top.y);
            Oval(c, bot, rx, ry, H(0x6D4C41, alpha));
            Oval(c, top, rx, ry, H(0xD7B48A, alpha));
            Oval(c, top, rx * 0.6f, ry * 0.6f, H(0xBF9668, alpha));
            Oval(c, top, rx * 0.25f, ry * 0.25f, H(0xA67C52, alpha));
            Line(c, {top.x - rx, top.y}, {bot.x - rx, bot.y}, H(0x4E342E, alpha), 2);
            break;
        }
        case ObstacleLook::StoneLantern: {
            const Color stone = Color::Hex(0x455A64);
            Box(c, cam, at(-0.3f, 0, -0.3f), {0.6f, 0.12f, 0.6f}, stone, alpha);
            Box(c, cam, at(-0.1f, 0.12f, -0.1f), {0.2f, 0.38f, 0.2f}, stone, alpha);
            Box(c, cam, at(-0.22f, 0.5f, -0.22f), {0.44f, 0.26f, 0.44f}, stone.Lighter(0.1f), alpha);
            // The lit windows float 0.005 in front of the lamp box's faces, at 0.225 against 0.22,
            // and their radii lie in the plane of the face they sit on.
            ProjectedDisc(c, cam, at(-0.1f, 0.63f, -0.225f), {0.07f, 0, 0}, {0, 0.08f, 0},
                          H(0xFFC857, alpha));
            ProjectedDisc(c, cam, at(-0.225f, 0.63f, -0.1f), {0, 0, 0.07f}, {0, 0.08f, 0},
                          H(0xFFC857, alpha));
            // The roof starts at 0.5 + 0.26 = 0.76, the top of the lamp box, and overhangs it by
            // 0.14 on each side. Like a tree's tier it needs just the two faces that meet at the
            // near corner m.
            const P2 apex = Pr(cam, at(0, 1.02f, 0)), l = Pr(cam, at(-0.36f, 0.76f, 0.36f)),
                     m = Pr(cam, at(-0.36f, 0.76f, -0.36f)), r = Pr(cam, at(0.36f, 0.76f, -0.36f));
            Poly(c, {l, m, apex}, A(stone.Darker(0.15f), alpha));
            Poly(c, {m, r, apex}, A(stone.Darker(0.3f), alpha));
            break;
        }
        case ObstacleLook::Bonsai: {
            Box(c, cam, at(-0.26f, 0, -0.26f), {0.52f, 0.2f, 0.52f}, Color::Hex(0x3E5C76), alpha);
            const P2 trunk0 = Pr(cam, at(0, 0.2f, 0)), trunk1 = Pr(cam, at(0.1f, 0.6f, -0.05f));
            Line(c, trunk0, trunk1, H(0x5D4037, alpha), 0.09f * ppu);
            // The leaf pads are listed from lowest to highest, so each later one lies over those
            // below it. Their light spot is shifted up and to the left by a fifth of the radius.
            for (auto [dx, dy, r] :
                 {std::array<float, 3>{-0.16f, 0.58f, 0.2f}, std::array<float, 3>{0.16f, 0.68f, 0.22f},
                  std::array<float, 3>{0.02f, 0.82f, 0.18f}}) {
                const P2 p = Pr(cam, at(dx, dy, 0));
                Oval(c, p, r * ppu, r * ppu * 0.7f, H(0x2E7D32, alpha));
                Oval(c, {p.x - r * ppu * 0.2f, p.y - r * ppu * 0.2f}, r * ppu * 0.6f, r * ppu * 0.4f,
                     H(0x43A047, alpha));
            }
            break;
        }
        case ObstacleLook::Wall: {
            Box(c, cam, at(-0.45f, 0, -0.45f), {0.9f, 0.6f, 0.9f}, Color::Hex(0xECEFF1), alpha);
            for (int i = 0; i < 3; ++i) {
                const float y = 0.1f + i * 0.18f;
                Box(c, cam, at(-0.46f, y, -0.46f), {0.92f, 0.07f, 0.92f}, Color::Hex(0xE53935), alpha);
            }
            break;
        }
    }
}

// ---------------------------------------------------------------------------------------------
// Traps

void Trap(Canvas& c, const IsoCamera& cam, TrapLook look, const TrapPose& t) {
    const float a = t.alpha, ppu = Ppu(cam);
    const Vec3 cell = t.cell;
    const float top = 0.25f + t.lift;
    // The plate is 0.5 thick with its top at 0.25 plus the lift, so at rest it spans -0.25 to
    // 0.25. Its height ignores cell.y while ctr adds it, so the cell must come with y = 0 or the
    // details will part from the plate.
    const Vec3 m{cell.x - 0.5f, top - 0.5f, cell.z - 0.5f};
    const Vec3 size{1, 0.5f, 1};
    const Vec3 ctr = cell + Vec3{0, top, 0};
    // Every trap wears warning stripes round its plate that throb while it waits: it says it
    // kills before it does, on any world's tiles.
    const float pulse = 0.5f + 0.5f * std::sin(t.time * 7);
    switch (look) {
        case TrapLook::Default: {
            Box(c, cam, m, size, Color::Hex(0x4A1518), a);
            const P2 p0 = Pr(cam, ctr + Vec3{-0.3f, 0, -0.3f}), p1 = Pr(cam, ctr + Vec3{0.3f, 0, 0.3f}),
                     p2 = Pr(cam, ctr + Vec3{0.3f, 0, -0.3f}), p3 = Pr(cam, ctr + Vec3{-0.3f, 0, 0.3f});
            Line(c, p0, p1, H(0xFF3D3D, a), 0.09f * ppu);
            Line(c, p2, p3, H(0xFF3D3D, a), 0.09f * ppu);
            break;
        }
        case TrapLook::Moving: {
            // A lift down to -0.02 still counts as level, so a platform barely below its rest
            // place stays a plain plate. The test before HazardRim at the end uses the same limit
            // and must change along with this one.
            if (t.lift < -0.02f) {
                // Sunk or on its way: a hole, with the platform down in it.
                Hole(c, cam, static_cast<int>(std::lround(cell.x)), static_cast<int>(std::lround(cell.z)),
                     0.25f, t.surface, a);
                // Below this depth the platform is left out and just the pit remains. At a lift of
                // -1.2 its top is at -0.95, far under the 0.25 of the mouth.
                if (t.lift > -1.2f) {
                    const P2 q0 = Pr(cam, cell + Vec3{-0.5f, 0.25f, -0.5f}),
                             q1 = Pr(cam, cell + Vec3{0.5f, 0.25f, -0.5f}),
                             q2 = Pr(cam, cell + Vec3{0.5f, 0.25f, 0.5f}),
                             q3 = Pr(cam, cell + Vec3{-0.5f, 0.25f, 0.5f});
                    // The sunken platform is painted after the hole, so without the clip its sides
                    // would run over the tiles in front. ClipToPoly saves the canvas, and the
                    // Restore below has to match it.
                    ClipToPoly(c, {q0, q1, q2, q3});
                    Box(c, cam, m, size, t.surface.Darker(0.3f), a);
                    c.Restore();
                }
                break;
            }
            Box(c, cam, m, size, t.surface, a);
            const P2 p = Pr(cam, ctr);
            const float s = 0.16f * ppu;
            Poly(c, {{p.x - s, p.y + s * 0.2f}, {p.x, p.y - s * 0.5f}, {p.x + s, p.y + s * 0.2f}},
                 A(t.surface.Darker(0.35f), a));
            break;
        }
        case TrapLook::Thorns:
        case TrapLook::Jet: {
            Box(c, cam, m, size, Color::Hex(look == TrapLook::Jet ? 0x37474F : 0x546E7A), a);
            for (int i = 0; i < 4; ++i) {
                // The low bit of i picks the x side and the next one the z side, so i = 0 to 3
                // visits the four corners. TrapThorns raises its spikes with the same offsets;
                // change both together.
                const float dx = (i % 2 ? 0.22f : -0.22f), dz = (i / 2 ? 0.22f : -0.22f);
                GroundDisc(c, cam, ctr + Vec3{dx, 0, dz}, 0.09f, H(0x1C262B, a));
            }
            break;
        }
        case TrapLook::Water: {
            // Deep water, dark enough to read on snow and on grass alike.
            Box(c, cam, m + Vec3{0, -0.06f, 0}, size, Color::Hex(t.icy ? 0x0D3B8C : 0x0B4F9C), a);
            for (int k = 0; k < 3; ++k) {
                // Three ripples run a third of a cycle apart. Each grows from 0.08 to 0.42 of a
                // unit in about 1.4 seconds and has faded to nothing when its phase wraps, so the
                // jump back isn't seen. At time 0 the radii are 0.08, 0.19 and 0.31.
                const float ph = std::fmod(t.time * 0.7f + k / 3.0f, 1.0f);
                const P2 p = Pr(cam, ctr + Vec3{0, -0.06f, 0});
                const float rx = (0.08f + 0.34f * ph) * ppu;
                c.StrokeColor(H(0xFFFFFF, a * (1 - ph) * 0.8f));
                c.LineWidth(2);
                c.BeginPath();
                c.Ellipse(p.x, p.y, rx, rx * SinE(cam));
                c.Stroke();
            }
            if (t.icy) {
                Line(c, Pr(cam, ctr + Vec3{-0.35f, -0.06f, 0.1f}), Pr(cam, ctr + Vec3{0.1f, -0.06f, -0.3f}),
                     H(0xFFFFFF, a * 0.7f), 2);
            }
            break;
        }
        case TrapLook::Fire: {
            Box(c, cam, m, size, Color::Hex(0x3E2723), a);
            for (int i = 0; i < 3; ++i) {
                const Vec3 grill = ctr + Vec3{-0.3f + i * 0.3f, 0.01f, 0};
                Line(c, Pr(cam, grill + Vec3{0, 0, -0.4f}), Pr(cam, grill + Vec3{0, 0, 0.4f}), H(0x212121, a),
                     3);
            }
            break;
        }
        case TrapLook::NeonLight: {
            Box(c, cam, m, size, Color::Hex(0x1A1030), a);
            // The tubes burn for 0.75 of every 0.9 seconds and then blink off for 0.15.
            const bool on = std::fmod(t.time, 0.9f) < 0.75f;
            const uint32_t cols[] = {0xFF4FD8, 0x4DFFEA};
            for (int i = 0; i < 2; ++i) {
                const float off = i ? 0.18f : -0.18f;
                const P2 p0 = Pr(cam, ctr + Vec3{-0.38f, 0.01f, off}),
                         p1 = Pr(cam, ctr + Vec3{0.38f, 0.01f, off});
                // A wide faint stroke under a thin solid one makes the glow. Lit, the core is
                // white and the halo carries the colour; unlit, the core shows the colour and the
                // halo nearly goes.
                Line(c, p0, p1, H(cols[i], a * (on ? 0.35f : 0.1f)), 0.16f * ppu);
                Line(c, p0, p1, H(on ? 0xFFFFFF : cols[i], a), 0.05f * ppu);
            }
            break;
        }
        case TrapLook::GuiHuo: {
            Box(c, cam, m, size, Color::Hex(0x1E1630), a);
            // The pool breathes in step with the warning stripes, its alpha moving between 0.35
            // and 0.65 of the trap's own.
            GroundDisc(c, cam, ctr, 0.4f, H(0x3DFFB5, a * (0.35f + 0.3f * pulse)));
            break;
        }
        case TrapLook::Tornado: {
            Box(c, cam, m, size, Color::Hex(0x78909C), a);
            const P2 p = Pr(cam, ctr);
            for (int k = 0; k < 3; ++k) {
                const float rx = (0.14f + 0.11f * k) * ppu;
                c.StrokeColor(H(0xECEFF1, a * 0.8f));
                c.LineWidth(2.5f);
                c.BeginPath();
                // Each ring is an arc of 4.2 radians, about two thirds of a turn, and the starts
                // are 2.1 apart, so the gaps are spread around. At 6 radians a second one turn
                // takes just over a second.
                const float a0 = t.time * 6 + k * 2.1f;
                c.Ellipse(p.x, p.y, rx, rx * SinE(cam), 0, a0, a0 + 4.2f);
                c.Stroke();
            }
            break;
        }
        case TrapLook::CashBox: {
            Box(c, cam, m, size, Color::Hex(0x5D3A1A), a);
            const Vec3 bm = ctr + Vec3{-0.32f, 0, -0.24f};
            Box(c, cam, bm, {0.64f, 0.32f, 0.48f}, Color::Hex(0x8D5A2B), a);
            Box(c, cam, bm + Vec3{0.27f, 0.12f, -0.01f}, {0.1f, 0.12f, 0.02f}, Color::Hex(0xFFD447), a);
            // Larger z is farther from the camera, so the open lid stands at z 0.44 to 0.5, behind
            // the gold, and leaves it in view. The closed lid overhangs the box by 0.02 all round.
            if (t.open) {
                // The lid stands up at the back; gold shows inside.
                GroundDisc(c, cam, bm + Vec3{0.32f, 0.33f, 0.24f}, 0.24f, H(0xFFD447, a));
                Box(c, cam, bm + Vec3{0, 0.32f, 0.44f}, {0.64f, 0.36f, 0.06f}, Color::Hex(0xA0692F), a);
            } else {
                Box(c, cam, bm + Vec3{-0.02f, 0.32f, -0.02f}, {0.68f, 0.1f, 0.52f}, Color::Hex(0xA0692F), a);
                Box(c, cam, bm + Vec3{0.28f, 0.32f, -0.03f}, {0.08f, 0.1f, 0.02f}, Color::Hex(0xFFD447), a);
            }
            break;
        }
        case TrapLook::TntGround: {
            Box(c, cam, m, size, Color::Hex(0x4E342E), a);
            const Vec3 bm = ctr + Vec3{-0.3f, 0, -0.3f};
            Box(c, cam, bm, {0.6f, 0.42f, 0.6f}, Color::Hex(0xD32F2F), a);
            Box(c, cam, bm + Vec3{-0.005f, 0.15f, -0.005f}, {0.61f, 0.12f, 0.61f}, Color::Hex(0xF5F5F5), a);
            const P2 label = Pr(cam, bm + Vec3{0.3f, 0.21f, 0});
            c.FillColor(H(0x212121, a));
            c.Text("TNT", label.x, label.y, 0.13f * ppu, TextAlign::Center, true);
            const P2 fuse0 = Pr(cam, bm + Vec3{0.3f, 0.42f, 0.3f}),
                     fuse1 = Pr(cam, bm + Vec3{0.42f, 0.6f, 0.3f});
            Line(c, fuse0, fuse1, H(0x212121, a), 2.5f);
            // The spark shows for 0.2 of every 0.3 seconds, which makes the fuse sputter.
            if (std::fmod(t.time, 0.3f) < 0.2f) Disc(c, fuse1, 0.05f * ppu, H(0xFFEB3B, a));
            break;
        }
    }
    // A sunken moving trap is skipped because Hole has already striped its mouth at tile height; a
    // rim here would sit down at the platform's level.
    if (look != TrapLook::Moving || t.lift >= -0.02f) HazardRim(c, cam, ctr, 0.5f, pulse, a);
}

// Paints what stands above the plate, so it has to follow Trap for the same pose or the plate will
// cover it. Both work out the plate's top in the same way, which keeps spikes, nozzle and flames
// seated on it.
void TrapThorns(Canvas& c, const IsoCamera& cam, TrapLook look, const TrapPose& t) {
    const float a = t.alpha, ppu = Ppu(cam);
    const Vec3 ctr = t.cell + Vec3{0, 0.25f + t.lift, 0};
    switch (look) {
        case TrapLook::Thorns: {
            // Spikes show only above the plate.
            const float out = t.thorn - 0.05f;
            // The first 0.05 of travel stays hidden. At thorn 0.55 the middle spike is 0.5 tall
            // and the corner ones 0.45.
            if (out <= 0) return;
            for (int i = 0; i < 4; ++i) {
                const float dx = (i % 2 ? 0.22f : -0.22f), dz = (i / 2 ? 0.22f : -0.22f);
                Spike(c, cam, ctr + Vec3{dx, 0, dz}, 0.09f, out * 0.9f, Color::Hex(0xCFD8DC), a);
            }
            Spike(c, cam, ctr, 0.1f, out, Color::Hex(0xECEFF1), a);
            break;
        }
        case TrapLook::Jet: {
            const float out = t.thorn;
            const Vec3 nm = ctr + Vec3{-0.13f, -0.1f, -0.13f};
            // The nozzle starts 0.1 below the plate's top, so up to that length it is still inside
            // and painting it would show it through the plate. At 0.5 it ends 0.4 above the plate
            // and the flame starts at 0.45.
            if (out > 0.1f) Box(c, cam, nm, {0.26f, out, 0.26f}, Color::Hex(0x90A4AE), a);
            if (t.flame) {
                const P2 base = Pr(cam, ctr + Vec3{0, out - 0.05f, 0});
                // The flame's height flickers between 0.7 and 1 times 1.5 units.
                const float flick = 0.85f + 0.15f * std::sin(t.time * 40);
                Flame(c, base, 0.28f * ppu, 1.5f * ppu * flick, H(0xFF6D00, a * 0.9f), H(0xFFF176, a));
            }
            break;
        }
        case TrapLook::Fire: {
            for (int i = 0; i < 3; ++i) {
                // The 2.3 radian offset keeps the three flames from rising together; each one
                // sways between 0.22 and 0.42 units in height.
                const float ph = t.time * 7 + i * 2.3f;
                const P2 base = Pr(cam, ctr + Vec3{-0.25f + i * 0.25f, 0, 0.05f * (i - 1)});
                const float h = (0.32f + 0.1f * std::sin(ph)) * ppu;
                Flame(c, base, 0.14f * ppu, h, H(0xFF5722, a * 0.9f), H(0xFFEB3B, a));
            }
            break;
        }
        case TrapLook::GuiHuo: {
            for (int i = 0; i < 3; ++i) {
                // The wisps circle the middle about a third of a turn apart, once in roughly four
                // seconds. They bob at 1.7 times that rate, so a round doesn't repeat the one
                // before.
                const float ph = t.time * 1.6f + i * 2.1f;
                const Vec3 w = ctr + Vec3{std::sin(ph) * 0.22f, 0.25f + 0.12f * std::sin(ph * 1.7f),
                                          std::cos(ph) * 0.22f};
                const P2 p = Pr(cam, w);
                Flame(c, {p.x, p.y + 0.12f * ppu}, 0.1f * ppu, 0.3f * ppu, H(0x3DFFB5, a * 0.75f),
                      H(0xD9FFF1, a * 0.9f));
            }
            break;
        }
        // The remaining looks have nothing that rises, so calling this for them draws nothing. A
        // new look with a raised part needs its own case here.
        default:
            break;
    }
}

}  // namespace mr::gfx::field
