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
    entries_.clear();
    order_.clear();
    built_ = false;
}

void UiRoot::Forget(const Widget* w) {
    built_ = false;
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

// ---------------------------------------------------------------- the kept list

namespace {
constexpr Vec2 SCREEN{gfx::Canvas::WIDTH, gfx::Canvas::HEIGHT};

// Screen box of a rectangle (0,0)–(size) under a map.
Rect BoxOf(const Affine& m, Vec2 size) {
    if (m.b == 0 && m.c == 0) {
        const float w = m.a * size.x, h = m.d * size.y;
        return {w < 0 ? m.e + w : m.e, h < 0 ? m.f + h : m.f, w < 0 ? -w : w, h < 0 ? -h : h};
    }
    return m.Bounds(size);
}

Rect Union(const Rect& a, const Rect& b) {
    const float x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.x + a.w, b.x + b.w) - x0, std::max(a.y + a.h, b.y + b.h) - y0};
}

bool Overlap(const Rect& a, const Rect& b) {
    return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

bool Inside(const Rect& a, const Rect& b) {
    return a.x >= b.x && a.y >= b.y && a.x + a.w <= b.x + b.w && a.y + a.h <= b.y + b.h;
}

bool InRect(const Affine& m, Vec2 size, Vec2 screen) {
    const Vec2 local = m.Inverse().Apply(screen);
    return local.x >= 0 && local.y >= 0 && local.x <= size.x && local.y <= size.y;
}
}  // namespace

void UiRoot::WalkLayer(Node* n, int parent, int clip, int baseDepth, size_t layerStart) const {
    for (const auto& child : n->Children()) {
        if (!child->ActiveSelf() || child->IsDestroying()) continue;
        Widget* w = As<Widget>(child.get());
        if (!w) {
            WalkLayer(child.get(), parent, clip, baseDepth, layerStart);
            continue;
        }
        const int index = static_cast<int>(entries_.size());
        Panel* panel = As<Panel>(w);
        const uint64_t serial = panel ? panel->ShowSerial() : 0;
        entries_.push_back({w, parent, clip, w->depth, serial});
        const int depth = baseDepth + w->depth;
        layerScratch_.push_back({index, depth, serial, layerScratch_.size() - layerStart});
        if (panel) continue;  // its own layer
        WalkLayer(w, index, As<ScrollView>(w) ? index : clip, depth, layerStart);
    }
}

void UiRoot::CollectLayer(Node* layer, int parent, int clip) const {
    const size_t start = layerScratch_.size();
    WalkLayer(layer, parent, clip, 0, start);
    std::vector<Sortable> layerOrder(layerScratch_.begin() + static_cast<std::ptrdiff_t>(start),
                                     layerScratch_.end());
    layerScratch_.resize(start);
    std::sort(layerOrder.begin(), layerOrder.end(), [](const Sortable& a, const Sortable& b) {
        if (a.depth != b.depth) return a.depth < b.depth;
        if (a.serial != b.serial) return a.serial < b.serial;
        return a.order < b.order;
    });
    for (const Sortable& s : layerOrder) {
        order_.push_back(s.entry);
        const Entry& e = entries_[static_cast<size_t>(s.entry)];
        if (Panel* panel = As<Panel>(e.widget)) CollectLayer(panel, s.entry, e.clip);
    }
}

void UiRoot::Rebuild() const {
    entries_.clear();
    order_.clear();
    layerScratch_.clear();
    CollectLayer(&scene_.engine.Root(), -1, -1);
    builtVersion_ = scene_.engine.TreeVersion();
    built_ = true;
}

bool UiRoot::ListStillSorted() const {
    for (const Entry& e : entries_) {
        if (e.widget->depth != e.depth) return false;
        if (e.serial != 0 || e.widget->IsKind(kind::Panel))
            if (static_cast<const Panel*>(e.widget)->ShowSerial() != e.serial) return false;
    }
    return true;
}

