// The UI root's life, its panel stack and the kept list of visible widgets that its drawing and
// its hit-testing walk.
#include "ui/UiRoot.h"

#include <algorithm>

#include "engine/SceneContext.h"
#include "gfx/Canvas.h"
#include "ui/Panel.h"
#include "ui/ScrollView.h"
#include "ui/UiRootBoxes.h"

namespace mr::ui {

using boxes::BoxOf;
using boxes::Inside;
using boxes::Overlap;
using boxes::Union;

UiRoot::UiRoot(SceneContext& ctx) : Node("UiRoot"), scene_(ctx) {
    scene_.ui = this;
    Listen(scene_.scene.onDraw, [this](gfx::Canvas& c) { DrawAll(c); });
    // Requests that nobody has applied by reading the stack during the frame are applied here.
    Listen(scene_.engine.onEndOfFrame, [this] { ApplyStack(); });
    scene_.scene.onPointer = [this](const PointerEvent& e) { HandlePointer(e); };
}

UiRoot::~UiRoot() {
    // Cleared only while it still names this root, so a root registered later is kept.
    if (scene_.ui == this) scene_.ui = nullptr;
}

void UiRoot::OnDestroy() {
    if (scene_.ui == this) scene_.ui = nullptr;
    // The handler captures this, so it must not outlive the root; the lists below hold raw
    // pointers and are emptied for the same reason.
    scene_.scene.onPointer = nullptr;
    pressed_ = dragTarget_ = nullptr;
    stack_.clear();
    pendingStack_.clear();
    entries_.clear();
    order_.clear();
    built_ = false;
}

// Drops every raw pointer to a widget that is going away. Queued requests go too, because
// ApplyStack writes a serial through them, and clearing built_ forces a rebuild before entries_ is
// read again.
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

// Requests are applied in the order they were made. While dispatching_ is set they stay queued, so
// the stack does not change under the code that is running.
void UiRoot::ApplyStack() const {
    if (dispatching_ || pendingStack_.empty()) return;
    auto changes = std::move(pendingStack_);
    pendingStack_.clear();
    for (const StackChange& c : changes) {
        // Erasing first keeps each panel in the stack at most once and moves a reopened one to the
        // top: with A, B stacked, opening A gives B, A and a new highest serial for A. Closing a
        // panel that is not stacked changes nothing.
        std::erase(stack_, c.panel);
        if (c.open) {
            stack_.push_back(c.panel);
            // Later shows draw on top of earlier ones at the same depth.
            c.panel->showSerial_ = ++showSerial_;
        }
    }
}

// Applies waiting requests first, so a panel opened a moment ago is already counted. The reference
// is to the live list, which a later call may change.
const std::vector<Panel*>& UiRoot::Stack() const {
    ApplyStack();
    return stack_;
}

bool UiRoot::IsVisiblePanel(const Panel& p) {
    return p.Visible();
}

Panel* UiRoot::Top() const {
    const auto& s = Stack();
    // Searched from the latest shown; a stacked panel can be hidden by a parent, so such panels
    // are passed over.
    for (auto it = s.rbegin(); it != s.rend(); ++it)
        if (IsVisiblePanel(**it)) return *it;
    return nullptr;
}

bool UiRoot::IsOpen(const Panel& panel) const {
    const auto& s = Stack();
    return std::find(s.begin(), s.end(), &panel) != s.end();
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
        // Depths add up along the parents: a panel of depth 5 in a widget of depth 10 sorts at 15.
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

// ---------------------------------------------------------------- the kept list

namespace {
constexpr Vec2 SCREEN{gfx::Canvas::WIDTH, gfx::Canvas::HEIGHT};
}  // namespace

// Records the active widgets of one layer, parents before their children, which Refresh relies on.
// Plain nodes are passed through, leaving parent, clip and depth as they were; an inactive or
// dying node hides its whole subtree.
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
        // The entry keeps the widget's own depth for ListStillSorted to compare, while the sort
        // below uses the depth summed within the layer.
        entries_.push_back({w, parent, clip, w->depth, serial});
        const int depth = baseDepth + w->depth;
        layerScratch_.push_back({index, depth, serial, layerScratch_.size() - layerStart});
        if (panel) continue;  // its own layer
        // A scroll view clips what it holds but is itself clipped by the view around it. Inside
        // nested views only the nearest one is recorded.
        WalkLayer(w, index, As<ScrollView>(w) ? index : clip, depth, layerStart);
    }
}

