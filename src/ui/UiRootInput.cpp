// The UI root's input: which widget a press reaches, the pointer's presses, drags and clicks, and
// the driver's questions of what a tap can reach.
#include <algorithm>
#include <functional>

#include "engine/SceneContext.h"
#include "ui/Button.h"
#include "ui/Panel.h"
#include "ui/ScrollView.h"
#include "ui/UiRoot.h"
#include "ui/UiRootBoxes.h"

namespace mr::ui {

using boxes::InRect;

// Brings the poses up to date, then walks the drawing order from the top down and returns the
// first entry that takes the press. Null means the press belongs to the background.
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
        // A row half scrolled out still counts as in view, so the point itself is also tested
        // against the scroll view's rectangle. Without this the cut-off part of the row would take
        // presses outside the view.
        if (e.clip >= 0 && !InRect(poses_[static_cast<size_t>(e.clip)].matrix,
                                   entries_[static_cast<size_t>(e.clip)].widget->size, p))
            continue;
        if (w->HitTest(p)) return w;
    }
    return nullptr;
}

// Asks HitTarget first, so a button lying under another widget that takes the press does not
// count.
bool UiRoot::ClipboardButtonAt(Vec2 p) const {
    const auto* b = As<Button>(HitTarget(p));
    return b && b->writesClipboard && b->interactable;
}

namespace {
// The search starts at the widget itself, so a pressed scroll view finds itself and no handover
// takes place.
ScrollView* ScrollViewAround(Widget* w) {
    for (Node* n = w; n; n = n->Parent())
        if (auto* s = As<ScrollView>(n)) return s;
    return nullptr;
}
}  // namespace

// Stack changes asked for earlier are applied before the event, so a press meets the panels as
// they now stand. The flag then holds back changes asked for by handlers until the event is over.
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
            // A second press without a release in between ends the first one as cancelled: its
            // holder gets OnRelease but no click.
            if (pressed_ || dragTarget_) ReleasePointer(lastAt_, true);
            pressAt_ = lastAt_ = at;
            dragging_ = false;
            farthest_ = 0;
            pressed_ = HitTarget(at);
            // Settled once per press: its moves and its release then go to the background
            // listeners, even when the pointer passes over a widget.
            backgroundPress_ = pressed_ == nullptr;
            if (backgroundPress_) {
                onBackgroundPointer.Invoke(e);
                return;
            }
            // info was filled from the previous press, so the press point and the delta are set
            // afresh.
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
            // Keeps the largest distance, not the current one: a pointer that goes 60 pixels away
            // and comes back leaves 60 here, which is over CLICK_SLOP (40), so the release is no
            // click.
            farthest_ = std::max(farthest_, (at - pressAt_).Length());
            // Moving 10 pixels sends no OnDrag; reaching 15 passes the threshold of 14 and starts
            // the drag with a delta of all 15. Later moves carry only the step since the last one.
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
                    // With no pressed widget left, ReleasePointer returns before its click test.
                    pressed_ = nullptr;
                    // The scroll view is told of a press at the original point with no movement;
                    // the OnDrag below then brings the whole way gone so far.
                    PointerInfo start = info;
                    start.position = pressAt_;
                    start.delta = {};
                    dragTarget_->OnPress(start);
                }
                // No scroll view around it: the pressed widget gets the drag itself and can still
                // be clicked within CLICK_SLOP.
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
    // The hold is dropped before any callback runs, so one that asks for PointerOwner finds none;
    // the local copies carry on from here.
    pressed_ = dragTarget_ = nullptr;
    const bool dragged = dragging_;
    dragging_ = false;
    // A widget that was both pressed and dragged is skipped here, as it gets its one OnRelease
    // below.
    if (dragTarget && dragTarget != pressed) dragTarget->OnRelease(info);
    if (!pressed) return;
    pressed->OnRelease(info);
    // A draggable widget that was dragged was moved, not clicked.
    const bool clicked = !cancelled && !(dragged && pressed->draggable) && farthest_ <= CLICK_SLOP &&
                         pressed->Visible() && pressed->HitTest(at) && HitTarget(at) == pressed;
    // Comes after OnRelease. A plain button whose press wandered 30 pixels still clicks if it is
    // topmost at the release point; a draggable widget moved as far does not.
    if (clicked) pressed->OnClick(info);
}

bool UiRoot::Reaches(const Widget* hit, const Widget* target) {
    return hit == target;
}

bool UiRoot::OnScreen(Vec2 p) const {
    // The column the window shows: a row of controls that moved with a tall window's edge is on it.
    const ScreenArea& a = scene_.Screen();
    return Rect{0, a.top, ScreenArea::DESIGN_W, a.Height()}.Contains(p);
}

// Tries buttons by handler first, then widgets by name, both from the top down. It walks a copy of
// the order, since HitTarget may rebuild the kept list during the loop.
std::optional<Rect> UiRoot::TapTarget(const std::string& name) const {
    const auto order = DrawOrder();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        auto* b = As<Button>(*it);
        // When several buttons share a handler, a covered or disabled one is passed over and the
        // next one below is tried.
        if (!b || b->handler != name || !b->interactable || b->EffectiveAlpha() <= 0.01f) continue;
        const Vec2 centre = b->WorldMatrix().Apply({b->size.x / 2, b->size.y / 2});
        if (OnScreen(centre) && Reaches(HitTarget(centre), b)) return b->ScreenRect();
    }
    // Buttons with that handler exist but none can be reached: no falling back to their names.
    for (Widget* w : order)
        if (auto* b = As<Button>(w); b && b->handler == name) return std::nullopt;
    // A widget found by name need not take presses, so a label will do; its centre must be on the
    // column and not hidden by an opaque picture.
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
        // Whatever comes after the target in this walk is drawn below it and cannot hide it.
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

// Repeats TapTarget's tests in the same order on the topmost button with that handler, and reports
// the first that fails.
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
        // TapTarget has already failed, so the widget hit here is another one than the button.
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
    // Searches the whole tree from the engine's root, which also reaches nodes that DrawOrder
    // leaves out because they are not visible.
    if (exists(&scene_.engine.Root())) return "'" + name + "' is hidden";
    std::string known;
    for (const std::string& h : TappableButtons()) known += (known.empty() ? "" : ", ") + h;
    return "no button or widget called '" + name +
           "'; the buttons that can be tapped now: " + (known.empty() ? std::string("none") : known);
}

// A handler shared by several buttons is listed once, at the place of the lowest of them, even if
// TapTarget would pick a higher one.
std::vector<std::string> UiRoot::TappableButtons() const {
    std::vector<std::string> out;
    for (Widget* w : DrawOrder()) {
        auto* b = As<Button>(w);
        if (!b || b->handler.empty() || std::find(out.begin(), out.end(), b->handler) != out.end()) continue;
        if (TapTarget(b->handler)) out.push_back(b->handler);
    }
    return out;
}

}  // namespace mr::ui
