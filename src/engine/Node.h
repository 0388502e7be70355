#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Cast.h"
#include "engine/Clock.h"
#include "engine/Event.h"
#include "engine/Math.h"
#include "engine/Scheduler.h"

namespace mr {

class Engine;
struct Collider;

// An object of the scene tree: name, tag, active flag, transform, children. Game classes derive
// from it. Destroy() is deferred to the end of the frame; until then the node stays in the tree.
class Node {
  public:
    explicit Node(std::string name = {});
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    std::string name;
    std::string tag;
    Vec3 localPosition;
    Vec3 localScale = Vec3::One();
    Vec3 localRotation;  // Euler angles in degrees

    // --- tree
    Node* Parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& Children() const { return children_; }
    int ChildCount() const { return static_cast<int>(children_.size()); }
    Node* Child(int i) const;
    int SiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    // Constructs a child of type T in place.
    template <class T, class... A>
    T* Add(A&&... args) {
        auto p = std::make_unique<T>(std::forward<A>(args)...);
        T* raw = p.get();
        Adopt(std::move(p));
        return raw;
    }
    // Takes ownership of a node made elsewhere (a template instance) as the last child.
    Node* Adopt(std::unique_ptr<Node> child);
    // Moves this node under another parent; with keepWorld its world position stays where it is.
    void SetParent(Node* newParent, bool keepWorld = false);
    // First descendant (depth first) with this name; a path "a/b" walks children by name.
    Node* Find(const std::string& nameOrPath) const;
    Node* FindWithTag(const std::string& tag) const;
    void FindAllWithTag(const std::string& tag, std::vector<Node*>& out) const;
    bool IsAncestorOf(const Node* n) const;

    // --- activity
    bool ActiveSelf() const { return active_; }
    // Active itself and under active ancestors: kept up to date by SetActive and re-parenting, so
    // the frame's passes read a flag instead of walking to the root for every node.
    bool ActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool on);

    // --- kind: bits that derived classes set in their constructors (see AddKind), so walks over
    // the tree tell a widget or a panel from a plain node with one bit test (As<T>, NodeKind).
    uint32_t KindBits() const { return kindBits_; }
    bool IsKind(uint32_t bits) const { return (kindBits_ & bits) == bits; }
    // The root of the checked cast (engine/Cast.h): a class below overrides it to be found.
    virtual void* CastTo(CastKey key) { return CastRoot(this, key); }

    // --- transform (rotation is visual only; positions compose by translation and scale)
    Vec3 WorldPosition() const;
    void SetWorldPosition(const Vec3& p);
    Vec3 WorldScale() const;

    // --- lifecycle
    void Destroy();
    bool IsDestroying() const { return destroying_; }
    Engine* GetEngine() const { return engine_; }
    bool Started() const { return started_; }

    // Called once before the node's first update.
    virtual void Start() {}
    // Per-frame work. The base versions do nothing and say so: a node that does not override one
    // is left out of that pass from its first frame on. So an override must never call the base
    // version (`ui::Widget::Update(dt)` is this one too): its node would stop being updated.
    virtual void Update(float /*dt*/) { noUpdate_ = true; }
    virtual void LateUpdate(float /*dt*/) { noLateUpdate_ = true; }
    // Called when the node is removed from the scene (end of frame or scene teardown).
    virtual void OnDestroy() {}
    virtual void OnActiveChanged(bool /*active*/) {}
    // A trigger contact with another collider began.
    virtual void OnTriggerEnter(Collider& /*other*/) {}

    // --- timers owned by this node (game clock unless said otherwise)
    TimerId DelayActoin(double seconds, std::function<void()> fn, ClockKind clock = ClockKind::Game);
    TimerId InvokeRepeating(const std::string& name, double first, double interval, std::function<void()> fn,
                            ClockKind clock = ClockKind::Game);
    void CancelInvoke(const std::string& name);
    bool IsInvoking(const std::string& name) const;
    TimerId StartSequence(std::unique_ptr<Sequence> seq, ClockKind clock = ClockKind::Game);
    void StopTimer(TimerId id);

    // --- event subscriptions owned by this node: they end when the node is destroyed
    template <class... Args, class F>
    void Listen(Event<Args...>& event, F&& handler) {
        connections_.push_back(event.Connect(std::forward<F>(handler)));
    }
    // Keeps a connection made elsewhere until the node is destroyed.
    void Keep(Connection c) { connections_.push_back(std::move(c)); }

    // --- physics
    Collider& AddCollider(const Vec3& center, const Vec3& size, bool isTrigger = false);
    Collider* GetCollider() const { return collider_.get(); }

  protected:
    // Marks this node as being of a kind (a bit the layer that defines the kind owns).
    void AddKind(uint32_t bit) { kindBits_ |= bit; }

  private:
    friend class Engine;
    void Attach(Engine* e);
    // Recomputes the hierarchy flag of this subtree from the parent's.
    void RefreshActiveInHierarchy();
    // The tree's shape or activity changed: the engine's walks rebuild what they keep.
    void TreeChanged(bool hidesOnly = false) const;
    void Teardown();  // OnDestroy of the subtree, cancel timers, drop colliders

    Engine* engine_ = nullptr;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::unique_ptr<Collider> collider_;
    std::vector<Connection> connections_;
    uint32_t kindBits_ = 0;
    bool active_ = true;
    bool activeInHierarchy_ = true;
    bool destroying_ = false;
    bool started_ = false;
    bool tornDown_ = false;
    bool noUpdate_ = false;      // its Update is the base one
    bool noLateUpdate_ = false;  // its LateUpdate is the base one
};

// A template scene objects are made from (a prefab): each call builds a fresh
// object tree that is not yet in the scene.
template <class T = Node>
using Template = std::function<std::unique_ptr<T>()>;

// Makes an object from a template as the last child of `parent`; null when the template is empty.
template <class T>
T* Instantiate(const Template<T>& tmpl, Node& parent) {
    if (!tmpl) return nullptr;
    std::unique_ptr<T> made = tmpl();
    if (!made) return nullptr;
    T* raw = made.get();
    parent.Adopt(std::move(made));
    return raw;
}

}  // namespace mr
