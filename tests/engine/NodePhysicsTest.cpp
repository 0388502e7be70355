/*
 * Tests the scene tree and the physics world through a real Engine that is stepped by hand. Nodes
 * are added under the root and changed directly, and then Tick runs updates, trigger checks and
 * the removal of destroyed nodes, so those effects show after a Tick and not at the call. Probe
 * nodes write into the fixture's event list or count contacts. Raycasts ask the physics world
 * directly and see moved or hidden nodes without a Tick in between.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"

namespace mr {
namespace {

constexpr double DT = 1.0 / 60.0;

// Node that records its callbacks. The log is borrowed and may be null; when given, it has to
// outlive the node, since OnDestroy writes to it during teardown.
struct Probe : Node {
    explicit Probe(std::string n, std::vector<std::string>* log = nullptr) : Node(std::move(n)), log_(log) {}
    void OnTriggerEnter(Collider& other) override {
        ++enters;
        // Copies the name, so it stays readable after the other node is gone.
        lastOther = other.owner->name;
    }
    void OnDestroy() override {
        if (log_) log_->push_back("destroy " + name);
    }
    int enters = 0;
    std::string lastOther;
    std::vector<std::string>* log_;
};

struct NodeTest : ::testing::Test {
    // Constructed before engine, which takes it in its initializer, and destroyed after it.
    Logger log;
    std::vector<std::string> events;  // outlives the engine, which tears nodes down last
    Engine engine{log};
};

TEST_F(NodeTest, DestroyedNodeCountsAsChildUntilEndOfFrame) {
    Node* parent = engine.Root().Add<Node>("parent");
    Node* a = parent->Add<Probe>("a", &events);
    parent->Add<Probe>("b", &events);
    a->Destroy();
    // Destroy just marks the node: until the Tick it stays in the child list and OnDestroy has not
    // run.
    EXPECT_EQ(parent->ChildCount(), 2);
    EXPECT_TRUE(a->IsDestroying());
    EXPECT_TRUE(events.empty());
    engine.Tick(DT);
    EXPECT_EQ(parent->ChildCount(), 1);
    EXPECT_EQ(parent->Child(0)->name, "b");
    EXPECT_EQ(events, std::vector<std::string>{"destroy a"});
}

TEST_F(NodeTest, DestroyingParentTearsDownWholeSubtreeOnce) {
    Node* parent = engine.Root().Add<Probe>("parent", &events);
    Node* child = parent->Add<Probe>("child", &events);
    child->Destroy();
    parent->Destroy();
    engine.Tick(DT);
    EXPECT_EQ(engine.Root().ChildCount(), 0);
    // One entry per node, although the child is covered both by its own Destroy and by its
    // parent's.
    EXPECT_EQ(events.size(), 2u);
}

TEST_F(NodeTest, FindByNamePathAndTagAndWorldTransform) {
    Node* board = engine.Root().Add<Node>("board");
    board->localPosition = {100, 50};
    board->localScale = {2, 2, 1};
    Node* place = board->Add<Node>("place3");
    place->localPosition = {10, 5};
    place->tag = "Place";
    engine.Root().Add<Node>("other")->tag = "Place";
    EXPECT_EQ(engine.FindByName("place3"), place);
    EXPECT_EQ(engine.Root().Find("board/place3"), place);
    EXPECT_EQ(engine.Root().Find("other/place3"), nullptr);
    EXPECT_EQ(engine.FindAllWithTag("Place").size(), 2u);
    // The parent's scale applies before its position: 100 + 2 * 10 = 120 and 50 + 2 * 5 = 60.
    EXPECT_EQ(place->WorldPosition(), (Vec3{120, 60, 0}));
    place->SetWorldPosition({140, 70});
    // The inverse of the sum above: (140 - 100) / 2 = 20 and (70 - 50) / 2 = 10.
    EXPECT_EQ(place->localPosition, (Vec3{20, 10, 0}));
    // keepWorld recomputes the local position for the new parent, so 140, 70 holds without the
    // board's offset and scale.
    place->SetParent(&engine.Root(), /*keepWorld=*/true);
    EXPECT_EQ(place->WorldPosition(), (Vec3{140, 70, 0}));
    EXPECT_EQ(board->ChildCount(), 0);
}