void UiRoot::Refresh() const {
    ApplyStack();
    // The version first: entries may name widgets that are gone once the tree has changed.
    if (!built_ || builtVersion_ != scene_.engine.TreeVersion() || !ListStillSorted()) Rebuild();
    const size_t n = entries_.size();
    poses_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Entry& e = entries_[i];
        Pose& pose = poses_[i];
        if (e.parent < 0) {
            pose.matrix = e.widget->MatrixUnder({}, SCREEN, false);
            pose.alpha = std::clamp(e.widget->alpha, 0.0f, 1.0f);
        } else {
            const Pose& up = poses_[static_cast<size_t>(e.parent)];
            const Widget* p = entries_[static_cast<size_t>(e.parent)].widget;
            pose.matrix = e.widget->MatrixUnder(up.matrix, p->size, p->childrenYUp);
            pose.alpha = std::clamp(up.alpha * e.widget->alpha, 0.0f, 1.0f);
        }
        // Pictures may reach a little past their rectangle (shadows, glows, outlines).
        const Rect box = BoxOf(pose.matrix, e.widget->size);
        pose.box = box;
        const float margin = 0.5f * std::min(box.w, box.h) + 32;
        pose.own = {box.x - margin, box.y - margin, box.w + 2 * margin, box.h + 2 * margin};
        pose.reach = pose.own;
    }
    // What a widget holds widens its reach; children come after their parents.
    for (size_t i = n; i-- > 0;)
        if (entries_[i].parent >= 0) {
            Pose& up = poses_[static_cast<size_t>(entries_[i].parent)];
            up.reach = Union(up.reach, poses_[i].reach);
        }
    for (size_t i = 0; i < n; ++i) {
        const int clip = entries_[i].clip;
        Pose& pose = poses_[i];
        if (clip < 0) {
            pose.inView = true;
            pose.clipped = false;
            continue;
        }
        const Pose& view = poses_[static_cast<size_t>(clip)];
        const Rect& box = view.box;
        pose.inView = Overlap(pose.reach, box);
        // A clip only where it cuts: a turned view clips everything it holds.
        const bool square = view.matrix.b == 0 && view.matrix.c == 0;
        pose.clipped = !square || !Inside(pose.own, box);
    }
}

std::vector<Widget*> UiRoot::DrawOrder() const {
    Refresh();
    std::vector<Widget*> out;
    out.reserve(order_.size());
    for (int i : order_) out.push_back(entries_[static_cast<size_t>(i)].widget);
    return out;
}

// ---------------------------------------------------------------- drawing

void UiRoot::DrawAll(gfx::Canvas& c) {
    Refresh();
    // Dialogs stacked on dialogs darken what lies under them dim by dim: what shows through less
    // than half a colour level is left undrawn (an item's own dim counts for what lies below it).
    constexpr float UNSEEN = 1.0f / 512;
    float through = 1;  // how much of what lies under the items looked at so far shows
    size_t firstSeen = order_.size();
    while (firstSeen > 0 && through >= UNSEEN) {
        const auto i = static_cast<size_t>(order_[--firstSeen]);
        const Pose& pose = poses_[i];
        const auto* panel = As<Panel>(entries_[i].widget);
        if (panel && panel->dim && pose.alpha > 0.004f && pose.inView)
            through *= 1 - pose.alpha * static_cast<float>(panel->dimAlpha) / 255;
    }
    if (through >= UNSEEN) onDrawBackground.Invoke(c);
    for (size_t k = firstSeen; k < order_.size(); ++k) {
        const int i = order_[k];
        const Entry& e = entries_[static_cast<size_t>(i)];
        const Pose& pose = poses_[static_cast<size_t>(i)];
        const float a = pose.alpha;
        // Transparent, or scrolled out of its view: nothing of it would show.
        if (a <= 0.004f || !pose.inView) continue;
        Widget* w = e.widget;
        auto* panel = As<Panel>(w);
        if (panel && panel->dim) {
            c.Save();
            c.SetTransform(1, 0, 0, 1, 0, 0);
            c.Alpha(a);
            c.FillColor({0, 0, 0, panel->dimAlpha});
            const ScreenArea& area = scene_.Screen();
            c.FillRect(0, area.top, ScreenArea::DESIGN_W, area.Height());
            c.Restore();
        }
        const gfx::Canvas::Mark saved = c.Here();
        c.Save();
        const gfx::Canvas::Mark clipFrom = c.Here();
        const bool clipped = e.clip >= 0 && pose.clipped;
        Rect clipBox;
        if (clipped) {
            const Affine& m = poses_[static_cast<size_t>(e.clip)].matrix;
            const Vec2 size = entries_[static_cast<size_t>(e.clip)].widget->size;
            clipBox = poses_[static_cast<size_t>(e.clip)].box;
            c.SetTransform(m.a, m.b, m.c, m.d, m.e, m.f);
            c.BeginPath();
            c.Rect(0, 0, size.x, size.y);
            c.Clip();
        }
        const gfx::Canvas::Mark clipTo = c.Here();
        const Affine& m = pose.matrix;
        c.SetTransform(m.a, m.b, m.c, m.d, m.e, m.f);
        if (a < 1) c.Alpha(a);
        // A widget that draws the same every frame (a backdrop, a badge) is shown from a kept
        // picture after its second frame; sprites and labels keep their own.
        const gfx::Canvas::Mark mark = c.Here();
        w->Draw(c);
        c.KeepAsPicture(mark);
        if (c.Here().floats == mark.floats) {
            c.Cut(saved, c.Here());  // drew nothing: no state to set up either
            continue;
        }
        // A clip costs every draw under it: taken back when what was drawn lies inside it (but
        // for its antialiased edge), and the drawing with it when it lies outside.
        float drawn[4];
        if (clipped && c.DrawnBox(mark, drawn)) {
            const Rect box =
                BoxOf(m * Affine::Translate(drawn[0], drawn[1]), {drawn[2] - drawn[0], drawn[3] - drawn[1]});
            const Rect roomy{clipBox.x - 1.5f, clipBox.y - 1.5f, clipBox.w + 3, clipBox.h + 3};
            if (!Overlap(box, clipBox) && !c.ChangesPictures(mark)) {
                c.Cut(saved, c.Here());
                continue;
            }
            if (Inside(box, roomy)) c.Cut(clipFrom, clipTo);
        }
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
    Refresh();
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        const Entry& e = entries_[static_cast<size_t>(*it)];
        const Pose& pose = poses_[static_cast<size_t>(*it)];
        Widget* w = e.widget;
        // A picture that hides what lies below takes the press itself: hit-testing goes by what
        // the player sees.
        const bool hides = w->opaque && pose.alpha >= Widget::OPAQUE_ALPHA;
        if (!(w->ReceivesPointer() || hides) || pose.alpha <= 0.01f || !pose.inView) continue;
        if (e.clip >= 0 && !InRect(poses_[static_cast<size_t>(e.clip)].matrix,
                                   entries_[static_cast<size_t>(e.clip)].widget->size, p))
            continue;
        if (w->HitTest(p)) return w;
    }
    return nullptr;
}

