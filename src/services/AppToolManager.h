#pragma once
#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Event.h"
#include "engine/Node.h"
#include "engine/Platform.h"
#include "game/GameContext.h"
#include "services/LocalNotifications.h"

namespace mr {

// One reminder waiting for its time, as the store keeps it.
struct ScheduledReminder {
    std::string title;     // the notification's title
    std::string subtitle;  // its text (also the ticker text of devices that scroll one)
    std::string data;      // extra data handed back when the player opens it
    std::string group;     // its kind: a newer one of the group replaces the older
    int64_t dueMs = 0;     // device time it is due, ms since 1970
    bool vibrate = false, sound = false;
    bool operator==(const ScheduledReminder&) const = default;
};

// Class-level state of the tool manager.
struct AppToolStatics {
    std::string ticketId;  // the last support ticket id, empty before the first
};

// The device's helpers the game uses: local reminder notifications, the support-ticket e-mail and
// the iOS version probe. Scene single instance; it is where the ad facade's notifications go.
//
// Reminders are scheduled records in the store, so they outlive the page. A due one is shown
// through the device's notifications, while the page is open (the device wakes the game at its
// time, also in the background) or on the next visit, and then dropped. Nothing is shown until the
// player has turned reminders on in the settings, which is also the only place the device's
// permission is asked for; the game never asks on start.
class AppToolManager : public Node, public LocalNotifications {
    GameContext& ctx_;

  public:
    // Build settings.
    struct Options {
        // Where support e-mail goes; empty (the default build) means the game offers no support
        // button.
        std::string supportEmail;
    };
    // The build's own settings (the support address comes from the build's MR_SUPPORT_EMAIL).
    static Options BuildOptions();

    // Stored keys.
    static constexpr const char* REMINDERS_KEY = "ScheduledReminders";
    static constexpr const char* REMINDERS_ON_KEY = "RemindersOn";
    static constexpr const char* SUPPORT_TICKETS_KEY = "SupportTicketIDs";
    // A reminder must be further away than this to be scheduled at all.
    static constexpr std::chrono::seconds MIN_REMINDER_SPAN{60};
    // Ticket ids: three groups of five drawn from an alphabet without look-alikes (no vowels, no
    // 0/O or 1/I), seeded from the clock shifted by a fixed number of days.
    static constexpr std::string_view TICKET_ALPHABET = "QWRTYPSDFGHJKLZXVCBNM23456789";
    static constexpr int TICKET_GROUPS = 3, TICKET_GROUP_LENGTH = 5;
    static constexpr int64_t TICKET_SEED_SHIFT_DAYS = 4733;
    static constexpr const char* IOS_PREFIX = "iPhone OS ";

    explicit AppToolManager(GameContext& ctx);
    AppToolManager(GameContext& ctx, Options options);
    ~AppToolManager() override;

    Options options;

    // --- reminders
    // Schedules one reminder `nextSpan` from now, only when that is more than MIN_REMINDER_SPAN.
    void SetLocalNotifications(const std::string& name, const std::string& msg,
                               std::chrono::seconds nextSpan) override;
    // Drops every scheduled reminder.
    void ClearLocalNotifications() override;
    // The scheduled reminders, earliest first.
    std::vector<ScheduledReminder> Scheduled() const;
    // Shows the reminders that are due (when reminders are on) and drops them from the store.
    void ShowDueReminders();

    // Whether the device wants the player's permission before a reminder can show.
    bool NotificationsRequireUserAuthorisation() const;
    // Asks the device's permission (the settings' reminder switch; never on start). The answer
    // turns reminders on when granted, in a later frame.
    void RequestNotificationPermission();
    // Reminders will show: the player turned them on and the device allows them.
    bool RemindersOn() const;
    // The settings' switch: off at once; on asks for permission first when it is needed, and
    // stays off where the device refuses or has no notifications.
    void ToggleReminders();
    NotificationPermission Permission() const;
    // Reminders were turned on or off, or the device answered a request (the switch follows).
    Event<> onRemindersChanged;

    // --- support
    bool HasSupport() const { return !options.supportEmail.empty(); }
    // A new ticket id, kept and added to the stored list, then the e-mail composer opened on a
    // message to `email` that carries it.
    void EmailNewSupportTicket(const std::string& appName, const std::string& email,
                               const std::string& secretMsg);
    // Appends the current ticket id to "SupportTicketIDs".
    void AddSupportTicketToPlayerPrefs();
    const std::string& TicketId() const { return ctx_.process.Get<AppToolStatics>().ticketId; }
    // The settings' support button: a ticket to the build's support address.
    void ContactSupport();
    // A ticket id drawn from a generator seeded by the UTC time `nowUtcMs`.
    static std::string NewTicketId(int64_t nowUtcMs);
    static std::string SupportTicketSubject(const std::string& appName, const std::string& id);
    // The message body, with HTML line breaks.
    static std::string SupportTicketBody(const std::string& id, const std::string& os,
                                         const std::string& device, const std::string& secretMsg);
    // A mailto: address of a message; the body's HTML line breaks become line breaks, since a
    // mail link carries plain text.
    static std::string MailtoUrl(const std::string& to, const std::string& subject,
                                 const std::string& htmlBody);

    // --- device
    // The iOS major version from the device's system text, read from its first character only
    // (so 12 reads as 1); −1 when no digit follows the prefix.
    float get_iOSVersion() const { return IosVersionOf(ctx_.platform.osText); }
    static float IosVersionOf(const std::string& osText);

    void Update(float dt) override;

  private:
    // What the device told the game since the last frame, handed on inside a frame.
    struct Answers {
        std::optional<NotificationPermission> permission;
        bool woken = false;
    };
    void Store(const std::vector<ScheduledReminder>& reminders);
    // Tells the device when to wake the game: at every scheduled reminder's time.
    void Arm(const std::vector<ScheduledReminder>& reminders);
    void SetRemindersOn(bool on);

    std::shared_ptr<Answers> answers_ = std::make_shared<Answers>();
    int64_t nextDueMs_ = INT64_MAX;  // the earliest scheduled reminder
};

}  // namespace mr
