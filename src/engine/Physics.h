#pragma once
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/Math.h"

namespace mr {

class Node;

// An axis-aligned box collider attached to a node. Its tag is the node's tag; it takes part only while
// enabled and while its node is active. Dynamic colliders (moving bodies) receive trigger contacts
// with every other collider; static ones only with dynamic ones.
struct Collider {
    Node* owner = nullptr;
    Vec3 center;  // offset from the node's world position
    Vec3 size = Vec3::One();
    bool isTrigger = false;
    bool enabled = true;
    bool dynamic = false;

    const std::string& Tag() const;
    bool Active() const;
    Vec3 Min() const;
    Vec3 Max() const;
};

// Result of a ray cast.
struct RayHit {
    bool hit = false;
    float distance = 0;
    Vec3 point;
    Collider* collider = nullptr;
    explicit operator bool() const { return hit; }
};

class Physics {
  public:
    void Register(Collider* c) { colliders_.push_back(c); }
    void Unregister(Collider* c);

    // The nearest active collider hit by a ray from origin along dir within length. Colliders that
    // contain the origin are not hit (a body's own box does not block its rays).
    RayHit Raycast(const Vec3& origin, const Vec3& dir, float length, bool hitTriggers = true) const;
    // Every collider along the ray, nearest first.
    std::vector<RayHit> RaycastAll(const Vec3& origin, const Vec3& dir, float length,
                                   bool hitTriggers = true) const;

    // Finds new overlaps involving a trigger and calls OnTriggerEnter on both sides, once per contact.
    void UpdateContacts();
    size_t Count() const { return colliders_.size(); }

  private:
    std::vector<Collider*> colliders_;
    std::set<std::pair<Collider*, Collider*>> contacts_;
    std::vector<std::pair<Collider*, Collider*>> scratch_;
};

}  // namespace mr
