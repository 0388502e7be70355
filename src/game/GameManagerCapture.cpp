#include "game/GameManager.h"
#include "game/GameServices.h"
#include "game/SharePicture.h"

namespace mr {

void GameManager::CaptureScreen(std::function<void(ShareOutcome, const gfx::Canvas&)> done) {
    ctx_.CameraForGame().Capture();
    // Taken at once, offered after the delay. The wait belongs to this object, so a scene reload in
    // between drops it rather than offering a picture of a screen that is gone.
    DelayActoin(SHARE_WRITE_DELAY, [this, done = std::move(done)]() mutable {
        ctx_.CameraForGame().WriteCapture(SHARE_FILE_NAME, std::move(done));
    });
}

void GameManager::SharePicture(const ShareStory& story,
                               std::function<void(ShareOutcome, const gfx::Canvas&)> done) {
    ctx_.CameraForGame().Compose([this, &story](gfx::Canvas& c) { share::Draw(c, ctx_, story); });
    DelayActoin(SHARE_WRITE_DELAY, [this, done = std::move(done)]() mutable {
        ctx_.CameraForGame().WriteCapture(SHARE_FILE_NAME, std::move(done));
    });
}

}  // namespace mr
