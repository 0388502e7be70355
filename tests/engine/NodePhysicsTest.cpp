#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"

namespace mr {
namespace {

constexpr double DT = 1.0 / 60.0;

struct Probe : Node {
    explicit Probe(std::string n, std::vector<std::string>* log = nullptr) : Node(std::move(n)), log_(log) {}
    void OnTriggerEnter(Collider& other) override {
        ++enters;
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
    Logger log;
    std::vector<std::string> events;  // outlives the engine, which tears nodes down last
    Engine engine{log};
};

TEST_F(NodeTest, DestroyedNodeCountsAsChildUntilEndOfFrame) {
    Node* parent = engine.Root().Add<Node>("parent");
    Node* a = parent->Add<Probe>("a", &events);
    parent->Add<Probe>("b", &events);
    a->Destroy();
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
    EXPECT_EQ(place->WorldPosition(), (Vec3{120, 60, 0}));
    place->SetWorldPosition({140, 70});
    EXPECT_EQ(place->localPosition, (Vec3{20, 10, 0}));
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
    EXPECT_EQ(a->updates, 1);
    EXPECT_EQ(a->starts, 1);
    EXPECT_FALSE(a->ActiveInHierarchy());
}

using PhysicsTest = NodeTest;

TEST_F(PhysicsTest, RaycastHitsNearestAndSkipsInactiveAndOrigin) {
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
    RayHit hit = engine.GetPhysics().Raycast(self->WorldPosition(), {1, 0, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->owner, near);
    EXPECT_FLOAT_EQ(hit.distance, 2.5f);
    EXPECT_EQ(hit.collider->Tag(), "Obstacle");

    near->SetActive(false);
    hit = engine.GetPhysics().Raycast(self->WorldPosition(), {1, 0, 0}, 10);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->owner->name, "far");

    EXPECT_FALSE(engine.GetPhysics().Raycast(self->WorldPosition(), {1, 0, 0}, 5));
    EXPECT_FALSE(engine.GetPhysics().Raycast(self->WorldPosition(), {0, 0, 1}, 10));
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
    runner->localPosition = {1.9f, 0, 0};
    engine.Tick(DT);
    engine.Tick(DT);
    engine.Tick(DT);
    EXPECT_EQ(runner->enters, 1);
    EXPECT_EQ(thorn->enters, 1);
    EXPECT_EQ(runner->lastOther, "thorn");
    // Leaving and entering again is a new contact.
    runner->localPosition = {0, 0, 0};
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
    engine.Tick(DT);
    EXPECT_EQ(engine.GetPhysics().Count(), 0u);
    EXPECT_FALSE(engine.GetPhysics().Raycast({-3, 0, 0}, {1, 0, 0}, 10));
}

TEST_F(NodeTest, TemplatesMakeIndependentCopiesInTheScene) {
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
    EXPECT_EQ(Instantiate(Template<Node>{}, engine.Root()), nullptr);
}

TEST_F(NodeTest, ClearSceneDropsNodesAndTimers) {
    Node* n = engine.Root().Add<Node>("n");
    int calls = 0;
    n->DelayActoin(0.1, [&] { ++calls; });
    engine.ClearScene();
    for (int i = 0; i < 30; ++i) engine.Tick(DT);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(engine.Root().ChildCount(), 0);
}

}  // namespace
}  // namespace mr
