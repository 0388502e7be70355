#pragma once
#include <cstdint>
#include <type_traits>

// A Debug build with RTTI (the native tests) checks every answer against dynamic_cast, so a step
// that leaves out a base fails the first test that casts through it, not a player's run.
#if !defined(NDEBUG) && (defined(__GXX_RTTI) || defined(__cpp_rtti))
#define MR_CAST_CHECKED 1
#include <cstdio>
#include <cstdlib>
#include <typeinfo>
#else
#define MR_CAST_CHECKED 0
#endif

namespace mr {

// The game's checked cast, As<T>(p): p as a T, or null when the object is not one. The browser
// build has no RTTI (no type names in the download), so the answer comes from the classes
// themselves, two ways:
//
//  - A class with a kind bit (NodeKind<T> below, the UI's widget kinds) is one bit test of
//    Node::KindBits: the per-frame walks over the UI tree use it for every node.
//  - Any other class answers through a virtual step, CastTo(key): each class in a castable line
//    compares the key with its own and otherwise hands it to its bases, each of which adjusts the
//    pointer to its own subobject. So a cross-cast (a Node* to an interface the object also
//    implements, or an interface back to the node) comes back as the right subobject.
//
// Making a class castable:
//  - Node is the root of the scene's classes: its CastTo answers its own key (CastRoot).
//  - An interface that the game holds by pointer is a root too, declared pure and defined:
//      virtual void* CastTo(CastKey key) = 0;  ...  inline void* IScreen::CastTo(CastKey key) {
//      return CastRoot(this, key); }
//    Pure, so a class that implements it must give its own step: one that forgets (and so would
//    answer only for its node side) is abstract and does not compile.
//  - A class below a root that is cast to, or that implements an interface: in its public part,
//      void* CastTo(CastKey key) override { return CastStep<Base1, Base2>(this, key); }
//    with all its direct bases: a base left out is not found, nor anything behind it. A base
//    that is not polymorphic (a plain state struct) is matched by its key alone.
//  A class that is never cast to and adds no interface needs nothing: it answers as its nearest
//  castable ancestor does. As<T> refuses, at compile time, a polymorphic T without a step of its
//  own.

// A class's identity: the address of a variable of its own. Writable, so the linker never folds
// two of them into one address.
using CastKey = const void*;
template <class T>
struct CastKeyOf {
    static inline char key = 0;
};
template <class T>
CastKey KeyOf() {
    return &CastKeyOf<std::remove_cv_t<T>>::key;
}

// The kind bit of a class whose kind is a bit of Node::KindBits (0: none). Specialised right
// after each such class, for that class alone: a class derived from it does not inherit it.
template <class T>
inline constexpr uint32_t NodeKind = 0;

class Node;

namespace cast_detail {
// T declares CastTo itself (an inherited one has its base's member pointer type).
template <class T>
concept DeclaresStep = requires {
    requires std::is_same_v<decltype(&T::CastTo), void* (T::*)(CastKey)>;
};

template <class Base, class Self>
void* BaseStep(Self* self, CastKey key) {
    Base* base = self;  // the base's subobject
    if constexpr (std::is_polymorphic_v<Base>) {
        return base->Base::CastTo(key);  // that class's own step, not the object's again
    } else {
        return key == KeyOf<Base>() ? base : nullptr;
    }
}
}  // namespace cast_detail

// The step of a root class: its own key or nothing.
template <class Self>
void* CastRoot(Self* self, CastKey key) {
    return key == KeyOf<Self>() ? self : nullptr;
}

// The step of a class with these direct bases: its own key, else each base's answer in turn.
template <class... Bases, class Self>
void* CastStep(Self* self, CastKey key) {
    static_assert(sizeof...(Bases) > 0, "list the class's direct bases");
    static_assert((std::is_base_of_v<Bases, Self> && ...), "a listed class is not a base");
    if (key == KeyOf<Self>()) return self;
    void* found = nullptr;
    (void)((found = cast_detail::BaseStep<Bases>(self, key)) || ...);
    return found;
}

namespace cast_detail {
template <class T, class From>
auto Answer(From* p) {
    using To = std::remove_cv_t<T>;
    using Source = std::remove_cv_t<From>;
    using Result = std::conditional_t<std::is_const_v<From> || std::is_const_v<T>, const To*, To*>;
    if (!p) return static_cast<Result>(nullptr);
    Source* source = const_cast<Source*>(p);
    if constexpr (std::is_convertible_v<Source*, To*>) {
        return static_cast<Result>(source);  // an upcast: nothing to check
    } else if constexpr (NodeKind<To> != 0) {
        auto* node = Answer<Node>(source);
        if (!node || (node->KindBits() & NodeKind<To>) != NodeKind<To>) return static_cast<Result>(nullptr);
        return static_cast<Result>(static_cast<To*>(node));
    } else {
        static_assert(!std::is_polymorphic_v<To> || DeclaresStep<To>,
                      "the target class declares no CastTo step of its own");
        return static_cast<Result>(static_cast<To*>(source->CastTo(KeyOf<To>())));
    }
}

#if MR_CAST_CHECKED
// Stops the program when a cast's answer differs from the language's own: some class's CastTo
// step lists fewer bases than the class has (or a kind bit is set on the wrong class).
template <class T, class From, class Result>
void CheckAnswer(From* p, Result got) {
    using To = std::remove_cv_t<T>;
    using Source = std::remove_cv_t<From>;
    if constexpr (!std::is_convertible_v<Source*, To*>) {
        Source* source = const_cast<Source*>(p);
        const void* want = source ? dynamic_cast<To*>(source) : nullptr;
        if (static_cast<const void*>(got) != want) {
            std::fprintf(stderr,
                         "As<%s> on a %s gives %p, dynamic_cast gives %p: a CastTo step leaves out a base\n",
                         typeid(To).name(), typeid(*source).name(), static_cast<const void*>(got), want);
            std::abort();
        }
    }
}
#endif
}  // namespace cast_detail

// p as a T (const when p is), or null.
template <class T, class From>
auto As(From* p) {
    auto got = cast_detail::Answer<T>(p);
#if MR_CAST_CHECKED
    cast_detail::CheckAnswer<T>(p, got);
#endif
    return got;
}

}  // namespace mr
