/*
 * Keeps timed reminders as a JSON list in the prefs and shows them through the device, and writes
 * support e-mails around generated ticket ids. Scheduling, clearing and showing all end in Store
 * or Arm, so the device's wake times and nextDueMs_ follow the stored list. The constructor, the
 * device's wake callback and Update each lead to ShowDueReminders. A permission answer takes two
 * steps: the device's callback leaves it in answers_, and the next Update applies it. The ticket
 * id lives in process state, outside this object.
 */
#include "services/AppToolManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "data/LevelDataManager.h"
#include "data/MergeDataManager.h"
#include "engine/Clock.h"
#include "engine/Random.h"
#include "services/SDKManager.h"

// The support address of this build (CMake's MR_SUPPORT_EMAIL); none unless a build names one.
#ifndef MR_SUPPORT_EMAIL
#define MR_SUPPORT_EMAIL ""
#endif

namespace mr {

namespace {

constexpr int64_t MS_PER_DAY = 24LL * 60 * 60 * 1000;

// FromJson reads these same keys: renaming one loses that field of reminders already stored, and
// renaming "due" drops them whole.
nlohmann::json ToJson(const ScheduledReminder& r) {
    return {{"title", r.title}, {"subtitle", r.subtitle}, {"data", r.data},  {"group", r.group},
            {"due", r.dueMs},   {"vibrate", r.vibrate},   {"sound", r.sound}};
}

std::optional<ScheduledReminder> FromJson(const nlohmann::json& j) {
    // A record without an integer due time can't be scheduled, so it is rejected; the other fields
    // fall back to empty text or false.
    if (!j.is_object() || !j.contains("due") || !j["due"].is_number_integer()) return std::nullopt;
    const auto text = [&j](const char* k) {
        return j.contains(k) && j[k].is_string() ? j[k].get<std::string>() : std::string();
    };
    const auto flag = [&j](const char* k) { return j.contains(k) && j[k].is_boolean() && j[k].get<bool>(); };
    ScheduledReminder r;
    r.title = text("title");
    r.subtitle = text("subtitle");
    r.data = text("data");
    r.group = text("group");
    r.dueMs = j["due"].get<int64_t>();
    r.vibrate = flag("vibrate");
    r.sound = flag("sound");
    return r;
}

// Percent-encodes all but the unreserved characters of an address (RFC 3986).
std::string UrlEncode(const std::string& s) {
    static constexpr char HEX[] = "0123456789ABCDEF";
    std::string out;
    // The bytes are unsigned so that c >> 4 stays within 0 to 15 for non-ASCII text: byte 0xC3
    // picks HEX[12] and HEX[3], giving "%C3".
    for (const unsigned char c : s) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += HEX[c >> 4];
            out += HEX[c & 15];
        }
    }
    return out;
}

std::string ReplaceAll(std::string s, const std::string& from, const std::string& to) {
    // The search resumes after the inserted text, so a `to` that contains `from` is not replaced
    // again; `from` must not be empty.
    for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size()))
        s.replace(at, from.size(), to);
    return s;
}

}  // namespace

AppToolManager::Options AppToolManager::BuildOptions() {
    Options o;
    o.supportEmail = MR_SUPPORT_EMAIL;
    return o;
}

AppToolManager::AppToolManager(GameContext& ctx) : AppToolManager(ctx, BuildOptions()) {}

AppToolManager::AppToolManager(GameContext& ctx, Options o)
    : Node("AppToolManager"), ctx_(ctx), options(std::move(o)) {
    ctx_.Sdk().SetNotifications(*this);
    // The next visit: whatever fell due while the game was closed shows now.
    ShowDueReminders();
}

AppToolManager::~AppToolManager() {
    // Both the device and the ad facade are detached here, so that neither calls into a destroyed
    // object; the facade goes back to the recorder in process state.
    if (DeviceNotifications* device = ctx_.platform.notifications) device->WakeAt({}, nullptr);
    if (ctx_.sdk) ctx_.sdk->SetNotifications(ctx_.process.Get<RecordedNotifications>());
}