TEST_F(NodeTest, SiblingIndexAndInactiveSubtreeSkipsUpdates) {
    struct Counter : Node {
        using Node::Node;
        void Start() override { ++starts; }
        void Update(float) override { ++updates; }
        int starts = 0, updates = 0;
    };
    Node* parent = engine.Root().Add<Node>("p");
    auto* a = parent->Add<Counter>("a");
    auto* b = parent->Add<Counter>("b");
    b->SetSiblingIndex(0);
    EXPECT_EQ(b->SiblingIndex(), 0);
    EXPECT_EQ(a->SiblingIndex(), 1);
    engine.Tick(DT);
    parent->SetActive(false);
    engine.Tick(DT);
    engine.Tick(DT);
    // One update from the first Tick; the two after it pass over the hidden parent's subtree,
    // though a's own flag is still set.
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(a->starts, 1);
    EXPECT_FALSE(a->ActiveInHierarchy());
}

// Active in the hierarchy means active itself and under active ancestors, whatever was shown,
// hidden, moved or adopted in what order.
TEST_F(NodeTest, ActiveInHierarchyFollowsShowingHidingAndMoving) {
    Node* a = engine.Root().Add<Node>("a");
    Node* b = engine.Root().Add<Node>("b");
    Node* a1 = a->Add<Node>("a1");
    Node* a2 = a1->Add<Node>("a2");
    Node* b1 = b->Add<Node>("b1");
    // A subtree built off the scene, with a hidden node in it.
    auto loose = std::make_unique<Node>("loose");
    Node* l1 = loose->Add<Node>("l1");
    Node* l2 = l1->Add<Node>("l2");
    l1->SetActive(false);
    // loose is emptied when a later step adopts it, so the raw pointer is what keeps the node
    // reachable for the checks.
    Node* looseRaw = loose.get();
    const std::vector<Node*> all = {a, b, a1, a2, b1, looseRaw, l1, l2};
    // Works out the expected answer from scratch by climbing the parents and reading their own
    // flags, so a value that ActiveInHierarchy failed to refresh shows up as a difference.
    auto walk = [](const Node* n) {
        for (; n; n = n->Parent())
            if (!n->ActiveSelf()) return false;
        return true;
    };
    // The steps build on one another, so their order matters. For instance, showing l1 changes its
    // own flag but not its answer, because b1 further up is still hidden.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"hide a", [&] { a->SetActive(false); }},
        {"move a1 under b", [&] { a1->SetParent(b); }},
        {"hide b1, show a",
         [&] {
             b1->SetActive(false);
             a->SetActive(true);
         }},
        {"move a1 under hidden b1", [&] { a1->SetParent(b1); }},
        {"adopt the loose subtree under a2", [&] { a2->Adopt(std::move(loose)); }},
        {"show l1", [&] { l1->SetActive(true); }},
        {"hide a2 itself", [&] { a2->SetActive(false); }},
        {"move a1 back under a, then show b1",
         [&] {
             a1->SetParent(a, true);
             b1->SetActive(true);
         }},
        {"show a2, unparent l1 (it goes to the root)",
         [&] {
             a2->SetActive(true);
             l1->SetParent(nullptr);
         }},
        {"hide the root's child b", [&] { b->SetActive(false); }},
    };
    for (const auto& [what, step] : steps) {
        step();
        // Nodes the step did not touch are compared too, which catches a change that spreads too
        // far or not far enough.
        for (const Node* n : all) EXPECT_EQ(n->ActiveInHierarchy(), walk(n)) << what << ": " << n->name;
    }
}

