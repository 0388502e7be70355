/*
 * Checks As<T>, a cast that finds classes through each object's virtual CastTo, against expected
 * pointers and against dynamic_cast. The small classes here pass their direct bases to CastStep,
 * while the interfaces define CastTo with CastRoot. The CastTest fixture keeps one object of each
 * shape, some loose and some under the UI root. One test walks a table of hand-written answers,
 * the next tries every object against every target class, and builds with MR_CAST_CHECKED also
 * expect a step that omits a base to stop the program.
 */
#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

#include "engine/Cast.h"
#include "engine/Node.h"
#include "runner/FieldEffect.h"
#include "runner/FieldObjects.h"
#include "ui/Button.h"
#include "ui/Panel.h"
#include "ui/UiFixture.h"

namespace mr::testing {
namespace {

// A family shaped as the game's classes are: a node line, interfaces held by pointer, a plain
// state struct, and a class joining them, so that its interfaces sit at non-zero offsets.
struct IFace {
    virtual ~IFace() = default;
    virtual int Face() const = 0;
    // Pure, so a concrete class joining this interface must supply a CastTo of its own or inherit
    // one that overrides it; forgetting the step altogether then fails to compile.
    virtual void* CastTo(CastKey key) = 0;
};
// A pure virtual function may still have a body. Virtual dispatch on a finished object never lands
// here, only a call qualified with the class name does, and then this is the interface subobject
// itself.
void* IFace::CastTo(CastKey key) {
    return CastRoot(this, key);
}

struct IOther {
    virtual ~IOther() = default;
    virtual void* CastTo(CastKey key) = 0;
    int otherValue = 7;
};
void* IOther::CastTo(CastKey key) {
    return CastRoot(this, key);
}

// Has no virtual functions and no CastTo, so it can be asked for but cannot answer for itself:
// only the step of a class that holds it, as in Mixed, can lead to it.
struct State {
    int level = 0;
};

struct Base : Node {
    void* CastTo(CastKey key) override { return CastStep<Node>(this, key); }
    explicit Base(std::string n) : Node(std::move(n)) {}
};
struct Derived : Base {
    // Lists only the direct base. The tests also expect a Derived to be found as Node, so the
    // search has to go on through Base's own step.
    void* CastTo(CastKey key) override { return CastStep<Base>(this, key); }
    using Base::Base;
};
struct Unrelated : Node {
    void* CastTo(CastKey key) override { return CastStep<Node>(this, key); }
    using Node::Node;
};
struct Mixed : Base, IOther, IFace, State {
    // One override serves Base, IOther and IFace alike. A call through a pointer to any of them
    // arrives here with this adjusted to the whole Mixed, which is how a cast can go from one
    // interface to a sibling it knows nothing of. A base added to the class must be added to this
    // list too.
    void* CastTo(CastKey key) override { return CastStep<Base, IOther, IFace, State>(this, key); }
    using Base::Base;
    int Face() const override { return 1; }
};
// Declares no step of its own: it answers as Mixed does.
struct MixedChild : Mixed {
    using Mixed::Mixed;
};
// A UI kind joined with an interface: the kind is found by its bit, the rest by the steps.
struct FacePanel : ui::Panel, IFace {
    void* CastTo(CastKey key) override { return CastStep<ui::Panel, IFace>(this, key); }
    using ui::Panel::Panel;
    int Face() const override { return 2; }
};

// The base fixture is built before these members, so root and ctx are ready when the initializers
// use them. The first six nodes are plain members outside the tree; the three widgets are created
// through root.
struct CastTest : UiFixture {
    Node plain{"plain"};
    Base base{"base"};
    Derived derived{"derived"};
    Unrelated unrelated{"unrelated"};
    Mixed mixed{"mixed"};
    MixedChild child{"child"};
    ui::Panel* panel = root->Add<ui::Panel>(ctx, "panel");
    ui::Button* button = root->Add<ui::Button>(ctx, "button");
    FacePanel* facePanel = root->Add<FacePanel>(ctx, "facePanel");
};

// Holds bare addresses, since the rows have different pointer types. Turning a pointer into const
// void* applies no offset, so where the asked class may sit inside the object, want is first cast
// to that class.
struct Case {
    const char* what;
    const void* got;
    const void* want;
};

TEST_F(CastTest, AnswersWithTheSubobjectOfTheAskedClassOrNull) {
    // The interfaces must really sit away from the object's start, or the pointer checks below
    // could not tell a adjusted pointer from an unadjusted one.
    ASSERT_NE(static_cast<const void*>(static_cast<IFace*>(&mixed)), static_cast<const void*>(&mixed));
    ASSERT_NE(static_cast<const void*>(static_cast<IOther*>(&mixed)), static_cast<const void*>(&mixed));
    ASSERT_NE(static_cast<const void*>(static_cast<State*>(&mixed)), static_cast<const void*>(&mixed));
    ASSERT_NE(static_cast<const void*>(static_cast<IFace*>(facePanel)), static_cast<const void*>(facePanel));

    // Assigning each address to n inside the call hides the object's real type: As sees a Node*
    // and has to find the class at run time. Braced initializers are evaluated left to right, so
    // every row casts its own object before the next row reassigns n.
    Node* n = nullptr;
    IFace* noFace = nullptr;
    // Starts the casts from a pointer that is not the object's start. For example,
    // As<IOther>(mixedFace) enters Mixed's CastTo through IFace and must come back with the
    // address of the IOther part, not the one it began with.
    IFace* mixedFace = &mixed;
    IFace* panelFace = facePanel;
    const Node* constMixed = &mixed;
    const std::vector<Case> cases = {
        {"a class as itself", As<Base>(n = &base), &base},
        {"a node as Node", As<Node>(n = &plain), &plain},
        {"a derived object as its base", As<Base>(n = &derived), static_cast<Base*>(&derived)},
        {"a derived object as itself", As<Derived>(n = &derived), &derived},
        {"a base object as a derived class", As<Derived>(n = &base), nullptr},
        {"a plain node as a derived class", As<Base>(n = &plain), nullptr},
        {"an unrelated class", As<Base>(n = &unrelated), nullptr},
        {"an unrelated class, the other way", As<Unrelated>(n = &base), nullptr},
        {"an interface through a second base", As<IFace>(n = &mixed), static_cast<IFace*>(&mixed)},
        {"an interface through the first base", As<IOther>(n = &mixed), static_cast<IOther*>(&mixed)},
        {"a plain state struct of the object", As<State>(n = &mixed), static_cast<State*>(&mixed)},
        {"an interface the object lacks", As<IFace>(n = &base), nullptr},
        {"a state struct the object lacks", As<State>(n = &derived), nullptr},
        {"an interface back to its class", As<Mixed>(mixedFace), &mixed},
        {"an interface back to the node", As<Node>(mixedFace), static_cast<Node*>(&mixed)},
        {"an interface to a base of its class", As<Base>(mixedFace), static_cast<Base*>(&mixed)},
        {"one interface to another", As<IOther>(mixedFace), static_cast<IOther*>(&mixed)},
        {"an interface to a class it is not", As<Derived>(mixedFace), nullptr},
        {"a class without its own step, as its base", As<Mixed>(n = &child), static_cast<Mixed*>(&child)},
        {"a class without its own step, as an interface", As<IFace>(n = &child), static_cast<IFace*>(&child)},
        {"a const node as an interface", As<IFace>(constMixed), static_cast<const IFace*>(&mixed)},
        {"a UI kind by its bit", As<ui::Panel>(n = panel), panel},
        {"a UI kind's base kind", As<ui::Widget>(n = button), static_cast<ui::Widget*>(button)},
        {"a UI kind the widget is not", As<ui::Button>(n = panel), nullptr},
        {"a UI kind of a plain node", As<ui::Widget>(n = &base), nullptr},
        {"a UI kind from an interface", As<ui::Panel>(panelFace), static_cast<ui::Panel*>(facePanel)},
        {"a class below a UI kind", As<FacePanel>(n = facePanel), facePanel},
        {"a class below a UI kind, on the kind alone", As<FacePanel>(n = panel), nullptr},
        {"an interface of a UI kind's class", As<IFace>(n = facePanel), panelFace},
        {"null as a class", As<Base>(n = nullptr), nullptr},
        {"null as an interface", As<IFace>(n = nullptr), nullptr},
        {"null as a UI kind", As<ui::Panel>(n = nullptr), nullptr},
        {"a null interface as a class", As<Mixed>(noFace), nullptr},
        {"a null interface as a UI kind", As<ui::Panel>(noFace), nullptr},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.what;

    // Checked when compiling; the operand of decltype is never evaluated, so no cast runs here.
    static_assert(std::is_same_v<decltype(As<IFace>(constMixed)), const IFace*>,
                  "a const source stays const");
    static_assert(std::is_same_v<decltype(As<const Base>(n)), const Base*>, "a const target is const");
    static_assert(std::is_same_v<decltype(As<Base>(n)), Base*>);
}

// Every pair of object and class gives what the language's own cast gives (the tests keep RTTI),
// the field's classes among them: the field's drawing tells its nodes apart this way every frame.
template <class T>
void ExpectAsDynamicCast(const std::vector<Node*>& objects, const char* target) {
    for (Node* n : objects) {
        EXPECT_EQ(static_cast<const void*>(As<T>(n)), static_cast<const void*>(dynamic_cast<T*>(n)))
            << n->name << " as " << target;
        // An object with an IFace is tried a second time from that pointer. Here that holds for
        // mixed, child and facePanel, and it covers the way from an inner subobject back to the
        // whole object and out to its other bases.
        if (auto* face = dynamic_cast<IFace*>(n)) {
            EXPECT_EQ(static_cast<const void*>(As<T>(face)), static_cast<const void*>(dynamic_cast<T*>(face)))
                << n->name << " as " << target << ", from its interface";
        }
    }
}

TEST_F(CastTest, AgreesWithTheLanguageCastForEveryPair) {
    GroundTile tile(true, 1, 2);
    FieldObstacle obstacle(ObstacleKind{}, false);
    FieldPickup pickup(TileThing::Helper);
    FieldDecoration decoration;
    FieldEffect effect(EffectKind{}, 1.0f);
    FieldRow row(false, 1);
    // These constructors are given no name, and a failed check prints n->name, so without this
    // step the field objects could not be told apart in the output.
    tile.name = "tile", obstacle.name = "obstacle", pickup.name = "pickup", decoration.name = "decoration";
    effect.name = "effect", row.name = "row";
    // Fifteen objects against the seventeen targets below make 255 casts from Node*, and the three
    // objects with an IFace add 51 more. A new class belongs in both lists to be compared with
    // everything else.
    const std::vector<Node*> objects = {&plain,    &base,   &derived,    &unrelated, &mixed,
                                        &child,    panel,   button,      facePanel,  &tile,
                                        &obstacle, &pickup, &decoration, &effect,    &row};
// A macro rather than a plain call because #T turns the type's spelling into the text shown when a
// check fails.
#define MR_EXPECT_AS(T) ExpectAsDynamicCast<T>(objects, #T)
    MR_EXPECT_AS(Node);
    MR_EXPECT_AS(Base);
    MR_EXPECT_AS(Derived);
    MR_EXPECT_AS(Unrelated);
    MR_EXPECT_AS(Mixed);
    MR_EXPECT_AS(IFace);
    MR_EXPECT_AS(IOther);
    MR_EXPECT_AS(ui::Widget);
    MR_EXPECT_AS(ui::Panel);
    MR_EXPECT_AS(ui::Button);
    MR_EXPECT_AS(FacePanel);
    MR_EXPECT_AS(GroundTile);
    MR_EXPECT_AS(FieldObstacle);
    MR_EXPECT_AS(FieldPickup);
    MR_EXPECT_AS(FieldDecoration);
    MR_EXPECT_AS(FieldEffect);
    MR_EXPECT_AS(FieldRow);
#undef MR_EXPECT_AS
}

#if MR_CAST_CHECKED
// A class whose step leaves out one of its bases: the checked build stops at its first cast
// through that base, naming the class asked for, where an unchecked one would answer null.
struct Forgetful : Base, IFace {
    // Leaves out IFace on purpose. The class still compiles, since CastTo is overridden, so the
    // omission can only show when a cast asks for IFace.
    void* CastTo(CastKey key) override { return CastStep<Base>(this, key); }
    using Base::Base;
    int Face() const override { return 3; }
};

TEST(CastDeathTest, StopsWhenAStepLeavesOutABase) {
    Forgetful forgetful{"forgetful"};
    Node* n = &forgetful;
    EXPECT_EQ(As<Base>(n), static_cast<Base*>(&forgetful)) << "the listed base is still found";
    // The cast runs in a child process, so its abort does not end the test program. The pattern is
    // matched against the child's error output and requires the asked class's name followed by the
    // address dynamic_cast found.
    EXPECT_DEATH(As<IFace>(n), "IFace.*dynamic_cast gives 0x[0-9a-f]+: a CastTo step leaves out a base");
}
#endif

}  // namespace
}  // namespace mr::testing
