#pragma once
#include <chrono>
#include <string>
#include <vector>

namespace mr {

// The device's local notifications, as the facade schedules them.
class LocalNotifications {
  public:
    virtual ~LocalNotifications() = default;
    // Schedules one notification `delay` from now with a title and a text.
    virtual void SetLocalNotifications(const std::string& title, const std::string& text,
                                       std::chrono::seconds delay) = 0;
    // Removes every pending notification of the game.
    virtual void ClearLocalNotifications() = 0;
};

// Where the facade has no notification service of its own (a facade tested without the game's
// scene) the schedule is kept in process state (ctx.process.Get<RecordedNotifications>()) so it can
// be read back. The game's scene hands the schedule to AppToolManager, which keeps it in the store.
class RecordedNotifications : public LocalNotifications {
  public:
    struct Pending {
        std::string title, text;
        std::chrono::seconds delay;
    };
    void SetLocalNotifications(const std::string& title, const std::string& text,
                               std::chrono::seconds delay) override {
        pending.push_back({title, text, delay});
    }
    void ClearLocalNotifications() override {
        pending.clear();
        ++clears;
    }
    std::vector<Pending> pending;
    int clears = 0;
};

}  // namespace mr