// The frame's passes keep their node lists between frames; what they call must still follow the
// tree as it changes.
TEST_F(NodeTest, UpdatesFollowTheTreeAsItChanges) {
    // Logs Start and Update, and can add one child from inside Update to change the tree in the
    // middle of a pass.
    struct Logged : Node {
        Logged(std::string n, std::vector<std::string>* log) : Node(std::move(n)), log_(log) {}
        void Start() override { log_->push_back("start " + name); }
        void Update(float) override {
            log_->push_back(name);
            if (spawn) {
                // Cleared first so the node adds a single child, not one per frame.
                spawn = false;
                Add<Logged>(name + "+", log_);
            }
        }
        std::vector<std::string>* log_;
        bool spawn = false;
    };
    struct LateOnly : Node {
        using Node::Node;
        void LateUpdate(float) override { ++lates; }
        int lates = 0;
    };
    Node* group = engine.Root().Add<Node>("group");  // no Update of its own
    auto* first = group->Add<Logged>("first", &events);
    group->Add<Node>("plain");
    auto* second = group->Add<Logged>("second", &events);
    auto* late = engine.Root().Add<LateOnly>("late");
    auto frame = [&] {
        events.clear();
        engine.Tick(DT);
        return events;
    };
    // Start runs right before the node's own first Update, not in a separate pass ahead of the
    // updates.
    EXPECT_EQ(frame(), (std::vector<std::string>{"start first", "first", "start second", "second"}));
    EXPECT_EQ(frame(), (std::vector<std::string>{"first", "second"}));

    first->spawn = true;
    EXPECT_EQ(frame(), (std::vector<std::string>{"first", "second"})) << "made during a frame: from the next";
    EXPECT_EQ(frame(), (std::vector<std::string>{"first", "start first+", "first+", "second"}));

    first->SetActive(false);
    EXPECT_EQ(frame(), (std::vector<std::string>{"second"})) << "hidden, with what it holds";
    group->Add<Logged>("third", &events);
    first->SetActive(true);
    EXPECT_EQ(frame(), (std::vector<std::string>{"first", "first+", "second", "start third", "third"}))
        << "shown again, in tree order";
    second->SetSiblingIndex(0);
    EXPECT_EQ(frame(), (std::vector<std::string>{"second", "first", "first+", "third"}));
    first->Destroy();
    EXPECT_EQ(frame(), (std::vector<std::string>{"second", "first+", "third"}))
        << "being destroyed: no more updates; what it holds goes with it at the end of the frame";
    EXPECT_EQ(frame(), (std::vector<std::string>{"second", "third"}));
    // frame() has been called nine times, and hiding or destroying nodes in group does not affect
    // this one, which sits under the root.
    EXPECT_EQ(late->lates, 9) << "a node with only a LateUpdate gets it every frame";
}

using PhysicsTest = NodeTest;

