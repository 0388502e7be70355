#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/Platform.h"

namespace mr {

// The browser's Notification API (web/js/services.js): the permission, the prompt, silent
// notifications shown by the page itself (through the service worker where the page cannot make
// them, as on Android), and page timers that wake the game at a reminder's time while the page is
// open, also in the background.
class WebNotifications : public DeviceNotifications {
  public:
    NotificationPermission Permission() const override;
    void RequestPermission(std::function<void(NotificationPermission)> done) override;
    void Show(const std::string& title, const std::string& body, const std::string& tag) override;
    void WakeAt(const std::vector<int64_t>& timesMs, std::function<void()> wake) override;

    // From the page: the answer to request `token`, and a timer's time came.
    void Answered(int token, int permission);
    void Woken();

  private:
    int nextToken_ = 1;
    std::map<int, std::function<void(NotificationPermission)>> waiting_;
    std::function<void()> wake_;
};

}  // namespace mr
