/*
 * Paints the running game behind the widgets and passes presses on the field to the player's
 * runner. The UI root's background event calls Draw, which paints the backdrop, gathers the live
 * nodes of the rows, the finish line and the engine root into items_, sorts them back to front and
 * hands them to DrawItems. Runners go on to DrawRunner, which also paints the effects attached to
 * them. Visibility, fading and order all rest on the position number x + z, which grows away from
 * the camera. The list holds plain node pointers, so it is filled and painted within the same
 * call.
 */
#include "runner/FieldView.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "game/GameScreens.h"
#include "game/RunState.h"
#include "gfx/Art.h"
#include "gfx/ArtField.h"
#include "runner/CameraController.h"
#include "runner/FieldObjects.h"
#include "runner/FinishLine.h"
#include "runner/GroundManager.h"
#include "runner/Pickups.h"
#include "runner/PlayerController.h"
#include "runner/RunRunners.h"
#include "runner/TrapController.h"
#include "ui/Panel.h"
#include "ui/UiRoot.h"

namespace mr {

namespace {

namespace gf = gfx::field;

constexpr float PI = 3.14159265f;
// The far rows fade into the backdrop between these position numbers ahead of the camera, so
// rows built at the far end never pop into view.
constexpr float FADE_FROM = 15, FADE_TO = 20;
// A runner's body and how high a hop goes.
constexpr float BODY_HALF = 0.35f;
constexpr float HOP = 0.45f;
// Multiplied by the runner's vertical scale when drawn: a scale of 2 gives 2.7.
constexpr float FIGURE_SIZE = 1.35f;

// A null panel counts as not shown, so RunOnScreen can pass in the result of a cast without
// testing it.
bool Shown(const ui::Panel* panel) {
    return panel && panel->IsShown();
}

gfx::Color Rgb(uint32_t rgb) {
    return gfx::Color::Hex(rgb);
}

// The wall flag wins over the kind, so a wall's kind has no effect on its look.
gf::ObstacleLook LookOf(const FieldObstacle& o) {
    if (o.wall) return gf::ObstacleLook::Wall;
    return static_cast<gf::ObstacleLook>(static_cast<int>(o.kind));
}
// The looks are cast from these enums by number, so each pair of lists must keep the same order.
// An entry added ahead of the compared one in just one list shifts its number and stops the build
// here; the order among the earlier entries is for whoever edits them to keep equal.
static_assert(static_cast<int>(ObstacleKind::Bonsai) == static_cast<int>(gf::ObstacleLook::Bonsai));
static_assert(static_cast<int>(TrapType::TNTGROUND_TRAP) == static_cast<int>(gf::TrapLook::TntGround));
static_assert(static_cast<int>(EffectKind::Invincible) == static_cast<int>(gf::EffectLook::Invincible));

// The kind is tested before the flags, so a fill item that also carries a gem flag still looks
// like a fill item. DrawItems filters out coins first, so what reaches the last line carries a gem
// or an energy flag.
gf::PickupLook LookOf(const FieldPickup& p) {
    if (p.kind == TileThing::FillItem) return gf::PickupLook::FillItem;
    if (p.kind == TileThing::Helper) return gf::PickupLook::Helper;
    // A gem flag wins over an energy flag, as when it is taken.
    return p.isGem ? gf::PickupLook::Gem : gf::PickupLook::EnergyChip;
}

// Names the traps that Draw queues twice: once for the part in the ground and once for the part
// that stands up among the runners.
bool Rises(TrapType t) {
    return t == TrapType::THORNS_TRAP || t == TrapType::JET_TRAP || t == TrapType::FIRE_TRAP ||
           t == TrapType::GUIHUO_TRAP;
}

}  // namespace

// The fallback camera takes the run camera's fixed settings, so Camera() has a projection to
// return while no CameraController is found. With a null UI root nothing is subscribed: Draw then
// runs only when called directly, and no press arrives.
FieldView::FieldView(GameContext& ctx) : Node("FieldView"), ctx_(ctx), ui_(ctx.ui) {
    fallback_.anchorX = CameraController::ANCHOR_X;
    fallback_.anchorY = CameraController::ANCHOR_Y;
    fallback_.pixelsPerUnit = CameraController::CAMERA_PIXELS_PER_UNIT;
    fallback_.elevationDegrees = CameraController::ELEVATION;
    if (ui_) {
        Listen(ui_->onDrawBackground, [this](gfx::Canvas& c) { Draw(c); });
        Listen(ui_->onBackgroundPointer, [this](const PointerEvent& e) { OnPointer(e); });
    }
}

void FieldView::OnDestroy() {
    ui_ = nullptr;
}

PlayerController* FieldView::Player() const {
    return ctx_.runState ? PlayerRunner(*ctx_.runState) : nullptr;
}

// The camera is kept in a mutable member so that const methods can refresh it. One that is being
// destroyed is looked up again, and while the search finds nothing each call repeats it, so
// callers must expect null.
CameraController* FieldView::Cam() const {
    if (!camera_ || camera_->IsDestroying()) camera_ = CameraController::Find(ctx_.engine);
    return camera_;
}

const gfx::IsoCamera& FieldView::Camera() const {
    const CameraController* cam = Cam();
    return cam ? cam->View() : fallback_;
}

// A camera at (4, 0, 6) gives 10, on the same scale as the depth of tiles and runners. Without a
// camera the result is 0.
float FieldView::CameraPosition() const {
    const CameraController* cam = Cam();
    if (!cam) return 0;
    const Vec3 p = cam->WorldPosition();
    return p.x + p.z;
}

// Needs a run state, a player runner and the screen slots, and the merge panel must be closed.
// During Prepare the game panel must also be up; in the other states the field stays visible even
// when that panel is hidden.
bool FieldView::RunOnScreen() const {
    const RunState* run = ctx_.runState;
    if (!run || !run->mPlayerController || !ctx_.screenSlots) return false;
    const ScreenSlots& screens = *ctx_.screenSlots;
    if (Shown(As<const ui::Panel>(screens.mergePanel))) return false;
    return run->gameState != GameState::Prepare || Shown(As<const ui::Panel>(screens.gamePanel));
}

// Only the press counts, not the release or a drag, so one tap is one turn. The counter goes up
// even if no runner is found to take the touch.
void FieldView::OnPointer(const PointerEvent& e) {
    if (e.type != PointerEvent::Type::Down || !RunOnScreen()) return;
    ++touches_;
    if (PlayerController* runner = Player()) runner->Touch();
}

// The camera's own picture name comes first; without a camera, or with an empty name, the picture
// is "bg_" plus the current theme's name. The extra layers follow because Draw paints in list
// order, and a later one covers an earlier one.
std::vector<std::string> FieldView::BackdropLayers() const {
    if (!RunOnScreen()) return {};
    const CameraController* cam = Cam();
    std::vector<std::string> layers{cam && !cam->worldBg.empty()
                                        ? cam->worldBg
                                        : std::string("bg_") + WorldThemeName(ctx_.Run().currentTheme)};
    if (cam && cam->snowBackdrop) layers.emplace_back("backdrop_Snow");
    if (cam && cam->japanBackdrop) layers.emplace_back("backdrop_Japan");
    return layers;
}

void FieldView::Draw(gfx::Canvas& c) {
    if (!RunOnScreen()) return;
    auto* ground = As<GroundManager>(ctx_.Screens().ground);
    const gfx::IsoCamera& view = Camera();
    const float now = static_cast<float>(ctx_.engine.Time().gameTime);

    // The sky goes to the window's edges on a tall phone.
    const ScreenArea& area = ctx_.Screen();
    const float top = area.top, h = area.Height(), w = ScreenArea::DESIGN_W;
    for (const std::string& layer : BackdropLayers())
        gfx::Art::Draw(c, layer, 0, top, w, h, 1, {}, &ctx_.log);
    // DrawItems reads its colours through ground->world, so it must not be reached without a
    // theme. The backdrop is already painted by then.
    if (!ground || !ground->world) return;

    const float focus = CameraPosition();
    // With the camera at 10, a tile at 25 is still opaque, one at 27.5 has alpha 0.5 and one at 30
    // is gone. Things nearer than that, or behind the camera, are clamped to 1.
    auto fade = [focus](float n) {
        return std::clamp((focus + FADE_TO - n) / (FADE_TO - FADE_FROM), 0.0f, 1.0f);
    };
    // Only the height is tested, with 120 pixels to spare at both ends, so a thing whose centre is
    // just off the screen still shows the part that reaches in.
    auto onScreen = [&view, &area](const Vec3& p) {
        float x = 0, y = 0;
        view.Project(p, x, y);
        return y > area.top - 120 && y < area.bottom + 120;
    };

    // The draw list: every live thing of the field, sorted back to front.
    auto& items = items_;
    // clear() keeps the storage, so a list of about the same length needs no new memory each
    // frame.
    items.clear();
    // Rows before listIndex are passed over. The index must not be negative: the cast would make
    // it huge and the loop would see no rows at all.
    for (size_t i = static_cast<size_t>(ground->listIndex); i < ground->listGroundManager.size(); ++i) {
        FieldRow* row = ground->listGroundManager[i];
        if (!row || row->IsDestroying()) continue;
        for (const auto& child : row->Children()) {
            Node* n = child.get();
            const Vec3 p = n->WorldPosition();
            const float depth = p.x + p.z;
            // A sunk moving trap is far below its place; what shows is its place on the field.
            if (fade(depth) <= 0 || !onScreen({p.x, 0, p.z})) continue;
            if (!n->ActiveSelf()) {
                // A hidden tile is a hole the player must see coming.
                if (As<GroundTile>(n) && !n->IsDestroying()) items.push_back({depth, p.y, 0, Kind::Hole, n});
                continue;
            }
            if (As<GroundTile>(n)) {
                items.push_back({depth, p.y, 0, Kind::Tile, n});
            } else if (auto* trap = As<TrapController>(n)) {
                items.push_back({depth, p.y, 0, Kind::Trap, n});
                // The base lies on layer 0, under everything that stands. The rising part goes to
                // layer 1, where depth decides: a nearer runner covers the flame or thorns, and a
                // farther one is covered by them.
                if (Rises(trap->trapType)) items.push_back({depth, p.y + 0.3f, 1, Kind::TrapRise, n});
            } else if (As<FieldObstacle>(n)) {
                // Once an obstacle's centre is below 0 it joins the ground layer, so nearer tiles
                // are painted over it as it sinks.
                items.push_back({depth, p.y, static_cast<uint8_t>(p.y < 0 ? 0 : 1), Kind::Obstacle, n});
            } else if (As<FieldPickup>(n)) {
                items.push_back({depth, p.y, 1, Kind::Pickup, n});
            } else if (As<FieldDecoration>(n)) {
                items.push_back({depth, p.y, 1, Kind::Bat, n});
            }
        }
    }
    // One depth serves the whole line, because its tiles step by (1, 0, -1) and that leaves x + z
    // unchanged.
    if (ground->finishLine && ground->finishLine->startFinish) {
        const Vec3 p = ground->finishLine->WorldPosition();
        items.push_back({p.x + p.z, 0.3f, 0, Kind::Finish, ground->finishLine});
    }
    // Runners and free effects are taken from the engine's root. Effects that hang under a runner
    // are not found here; DrawRunner paints those.
    for (const auto& child : ctx_.engine.Root().Children()) {
        Node* n = child.get();
        if (n->IsDestroying() || !n->ActiveSelf()) continue;
        const Vec3 p = n->WorldPosition();
        if (!onScreen(p)) continue;
        if (auto* r = As<PlayerController>(n)) {
            // A runner more than 3 units down has dropped out of sight and is no longer drawn.
            if (!r->theChild.visible || p.y < -3) continue;
            // Below 0.3 a runner counts as sinking into a hole and moves to the ground layer,
            // where nearer tiles hide it.
            items.push_back({p.x + p.z, p.y, static_cast<uint8_t>(p.y < 0.3f ? 0 : 1), Kind::Runner, n});
        } else if (As<FieldEffect>(n)) {
            items.push_back({p.x + p.z, p.y, 1, Kind::Effect, n});
        }
    }
    // Layer comes first, so a tile never covers something that stands, however near the tile is.
    // Within a layer depth 12 is painted before depth 11. Depths are sums of floats, so a gap of
    // up to 0.001 counts as equal and the lower thing goes first.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (std::fabs(a.depth - b.depth) > 1e-3f) return a.depth > b.depth;
        return a.y < b.y;
    });

    DrawItems(c, view, *ground, fade, now);
    // Weather over the field: snow in the snowy themes, cherry petals in Japan.
    const E_WorldTheme theme = ground->world->theme;
    if (theme == E_WorldTheme::Snow || theme == E_WorldTheme::Christmas || theme == E_WorldTheme::Japan) {
        const bool petals = theme == E_WorldTheme::Japan;
        // Each flake's place follows from its index and the clock alone, so nothing is stored
        // between frames. Snow flake 2 at 10 s falls at 90 pixels a second: 422 + 900 = 1322 wraps
        // at 1300 to 22, which puts it at y = 12.
        for (int i = 0; i < 26; ++i) {
            const float speed = petals ? 55 : 70 + 10 * (i % 3);
            const float x =
                std::fmod(i * 131.0f + now * (petals ? 24 : 9) + 40 * std::sin(now * 0.7f + i), 740.0f) - 10;
            const float y = std::fmod(i * 211.0f + now * speed, 1300.0f) - 10;
            if (petals)
                gf::Petal(c, x, y, now * 2 + i);
            else
                c.FillCircle(x, y, 1.8f + i % 3, gfx::Color{255, 255, 255, 190});
        }
    }
}

