/*
 * Tests axis-aligned boxes against rays and against each other. Boxes are worked out from the
 * owner's transform at each query, so moving a node needs no update here. Colliders are held as
 * raw pointers that their nodes register and must unregister before they die. Ray casts leave the
 * state alone, while UpdateContacts compares each scan with the last and reports only pairs that
 * are new.
 */
#include "engine/Physics.h"

#include <algorithm>
#include <limits>

#include "engine/Node.h"

namespace mr {

const std::string& Collider::Tag() const {
    return owner->tag;
}

bool Collider::Active() const {
    return enabled && owner && !owner->IsDestroying() && owner->ActiveInHierarchy();
}

Vec3 Collider::Min() const {
    // A size of 1 at scale 2, centred on x 5, spans 4 to 6.
    const Vec3 s = size.Scaled(owner->WorldScale());
    return owner->WorldPosition() + center.Scaled(owner->WorldScale()) - s * 0.5f;
}

Vec3 Collider::Max() const {
    const Vec3 s = size.Scaled(owner->WorldScale());
    return owner->WorldPosition() + center.Scaled(owner->WorldScale()) + s * 0.5f;
}

void Physics::Unregister(Collider* c) {
    auto it = std::find(colliders_.begin(), colliders_.end(), c);
    if (it != colliders_.end()) {
        *it = colliders_.back();
        colliders_.pop_back();
    }
    // Drops the pairs with c, so no dead pointer stays and UpdateContacts can see that c left
    // during a handler.
    for (auto p = contacts_.begin(); p != contacts_.end();)
        p = (p->first == c || p->second == c) ? contacts_.erase(p) : std::next(p);
}

namespace {
// Slab test; returns the entry distance or a negative value for a miss.
float RayBox(const Vec3& o, const Vec3& d, const Vec3& mn, const Vec3& mx, float maxLen) {
    // t0..t1 is the stretch of the ray inside the slabs seen so far. From x 0 along +x, a box from
    // 3 to 5 narrows 0..10 to 3..5 and gives 3; one from -5 to -3 ends at -3, before 0, and
    // misses.
    float t0 = 0, t1 = maxLen;
    const float oo[3] = {o.x, o.y, o.z}, dd[3] = {d.x, d.y, d.z}, lo[3] = {mn.x, mn.y, mn.z},
                hi[3] = {mx.x, mx.y, mx.z};
    for (int i = 0; i < 3; ++i) {
        // A ray parallel to this axis cannot be divided by its direction; it misses unless it
        // starts between the two faces.
        if (std::abs(dd[i]) < 1e-12f) {
            if (oo[i] < lo[i] || oo[i] > hi[i]) return -1;
            continue;
        }
        float a = (lo[i] - oo[i]) / dd[i], b = (hi[i] - oo[i]) / dd[i];
        if (a > b) std::swap(a, b);
        t0 = std::max(t0, a);
        t1 = std::min(t1, b);
        if (t0 > t1) return -1;
    }
    return t0;
}
bool Contains(const Vec3& p, const Vec3& mn, const Vec3& mx) {
    return p.x > mn.x && p.x < mx.x && p.y > mn.y && p.y < mx.y && p.z > mn.z && p.z < mx.z;
}
bool Overlap(const Vec3& amn, const Vec3& amx, const Vec3& bmn, const Vec3& bmx) {
    // Strict comparisons: boxes that only share a face do not overlap.
    return amn.x < bmx.x && amx.x > bmn.x && amn.y < bmx.y && amx.y > bmn.y && amn.z < bmx.z && amx.z > bmn.z;
}
Vec3 Normalized(const Vec3& d) {
    const float l = d.Length();
    return l > 0 ? d / l : d;
}
}  // namespace

std::vector<RayHit> Physics::RaycastAll(const Vec3& origin, const Vec3& dirIn, float length,
                                        bool hitTriggers) const {
    std::vector<RayHit> hits;
    const Vec3 dir = Normalized(dirIn);
    for (Collider* c : colliders_) {
        if (!c->Active() || (!hitTriggers && c->isTrigger)) continue;
        const Vec3 mn = c->Min(), mx = c->Max();
        if (Contains(origin, mn, mx)) continue;
        const float t = RayBox(origin, dir, mn, mx, length);
        if (t < 0) continue;
        hits.push_back({true, t, origin + dir * t, c});
    }
    std::sort(hits.begin(), hits.end(),
              [](const RayHit& a, const RayHit& b) { return a.distance < b.distance; });
    return hits;
}

RayHit Physics::Raycast(const Vec3& origin, const Vec3& dirIn, float length, bool hitTriggers) const {
    RayHit best;
    best.distance = std::numeric_limits<float>::max();
    const Vec3 dir = Normalized(dirIn);
    for (Collider* c : colliders_) {
        if (!c->Active() || (!hitTriggers && c->isTrigger)) continue;
        const Vec3 mn = c->Min(), mx = c->Max();
        if (Contains(origin, mn, mx)) continue;
        // The best hit so far shortens the ray, so farther boxes are rejected early; on equal
        // distance the first one found stays.
        const float t = RayBox(origin, dir, mn, mx, std::min(length, best.distance));
        if (t < 0 || t >= best.distance) continue;
        best = {true, t, origin + dir * t, c};
    }
    if (!best.hit) best.distance = 0;
    return best;
}

void Physics::UpdateContacts() {
    scratch_.clear();
    std::set<std::pair<Collider*, Collider*>> now;
    for (Collider* d : colliders_) {
        if (!d->dynamic || !d->Active()) continue;
        const Vec3 dmn = d->Min(), dmx = d->Max();
        for (Collider* c : colliders_) {
            // Plain tests first: most pairs are two solid bodies, which never touch as triggers.
            if (!d->isTrigger && !c->isTrigger) continue;
            if (c == d || c->owner == d->owner || !c->Active()) continue;
            if (c->dynamic && c < d) continue;  // each dynamic pair once
            if (!Overlap(dmn, dmx, c->Min(), c->Max())) continue;
            // Ordered by address, so a pair has one key whichever side was scanned as d.
            auto key = d < c ? std::make_pair(d, c) : std::make_pair(c, d);
            now.insert(key);
            if (!contacts_.count(key)) scratch_.push_back({d, c});
        }
    }
    contacts_ = std::move(now);
    // Called after the scan so handlers may move, disable or destroy things freely.
    for (auto& [a, b] : scratch_) {
        Node* na = a->owner;
        Node* nb = b->owner;
        na->OnTriggerEnter(*b);
        // If the first handler unregistered either collider, Unregister removed the pair, and the
        // second side is not called.
        if (contacts_.count(a < b ? std::make_pair(a, b) : std::make_pair(b, a))) nb->OnTriggerEnter(*a);
    }
}

}  // namespace mr
