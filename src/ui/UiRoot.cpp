#include "ui/UiRoot.h"

#include <algorithm>
#include <functional>

#include "engine/SceneContext.h"
#include "gfx/Canvas.h"
#include "ui/Button.h"
#include "ui/Panel.h"
#include "ui/ScrollView.h"

namespace mr::ui {

UiRoot::UiRoot(SceneContext& ctx) : Node("UiRoot"), scene_(ctx) {
    scene_.ui = this;
    Listen(scene_.scene.onDraw, [this](gfx::Canvas& c) { DrawAll(c); });
    Listen(scene_.engine.onEndOfFrame, [this] { ApplyStack(); });
    scene_.scene.onPointer = [this](const PointerEvent& e) { HandlePointer(e); };
}

UiRoot::~UiRoot() {
    if (scene_.ui == this) scene_.ui = nullptr;
}

void UiRoot::OnDestroy() {
    if (scene_.ui == this) scene_.ui = nullptr;
    scene_.scene.onPointer = nullptr;
    pressed_ = dragTarget_ = nullptr;
    stack_.clear();
    pendingStack_.clear();
}

void UiRoot::Forget(const Widget* w) {
    if (pressed_ == w) pressed_ = nullptr;
    if (dragTarget_ == w) dragTarget_ = nullptr;
    std::erase(stack_, w);
    std::erase_if(pendingStack_, [w](const StackChange& c) { return c.panel == w; });
}

// ---------------------------------------------------------------- panel stack

void UiRoot::RequestOpen(Panel& panel) {
    pendingStack_.push_back({&panel, true});
}

void UiRoot::RequestClose(Panel& panel) {
    pendingStack_.push_back({&panel, false});
}

void UiRoot::ApplyStack() const {
    if (dispatching_ || pendingStack_.empty()) return;
    auto changes = std::move(pendingStack_);
    pendingStack_.clear();
    for (const StackChange& c : changes) {
        std::erase(stack_, c.panel);
        if (c.open) {
            stack_.push_back(c.panel);
            // Later shows draw on top of earlier ones at the same depth.
            c.panel->showSerial_ = ++showSerial_;
        }
    }
}

const std::vector<Panel*>& UiRoot::Stack() const {
    ApplyStack();
    return stack_;
}

bool UiRoot::IsVisiblePanel(const Panel& p) {
    return p.Visible();
}

Panel* UiRoot::Top() const {
    const auto& s = Stack();
    for (auto it = s.rbegin(); it != s.rend(); ++it)
        if (IsVisiblePanel(**it)) return *it;
    return nullptr;
}

bool UiRoot::IsOpen(const Panel& panel) const {
    const auto& s = Stack();
    return std::find(s.begin(), s.end(), &panel) != s.end();
}

// ---------------------------------------------------------------- order

void UiRoot::CollectLayer(Node* layer, Widget* clip, const Affine& clipMatrix, const Frame& frame,
                          std::vector<Item>& out) const {
    struct Entry {
        Item item;
        Frame frame;  // what its children are placed in
        int depth;
        uint64_t serial;
        size_t order;
        Panel* panel;
    };
    std::vector<Entry> entries;
    std::function<void(Node*, Widget*, const Affine&, const Frame&, int)> walk =
        [&](Node* n, Widget* clipper, const Affine& clipM, const Frame& parent, int baseDepth) {
            for (const auto& child : n->Children()) {
                if (!child->ActiveSelf() || child->IsDestroying()) continue;
                auto* w = dynamic_cast<Widget*>(child.get());
                if (!w) {
                    walk(child.get(), clipper, clipM, parent, baseDepth);
                    continue;
                }
                Frame own;
                own.matrix = w->MatrixUnder(parent.matrix, parent.size, parent.yUp);
                own.size = w->size;
                own.yUp = w->childrenYUp;
                own.alpha = std::clamp(parent.alpha * w->alpha, 0.0f, 1.0f);
                const int depth = baseDepth + w->depth;
                const Item item{w, clipper, own.matrix, own.alpha, clipM};
                if (auto* p = dynamic_cast<Panel*>(w)) {
                    entries.push_back({item, own, depth, p->ShowSerial(), entries.size(), p});
                    continue;  // its own layer
                }
                entries.push_back({item, own, depth, 0, entries.size(), nullptr});
                if (dynamic_cast<ScrollView*>(w))
                    walk(w, w, own.matrix, own, depth);
                else
                    walk(w, clipper, clipM, own, depth);
            }
        };
    walk(layer, clip, clipMatrix, frame, 0);
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        if (a.depth != b.depth) return a.depth < b.depth;
        if (a.serial != b.serial) return a.serial < b.serial;
        return a.order < b.order;
    });
    for (const Entry& e : entries) {
        out.push_back(e.item);
        if (e.panel) CollectLayer(e.panel, e.item.clip, e.item.clipMatrix, e.frame, out);
    }
}

