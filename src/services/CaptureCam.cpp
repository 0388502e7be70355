#include "services/CaptureCam.h"

#include <algorithm>

namespace mr {

CaptureCam::CaptureCam(GameContext& ctx) : Node("CaptureCam"), ctx_(ctx) {
    ctx_.captureCam = this;
    ctx_.shareCamera = this;
    // Each capture is replayed on its own into a bitmap, never after the one before it.
    picture_.KeepPictures(false);
}

CaptureCam::~CaptureCam() {
    if (ctx_.captureCam == this) ctx_.captureCam = nullptr;
    if (ctx_.shareCamera == this) ctx_.shareCamera = nullptr;
}

void CaptureCam::Capture() {
    captureWidth = gfx::Canvas::WIDTH;
    captureHeight = gfx::Canvas::HEIGHT;
    // The scene draws itself again, into the camera's list instead of the screen's: the same
    // widgets in the same state, so the picture is the frame on screen.
    picture_.BeginFrame();
    picture_.Clear(gfx::Canvas::BACKDROP);
    ctx_.scene.onDraw.Invoke(picture_);
    hasCapture_ = true;
}

void CaptureCam::Compose(const std::function<void(gfx::Canvas&)>& draw) {
    captureWidth = gfx::Canvas::WIDTH;
    captureHeight = gfx::Canvas::HEIGHT;
    picture_.BeginFrame();
    picture_.Clear(gfx::Canvas::BACKDROP);
    draw(picture_);
    hasCapture_ = true;
}

void CaptureCam::WriteCapture(const std::string& fileName, Done done) {
    if (!hasCapture_) {
        ctx_.log.Info("CaptureCam.WriteCapture: nothing captured yet");
        return;
    }
    auto pending = std::make_shared<Pending>();
    pending->done = std::move(done);
    pending_.push_back(pending);
    PictureShare* share = ctx_.platform.share;
    if (!share) {
        ctx_.log.Info("CaptureCam.WriteCapture: this device cannot offer pictures");
        pending->outcome = ShareOutcome::Unsupported;
        return;
    }
    ctx_.log.Info("CaptureCam.WriteCapture:" + fileName + " path:" + share->Where(fileName));
    std::weak_ptr<Pending> weak = pending;
    share->SharePng(picture_, fileName, ctx_.loc.Get("Game_Name"), [weak](ShareOutcome outcome) {
        if (auto p = weak.lock()) p->outcome = outcome;
    });
}

void CaptureCam::Update(float) {
    // The device may answer from outside the frame loop; the answer is handed on here, inside a
    // frame, like everything else the game does.
    if (pending_.empty()) return;
    auto ready = std::stable_partition(pending_.begin(), pending_.end(),
                                       [](const std::shared_ptr<Pending>& p) { return !p->outcome; });
    std::vector<std::shared_ptr<Pending>> answered(ready, pending_.end());
    pending_.erase(ready, pending_.end());
    for (const auto& p : answered) {
        if (*p->outcome == ShareOutcome::Failed)
            ctx_.log.Warn("CaptureCam: the share picture could not be made");
        if (p->done) p->done(*p->outcome, picture_);
    }
}

}  // namespace mr
