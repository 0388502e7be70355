#include "services/KeyboardControl.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "game/GameContext.h"
#include "game/RunState.h"
#include "ui/Button.h"
#include "ui/Layers.h"
#include "ui/Panel.h"
#include "ui/UiRoot.h"

namespace mr {

namespace {
// Where a key's tap lands on the run's field: below the runner and clear of the HUD first.
constexpr ui::Vec2 FIELD_SPOTS[] = {{360, 1120}, {120, 1000}, {600, 1000},
                                    {360, 640},  {120, 500},  {600, 500}};
// The ring stands this far outside the button.
constexpr float RING_GAP = 8;

bool IsCloseHandler(const std::string& handler) {
    return handler.find("Close") != std::string::npos;
}
}  // namespace

KeyboardControl::KeyboardControl(GameContext& ctx) : ui::Widget(ctx, "KeyboardControl"), ctx_(ctx) {
    depth = ui::layer::FOCUS;  // the ring is drawn over everything
    raycastTarget = false;
    size = {gfx::Canvas::WIDTH, gfx::Canvas::HEIGHT};
    anchor = pivot = {0, 0};
    ctx_.scene.onKey = [this](const KeyEvent& e) { OnKey(e); };
    // A Shift let go while the app was away never reaches it.
    Listen(ctx_.scene.onApplicationPause, [this](bool) { shift_ = false; });
}

KeyboardControl::~KeyboardControl() {
    ctx_.scene.onKey = nullptr;
}

ui::Panel* KeyboardControl::TopDialog() const {
    if (!ctx_.ui) return nullptr;
    const auto names = ctx_.ui->OpenDialogs();
    if (names.empty()) return nullptr;
    // OpenDialogs orders by what is drawn on top; the stack holds the panels themselves.
    for (ui::Panel* p : ctx_.ui->Stack())
        if (p->isDialog && p->Visible() && p->name == names.back()) return p;
    return nullptr;
}

std::vector<ui::Button*> KeyboardControl::Focusable() const {
    std::vector<ui::Button*> out;
    ui::Panel* top = TopDialog();
    if (!top) return out;
    std::function<void(Node&)> walk = [&](Node& n) {
        for (const auto& child : n.Children()) {
            if (!child->ActiveSelf() || child->IsDestroying()) continue;
            // A panel inside this one is its own screen: its buttons are its own.
            if (auto* p = As<ui::Panel>(child.get()); p && p != top) continue;
            if (auto* b = As<ui::Button>(child.get()); b && b->interactable && b->Visible()) {
                // Only what a press at its centre would reach: nothing lies over it.
                if (ctx_.ui->HitTarget(b->ScreenRect().Center()) == b) out.push_back(b);
            }
            walk(*child);
        }
    };
    walk(*top);
    // Reading order: rows by their centres (within a few pixels is one row), then left to right.
    std::stable_sort(out.begin(), out.end(), [](ui::Button* a, ui::Button* b) {
        const ui::Vec2 ca = a->ScreenRect().Center(), cb = b->ScreenRect().Center();
        if (std::abs(ca.y - cb.y) > 12) return ca.y < cb.y;
        return ca.x < cb.x;
    });
    return out;
}

ui::Button* KeyboardControl::Focused() const {
    if (!focus_) return nullptr;
    const auto list = Focusable();
    return std::find(list.begin(), list.end(), focus_) != list.end() ? focus_ : nullptr;
}

void KeyboardControl::MoveFocus(int step) {
    const auto list = Focusable();
    if (list.empty()) {
        focus_ = nullptr;
        return;
    }
    auto it = std::find(list.begin(), list.end(), focus_);
    if (it == list.end() && step > 0) {
        // Nothing in focus yet: the panel's main button first, wherever it stands.
        const ui::Panel* top = TopDialog();
        const auto main = std::find_if(list.begin(), list.end(), [top](const ui::Button* b) {
            return top && !top->firstFocusHandler.empty() && b->handler == top->firstFocusHandler;
        });
        if (main != list.end()) {
            focus_ = *main;
            return;
        }
    }
    int i = it == list.end() ? (step > 0 ? -1 : 0) : static_cast<int>(it - list.begin());
    const int n = static_cast<int>(list.size());
    focus_ = list[static_cast<size_t>(((i + step) % n + n) % n)];
}

bool KeyboardControl::TapField() {
    if (!ctx_.ui) return false;
    for (const ui::Vec2& at : FIELD_SPOTS) {
        if (ctx_.ui->HitTarget(at)) continue;
        ctx_.ui->HandlePointer({PointerEvent::Type::Down, at.x, at.y});
        ctx_.ui->HandlePointer({PointerEvent::Type::Up, at.x, at.y});
        return true;
    }
    return false;
}

bool KeyboardControl::Press(ui::Button* b) {
    if (!b) return false;
    ctx_.ui->PlaySound(b->clickSound);
    b->Click();
    return true;
}

void KeyboardControl::OnKey(const KeyEvent& e) {
    if (e.key == "Shift") {
        shift_ = e.type == KeyEvent::Type::Down;
        return;
    }
    if (e.type != KeyEvent::Type::Down || !ctx_.ui) return;
    const bool running = ctx_.runState && ctx_.runState->gameState == GameState::Playing;
    ui::Panel* top = TopDialog();
    // In a run with only its HUD up, the field is what the keys play.
    const bool onField = running && top && top->name == "GamePanel";
    if (e.key == "Tab") {
        MoveFocus(shift_ ? -1 : 1);
    } else if (e.key == "Enter" || e.key == " ") {
        if (ui::Button* b = Focused(); b && !(onField && e.key == " ")) {
            Press(b);
        } else if (onField) {
            TapField();
        }
    } else if (e.key == "Escape") {
        focus_ = nullptr;
        const auto buttons = Focusable();
        auto find = [&](const std::function<bool(const ui::Button&)>& pred) -> ui::Button* {
            for (ui::Button* b : buttons)
                if (pred(*b)) return b;
            return nullptr;
        };
        if (onField) {
            Press(find([](const ui::Button& b) { return b.handler == "BtnPause"; }));
        } else if (top && !top->escapeHandler.empty()) {
            Press(find([top](const ui::Button& b) { return b.handler == top->escapeHandler; }));
        } else {
            Press(find([](const ui::Button& b) { return IsCloseHandler(b.handler); }));
        }
    }
}

void KeyboardControl::Update(float) {
    if (focus_ && !Focused()) focus_ = nullptr;
}

void KeyboardControl::Draw(gfx::Canvas& canvas) {
    const ui::Button* b = Focused();
    if (!b) return;
    // Drawn in screen pixels, whatever this widget's own place.
    const ui::Rect r = b->ScreenRect();
    canvas.Save();
    canvas.SetTransform(1, 0, 0, 1, 0, 0);
    canvas.StrokeRoundRect(r.x - RING_GAP, r.y - RING_GAP, r.w + 2 * RING_GAP, r.h + 2 * RING_GAP, 22,
                           gfx::Color::Hex(0xFFFFFF), 6);
    canvas.StrokeRoundRect(r.x - RING_GAP - 4, r.y - RING_GAP - 4, r.w + 2 * RING_GAP + 8,
                           r.h + 2 * RING_GAP + 8, 26, gfx::Color::Hex(0x2B3A8C), 3);
    canvas.Restore();
}

}  // namespace mr