namespace {
ScrollView* ScrollViewAround(Widget* w) {
    for (Node* n = w; n; n = n->Parent())
        if (auto* s = As<ScrollView>(n)) return s;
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
        auto* b = As<Button>(*it);
        if (!b || b->handler != name || !b->interactable || b->EffectiveAlpha() <= 0.01f) continue;
        const Vec2 centre = b->WorldMatrix().Apply({b->size.x / 2, b->size.y / 2});
        if (OnScreen(centre) && Reaches(HitTarget(centre), b)) return b->ScreenRect();
    }
    // Buttons with that handler exist but none can be reached: no falling back to their names.
    for (Widget* w : order)
        if (auto* b = As<Button>(w); b && b->handler == name) return std::nullopt;
    for (auto it = order.rbegin(); it != order.rend(); ++it)
        if ((*it)->name == name && (*it)->EffectiveAlpha() > 0.01f &&
            OnScreen((*it)->ScreenRect().Center()) && !HiddenAt(**it, (*it)->ScreenRect().Center()))
            return (*it)->ScreenRect();
    return std::nullopt;
}

bool UiRoot::HiddenAt(const Widget& target, Vec2 p) const {
    Refresh();
    for (auto it = order_.rbegin(); it != order_.rend(); ++it) {
        const Entry& e = entries_[static_cast<size_t>(*it)];
        if (e.widget == &target) return false;
        const Pose& pose = poses_[static_cast<size_t>(*it)];
        if (!e.widget->opaque || pose.alpha < Widget::OPAQUE_ALPHA || !pose.inView) continue;
        // What the target holds is drawn over it, not hiding it.
        bool inside = false;
        for (const Node* n = e.widget; n && !inside; n = n->Parent()) inside = n == &target;
        if (!inside && e.widget->HitTest(p)) return true;
    }
    return false;
}

std::string UiRoot::TapProblem(const std::string& name) const {
    if (TapTarget(name)) return {};
    const auto order = DrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto* b = As<Button>(*it);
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
            if (auto* b = As<Button>(c.get()); b && b->handler == name) return true;
            if (c->name == name && As<Widget>(c.get())) return true;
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
        auto* b = As<Button>(w);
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