// ---------------------------------------------------------------- reminders

std::vector<ScheduledReminder> AppToolManager::Scheduled() const {
    std::vector<ScheduledReminder> out;
    const std::string text = ctx_.prefs.GetString(REMINDERS_KEY);
    if (text.empty()) return out;
    // With exceptions turned off, malformed text parses to a discarded value, which is not an
    // array and so takes the warning path.
    const auto j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_array()) {
        ctx_.log.Warn("AppToolManager: the stored reminders are not a list; none are kept");
        return out;
    }
    for (const auto& e : j)
        if (auto r = FromJson(e)) out.push_back(*r);
    std::stable_sort(out.begin(), out.end(), [](const ScheduledReminder& a, const ScheduledReminder& b) {
        return a.dueMs < b.dueMs;
    });
    return out;
}

// Replaces the whole stored list, so callers pass every reminder that is to remain. An empty list
// removes the key, which Scheduled reads as none.
void AppToolManager::Store(const std::vector<ScheduledReminder>& reminders) {
    if (reminders.empty()) {
        ctx_.prefs.DeleteKey(REMINDERS_KEY);
    } else {
        nlohmann::json j = nlohmann::json::array();
        for (const auto& r : reminders) j.push_back(ToJson(r));
        ctx_.prefs.SetString(REMINDERS_KEY, j.dump());
    }
    ctx_.prefs.Flush();
    Arm(reminders);
}

void AppToolManager::Arm(const std::vector<ScheduledReminder>& reminders) {
    // INT64_MAX means nothing is scheduled. The earliest time is worked out before the device
    // check, so Update still drops due reminders where the device has no notifications.
    nextDueMs_ = INT64_MAX;
    std::vector<int64_t> times;
    for (const auto& r : reminders) {
        times.push_back(r.dueMs);
        nextDueMs_ = std::min(nextDueMs_, r.dueMs);
    }
    DeviceNotifications* device = ctx_.platform.notifications;
    if (!device) return;
    if (times.empty()) {
        device->WakeAt({}, nullptr);
        return;
    }
    // The device may wake the game while no frame runs (a page in the background): showing a
    // reminder touches only the store and the device, so it runs at once. The token tells whether
    // this object is still there.
    std::weak_ptr<Answers> alive = answers_;
    device->WakeAt(times, [this, alive] {
        if (alive.lock()) ShowDueReminders();
    });
}

void AppToolManager::SetLocalNotifications(const std::string& name, const std::string& msg,
                                           std::chrono::seconds nextSpan) {
    // The limit itself is refused: 60 s is turned down, 61 s is scheduled.
    if (nextSpan <= MIN_REMINDER_SPAN) {
        ctx_.log.Info("AppToolManager: a reminder " + std::to_string(nextSpan.count()) +
                      " s away is too close to schedule");
        return;
    }
    ScheduledReminder r;
    r.title = name;
    r.subtitle = msg;
    r.data = name;
    r.group = name + "-note-group";
    r.dueMs = ctx_.NowMs() + std::chrono::duration_cast<std::chrono::milliseconds>(nextSpan).count();
    auto all = Scheduled();
    all.push_back(r);
    Store(all);
}

void AppToolManager::ClearLocalNotifications() {
    Store({});
}