void UiRoot::CollectLayer(Node* layer, int parent, int clip) const {
    const size_t start = layerScratch_.size();
    WalkLayer(layer, parent, clip, 0, start);
    std::vector<Sortable> layerOrder(layerScratch_.begin() + static_cast<std::ptrdiff_t>(start),
                                     layerScratch_.end());
    // The layer was copied out, so the shared scratch list is cut back before the recursion below
    // uses it again.
    layerScratch_.resize(start);
    // At equal depth plain widgets, with serial 0, come first, then panels by show order: serials
    // 0, 3, 7 draw in that order. The walk order settles the remaining ties.
    std::sort(layerOrder.begin(), layerOrder.end(), [](const Sortable& a, const Sortable& b) {
        if (a.depth != b.depth) return a.depth < b.depth;
        if (a.serial != b.serial) return a.serial < b.serial;
        return a.order < b.order;
    });
    for (const Sortable& s : layerOrder) {
        order_.push_back(s.entry);
        const Entry& e = entries_[static_cast<size_t>(s.entry)];
        // A panel's contents follow it directly, before the layer's next item. The call appends to
        // entries_ and may move its storage, so e must not be used after it.
        if (Panel* panel = As<Panel>(e.widget)) CollectLayer(panel, s.entry, e.clip);
    }
}

void UiRoot::Rebuild() const {
    entries_.clear();
    order_.clear();
    layerScratch_.clear();
    // An index of -1 means no parent widget and no clipping view.
    CollectLayer(&scene_.engine.Root(), -1, -1);
    builtVersion_ = scene_.engine.TreeVersion();
    built_ = true;
}

// Compares the depths and show serials the list was sorted by with the current ones, as either can
// change while the tree stays the same. It reads through the stored widgets, so the tree version
// must be checked first.
bool UiRoot::ListStillSorted() const {
    for (const Entry& e : entries_) {
        if (e.widget->depth != e.depth) return false;
        if (e.serial != 0 || e.widget->IsKind(kind::Panel))
            if (static_cast<const Panel*>(e.widget)->ShowSerial() != e.serial) return false;
    }
    return true;
}

// The sorted list is reused while it holds, but poses are computed anew on each call. The stack is
// applied first because that changes the serials ListStillSorted compares.
void UiRoot::Refresh() const {
    ApplyStack();
    // The version first: entries may name widgets that are gone once the tree has changed.
    if (!built_ || builtVersion_ != scene_.engine.TreeVersion() || !ListStillSorted()) Rebuild();
    const size_t n = entries_.size();
    poses_.resize(n);
    for (size_t i = 0; i < n; ++i) {
        const Entry& e = entries_[i];
        Pose& pose = poses_[i];
        // A widget without a parent widget is placed against the whole screen. Others build on
        // their parent's finished pose, so alphas multiply: 0.5 inside 0.5 gives 0.25.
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
        // For a box of 200 by 60 the margin is 30 + 32 = 62, making own 324 by 184.
        const float margin = 0.5f * std::min(box.w, box.h) + 32;
        pose.own = {box.x - margin, box.y - margin, box.w + 2 * margin, box.h + 2 * margin};
        pose.reach = pose.own;
    }
    // What a widget holds widens its reach; children come after their parents.
    for (size_t i = n; i-- > 0;)
        if (entries_[i].parent >= 0) {
            // Going backwards, a child's reach already includes its own descendants, so one pass
            // carries a deep widget's extent up to the top.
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
        // Tested with reach, not own: a widget outside the view may still hold a child inside it.
        pose.inView = Overlap(pose.reach, box);
        // A clip only where it cuts: a turned view clips everything it holds.
        const bool square = view.matrix.b == 0 && view.matrix.c == 0;
        // Uses the box with its margin, so a 200 by 60 widget 50 from the view's edge is already
        // clipped, since its margin is 62.
        pose.clipped = !square || !Inside(pose.own, box);
    }
}

// Widgets from bottom to top as drawn, after bringing the list up to date.
std::vector<Widget*> UiRoot::DrawOrder() const {
    Refresh();
    std::vector<Widget*> out;
    out.reserve(order_.size());
    for (int i : order_) out.push_back(entries_[static_cast<size_t>(i)].widget);
    return out;
}

}  // namespace mr::ui