// Expects items_ already sorted and ground.world set. The static_casts below hold because Draw
// chose each kind after an As<> test of the same type; a new Kind needs both its test there and
// its case here.
void FieldView::DrawItems(gfx::Canvas& c, const gfx::IsoCamera& view, GroundManager& groundRef,
                          const std::function<float(float)>& fade, float now) {
    GroundManager* ground = &groundRef;
    const WorldTheme& w = *ground->world;
    const gfx::Color dark = Rgb(w.darkGround), light = Rgb(w.lightGround),
                     glow = Rgb(ground->groundHighlightColor);
    // A missing tile and a hidden one both count as open, so a tile beside a hole shows its side.
    auto solid = [ground](int x, int z) {
        const GroundTile* t = ground->TileAt(x, z);
        return t && t->ActiveSelf();
    };
    for (const Item& it : items_) {
        const Vec3 p = it.node->WorldPosition();
        const float alpha = fade(it.depth);
        switch (it.kind) {
            case Kind::Tile: {
                const auto* t = static_cast<GroundTile*>(it.node);
                float shine = t->highlighted ? 0.55f : 0;
                // A tile just revealed shines at 0.8 for half a second, even if it is also
                // highlighted at 0.55. A negative revealedAt means no reveal; the value must come
                // from the same game clock as `now`.
                if (t->revealedAt >= 0 && now - t->revealedAt < 0.5f) shine = std::max(shine, 0.8f);
                // The neighbours at x - 1 and z - 1 are the ones towards the camera; the two flags
                // say whether those sides lie open.
                gf::Tile(c, view, t->x, t->z, TILE_HALF_HEIGHT, t->dark ? dark : light,
                         !solid(t->x - 1, t->z), !solid(t->x, t->z - 1), alpha, shine, glow);
                break;
            }
            case Kind::Hole: {
                const auto* t = static_cast<GroundTile*>(it.node);
                gf::Hole(c, view, t->x, t->z, TILE_HALF_HEIGHT, t->dark ? dark : light, alpha);
                break;
            }
            case Kind::Trap:
            case Kind::TrapRise: {
                const auto* t = static_cast<TrapController*>(it.node);
                // Both halves of a trap build the same pose, so the base and the rising part stay
                // in step although other things may be painted between them.
                gf::TrapPose pose;
                const bool moving = t->trapType == TrapType::MOVING_TRAP;
                pose.cell = {std::round(p.x), 0, std::round(p.z)};
                pose.lift = moving ? p.y : p.y + TILE_HALF_HEIGHT;
                pose.thornHeight = t->ThornHeight();
                // A trap without a motion object is drawn with no offset and no flame.
                pose.thorn = t->Motion() ? t->Motion()->Offset() : 0;
                pose.time = t->animTime;
                pose.flame = t->Motion() && t->Motion()->FlameShown();
                // The open state is read from a child found by name, so renaming that child would
                // leave the case drawn shut.
                pose.open = t->Find("CaseOpen") && t->Find("CaseOpen")->ActiveSelf();
                pose.icy = t->theme == E_WorldTheme::Snow;
                pose.surface = t->surfaceDark ? dark : light;
                pose.alpha = alpha;
                const auto look = static_cast<gf::TrapLook>(static_cast<int>(t->trapType));
                if (it.kind == Kind::Trap)
                    gf::Trap(c, view, look, pose);
                else
                    gf::TrapThorns(c, view, look, pose);
                break;
            }
            case Kind::Obstacle: {
                const auto* o = static_cast<FieldObstacle*>(it.node);
                // The two tilts are added into one angle, since the drawing takes a single lean.
                gf::Obstacle(c, view, LookOf(*o), p, o->localRotation.x + o->localRotation.z, alpha);
                break;
            }
            case Kind::Pickup: {
                const auto* pick = static_cast<FieldPickup*>(it.node);
                // The bob lifts only the picture; the node, and so its place in the draw order,
                // stays put.
                const Vec3 at = p + Vec3{0, pick->bob, 0};
                if (const auto* helper = As<const HelpController>(pick)) {
                    const std::string sprite = gfx::Art::CharacterSprite(helper->helperLevel);
                    gf::Helper(c, view, sprite.c_str(), at, alpha);
                    if (const HelperEmoji* e = helper->emoji; e && e->reaction != HelperEmoji::Reaction::None)
                        gf::Reaction(c, view, e->reaction == HelperEmoji::Reaction::Love, e->look, at,
                                     e->shownFor);
                } else if (pick->kind == TileThing::None ||
                           (!pick->isGem && !pick->isEnergy && pick->kind != TileThing::FillItem)) {
                    // Coins are what is left over: a pickup with no kind, or one that is neither
                    // gem, energy nor fill item. Helpers were already taken out by their type
                    // above.
                    gf::Coin(c, view, at, pick->spin, alpha);
                } else {
                    // Adding the depth to the time shifts the phase, so pickups in different rows
                    // do not move in unison.
                    gf::Pickup(c, view, LookOf(*pick), at, now + it.depth, alpha);
                }
                break;
            }
            case Kind::Bat:
                gf::Bat(c, view, p, now + it.depth * 0.7f, alpha);
                break;
            case Kind::Finish:
                gf::FinishBand(c, view, p, TILE_HALF_HEIGHT, alpha);
                break;
            case Kind::Runner:
                DrawRunner(c, view, *static_cast<PlayerController*>(it.node));
                break;
            case Kind::Effect: {
                const auto* e = static_cast<FieldEffect*>(it.node);
                gf::Effect(c, view, static_cast<gf::EffectLook>(static_cast<int>(e->kind)), p, e->age,
                           e->lifetime, Rgb(e->colorA), Rgb(e->colorB));
                break;
            }
        }
    }
}