void UiRoot::Collect(std::vector<Item>& out) const {
    ApplyStack();
    Frame screen;
    screen.size = {gfx::Canvas::WIDTH, gfx::Canvas::HEIGHT};
    CollectLayer(&scene_.engine.Root(), nullptr, {}, screen, out);
}

std::vector<Widget*> UiRoot::DrawOrder() const {
    std::vector<Item> items;
    Collect(items);
    std::vector<Widget*> out;
    out.reserve(items.size());
    for (const Item& i : items) out.push_back(i.widget);
    return out;
}

// ---------------------------------------------------------------- drawing

void UiRoot::DrawAll(gfx::Canvas& c) {
    onDrawBackground.Invoke(c);
    std::vector<Item> items;
    Collect(items);
    for (const Item& item : items) {
        Widget* w = item.widget;
        const float a = item.alpha;
        if (a <= 0.004f) continue;
        auto* panel = dynamic_cast<Panel*>(w);
        if (panel && panel->dim) {
            c.Save();
            c.SetTransform(1, 0, 0, 1, 0, 0);
            c.Alpha(a);
            c.FillColor({0, 0, 0, panel->dimAlpha});
            const ScreenArea& area = scene_.Screen();
            c.FillRect(0, area.top, ScreenArea::DESIGN_W, area.Height());
            c.Restore();
        }
        c.Save();
        if (item.clip) {
            const Affine& m = item.clipMatrix;
            c.SetTransform(m.a, m.b, m.c, m.d, m.e, m.f);
            c.BeginPath();
            c.Rect(0, 0, item.clip->size.x, item.clip->size.y);
            c.Clip();
        }
        const Affine& m = item.matrix;
        c.SetTransform(m.a, m.b, m.c, m.d, m.e, m.f);
        if (a < 1) c.Alpha(a);
        w->Draw(c);
        c.Restore();
    }
    DrawSides(c);
}

void UiRoot::DrawSides(gfx::Canvas& c) const {
    const ScreenArea& a = scene_.Screen();
    if (!a.Wide() || !drawSides) return;
    // Over whatever spilled past the column's edges, so the column keeps a clean outline.
    c.Save();
    c.SetTransform(1, 0, 0, 1, 0, 0);
    drawSides(c, Rect{a.left, a.top, -a.left, a.Height()});
    drawSides(c, Rect{ScreenArea::DESIGN_W, a.top, a.right - ScreenArea::DESIGN_W, a.Height()});
    // A soft shade where the column meets its backdrop.
    c.LinearGradient(-28, 0, 0, 0, gfx::Color{0, 0, 0, 0}, gfx::Color{0, 0, 0, 110});
    c.FillRect(-28, a.top, 28, a.Height());
    c.LinearGradient(ScreenArea::DESIGN_W, 0, ScreenArea::DESIGN_W + 28, 0, gfx::Color{0, 0, 0, 110},
                     gfx::Color{0, 0, 0, 0});
    c.FillRect(ScreenArea::DESIGN_W, a.top, 28, a.Height());
    c.Restore();
}

// ---------------------------------------------------------------- input

