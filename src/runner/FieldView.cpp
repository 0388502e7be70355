#include "runner/FieldView.h"

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "game/GameManager.h"
#include "gfx/Art.h"
#include "runner/GroundManager.h"
#include "runner/PlayerController.h"
#include "ui/Panel.h"
#include "ui/UiRoot.h"

namespace mr {

namespace {

// Tile colours of each world theme: dark line, light line.
struct TileColors {
    uint32_t dark, light;
};
constexpr std::array<TileColors, 6> TILE_COLORS = {{
    {0xB9D7EA, 0xF4FBFF},  // Snow
    {0xC6D4EA, 0xF2F7FF},  // Christmas
    {0x3B2A4A, 0x5A4470},  // Halloween
    {0x0F4A2B, 0x1F6E43},  // DuChang
    {0x4E8A2A, 0x7DBE4C},  // Jungle
    {0xB89B72, 0xE8D5B5},  // Japan
}};

// A body colour per character, so the player can tell its cube from the field.
gfx::Color RunnerColor(const std::string& id, bool opponent) {
    if (opponent) return gfx::Color::Hex(0xE74C3C);
    constexpr std::array<uint32_t, 7> COLORS = {0xFFB300, 0x29B6F6, 0xAB47BC, 0x66BB6A,
                                                0xFF7043, 0xEC407A, 0x26C6DA};
    const int n = std::atoi(id.c_str());
    return gfx::Color::Hex(COLORS[static_cast<size_t>(n > 0 ? n - 1 : 0) % COLORS.size()]);
}

bool Shown(const ui::Panel* panel) {
    return panel && panel->IsShown();
}

constexpr float TILE_TOP = 0, TILE_DEPTH = 0.35f;
constexpr float BODY = 0.8f;  // edge of a runner's cube
constexpr float HOP = 0.25f;  // height of the little hop of each step
// How quickly the camera closes the gap to the runner, per second.
constexpr float CAMERA_FOLLOW = 5;
// The band's middle line, x - z = 5: the camera looks down it.
constexpr float BAND_MIDDLE = 5;

}  // namespace

FieldView::FieldView(GameContext& ctx) : Node("FieldView"), ctx_(ctx), ui_(ctx.ui) {
    // Small enough that the band leaves the backdrop showing on both sides.
    camera_.pixelsPerUnit = 62;
    camera_.anchorY = 900;
    if (ui_) {
        Listen(ui_->onDrawBackground, [this](gfx::Canvas& c) { Draw(c); });
        Listen(ui_->onBackgroundPointer, [this](const PointerEvent& e) { OnPointer(e); });
    }
}

void FieldView::OnDestroy() {
    ui_ = nullptr;
}

PlayerController* FieldView::Player() const {
    return ctx_.gameManager ? dynamic_cast<PlayerController*>(ctx_.gameManager->mPlayerController) : nullptr;
}

bool FieldView::RunOnScreen() const {
    const GameManager* gm = ctx_.gameManager;
    if (!gm || !Player()) return false;
    if (Shown(dynamic_cast<const ui::Panel*>(gm->mergePanel))) return false;
    return gm->GetGameState() != GameState::Prepare || Shown(dynamic_cast<const ui::Panel*>(gm->gamePanel));
}

void FieldView::Update(float dt) {
    PlayerController* runner = Player();
    GameManager* gm = ctx_.gameManager;
    if (!runner || !gm || !RunOnScreen()) {
        cameraPlaced_ = false;
        return;
    }
    const Vec3 p = runner->WorldPosition();
    const float target = p.x + p.z;
    // After the finish line and once the run is over the camera stands still and lets the runner go.
    const bool finished = gm->levelSuccess && gm->currentGameMode != GameMode::Endless;
    if (!cameraPlaced_) {
        cameraPosition_ = target;
        cameraPlaced_ = true;
    } else if (!finished && gm->GetGameState() != GameState::GameOver) {
        cameraPosition_ += (target - cameraPosition_) * std::min(1.0f, CAMERA_FOLLOW * dt);
    }
    camera_.focus = {(cameraPosition_ + BAND_MIDDLE) / 2, 0, (cameraPosition_ - BAND_MIDDLE) / 2};
}

void FieldView::OnPointer(const PointerEvent& e) {
    if (e.type != PointerEvent::Type::Down || !RunOnScreen()) return;
    ++touches_;
    if (PlayerController* runner = Player()) runner->Touch();
}

void FieldView::DrawTop(gfx::Canvas& c, const Vec3& corner, const gfx::BoxLook& look) const {
    float xy[8];
    camera_.Project(corner, xy[0], xy[1]);
    camera_.Project(corner + Vec3{1, 0, 0}, xy[2], xy[3]);
    camera_.Project(corner + Vec3{1, 0, 1}, xy[4], xy[5]);
    camera_.Project(corner + Vec3{0, 0, 1}, xy[6], xy[7]);
    c.FillColor(look.top);
    c.BeginPath();
    c.Polygon(xy, 4);
    c.Fill();
    c.StrokeColor(look.outline);
    c.LineWidth(look.outlineWidth);
    c.Stroke();
}

void FieldView::Draw(gfx::Canvas& c) {
    if (!RunOnScreen()) return;
    GameManager* gm = ctx_.gameManager;
    const auto theme = static_cast<size_t>(gm->currentTheme);
    gfx::Art::Draw(c, std::string("bg_") + WorldThemeName(gm->currentTheme), 0, 0, gfx::Canvas::WIDTH,
                   gfx::Canvas::HEIGHT, 1, {}, &ctx_.log);
    const float s = cameraPosition_;

    const auto* ground = dynamic_cast<const GroundManager*>(gm->ground);
    const int finish = ground && ground->HasFinishLine() ? ground->FinishPositionNumber() : -1;
    const TileColors colors = TILE_COLORS[theme < TILE_COLORS.size() ? theme : 0];
    const gfx::BoxLook dark = gfx::BoxLook::Shaded(gfx::Color::Hex(colors.dark));
    const gfx::BoxLook light = gfx::BoxLook::Shaded(gfx::Color::Hex(colors.light));
    const gfx::BoxLook finishWhite = gfx::BoxLook::Shaded(gfx::Color::Hex(0xFAFAFA));
    const gfx::BoxLook finishBlack = gfx::BoxLook::Shaded(gfx::Color::Hex(0x263238));

    struct Drawn {
        gfx::BoxLook look;
        bool topOnly = false;  // a tile whose sides its nearer neighbours hide
    };
    std::vector<gfx::IsoCamera::Item> items;
    std::vector<Drawn> looks;
    const int across = 2 * (GroundManager::groundNumberInOneRow - 1);
    const int first = std::max(0, static_cast<int>(std::floor(s)) - ROWS_BEHIND);
    const int last = static_cast<int>(std::floor(s)) + ROWS_AHEAD;
    for (int n = first; n <= last; ++n) {
        for (int a = n % 2; a <= across; a += 2) {
            const float x = (n + a) / 2.0f, z = (n - a) / 2.0f;
            const Vec3 min{x - 0.5f, TILE_TOP - TILE_DEPTH, z - 0.5f};
            const Vec3 size{1, TILE_DEPTH, 1};
            if (!camera_.Visible(min, size)) continue;
            gfx::BoxLook look = a % 2 == 0 ? dark : light;
            if (n == finish) look = (a / 2) % 2 == 0 ? finishWhite : finishBlack;
            items.push_back({min, size, static_cast<int>(looks.size())});
            // Only the edges and the nearest row show their sides: the rest is a field of tops.
            looks.push_back({look, a > 0 && a < across && n > first});
        }
    }
    auto addRunner = [&](IRunner* r, bool opponent) {
        auto* pc = dynamic_cast<PlayerController*>(r);
        if (!pc || pc->isDie || pc->IsDestroying()) return;
        Vec3 p = pc->WorldPosition();
        p.y += std::sin(3.14159265f * pc->StepProgress()) * HOP;
        const Vec3 min{p.x - BODY / 2, p.y - BODY / 2, p.z - BODY / 2};
        items.push_back({min, {BODY, BODY, BODY}, static_cast<int>(looks.size())});
        looks.push_back({gfx::BoxLook::Shaded(RunnerColor(pc->characterId, opponent))});
    };
    addRunner(gm->otherPlayerController, true);
    addRunner(gm->mPlayerController, false);
    camera_.SortBackToFront(items);
    for (const auto& item : items)
        camera_.DrawBox(c, item.min, item.size, looks[static_cast<size_t>(item.order)].look);
}

}  // namespace mr