// Paints from the bottom up: invincibility glow, shadow, figure, player mark, then the other
// attached effects. The order of these calls is the order on screen, as nothing is sorted here.
void FieldView::DrawRunner(gfx::Canvas& c, const gfx::IsoCamera& view, const PlayerController& r) {
    const Vec3 p = r.WorldPosition();
    const float share = r.StepProgress();
    const Vec3 scale = r.WorldScale().Scaled(r.theChild.scale);
    // A tint of 0 means none: effects then take the look's body colour and the figure is drawn in
    // plain white, which leaves its picture unchanged. GamePanel sets the tint when both sides run
    // the same character.
    const gfx::Color body = Rgb(r.theChild.tint ? r.theChild.tint : r.look.body);
    const bool onGround = !r.falling && p.y > 0.3f;
    if (r.effectAnchor && r.effectAnchor->ActiveSelf())
        gf::Effect(c, view, gf::EffectLook::Invincible, p, r.effectAnchor->age, 0, body, body);
    const std::string sprite = gfx::Art::CharacterSprite(r.look.level);
    const gfx::Color tint = r.theChild.tint ? Rgb(r.theChild.tint) : gfx::Color{255, 255, 255, 255};
    if (r.IsRoll()) {
        // The character itself tips over its edge, turning the way the step takes it across the
        // screen.
        const float angle = r.Moving() && r.StepIsRoll() ? 90 * share : 0;
        float ax = 0, ay = 0, bx = 0, by = 0;
        // The start and the end of the step are projected to learn whether it leads right or left
        // on the screen, which sets the sign of the turn.
        view.Project(p, ax, ay);
        view.Project(p + r.StepMove(), bx, by);
        if (onGround) gf::GroundShadow(c, view, {p.x, TILE_HALF_HEIGHT + 0.01f, p.z}, 0.4f);
        gf::RollingFigure(c, view, sprite.c_str(), p + Vec3{0, 0.02f - BODY_HALF * scale.y, 0},
                          FIGURE_SIZE * scale.y, bx >= ax ? angle : -angle, 1, tint);
    } else {
        // Half a sine wave: the hop is 0 at both ends of the step and 0.45 in the middle, where
        // the shadow shrinks from 0.36 to 0.198.
        const float hop = r.Moving() && !r.StepIsRoll() ? std::sin(PI * share) * HOP : 0;
        if (onGround) gf::GroundShadow(c, view, {p.x, TILE_HALF_HEIGHT + 0.01f, p.z}, 0.36f * (1 - hop));
        gf::Figure(c, view, sprite.c_str(), p + Vec3{0, hop - BODY_HALF + 0.02f, 0}, FIGURE_SIZE * scale.y,
                   r.theChild.yaw < 45, 1, tint);
    }
    if (r.playerMark) gf::PlayerMark(c, view, p, static_cast<float>(ctx_.engine.Time().gameTime));
    for (const auto& child : r.Children()) {
        const auto* e = As<const FieldEffect>(child.get());
        // The anchor's effect was painted beneath the figure above; without this test it would be
        // painted again on top.
        if (!e || e == r.effectAnchor || !e->ActiveSelf()) continue;
        gf::Effect(c, view, static_cast<gf::EffectLook>(static_cast<int>(e->kind)), e->WorldPosition(),
                   e->age, e->lifetime, Rgb(e->colorA), Rgb(e->colorB));
    }
}

}  // namespace mr