Widget* UiRoot::HitTarget(Vec2 p) const {
    std::vector<Item> items;
    Collect(items);
    for (auto it = items.rbegin(); it != items.rend(); ++it) {
        Widget* w = it->widget;
        if (!w->ReceivesPointer() || it->alpha <= 0.01f) continue;
        if (it->clip && !it->clip->Contains(p)) continue;
        if (w->HitTest(p)) return w;
    }
    return nullptr;
}

namespace {
ScrollView* ScrollViewAround(Widget* w) {
    for (Node* n = w; n; n = n->Parent())
        if (auto* s = dynamic_cast<ScrollView*>(n)) return s;
    return nullptr;
}
}  // namespace

void UiRoot::HandlePointer(const PointerEvent& e) {
    ApplyStack();
    dispatching_ = true;
    HandlePointerEvent(e);
    dispatching_ = false;
}

void UiRoot::HandlePointerEvent(const PointerEvent& e) {
    const Vec2 at{e.x, e.y};
    PointerInfo info;
    info.position = at;
    info.pressPosition = pressAt_;
    info.delta = at - lastAt_;
    info.dragging = dragging_;
    switch (e.type) {
        case PointerEvent::Type::Down: {
            if (pressed_ || dragTarget_) ReleasePointer(lastAt_, true);
            pressAt_ = lastAt_ = at;
            dragging_ = false;
            farthest_ = 0;
            pressed_ = HitTarget(at);
            backgroundPress_ = pressed_ == nullptr;
            if (backgroundPress_) {
                onBackgroundPointer.Invoke(e);
                return;
            }
            info.pressPosition = at;
            info.delta = {};
            pressed_->OnPress(info);
            return;
        }
        case PointerEvent::Type::Move: {
            if (backgroundPress_) {
                onBackgroundPointer.Invoke(e);
                return;
            }
            if (!pressed_ && !dragTarget_) return;
            farthest_ = std::max(farthest_, (at - pressAt_).Length());
            if (!dragging_ && (at - pressAt_).Length() > DRAG_THRESHOLD) {
                dragging_ = true;
                info.dragging = true;
                info.delta = at - pressAt_;  // the whole way, so what is dragged stays under the finger
                dragTarget_ = pressed_ && pressed_->draggable ? pressed_
                              : pressed_                      ? ScrollViewAround(pressed_)
                                                              : nullptr;
                if (dragTarget_ && dragTarget_ != pressed_) {
                    // The scroll view takes over: the pressed button lets go without a click.
                    pressed_->OnRelease(info);
                    pressed_ = nullptr;
                    PointerInfo start = info;
                    start.position = pressAt_;
                    start.delta = {};
                    dragTarget_->OnPress(start);
                }
                if (!dragTarget_) dragTarget_ = pressed_;
            }
            lastAt_ = at;
            if (dragging_ && dragTarget_) dragTarget_->OnDrag(info);
            return;
        }
        case PointerEvent::Type::Up:
        case PointerEvent::Type::Cancel: {
            if (backgroundPress_) {
                backgroundPress_ = false;
                onBackgroundPointer.Invoke(e);
                return;
            }
            lastAt_ = at;
            ReleasePointer(at, e.type == PointerEvent::Type::Cancel);
            return;
        }
    }
}

void UiRoot::ReleasePointer(Vec2 at, bool cancelled) {
    PointerInfo info;
    info.position = at;
    info.pressPosition = pressAt_;
    info.dragging = dragging_;
    Widget* pressed = pressed_;
    Widget* dragTarget = dragTarget_;
    pressed_ = dragTarget_ = nullptr;
    const bool dragged = dragging_;
    dragging_ = false;
    if (dragTarget && dragTarget != pressed) dragTarget->OnRelease(info);
    if (!pressed) return;
    pressed->OnRelease(info);
    // A draggable widget that was dragged was moved, not clicked.
    const bool clicked = !cancelled && !(dragged && pressed->draggable) && farthest_ <= CLICK_SLOP &&
                         pressed->Visible() && pressed->HitTest(at) && HitTarget(at) == pressed;
    if (clicked) pressed->OnClick(info);
}

// ---------------------------------------------------------------- queries

bool UiRoot::Reaches(const Widget* hit, const Widget* target) {
    return hit == target;
}

