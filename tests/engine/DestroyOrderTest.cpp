// The end of a frame frees every node marked for destruction during it, in whatever order they were
// marked: a subtree and nodes inside it marked in the same frame, nodes marked from an OnDestroy.
// The nodes here keep their memory after deletion, zeroed, and the test checks nothing wrote to it
// again: the engine must never touch a node it has already freed, which a plain build would not
// show otherwise (the stale fields still read as a sensible node).
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"

namespace mr {
namespace {

constexpr double DT = 1.0 / 60.0;

// Memory of deleted nodes, kept and zeroed until the test ends.
struct Graveyard {
    struct Grave {
        void* p;
        size_t size;
    };
    std::vector<Grave> graves;
    ~Graveyard() { Release(); }
    // Every grave still holds only zeros: nothing was written there after deletion.
    bool Untouched() const {
        for (const Grave& g : graves) {
            const auto* b = static_cast<const unsigned char*>(g.p);
            for (size_t i = 0; i < g.size; ++i)
                if (b[i] != 0) return false;
        }
        return true;
    }
    void Release() {
        for (const Grave& g : graves) ::operator delete(g.p);
        graves.clear();
    }
};
Graveyard* g_graveyard = nullptr;

struct Kept : Node {
    Kept(std::string n, std::vector<std::string>& log) : Node(std::move(n)), log_(log) {}
    void OnDestroy() override {
        log_.push_back(name);
        if (onDestroy) onDestroy();
    }
    static void operator delete(void* p, size_t size) {
        if (!g_graveyard) {
            ::operator delete(p);
            return;
        }
        std::memset(p, 0, size);
        g_graveyard->graves.push_back({p, size});
    }
    std::function<void()> onDestroy;
    std::vector<std::string>& log_;
};

// A tree named by paths: "row" under the root, "row/obstacle" under it, and so on.
struct DestroyOrderTest : ::testing::Test {
    Graveyard graveyard;
    std::vector<std::string> destroyed;
    Logger log;
    Engine engine{log};
    std::map<std::string, Kept*> nodes;

    DestroyOrderTest() { g_graveyard = &graveyard; }
    ~DestroyOrderTest() override {
        g_graveyard = nullptr;  // the engine's own teardown frees normally
    }
    void Build(const std::vector<std::string>& paths) {
        for (const std::string& path : paths) {
            const auto slash = path.rfind('/');
            Node* parent = slash == std::string::npos ? &engine.Root() : nodes.at(path.substr(0, slash));
            nodes[path] = parent->Add<Kept>(path.substr(slash + 1), destroyed);
        }
    }
};

TEST_F(DestroyOrderTest, NodesMarkedTogetherAreFreedOnceWhateverTheOrder) {
    const std::vector<std::string> tree = {"row", "row/obstacle", "row/obstacle/spike", "row/tile", "other"};
    struct Case {
        const char* what;
        std::vector<std::string> marked;  // in the order Destroy() is called
        std::vector<std::string> left;    // what stays in the tree
    };
    const Case cases[] = {
        {"a child before its parent", {"row/obstacle", "row"}, {"other"}},
        {"a parent before its child", {"row", "row/obstacle"}, {"other"}},
        {"a parent before its grandchild", {"row", "row/obstacle/spike"}, {"other"}},
        {"a grandchild, the parent, the child", {"row/obstacle/spike", "row", "row/obstacle"}, {"other"}},
        {"a child, then its own child, the row kept",
         {"row/obstacle", "row/obstacle/spike"},
         {"row", "row/tile", "other"}},
        {"all of them, parents first",
         {"row", "row/obstacle", "row/obstacle/spike", "row/tile", "other"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine.ClearScene();
        nodes.clear();
        destroyed.clear();
        graveyard.Release();
        Build(tree);
        for (const std::string& n : c.marked) nodes.at(n)->Destroy();
        engine.Tick(DT);
        EXPECT_TRUE(graveyard.Untouched());
        std::vector<std::string> left;
        for (const std::string& path : tree)
            if (engine.Root().Find(path)) left.push_back(path);
        EXPECT_EQ(left, c.left);
        // Each node that left the tree said so exactly once.
        std::map<std::string, int> times;
        for (const std::string& n : destroyed) ++times[n];
        EXPECT_EQ(times.size() + left.size(), tree.size());
        for (const auto& [n, k] : times) EXPECT_EQ(k, 1) << n;
    }
}

TEST_F(DestroyOrderTest, NodesMarkedFromAnOnDestroyInsideTheFreedSubtreeGoWithIt) {
    Build({"row", "row/obstacle", "row/tile", "other"});
    // The tile marks its sibling and an unrelated node as it is torn down with the row.
    nodes.at("row/tile")->onDestroy = [this] {
        nodes.at("row/obstacle")->Destroy();
        nodes.at("other")->Destroy();
    };
    nodes.at("row")->Destroy();
    engine.Tick(DT);
    EXPECT_TRUE(graveyard.Untouched());
    EXPECT_EQ(engine.Root().ChildCount(), 0);
    std::map<std::string, int> times;
    for (const std::string& n : destroyed) ++times[n];
    EXPECT_EQ(times, (std::map<std::string, int>{{"obstacle", 1}, {"other", 1}, {"row", 1}, {"tile", 1}}));
}

}  // namespace
}  // namespace mr
