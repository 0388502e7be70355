#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Clock.h"

namespace mr {

class Node;

// A timed sequence: Step() does the work up to its next wait and returns that wait in seconds,
// or nothing when the sequence is over. A wait of 0 resumes in the next frame.
class Sequence {
  public:
    virtual ~Sequence() = default;
    virtual std::optional<double> Step() = 0;
};

// A sequence written as a function that keeps its own state (captured) and returns its next wait.
class FunctionSequence : public Sequence {
  public:
    explicit FunctionSequence(std::function<std::optional<double>()> step) : step_(std::move(step)) {}
    std::optional<double> Step() override { return step_(); }

  private:
    std::function<std::optional<double>()> step_;
};

// A fixed list of actions and waits: Steps().Wait(1).Then(f).Wait(0.5).Then(g).
class Steps : public Sequence {
  public:
    Steps& Then(std::function<void()> action) {
        items_.push_back({-1, std::move(action)});
        return *this;
    }
    Steps& Wait(double seconds) {
        items_.push_back({seconds, nullptr});
        return *this;
    }
    std::optional<double> Step() override;

  private:
    struct Item {
        double wait;  // < 0: an action
        std::function<void()> action;
    };
    std::vector<Item> items_;
    size_t next_ = 0;
};

using TimerId = uint64_t;

// Delayed calls, named repeating timers and timed sequences, each owned by a node and cancelled when
// that node is destroyed. Entries that become due while a pass runs wait for the next pass, and
// a late entry hands its lateness on, so a chain of waits keeps its schedule.
class Scheduler {
  public:
    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls fn once after `seconds` of the chosen clock.
    TimerId Delay(Node* owner, double seconds, std::function<void()> fn, ClockKind clock = ClockKind::Game);
    // Calls fn after `first` seconds and then every `interval` seconds. An earlier timer of the same
    // owner and name is cancelled first. An interval ≤ 0 calls it once.
    TimerId Repeat(Node* owner, const std::string& name, double first, double interval,
                   std::function<void()> fn, ClockKind clock = ClockKind::Game);
    // Starts a sequence: its first step runs now, the rest as its waits come due.
    TimerId Run(Node* owner, std::unique_ptr<Sequence> seq, ClockKind clock = ClockKind::Game);

    void Cancel(TimerId id);
    void Cancel(Node* owner, const std::string& name);
    void CancelOwner(Node* owner);
    void Clear();
    bool IsPending(TimerId id) const { return entries_.count(id) != 0; }
    bool IsPending(Node* owner, const std::string& name) const;
    size_t PendingCount() const { return entries_.size(); }

    // Moves both clocks to the given times and runs what has come due.
    void Advance(double gameNow, double realNow) {
        AdvanceTicks(SecondsToTicks(gameNow), SecondsToTicks(realNow));
    }
    // The same in clock ticks (engine/Clock.h): the engine's clocks, which are exact.
    void AdvanceTicks(int64_t gameNow, int64_t realNow);
    double Now(ClockKind c) const { return TicksToSeconds(NowTicks(c)); }

  private:
    struct Entry {
        Node* owner;
        std::string name;
        ClockKind clock;
        int64_t due;       // clock ticks
        int64_t interval;  // < 0: one-shot
        std::function<void()> fn;
        std::unique_ptr<Sequence> seq;
        uint64_t order;  // creation order among entries due at the same time
    };
    struct HeapItem {
        int64_t due;
        uint64_t order;
        TimerId id;
        bool operator>(const HeapItem& o) const { return due != o.due ? due > o.due : order > o.order; }
    };
    using Heap = std::priority_queue<HeapItem, std::vector<HeapItem>, std::greater<HeapItem>>;

    TimerId Insert(Entry e);
    void Push(TimerId id, const Entry& e);
    void RunDue(ClockKind clock, uint64_t orderLimit);
    void Forget(TimerId id, Entry& e);

    std::unordered_map<TimerId, Entry> entries_;
    std::unordered_map<Node*, std::vector<TimerId>> byOwner_;
    Heap heaps_[2];
    TimerId nextId_ = 1;
    uint64_t nextOrder_ = 1;
    int64_t NowTicks(ClockKind c) const { return c == ClockKind::Game ? gameNow_ : realNow_; }
    // A wait in seconds as ticks from now: rounded on its own, whatever the clock reads.
    static int64_t Wait(double seconds) { return SecondsToTicks(seconds > 0 ? seconds : 0); }
    int64_t gameNow_ = 0, realNow_ = 0;
};

}  // namespace mr