bool UiRoot::OnScreen(Vec2 p) const {
    // The column the window shows: a row of controls that moved with a tall window's edge is on it.
    const ScreenArea& a = scene_.Screen();
    return Rect{0, a.top, ScreenArea::DESIGN_W, a.Height()}.Contains(p);
}

std::optional<Rect> UiRoot::TapTarget(const std::string& name) const {
    const auto order = DrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto* b = dynamic_cast<Button*>(*it);
        if (!b || b->handler != name || !b->interactable || b->EffectiveAlpha() <= 0.01f) continue;
        const Vec2 centre = b->WorldMatrix().Apply({b->size.x / 2, b->size.y / 2});
        if (OnScreen(centre) && Reaches(HitTarget(centre), b)) return b->ScreenRect();
    }
    // Buttons with that handler exist but none can be reached: no falling back to their names.
    for (Widget* w : order)
        if (auto* b = dynamic_cast<Button*>(w); b && b->handler == name) return std::nullopt;
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if ((*it)->name == name && (*it)->EffectiveAlpha() > 0.01f && OnScreen((*it)->ScreenRect().Center()))
            return (*it)->ScreenRect();
    return std::nullopt;
}

std::string UiRoot::TapProblem(const std::string& name) const {
    if (TapTarget(name)) return {};
    const auto order = DrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto* b = dynamic_cast<Button*>(*it);
        if (!b || b->handler != name) continue;
        if (!b->interactable) return "button " + name + " is not interactable";
        if (b->EffectiveAlpha() <= 0.01f) return "button " + name + " is transparent";
        const Vec2 centre = b->WorldMatrix().Apply({b->size.x / 2, b->size.y / 2});
        Widget* hit = OnScreen(centre) ? HitTarget(centre) : nullptr;
        if (!hit) return "button " + name + " is out of view";
        return "button " + name + " is covered by '" + hit->name + "'";
    }
    // Not among the visible widgets: hidden or unknown?
    std::function<bool(const Node*)> exists = [&](const Node* n) {
        for (const auto& c : n->Children()) {
            if (auto* b = dynamic_cast<const Button*>(c.get()); b && b->handler == name) return true;
            if (c->name == name && dynamic_cast<const Widget*>(c.get())) return true;
            if (exists(c.get())) return true;
        }
        return false;
    };
    if (exists(&scene_.engine.Root())) return "'" + name + "' is hidden";
    std::string known;
    for (const std::string& h : TappableButtons()) known += (known.empty() ? "" : ", ") + h;
    return "no button or widget called '" + name +
           "'; the buttons that can be tapped now: " + (known.empty() ? std::string("none") : known);
}

std::vector<std::string> UiRoot::TappableButtons() const {
    std::vector<std::string> out;
    for (Widget* w : DrawOrder()) {
        auto* b = dynamic_cast<Button*>(w);
        if (!b || b->handler.empty() || std::find(out.begin(), out.end(), b->handler) != out.end()) continue;
        if (TapTarget(b->handler)) out.push_back(b->handler);
    }
    return out;
}

std::vector<std::string> UiRoot::OpenDialogs() const {
    // Bottom to top as drawn: by depth (a panel's depth counts from the widgets around it), then
    // by when it was shown.
    struct Entry {
        int depth;
        size_t index;
        const Panel* panel;
    };
    std::vector<Entry> open;
    const auto& s = Stack();
    for (size_t i = 0; i < s.size(); ++i) {
        const Panel* p = s[i];
        if (!p->isDialog || !IsVisiblePanel(*p)) continue;
        int depth = 0;
        for (const Widget* w = p; w; w = w->ParentWidget()) depth += w->depth;
        open.push_back({depth, i, p});
    }
    std::stable_sort(open.begin(), open.end(), [](const Entry& a, const Entry& b) {
        return a.depth != b.depth ? a.depth < b.depth : a.index < b.index;
    });
    std::vector<std::string> out;
    for (const Entry& e : open) out.push_back(e.panel->name);
    return out;
}

}  // namespace mr::ui