void AppToolManager::ShowDueReminders() {
    auto all = Scheduled();
    const int64_t now = ctx_.NowMs();
    // Waiting reminders move to the front and due ones to the tail, each group keeping its order.
    // With now = 100 and due times 50, 100 and 150, the list becomes 150, 50, 100 and `due` points
    // at 50.
    const auto due = std::stable_partition(all.begin(), all.end(),
                                           [now](const ScheduledReminder& r) { return r.dueMs > now; });
    if (due == all.end()) {
        // Nothing is shown, but the wake times must still be set: after a restart this is how
        // stored reminders reach the device again.
        Arm(all);
        return;
    }
    DeviceNotifications* device = ctx_.platform.notifications;
    // True only when Permission is Granted, which needs a device, so Show below is not called
    // through a null pointer.
    const bool show = RemindersOn();
    for (auto it = due; it != all.end(); ++it) {
        if (show)
            device->Show(it->title, it->subtitle, it->group);
        else
            ctx_.log.Info("AppToolManager: reminder \"" + it->subtitle + "\" was due; reminders are off");
    }
    // Due reminders go whether shown or only logged, so turning reminders on later doesn't bring
    // up old ones.
    all.erase(due, all.end());
    Store(all);
}

NotificationPermission AppToolManager::Permission() const {
    const DeviceNotifications* device = ctx_.platform.notifications;
    return device ? device->Permission() : NotificationPermission::Unsupported;
}

bool AppToolManager::NotificationsRequireUserAuthorisation() const {
    return Permission() == NotificationPermission::NotAsked;
}

bool AppToolManager::RemindersOn() const {
    // Both halves are checked on each call: if the device's permission is withdrawn, this turns
    // false though the stored switch still says 1.
    return ctx_.prefs.GetInt(REMINDERS_ON_KEY, 0) == 1 && Permission() == NotificationPermission::Granted;
}

void AppToolManager::SetRemindersOn(bool on) {
    ctx_.prefs.SetInt(REMINDERS_ON_KEY, on ? 1 : 0);
    ctx_.prefs.Flush();
    // Listeners run after the new value is stored, so a handler that asks RemindersOn sees it.
    onRemindersChanged.Invoke();
}

void AppToolManager::RequestNotificationPermission() {
    DeviceNotifications* device = ctx_.platform.notifications;
    if (!device) return;
    // The callback holds a weak reference to the answer slot and not this object, so an answer
    // that arrives after destruction is dropped.
    std::weak_ptr<Answers> answers = answers_;
    device->RequestPermission([answers](NotificationPermission p) {
        if (auto a = answers.lock()) a->permission = p;
    });
}

void AppToolManager::ToggleReminders() {
    if (RemindersOn()) return SetRemindersOn(false);
    // Here the switch is off or the permission is missing. Asking stores nothing yet: Update turns
    // reminders on once the answer is Granted.
    switch (Permission()) {
        case NotificationPermission::Granted:
            return SetRemindersOn(true);
        case NotificationPermission::NotAsked:
            return RequestNotificationPermission();
        case NotificationPermission::Denied:
        case NotificationPermission::Unsupported:
            return;  // nothing the game can change: the switch stays off
    }
}

void AppToolManager::Update(float) {
    if (answers_->permission) {
        const NotificationPermission p = *answers_->permission;
        // The slot is emptied before SetRemindersOn runs its listeners, so an answer is applied
        // once and one arriving meanwhile isn't wiped.
        answers_->permission.reset();
        ctx_.log.Info(std::string("AppToolManager: notifications ") +
                      (p == NotificationPermission::Granted ? "allowed" : "not allowed"));
        SetRemindersOn(p == NotificationPermission::Granted);
    }
    // The cached time spares reading and parsing the store in each frame; ShowDueReminders then
    // moves it on to the next waiting reminder.
    if (ctx_.NowMs() >= nextDueMs_) ShowDueReminders();
}

// ---------------------------------------------------------------- support

std::string AppToolManager::NewTicketId(int64_t nowUtcMs) {
    const int64_t fileTime = UnixMsToFileTime(nowUtcMs + TICKET_SEED_SHIFT_DAYS * MS_PER_DAY);
    Random gen(static_cast<uint32_t>(static_cast<uint64_t>(fileTime) & 0xFFFFFFFFu));
    std::string id;
    for (int g = 0; g < TICKET_GROUPS; ++g) {
        // Dashes go between groups only, so three groups of five give 17 characters.
        if (g) id += '-';
        for (int i = 0; i < TICKET_GROUP_LENGTH; ++i)
            id += TICKET_ALPHABET[static_cast<size_t>(gen.Below(static_cast<int>(TICKET_ALPHABET.size())))];
    }
    return id;
}

