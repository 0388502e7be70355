/*
 * Carries permission requests, notifications and wake timers to the page's MRServices object and
 * brings the replies back. RequestPermission files its callback under a token, which the page
 * returns through mr_web_notify_answer to Answered. Timers come back through mr_web_notify_wake to
 * Woken. The page is given the raw object pointer, so the object has to outlive its open requests
 * and timers.
 */
#include "platform/web/WebNotifications.h"

#include <emscripten.h>

// Codes shared with the page: NotificationPermission's order.
EM_JS(int, mr_js_notify_permission, (), { return MRServices.permission(); });
EM_JS(void, mr_js_notify_request, (void* owner, int token), { MRServices.requestPermission(owner, token); });
EM_JS(void, mr_js_notify_show, (const char* title, const char* body, const char* tag),
      { MRServices.notify(UTF8ToString(title), UTF8ToString(body), UTF8ToString(tag)); });
// HEAPF64 is indexed in 8-byte doubles, so byte address 4096 becomes index 512. The subarray is a
// view of a vector local to WakeAt, so its values hold only during this call.
EM_JS(void, mr_js_notify_wake_at, (void* owner, const double* times, int count),
      { MRServices.wakeAt(owner, HEAPF64.subarray(times >> 3, (times >> 3) + count)); });

namespace mr {

namespace {
NotificationPermission FromCode(int code) {
    switch (code) {
        case 1:
            return NotificationPermission::NotAsked;
        case 2:
            return NotificationPermission::Granted;
        case 3:
            return NotificationPermission::Denied;
        default:
            return NotificationPermission::Unsupported;
    }
}
}  // namespace

NotificationPermission WebNotifications::Permission() const {
    return FromCode(mr_js_notify_permission());
}

void WebNotifications::RequestPermission(std::function<void(NotificationPermission)> done) {
    const int token = nextToken_++;
    // Stored before the page is asked, so an answer that comes back at once still finds its
    // callback.
    waiting_[token] = std::move(done);
    mr_js_notify_request(this, token);
}

void WebNotifications::Show(const std::string& title, const std::string& body, const std::string& tag) {
    mr_js_notify_show(title.c_str(), body.c_str(), tag.c_str());
}

void WebNotifications::WakeAt(const std::vector<int64_t>& timesMs, std::function<void()> wake) {
    wake_ = std::move(wake);
    // Doubles hold milliseconds since 1970 exactly for the next quarter of a million years.
    std::vector<double> times(timesMs.begin(), timesMs.end());
    mr_js_notify_wake_at(this, times.data(), static_cast<int>(times.size()));
}

void WebNotifications::Answered(int token, int permission) {
    auto it = waiting_.find(token);
    if (it == waiting_.end()) return;
    auto done = std::move(it->second);
    // Removed before the callback runs, so a repeated answer to this token finds nothing, and the
    // callback may itself ask again.
    waiting_.erase(it);
    if (done) done(FromCode(permission));
}

void WebNotifications::Woken() {
    // A copy: the game re-arms (replacing wake_) while it handles the wake.
    if (auto wake = wake_) wake();
}

}  // namespace mr

extern "C" {

// The player answered the permission prompt.
EMSCRIPTEN_KEEPALIVE void mr_web_notify_answer(mr::WebNotifications* n, int token, int permission) {
    if (n) n->Answered(token, permission);
}

// A reminder's time came.
EMSCRIPTEN_KEEPALIVE void mr_web_notify_wake(mr::WebNotifications* n) {
    if (n) n->Woken();
}

}  // extern "C"
