#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Clock.h"
#include "engine/Event.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Physics.h"
#include "engine/Scheduler.h"

namespace mr {

class Tween;

// One instance of the engine: the scene tree, both clocks, timers, physics and tweens, and the frame.
// Tick(dt) is exactly one frame:
//   1. input (onInput)            2. trigger contacts      3. Start/Update of active nodes
//   4. due timers and sequences   5. tweens                6. LateUpdate of active nodes
//   7. end of frame: deferred calls, then deferred destructions     8. drawing (onDraw)
class Engine {
  public:
    explicit Engine(Logger& log);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    void Tick(double dt);

    Node& Root() { return *root_; }
    const FrameTime& Time() const { return time_; }
    float TimeScale() const { return time_.timeScale; }
    void SetTimeScale(float s) { time_.timeScale = s < 0 ? 0 : s; }
    Scheduler& Timers() { return scheduler_; }
    Physics& GetPhysics() { return physics_; }
    Logger& Log() { return log_; }

    // Frames a second the platform should aim for; vertical sync is the platform's business.
    int targetFrameRate = 60;
    bool vSync = true;
    // A frame gap longer than this (a tab switch, a debugger stop) counts as this long.
    double maxDeltaTime = 1.0 / 3.0;

    // Destroys every node under the root at once and clears timers: a scene reload.
    void ClearScene();

    // Scene queries over active and inactive nodes.
    Node* FindByName(const std::string& name) const { return root_->Find(name); }
    Node* FindWithTag(const std::string& tag) const { return root_->FindWithTag(tag); }
    std::vector<Node*> FindAllWithTag(const std::string& tag) const;

    Event<> onInput;       // the platform delivers queued input here
    Event<> onEndOfFrame;  // after deferred calls, before destructions
    Event<> onDraw;

    // Counts changes of the tree's shape and activity (children added, removed, moved or
    // reordered; a node shown, hidden or marked for destruction): what a walk over the tree keeps
    // is good for as long as this stays the same.
    uint64_t TreeVersion() const { return treeVersion_; }
    // `hidesOnly`: nodes were only hidden or marked for destruction, which the frame's own passes
    // skip as they meet them without rebuilding their lists.
    void NoteTreeChange(bool hidesOnly = false) {
        ++treeVersion_;
        if (!hidesOnly) ++nodesVersion_;
    }

    // Internal bookkeeping for nodes and tweens.
    void QueueDestroy(Node* n) { pendingDestroy_.push_back(n); }
    void RegisterTween(Tween* t) { tweens_.push_back(t); }
    void UnregisterTween(Tween* t);
    size_t NodeCount() const;

  private:
    void Collect(Node* n, std::vector<Node*>& out);
    void FlushDestroys();

    Logger& log_;
    FrameTime time_;
    Scheduler scheduler_;
    Physics physics_;
    std::unique_ptr<Node> root_;
    // The active nodes in tree order as of frameNodesVersion_, less those whose Update (or
    // LateUpdate) turned out to do nothing.
    std::vector<Node*> collected_, frameNodes_, lateNodes_;
    uint64_t frameNodesVersion_ = 0;
    bool frameNodesBuilt_ = false;
    std::vector<Node*> pendingDestroy_;
    std::vector<Tween*> tweens_;
    std::vector<Tween*> tweenScratch_;
    uint64_t treeVersion_ = 0;
    uint64_t nodesVersion_ = 0;  // like treeVersion_, less the changes that only hide nodes
};

}  // namespace mr
