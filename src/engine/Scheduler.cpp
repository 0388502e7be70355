/*
 * Runs delayed calls, repeating calls and step-by-step sequences on two clocks, game and real.
 * Each timer lives in entries_, is listed under its owner in byOwner_ if it has one, and has an
 * item in its clock's heap. Cancelling removes only the entry; the stale heap item is dropped when
 * RunDue pops it and finds no match. AdvanceTicks sets both clocks, then runs what is due.
 */
#include "engine/Scheduler.h"

#include <algorithm>

namespace mr {

// Runs actions in a row until it meets a wait, which it returns; a wait of 0 also ends the step.
// No value means the list is finished.
std::optional<double> Steps::Step() {
    while (next_ < items_.size()) {
        Item& it = items_[next_++];
        if (it.wait >= 0) return it.wait;
        if (it.action) it.action();
    }
    return std::nullopt;
}

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

TimerId Scheduler::Insert(Entry e) {
    const TimerId id = nextId_++;
    e.order = nextOrder_++;
    auto& slot = entries_.emplace(id, std::move(e)).first->second;
    // Timers without an owner are not indexed, so cancelling by owner or name never finds them.
    if (slot.owner) byOwner_[slot.owner].push_back(id);
    Push(id, slot);
    return id;
}

void Scheduler::Push(TimerId id, const Entry& e) {
    heaps_[e.clock == ClockKind::Game ? 0 : 1].push({e.due, e.order, id});
}

TimerId Scheduler::Delay(Node* owner, double seconds, std::function<void()> fn, ClockKind clock) {
    Entry e{owner, {}, clock, NowTicks(clock) + Wait(seconds), -1, std::move(fn), nullptr, 0};
    return Insert(std::move(e));
}

// A named timer replaces the owner's earlier ones of that name. An interval of 0 or less is stored
// as -1, which makes the call run once.
TimerId Scheduler::Repeat(Node* owner, const std::string& name, double first, double interval,
                          std::function<void()> fn, ClockKind clock) {
    if (!name.empty()) Cancel(owner, name);
    // An interval too short to be a tick still repeats, once a frame at most.
    const int64_t every = interval > 0 ? std::max<int64_t>(1, Wait(interval)) : -1;
    Entry e{owner, name, clock, NowTicks(clock) + Wait(first), every, std::move(fn), nullptr, 0};
    return Insert(std::move(e));
}

TimerId Scheduler::Run(Node* owner, std::unique_ptr<Sequence> seq, ClockKind clock) {
    auto wait = seq->Step();
    // The first step has already run here, inside the caller; a sequence that never waits returns
    // 0 and leaves no timer.
    if (!wait) return 0;
    Entry e{owner, {}, clock, NowTicks(clock) + Wait(*wait), -1, nullptr, std::move(seq), 0};
    return Insert(std::move(e));
}

void Scheduler::Forget(TimerId id, Entry& e) {
    if (e.owner) {
        auto it = byOwner_.find(e.owner);
        if (it != byOwner_.end()) {
            auto& v = it->second;
            v.erase(std::remove(v.begin(), v.end(), id), v.end());
            if (v.empty()) byOwner_.erase(it);
        }
    }
    entries_.erase(id);
}

void Scheduler::Cancel(TimerId id) {
    auto it = entries_.find(id);
    if (it != entries_.end()) Forget(id, it->second);
}

void Scheduler::Cancel(Node* owner, const std::string& name) {
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return;
    // Iterates over a copy, because Forget edits the owner's list and may erase it.
    for (TimerId id : std::vector<TimerId>(it->second)) {
        auto e = entries_.find(id);
        if (e != entries_.end() && e->second.name == name) Forget(id, e->second);
    }
}

bool Scheduler::IsPending(Node* owner, const std::string& name) const {
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return false;
    for (TimerId id : it->second) {
        auto e = entries_.find(id);
        if (e != entries_.end() && e->second.name == name) return true;
    }
    return false;
}

void Scheduler::CancelOwner(Node* owner) {
    auto it = byOwner_.find(owner);
    if (it == byOwner_.end()) return;
    for (TimerId id : it->second) entries_.erase(id);
    byOwner_.erase(it);
}

// The id and order counters keep counting, so an id from before the clear cannot match a later
// timer.
void Scheduler::Clear() {
    entries_.clear();
    byOwner_.clear();
    heaps_[0] = Heap();
    heaps_[1] = Heap();
}

void Scheduler::AdvanceTicks(int64_t gameNow, int64_t realNow) {
    gameNow_ = gameNow;
    realNow_ = realNow;
    // Only what existed before this pass may run in it.
    const uint64_t limit = nextOrder_;
    RunDue(ClockKind::Game, limit);
    RunDue(ClockKind::Real, limit);
}

void Scheduler::RunDue(ClockKind clock, uint64_t orderLimit) {
    Heap& heap = heaps_[clock == ClockKind::Game ? 0 : 1];
    const int64_t now = NowTicks(clock);
    std::vector<HeapItem> deferred;
    while (!heap.empty() && heap.top().due <= now) {
        HeapItem top = heap.top();
        heap.pop();
        auto it = entries_.find(top.id);
        if (it == entries_.end() || it->second.due != top.due) continue;  // cancelled or rescheduled
        // Rescheduling gives a new order, so a timer runs at most once per pass: due at 100 with
        // interval 10 and now at 135, it runs once, and its next turn at 110 waits for the next
        // pass.
        if (it->second.order >= orderLimit) {
            deferred.push_back(top);
            continue;
        }
        Entry& e = it->second;
        if (e.seq) {
            // Keep the sequence alive while it runs, even if its step cancels it.
            std::unique_ptr<Sequence> seq = std::move(e.seq);
            const int64_t due = e.due;
            auto wait = seq->Step();
            auto again = entries_.find(top.id);
            if (again == entries_.end()) continue;
            if (!wait) {
                Forget(top.id, again->second);
                continue;
            }
            again->second.seq = std::move(seq);
            // Counts from the planned time, not from now, so late frames add no drift: due 100,
            // run at 104, wait 50 gives 150.
            again->second.due = due + Wait(*wait);
            again->second.order = nextOrder_++;
            Push(top.id, again->second);
        } else if (e.interval > 0) {
            e.due += e.interval;
            e.order = nextOrder_++;
            Push(top.id, e);
            auto fn = e.fn;  // the call may cancel the timer
            fn();
        } else {
            auto fn = std::move(e.fn);
            // Removed before the call, so the callback no longer finds itself pending.
            Forget(top.id, e);
            fn();
        }
    }
    // Put back only after the loop, which would otherwise pop them again without end.
    for (auto& d : deferred) heap.push(d);
}

}  // namespace mr
