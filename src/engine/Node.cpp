/*
 * Implements the scene tree: a parent owns its children through unique_ptr, while parent and
 * engine are plain back pointers. Adding or moving a node updates ownership first, then hands the
 * engine and the cached activity flag down the subtree, and then tells the engine that the tree
 * changed. Timers and colliders live in the engine, so they work only once a node is attached to
 * one, and Teardown takes them out again.
 */
#include "engine/Node.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Physics.h"

namespace mr {

Node::Node(std::string n) : name(std::move(n)) {}

Node::~Node() {
    // Does nothing when the node was torn down earlier. Otherwise OnDestroy resolves to Node's own
    // empty version here, because the derived part of this object is already gone.
    Teardown();
}

void Node::Teardown() {
    if (tornDown_) return;
    tornDown_ = true;
    // Children go first, so their OnDestroy still finds this node's connections and timers in
    // place.
    for (auto& c : children_) c->Teardown();
    connections_.clear();
    if (engine_) {
        OnDestroy();
        engine_->Timers().CancelOwner(this);
        if (collider_) engine_->GetPhysics().Unregister(collider_.get());
    }
}

void Node::TreeChanged(bool hidesOnly) const {
    if (engine_) engine_->NoteTreeChange(hidesOnly);
}

void Node::RefreshActiveInHierarchy() {
    const bool now = active_ && (!parent_ || parent_->activeInHierarchy_);
    // An unchanged flag means the descendants' flags still hold, so the walk stops here; an
    // inactive child under a reactivated parent ends its branch the same way.
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    for (auto& c : children_) c->RefreshActiveInHierarchy();
}

void Node::Attach(Engine* e) {
    if (engine_ == e) return;
    if (engine_ && collider_) engine_->GetPhysics().Unregister(collider_.get());
    engine_ = e;
    if (engine_ && collider_) engine_->GetPhysics().Register(collider_.get());
    for (auto& c : children_) c->Attach(e);
}

Node* Node::Child(int i) const {
    return i >= 0 && i < ChildCount() ? children_[static_cast<size_t>(i)].get() : nullptr;
}

int Node::SiblingIndex() const {
    if (!parent_) return 0;
    const auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return static_cast<int>(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& sib = parent_->children_;
    const int from = SiblingIndex();
    // index is the final position, counted after removal: moving A to 2 in A B C D gives B C A D.
    // Clamping lets SetAsLastSibling pass a huge number.
    index = std::clamp(index, 0, static_cast<int>(sib.size()) - 1);
    if (from == index) return;
    auto self = std::move(sib[static_cast<size_t>(from)]);
    sib.erase(sib.begin() + from);
    sib.insert(sib.begin() + index, std::move(self));
    TreeChanged();
}

Node* Node::Adopt(std::unique_ptr<Node> child) {
    Node* raw = child.get();
    if (raw->parent_) {
        // Already in a tree: re-home it instead.
        child.release();
        // The old parent's list already owns the node, so the passed pointer had to let go first;
        // two owners would delete it twice.
        raw->SetParent(this);
        return raw;
    }
    raw->parent_ = this;
    children_.push_back(std::move(child));
    raw->Attach(engine_);
    raw->RefreshActiveInHierarchy();
    raw->TreeChanged();
    return raw;
}

void Node::SetParent(Node* newParent, bool keepWorld) {
    if (newParent == parent_ || newParent == this || IsAncestorOf(newParent)) return;
    // Read before parent_ changes, since the world position is composed from the parents.
    const Vec3 world = WorldPosition();
    std::unique_ptr<Node> self;
    if (parent_) {
        auto& sib = parent_->children_;
        auto it = std::find_if(sib.begin(), sib.end(), [this](auto& p) { return p.get() == this; });
        self = std::move(*it);
        sib.erase(it);
    } else {
        self.reset(this);
    }
    parent_ = nullptr;
    if (newParent) {
        parent_ = newParent;
        newParent->children_.push_back(std::move(self));
        Attach(newParent->engine_);
    } else {
        // Unparented nodes have no owner; give them back to the engine's root instead of leaking.
        self.release();
        if (engine_) {
            parent_ = &engine_->Root();
            engine_->Root().children_.emplace_back(this);
        }
    }
    RefreshActiveInHierarchy();
    TreeChanged();
    if (keepWorld) SetWorldPosition(world);
}

bool Node::IsAncestorOf(const Node* n) const {
    for (const Node* p = n ? n->parent_ : nullptr; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

Node* Node::Find(const std::string& nameOrPath) const {
    const auto slash = nameOrPath.find('/');
    if (slash != std::string::npos) {
        const std::string head = nameOrPath.substr(0, slash);
        for (auto& c : children_)
            if (c->name == head)
                if (Node* r = c->Find(nameOrPath.substr(slash + 1))) return r;
        return nullptr;
    }
    // Direct children win over deeper matches. The last part of a path lands here too, so "a/b"
    // also finds a b deeper below a.
    for (auto& c : children_)
        if (c->name == nameOrPath) return c.get();
    for (auto& c : children_)
        if (Node* r = c->Find(nameOrPath)) return r;
    return nullptr;
}

Node* Node::FindWithTag(const std::string& t) const {
    for (auto& c : children_) {
        if (c->tag == t) return c.get();
        if (Node* r = c->FindWithTag(t)) return r;
    }
    return nullptr;
}

void Node::FindAllWithTag(const std::string& t, std::vector<Node*>& out) const {
    for (auto& c : children_) {
        if (c->tag == t) out.push_back(c.get());
        c->FindAllWithTag(t, out);
    }
}

// Only this node gets OnActiveChanged, not its descendants, and it does so even when an inactive
// ancestor keeps it hidden.
void Node::SetActive(bool on) {
    if (active_ == on) return;
    active_ = on;
    RefreshActiveInHierarchy();
    TreeChanged(!on);
    OnActiveChanged(on);
}

Vec3 Node::WorldPosition() const {
    if (!parent_) return localPosition;
    // With the parent at x 10 and scale 2, local x 3 gives 10 + 3 * 2 = 16.
    return parent_->WorldPosition() + localPosition.Scaled(parent_->WorldScale());
}

void Node::SetWorldPosition(const Vec3& p) {
    if (!parent_) {
        localPosition = p;
        return;
    }
    const Vec3 ps = parent_->WorldScale();
    const Vec3 rel = p - parent_->WorldPosition();
    // Undoes WorldPosition: (16 - 10) / 2 = 3. An axis the parent scales to 0 has no inverse and
    // gets 0.
    localPosition = {ps.x != 0 ? rel.x / ps.x : 0, ps.y != 0 ? rel.y / ps.y : 0,
                     ps.z != 0 ? rel.z / ps.z : 0};
}

Vec3 Node::WorldScale() const {
    return parent_ ? parent_->WorldScale().Scaled(localScale) : localScale;
}

void Node::Destroy() {
    if (destroying_) return;
    destroying_ = true;
    TreeChanged(true);
    if (engine_) engine_->QueueDestroy(this);
}

TimerId Node::DelayActoin(double seconds, std::function<void()> fn, ClockKind clock) {
    // Returns 0 and drops fn without an engine, so a constructor cannot start timers: Attach runs
    // later.
    if (!engine_ || destroying_) return 0;
    return engine_->Timers().Delay(this, seconds, std::move(fn), clock);
}

TimerId Node::InvokeRepeating(const std::string& n, double first, double interval, std::function<void()> fn,
                              ClockKind clock) {
    if (!engine_ || destroying_) return 0;
    return engine_->Timers().Repeat(this, n, first, interval, std::move(fn), clock);
}

void Node::CancelInvoke(const std::string& n) {
    if (engine_) engine_->Timers().Cancel(this, n);
}

bool Node::IsInvoking(const std::string& n) const {
    return engine_ && engine_->Timers().IsPending(const_cast<Node*>(this), n);
}

TimerId Node::StartSequence(std::unique_ptr<Sequence> seq, ClockKind clock) {
    if (!engine_ || destroying_) return 0;
    return engine_->Timers().Run(this, std::move(seq), clock);
}

void Node::StopTimer(TimerId id) {
    if (engine_) engine_->Timers().Cancel(id);
}

Collider& Node::AddCollider(const Vec3& center, const Vec3& size, bool isTrigger) {
    // A node has one collider: a second call reshapes it and keeps its enabled and dynamic flags.
    // Before the node is in a scene, registration waits for Attach.
    if (!collider_) {
        collider_ = std::make_unique<Collider>();
        collider_->owner = this;
        if (engine_) engine_->GetPhysics().Register(collider_.get());
    }
    collider_->center = center;
    collider_->size = size;
    collider_->isTrigger = isTrigger;
    return *collider_;
}

}  // namespace mr
