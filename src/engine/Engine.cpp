#include "engine/Engine.h"

#include <algorithm>

#include "engine/Tween.h"

namespace mr {

Engine::Engine(Logger& log) : log_(log), root_(std::make_unique<Node>("Root")) {
    root_->Attach(this);
}

Engine::~Engine() {
    // The tree goes first, while tweens_ and the other members declared after root_ still exist;
    // default member destruction would remove those before the nodes.
    root_->Teardown();
    root_.reset();
}

void Engine::UnregisterTween(Tween* t) {
    auto it = std::find(tweens_.begin(), tweens_.end(), t);
    if (it != tweens_.end()) tweens_.erase(it);
    // Tick may be walking this list, so the entry is nulled rather than erased: positions hold and
    // the loop skips it.
    std::replace(tweenScratch_.begin(), tweenScratch_.end(), t, static_cast<Tween*>(nullptr));
}

// Parents come before their children, and an inactive node hides its whole subtree. The starting
// node itself is not added.
void Engine::Collect(Node* n, std::vector<Node*>& out) {
    for (auto& c : n->Children()) {
        if (!c->ActiveSelf()) continue;
        out.push_back(c.get());
        Collect(c.get(), out);
    }
}

void Engine::Tick(double dtIn) {
    const double dt = std::clamp(dtIn, 0.0, maxDeltaTime);
    time_.unscaledDeltaTime = static_cast<float>(dt);
    time_.deltaTime = static_cast<float>(dt * time_.timeScale);
    const int64_t ticks = SecondsToTicks(dt);
    time_.realTicks += ticks;
    time_.gameTicks += time_.timeScale == 1 ? ticks : SecondsToTicks(TicksToSeconds(ticks) * time_.timeScale);
    time_.realTime = TicksToSeconds(time_.realTicks);
    time_.gameTime = TicksToSeconds(time_.gameTicks);
    ++time_.frameCount;

    onInput.Invoke();
    physics_.UpdateContacts();

    // Nodes made during this frame are updated from the next one. The lists are kept while the
    // tree keeps its shape (most frames add, remove and show nothing; what is hidden is skipped
    // where it is met), and a node whose pass does nothing leaves that pass's list once started.
    if (frameNodesVersion_ != nodesVersion_ || !frameNodesBuilt_) {
        collected_.clear();
        Collect(root_.get(), collected_);
        frameNodes_.clear();
        lateNodes_.clear();
        for (Node* n : collected_) {
            if (!n->started_ || !n->noUpdate_) frameNodes_.push_back(n);
            if (!n->started_ || !n->noLateUpdate_) lateNodes_.push_back(n);
        }
        frameNodesVersion_ = nodesVersion_;
        frameNodesBuilt_ = true;
    }
    bool idle = false;
    for (Node* n : frameNodes_) {
        if (n->IsDestroying() || !n->ActiveInHierarchy()) continue;
        if (!n->started_) {
            n->started_ = true;
            n->Start();
            if (n->IsDestroying() || !n->ActiveInHierarchy()) continue;
        }
        n->Update(time_.deltaTime);
        idle = idle || n->noUpdate_;
    }
    if (idle) std::erase_if(frameNodes_, [](const Node* n) { return n->started_ && n->noUpdate_; });

    scheduler_.AdvanceTicks(time_.gameTicks, time_.realTicks);

    tweenScratch_ = tweens_;
    for (Tween* t : tweenScratch_)
        if (t) t->Advance(time_.deltaTime, time_.unscaledDeltaTime);

    idle = false;
    for (Node* n : lateNodes_)
        if (n->started_ && !n->IsDestroying() && n->ActiveInHierarchy()) {
            n->LateUpdate(time_.deltaTime);
            idle = idle || n->noLateUpdate_;
        }
    if (idle) std::erase_if(lateNodes_, [](const Node* n) { return n->started_ && n->noLateUpdate_; });

    onEndOfFrame.Invoke();
    FlushDestroys();
    onDraw.Invoke();
}

void Engine::FlushDestroys() {
    const auto underDestroyed = [](const Node* n) {
        for (const Node* p = n->Parent(); p; p = p->Parent())
            if (p->IsDestroying()) return true;
        return false;
    };
    while (!pendingDestroy_.empty()) {
        auto batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        // A parent destroyed in the same batch takes its children with it. All of the batch is
        // sorted out before anything is freed: a parent marked before its child frees the child.
        std::erase_if(batch, underDestroyed);
        for (Node* n : batch) {
            n->Teardown();
            // What the subtree's OnDestroy marked inside it is freed with it, not in a later batch.
            std::erase_if(pendingDestroy_, [n](const Node* q) { return n->IsAncestorOf(q); });
            if (Node* parent = n->Parent()) {
                auto& sib = parent->children_;
                auto it = std::find_if(sib.begin(), sib.end(), [n](auto& p) { return p.get() == n; });
                if (it != sib.end()) sib.erase(it);
            }
            NoteTreeChange();
        }
    }
}

void Engine::ClearScene() {
    for (auto& c : root_->children_) c->Teardown();
    root_->children_.clear();
    frameNodes_.clear();
    lateNodes_.clear();
    frameNodesBuilt_ = false;
    NoteTreeChange();
    pendingDestroy_.clear();
    scheduler_.Clear();
}

std::vector<Node*> Engine::FindAllWithTag(const std::string& tag) const {
    std::vector<Node*> out;
    root_->FindAllWithTag(tag, out);
    return out;
}

// Counts the root and inactive nodes too, so an empty scene gives 1.
size_t Engine::NodeCount() const {
    size_t n = 0;
    std::vector<const Node*> stack{root_.get()};
    while (!stack.empty()) {
        const Node* x = stack.back();
        stack.pop_back();
        ++n;
        for (auto& c : x->Children()) stack.push_back(c.get());
    }
    return n;
}

}  // namespace mr