TEST_F(PhysicsTest, RaycastHitsNearestAndSkipsInactiveAndOrigin) {
    // Builds a unit cube centred on the node, so a box at x covers x - 0.5 to x + 0.5.
    auto box = [&](const char* name, float x, const char* tag) {
        Node* n = engine.Root().Add<Node>(name);
        n->localPosition = {x, 0, 0};
        n->tag = tag;
        n->AddCollider({}, {1, 1, 1});
        return n;
    };
    Node* self = box("self", 0, "Player");
    Node* near = box("near", 3, "Obstacle");
    box("far", 6, "Obstacle");
    // The ray starts inside self's own box, which must not be reported; near begins at 3 - 0.5,
    // hence the distance 2.5.
    RayHit hit = engine.GetPhysics().Raycast(self->WorldPosition(), {1, 0, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->owner, near);
    EXPECT_FLOAT_EQ(hit.distance, 2.5f);
    EXPECT_EQ(hit.collider->Tag(), "Obstacle");

    near->SetActive(false);
    hit = engine.GetPhysics().Raycast(self->WorldPosition(), {1, 0, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->owner->name, "far");

    // far begins at 5.5, beyond a reach of 5.
    EXPECT_FALSE(engine.GetPhysics().Raycast(self->WorldPosition(), {1, 0, 0}, 5));
    EXPECT_FALSE(engine.GetPhysics().Raycast(self->WorldPosition(), {0, 0, 1}, 10));
    // From outside, self counts as a hit as well; with near hidden that leaves self and far.
    EXPECT_EQ(engine.GetPhysics().RaycastAll({-5, 0, 0}, {1, 0, 0}, 20).size(), 2u);
}

TEST_F(PhysicsTest, TriggerEnterFiresOncePerContact) {
    auto* runner = engine.Root().Add<Probe>("runner");
    runner->AddCollider({}, {0.8f, 0.8f, 0.8f}).dynamic = true;
    auto* thorn = engine.Root().Add<Probe>("thorn");
    thorn->localPosition = {2, 0, 0};
    thorn->AddCollider({}, {1, 1, 1}, /*isTrigger=*/true);
    auto* wall = engine.Root().Add<Probe>("wall");
    wall->localPosition = {0, 0, 2};
    wall->AddCollider({}, {1, 1, 1});  // solid: no trigger contact

    engine.Tick(DT);
    EXPECT_EQ(runner->enters, 0);
    // The runner now spans 1.5 to 2.3 and the thorn 1.5 to 2.5, so they overlap; three Ticks in
    // contact give one enter.
    runner->localPosition = {1.9f, 0, 0};
    engine.Tick(DT);
    engine.Tick(DT);
    engine.Tick(DT);
    EXPECT_EQ(runner->enters, 1);
    EXPECT_EQ(thorn->enters, 1);
    EXPECT_EQ(runner->lastOther, "thorn");
    // Leaving and entering again is a new contact.
    runner->localPosition = {0, 0, 0};
    // This Tick lets physics see the two apart; without it the move from 1.9 to 2 would be one
    // lasting contact.
    engine.Tick(DT);
    runner->localPosition = {2, 0, 0};
    engine.Tick(DT);
    EXPECT_EQ(runner->enters, 2);
    // Overlapping a solid collider raises nothing.
    runner->localPosition = {0, 0, 1.8f};
    engine.Tick(DT);
    EXPECT_EQ(runner->enters, 2);
    EXPECT_EQ(wall->enters, 0);
}

TEST_F(PhysicsTest, DestroyedColliderLeavesThePhysicsWorld) {
    Node* n = engine.Root().Add<Node>("tile");
    n->AddCollider({}, {1, 1, 1});
    EXPECT_EQ(engine.GetPhysics().Count(), 1u);
    n->Destroy();
    // The collider leaves together with its node, which happens during this Tick and not at
    // Destroy.
    engine.Tick(DT);
    EXPECT_EQ(engine.GetPhysics().Count(), 0u);
    EXPECT_FALSE(engine.GetPhysics().Raycast({-3, 0, 0}, {1, 0, 0}, 10));
}

TEST_F(NodeTest, TemplatesMakeIndependentCopiesInTheScene) {
    // A template is a function that builds a fresh node tree, so two instances share no nodes:
    // renaming the slot in a leaves b's slot alone.
    Template<Node> place = [] {
        auto n = std::make_unique<Node>("ParkingPlace");
        n->tag = "Place";
        n->Add<Node>("slot");
        return n;
    };
    Node* a = Instantiate(place, engine.Root());
    Node* b = Instantiate(place, engine.Root());
    ASSERT_NE(a, nullptr);
    ASSERT_NE(a, b);
    a->Find("slot")->name = "taken";
    EXPECT_NE(b->Find("slot"), nullptr);
    EXPECT_EQ(engine.FindAllWithTag("Place").size(), 2u);
    a->DelayActoin(0, [] {});  // made from a template, it is a full scene object
    EXPECT_EQ(engine.Timers().PendingCount(), 1u);
    // An empty template gives null, which callers have to expect.
    EXPECT_EQ(Instantiate(Template<Node>{}, engine.Root()), nullptr);
}

TEST_F(NodeTest, ClearSceneDropsNodesAndTimers) {
    Node* n = engine.Root().Add<Node>("n");
    int calls = 0;
    n->DelayActoin(0.1, [&] { ++calls; });
    engine.ClearScene();
    // 30 frames are 0.5 s, well past the 0.1 s delay, so a surviving timer would have fired.
    for (int i = 0; i < 30; ++i) engine.Tick(DT);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(engine.Root().ChildCount(), 0);
}

}  // namespace
}  // namespace mr
