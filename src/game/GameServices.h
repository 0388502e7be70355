#pragma once
#include <chrono>
#include <functional>
#include <string>

#include "engine/Platform.h"

// What the game manager needs from the services around it, as interfaces the game declares and
// the services implement (SDKManager, CaptureCam). The game layer includes only these, never a
// service's own header: the services are built on the game, not the other way round.

namespace mr {

namespace gfx {
class Canvas;
}

// The ad and analytics facade as the game manager starts it and keeps the reminders.
class GameSdk {
  public:
    virtual ~GameSdk() = default;
    // Sets up the plug-in, analytics and the back-ends of this scene; safe to repeat.
    virtual void InitSDK() = 0;
    // The reminder schedule.
    virtual void RegisterLocalNotifications(const std::string& name, const std::string& msg,
                                            std::chrono::seconds timeSpan) = 0;
    virtual void ClearLocalNotifications() = 0;
};

// The share picture's camera as the game manager takes and offers a picture.
class ShareCamera {
  public:
    // How a written picture ended, and the picture itself.
    using Done = std::function<void(ShareOutcome, const gfx::Canvas& picture)>;
    virtual ~ShareCamera() = default;
    // Records the screen now.
    virtual void Capture() = 0;
    // Records a picture drawn for the purpose (the share picture) instead of the screen.
    virtual void Compose(const std::function<void(gfx::Canvas&)>& draw) = 0;
    // Offers the last capture as a PNG named `fileName`; `done` runs in a later frame.
    virtual void WriteCapture(const std::string& fileName, Done done) = 0;
};

}  // namespace mr