std::string AppToolManager::SupportTicketSubject(const std::string& appName, const std::string& id) {
    return appName + " Support Ticket: " + id;
}

std::string AppToolManager::SupportTicketBody(const std::string& id, const std::string& os,
                                              const std::string& device, const std::string& secretMsg) {
    return "----------------------------------------------------------<br>"
           "This is your Ticket ID. Do not remove this.<br>TICKET ID: " +
           id + "<br>Operating System:" + os + " Device:" + device + "<br>[" + secretMsg +
           "]<br><br>Please describe your issue below:<br>"
           "----------------------------------------------------------<br>";
}

std::string AppToolManager::MailtoUrl(const std::string& to, const std::string& subject,
                                      const std::string& htmlBody) {
    // Breaks are converted before encoding, since afterwards "<br>" would read "%3Cbr%3E" and no
    // longer match; each one ends up as "%0D%0A".
    return "mailto:" + to + "?subject=" + UrlEncode(subject) +
           "&body=" + UrlEncode(ReplaceAll(htmlBody, "<br>", "\r\n"));
}

void AppToolManager::AddSupportTicketToPlayerPrefs() {
    const std::string& id = TicketId();
    ctx_.log.Info("AddSupportTicketToPlayerPrefs:" + id);
    if (id.empty()) {
        ctx_.log.Warn("AddSupportTicketToPlayerPrefs called before a ticketId was created");
        return;
    }
    const std::string stored = ctx_.prefs.GetString(SUPPORT_TICKETS_KEY);
    // Ids are joined by commas with none leading: storing A and then B gives "A,B".
    ctx_.prefs.SetString(SUPPORT_TICKETS_KEY, stored.empty() ? id : stored + "," + id);
    ctx_.prefs.Flush();
}

void AppToolManager::EmailNewSupportTicket(const std::string& appName, const std::string& email,
                                           const std::string& secretMsg) {
    // The id is set first because AddSupportTicketToPlayerPrefs and TicketId both read it from
    // process state.
    ctx_.process.Get<AppToolStatics>().ticketId = NewTicketId(ctx_.NowMs());
    AddSupportTicketToPlayerPrefs();
    const std::string& id = TicketId();
    if (id.empty()) {
        ctx_.log.Warn("EmailNewSupportTicket called before a ticketId was created");
        return;
    }
    const std::string body =
        SupportTicketBody(id, ctx_.platform.osText, ctx_.platform.deviceModel, secretMsg);
    ctx_.platform.openUrl(MailtoUrl(email, SupportTicketSubject(appName, id), body));
}

void AppToolManager::ContactSupport() {
    if (!HasSupport()) return;
    // Where the player stands, so support can tell a stuck board from a stuck run; nothing that
    // names them.
    const std::string progress = "unit " + std::to_string(ctx_.mergeData.UnlockPlaneLevel()) + ", level " +
                                 std::to_string(ctx_.levelData.GameLevel()) + ", rank " +
                                 std::to_string(ctx_.levelData.PlayerBattleLevel());
    EmailNewSupportTicket(ctx_.loc.Get("Game_Name"), options.supportEmail, progress);
}

// ---------------------------------------------------------------- device

float AppToolManager::IosVersionOf(const std::string& osText) {
    const std::string rest = ReplaceAll(osText, IOS_PREFIX, "");
    // Text without the prefix stays whole, so "Windows 10" starts with W and gives -1, while
    // "iPhone OS 9.3" becomes "9.3" and gives 9.
    if (rest.empty() || rest[0] < '0' || rest[0] > '9') return -1;
    return static_cast<float>(rest[0] - '0');
}

}  // namespace mr
