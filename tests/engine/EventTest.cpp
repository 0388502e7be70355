/*
 * Exercises how handlers are attached to an event, called and detached. Connect returns a
 * Connection that owns the subscription, so dropping, moving or disconnecting it decides whether
 * the next Invoke reaches the handler. The tests record calls in locals and compare them after
 * several raises, including raises in which a handler changes the connections.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "engine/Event.h"
#include "engine/Node.h"

namespace mr::testing {
namespace {

TEST(EventTest, AConnectionEndsWhenItIsDroppedOrDisconnected) {
    Event<int> e;
    std::vector<int> seen;
    {
        Connection c = e.Connect([&](int v) { seen.push_back(v); });
        e.Invoke(1);
        EXPECT_TRUE(c.Connected());
    }
    e.Invoke(2);
    // Tenfold values tell this handler from the first one: 3 arrives as 30, while 2 and 4 are
    // raised when nobody is connected.
    Connection c = e.Connect([&](int v) { seen.push_back(v * 10); });
    Connection moved = std::move(c);
    EXPECT_FALSE(c.Connected());
    e.Invoke(3);
    moved.Disconnect();
    e.Invoke(4);
    EXPECT_EQ(seen, (std::vector<int>{1, 30}));
    EXPECT_TRUE(e.Empty());
    EXPECT_EQ(e.Count(), 0u);
}

TEST(EventTest, AConnectionMayOutliveItsEvent) {
    Connection c;
    {
        Event<> e;
        c = e.Connect([] {});
        EXPECT_TRUE(c.Connected());
    }
    EXPECT_FALSE(c.Connected());
    c.Disconnect();  // nothing left to reach
}

TEST(EventTest, ChangesDuringARaiseTakeEffectAsDocumented) {
    Event<> e;
    std::vector<char> calls;
    // Declared ahead of a's handler, which captures both by reference and changes them while the
    // raise is running.
    Connection b, late;
    Connection a = e.Connect([&] {
        calls.push_back('a');
        b.Disconnect();                                   // not called after this, even in this raise
        late = e.Connect([&] { calls.push_back('l'); });  // from the next raise on
    });
    b = e.Connect([&] { calls.push_back('b'); });
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<char>{'a'}));
    calls.clear();
    a.Disconnect();
    e.Invoke();
    EXPECT_EQ(calls, (std::vector<char>{'l'}));
}

TEST(EventTest, AHandlerMayDisconnectItselfWhileRunning) {
    Event<> e;
    int calls = 0;
    auto held = std::make_shared<int>(5);
    Connection self;
    // held is copied into the handler's own closure, so reading it after Disconnect works just as
    // long as that closure still exists.
    self = e.Connect([&, held] {
        ++calls;
        self.Disconnect();
        EXPECT_EQ(*held, 5) << "its captures stay alive until it returns";
    });
    e.Invoke();
    e.Invoke();
    EXPECT_EQ(calls, 1);
}

TEST(EventTest, ANodesSubscriptionsEndWithTheNode) {
    Logger log;
    Engine engine(log);
    Event<int> e;
    int calls = 0;
    Node* n = engine.Root().Add<Node>("listener");
    n->Listen(e, [&](int) { ++calls; });
    e.Invoke(1);
    n->Destroy();
    e.Invoke(2);  // still in the tree until the end of the frame: still listening
    engine.Tick(1.0 / 60);
    e.Invoke(3);
    // Raises 1 and 2 count; 3 comes after Tick has removed the node and its subscription.
    EXPECT_EQ(calls, 2);
    EXPECT_TRUE(e.Empty());
}

}  // namespace
}  // namespace mr::testing
