#include "screens/TutorialHand.h"

#include <algorithm>
#include <cmath>

#include "gfx/Art.h"
#include "screens/TutorialManager.h"
#include "ui/Label.h"
#include "ui/Panel.h"
#include "ui/UiBuild.h"
#include "ui/UiRoot.h"

namespace mr {

namespace {

using gfx::Color;
constexpr float PI = 3.14159265f;
// The fingertip of the "hand" picture, as a share of its square.
constexpr float TIP_X = 0.43f, TIP_Y = 0.08f;
// The text's padding in its bubble.
constexpr float BUBBLE_PAD = 18;
// Drawn above the rest of the screen that holds the hand.
constexpr int HAND_DEPTH = 900;

}  // namespace

TutorialHand::TutorialHand(GameContext& ctx, std::string name, ui::Panel& host, const std::string& textKey,
                           Aimer aim, Look look)
    : ui::Widget(ctx, std::move(name)), ctx_(ctx), host_(host), aim_(std::move(aim)), look_(look) {
    size = {gfx::Canvas::WIDTH, gfx::Canvas::HEIGHT};
    anchor = pivot = {0, 0};
    depth = HAND_DEPTH;
    const ui::UiBuild b(*this);
    text_ = &b.AddKeyLabel("text", textKey, {.size = {look.bubbleWidth - 2 * BUBBLE_PAD, 60}, .depth = 1},
                           {.fontSize = look.textSize, .color = Color::Hex(0x2B1B3F), .wrap = true});
    text_->anchor = text_->pivot = {0, 0};
    SetActive(false);
}

float TutorialHand::Now() const {
    return static_cast<float>(ctx_.engine.Time().realTime - shownAt_);
}

std::optional<HandAim> TutorialHand::Aim() const {
    return aim_ ? aim_() : std::nullopt;
}

bool TutorialHand::CanShowNow() const {
    if (!host_.Visible()) return false;
    // A dialog or screen opened over the hand's screen keeps it waiting.
    const ui::UiRoot* root = ctx_.ui;
    return !(root && root->AnyOpen([this](const ui::Panel& p) {
        return &p != &host_ && p.isDialog && p.ShowSerial() > host_.ShowSerial();
    }));
}

bool TutorialHand::Live() const {
    if (!Visible() || !CanShowNow()) return false;
    return !turns_ || turns_->HasTurn(*this);
}

void TutorialHand::Restart() {
    shownAt_ = ctx_.engine.Time().realTime;
    PlaceText();
}

std::optional<ui::Rect> TutorialHand::HandRect() const {
    const auto aim = Aim();
    if (!aim) return std::nullopt;
    const ui::Vec2 tip = aim->target.Center();
    const float s = look_.handSize;
    // Between presses the finger lifts by up to 18 pixels, down and a little to the right.
    return ui::Rect{tip.x - TIP_X * s, tip.y - TIP_Y * s, s + 8, s + 18};
}

ui::Rect TutorialHand::BubbleRect() const {
    return {text_->localPosition.x - BUBBLE_PAD, text_->localPosition.y - BUBBLE_PAD,
            text_->size.x + 2 * BUBBLE_PAD, text_->size.y + 2 * BUBBLE_PAD};
}

bool TutorialHand::Blocking() const {
    if (!Live()) return false;
    const auto aim = Aim();
    return aim && aim->hole;
}

bool TutorialHand::HitTest(ui::Vec2 screen) const {
    const auto aim = Aim();
    return aim && aim->hole && !aim->hole->Contains(screen);
}

void TutorialHand::OnActiveChanged(bool active) {
    ui::Widget::OnActiveChanged(active);
    if (!active) return;
    shownAt_ = ctx_.engine.Time().realTime;
    PlaceText();
}

bool TutorialHand::TextShown() const {
    return Live() && Aim() && (look_.textSeconds <= 0 || Now() < look_.textSeconds);
}

void TutorialHand::Update(float) {
    PlaceText();
    text_->alpha = TextShown() ? 1.0f : 0.0f;
}

void TutorialHand::PlaceText() {
    const auto aim = Aim();
    if (!aim) return;
    // Lines at the bubble's width decide its height.
    const float width = look_.bubbleWidth;
    text_->size.x = width - 2 * BUBBLE_PAD;
    const auto lines = static_cast<float>(std::max<size_t>(1, text_->Lines().size()));
    text_->size.y = lines * look_.textSize * text_->lineSpacing;
    const float h = text_->size.y + 2 * BUBBLE_PAD;
    const ui::Vec2 c = aim->target.Center();
    const float x = std::clamp(c.x - width / 2, 8.0f, gfx::Canvas::WIDTH - 8 - width);
    // Above the target when there is room, else below the hand.
    const float top = aim->target.y - 40 - h;
    const float below = aim->target.y + aim->target.h + look_.handSize + 12;
    float y = top > 120 ? top : below;
    // Lifted above what it must not hide; below the hand when that leaves no room.
    if (keepClear_) {
        const std::vector<ui::Rect> areas = keepClear_();
        for (size_t pass = 0; pass <= areas.size(); ++pass) {
            const ui::Rect bubble{x, y, width, h};
            const auto hit = std::find_if(areas.begin(), areas.end(), [&](const ui::Rect& r) {
                return bubble.x < r.x + r.w && r.x < bubble.x + bubble.w && bubble.y < r.y + r.h &&
                       r.y < bubble.y + bubble.h;
            });
            if (hit == areas.end()) break;
            y = hit->y - 12 - h;
            if (y < 120) {
                y = below;
                break;
            }
        }
    }
    text_->localPosition = {x + BUBBLE_PAD, y + BUBBLE_PAD, 0};
}

void TutorialHand::Draw(gfx::Canvas& c) {
    const auto aim = Aim();
    const bool live = Live();
    text_->alpha = TextShown() ? 1.0f : 0.0f;
    if (!live || !aim) return;
    const bool still = ctx_.ReducedMotion();
    const float t = Now();
    const ui::Vec2 at = aim->target.Center();
    const float ring = std::max(aim->target.w, aim->target.h) * 0.5f + 10;

    if (look_.spotlight) {
        // The screen darkened around a round window on the target.
        c.FillColor({0, 0, 0, 120});
        c.BeginPath();
        c.MoveTo(0, 0);
        c.LineTo(size.x, 0);
        c.LineTo(size.x, size.y);
        c.LineTo(0, size.y);
        c.ClosePath();
        // Windows wound the other way round are left out of the fill (a full turn backwards
        // runs from 2π down to 0).
        const float hole = aim->dragTo ? ring + 12 : ring;
        c.MoveTo(at.x + hole, at.y);
        c.Arc(at.x, at.y, hole, 2 * PI, 0, true);
        if (aim->dragTo) {
            const ui::Vec2 to = *aim->dragTo;
            c.MoveTo(to.x + hole, to.y);
            c.Arc(to.x, to.y, hole, 2 * PI, 0, true);
        }
        c.Fill();
    }

    // A ring that keeps spreading from the target.
    const float phase = still ? 0.5f : std::fmod(t, 1.2f) / 1.2f;
    c.StrokeColor(Color::Hex(0xFFE066, static_cast<uint8_t>(230 * (1 - phase))));
    c.LineWidth(6);
    c.BeginPath();
    c.Arc(at.x, at.y, ring * (0.7f + 0.5f * phase), 0, 2 * PI);
    c.Stroke();

    ui::Vec2 tip = at;
    float press = 0;
    if (aim->dragTo) {
        // From the first unit onto the second, then again.
        const ui::Vec2 to = *aim->dragTo;
        c.StrokeColor(Color::Hex(0xFFFFFF, 200));
        c.LineWidth(8);
        c.LineCap(1);
        c.BeginPath();
        c.MoveTo(at.x, at.y);
        c.LineTo(to.x, to.y);
        const float dx = to.x - at.x, dy = to.y - at.y;
        const float len = std::max(1.0f, std::sqrt(dx * dx + dy * dy));
        const float ux = dx / len, uy = dy / len;
        c.MoveTo(to.x - ux * 34 - uy * 22, to.y - uy * 34 + ux * 22);
        c.LineTo(to.x, to.y);
        c.LineTo(to.x - ux * 34 + uy * 22, to.y - uy * 34 - ux * 22);
        c.Stroke();
        c.LineCap(0);
        const float cycle = still ? 0.5f : std::fmod(t, 1.8f) / 1.8f;
        const float move = std::clamp((cycle - 0.2f) / 0.6f, 0.0f, 1.0f);
        const float ease = move * move * (3 - 2 * move);
        tip = {at.x + dx * ease, at.y + dy * ease};
        press = cycle < 0.85f ? 1.0f : 0.0f;
    } else {
        press = still ? 1.0f : 0.5f + 0.5f * std::sin(t * 2 * PI / 0.9f);
    }
    // The finger rests on the target and lifts a little between presses.
    const float s = look_.handSize;
    const float lift = (1 - press) * 18;
    gfx::Art::Draw(c, "hand", tip.x - TIP_X * s + lift * 0.4f, tip.y - TIP_Y * s + lift, s, s, 1, {},
                   &ctx_.log);

    // The bubble behind the text.
    if (!TextShown()) return;
    const ui::Rect r = BubbleRect();
    c.Shadow(12, 0, 4, Color{0, 0, 0, 120});
    c.FillRoundRect(r.x, r.y, r.w, r.h, 22, Color::Hex(0xFFFDF2));
    c.NoShadow();
    c.StrokeRoundRect(r.x + 2, r.y + 2, r.w - 4, r.h - 4, 20, Color::Hex(0xF5A623), 4);
}

}  // namespace mr
